// The run protocol of the solver programs: the model file and its status word, the solver log,
// journalled records, and the stop on a fatal error.
#pragma once

#include "core/box_file.hpp"
#include "core/unit_numbers.hpp"
#include "felib/frontal.hpp"
#include "platform/fio/units.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::solver {

// Units of a solver run.
using core::units::kModelBin;        // $KALVEN.BIN
inline constexpr int kLogUnit = 2;   // $KALVEN.OUT, the solver log
inline constexpr int kOutUnit = 3;   // <problem>.OUT
inline constexpr int kTepUnit = 4;   // <problem>.TEP
using core::kBoxUnit;                // $BRAXEL.BIN

inline constexpr const char* kModelFile = "$KALVEN.BIN";
inline constexpr const char* kLogFile = "$KALVEN.OUT";

// Run status word: -1 while the model is being read, 0 once read, a key's code after a key
// stop.
inline constexpr int32_t kEndcStarted = -1;

// Where the message of a fatal stop goes; a routine that wrote its own lines passes None.
enum class StopNote { Both, Log, Console, None };

// Ends the program on an error the run cannot go on from. The message goes where `where`
// says, and always to standard error, where kvd reads the program's own error. The model file
// is not written back: it keeps what the caller handed over, so that neither partial results
// nor a stale success reach it; the result histories keep what they held before the run.
// Exit code 1.
[[noreturn]] void fatal_stop(std::string_view message, StopNote where = StopNote::Both);
// The same stop where a file the run writes cannot be written (a history, the model file, the
// disk too small for the histories): exit code 2, as every program ends on a file it cannot
// write.
[[noreturn]] void write_stop(std::string_view message);

// Tests install a hook that throws: fatal_stop writes its message and then calls it. A hook
// that returns lets the stop go on.
using FatalStopHook = void (*)(std::string_view message);
void set_fatal_stop_hook(FatalStopHook hook);

// A record to the console and to the solver log, with the same layout.
void journal(std::string_view record);
template <class... T> void journal_fmt(std::string_view format, const T&... args) {
    fio::write_fmt(fio::kConsole, format, args...);
    fio::write_fmt(kLogUnit, format, args...);
}

// A solve of phase `ph` by `routine` ("FMFRON", "FDFRON") in `mode` that failed: the solver's
// own message and a line on what the user can do reach the log and standard error (the console
// has the message already), then the run stops.
[[noreturn]] void solve_failed(std::string_view ph, std::string_view routine, int32_t mode,
                               felib::FrontStatus status);

// What a measured solve of phase `ph` reached, journalled and kept for the run's summary: its
// residual, its refinements, and whether it was eliminated again in double precision. An answer
// whose bound of error is 1 or more has no digits: the run stops, with its residual and what to
// do (a smaller LAMBDA for the flow phase, `flow`, or a value held on every part of the model).
// A bound over 1 % is a warning, once per phase and run.
void solve_reached(std::string_view ph, std::string_view routine, bool flow,
                   const felib::FrontAccuracy& accuracy);

// A phase whose iterations ran out before its residuals came within their tolerances: the
// results are the last iteration's. Said once per phase and run, on the console, in the log
// and on standard error (kvd's listing), with the last residuals; the summary counts them all.
void iterations_ran_out(std::string_view ph, int32_t nit, std::string_view residuals);

// Integer item k of the command that started the run. An item word beyond the range kvd gives
// items (a damaged model file: a step count of 990,324,019 runs on for ever) stops the run
// before any count or loop uses it, as the tools stop.
int32_t run_item(int32_t k);

// A counter right-aligned in a field of `width` characters, as the I format writes it where it
// fits; whole, and wider, where it does not (the I format would fill the field with stars).
std::string whole(int64_t value, int32_t width);

// A record the user must see: the console, the log and standard error, where kvd takes it into
// its listing. A warning's first line begins " WARNING".
void report_line(std::string_view line);

// The largest residual the run's measured solves reached, on the console, in the log and on
// standard error, where kvd takes it into its listing; nothing when no solve was measured.
void residual_summary();

// A start time or a time step that is not a finite number stops the run before its first step:
// every time and transient term would be one. (kvd's model check refuses such a solve; this
// holds the programs run on a model file by hand.)
void refuse_time_settings(float start, float step);

// Opens $KALVEN.BIN on unit 1 and reads the model; `error` gets READBIN's code. A file that
// cannot be opened or read is left as it is: nothing is ever written back from a partial read.
// A file that cannot be read is announced on the console and on standard error, with
// what is wrong with it.
enum class ModelFile { Read, CannotOpen, Unreadable };
ModelFile read_model_file(int32_t& error);

// Writes the model back into $KALVEN.BIN in the compact form, the file written whole, and puts
// the result histories in place before it. A history or model file that cannot be written stops
// the run (fatal_stop): the model file then keeps what it held, and so do the histories when the
// model could not be written.
void write_model_file();

// Closes the run's files: histories, log, model file and unit 6.
void close_run_units();

} // namespace korvid::solver
