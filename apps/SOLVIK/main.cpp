// SOLVIK: fits a polynomial to the points of ZOBRIN.DAT and writes ZOBRIN.OUT.
#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/solvik/solvik.hpp"

int main(int argc, char** argv) {
    return korvid::analysis::run_analysis_program(argc, argv, korvid::analysis::SOLVIK);
}
