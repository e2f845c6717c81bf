// The Snippets Configuration window: the six buttons' captions and snippet lists, edited live.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class QWidget;

namespace korvid::quendel {

// The window keeps no snippet vectors of its own: edits made through list(int) land straight in
// the program state.
class SnippetsWindow : public QDialog {
  public:
    SnippetsWindow(ProgramState& st, QWidget* parent);
    ~SnippetsWindow() override;

    // The memos take the page editors' font and colours.
    void applyEditorSettings();
    // Makes a button the current one and lists its snippets.
    void visSnippets(int button);
    void lboxEnter();
    void updateButtons();
    int currentButton() const { return current_; }
    // Not to be confused with the private overload: this one hands out the list widget, the one
    // taking a button number the stored snippets.
    QListWidget* list() const { return lbox_; }
    int panelRightWidth() const;

    void addClicked();
    void renameClicked();
    void deleteClicked();
    void moveUp();
    void moveDown();
    void copyClicked();
    void pasteClicked();
    void copyTo(int button);
    void moveTo(int button);
    void chooseButton(int button);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool addSnippet(std::string name, int index);
    void showSelected();
    int selected() const;
    // Buttons count from 1 and the vectors from 0, so button 1 reads lists[0] and button 6
    // lists[5]; 0 is not a valid argument. The result is a reference into st_.
    std::vector<TSnippet>& list(int button) { return st_.snippets.lists[button - 1]; }

    ProgramState& st_;
    // Counted from 1 like the argument of list(int), so it can be passed there unchanged, even
    // before a button has been chosen.
    int current_ = 1;
    bool filling_ = false;
    QToolButton* tb_[6] = {};
    QLineEdit* caption_ = nullptr;
    QListWidget* lbox_ = nullptr;
    QPlainTextEdit *memo1_ = nullptr, *memo2_ = nullptr;
    QToolButton *add_ = nullptr, *copy_ = nullptr, *paste_ = nullptr, *rename_ = nullptr,
                *up_ = nullptr, *down_ = nullptr, *delete_ = nullptr;
    QWidget* right_ = nullptr;
    QMenu* menu_ = nullptr;
    QMenu *moveMenu_ = nullptr, *copyMenu_ = nullptr;
};

} // namespace korvid::quendel
