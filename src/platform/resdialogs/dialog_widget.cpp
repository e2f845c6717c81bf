// The GUI-thread side of a dialog: widgets built from the template, kept showing the state, and
// the user's actions handed to the program thread while the dialog's input waits for callbacks.
#include "platform/resdialogs/answers.hpp"
#include "platform/resdialogs/dialog_state.hpp"
#include "platform/winshell/shell_state.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace korvid::resdialogs {

namespace {
std::mutex g_test_mu;
std::deque<std::string> g_gui_answers; // testing::queue_gui_answers, one per run for a user
std::atomic<bool> g_watch_clipped{false};
std::vector<std::string> g_clipped; // testing::watch_clipped_texts
bool watching_clipped() { return g_watch_clipped; }
} // namespace

namespace testing {
void queue_gui_answers(std::string_view answers) {
    std::lock_guard lk(g_test_mu);
    g_gui_answers.emplace_back(answers);
}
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

namespace {

using Lock = std::lock_guard<std::mutex>;

QString qs(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
std::string bytes(const QString& s) { return s.toLatin1().toStdString(); }

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The dialog font: the face as the program names it, at its point size on a 96-dpi screen, as
// the original platform measured dialog units.
QFont dialog_font(const std::string& face, int points) {
    QFont f = winshell::detail::make_font(face, 13, 0, false, false, false);
    f.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    return f;
}

// The character cell height of the font as the original platform rounded it: ascent and descent
// each rounded up (hinted metrics round the descent down, which makes dialogs too short).
int cell_height(const QFont& f) {
    QFont big = f;
    big.setPixelSize(1000);
    const QFontMetricsF m(big);
    const double em = f.pixelSize();
    return std::max(1, int(std::ceil(em * m.ascent() / 1000 - 1e-6) +
                           std::ceil(em * m.descent() / 1000 - 1e-6)));
}

// The order in which a list shows its entries: the program's, or sorted without regard to case.
std::vector<int> display_order(const std::vector<std::string>& items, bool sorted) {
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    if (sorted)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return lower(items[a]) < lower(items[b]); });
    return order;
}

// A button text broken at blanks into lines that fit the width (multi-line buttons).
QString wrapped(const QFontMetrics& fm, const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString next = line.isEmpty() ? word : line + ' ' + word;
        if (!line.isEmpty() && fm.horizontalAdvance(QString(next).remove('&')) > width) {
            lines << line;
            line = word;
        } else {
            line = next;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join('\n');
}

// An image named by a picture control: as given, else in FILES of the current folder, else in
// FILES beside the program; the name is matched without regard to case.
QImage load_picture(const std::string& name) {
    if (name.empty()) return {};
    const QString n = qs(name).replace('\\', '/');
    if (QFileInfo::exists(n)) return QImage(n);
    const QString base = QFileInfo(n).fileName();
    for (const QString& dir :
         {QStringLiteral("FILES"), QCoreApplication::applicationDirPath() + "/FILES"}) {
        QDir d(dir);
        for (const QString& e : d.entryList(QDir::Files))
            if (e.compare(base, Qt::CaseInsensitive) == 0) return QImage(d.filePath(e));
    }
    return {};
}

bool is_input_event(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

// One dialog on the screen. Its widgets show the state; a user's action changes the state first
// and then, when a callback is hung on it, is handed to the program thread, and the dialog's
// input is held back (kept in order, not lost) until the callback has finished.
class DialogWidget final : public QDialog {
  public:
    DialogWidget(std::shared_ptr<DialogState> s, QWidget* parent, bool modal, bool attach);
    ~DialogWidget() override;

    void refresh(int id);
    void resume();
    bool busy() const { return busy_; }
    void defer(QObject* receiver, const QEvent* e) {
        deferred_.emplace_back(QPointer<QObject>(receiver), std::unique_ptr<QEvent>(e->clone()));
    }
    QImage picture();
    std::vector<std::string> clipped();
    void play(std::vector<Answer> answers);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override { press(kCancel); }

  private:
    struct Ctl {
        size_t index = 0; // into the state's controls
        int id = kNoId;
        ControlKind kind = ControlKind::Static;
        QWidget* w = nullptr;
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
        QPlainTextEdit* text = nullptr;
        QListWidget* list = nullptr;
        QComboBox* combo = nullptr;
        QAbstractButton* button = nullptr;
        QGroupBox* group = nullptr;
    };

    int px_x(int du) const { return (du * cx_ + 2) / 4; }
    int px_y(int du) const { return (du * cy_ + 4) / 8; }
    void build(const ControlTemplate& t, size_t index);
    void connect_user(Ctl& c);
    void show_state(Ctl& c, const ControlState& st);
    Ctl* ctl(int id);
    void user(int id, Event ev);
    void press(int id);
    void finish(int result);
    void push(const GuiEvent& e);
    void step();
    void schedule_step();
    void act(const Action& a);
    void fill_list(QListWidget* l, const ControlState& st);

    std::shared_ptr<DialogState> s_;
    bool modal_;
    bool attached_;
    bool busy_ = false;
    bool finished_ = false;
    int cx_ = 6, cy_ = 13; // dialog base units: average character width and height, pixels
    int edit_h_ = 20;      // height of a closed combo box and of a combo box's edit field
    std::vector<Ctl> ctls_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> deferred_;
    std::vector<Answer> play_;
    size_t play_next_ = 0;
    bool playing_ = false;
};

namespace {

// Holds back the input of a dialog whose callback runs on the program thread.
class InputGate final : public QObject {
  public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!is_input_event(e->type()) || !o->isWidgetType()) return false;
        auto* d = dynamic_cast<DialogWidget*>(static_cast<QWidget*>(o)->window());
        if (!d || !d->busy()) return false;
        d->defer(o, e);
        return true;
    }
};

void install_gate() {
    static InputGate* gate = nullptr;
    if (!gate) {
        gate = new InputGate;
        qApp->installEventFilter(gate);
    }
}

} // namespace

DialogWidget::DialogWidget(std::shared_ptr<DialogState> s, QWidget* parent, bool modal, bool attach)
    : QDialog(parent), s_(std::move(s)), modal_(modal), attached_(attach) {
    const DialogTemplate& t = s_->tpl;
    const QFont f = dialog_font(t.font_face, t.font_points);
    setFont(f);
    const QFontMetrics fm(f);
    cx_ = std::max(1, (fm.horizontalAdvance(
                           QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                           26 +
                       1) /
                          2);
    cy_ = cell_height(f);
    edit_h_ = std::max(px_y(12), fm.height() + 6);
    setWindowTitle(qs(t.caption));
    setFixedSize(px_x(t.width), px_y(t.height));
    setModal(modal);
    for (size_t i = 0; i < t.controls.size(); ++i) build(t.controls[i], i);
    // Frames and pictures lie under the controls they frame and take no clicks.
    for (Ctl& c : ctls_)
        if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::Picture ||
            c.kind == ControlKind::Static) {
            c.w->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (c.kind != ControlKind::Static) c.w->lower();
        }
    {
        Lock lk(s_->mu);
        for (Ctl& c : ctls_) show_state(c, s_->controls[c.index]);
        if (attach) {
            s_->widget = this;
            s_->dirty.clear();
        }
    }
    for (Ctl& c : ctls_) connect_user(c);
    if (t.x >= 0 && t.y >= 0 && parent) move(parent->mapToGlobal(QPoint(px_x(t.x), px_y(t.y))));
}

DialogWidget::~DialogWidget() {
    if (!attached_) return;
    // Taken away with a window it was opened over: the run waiting for it ends as cancelled.
    if (modal_ && !finished_) push({GuiEvent::Closed, 0, Event::Clicked, kCancel});
    Lock lk(s_->mu);
    if (s_->widget == this) s_->widget = nullptr;
}

void DialogWidget::build(const ControlTemplate& t, size_t index) {
    Ctl c;
    c.index = index;
    c.id = t.id;
    c.kind = t.kind;
    const QRect r(px_x(t.x), px_y(t.y), px_x(t.width), px_y(t.height));
    switch (t.kind) {
    case ControlKind::Static:
    case ControlKind::Picture: {
        c.label = new QLabel(this);
        c.label->setTextFormat(Qt::PlainText);
        c.label->setWordWrap(t.kind == ControlKind::Static);
        Qt::Alignment a = Qt::AlignTop;
        a |= (t.style & kAlignRight)    ? Qt::AlignRight
             : (t.style & kAlignCenter) ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
        c.label->setAlignment(a);
        if (t.style & kSunken) c.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (t.style & kBorder) c.label->setFrameStyle(QFrame::Box | QFrame::Plain);
        c.w = c.label;
        break;
    }
    case ControlKind::Edit:
        if (t.style & kMultiLine) {
            c.text = new QPlainTextEdit(this);
            c.text->setReadOnly(t.style & kReadOnly);
            c.w = c.text;
        } else {
            c.edit = new QLineEdit(this);
            c.edit->setReadOnly(t.style & kReadOnly);
            c.w = c.edit;
        }
        break;
    case ControlKind::Button: {
        auto* b = new QPushButton(this);
        b->setAutoDefault(false);
        b->setDefault(t.style & kDefaultButton);
        c.button = b;
        c.w = b;
        break;
    }
    case ControlKind::CheckBox:
        c.button = new QCheckBox(this);
        c.w = c.button;
        break;
    case ControlKind::RadioButton:
        c.button = new QRadioButton(this);
        c.button->setAutoExclusive(false); // the state keeps the groups
        c.w = c.button;
        break;
    case ControlKind::ListBox:
        c.list = new QListWidget(this);
        c.w = c.list;
        break;
    case ControlKind::ComboSimple: {
        auto* box = new QWidget(this);
        c.edit = new QLineEdit(box);
        c.list = new QListWidget(box);
        c.edit->setGeometry(0, 0, r.width(), edit_h_);
        c.list->setGeometry(0, edit_h_, r.width(), std::max(0, r.height() - edit_h_));
        c.w = box;
        break;
    }
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList:
        c.combo = new QComboBox(this);
        c.combo->setEditable(t.kind == ControlKind::ComboDropDown);
        c.combo->setInsertPolicy(QComboBox::NoInsert);
        c.combo->setMaxVisibleItems(std::max(1, (r.height() - edit_h_) / cy_));
        if (c.combo->isEditable()) c.edit = c.combo->lineEdit();
        c.w = c.combo;
        break;
    case ControlKind::GroupBox:
        c.group = new QGroupBox(this);
        c.w = c.group;
        break;
    }
    const bool drops = t.kind == ControlKind::ComboDropDown || t.kind == ControlKind::ComboDropList;
    c.w->setGeometry(drops ? QRect(r.topLeft(), QSize(r.width(), edit_h_)) : r);
    ctls_.push_back(c);
}

DialogWidget::Ctl* DialogWidget::ctl(int id) {
    if (id == kNoId) return nullptr;
    for (Ctl& c : ctls_)
        if (c.id == id) return &c;
    return nullptr;
}

void DialogWidget::fill_list(QListWidget* l, const ControlState& st) {
    l->clear();
    for (int i : display_order(st.items, st.tpl->style & kSorted)) {
        auto* it = new QListWidgetItem(qs(st.items[size_t(i)]), l);
        it->setData(Qt::UserRole, i + 1);
        if (i + 1 == st.selection) l->setCurrentItem(it);
    }
    if (st.selection == 0) l->setCurrentRow(-1);
}

// Shows the state of one control; its signals are blocked, so nothing reads as the user's.
void DialogWidget::show_state(Ctl& c, const ControlState& st) {
    // Each widget once: blockers of one widget would have to end in reverse order.
    std::vector<QObject*> objects;
    for (QObject* o : std::initializer_list<QObject*>{c.w, c.edit, c.list, c.combo, c.text})
        if (o && std::find(objects.begin(), objects.end(), o) == objects.end())
            objects.push_back(o);
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(objects.size());
    for (QObject* o : objects) blockers.emplace_back(o);
    const QString text = qs(st.text);
    switch (c.kind) {
    case ControlKind::Static:
        c.label->setText(text);
        break;
    case ControlKind::Picture: {
        const QImage img = load_picture(st.text);
        if (img.isNull()) {
            c.label->setFrameStyle(QFrame::Box | QFrame::Plain);
            c.label->setPixmap(QPixmap());
        } else {
            c.label->setFrameStyle(QFrame::NoFrame);
            c.label->setPixmap(QPixmap::fromImage(img));
        }
        break;
    }
    case ControlKind::Edit:
        if (c.edit && c.edit->text() != text) c.edit->setText(text);
        if (c.text && c.text->toPlainText() != text) c.text->setPlainText(text);
        break;
    case ControlKind::Button:
        c.button->setText(st.tpl->style & kMultiLine
                              ? wrapped(QFontMetrics(font()), text, c.w->width() - 6)
                              : text);
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        c.button->setText(text);
        c.button->setChecked(st.checked);
        break;
    case ControlKind::ListBox:
        fill_list(c.list, st);
        break;
    case ControlKind::ComboSimple:
        fill_list(c.list, st);
        if (c.edit->text() != text) c.edit->setText(text);
        break;
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList: {
        c.combo->clear();
        int current = -1;
        for (int i : display_order(st.items, st.tpl->style & kSorted)) {
            if (i + 1 == st.selection) current = c.combo->count();
            c.combo->addItem(qs(st.items[size_t(i)]), i + 1);
        }
        c.combo->setCurrentIndex(current);
        if (c.combo->isEditable()) c.combo->setEditText(text);
        break;
    }
    case ControlKind::GroupBox:
        c.group->setTitle(text);
        break;
    }
    c.w->setEnabled(st.enabled);
    c.w->setVisible(st.visible);
}

void DialogWidget::refresh(int id) {
    Ctl* c = ctl(id);
    if (!c) return;
    Lock lk(s_->mu);
    show_state(*c, s_->controls[c->index]);
}

// Wires the signals that only a user's action raises (the state's own changes are shown with
// the signals blocked).
void DialogWidget::connect_user(Ctl& c) {
    const int id = c.id;
    const size_t index = c.index;
    auto typed = [this, index, id](const QString& t) {
        {
            Lock lk(s_->mu);
            s_->controls[index].text = bytes(t);
        }
        user(id, Event::EditChanged);
    };
    auto picked = [this, index, id](int program_index) {
        if (program_index < 1) return;
        bool changed = false;
        {
            Lock lk(s_->mu);
            ControlState& st = s_->controls[index];
            if (program_index > int(st.items.size())) return;
            changed = st.selection != program_index;
            st.selection = program_index;
            if (st.tpl->kind != ControlKind::ListBox) {
                changed = changed || st.text != st.items[size_t(program_index - 1)];
                st.text = st.items[size_t(program_index - 1)];
            }
        }
        if (Ctl* me = ctl(id); me && me->edit) {
            QSignalBlocker b(me->edit);
            Lock lk(s_->mu);
            me->edit->setText(qs(s_->controls[index].text));
        }
        if (changed) user(id, Event::SelectionChanged);
    };
    switch (c.kind) {
    case ControlKind::Edit:
        if (c.edit) QObject::connect(c.edit, &QLineEdit::textEdited, this, typed);
        if (c.text) {
            QPlainTextEdit* te = c.text;
            QObject::connect(te, &QPlainTextEdit::textChanged, this,
                             [typed, te] { typed(te->toPlainText()); });
        }
        break;
    case ControlKind::Button:
        QObject::connect(c.button, &QAbstractButton::clicked, this, [this, id] { press(id); });
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        QObject::connect(c.button, &QAbstractButton::clicked, this, [this, index, id](bool on) {
            {
                Lock lk(s_->mu);
                ControlState& st = s_->controls[index];
                if (st.radio_group) {
                    on = true; // clicking a radio button always checks it
                    for (ControlState& o : s_->controls)
                        if (o.radio_group == st.radio_group) o.checked = false;
                }
                st.checked = on;
                for (Ctl& other : ctls_)
                    if (s_->controls[other.index].radio_group || other.id == id)
                        show_state(other, s_->controls[other.index]);
            }
            user(id, Event::Clicked);
        });
        break;
    case ControlKind::ListBox:
    case ControlKind::ComboSimple: {
        QListWidget* l = c.list;
        QObject::connect(l, &QListWidget::currentRowChanged, this, [l, picked](int row) {
            if (QListWidgetItem* it = l->item(row)) picked(it->data(Qt::UserRole).toInt());
        });
        if (c.edit) QObject::connect(c.edit, &QLineEdit::textEdited, this, typed);
        break;
    }
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList: {
        QComboBox* cb = c.combo;
        QObject::connect(cb, &QComboBox::activated, this,
                         [cb, picked](int i) { picked(cb->itemData(i).toInt()); });
        if (c.edit) QObject::connect(c.edit, &QLineEdit::textEdited, this, typed);
        break;
    }
    default:
        break;
    }
}

void DialogWidget::push(const GuiEvent& e) {
    {
        Lock lk(s_->mu);
        s_->events.push_back(e);
    }
    s_->cv.notify_all();
}

void DialogWidget::user(int id, Event ev) {
    if (!modal_ || finished_) return;
    bool has = false;
    {
        Lock lk(s_->mu);
        has = s_->has_callback(id, ev);
    }
    if (!has) return;
    busy_ = true;
    push({GuiEvent::Fire, id, ev, 0});
}

// A push button pressed (also by Enter or Esc): its callback runs, or it ends the dialog.
void DialogWidget::press(int id) {
    if (finished_) return;
    if (!modal_) {
        finish(id);
        return;
    }
    if (busy_) return; // the gate holds input back; this is the close of a dialog being ended
    bool has = false;
    {
        Lock lk(s_->mu);
        has = s_->has_callback(id, Event::Clicked);
    }
    if (!has) {
        finish(id);
        return;
    }
    busy_ = true;
    push({GuiEvent::Fire, id, Event::Clicked, 0});
}

void DialogWidget::finish(int result) {
    finished_ = true;
    hide();
    if (modal_) {
        push({GuiEvent::Closed, 0, Event::Clicked, result});
    } else {
        deleteLater();
    }
}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        press(kCancel);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The focused push button is the default one, as on the original platform.
        for (Ctl& c : ctls_)
            if (c.kind == ControlKind::Button && c.w->hasFocus()) {
                press(c.id);
                return;
            }
        int id;
        {
            Lock lk(s_->mu);
            id = enter_button(*s_);
        }
        press(id);
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    press(kCancel);
}

