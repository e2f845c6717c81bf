// The snippets of the six snippet buttons: the store, the files' text and the insertion.
#include "help-authoring/project/snippets.hpp"

#include "help-authoring/project/help_text.hpp"

namespace korvid::quendel {

namespace {

// Converts snippet lists to and from the line-based text of a snippet file, and provides the list
// edits and the insertion text. Writer and reader share the marker lines built here, so a change
// to the layout must be made on both sides. Buttons are numbered from 1 and not range-checked,
// while snippet positions start at 0 and are checked by the edit functions.
std::string markerLine(int i) { return "##snippet" + std::to_string(i) + std::string(20, '#'); }

// Only spaces and line breaks count as blank; a tab makes the text non-blank.
bool blank(const std::string& s) { return s.find_first_not_of(" \r\n") == std::string::npos; }

} // namespace

std::string snippetFileText(const SnippetStore& s, int button) {
    const auto& list = s.lists[button - 1];
    std::string out;
    auto line = [&](const std::string& l) { out += l + lineBreak; };
    line(kSnippetFileVersion);
    line(s.captions[button - 1]);
    // The count line holds the last index, not the number of snippets: three snippets give "2".
    line(std::to_string(int(list.size()) - 1));
    for (size_t i = 0; i < list.size(); ++i) {
        line(markerLine(int(i)));
        line(list[i].snippetName);
        line("##" + std::to_string(i) + "start##");
        line(list[i].startText);
        line("##" + std::to_string(i) + "end##");
        if (!blank(list[i].endText)) line(list[i].endText);
    }
    return out;
}

bool readSnippetText(SnippetStore& s, int button, const std::string& text, std::string& error,
                     bool& wrongVersion) {
    const std::vector<std::string> lines = splitLines(text);
    size_t at = 0;
    auto eof = [&] { return at >= lines.size(); };
    // Past the end this returns an empty string and doesn't advance, so a short file can't be read
    // out of bounds.
    auto read = [&]() { return eof() ? std::string() : lines[at++]; };
    wrongVersion = false;
    if (read() != kSnippetFileVersion) {
        wrongVersion = true;
        error = "wrong version";
        return false;
    }
    s.captions[button - 1] = read();
    const std::string count = read();
    // A file that stops after its caption is valid: the caption is taken and no snippet is added.
    if (count.empty()) return true;
    long long top = 0;
    if (!parseWholeNumber(trim(count), top)) {
        error = "'" + count + "' is not a valid integer value";
        return false;
    }
    // Later markers are consumed by the end text loop of the snippet before them, so only the
    // first needs a read of its own.
    read(); // the marker of snippet 0
    auto collect = [](std::string& into, const std::string& l) {
        if (into.empty())
            into = l;
        else
            into += lineBreak + l;
    };
    for (long long k = 0; k <= top; ++k) {
        TSnippet sn;
        sn.snippetName = read();
        if (sn.snippetName.empty()) sn.snippetName = "No Name";
        read(); // the start marker
        // The marker carries the snippet's number, so a line such as "##1end##" inside snippet 0
        // stays ordinary text.
        const std::string endMarker = "##" + std::to_string(k) + "end##";
        std::string l;
        do {
            l = read();
            if (l != endMarker && !eof()) collect(sn.startText, l);
        } while (l != endMarker && !eof());
        const std::string next = markerLine(int(k + 1));
        std::string endText;
        l = read();
        // The end text runs up to the next snippet's marker. With a count line of "1", snippet 0
        // stops at the marker of snippet 1, while snippet 1 finds no marker and stops at the end
        // of the file, with its last line read but not yet collected.
        while (l != next && !eof()) {
            collect(endText, l);
            l = read();
        }
        // The last end text of the file ends at the end of the file.
        if (!l.empty() && l.find("##snippet") == std::string::npos) collect(endText, l);
        if (!blank(endText)) sn.endText = endText;
        s.lists[button - 1].push_back(std::move(sn));
    }
    return true;
}

void moveSnippetUp(SnippetStore& s, int button, int i) {
    auto& l = s.lists[button - 1];
    // The first snippet has nothing above it, so the call does nothing, as with a position outside
    // the list.
    if (i - 1 < 0 || i >= int(l.size())) return;
    std::swap(l[size_t(i - 1)], l[size_t(i)]);
}

void moveSnippetDown(SnippetStore& s, int button, int i) {
    auto& l = s.lists[button - 1];
    if (i < 0 || i + 1 >= int(l.size())) return;
    std::swap(l[size_t(i)], l[size_t(i + 1)]);
}

void deleteSnippet(SnippetStore& s, int button, int i) {
    auto& l = s.lists[button - 1];
    if (i >= 0 && i < int(l.size())) l.erase(l.begin() + i);
}

SnippetInsertion snippetInsertion(const std::string& selected, const std::string& start,
                                  const std::string& end) {
    // With "[[" and "]]" as the two texts, a selected x gives "[[x]]" with the caret at the end.
    // Without a selection the result is "[[]]" and a step back of 2, the length of the end text.
    if (!selected.empty()) return {start + selected + end, 0};
    return {start + end, int(end.size())};
}

} // namespace korvid::quendel
