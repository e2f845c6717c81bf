// MIRTEX: fits a Laguerre series to the points of ZOBRIN.DAT and writes ZOBRIN.OUT.
#include "analysis-programs/mirtex/mirtex.hpp"
#include "analysis-programs/program_frame.hpp"

int main(int argc, char** argv) {
    return korvid::analysis::run_analysis_program(argc, argv, korvid::analysis::MIRTEX);
}
