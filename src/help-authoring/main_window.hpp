// quendelhelp's main window: menu table, toolbars, one editor tab per page, status bar.
#pragma once

#include "help-authoring/markup_highlight.hpp"
#include "help-authoring/occurrence_lists.hpp"
#include "help-authoring/program_settings.hpp"
#include "help-authoring/program_state.hpp"

#include <QFont>
#include <QMainWindow>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace korvid::quendel {

class FindDialog;

// One row of the main menu table: menu, caption, shortcut and the command it runs
// (no command: the item is shown greyed).
struct MenuRow {
    const char* menu;
    const char* caption;
    const char* shortcut;
    std::function<void()> run;
};

class MainWindow : public QMainWindow {
  public:
    MainWindow(ProgramState& st, const WindowPlace& place, const ViewOptions& view);

    // Rebuilds the tabs, title and lists from the page model.
    void rebuildFromModel();
    // Copies the active page, selection and caret from the widgets into the model.
    void pullEditors();
    void updateGoToPageMenu();
    void updateRecentMenu();

    QTabWidget* pageControl() const { return pageC_; }
    QPlainTextEdit* pageMemo(int i) const;
    QLineEdit* pageTitle(int i) const;
    QLineEdit* pageKeywords(int i) const;
    QLineEdit* helpFileTitleEdit() const { return editHelpFileTitle_; }
    QLabel* statusPanel(int i) const { return panels_[i]; }
    QAction* findAction(const QString& caption) const;
    const std::vector<MenuRow>& menuTable() const { return rows_; }
    const ViewOptions& viewOptions() const { return view_; }
    HitList& hitList() { return hitList_; }
    // Set when closing may go on (formClose agreed).
    bool closeAccepted() const { return closeAccepted_; }

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildMenus();
    void buildToolbars();
    QWidget* makePageWidget(int i);
    void pageChanged(int index);
    void gotoEndPage(bool lastPage);
    QPlainTextEdit* activeMemo() const;
    // The interface lock: toolbars, page control and the top-level menus.
    void setInterfaceEnabled(bool on);
    void wrapSelection(const std::string& open, const std::string& close);
    void commentSelection();
    void insertCode(const std::string& code);
    void hexCodes(bool toCharacters);
    void addBackslashesToPage();
    void changeCaseOfSelection();
    void removeFormattingCmd();
    void undoRedo(bool redo);
    void clipboardCommand(int which); // 0 cut, 1 copy, 2 paste
    void editMenuOpens();
    void addSelectionToKeywords();
    void jumpToPage(const std::string& caption);
    void makeALink();
    void openOwnHelp();
    void pageConstants(bool toFile);
    void showAbout();
    // Applies the check mark of a hide, tab-row or shortcut item of the Options menu.
    void toggleView(int which);
    bool findIn(QPlainTextEdit* e, FindDialog* d);
    void openFind(bool replace);
    void dialogFindNext(bool replace);
    void findNextCmd();
    void replaceOne();
    void replaceAll();
    QAction* bookmarkAction() const;
    void setBookmark();
    void goToBookmark();
    void showLog(const std::string& caption, const std::string& text);
    std::string nowText() const;
    void showLogFile();
    void showProjectStats();
    void showTopicIds(bool sorted);
    void showUnusedPopupPages();
    void insertColourTag(int n, Qt::KeyboardModifiers mods);
    void updateColourButtons();
    void insertTarget();

  public:
    // The editor popup menu as it opens on editor `e` (deleted when closed).
    QMenu* editorPopup(QPlainTextEdit* e);
    QMenu* statusPopup();
    // The find (false) or replace (true) dialog, made when first wanted.
    FindDialog* findDialog(bool replace);
    QToolButton* colourButton(int n) const { return colourButtons_[n - 1]; }
    // The text of the log window shown last; tests see the window instead of running it.
    const std::string& lastLogText() const { return lastLogText_; }
    void setLogShown(std::function<void(QDialog&)> f) { logShown_ = std::move(f); }

  private:
    void selectedLinesToPages();

    ProgramState& st_;
    ViewOptions view_;
    std::vector<MenuRow> rows_;
    std::vector<QAction*> actions_;
    QTabWidget* pageC_ = nullptr;
    QLineEdit* editHelpFileTitle_ = nullptr;
    QComboBox* cboxCompression_ = nullptr;
    QLabel* panels_[4] = {};
    QToolButton* colourButtons_[16] = {};
    std::string lastLogText_;
    QAction* compressionItems_[7] = {};
    FindDialog* findD_ = nullptr;
    FindDialog* replaceD_ = nullptr;
    int bookmarkPage_ = -1, bookmarkStart_ = 0, bookmarkLength_ = 0;
    std::function<void(QDialog&)> logShown_;
    QMenu* goToPageMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    bool rebuilding_ = false;
    QFont editorFont_;
    HighlightLists highlight_;
    int32_t editorFontColour_ = 0, editorBackground_ = 16777215;
    bool closeAccepted_ = false;
    HitList hitList_{st_};
    void connectHitList();
};

// Windows colour (red in the low byte) as #rrggbb.
QString colourName(int32_t c);

} // namespace korvid::quendel
