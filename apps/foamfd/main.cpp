// foamfd: the built-in foam case across the slab, written to foamfd*.out.
#include "analysis-programs/foam/foamfd.hpp"
#include "analysis-programs/program_frame.hpp"

int main(int argc, char** argv) {
    return korvid::analysis::run_analysis_program(argc, argv, korvid::analysis::FOAMFD);
}
