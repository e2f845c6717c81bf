// The bitmaps a saved project file names: the name scan, and the reports of unused and missing
// bitmaps of the project folder.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <functional>

#include <string>
#include <vector>

namespace korvid::quendel {

// The eight bullet bitmaps of the page markup.
const std::vector<std::string>& bulletBitmaps();

// A name list in sorted order ignoring case; a name equal to one present (ignoring case) is not
// added, the spelling met first stays.
void addSortedName(std::vector<std::string>& names, const std::string& name);

// The bitmap names of a project file's text: the names of its "{bmc", "{bml", "{bmr"
// references (transparent forms too, a brace written as a hex code too). The list variant
// leaves out the bullet bitmaps; the report variant reports spans over 100 characters in
// `overlong` (the three-line text of the box).
std::vector<std::string> scanBitmapNames(std::string text, bool listVariant,
                                         std::vector<std::string>* overlong = nullptr);

// Show Unused Bitmaps and Check If Bitmaps Exist: their checks, messages and the report shown in
// the log window through `show` (caption, text, font face or empty).
using ShowReport = std::function<void(const std::string& caption, const std::string& text,
                                      const std::string& face)>;
void showUnusedBitmaps(ProgramState& st, const ShowReport& show);
void checkIfBitmapsExist(ProgramState& st, const ShowReport& show);

// The .bmp files of a folder (any letter case of the extension), sorted by name.
std::vector<std::string> bitmapFilesIn(const std::string& folder);

} // namespace korvid::quendel
