// The GUI-thread side of a dialog: the widget that shows a dialog's state and hands the user's
// actions to the program thread. Private to the dialogs library.
#pragma once

#include "platform/resdialogs/answers.hpp"
#include "platform/resdialogs/dialog_state.hpp"

#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace korvid::resdialogs::detail {

using Lock = std::lock_guard<std::mutex>;

// Dialog texts are bytes of the program's code page, shown one character a byte.
inline QString qs(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}
inline std::string bytes(const QString& s) { return s.toLatin1().toStdString(); }

// The answers queued for the next modal dialog shown to a user (tests), if any.
std::optional<std::string> take_gui_answers();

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

} // namespace korvid::resdialogs::detail
