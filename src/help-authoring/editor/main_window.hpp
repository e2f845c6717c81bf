// quendelhelp's main window: menu table, toolbars, one editor tab per page, status bar.
#pragma once

#include "help-authoring/build/occurrence_lists.hpp"
#include "help-authoring/editor/page_editors.hpp"
#include "help-authoring/editor/page_jumper.hpp"
#include "help-authoring/editor/page_tabs.hpp"
#include "help-authoring/editor/window_commands.hpp"
#include "help-authoring/editor/window_port.hpp"
#include "help-authoring/editor/window_tools.hpp"
#include "help-authoring/project/markup_highlight.hpp"
#include "help-authoring/project/program_settings.hpp"
#include "help-authoring/project/program_state.hpp"

#include <QFont>
#include <QMainWindow>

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
class QTabWidget;
class QToolBar;
class QToolButton;

namespace korvid::quendel {

class ColourBox;
class FindDialog;
class ProgressWindow;
class ProgramOptionsWindow;
class TextGuard;
enum class OptionsTab;

// One row of the main menu table: menu, caption, shortcut and the command it runs
// (no command: the item is shown greyed). A row captioned kMenuSeparator is a separator line.
inline constexpr const char* kMenuSeparator = "-";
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
    void createWindows(const std::function<void()>& pageOrganizerStart) {
        tools_.createWindows(pageOrganizerStart);
    }
    // Destroys every window of the program but this one, the last created first, so that their
    // closing lines reach the event list before the main window's.
    void destroyWindows();
    ProgressWindow* progressWindow() { return tools_.progressWindow(); }

    void rebuildFromModel() override;
    // Copies the active page, selection and caret from the widgets into the model.
    void pullEditors() override;
    void updateGoToPageMenu() override;
    void updateRecentMenu();

    QWidget* hostWindow() override { return this; }
    PageControl* pageControl() const override { return pageC_; }
    QPlainTextEdit* pageMemo(int i) const override;
    QLineEdit* pageTitle(int i) const override;
    QLineEdit* pageKeywords(int i) const override;
    QLineEdit* helpFileTitleEdit() const { return editHelpFileTitle_; }
    QLabel* statusPanel(int i) const override { return panels_[i]; }
    bool pasteAllowed(const QString& text) override;
    QAction* findAction(const QString& caption) const override;
    const std::vector<QAction*>& menuActions() const override { return actions_; }
    QPlainTextEdit* activeMemo() const override;
    void showPageQuietly(int i) override;
    void markPageInGoToMenu(int i) override;
    bool rebuilding() const override { return rebuilding_; }
    // False in a batch build, which shows no page: the pages then have no tabs or editors.
    bool pagesLaidOut() const { return !st_.batchMode(); }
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
    void layColourButtons();
    void buildButtonBars();
    void buildSnippetBar(QWidget* parent);
    QToolButton* toolButton(QWidget* panel, const char* name, const QString& hint,
                            std::function<void()> run);
    void pageChanged(int index);
    // Gives the sheet of page `i` its boxes and editor when it has none yet.
    void fillSheet(int i);
    QWidget* madeSheet(int i) const;
    void gotoEndPage(bool lastPage);
    // The interface lock: toolbars, page control and the top-level menus.
    void setInterfaceEnabled(bool on);
    // Applies the check mark of a hide, tab-row or shortcut item of the Options menu.
    void toggleView(int which);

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
    void updateSnippetButtons() { tools_.updateSnippetButtons(); }
    // The Page Jumper list over the active page.
    void togglePageJumper() { jumper_.toggle(); }
    void closePageJumper() { jumper_.close(); }
    QListWidget* pageJumper() const { return jumper_.list(); }
    // The editor popup menu at the caret (F10).
    void popupMenuAtCaret(QPlainTextEdit* e);
    void openInBitmapEditor(const std::string& path) override { tools_.openInBitmapEditor(path); }
    // The editor popup menu as it opens on editor `e` (deleted when closed).
    QMenu* editorPopup(QPlainTextEdit* e) { return commands_.editorPopup(e); }
    QMenu* statusPopup() { return commands_.statusPopup(); }
    // The find (false) or replace (true) dialog, made when first wanted.
    FindDialog* findDialog(bool replace) { return commands_.findDialog(replace); }
    ColourBox* colourButton(int n) const { return tools_.colourButtons[n - 1]; }
    // The text of the log window shown last; tests see the window instead of running it.
    const std::string& lastLogText() const { return tools_.lastLogText(); }
    void setLogShown(std::function<void(QDialog&)> f) { tools_.setLogShown(std::move(f)); }

  private:
    void selectedLinesToPages();
    void mainKeyDown(QKeyEvent* k);
    void insertBullet(int i);
    void markEndOfHeader();
    void deletePageCommand();
    void storeWindowPlaces();
    bool eventFilter(QObject* o, QEvent* e) override;

    ProgramState& st_;
    PageJumper jumper_{*this, st_};
    PageEditors editors_{*this, st_, jumper_};
    WindowTools tools_{*this, st_, editors_, jumper_};
    WindowCommands commands_{*this, st_, tools_};
    ViewOptions view_;
    std::vector<MenuRow> rows_;
    std::vector<QAction*> actions_;
    PageControl* pageC_ = nullptr;
    QLineEdit* editHelpFileTitle_ = nullptr;
    QComboBox* cboxCompression_ = nullptr;
    QLabel* panels_[4] = {};
    QAction* compressionItems_[7] = {};
    QMenu* goToPageMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    bool rebuilding_ = false;
    bool closeAccepted_ = false;
    HitList hitList_{st_};
    void connectHitList();
    QWidget* snippetBar_ = nullptr;
    class PageTabs* pageTabs_ = nullptr;
    QToolButton* compileButton_ = nullptr;
    QLabel* logo_ = nullptr;
    QWidget *panelTop_ = nullptr, *panelSub_ = nullptr, *panelLeft_ = nullptr, *panel1_ = nullptr;
    TextGuard* textGuard_ = nullptr;
    // The project texts the windows hold that the project file could not: a report, or empty.
    std::string unencodableTexts() const;
};

} // namespace korvid::quendel
