// Opening a named file on a unit (the current folder, then its FILES folder, else the user
// chooses one), numbered file names, and lines made readable as lists of numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::executor {

// Closes IU and opens NAME on it (leading and trailing blanks dropped, cut to 20 characters):
// a file of that name in the current folder, else in its FILES folder (not for a name with a
// folder part), else created empty in the current folder. When the open fails the user chooses
// a file, whose name without its folder goes into NAME. A unit that had the file open is closed
// first. IU is left open for the caller; " Opening ..." on the console says where.
void FOPEN(int32_t IU, std::string& NAME);

// FOPEN for a file that is only read: NAME is looked up as FOPEN looks it up and opened
// read-only; a file that is not there is never made. False, with the file and the cause said
// aloud (a counted fault) and IU closed, when there is nothing to read. announce: the
// " Opening ..." line of FOPEN on the console.
bool open_input(int32_t IU, const std::string& NAME, bool announce = true);

// Whether the name (as typed, with '\\' or '/' between folders) is a folder: a name the
// readers refuse as " it is a folder, not a file" rather than as a file that is not there.
bool names_a_folder(std::string_view name);

// What kvd keeps on a unit of its own (the session file, the listing, a window, ...), or empty
// for a unit that is free for the user's files (OPEN refuses kvd's own).
std::string_view unit_kept_by_kvd(int32_t unit);

// How the user chooses a file when FOPEN cannot open the one named: a name (with or without a
// folder), or false when none is chosen. The default asks for a typed name on the console.
using FileChooser = bool (*)(std::string& name);
void set_file_chooser(FileChooser chooser);

// Writes N into NAME just before its first "." ($T0000.OUT with 12 gives $T0012.OUT); with no
// dot, a dot in front, or more digits than characters before the dot, " Unable to create
// filename" on the console and NAME unchanged. A negative N fills one character with "*".
void FILINUM(std::string& NAME, int32_t N);
// The same without the message; false when NAME stayed unchanged.
bool put_file_number(std::string& name, int32_t n);

// Every tab and ";" among the first L characters of LINE, up to its last non-blank one,
// becomes a blank.
void LINETAB(char* LINE, int32_t L);
void LINETAB(std::string& LINE, int32_t L);

} // namespace korvid::executor
