// pulse: a pressure pulse along the tube of the command's items in $KALVEN.BIN.
#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/pulse/pulse.hpp"

int main(int argc, char** argv) {
    return korvid::analysis::run_analysis_program(argc, argv, korvid::analysis::PULSE);
}
