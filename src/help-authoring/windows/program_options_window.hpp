// The Program Options window: the user's preferences of the editor, kept in section [form6].
#pragma once

#include "help-authoring/project/program_state.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace korvid::quendel {

class TForm7;

// The tabs of the window.
enum class OptionsTab { Pages, EditorAndFiles, HelpWindow, PageJumper, Apps };

// The text of the compiler check after browsing: the paths of the missing compiler files, or
// empty when all three are in `folder` (which ends in a separator).
std::string missingCompilerFiles(const std::string& folder);

// The application's hint pause for the choice of " &Tooltips/hints: ": 1 ms, 500 ms or never in
// practice; no choice leaves it as it was.
void applyHintPause(int choice);

class ProgramOptionsWindow : public QDialog {
  public:
    ProgramOptionsWindow(ProgramState& st, QWidget* parent);
    ~ProgramOptionsWindow() override;
    // The Window Sizer (form7) of the help window's place, made when first wanted.
    TForm7* windowSizerWindow();

    // The controls from a record, and the record the controls hold.
    void setControls(const ProgramOptions& o);
    ProgramOptions controls() const;
    void showTab(OptionsTab t);
    QTabWidget* pages() const { return pagec_; }
    // The font of the active page's editor seeds the font chooser.
    std::function<QFont()> activeEditorFont;
    std::function<int32_t()> activeEditorColour;

    void okClicked();
    void cancelClicked();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    QWidget* pagesTab();
    QWidget* editorTab();
    QWidget* helpWindowTab();
    QWidget* jumperTab();
    QWidget* appsTab();
    void pickColour(ColourBox* box);
    void browseFont();
    void browseCompiler();
    void browseBitmapEditor();
    void windowSizer();
    void updateFontPreview();
    void maximizeChanged();

    ProgramState& st_;
    QTabWidget* pagec_ = nullptr;
    CustomColours custom_;
    // Tab Pages.
    QCheckBox* highlight_[6] = {};
    ColourBox* fonts_[6] = {};
    ColourBox* backs_[6] = {};
    QCheckBox *braces_ = nullptr, *endOfPage_ = nullptr, *dragDrop_ = nullptr,
              *selectActive_ = nullptr, *dontTell_ = nullptr;
    QSpinBox *leftMargin_ = nullptr, *tabLength_ = nullptr;
    // Tab Editor and files.
    QLabel* fontPreview_ = nullptr;
    QFont editorFont_;
    int32_t editorFontColour_ = -2147483640;
    ColourBox* editorBack_ = nullptr;
    QCheckBox *delHpj_ = nullptr, *delPh_ = nullptr, *delRtf_ = nullptr, *loadLatest_ = nullptr,
              *eventLog_ = nullptr;
    QLineEdit* compilerPath_ = nullptr;
    QGroupBox* hintPause_ = nullptr;
    // Tab Help window.
    QCheckBox *maximize_ = nullptr, *onTop_ = nullptr, *skipTop_ = nullptr;
    QLineEdit *left_ = nullptr, *top_ = nullptr, *width_ = nullptr, *height_ = nullptr;
    QGroupBox* linkColour_ = nullptr;
    TForm7* sizer_ = nullptr;
    // Tab Page Jumper.
    ColourBox *jumper1_ = nullptr, *jumper2_ = nullptr, *jumperFont_ = nullptr;
    QCheckBox* dontColour_ = nullptr;
    QGroupBox* jumperWidth_ = nullptr;
    // Tab Apps.
    QLineEdit* bitmapEditor_ = nullptr;
};

// The index of the checked radio button of a group, -1 when none; and the reverse.
int radioChoice(const QGroupBox* group);
void setRadioChoice(QGroupBox* group, int index);
// A group box of radio buttons, in `columns` columns.
QGroupBox* radioGroup(const char* name, const char* title, const QStringList& items, int columns,
                      QWidget* parent);

} // namespace korvid::quendel
