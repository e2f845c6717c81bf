// The answers of a script line played on a dialog's controls by their names.
#include "platform/widgetscript/script_driver.hpp"

#include "platform/widgetscript/font_dialog.hpp"
#include "platform/widgetscript/script_widgets.hpp"
#include "platform/widgetscript/snapshots.hpp"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace korvid::widgetscript {

using namespace detail;

// Plays the answers of one script line on an open dialog, in the order in which they were written.
// An answer first meets the key and button kinds, then the names that a standard dialog handles
// itself, and last a lookup of a control by name, where the answer's kind and the widget's class
// decide what is done. An answer that cannot be played is reported through skip, and the loop goes
// on with the next one. The driver's onDialog and onMain step past the line before they call this,
// so a dialog opened by an answer is served by the following script line.
void ScriptDriver::applyAnswers(QWidget* dialog, const ScriptStep& s) {
    std::vector<std::string> errors;
    const std::vector<NamedAnswer> answers = parseAnswers(s.answers, errors);
    // A part that does not parse is reported but does not void the line: the answers that did
    // parse are still played.
    for (const std::string& e : errors) skip(s, e);
    // An answer can close the dialog or even delete it, so the pointer must turn null by itself;
    // it is tested again before each answer.
    QPointer<QWidget> d = dialog;
    for (const NamedAnswer& a : answers) {
        if (!d || !d->isVisible()) {
            skip(s, a.source + ": the dialog has ended");
            continue;
        }
        // Zero modifiers, held for this one answer: the object lives until the end of the loop
        // body, so it also spans the signals the answer sets off.
        HeldKeys none(0);
        auto fail = [&](const std::string& why) { skip(s, a.source + ": " + why); };
        const QString value = toQ(a.value);
        if (a.kind == NamedAnswer::Esc || a.kind == NamedAnswer::Enter) {
            typeKeys(d, {ScriptKey{0, 0, a.kind == NamedAnswer::Esc ? "ESC" : "ENTER", 0}});
            continue;
        }
        if (a.kind == NamedAnswer::Press) {
            QAbstractButton* b = findButton(d, a.name);
            if (!b)
                fail("no such button");
            else if (!b->isVisibleTo(d) || !b->isEnabled())
                fail("the button is disabled or hidden");
            else
                b->click();
            continue;
        }
        // Answers that name what a standard dialog holds.
        if (a.kind == NamedAnswer::Set) {
            // A name that the standard dialog does not take here falls through to the lookup by
            // control name below.
            if (auto* in = qobject_cast<QInputDialog*>(d.data()); in && a.name == "text") {
                in->setTextValue(value);
                continue;
            }
            if (auto* cd = qobject_cast<QColorDialog*>(d.data()); cd && a.name == "color") {
                cd->setCurrentColor(QColor(value));
                continue;
            }
            if (auto* fd = qobject_cast<QFontDialog*>(d.data()); fd && a.name == "font") {
                // The font carries the installed face, while the face the script wrote is noted on
                // the chooser, so keptFace can give back "Arial" although Liberation Sans draws
                // it.
                fd->setCurrentFont(scriptFont(value));
                noteScriptFace(fd, scriptFace(value));
                continue;
            }
            // FontColourDialog declares no Q_OBJECT, so qobject_cast cannot tell it apart and
            // dynamic_cast is needed.
            if (auto* fc = dynamic_cast<FontColourDialog*>(d.data())) {
                if (a.name == "font") {
                    fc->setCurrentFont(scriptFont(value));
                    noteScriptFace(fc, scriptFace(value));
                    continue;
                }
                if (a.name == "color") {
                    if (!QColor(value).isValid())
                        fail("not a colour");
                    else
                        fc->setCurrentColour(QColor(value));
                    continue;
                }
            }
            if (auto* fd = qobject_cast<QFileDialog*>(d.data()); fd && a.name == "file") {
                fd->selectFile(value);
                // The dialog leaves its name box alone while that box has the focus, which
                // depends on how far the dialog's start has got: the name is put there.
                if (auto* name = fd->findChild<QLineEdit*>("fileNameEdit")) {
                    const QFileInfo file(value);
                    // With an absolute path only the last part belongs in the box: "/tmp/a.txt"
                    // gives "a.txt", while "sub/a.txt" stays whole.
                    const QString want = file.isAbsolute() ? file.fileName() : value;
                    if (name->text() != want) name->setText(want);
                }
                continue;
            }
        }
        QWidget* w = findNamed(d, a.name);
        if (!w) {
            fail("the dialog has no such control");
            continue;
        }
        if (!w->isVisibleTo(d) || !w->isEnabled()) {
            fail("the control is hidden or disabled");
            continue;
        }
        bool isNumber = false;
        // k is 0 for text that is no number, so it means something only together with isNumber.
        const int k = value.toInt(&isNumber);
        // Clicks instead of setting the state, so the program's clicked handlers run; a button
        // already in the wanted state is left alone.
        auto checkButton = [&](QAbstractButton* b, bool on) {
            if (!b->isCheckable())
                fail("not a check box");
            else if (b->isChecked() != on)
                b->click();
        };
        // A group of radio buttons: the k-th button, or the one with that caption.
        auto selectRadio = [&](QWidget* group) {
            // The search takes in nested children too, and a number counts from 0 through that
            // list; a caption that is itself a number cannot be matched.
            const auto radios = group->findChildren<QRadioButton*>();
            for (int i = 0; i < radios.size(); ++i)
                if ((isNumber && i == k) ||
                    (!isNumber && sameCaption(radios[i]->text().toStdString(), a.value))) {
                    radios[i]->click();
                    return;
                }
            fail("no such entry");
        };
        auto selectIn = [&](QWidget* w) {
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                // A number below the count is an index, a larger one is sought as text: with the
                // entries 8, 10 and 12, "2" picks 12 by index and "12" picks it by text.
                const int i = isNumber && k < c->count() ? k : c->findText(value);
                if (i < 0) return fail("no such entry");
                // setCurrentIndex alone does not emit activated, which the toolkit keeps for
                // choices by the user.
                c->setCurrentIndex(i);
                // As a user's choice in the list.
                emit c->activated(i);
                emit c->textActivated(c->itemText(i));
            } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
                // A value of -1 means not found yet, and the caption search runs only while it is
                // negative.
                int i = isNumber ? k : -1;
                for (int j = 0; j < t->count() && i < 0; ++j)
                    if (sameCaption(t->tabText(j).toStdString(), a.value)) i = j;
                if (i < 0 || i >= t->count()) return fail("no such tab");
                t->setCurrentIndex(i);
            } else if (auto* l = qobject_cast<QListWidget*>(w)) {
                int i = isNumber ? k : -1;
                for (int j = 0; j < l->count() && i < 0; ++j)
                    if (l->item(j)->text() == value) i = j;
                if (i < 0 || i >= l->count()) return fail("no such entry");
                // As a click on the row: in a list of several selected rows, that row alone.
                l->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            } else if (auto* tr = qobject_cast<QTreeWidget*>(w)) {
                // topLevelItem gives null for an index out of range, so such a number is then
                // sought as text in the columns of the top-level items.
                QTreeWidgetItem* found = isNumber ? tr->topLevelItem(k) : nullptr;
                for (int j = 0; j < tr->topLevelItemCount() && !found; ++j)
                    for (int c = 0; c < tr->columnCount() && !found; ++c)
                        if (tr->topLevelItem(j)->text(c) == value) found = tr->topLevelItem(j);
                if (!found) return fail("no such entry");
                tr->setCurrentItem(found);
            } else if (auto* tt = qobject_cast<QTableWidget*>(w)) {
                if (!isNumber || k < 0 || k >= tt->rowCount()) return fail("no such row");
                // The current column is kept; it is -1 when no cell is current, hence the lower
                // bound of 0.
                tt->setCurrentCell(k, std::max(0, tt->currentColumn()));
            } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
                if (!isNumber) return fail("not a number");
                // The spin box clamps to its own range: 50 in a box of 1 to 10 becomes 10.
                sp->setValue(k);
            } else if (qobject_cast<QGroupBox*>(w)) {
                selectRadio(w);
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                checkButton(b, true);
            } else
                fail("not a list");
        };
        switch (a.kind) {
        case NamedAnswer::Check:
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                checkButton(b, a.value == "1");
            else
                fail("not a check box");
            break;
        case NamedAnswer::Select:
            selectIn(w);
            break;
        default:
            // Without a cell (a negative row) a table falls through to selectIn, which takes the
            // value as a row number.
            if (auto* tt = qobject_cast<QTableWidget*>(w); tt && a.row >= 0) {
                if (a.row >= tt->rowCount() || a.column >= tt->columnCount()) {
                    fail("no such cell");
                    break;
                }
                QTableWidgetItem* it = tt->item(a.row, a.column);
                // A cell that was never filled has no item; the new one is editable by default and
                // belongs to the table.
                if (!it) tt->setItem(a.row, a.column, it = new QTableWidgetItem);
                if (!(it->flags() & Qt::ItemIsEditable)) {
                    fail("the cell cannot be edited");
                    break;
                }
                tt->setCurrentCell(a.row, a.column);
                it->setText(value);
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (e->isReadOnly()) {
                    fail("the control is read-only");
                    break;
                }
                // Typed: the old text selected and replaced, keys the box refuses left out.
                e->setFocus();
                e->selectAll();
                commitText(e, value);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                p->selectAll();
                commitText(p, value);
            } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
                t->selectAll();
                // Replaces the selection just made, and markup in the value stays literal text.
                t->insertPlainText(value);
            } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
                // In an editable box the value is typed text, so a number here is not taken as an
                // index.
                c->setEditText(value);
            } else
                selectIn(w);
            break;
        }
    }
}

} // namespace korvid::widgetscript
