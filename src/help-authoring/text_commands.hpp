// Formatting commands on selected page text: hex codes, backslashes, case, removing tags.
#pragma once

#include <string>

namespace korvid::quendel {

// Convert To Hex Codes: characters to \'XX codes, or (toCharacters) codes back to characters.
// `changed` is false when the codes-to-characters direction finds nothing to convert.
std::string convertToHexCodes(const std::string& sel, bool toCharacters, bool& changed);
// Add Backslashes: escapes backslashes and braces, keeping the codes the editor writes.
std::string addBackslashes(const std::string& text);
// Change Case: mixed to lower, lower to upper, upper to title case.
std::string changeCase(const std::string& sel);
// Remove Formatting: drops colour openers (uncounted) and the 20 style tags (counted).
std::string removeFormatting(const std::string& sel, int& removed);

} // namespace korvid::quendel
