// The copies kept of a user's command file (a session file, a copy SAVE wrote, a record file)
// before a road replaces or cuts it: <file>.BAK, then <file>.BAK2, <file>.BAK3, ... A copy
// is written where no copy is, or over a copy whose work the file holds too, so that no
// replacement ever overwrites a copy holding work that no other file holds; a copy that is
// read-only or in use (the command file that runs) keeps what it holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::cmdline {

// A command file's work: its lines that run (no comment line "C*...", no blank line), in order.
std::vector<std::string> work_of(std::span<const std::string> lines);
std::vector<std::string> work_of_file(const std::string& path, bool* read = nullptr);

// Whether `later` holds all the work of `earlier`: earlier's work is where later's begins (a
// session replayed and gone on from).
bool holds_work_of(std::span<const std::string> later, std::span<const std::string> earlier);

struct KeptCopy {
    bool kept = false;  // a copy holds the file's work (written now, or already there)
    std::string name;   // that copy, as the console names it (the folder left out)
    std::string error;  // why no copy could be written: the file must not be replaced then
};

// Before the file at `path` is replaced by `replacing` (the lines that will stand in it: none
// for a file begun anew, the first k for a file cut), a copy of it is kept unless replacing
// holds its work. `in_use` names files no copy may be written over (the command file that
// runs). Nothing kept and nothing wrong: the file holds no work the replacement lacks.
// With `always`, a file without work is copied too (a command file that is to run from its
// copy).
KeptCopy keep_copy(const std::string& path, std::span<const std::string> replacing = {},
                   std::span<const std::string> in_use = {}, bool always = false);
// The same for a file whose bytes are what it holds (a model file WRITEB writes over): the copy
// goes where no copy is, or is already there byte for byte; no copy is ever written over.
KeptCopy keep_bytes(const std::string& path, std::span<const std::string> in_use = {});
// The same for a file whose every line is the user's (its comments too): a record file, a file
// SAVE writes over.
KeptCopy keep_lines(const std::string& path, std::span<const std::string> replacing = {});

// The same file under two names (the same inode), or the same name.
bool same_file(const std::string& a, const std::string& b);

} // namespace korvid::cmdline
