// The pages' editors: one sheet per page (header and keywords over the text), the look the program
// options give them (font, colours, margin, tabs, marks, highlighting), and the Program Options
// command that changes it.
#pragma once

#include "help-authoring/project/markup_highlight.hpp"
#include "help-authoring/project/program_state.hpp"

#include <QFont>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QPlainTextEdit;
class QWidget;

namespace korvid::quendel {

class PageJumper;
class ProgramOptionsWindow;
class WindowPort;
enum class OptionsTab;

class PageEditors {
  public:
    PageEditors(WindowPort& w, ProgramState& st, PageJumper& jumper);

    // What a page editor's keys and buttons do: true when the key or button was used up.
    std::function<bool(QPlainTextEdit*, QKeyEvent*)> keyDown;
    std::function<bool(QPlainTextEdit*, QMouseEvent*)> mouseUp;
    std::function<void()> doubleClick;

    // The sheet of page `i` for the page control, empty until fillSheet gives it its header
    // and keywords boxes (whose labels send their clicks to the main window's filter) over its
    // editor; edits go into the model. A sheet is filled when it is first shown: a project of
    // thousands of pages opens in the time its reading takes, with editors for the pages looked
    // at.
    QWidget* makeSheet(int i);
    void fillSheet(QWidget* sheet, int i);
    static bool filled(const QWidget* sheet);
    // The program options that a page editor shows (font, colours, margin, tabs, marks).
    void applySettings(QPlainTextEdit* e);
    const QFont& font() const { return font_; }

    ProgramOptionsWindow* programOptionsWindow();
    // Options > Program Options: reload, show, and after OK apply to every editor.
    void programOptionsCommand();
    // The Program Options window on a tab without reloading (the compile check, the bitmap
    // editor); true when it closed with OK.
    bool showProgramOptionsOn(OptionsTab tab);
    // The window is gone with the others at the end.
    void forgetWindow() { form6_ = nullptr; }

  private:
    // The editor look from the program options as they are now.
    void takeOptions();

    WindowPort& w_;
    ProgramState& st_;
    PageJumper& jumper_;
    QFont font_;
    HighlightLists highlight_;
    int32_t fontColour_ = 0, background_ = 16777215;
    ProgramOptionsWindow* form6_ = nullptr;
    bool keywordColouringOn_ = false;
};

} // namespace korvid::quendel
