// ZOBRIN: fits the points of ZOBRIN.DAT and writes ZOBRIN.OUT in the current folder.
#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/zobrin/zobrin.hpp"

int main(int argc, char** argv) {
    return korvid::analysis::run_analysis_program(argc, argv, korvid::analysis::ZOBRIN);
}
