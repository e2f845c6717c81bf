// The pictures of quendelhelp's buttons, its logo, the popup pages' tab marker and the snippet
// list's item, drawn by the
// program itself so that no picture file has to be found at run time.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string>

namespace korvid::quendel {

// The picture of a speed button, by the button's name (SButOpen, SButCut, ...), 16 x 16 pixels
// (16 x 10 for the two halves of the bookmark button); a null icon for a name without one.
QIcon buttonPicture(const std::string& name);
// The 32 x 32 logo of the main window's top toolbar.
QPixmap logoPicture();
// The 12 x 12 marker on the tab of a popup page.
QPixmap popupTabMarker();
// The 11 x 12 picture in front of every snippet name of the snippets configuration list.
QPixmap snippetItemPicture();
// The 14 x 14 picture of the shortcut bitmap that a macro or URL link may stand behind.
QPixmap shortcutBitmapPicture();

} // namespace korvid::quendel
