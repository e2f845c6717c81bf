// Snapshots of a widget program's windows: the picture and the texts a window shows.
#pragma once

#include <string>

class QWidget;

namespace korvid::widgetscript {

// The name a window is saved under: its object name, else "window".
std::string windowName(const QWidget* window);
// The texts of a window, top to bottom: its title, then one entry per visible widget that shows
// a text ("name: text"; the lines of a multi-line text follow, indented by two blanks).
std::string windowText(QWidget* window);
// The texts of a window that its widgets cannot show whole, one line each ("name: text"): a
// label's text wider than the label, a button or box narrower than its text needs, a table
// heading wider than its column, an edit box narrower than its smallest useful size.
std::string clippedTexts(QWidget* window);
// Saves <folder>/<name>.png and <folder>/<name>.txt; the folder is made when missing. The
// texts the window cannot show whole are added to <folder>/clipped.txt with its name and size.
void saveSnapshot(QWidget* window, const std::string& folder);

} // namespace korvid::widgetscript
