// The main window's commands that open the other windows: the windows the program keeps, text
// colours, project options, the Header Editor, snippets, the log window, previews, bitmap reports
// and the Help menu. They reach the window through the `WindowPort` they are given.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QPushButton;
class QWidget;

namespace korvid::quendel {

class ColourBox;
class HeaderEditor;
class LogWindow;
class PageEditors;
class PageJumper;
class ProgressWindow;
class ProjectOptionsWindow;
class SnippetsWindow;
class TextColourWindow;
class WindowPort;

class WindowTools {
  public:
    WindowTools(WindowPort& w, ProgramState& st, PageEditors& editors, PageJumper& jumper)
        : w_(w), st_(st), editors_(editors), jumper_(jumper) {}

    // The windows the program keeps, created at start in their fixed order (the event log
    // shows it). `pageOrganizerStart` runs where the Page Organizer is created.
    void createWindows(const std::function<void()>& pageOrganizerStart);
    // Destroys the windows made when first wanted, then the kept ones, the last created first.
    void destroyWindows();
    ProgressWindow* progressWindow();

    // The text colour buttons of the vertical toolbar (set where the bar is built).
    ColourBox* colourButtons[16] = {};
    void updateColourButtons();
    TextColourWindow* textColourWindow();
    void textColourCommand();

    ProjectOptionsWindow* projectOptionsWindow();
    void projectOptionsCommand(bool frontPageTab = false);

    HeaderEditor* headerEditor();
    // The Header Editor if it has been made, else null.
    HeaderEditor* madeHeaderEditor() const { return form17_; }
    // The Header Editor's grid filled from the pages (shown when `open`).
    void loadHeaderEditor(bool open);
    void headerEditorCommand();

    // The snippet bar's buttons (set where the bar is built), their menus, insertion and the
    // configuration window.
    QPushButton* snippetButtons[6] = {};
    void updateSnippetButtons();
    void showSnippetMenu(int button);
    void insertSnippet(const std::string& start, const std::string& end);
    void repeatSnippet();
    // True once a snippet has been inserted (Repeat Snippet has one).
    bool hasLastSnippet() const { return !lastSnippetStart_.empty(); }
    void addSnippetFromSelection(int button);
    SnippetsWindow* snippetsWindow();
    SnippetsWindow* madeSnippetsWindow() const { return form20_; }
    void openConfigSnippetsWindow(int button);

    // The log window shown modally with a caption and text (also in the given font face).
    LogWindow* logWindow();
    void showLogText(const std::string& caption, const std::string& text,
                     const std::string& fontFace = "");
    // A modal window of the program shown: by the test's hook when one is set.
    void showModal(QDialog& d);
    const std::string& lastLogText() const { return lastLogText_; }
    void setLogShown(std::function<void(QDialog&)> f) { logShown_ = std::move(f); }

    void previewPage();
    void previewFrontPage();
    void openInBitmapEditor(const std::string& path);
    void showBitmapFile(const std::string& path);
    void bitmapReport(bool unused);
    void bitmapInformationList();

    // The Help menu.
    void contextHelp();
    void searchHelpIndex();
    void openWebPage();
    void emailAuthor();
    void associateQdz();

  private:
    WindowPort& w_;
    ProgramState& st_;
    PageEditors& editors_;
    PageJumper& jumper_;
    std::string lastLogText_;
    std::function<void(QDialog&)> logShown_;
    std::string lastSnippetStart_, lastSnippetEnd_;
    ProjectOptionsWindow* form2_ = nullptr;
    TextColourWindow* form5_ = nullptr;
    LogWindow* form13_ = nullptr;
    HeaderEditor* form17_ = nullptr;
    ProgressWindow* form18_ = nullptr;
    SnippetsWindow* form20_ = nullptr;
    // The windows of createWindows in their order. The Page Organizer lives only while it is
    // shown: its place in the order is kept for its lines.
    std::vector<QPointer<QWidget>> created_;
    size_t organizerAt_ = 0;
};

} // namespace korvid::quendel
