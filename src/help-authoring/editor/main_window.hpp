// quendelhelp's main window: menu table, toolbars, one editor tab per page, status bar.
#pragma once

#include "help-authoring/build/occurrence_lists.hpp"
#include "help-authoring/editor/page_editors.hpp"
#include "help-authoring/editor/page_jumper.hpp"
#include "help-authoring/editor/window_port.hpp"
#include "help-authoring/project/markup_highlight.hpp"
#include "help-authoring/project/program_settings.hpp"
#include "help-authoring/project/program_state.hpp"

#include <QFont>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace korvid::quendel {

class ColourBox;
class FindDialog;
class LogWindow;
class ProgressWindow;
class ProgramOptionsWindow;
class ProjectOptionsWindow;
class TextColourWindow;
class TextGuard;
class SnippetsWindow;
class HeaderEditor;
enum class OptionsTab;

// One row of the main menu table: menu, caption, shortcut and the command it runs
// (no command: the item is shown greyed).
struct MenuRow {
    const char* menu;
    const char* caption;
    const char* shortcut;
    std::function<void()> run;
};

class MainWindow : public QMainWindow, public WindowPort {
  public:
    MainWindow(ProgramState& st, const WindowPlace& place, const ViewOptions& view);

    // The windows the program keeps, created at start in their fixed order (the event log
    // shows it). `pageOrganizerStart` runs where the Page Organizer is created: it opens the
    // start-up project.
    void createWindows(const std::function<void()>& pageOrganizerStart);
    // Destroys every window of the program but this one, the last created first, so that their
    // closing lines reach the event list before the main window's.
    void destroyWindows();
    ProgressWindow* progressWindow();

    void rebuildFromModel() override;
    // Copies the active page, selection and caret from the widgets into the model.
    void pullEditors() override;
    void updateGoToPageMenu() override;
    void updateRecentMenu();

