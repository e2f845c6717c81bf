// The program entry: the Qt application, the program's own thread, the input it reads and the
// end of a run; the calls that run work on the GUI thread.
#include "platform/winshell/gui.hpp"

#include "platform/memory/memory_room.hpp"

#include <QApplication>
#include <QScreen>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace korvid::winshell {

using namespace detail;

namespace {

struct ProgramStop {
    int code;
};

// Notices the platform prints on every run, about itself and not about the program: without a
// window manager (the offscreen platform) and without a per-user runtime folder. Everything else
// Qt says goes on to standard error as before.
bool platform_notice(const QString& text) {
    static const char* const kNotices[] = {
        "This plugin does not support propagateSizeHints()",
        "QStandardPaths: XDG_RUNTIME_DIR not set",
        "QStandardPaths: wrong permissions on runtime directory",
        "QStandardPaths: runtime directory",
    };
    for (const char* n : kNotices)
        if (text.startsWith(QLatin1String(n))) return true;
    return false;
}

QtMessageHandler g_next_handler = nullptr;

std::string g_program_name = "the program";

// A picture whose raster could not be had (a limit of memory) makes every painter on it say
// so, hundreds of times a redraw: said once, with what memory there is, the repeats dropped.
bool painter_without_raster(const QString& text) {
    static std::atomic<bool> said{false};
    // What the painters that could not begin say of every call after it.
    if (said && text.startsWith(QLatin1String("QPainter::")) &&
        (text.contains(QLatin1String("Painter not active")) ||
         text.contains(QLatin1String("Painter must be active"))))
        return true;
    if (!text.startsWith(QLatin1String("QPainter::begin: Paint device returned engine == 0")))
        return false;
    if (!said.exchange(true)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(text),
                     memory::out_of_memory_line(g_program_name).c_str());
        std::fflush(stderr);
    }
    return true;
}

void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg && type != QtCriticalMsg && platform_notice(text)) return;
    if (type != QtFatalMsg && painter_without_raster(text)) return;
    if (g_next_handler) {
        g_next_handler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        std::fflush(stderr);
    }
}

} // namespace

namespace detail {

Gui& gui() {
    static Gui g;
    return g;
}

void look_on_gui(const std::function<void()>& fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    const auto both = [&fn] {
        wake();
        bring_menus_up_to_date();
        fn();
    };
    if (QThread::currentThread() == app->thread())
        both();
    else
        QMetaObject::invokeMethod(app, both, Qt::BlockingQueuedConnection);
}

bool gui_running() { return gui().running.load(); }
bool gui_awake() { return gui().awake.load(); }

} // namespace detail

void post_to_gui(std::function<void()> fn) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void run_on_gui(const std::function<void()>& fn) {
    before_wait();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !gui_running()) {
        fn();
        return;
    }
    // A dialog is looked at, and so is what it sits on.
    look_on_gui(fn);
}

bool screen_pixels(int& width, int& height) {
    if (!gui().seen.load() || gui().screen_width.load() <= 0) return false;
    width = gui().screen_width.load();
    height = gui().screen_height.load();
    return true;
}

bool on_program_thread() { return std::this_thread::get_id() == gui().program_id; }

bool display_seen() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

[[noreturn]] void stop_program(int code) {
    if (on_program_thread()) throw ProgramStop{code};
    std::exit(code);
}

void beep(int, int) {
    post_to_gui([] { QApplication::beep(); });
}

// Qt hands the parts of a large image conversion or fill to its thread pool and waits for them:
// a pool thread that cannot be started (a limit of memory) leaves its part undone and the
// program waiting for good. The pool's threads are started once, here, and kept; the pool never
// starts another, so its work always has the threads that did start. False when none could.
namespace {
bool keep_pool_threads() {
    static const bool kept = [] {
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(-1);
        pool->setStackSize(512 * 1024);
        const int want = std::clamp(pool->maxThreadCount(), 1, 8);
        // Each waits until all have started, so each has a thread of its own.
        static QSemaphore started, go;
        for (int i = 0; i < want; ++i)
            pool->start([] {
                started.release();
                go.acquire();
            });
        int have = want;
        if (!started.tryAcquire(want, 2000)) have = started.available();
        go.release(want);
        pool->setMaxThreadCount(std::max(have, 1));
        return have > 0;
    }();
    return kept;
}
} // namespace

