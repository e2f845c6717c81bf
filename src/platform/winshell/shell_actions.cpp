// The shell's own actions on the windows: the clipboard's copy and paste, pausing the output,
// cascading and tiling.
#include "platform/winshell/gui.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include <string>

namespace korvid::winshell {

using namespace detail;

namespace {

// The unit of the window in front, or 0.
int front_unit() {
    if (!gui().mdi) return 0;
    QMdiSubWindow* front = gui().mdi->activeSubWindow();
    for (const auto& [unit, sub] : open_windows())
        if (sub == front) return unit;
    return 0;
}

} // namespace

namespace detail {

void gui_shell_action(ShellAction action) {
    QMdiArea* mdi = gui().mdi;
    switch (action) {
    case ShellAction::Copy: {
        int unit = front_unit();
        if (unit == 0) {
            std::lock_guard lk(state().mu);
            unit = state().active;
        }
        std::string text;
        QImage picture;
        {
            std::lock_guard lk(state().mu);
            if (Window* w = window(unit)) {
                settle_text(*w);
                picture = w->raster.copy();
                for (std::string line : w->log) {
                    line.erase(line.find_last_not_of(' ') + 1);
                    text += line + '\n';
                }
                // The row below the last line written, where the next would go, is no line.
                while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
                    text.pop_back();
            }
        }
        if (picture.isNull()) return;
        auto* data = new QMimeData;
        data->setImageData(picture);
        if (!text.empty()) data->setText(QString::fromLatin1(text.c_str()));
        QGuiApplication::clipboard()->setMimeData(data);
        break;
    }
    case ShellAction::Paste: {
        std::string keys;
        for (QChar c : QGuiApplication::clipboard()->text()) {
            if (c == QLatin1Char('\r')) continue;
            if (c == QLatin1Char('\n'))
                keys += '\r';
            else if (c.unicode() >= 32 && c.unicode() < 256)
                keys += char(c.unicode());
        }
        if (!keys.empty()) push_key_bytes(keys);
        break;
    }
    case ShellAction::Pause:
    case ShellAction::Resume:
        set_output_paused(action == ShellAction::Pause);
        if (gui().frame)
            gui().frame->setWindowTitle(action == ShellAction::Pause ? "KORVID (paused)"
                                                                     : "KORVID");
        // The items are made again once the pick that called this is done with its menu.
        post_to_gui(rebuild_menu_bar);
        break;
    case ShellAction::Cascade:
        if (mdi) cascade_windows();
        focus_program_window();
        // Again once the menu that called this has given the keyboard back where it was.
        post_to_gui(focus_program_window);
        break;
    case ShellAction::Tile:
        if (mdi) mdi->tileSubWindows();
        focus_program_window();
        post_to_gui(focus_program_window);
        break;
    case ShellAction::WindowList:
        break;
    }
}

} // namespace detail

namespace testing {

void set_clipboard_text(std::string_view text) {
    const QString t = QString::fromLatin1(text.data(), qsizetype(text.size()));
    run_on_gui([&] { QGuiApplication::clipboard()->setText(t); });
}

std::string clipboard_text() {
    std::string out;
    run_on_gui([&] { out = QGuiApplication::clipboard()->text().toStdString(); });
    return out;
}

} // namespace testing

} // namespace korvid::winshell
