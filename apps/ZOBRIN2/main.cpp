// ZOBRIN2: fits the points of ZOBRIN2.DAT and writes ZOBRIN2.OUT in the current folder.
#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/zobrin2/zobrin2.hpp"

int main(int argc, char** argv) {
    return korvid::analysis::run_analysis_program(argc, argv, korvid::analysis::ZOBRIN2);
}
