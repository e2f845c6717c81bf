// The Project options dialog: the 29 options of the help project on five tabs.
#pragma once

#include "help-authoring/windows/dialog_widgets.hpp"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTabWidget;

namespace korvid::quendel {

class ProjectOptionsWindow : public QDialog {
  public:
    ProjectOptionsWindow(ProgramState& st, QWidget* parent);
    ~ProjectOptionsWindow() override;

    // The main window's preparation before each showing: the values to restore on Cancel, the
    // modified state to restore, and the popup pages of the About list.
    void prepare();
    // The controls from the project's options (after a load or a reset).
    void showOptions();
    QTabWidget* pages() const { return pagec_; }

    void okClicked();
    void cancelClicked();
    void resetClicked();
    void setAsDefaultClicked();
    // The popup menu's copy of a colour onto the swatch 1..4 it was opened on.
    void copyColour(int fromSwatch, int toSwatch);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QWidget* fontTab();
    QWidget* languageTab();
    QWidget* frontPageTab();
    QWidget* misc1Tab();
    QWidget* misc2Tab();
    void changed();
    void pickColour(int swatch);
    void browseFont(bool headline);
    void browseLogo();
    void updatePreview();
    int32_t& swatchValue(int swatch);

    ProgramState& st_;
    bool loading_ = false;
    bool modifiedBefore_ = false;
    CustomColours custom_;
    QTabWidget* pagec_ = nullptr;
    ColourBox* swatches_[4] = {}; // fore headline, fore text, back headline, back text
    QLabel *headlineSample_ = nullptr, *textSample_ = nullptr;
    QCheckBox *noForeColor_ = nullptr, *bold_ = nullptr;
    QLabel *headlineFont_ = nullptr, *textFont_ = nullptr, *headlineSize_ = nullptr,
           *textSize_ = nullptr;
    QComboBox *language_ = nullptr, *charSet_ = nullptr;
    QCheckBox *frontButton_ = nullptr, *dontFront_ = nullptr, *blankLine_ = nullptr;
    QLineEdit* frontButtonCaption_ = nullptr;
    QSpinBox* frontNumber_ = nullptr;
    QLineEdit* logo_ = nullptr;
    QGroupBox *vAlign_ = nullptr, *hAlign_ = nullptr;
    QLineEdit *contents_ = nullptr, *frontName_ = nullptr, *aboutCaption_ = nullptr;
    QCheckBox* aboutMenu_ = nullptr;
    QComboBox* aboutPage_ = nullptr;
    QLineEdit *prefix_ = nullptr, *extension_ = nullptr;
    QCheckBox *noHeaderKeywords_ = nullptr, *noTargetKeywords_ = nullptr;
    QMenu* popMenu_ = nullptr;
    int popTag_ = 0;
};

} // namespace korvid::quendel
