// Markup highlighting of the page editors: keyword and start-stop lists, and the coloured runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvid::quendel {

class IniFile;

inline constexpr int32_t kWindowColour = -2147483643;
inline constexpr int32_t kWindowTextColour = -2147483640;

struct HighlightStyle {
    int32_t font = 0, back = kWindowColour; // Windows colour values
};

struct HighlightKeyword {
    std::string text;
    int style;
};

struct HighlightSpan {
    std::string start, stop;
    int style;
};

// The lists of one editor, built from the program options (section form6).
struct HighlightLists {
    std::vector<HighlightStyle> styles;
    std::vector<HighlightKeyword> keywords;
    std::vector<HighlightSpan> spans;
    bool enabled = false; // "Formatting codes" ticked: a new page editor colours with both lists
};
HighlightLists setMarkupHighlighting(const IniFile& ini);

struct HighlightRun {
    size_t start, length;
    int style;
};
// Coloured runs of a text from position 0; `openSpan` carries a span left open at the end of
// the previous piece (-1 none) in and out, so texts can be coloured line by line. An editor that
// has keyword or start-stop colouring switched off uses only the other list.
std::vector<HighlightRun> highlightRuns(const std::string& text, const HighlightLists& lists,
                                        int& openSpan, bool keywords = true, bool spans = true);

// The web, e-mail, news, file and other addresses of a line, as the URL highlighter marks them
// (also inside coloured markup): each as start and length.
std::vector<HighlightRun> urlRuns(const std::string& line);

} // namespace korvid::quendel
