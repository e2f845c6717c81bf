// The main window's commands: editing, formatting, inserting, searching, bookmarks, reports and
// the editor's and status bar's menus. They reach the window through the `WindowPort` they are
// given, and the other windows through the window's tools.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <Qt>

#include <cstdint>
#include <string>

class QAction;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace korvid::quendel {

class FindDialog;
class WindowPort;
class WindowTools;

class WindowCommands {
  public:
    WindowCommands(WindowPort& w, ProgramState& st, WindowTools& tools)
        : w_(w), st_(st), tools_(tools) {}

    // The Edit menu.
    void undoRedo(bool redo);
    void clipboardCommand(int which); // 0 cut, 1 copy, 2 paste
    void editMenuOpens();
    void addSelectionToKeywords();

    // Formatting and inserting in the active page.
    void wrapSelection(const std::string& open, const std::string& close);
    void commentSelection();
    void insertCode(const std::string& code);
    void hexCodes(bool toCharacters);
    void addBackslashesToPage();
    void changeCaseOfSelection();
    void removeFormattingCmd();
    void insertColourTag(int n, Qt::KeyboardModifiers mods);
    void makeALink();
    void insertTarget();
    // The alignment (true) or format menu under a button of the second toolbar.
    void formatPopup(QToolButton* b, bool align);

    // Searching.
    // The find (false) or replace (true) dialog, made when first wanted.
    FindDialog* findDialog(bool replace);
    void openFind(bool replace);
    void findNextCmd();
    // The find texts into the ini file, framed by "-" (at the window's close).
    void storeFindTexts();
    // The find dialogs are gone with the other windows.
    void forgetFindDialogs() { findD_ = replaceD_ = nullptr; }

    // The bookmark: one place in one page, kept by the page's identity.
    QToolButton* bookmarkGoto = nullptr; // the toolbar's Go To button (set where it is built)
    void setBookmark();
    void goToBookmark();
    // After a page was deleted: the bookmark goes with its page.
    void dropBookmarkOfDeletedPage();
    void searchMenuOpens();

    // Reports in the log window.
    void showLogFile();
    void showProjectStats();
    void showTopicIds(bool sorted);
    void showUnusedPopupPages();
    void pageConstants(bool toFile);

    void jumpToPage(const std::string& caption);
    // The program's help file at a topic of the Help menu.
    void openOwnHelp(int context);
    void showAbout();

    // The editor popup menu as it opens on editor `e` (deleted when closed).
    QMenu* editorPopup(QPlainTextEdit* e);
    QMenu* statusPopup();

  private:
    bool findIn(QPlainTextEdit* e, FindDialog* d);
    void dialogFindNext(bool replace);
    void replaceOne();
    void replaceAll();
    QAction* bookmarkAction() const;
    void showBitmapUnderCaret(bool edit);
    void showLog(const std::string& caption, const std::string& text);
    std::string nowText() const;

    WindowPort& w_;
    ProgramState& st_;
    WindowTools& tools_;
    FindDialog* findD_ = nullptr;
    FindDialog* replaceD_ = nullptr;
    int bookmarkStart_ = 0, bookmarkLength_ = 0;
    uint64_t bookmarkUid_ = 0;
    std::string bitmapUnderCaret_;
};

} // namespace korvid::quendel
