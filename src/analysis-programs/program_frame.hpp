// The frame every analysis program runs in: how it writes its files and how its run ends.
//
// Every file a program writes is an output written whole: the new content goes to a temporary
// file beside the named one, which takes the file's place only once it is complete and on the
// disk. A file the program may not replace (one that is read-only, a folder it cannot write) is
// refused when the output is opened; a write that fails (a full disk, the file-size limit) leaves
// the file as it was. Either way the program says which file and why on standard error, where kvd
// takes a failed program's last lines from (and a user who runs it by hand sees it), and the run
// fails: the program ends with an exit code other than 0, so that kvd and a batch count it as a
// failed run and read nothing of it.
#pragma once
#include "core/run_status.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::analysis {

// The input file or the model file could not be read.
inline constexpr int kInputNotRead = core::kExitNotRead;
// The input was read, but the run gave up without a result, or a result could not be written.
inline constexpr int kRunGaveUp = core::kExitFatal;

// Writes the line to standard error (after what the program wrote on its console); returns code.
int failed_run(std::string_view line, int code);

// A command item's INTEGER word, held to the range kvd gives items (+-1.0E6, as the tool
// programs hold them) before any count, loop or conversion uses it. A word outside it (a
// damaged model file) gives 0 and leaves the message naming the item in `refusal` (the first
// such item's).
inline constexpr int32_t kItemRange = 1000000;
int32_t item_int(int32_t k, std::string& refusal);

enum class OutputKind { Text, Binary };

// Opens the output `name` on `unit`. False when the file cannot be written: the reason is on
// standard error and the run has failed.
bool open_output(int unit, std::string_view name, OutputKind kind = OutputKind::Text);
// Puts the output written on `unit` in place and closes the unit. False when it cannot be put in
// place (a write failed): the file keeps what it held, the reason is on standard error and the
// run has failed.
bool close_output(int unit);
// Whether an output of this run could not be written.
bool output_failed();

// The whole program, for its main: the arguments, the job (which returns the exit code), and the
// end of the run. A write past the file-size limit fails as on a full disk rather than ending the
// program without a word. The outputs the job left open are put in place when it succeeded and
// dropped (their files keep what they held) when it failed. The exit code is the job's, or
// kRunGaveUp when the job succeeded but an output could not be written.
int run_analysis_program(int argc, char** argv, int (*job)());

} // namespace korvid::analysis
