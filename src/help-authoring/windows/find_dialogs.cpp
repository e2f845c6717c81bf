// The find and replace dialogs of the main window (non-modal, like the platform's own).
#include "help-authoring/windows/find_dialogs.hpp"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvid::quendel {

// Builds one form for both finding and replacing, chosen by withReplace. Only Cancel is connected
// here; the searching is left to whoever connects the buttons handed out by the getters. The
// direction buttons are made in both forms, so down() and setDown() work in either.
FindDialog::FindDialog(QWidget* parent, bool withReplace) : QDialog(parent) {
    setWindowTitle(withReplace ? "Replace" : "Find");
    setModal(false);
    auto* form = new QFormLayout;
    // Named as the settings keep the texts, so that a script reaches them by name.
    find_ = new QLineEdit(this);
    find_->setObjectName("FindText");
    form->addRow("Fi&nd what:", find_);
    if (withReplace) {
        replace_ = new QLineEdit(this);
        replace_->setObjectName("ReplaceText");
        form->addRow("Re&place with:", replace_);
    }
    matchCase_ = new QCheckBox("Match &case", this);
    wholeWord_ = new QCheckBox("Match &whole word only", this);
    up_ = new QRadioButton("&Up", this);
    downBtn_ = new QRadioButton("&Down", this);
    downBtn_->setChecked(true);
    auto* opts = new QHBoxLayout;
    opts->addWidget(matchCase_);
    opts->addWidget(wholeWord_);
    if (!withReplace) {
        opts->addWidget(up_);
        opts->addWidget(downBtn_);
    } else {
        // Hidden rather than left out: down() reads these buttons, and "Down", checked above,
        // stays the answer until setDown() changes it.
        up_->hide();
        downBtn_->hide();
    }
    auto* buttons = new QHBoxLayout;
    findNext_ = new QPushButton("&Find Next", this);
    findNext_->setObjectName("ButFindNext");
    findNext_->setDefault(true);
    buttons->addWidget(findNext_);
    if (withReplace) {
        replaceBtn_ = new QPushButton("&Replace", this);
        replaceAll_ = new QPushButton("Replace &All", this);
        buttons->addWidget(replaceBtn_);
        buttons->addWidget(replaceAll_);
    }
    auto* cancel = new QPushButton("Cancel", this);
    // Hiding keeps the texts and options for the next time the dialog is shown.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(opts);
    lay->addLayout(buttons);
}

bool FindDialog::down() const { return downBtn_->isChecked(); }
// Radio buttons with the same parent exclude each other, so checking one clears the other.
// Unchecking the checked one would have no effect.
void FindDialog::setDown(bool d) { (d ? downBtn_ : up_)->setChecked(true); }

} // namespace korvid::quendel
