// Text helpers of the help-authoring program: single-byte texts, CR LF lines, topic ids, escapes.
#pragma once

#include <string>
#include <vector>

namespace korvid::quendel {

inline const std::string lineBreak = "\r\n";

// Lower-cases A to Z only, as the program's comparisons do.
std::string lowerAZ(const std::string& s);
std::string upperAZ(const std::string& s);
bool equalsNoCase(const std::string& a, const std::string& b);
// Position of `what` in `s` from `from` on, ignoring the case of A to Z; npos when absent.
size_t findNoCase(const std::string& s, const std::string& what, size_t from = 0);
std::string trim(const std::string& s);
bool startsWith(const std::string& s, const std::string& head);
bool endsWith(const std::string& s, const std::string& tail);
// Replaces every occurrence (case ignored), going on after each inserted text.
std::string replaceAllNoCase(const std::string& s, const std::string& what, const std::string& by);

// Cuts a text into lines at CR LF, lone CR and lone LF; a break at the very end adds no line.
std::vector<std::string> splitLines(const std::string& text);
// Joins lines with CR LF behind each one.
std::string joinCrLf(const std::vector<std::string>& lines);

// i + 1 with at least four digits ("0001" for page index 0).
std::string topicNumber(int i);
std::string topicId(int i);
// Characters 128..255 become \'XX.
std::string escapeHighChars(const std::string& s);
// A backslash before every backslash and brace.
std::string escapeRtfChars(const std::string& s);
std::string addTrailingBackslash(const std::string& folder);

// Ctrl+Z: where the reading of a project file ends.
inline constexpr char kEndOfFileChar = '\x1a';

// Project texts are single bytes of the Windows code page 1252, as the project file holds them.
// The five bytes the code page leaves unassigned stand for the control characters of the same
// number, so that every byte has a character and comes back as it went in.
char16_t codePageChar(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int codePageByte(char32_t c);
// A project text as UTF-8, the system's encoding of paths (a bitmap's name in a page).
std::string utf8FromText(const std::string& text);
// UTF-8 (a file's name) as a project text; false when a character has no byte in the code page
// (it becomes "?") or the bytes are no UTF-8.
bool textFromUtf8(const std::string& utf8, std::string& text);

// Whole decimal number with optional sign and nothing else; false otherwise.
bool parseWholeNumber(const std::string& s, long long& value);

// Paths: folder part (with its trailing separator dropped), file name, extension from the last ".".
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);
std::string extensionOf(const std::string& path);
std::string withoutExtension(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);

// Whole file as bytes; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);
// True when the file exists and its mode bits give the program's user no write permission.
bool readOnlyFile(const std::string& path);
// Writes a whole file through a temporary file in the same folder that is checked and then
// renamed over the old one, so a failed write (a full disk) leaves the old file as it was.
// False with `error` set ("Cannot write file <path>: <reason>") when the file was not written;
// a read-only file (readOnlyFile) is refused and keeps its bytes and its mode.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error);
// The first half of writeWholeFile: the checked temporary file beside `path`, named in `staged`,
// for the caller to rename over `path` (or remove). Refuses and fails as writeWholeFile does.
bool stageWholeFile(const std::string& path, const std::string& bytes, std::string& staged,
                    std::string& error);
// A copy made the same way; the old copy stays when it fails.
bool copyWholeFile(const std::string& from, const std::string& to, std::string& error);
bool fileExists(const std::string& path);
// The path of the file `name` in `folder` as the help compiler finds it, letter case ignored
// (A to Z): the exact name when it exists, else the first entry of the folder that matches,
// else folder + name. `folder` ends with its separator or is empty.
std::string pathNoCase(const std::string& folder, const std::string& name);

} // namespace korvid::quendel
