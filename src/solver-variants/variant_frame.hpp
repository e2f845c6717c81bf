// The frame of a solver variant's run: status word, model file read and write-back, key test.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::solver_variants {

// Start of a run: the status word becomes -1, $KALVEN.BIN is read on unit 1, the status word
// becomes 0. false when the file could not be opened or read: nothing has been written (a
// read error is announced on the console) and the program ends with exit code 1.
bool begin_run();

// The key test after a time step: when a key waits, its code goes into the status word and the
// result is true. `announce` writes " Key pressed checking..." before the test. A stop by a
// signal also says on standard error which step `program` stopped after.
bool key_stopped(bool announce, std::string_view program, int32_t step, int32_t steps);

// End of a run: the model goes back into $KALVEN.BIN in the compact form; the run's units are
// closed.
void end_run();

// The exit texts: one blank and "Exit from <console_name>, writing $KALVEN.BIN" on the console,
// two empty records and " <log_name> ends" in the solver log.
void exit_texts(const char* console_name, const char* log_name);

} // namespace korvid::solver_variants

namespace korvid::solver_variants {

// The start of every variant program: the program's arguments, the services of the user
// functions' built-ins and the element routines, then its main program.
int program_main(int argc, char** argv, int (*main_program)());

} // namespace korvid::solver_variants
