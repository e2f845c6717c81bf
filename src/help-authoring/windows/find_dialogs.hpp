// The find and replace dialogs of the main window (non-modal, like the platform's own).
#pragma once

#include <QDialog>

// Hands the dialog's fields and buttons to its owner, which reads the search texts and options and
// connects the buttons. The dialog owns these widgets as their parent, so the pointers are valid
// only while it lives.
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvid::quendel {

class FindDialog : public QDialog {
  public:
    FindDialog(QWidget* parent, bool withReplace);
    QLineEdit* findText() const { return find_; }
    QLineEdit* replaceText() const { return replace_; }
    QCheckBox* matchCase() const { return matchCase_; }
    QCheckBox* wholeWord() const { return wholeWord_; }
    bool down() const;
    void setDown(bool d);
    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* replaceButton() const { return replaceBtn_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }

  private:
    QLineEdit* find_ = nullptr;
    // Null in a dialog made without replace, as are replaceBtn_ and replaceAll_, so test their
    // getters' results there.
    QLineEdit* replace_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* downBtn_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* replaceBtn_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
};

} // namespace korvid::quendel
