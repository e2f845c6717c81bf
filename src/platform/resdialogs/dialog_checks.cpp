// What tests and snapshots see of a dialog and do with it: answers played through its widgets
// as a user would give them, its picture, and the texts its boxes cut off.
#include "platform/resdialogs/dialog_widget.hpp"
#include "platform/winshell/shell_state.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>

namespace korvid::resdialogs {

namespace {
// Gives tests three ways into a dialog: scripted answers, a picture, and a report of texts that do
// not fit. gui_show() takes one queued answer string per modal run and hands it to play(); step()
// then resolves one answer at a time against the state and act() performs it on the widget,
// waiting whenever a callback is running. The picture and the clipped-text report run on the GUI
// thread, on the live widget if there is one and otherwise on a temporary one built from the
// state. g_test_mu guards the answer queue and the collected reports; it is separate from the
// state's own mutex.
std::mutex g_test_mu;
std::deque<std::string> g_gui_answers; // testing::queue_gui_answers, one per run for a user
// Atomic so that gui_snapshot() can test it without taking g_test_mu.
std::atomic<bool> g_watch_clipped{false};
std::vector<std::string> g_clipped; // testing::watch_clipped_texts
bool watching_clipped() { return g_watch_clipped; }
} // namespace

namespace testing {
void queue_gui_answers(std::string_view answers) {
    std::lock_guard lk(g_test_mu);
    g_gui_answers.emplace_back(answers);
}
// Switching either way empties the list, so the texts must be read before watching is turned off.
void watch_clipped_texts(bool on) {
    std::lock_guard lk(g_test_mu);
    g_watch_clipped = on;
    g_clipped.clear();
}
std::vector<std::string> clipped_texts_seen() {
    std::lock_guard lk(g_test_mu);
    return g_clipped;
}
} // namespace testing

namespace detail {

// nullopt means nothing was queued, and the run is left to the user. Strings come out in the order
// they were queued.
std::optional<std::string> take_gui_answers() {
    std::lock_guard lk(g_test_mu);
    if (g_gui_answers.empty()) return std::nullopt;
    std::optional<std::string> answers = std::move(g_gui_answers.front());
    g_gui_answers.pop_front();
    return answers;
}

QImage DialogWidget::picture() {
    // The widget may never have been shown, and its font and palette are final only once it is
    // polished.
    ensurePolished();
    const QFontMetrics fm(font());
    // With a font 16 pixels high the bar is 24; a 300 x 200 dialog then gives an image of 302 x
    // 226, with the client area starting at (1, 25).
    const int bar = fm.height() + 8;
    QImage client(size(), QImage::Format_RGB32);
    client.fill(palette().color(QPalette::Window));
    // DrawChildren alone leaves out the dialog's own background, which is why the image is filled
    // with the window colour first.
    render(&client, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage img(width() + 2, height() + bar + 2, QImage::Format_RGB32);
    // What the bar and the client area leave uncovered of this grey is the one-pixel border.
    img.fill(QColor(128, 128, 128));
    QPainter p(&img);
    p.fillRect(1, 1, width(), bar, QColor(0, 0, 128));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::white);
    p.drawText(QRect(5, 1, width() - 8, bar), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
    p.drawImage(1, bar + 1, client);
    return img;
}

// Each control whose text its box cannot show whole in the dialog's font: a label whose words,
// wrapped at its width, need more lines than its height holds (or a word wider than it), a button
// or check box caption wider than its face, a frame caption wider than its frame.
std::vector<std::string> DialogWidget::clipped() {
    ensurePolished();
    std::vector<std::string> out;
    const QFontMetrics fm(font());
    for (const Ctl& c : ctls_) {
        // Asked relative to the dialog, so controls still count when the dialog itself is hidden
        // after its end or was never shown; only those hidden on their own are skipped.
        if (!c.w->isVisibleTo(this)) continue;
        QString text;
        int need_w = 0, need_h = 0, have_w = c.w->width(), have_h = c.w->height();
        switch (c.kind) {
        case ControlKind::Static: {
            text = c.label->text();
            // The contents rectangle leaves out the frame of a sunken or bordered label, which
            // takes room from the text.
            const QRect r = c.label->contentsRect();
            have_w = r.width();
            have_h = r.height();
            // Wrapping cannot break inside a word, so the longest word sets the least width.
            for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                need_w = std::max(need_w, fm.horizontalAdvance(word));
            // The height of 100000 puts no limit on the wrapped text, so the result is what it
            // really needs at this width.
            need_h = fm.boundingRect(QRect(0, 0, std::max(1, have_w), 100000),
                                     int(Qt::TextWordWrap | c.label->alignment()), text)
                         .height();
            break;
        }
        case ControlKind::Button: {
            text = c.button->text();
            // Drops the mnemonic marks, which take no room: "&Save" is measured as "Save", and "A
            // && B" as "A & B", since an ampersand followed by another is kept.
            const QString shown = QString(text).remove(QRegularExpression("&(?!&)"));
            int lines = 0;
            // The line breaks include those wrapped() put into a multi-line caption. The widest
            // line counts, with 4 pixels to spare, and two lines of a 16-pixel font need a height
            // of 32.
            for (const QString& line : shown.split('\n')) {
                need_w = std::max(need_w, fm.horizontalAdvance(line) + 4);
                ++lines;
            }
            need_h = lines * fm.height();
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            text = c.button->text();
            const QString shown = QString(text).remove(QRegularExpression("&(?!&)"));
            const bool radio = c.kind == ControlKind::RadioButton;
            QStyle* st = c.w->style();
            // The mark and its gap come from the style in use: a mark of 13, a gap of 6 and a
            // caption of 80 pixels need 99.
            const int mark = st->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                                   : QStyle::PM_IndicatorWidth,
                                             nullptr, c.w);
            const int gap = st->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                                  : QStyle::PM_CheckBoxLabelSpacing,
                                            nullptr, c.w);
            need_w = mark + gap + fm.horizontalAdvance(shown);
            need_h = fm.height();
            break;
        }
        case ControlKind::GroupBox:
            text = c.group->title();
            need_w = fm.horizontalAdvance(QString(text).remove(QRegularExpression("&(?!&)"))) + 16;
            // Only the width of a frame caption is judged.
            need_h = 0;
            break;
        default:
            continue;
        }
        // A blank text is not reported, whatever the size of its box.
        if (text.trimmed().isEmpty() || (need_w <= have_w && need_h <= have_h)) continue;
        // Controls without an identifier are named by their place in the template, counted from 1.
        const std::string who =
            c.id == kNoId ? "control number " + std::to_string(c.index + 1) : std::to_string(c.id);
        out.push_back("dialog " + std::to_string(s_->tpl.resource) + ", control " + who + ": \"" +
                      bytes(text) + "\" needs " + std::to_string(need_w) + " x " +
                      std::to_string(need_h) + " pixels, its box is " + std::to_string(have_w) +
                      " x " + std::to_string(have_h));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Answers played through the widgets (tests): each as a user would do it.

void DialogWidget::play(std::vector<Answer> answers) {
    play_ = std::move(answers);
    play_next_ = 0;
    // Tells resume() to schedule the next step after a callback.
    playing_ = true;
    schedule_step();
}

void DialogWidget::schedule_step() {
    // Queued, so each step starts from the event loop and not inside the handler of the one
    // before. With the dialog as context, a pending step is dropped if the dialog is deleted.
    QMetaObject::invokeMethod(
        this, [this] { step(); }, Qt::QueuedConnection);
}

void DialogWidget::step() {
    if (finished_ || busy_ || !deferred_.empty()) return; // resume() schedules the next step
    // When the answers run out with the dialog still open, it is cancelled, so that the program
    // waiting for it goes on.
    if (play_next_ >= play_.size()) {
        playing_ = false;
        finish(kCancel);
        return;
    }
    // Moved on before the answer is tried, so one that cannot be resolved is skipped and not met
    // again.
    const Answer& a = play_[play_next_++];
    std::string why;
    std::optional<Action> act_;
    {
        // Resolving reads the state and needs the lock; act() must run without it, because the
        // handlers it sets off lock the same mutex.
        Lock lk(s_->mu);
        act_ = resolve(a, *s_, why);
    }
    if (!act_) {
        std::fprintf(stderr, "dialog %d: %s: %s: skipped\n", s_->tpl.resource, a.source.c_str(),
                     why.c_str());
    } else {
        act(*act_);
    }
    // If the action started a callback, resume() schedules the next step instead.
    if (!busy_ && !finished_) schedule_step();
}

// Goes through clicks and key events, so the handlers of connect_user() and keyPressEvent() run as
// they do for a user. The caller must not hold the state's mutex.
void DialogWidget::act(const Action& a) {
    Ctl* c = ctl(a.id);
    switch (a.kind) {
    case Action::Type: {
        QWidget* target = c->edit ? static_cast<QWidget*>(c->edit) : c->text;
        target->setFocus();
        // With all selected, the first key typed replaces the old text.
        if (c->edit) c->edit->selectAll();
        if (c->text) c->text->selectAll();
        // Typed key by key; keys met while a callback runs wait in the gate.
        if (a.text.empty()) {
            // No key would be typed for an empty answer, so Backspace deletes the selected text.
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &k);
        }
        for (char ch : a.text) {
            // The cast to uchar keeps bytes above 127 as Latin-1 characters: 0xE9 becomes U+00E9
            // and not a sign-extended value.
            QKeyEvent k(QEvent::KeyPress, ch == '\n' ? Qt::Key_Return : 0, Qt::NoModifier,
                        QString(QChar(uchar(ch))));
            QCoreApplication::sendEvent(target, &k);
        }
        break;
    }
    case Action::Check:
        // click() raises the clicked signal that connect_user() listens to, which setChecked()
        // does not. A button already in the wanted state is left alone, as a click would turn a
        // check box the other way.
        if (c->button->isChecked() != a.on) c->button->click();
        break;
    case Action::Select:
        // The index is the program's, from 1, and is looked up in the data of the entries, since a
        // sorted list shows them in other rows.
        if (c->list) {
            for (int row = 0; row < c->list->count(); ++row)
                if (c->list->item(row)->data(Qt::UserRole).toInt() == a.index)
                    c->list->setCurrentRow(row);
        } else {
            const int i = c->combo->findData(a.index);
            c->combo->setCurrentIndex(i);
            // setCurrentIndex() does not raise activated, the signal the handler is connected to.
            emit c->combo->activated(i);
        }
        break;
    case Action::Press:
        // With no visible button for the identifier, the press goes to the dialog as a key: Esc
        // for kCancel, Enter for the rest.
        if (c && c->button && c->w->isVisible()) {
            c->button->click();
        } else {
            QKeyEvent k(QEvent::KeyPress, a.id == kCancel ? Qt::Key_Escape : Qt::Key_Return,
                        Qt::NoModifier);
            QCoreApplication::sendEvent(this, &k);
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures and clipped texts, asked for from the program thread.

bool gui_save_image(const std::shared_ptr<DialogState>& s, const std::string& path) {
    bool ok = false;
    winshell::run_on_gui([&] {
        QImage img;
        if (s->widget) {
            img = s->widget->picture();
        } else {
            // Not attached, so it leaves the state's widget pointer and dirty set alone and
            // reports no close when it is destroyed.
            DialogWidget w(s, nullptr, false, false);
            img = w.picture();
        }
        ok = img.save(QFile::decodeName(path.c_str())); // a path is the system's, not a dialog text
    });
    return ok;
}

std::vector<std::string> gui_clipped(const std::shared_ptr<DialogState>& s) {
    std::vector<std::string> out;
    // Without a running GUI the result is empty, the same as when everything fits.
    if (!gui_available()) return out;
    winshell::run_on_gui([&] {
        if (s->widget) {
            out = s->widget->clipped();
        } else {
            DialogWidget w(s, nullptr, false, false);
            out = w.clipped();
        }
    });
    return out;
}

void gui_snapshot(const std::shared_ptr<DialogState>& s) {
    if (watching_clipped()) {
        // Measured before g_test_mu is taken, so the lock is not held during the work on the GUI
        // thread.
        const std::vector<std::string> c = gui_clipped(s);
        std::lock_guard lk(g_test_mu);
        g_clipped.insert(g_clipped.end(), c.begin(), c.end());
    }
    const QString folder = qEnvironmentVariable("KORVID_SNAPSHOTS");
    if (folder.isEmpty() || !gui_available()) return;
    QDir().mkpath(folder);
    // Named by resource only: a later snapshot of the same dialog replaces the earlier one.
    const std::string path =
        (folder + "/dialog-" + QString::number(s->tpl.resource) + ".png").toStdString();
    // A failed save is only printed; the dialog's run goes on.
    if (!gui_save_image(s, path))
        std::fprintf(stderr, "KORVID_SNAPSHOTS: cannot save %s\n", path.c_str());
}

} // namespace detail

} // namespace korvid::resdialogs