void DialogWidget::resume() {
    busy_ = false;
    auto held = std::move(deferred_);
    deferred_.clear();
    for (auto& [receiver, ev] : held)
        if (receiver) QCoreApplication::postEvent(receiver, ev.release());
    if (playing_) schedule_step();
}

QImage DialogWidget::picture() {
    ensurePolished();
    const QFontMetrics fm(font());
    const int bar = fm.height() + 8;
    QImage client(size(), QImage::Format_RGB32);
    client.fill(palette().color(QPalette::Window));
    render(&client, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage img(width() + 2, height() + bar + 2, QImage::Format_RGB32);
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
        if (!c.w->isVisibleTo(this)) continue;
        QString text;
        int need_w = 0, need_h = 0, have_w = c.w->width(), have_h = c.w->height();
        switch (c.kind) {
        case ControlKind::Static: {
            text = c.label->text();
            const QRect r = c.label->contentsRect();
            have_w = r.width();
            have_h = r.height();
            for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                need_w = std::max(need_w, fm.horizontalAdvance(word));
            need_h = fm.boundingRect(QRect(0, 0, std::max(1, have_w), 100000),
                                     int(Qt::TextWordWrap | c.label->alignment()), text)
                         .height();
            break;
        }
        case ControlKind::Button: {
            text = c.button->text();
            const QString shown = QString(text).remove(QRegularExpression("&(?!&)"));
            int lines = 0;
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
            need_h = 0;
            break;
        default:
            continue;
        }
        if (text.trimmed().isEmpty() || (need_w <= have_w && need_h <= have_h)) continue;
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
    playing_ = true;
    schedule_step();
}

void DialogWidget::schedule_step() {
    QMetaObject::invokeMethod(
        this, [this] { step(); }, Qt::QueuedConnection);
}

void DialogWidget::step() {
    if (finished_ || busy_ || !deferred_.empty()) return; // resume() schedules the next step
    if (play_next_ >= play_.size()) {
        playing_ = false;
        finish(kCancel);
        return;
    }
    const Answer& a = play_[play_next_++];
    std::string why;
    std::optional<Action> act_;
    {
        Lock lk(s_->mu);
        act_ = resolve(a, *s_, why);
    }
    if (!act_) {
        std::fprintf(stderr, "dialog %d: %s: %s: skipped\n", s_->tpl.resource, a.source.c_str(),
                     why.c_str());
    } else {
        act(*act_);
    }
    if (!busy_ && !finished_) schedule_step();
}

void DialogWidget::act(const Action& a) {
    Ctl* c = ctl(a.id);
    switch (a.kind) {
    case Action::Type: {
        QWidget* target = c->edit ? static_cast<QWidget*>(c->edit) : c->text;
        target->setFocus();
        if (c->edit) c->edit->selectAll();
        if (c->text) c->text->selectAll();
        // Typed key by key; keys met while a callback runs wait in the gate.
        if (a.text.empty()) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &k);
        }
        for (char ch : a.text) {
            QKeyEvent k(QEvent::KeyPress, ch == '\n' ? Qt::Key_Return : 0, Qt::NoModifier,
                        QString(QChar(uchar(ch))));
            QCoreApplication::sendEvent(target, &k);
        }
        break;
    }
    case Action::Check:
        if (c->button->isChecked() != a.on) c->button->click();
        break;
    case Action::Select:
        if (c->list) {
            for (int row = 0; row < c->list->count(); ++row)
                if (c->list->item(row)->data(Qt::UserRole).toInt() == a.index)
                    c->list->setCurrentRow(row);
        } else {
            const int i = c->combo->findData(a.index);
            c->combo->setCurrentIndex(i);
            emit c->combo->activated(i);
        }
        break;
    case Action::Press:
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
// Entry points from the program thread.

bool gui_available() { return QCoreApplication::instance() && winshell::detail::gui_running(); }

void gui_show(const std::shared_ptr<DialogState>& s, bool modal) {
    std::optional<std::string> answers;
    if (modal) {
        std::lock_guard lk(g_test_mu);
        if (!g_gui_answers.empty()) {
            answers = std::move(g_gui_answers.front());
            g_gui_answers.pop_front();
        }
    }
    winshell::run_on_gui([&] {
        install_gate();
        delete s->widget; // a modeless showing of the same dialog
        // Modal to the window below it (and that one's own parents), so that a modeless dialog
        // shown from a callback stays usable beside it.
        QWidget* parent = modal ? QApplication::activeWindow() : nullptr;
        auto* w = new DialogWidget(s, parent, modal, true);
        if (modal) w->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        w->show();
        if (answers) {
            std::vector<std::string> errors;
            w->play(parse_answers(*answers, errors));
        }
    });
}

void gui_close(const std::shared_ptr<DialogState>& s, bool snapshot) {
    if (!gui_available()) return;
    if (snapshot) gui_snapshot(s);
    winshell::run_on_gui([&] { delete s->widget; });
}

void gui_discard(const std::shared_ptr<DialogState>& s) {
    winshell::post_to_gui([s] { delete s->widget; });
}

bool on_gui_thread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

void gui_resume(const std::shared_ptr<DialogState>& s) {
    winshell::post_to_gui([s] {
        if (s->widget) s->widget->resume();
    });
}

void gui_refresh(const std::shared_ptr<DialogState>& s) {
    {
        Lock lk(s->mu);
        if (!s->widget) {
            s->dirty.clear(); // a widget built later shows the whole state
            return;
        }
        if (s->refresh_posted) return;
        s->refresh_posted = true;
    }
    winshell::post_to_gui([s] {
        std::set<int> ids;
        {
            Lock lk(s->mu);
            ids.swap(s->dirty);
            s->refresh_posted = false;
        }
        if (s->widget)
            for (int id : ids) s->widget->refresh(id);
    });
}

bool gui_save_image(const std::shared_ptr<DialogState>& s, const std::string& path) {
    bool ok = false;
    winshell::run_on_gui([&] {
        QImage img;
        if (s->widget) {
            img = s->widget->picture();
        } else {
            DialogWidget w(s, nullptr, false, false);
            img = w.picture();
        }
        ok = img.save(QFile::decodeName(path.c_str())); // a path is the system's, not a dialog text
    });
    return ok;
}

std::vector<std::string> gui_clipped(const std::shared_ptr<DialogState>& s) {
    std::vector<std::string> out;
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
        const std::vector<std::string> c = gui_clipped(s);
        std::lock_guard lk(g_test_mu);
        g_clipped.insert(g_clipped.end(), c.begin(), c.end());
    }
    const QString folder = qEnvironmentVariable("KORVID_SNAPSHOTS");
    if (folder.isEmpty() || !gui_available()) return;
    QDir().mkpath(folder);
    const std::string path =
        (folder + "/dialog-" + QString::number(s->tpl.resource) + ".png").toStdString();
    if (!gui_save_image(s, path))
        std::fprintf(stderr, "KORVID_SNAPSHOTS: cannot save %s\n", path.c_str());
}

} // namespace detail

} // namespace korvid::resdialogs
