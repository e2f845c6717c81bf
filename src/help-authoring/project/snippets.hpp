// The snippets of the six snippet buttons: the store, the files' text and the insertion.
#pragma once

#include <string>
#include <vector>

namespace korvid::quendel {

struct TSnippet {
    std::string snippetName, startText, endText;
};

inline const std::string kSnippetFileVersion = "##v##00.5.20";

// The six lists and captions (index 0 is button 1); captions without their "&n: ".
struct SnippetStore {
    std::vector<TSnippet> lists[6];
    std::string captions[6];
    TSnippet copied;         // the snippet last taken by Copy in the configuration window
    bool copiedOnce = false; // Paste is possible from the first Copy on
};

// The text of snippet file `button` (1..6); the caller writes no file for an empty list.
std::string snippetFileText(const SnippetStore& s, int button);
// Appends the snippets of one file's text to a button's list and sets its caption. False with
// `error` set when the file has the wrong version ("wrong version") or a bad count line; the
// snippets read before the error stay.
bool readSnippetText(SnippetStore& s, int button, const std::string& text, std::string& error,
                     bool& wrongVersion);

void moveSnippetUp(SnippetStore& s, int button, int i);
void moveSnippetDown(SnippetStore& s, int button, int i);
void deleteSnippet(SnippetStore& s, int button, int i);

// The text that replaces the selection, and how far the caret steps back from its end (into
// the gap between the two texts when nothing was selected).
struct SnippetInsertion {
    std::string text;
    int caretBack = 0;
};
SnippetInsertion snippetInsertion(const std::string& selected, const std::string& start,
                                  const std::string& end);

} // namespace korvid::quendel