    QWidget* hostWindow() override { return this; }
    QTabWidget* pageControl() const override { return pageC_; }
    QPlainTextEdit* pageMemo(int i) const override;
    QLineEdit* pageTitle(int i) const override;
    QLineEdit* pageKeywords(int i) const override;
    QLineEdit* helpFileTitleEdit() const { return editHelpFileTitle_; }
    QLabel* statusPanel(int i) const { return panels_[i]; }
    QAction* findAction(const QString& caption) const override;
    const std::vector<QAction*>& menuActions() const override { return actions_; }
    QPlainTextEdit* activeMemo() const override;
    void showPageQuietly(int i) override;
    void markPageInGoToMenu(int i) override;
    bool rebuilding() const override { return rebuilding_; }
    const std::vector<MenuRow>& menuTable() const { return rows_; }
    const ViewOptions& viewOptions() const { return view_; }
    HitList& hitList() override { return hitList_; }
    // Set when closing may go on (formClose agreed).
    bool closeAccepted() const { return closeAccepted_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void buildMenus();
    void buildToolbars();
    void placeLogo();
    void buildButtonBars();
    void buildSnippetBar(QWidget* parent);
    QToolButton* toolButton(QWidget* panel, const char* name, const QString& hint,
                            std::function<void()> run);
    void pageChanged(int index);
    void gotoEndPage(bool lastPage);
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
    // The program's help file at a topic of the Help menu.
    void openOwnHelp(int context);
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
    // The page editors' events: true when the key or button was used up here.
    bool editorKeyDown(QPlainTextEdit* e, QKeyEvent* k);
    bool editorMouseUp(QPlainTextEdit* e, QMouseEvent* m);
    void editorDoubleClick();
    // The page editors' look and the Program Options command.
    void applyEditorSettings(QPlainTextEdit* e) { editors_.applySettings(e); }
    void programOptionsCommand() { editors_.programOptionsCommand(); }
    bool showProgramOptionsOn(OptionsTab tab) { return editors_.showProgramOptionsOn(tab); }
    ProgramOptionsWindow* programOptionsWindow() { return editors_.programOptionsWindow(); }
    void projectOptionsCommand(bool frontPageTab = false);
    ProjectOptionsWindow* projectOptionsWindow();
    void textColourCommand();
    TextColourWindow* textColourWindow();
    void headerEditorCommand();
    HeaderEditor* headerEditor();
    // The Header Editor's grid filled from the pages (shown when `open`).
    void loadHeaderEditor(bool open);
    // The snippets: the bar's menus, insertion, the configuration window.
    void showSnippetMenu(int button);
    void insertSnippet(const std::string& start, const std::string& end);
    void repeatSnippet();
    void addSnippetFromSelection(int button);
    void openConfigSnippetsWindow(int button);
    SnippetsWindow* snippetsWindow();
    void updateSnippetButtons();
    // The Page Jumper list over the active page.
    void togglePageJumper() { jumper_.toggle(); }
    void closePageJumper() { jumper_.close(); }
    QListWidget* pageJumper() const { return jumper_.list(); }
    // The editor popup menu at the caret (F10).
    void popupMenuAtCaret(QPlainTextEdit* e);
    // The log window shown modally with a caption and text (also in the given font face).
    void showLogText(const std::string& caption, const std::string& text,
                     const std::string& fontFace = "");
    LogWindow* logWindow();
    void previewPage();
    void previewFrontPage();
    void openInBitmapEditor(const std::string& path) override;
    void showBitmapFile(const std::string& path);
    // The editor popup menu as it opens on editor `e` (deleted when closed).
    QMenu* editorPopup(QPlainTextEdit* e);
    QMenu* statusPopup();
    // The find (false) or replace (true) dialog, made when first wanted.
    FindDialog* findDialog(bool replace);
    ColourBox* colourButton(int n) const { return colourButtons_[n - 1]; }
    // The text of the log window shown last; tests see the window instead of running it.
    const std::string& lastLogText() const { return lastLogText_; }
    void setLogShown(std::function<void(QDialog&)> f) { logShown_ = std::move(f); }

  private:
    void selectedLinesToPages();
    void mainKeyDown(QKeyEvent* k);
    void insertBullet(int i);
    void markEndOfHeader();
    void formatPopup(QToolButton* b, bool align);
    void contextHelp();
    void searchHelpIndex();
    void openWebPage();
    void emailAuthor();
    void associateQdz();
    void bitmapReport(bool unused);
    void bitmapInformationList();
    void showBitmapUnderCaret(bool edit);
    void deletePageCommand();
    void searchMenuOpens();
    void storeWindowPlaces();
    bool eventFilter(QObject* o, QEvent* e) override;

    ProgramState& st_;
    PageJumper jumper_{*this, st_};
    PageEditors editors_{*this, st_, jumper_};
    ViewOptions view_;
    std::vector<MenuRow> rows_;
    std::vector<QAction*> actions_;
    QTabWidget* pageC_ = nullptr;
    QLineEdit* editHelpFileTitle_ = nullptr;
    QComboBox* cboxCompression_ = nullptr;
    QLabel* panels_[4] = {};
    ColourBox* colourButtons_[16] = {};
    std::string lastLogText_;
    QAction* compressionItems_[7] = {};
    FindDialog* findD_ = nullptr;
    FindDialog* replaceD_ = nullptr;
    int bookmarkStart_ = 0, bookmarkLength_ = 0;
    std::function<void(QDialog&)> logShown_;
    QMenu* goToPageMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    bool rebuilding_ = false;
    bool closeAccepted_ = false;
    HitList hitList_{st_};
    void connectHitList();
    ProjectOptionsWindow* form2_ = nullptr;
    TextColourWindow* form5_ = nullptr;
    SnippetsWindow* form20_ = nullptr;
    HeaderEditor* form17_ = nullptr;
    LogWindow* form13_ = nullptr;
    QWidget* snippetBar_ = nullptr;
    QPushButton* snippetButtons_[6] = {};
    std::string lastSnippetStart_, lastSnippetEnd_;
    std::string bitmapUnderCaret_;
    uint64_t bookmarkUid_ = 0;
    QToolButton* bookmarkGoto_ = nullptr;
    class PageTabs* pageTabs_ = nullptr;
    QToolButton* compileButton_ = nullptr;
    QLabel* logo_ = nullptr;
    QWidget *panelTop_ = nullptr, *panelSub_ = nullptr, *panelLeft_ = nullptr, *panel1_ = nullptr;
    TextGuard* textGuard_ = nullptr;
    ProgressWindow* form18_ = nullptr;
    // The windows of createWindows in their order. The Page Organizer lives only while it is
    // shown: its place in the order is kept for its lines.
    std::vector<QPointer<QWidget>> created_;
    size_t organizerAt_ = 0;
    // The project texts the windows hold that the project file could not: a report, or empty.
    std::string unencodableTexts() const;
};

} // namespace korvid::quendel
