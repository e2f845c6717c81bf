// Conversion of the page markup into the rich-text body of a help topic.
#pragma once

#include <string>

namespace korvid::quendel {

// The link prefix chosen by the link-colour option: 0 none, 1 "*", 2 "%", anything else none.
std::string linkPrefix(int linkColourItem);

// Converts one page text; `targetKeywords` is false when targets stay out of the index.
std::string MakeFormat(const std::string& text, bool targetKeywords, const std::string& prefix);

} // namespace korvid::quendel
