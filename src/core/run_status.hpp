// How a console program tells kvd the end of its run: the run status word it leaves in the
// model file, and its exit code. Shared by kvd's launchers and every program they start.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace korvid::core {

// The run status word kvd puts into the model file it hands over. A program that read the file
// sets the word to -1 and then 0 before it writes the model back, so a file that still holds
// this value after the run was not written back by the program.
inline constexpr int32_t kStatusNotRun = 99999;
// The word a solver leaves in the model it writes back after iterations that did not settle: the
// values it holds are the last iteration's, not an answer (a key's code is 0 to 255, a run that
// ended well 0). It stays with the model until the next run, so that what shows the values can
// say so.
inline constexpr int32_t kStatusNotAnAnswer = -2;
inline constexpr const char* kNotAnAnswerNote =
    " The model holds the last iteration's values of a run whose iterations did not settle: they "
    "are not an answer.";

// Exit codes of the console programs: 0 the model was written back (or the job needed no
// write-back). Any other code is a failed run, after which the model file is as it was given
// and the program's message is on its standard error: the tool programs end with 1 when the
// model file could not be read and 2 when their job stopped on an error; the solver programs
// end a failed run with 1, and with 2 where a file they write could not be written. A solver
// that a stop signal stopped after a step ends with 128 + the signal, as a shell tells a program
// that signal ended, once the model and the histories of the steps it made are written: kvd
// reads that model back and counts the run failed. kvd tells 0 and those from the others.
inline constexpr int kExitWritten = 0, kExitNotRead = 1, kExitFatal = 2;
inline constexpr int kExitStopBase = 128;
// The stop signal (SIGHUP 1, SIGINT 2, SIGTERM 15) a program's exit code says stopped it after a
// step, its files written; 0 for any other code.
inline constexpr int stop_of_exit_code(int code) {
    const int sig = code - kExitStopBase;
    return sig == 1 || sig == 2 || sig == 15 ? sig : 0;
}
inline constexpr int kExitSolverFailed = 1, kExitNotWritten = 2;
// A solver run whose iterations did not settle writes its model back, holding the last
// iteration's values under kStatusNotAnAnswer, and ends with this code: kvd reads that model
// back, counts the run failed and says what the values are.
inline constexpr int kExitNotAnAnswer = 3;
// Every program that cannot have the memory its job needs ends by name with 1.
inline constexpr int kExitOutOfMemory = 1;

// kvd stores an item's INTEGER form as its REAL value rounded, and 0 beyond +-1.0E6: an INTEGER
// item word outside that range comes from a damaged model file, and no count, loop or
// conversion may use it. The fault of item k holding v, empty when v is within the range.
inline constexpr int32_t kItemRange = 1000000;
inline std::string item_range_fault(int32_t k, int32_t v) {
    if (v >= -kItemRange && v <= kItemRange) return {};
    char line[120];
    std::snprintf(line, sizeof line,
                  " ERROR: item%3d of the command holds%12d, outside%9d to%8d: the model file is "
                  "damaged",
                  int(k), int(v), int(-kItemRange), int(kItemRange));
    return line;
}

} // namespace korvid::core
