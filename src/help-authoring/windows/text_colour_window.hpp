// The text colour window: the project's sixteen text colours and their comments.
#pragma once

#include "help-authoring/windows/dialog_widgets.hpp"

#include <QDialog>

namespace korvid::quendel {

class TextColourWindow : public QDialog {
  public:
    TextColourWindow(ProgramState& st, QWidget* parent);
    ~TextColourWindow() override;

    // The entries the window shows, and those it holds now.
    void setColours(const TextColours& c);
    TextColours colours() const;
    // The opener's copy, taken before each showing; Cancel puts the entries back from it.
    TextColours saved;
    // 1 once a colour was confirmed, a comment changed or the defaults loaded.
    int changed = 0;

    void pickColour(int n);
    void editComment(int n);
    void cancelClicked();
    void loadDefaults();
    void setAsDefault();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

  private:
    ProgramState& st_;
    ColourBox* swatches_[16] = {};
    QLabel* comments_[16] = {};
    CustomColours custom_;
};

} // namespace korvid::quendel
