// The frame every console program runs in: model read from $KALVEN.BIN, the run status word,
// the key check, fatal stops and the write-back in the compact form.
#pragma once
#include "core/model_area.hpp"
#include "core/run_status.hpp"
#include "core/unit_numbers.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace korvid::tools {

using core::units::kModelBin;
inline constexpr const char* kModelFile = "$KALVEN.BIN";
// The tool programs' own log (mesh programs, detector programs).
inline constexpr int32_t kLogUnit = 4;

// Exit codes (core/run_status.hpp): the model written back, never read (left as it was), or
// left by a fatal stop (as it was given).
using core::kExitFatal;
using core::kExitNotRead;
using core::kExitWritten;

// A fatal data error whose message is already written (it is the last line the program wrote;
// the frame repeats it on standard error for kvd): the program ends at once without writing the
// model back, and files being written whole keep what they held.
class FatalStop : public std::exception {
  public:
    const char* what() const noexcept override { return "fatal data error"; }
};
[[noreturn]] void fatal_stop();

// Start: ENDC := -1, $KALVEN.BIN opened on unit 1 and read with READBIN, ENDC := 0. False when
// the file cannot be opened or read (what is wrong goes to standard error); then nothing has
// been written and nothing may be.
bool read_model();

// Lines on the console, each as given (the banner and hint lines of the start).
void console_lines(std::initializer_list<std::string_view> lines);

// The program's log on `unit`, written whole: it takes its place when the program ends (also
// after a fatal data error, whose message is then its last line); a log that cannot be
// written leaves the old one whole and fails the run. One that cannot even be started (a
// read-only file or folder) is a fatal stop before the job begins.
void open_log(int32_t unit, std::string_view name);

// End: the model written back with WRITEBIN in the compact form, $KALVEN.BIN written whole.
// The model is written out first, then the logs are put in place, then the model: a file
// that cannot be written is a fatal stop, and $KALVEN.BIN keeps the model it was given.
void write_model_back();

// The key check: when a key is waiting it is read and its code stored in ENDC; true then.
bool key_pressed();

// Runs a program's job after the model was read. A FatalStop ends it with kExitFatal; every
// open unit is closed on the way out.
int run_job(const std::function<void()>& job);

// The whole frame of a program: read_model, the start lines, then the job under run_job. The
// job writes the model back itself (write_model_back) where its program's end says so.
int run_program(std::initializer_list<std::string_view> start_lines,
                const std::function<void()>& job);

// A line on the console and on the log unit 4.
void console_and_log(std::string_view line);

// Command items of the command that started the program (item 1 follows the keyword). kvd
// stores an item's INTEGER form as its REAL value rounded, and 0 beyond +-1.0E6: an INTEGER
// word outside that range (a damaged model file) is a fatal stop naming the item, before any
// count, loop or conversion uses it.
inline constexpr int32_t kItemRange = core::kItemRange;
int32_t item_int(int32_t k);
inline float item_real(int32_t k) { return core::ItemReal(k); }
// The six characters of the current command keyword.
inline std::string_view keyword() { return core::Keyword.view(); }

} // namespace korvid::tools