namespace {

// The Qt application of the process, made at the first run with the program's arguments (it
// lives for the rest of the process), offscreen where there is no display, with the platform's
// own notices filtered.
QApplication* application(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static bool filtering = false;
    if (!std::exchange(filtering, true)) g_next_handler = qInstallMessageHandler(message_handler);
    static int qt_argc = 0;
    static std::vector<std::string> args;
    static std::vector<char*> qt_argv;
    if (!QApplication::instance()) {
        for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
        if (args.empty()) args.emplace_back("korvid");
        g_program_name = args.front().substr(args.front().find_last_of('/') + 1);
        for (std::string& a : args) qt_argv.push_back(a.data());
        qt_argv.push_back(nullptr);
        qt_argc = int(args.size());
        new QApplication(qt_argc, qt_argv.data());
    }
    QApplication* app = qApp;
    app->setQuitOnLastWindowClosed(false);
    return app;
}

// The run's input: the test's script, or KORVID_INPUT, or the user (unless there is no
// display); and the screen the frame is laid out on.
void take_input() {
    bool scripted = false;
    std::string script;
    if (gui().test_script) {
        scripted = true;
        script = *gui().test_script;
    } else if (const QByteArray path = qgetenv("KORVID_INPUT"); !path.isEmpty()) {
        scripted = true;
        std::ifstream f(path.toStdString(), std::ios::binary);
        if (!f) std::fprintf(stderr, "KORVID_INPUT: cannot read %s\n", path.constData());
        std::ostringstream text;
        text << f.rdbuf();
        script = text.str();
    }
    const bool headless = !display_seen();
    gui().seen = !headless;
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !headless) {
        gui().screen_width = screen->geometry().width();
        gui().screen_height = screen->geometry().height();
    }
    input_reset(scripted, script, gui().test_interactive || !headless);
    gui().running = true;
    // A run without a display, a script or a test's GUI events is a batch nobody watches: its
    // frame waits until something looks at it (window_view, a dialog, a test's event).
    if (!headless || scripted || gui().test_interactive) wake();
}

// The program's own run on its thread: its exit status, an uncaught end said by name.
int program_status(const std::function<int()>& program_main) {
    try {
        return program_main();
    } catch (const ProgramStop& s) {
        return s.code;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", memory::out_of_memory_line("kvd").c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The program ended on an error: %s\n", e.what());
    }
    return 1;
}

// The windows as the program left them, into the folder KORVID_SNAPSHOTS names.
void save_snapshots_asked(const std::string& snapshots) {
    try {
        if (!snapshots.empty() && !save_snapshots(snapshots))
            std::fprintf(stderr, "KORVID_SNAPSHOTS: cannot save the windows into %s\n",
                         snapshots.c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "KORVID_SNAPSHOTS: no memory to save the windows\n");
    }
}

// Ends the GUI's event loop of this run. Only this run may end: a quit left queued would end the
// next run at its start. Where no memory is left to queue it, the GUI's own look for the end
// quits.
void end_run_of(int generation) {
    try {
        post_to_gui([generation] {
            if (gui().generation.load() == generation) QCoreApplication::quit();
        });
    } catch (const std::bad_alloc&) {
    }
}

// The GUI's event loop until the program is done. The queued quit can be consumed by a dialog's
// own event loop that is ending at the same moment; the GUI then also looks for the program's
// end itself, so a run always returns.
void serve_until(QApplication* app, const std::atomic<bool>& program_done) {
    QTimer end_watch;
    QObject::connect(&end_watch, &QTimer::timeout, [&program_done] {
        if (program_done) QCoreApplication::quit();
    });
    end_watch.start(50);
    app->exec();
    end_watch.stop();
}

// What a run leaves is put away, so that the next run starts as the first did.
void clear_after_run() {
    gui().running = false;
    ++gui().generation;
    gui().program_id = std::thread::id();
    for (int unit = 1; unit <= kMaxUnit; ++unit) close_window(unit);
    menu_clear();
    gui_reset();
    {
        std::lock_guard lk(state().mu);
        state().gfont_set = false;
        state().gfont_made = false;
    }
    gui().test_script.reset();
    gui().test_interactive = false;
}

} // namespace

int run(int argc, char** argv, std::function<int()> program_main) {
    QApplication* app = application(argc, argv);
    take_input();
    const std::string snapshots = qEnvironmentVariable("KORVID_SNAPSHOTS").toStdString();
    if (!keep_pool_threads()) {
        const memory::Room room = memory::memory_room();
        std::fprintf(stderr,
                     " ERROR: kvd cannot start the threads it draws with; %s of memory to be had "
                     "(%s). Nothing ran.\n",
                     memory::megabytes(room.bytes).c_str(), room.bound.c_str());
        return 1;
    }
    int result = 0;
    std::atomic<bool> program_done{false};
    const int generation = gui().generation.load();
    std::thread program([&] {
        gui().program_id = std::this_thread::get_id();
        result = program_status(program_main);
        save_snapshots_asked(snapshots);
        program_done = true;
        end_run_of(generation);
    });
    serve_until(app, program_done);
    program.join();
    clear_after_run();
    return result;
}

namespace testing {

void set_script(std::string_view text) { gui().test_script = std::string(text); }

void set_interactive(bool on) { gui().test_interactive = on; }

} // namespace testing

} // namespace korvid::winshell
