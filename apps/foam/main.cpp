// foam: the built-in foam case, written to foam.out.
#include "analysis-programs/foam/foam.hpp"
#include "analysis-programs/program_frame.hpp"

int main(int argc, char** argv) {
    return korvid::analysis::run_analysis_program(argc, argv, korvid::analysis::FOAM);
}
