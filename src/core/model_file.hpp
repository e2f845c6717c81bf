// The binary model file: the model data area written and read whole or in its compact form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace korvid::core {

// Who reads a compact file. The exchange file is read by this system's own programs, and carries
// what their runs must keep besides the published layout (the particles stored after the mesh
// and the groups given to new elements: header word 1 = 2). A snapshot the user writes has the
// published layout exactly (header word 1 = 0), which any reader of that layout reads; READBIN
// reads both.
enum class CompactReader { OwnPrograms, AnyReader };

// Writes the header (form, word count) and the model at the file's current position: flag 0 the
// compact form (for the readers given), any other value the whole area. True when every word
// reached the stream.
bool WRITEBIN(std::FILE* f, int32_t flag, CompactReader readers = CompactReader::OwnPrograms);

// Reads a model written by WRITEBIN (either compact form, the earlier one without particles
// included) from the file's current position. error: 0 read; -1 the file ended early, could not
// be read, or holds a count, pointer or node number beyond its capacity; any other value the
// foreign word count found in the header. The area changes only when error is 0; otherwise
// `why` (when given) names what is wrong.
void READBIN(std::FILE* f, int32_t& error, std::string* why = nullptr);

// The run status word (the last word of the area) of the model file, read without reading
// the model; false when the file is no model file of this layout.
bool read_status_word(std::FILE* f, int32_t& status);
// The problem name (trailing blanks cut) the model file carries, read the same way.
bool read_problem_name(std::FILE* f, std::string& name);

// The same on a binary unit of the unit table; a unit that is not open as a binary stream
// reads as error -1 and writes nothing.
bool WRITEBIN(int32_t unit, int32_t flag, CompactReader readers = CompactReader::OwnPrograms);
void READBIN(int32_t unit, int32_t& error, std::string* why = nullptr);

} // namespace korvid::core
