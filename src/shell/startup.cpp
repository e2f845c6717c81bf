// MAIN$KORVID: start-up of kvd and the opening of a problem (also the target of NEW).
#include "shell/startup.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/kept_copies.hpp"
#include "cmdline/launchers.hpp"
#include "cmdline/model_reset.hpp"
#include "cmdline/setup_file.hpp"
#include "core/command_faults.hpp"
#include "core/dictionary.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/procedure_interp.hpp"
#include "executor/file_names.hpp"
#include "executor/line_faults.hpp"
#include "executor/operat.hpp"
#include "felib/expression_services.hpp"
#include "graphics/axes.hpp"
#include "graphics/child_windows.hpp"
#include "graphics/plot_links.hpp"
#include "graphics/psd_display.hpp"
#include "graphics/scheme.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/clock.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/fft_ops.hpp"
#include "rtd/responses.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/graphics_services.hpp"
#include "shell/help_windows.hpp"
#include "shell/keyboard.hpp"
#include "shell/line_editor.hpp"
#include "shell/loop_services.hpp"
#include "shell/main_loop.hpp"
#include "shell/messages.hpp"
#include "shell/plot_answers.hpp"
#include "shell/shell_flags.hpp"
#include "shell/status_window.hpp"
#include "shell/window_commands.hpp"
#include "shell/window_config.hpp"
#include "shell/window_table.hpp"
#include "structural/services.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace korvid::shell {

namespace ws = korvid::winshell;
namespace fs = std::filesystem;
using namespace korvid::core;

namespace {

// The window shell's default window: the start question and the free-format output of the
// configuration readers go there.
constexpr int32_t kDefaultWindow = 1;
constexpr int32_t kPathUnit = 66;
// The screen kvd lays its windows out for; the window shell's frame takes the screen's place.
constexpr ScreenSize kScreen{1280, 1024, 160, 64};
constexpr std::array<int32_t, 7> kWindowList{10, 11, 20, 30, 22, 21, 40};
constexpr std::array<int32_t, 15> kProblemUnits{1, 2, 3, 4, 6, 7, 8, 9, 29, 35, 36, 39, 66, 88, 99};

void console_colour(int index) { ws::set_text_color(index); }

// Focus on the console with a text colour, as every console prompt begins.
void console(int colour) {
    ws::set_focus(cmdline::kConsoleUnit);
    console_colour(colour);
}

std::string two(int v) { return fio::fmt("(I2.2)", v); }

// " date:DD.MM.YY at hh:mm"
std::string date_time(const fio::DateTime& t) {
    return " date:" + two(t.day) + "." + two(t.month) + "." + two(t.year % 100) + " at " +
           two(t.hour) + ":" + two(t.minute);
}

// A start-up warning waits for the listing: said before it opens, a batch's listing and
// console would not have it.
std::string g_install_path_warning;

void say_install_path_warning() {
    if (g_install_path_warning.empty()) return;
    core::report_warning(std::exchange(g_install_path_warning, {}));
}

// PATH.CFG names where the programs are: its line is put in front of each program's name (a
// backslash is a separator). A line that names a folder is that folder, with or without its
// last separator; else it is joined as it is, and the folder it ends in must be there. A
// folder that is not there is said, and the programs are looked for there all the same: a
// program of another installation must not run in their place.
void read_install_path() {
    g_install_path_warning.clear();
    InstallPath.set("");
    const auto path = fio::find_in_current("PATH.CFG");
    if (!path) return;
    if (!fio::open_text(kPathUnit, *path, fio::Status::Old, fio::Access::ReadOnly).ok()) return;
    std::string line;
    if (fio::read_line(kPathUnit, line).ok()) InstallPath.set(line);
    fio::close_unit(kPathUnit);
    const std::string given(cmdline::trim_right(InstallPath.view()));
    std::string prefix = fio::native_path(given);
    prefix.erase(0, std::min(prefix.size(), prefix.find_first_not_of(' ')));
    if (prefix.empty()) return;
    std::error_code ec;
    if (fs::is_directory(prefix, ec) && prefix.back() != '/') prefix += '/';
    const std::string folder = prefix.substr(0, prefix.find_last_of('/') + 1);
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        // Said once the listing is open, where a batch says its other warnings.
        g_install_path_warning = " ERROR: PATH.CFG names the folder " + given +
                                 ", which is not there: the programs cannot be started from it";
    }
    cmdline::set_install_prefix(prefix);
}

void delete_solver_journal() {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(".", ec))
        if (fio::iequal_names(e.path().filename().string(), "$KALVEN.OUT") && e.is_regular_file(ec))
            fs::remove(e.path(), ec);
}

// A run given a command file without scripted input does not wait for the keys of the start
// questions, which no line of the file asks for: a script or a job started where a display is
// would wait for good. Their answers are the ones a run without a display has always had.
bool batch_answers() { return !process::argument(2).empty() && !ws::input_scripted(); }

constexpr std::string_view kStartAnswer =
    " A command file runs: the start question takes the answer F (standard fonts, fixed windows)";

// Answer to the start question: which parts of the window shell to use.
void ask_start_mode(LoopState& s) {
    const int32_t out = fio::kConsole;
    for (const char* line :
         {" ", " You can select several options as soon as there are problems with compatibility",
          " The option is selected by pressing a [Key]:", " ",
          " [ENTER]      full capabilities (adjustable windows, fonts, keyboard interrupts)",
          " [F] or [f]   standard fonts, fixed windows",
          " [K] or [k]   standard keyboard utilities (you cannot interrupt running batches)",
          " [M] or [m]   menu suppressed (only console commands available)",
          " [S] or [s]   simplest, reduced version (menu suppressed and standard fonts)", " ",
          " Press a [key]..."})
        fio::write_line(out, line);
    ws::set_focus(kDefaultWindow);
    char c = 0;
    int32_t key = 0;
    if (batch_answers()) {
        // Nobody may be there to press a key: the batch answer, said where the question is.
        c = 'F';
        fio::write_line(out, kStartAnswer);
    } else {
        GCU(c, 1, key);
    }
    s.start_key = static_cast<unsigned char>(c);
    std::atomic<bool>& no_ring = shell_flags().NoKeyboardThread;
    no_ring = false;
    s.info.menu_enabled = true;
    switch (c) {
    case 13:
        READWIN(1);
        break;
    case 'K':
    case 'k':
        no_ring = true;
        READWIN(1);
        break;
    case 'M':
    case 'm':
        no_ring = true;
        s.info.menu_enabled = false;
        READWIN(1);
        break;
    case 'S':
    case 's':
        no_ring = true;
        s.info.menu_enabled = false;
        window_table().mode = 1;
        break;
    default:
        window_table().mode = 1; // F, f and any other key
    }
}

// The seven windows laid out by fractions of the screen.
void fixed_layout(const ScreenSize& scr) {
    const int32_t W = scr.pixel_width, H = scr.pixel_height, C = scr.text_cols, R = scr.text_rows;
    auto of = [](float f, int32_t v) { return static_cast<int32_t>(f * static_cast<float>(v)); };
    struct Cells {
        int32_t unit, x, y, pw, ph, rows, cols;
    };
    const Cells cells[] = {
        {10, 0, of(0.74f, R), of(0.65f, W), of(0.158f, H), of(0.2f, R), of(0.75f, C)},
        {11, 0, of(0.68f, R), of(0.65f, W), of(0.05f, H), 3, of(0.75f, C)},
        {20, 0, 0, of(0.65f, W), of(0.65f, H), of(0.65f, R), of(0.75f, C)},
        {21, of(0.66f, C), of(0.305f, R), of(0.34f, W), of(0.35f, H), of(0.42f, R), of(0.34f, C)},
        {22, of(0.66f, C), of(0.305f, R), of(0.34f, W), of(0.35f, H), of(0.42f, R), of(0.34f, C)},
        {30, of(0.66f, C), 0, of(0.34f, W), of(0.28f, H), of(0.32f, R), of(0.34f, C)},
        {40, of(0.66f, C), of(0.68f, R), W, H, of(0.21f, R), of(0.34f, C) - 1},
    };
    WindowTable& t = window_table();
    for (const Cells& c : cells) {
        WindowRow& r = t.row(c.unit);
        r.x = c.x;
        r.y = c.y;
        r.pixel_width = c.pw;
        r.pixel_height = c.ph;
        r.text_rows = c.rows;
        r.text_cols = c.cols;
    }
    t.row(20).title = "Model or MOP";
    t.row(10).title = "Console F2-variables, F3-session, F4-help";
    t.row(30).title = "List active DBG file";
    for (int32_t u : {10, 20}) {
        t.row(u).font_kind = 2;
        t.row(u).font_height = 16;
    }
    t.row(10).cursor = 0;
}

void open_windows(LoopState& s) {
    graphics::WFULL();
    WindowTable& t = window_table();
    t.list.fill(0);
    std::copy(kWindowList.begin(), kWindowList.end(), t.list.begin());
    open_listed_windows(s.info, false);
}

void ask_problem_name() {
    console(11);
    fio::write_line(cmdline::kConsoleUnit,
                    " KORVID requires 1280x1024 screen resolution. Use SETWIN to "
                    "change position of windows.");
    fio::write_line(cmdline::kConsoleUnit,
                    " Default menu bar is for RTD processing. Use STATUS to add "
                    "the kvd analysis menu.");
    for (;;) {
        fio::write_text(cmdline::kConsoleUnit, " PROBLEM (MAX.8 CHARACTERS)>            ");
        console_colour(15);
        std::array<char, cmdline::kLineLength> answer;
        int32_t status = 0;
        GMFEDLC(cmdline::kConsoleUnit, answer, status);
        const std::string_view typed =
            cmdline::trim_right(std::string_view(answer.data(), answer.size()));
        const std::string refused = refused_problem_name(typed);
        if (refused.empty()) {
            set_problem_name(typed);
            return;
        }
        console(12);
        fio::write_line(cmdline::kConsoleUnit, refused);
        console(11);
    }
}

// The lines of a text file, for what a replay leaves of it.
std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    return lines;
}

// The command file of this run, as a path (empty when there is none).
std::string start_file_path(const LoopState& s) {
    if (s.start_file_length <= 0) return {};
    const auto found = fio::find_existing(s.start_file);
    return found ? *found : std::string();
}

// A replay that stopped before the session's end (a stop signal, a file that could not be
// written) leaves the lines after the last one run out of the journal, which goes on from
// there: the whole session is kept first, and where it stopped is said.
void keep_rest_of_replay(const std::string& path, const std::vector<std::string>& lines,
                         const std::string& name) {
    int32_t rest = 0;
    std::string line;
    while (fio::read_line(cmdline::kSessionUnit, line).ok()) ++rest;
    if (rest == 0) return;
    const size_t run = lines.size() - std::min(lines.size(), size_t(rest));
    const std::vector<std::string> kept(lines.begin(), lines.begin() + long(run));
    const cmdline::KeptCopy copy = cmdline::keep_copy(path, kept);
    const std::string said =
        " The replay of " + name + " stopped after its line " + std::to_string(run) + " of " +
        std::to_string(lines.size()) + ": " +
        (copy.kept ? "the whole session is kept in " + copy.name
                   : copy.error.empty() ? std::string("the lines after it hold no command")
                                        : "the whole session cannot be kept (" + copy.error +
                                              "): nothing is written over it");
    fio::write_line(cmdline::kConsoleUnit, said);
    fio::write_line(cmdline::kListingUnit, said);
    if (!copy.kept && !copy.error.empty()) {
        // Its lines after the stop stay in it: the next line goes after them.
        fio::close_unit(cmdline::kSessionUnit);
        (void)fio::open_text(cmdline::kSessionUnit, name, fio::Status::Append);
        return;
    }
    (void)fio::rewind(cmdline::kSessionUnit);
    for (size_t k = 0; k < run; ++k) (void)fio::read_line(cmdline::kSessionUnit, line);
}

// The session file: replayed as an old problem on [Y]; otherwise its work is kept in a copy
// (<problem>.SES.BAK, or the next copy when that one holds work of its own) before the new
// session writes over it. A command file of this run that is the session file runs from such a
// copy, and no copy is written over the command file that runs.
void open_session(LoopState& s, const std::string& problem) {
    const std::string name = problem + ".SES";
    const std::string padded = name + std::string(name.size() < 20 ? 20 - name.size() : 0, ' ');
    const std::optional<std::string> old = fio::find_in_current(name);
    s.work_flag = old.has_value();
    if (!fio::open_text(cmdline::kSessionUnit, name, fio::Status::Unknown).ok()) {
        fio::write_line(cmdline::kConsoleUnit,
                        " ERROR: the session file " + name + " cannot be opened");
        return;
    }
    if (!old) return;
    fio::write_line(cmdline::kConsoleUnit,
                    " Session file " + padded +
                        " exists. If you want to OPEN it as an old problem press "
                        "[Y].");
    char c = 0;
    int32_t key = 0;
    if (batch_answers())
        fio::write_line(cmdline::kConsoleUnit,
                        " A command file runs: " + name + " is not replayed");
    else
        GCU(c, 1, key);
    if (c == 'Y' || c == 'y') {
        const std::vector<std::string> lines = file_lines(*old);
        cmdline::COMFIL(cmdline::kSessionUnit, cmdline::kSessionUnit, false);
        keep_rest_of_replay(*old, lines, name);
        return;
    }
    const std::string start = start_file_path(s);
    const bool runs_session = !start.empty() && cmdline::same_file(start, *old);
    const std::string in_use[] = {start};
    const cmdline::KeptCopy copy = cmdline::keep_copy(*old, {}, in_use, runs_session);
    if (copy.kept) {
        fio::write_line(cmdline::kConsoleUnit, " The old session is kept in " + copy.name);
        if (runs_session) {
            fio::write_line(cmdline::kConsoleUnit, " The command file " + s.start_file +
                                                       " is the session file: it runs from " +
                                                       copy.name);
            s.start_file = copy.name;
        }
        return;
    }
    if (copy.error.empty()) return; // no command line in it: nothing to keep
    // Nothing is written over what could not be kept: the new session goes after it.
    fio::write_line(cmdline::kConsoleUnit, " The old session cannot be kept (" + copy.error +
                                               "); the new session is appended to it");
    fio::close_unit(cmdline::kSessionUnit);
    if (!fio::open_text(cmdline::kSessionUnit, name, fio::Status::Append).ok())
        fio::write_line(cmdline::kConsoleUnit,
                        " ERROR: the session file " + name + " cannot be opened");
    // A command file that is the session file would read the lines it journals.
    if (runs_session) {
        fio::write_line(cmdline::kConsoleUnit, " ERROR: the command file " + s.start_file +
                                                   " is the session file, which cannot be kept: "
                                                   "it is not run");
        s.start_file_unopened = true;
    }
}

// A line of a command file whose keyword only the prompt knows: the executor says so and the
// file goes on. A command file that such a line would run (F, FILE, M, MACRO) and that is not
// there is a missing input all the same: said and counted, so that the batch fails.
bool prompt_command_in_file(std::string_view keyword) {
    const DispatchGroup* g = find_dispatch_group(keyword);
    if (g == nullptr) return false;
    static constexpr std::string_view kRunAFile[] = {"RFI", "RFILE", "RMAC", "RMACRO"};
    if (std::find(std::begin(kRunAFile), std::end(kRunAFile), g->routine) != std::end(kRunAFile)) {
        const std::string name(cmdline::trim_right(ItemText.view(1)));
        if (!name.empty() && !fio::find_existing(name))
            report_fault(" ERROR: " + name + " is not read: " +
                         (executor::names_a_folder(name) ? "it is a folder, not a file"
                                                         : "there is no such file"));
    }
    return true;
}

// Every keyword form of the main loop's commands, for the spellings an unknown word is
// compared with.
std::span<const std::string_view> dispatch_forms() {
    static const std::vector<std::string_view> forms = [] {
        std::vector<std::string_view> v;
        for (const DispatchGroup& g : dispatch_groups())
            v.insert(v.end(), g.forms.begin(), g.forms.end());
        return v;
    }();
    return forms;
}

} // namespace

void set_problem_name(std::string_view name) {
    const std::string_view given = cmdline::trim_right(name);
    ProblemName.set(given.substr(0, std::min<size_t>(given.size(), ProblemName.len)));
    if (given.size() <= size_t(ProblemName.len)) return;
    fio::write_line(cmdline::kConsoleUnit, " The problem name " + std::string(given) +
                                               " is cut to " + ProblemName.trimmed() +
                                               ": a problem's name has at most " +
                                               std::to_string(ProblemName.len) + " characters");
}

std::string unwritable_problem_files(std::string_view problem) {
    struct stat st {};
    if (::stat(".", &st) != 0) return std::strerror(errno);
    std::error_code ec;
    const std::string folder = fs::current_path(ec).string();
    // The mode bits decide for root too, whom the kernel would let write anyway.
    if ((st.st_mode & 0222) == 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        return "the folder " + folder + " is read-only (mode " + mode + ")";
    }
    if (::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return "the folder " + folder + ": " + std::strerror(errno);
    for (const char* extension : {".DBG", ".SES"}) {
        const std::string file = std::string(problem) + extension;
        if (::stat(file.c_str(), &st) != 0) continue;
        if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
            return file + " is read-only";
    }
    return {};
}

std::string refused_problem_name(std::string_view name) {
    std::string_view plain = cmdline::trim_right(name);
    plain.remove_prefix(std::min(plain.size(), plain.find_first_not_of(' ')));
    const bool control = std::any_of(plain.begin(), plain.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (plain.find_first_of("/\\") != std::string_view::npos || control)
        return " ERROR: " + std::string(plain) +
               " is not a plain problem name: a problem's files stay in the current folder";
    // The name is the start of the problem's file names and of the lines that name it: a blank,
    // a comma or a quote would make files no command line can name (YDISP A,.DBG).
    const auto odd = std::find_if(plain.begin(), plain.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 128 && !std::isalnum(u) && c != '_' && c != '-' && c != '$';
    });
    if (odd == plain.end()) return {};
    return " ERROR: " + std::string(plain) + " is not a problem name: it holds '" +
           std::string(1, *odd) + "'; a problem's name is made of letters, digits, _, - and $";
}

LoopState& loop_state() {
    static LoopState state;
    return state;
}

std::string screen_preset(int32_t pixel_height) {
    for (int32_t h : {600, 768, 864, 960, 1024, 1200})
        if (pixel_height == h) return "FILES/$W" + std::to_string(h) + ".CFG";
    return {};
}

bool copy_screen_preset(int32_t pixel_height) {
    const std::string preset = screen_preset(pixel_height);
    if (preset.empty()) return false;
    // The user's configuration (saved by SETWIN) is never replaced by a preset.
    if (fio::find_in_current("$KVDWIN.CFG") || fio::find_in_current("FILES/$KVDWIN.CFG"))
        return false;
    const auto source = fio::find_existing(preset);
    if (!source || !fio::find_folder("FILES")) return false;
    std::error_code ec;
    return fs::copy_file(*source, fio::path_for_new("FILES/$KVDWIN.CFG"), ec) && !ec;
}

void connect_shell() {
    // The child windows' units are bound as the windows open.
    bind_window_unit(fio::kConsole, kDefaultWindow);
    install_message_hook();
    set_unit_writer([](int32_t unit, std::string_view line) { fio::write_line(unit, line); });
    cmdline::set_key_reader([]() -> int32_t {
        char c = 0;
        int32_t key = 0;
        GCU(c, 1, key);
        return key;
    });
    executor::install_executor();
    executor::set_prompt_command_test(prompt_command_in_file);
    executor::set_more_keywords(dispatch_forms());
    executor::set_tcmodify([](char* line) { rtd::TCMODIFY(line); });
    rtd::set_scheme_plot(graphics::PLOTMOD);
    graphics::install_plot_links();
    install_plot_answers();
    install_graphics_services();
    rtd::set_spectrum_display(graphics::PSD);
    felib::install_expression_services();
    structural::install_structural_services(structural::PinForm::Kvd);
    register_shell_handlers();
}

void define_graphics_setups() {
    graphics::GMFSTW(2, 0, kStatusWindow, 5, 8, "X (or symmetry)", "Y (or radius)", 0, 1, 0, 1, 0,
                     1, 0, 1);
    graphics::GMFSTW(1, 1, kModelWindow, 1, 16, "X (or axis)", "Y (or radius)", 0, 1, 0, 1, -0.05f,
                     1.05f, -0.05f, 1.05f);
}

void start_up(LoopState& s) {
    ws::open_window(kDefaultWindow, "KORVID");
    ws::set_focus(kDefaultWindow);
    // No fixed pauses here: the window layer has the window up when open_window returns, and
    // what is written before the start question stays on screen until a key answers it, so a
    // pause would serve no reader, only delay every batch and script.
    read_install_path();
    ENDC = 99999;
    fio::write_fmt(fio::kConsole, "(' COMMON BLOCK IN MEMORY LENGTH=',F10.3,' Mbytes')", 19.631f);
    const ScreenSize scr = screen_size();
    // The resolution said is the screen's where one is seen; the windows keep the layout of
    // the screen they are laid out for (the frame takes its place).
    int seen_width = scr.pixel_width, seen_height = scr.pixel_height;
    ws::screen_pixels(seen_width, seen_height);
    fio::write_fmt(fio::kConsole, "(' SCREEN RESOLUTION',I8,'x',I8)", seen_width, seen_height);
    copy_screen_preset(scr.pixel_height);

    s.last_entity = 1;
    s.first_field_default = 1;
    AnalysisKind = 1;
    s.mop_column = 1;
    s.grid = false;
    s.info.listing_follows_end = true;
    FileMask.set("*.*");
    s.info.last_session_name.clear();
    s.info.switch_menu = [](int32_t mode) { loop_services().KVDENU(mode); };

    MenuMode = 3;
    cmdline::CMD();
    ask_start_mode(s);
    if (window_table().mode == 1) fixed_layout(screen_size());
    open_windows(s);
    fio::write_line(kInfo, "   This window serves for actuall info. Use S to select required "
                           "kind of information");
    ws::set_focus(kMessages);
    HELP();

    if (batch_answers()) fio::write_line(cmdline::kConsoleUnit, kStartAnswer);
    const std::string arg1 = process::argument(1), arg2 = process::argument(2);
    set_problem_name(arg1);
    StartFile.set(arg2);
    s.start_file = arg2;
    s.start_file_length = static_cast<int32_t>(arg2.size());
    if (s.start_file_length <= 0) StartFile.set("DEFAULT");
    if (arg1.empty()) ask_problem_name();
    if (ProblemName.trimmed().empty()) {
        ProblemName.set("TEST");
        // Said, so that a key pressed by mistake does not open another problem unseen.
        fio::write_line(cmdline::kConsoleUnit,
                        " No problem name was given: the problem TEST is opened (TEST.DBG, "
                        "TEST.SES)");
    }

    if (!shell_flags().NoKeyboardThread) PEEKSTART(cmdline::kConsoleUnit);
    if (s.info.menu_enabled) loop_services().KVDENU(0);
}

bool take_problem_folder() {
    // A run that waits for the folder says so where its console is read (and in its listing
    // once it has one); the run it waits for is named by its problem.
    process::set_folder_holder("problem " + ProblemName.trimmed());
    process::set_folder_notice([](std::string_view line) {
        fio::write_line(cmdline::kConsoleUnit, line);
        if (fio::is_open(cmdline::kListingUnit)) fio::write_line(cmdline::kListingUnit, line);
        fio::flush_all();
        std::fflush(stdout);
    });
    const std::string refused = process::hold_folder();
    if (refused.empty()) return true;
    fio::write_line(cmdline::kConsoleUnit, refused);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", refused.c_str());
    std::fflush(stderr);
    return false;
}

bool open_problem(LoopState& s) {
    cmdline::INIT();
    reset_dictionary();
    HELP();
    for (int32_t u : kProblemUnits) fio::close_unit(u);
    Recording = kFalse;
    BatchRunning = kFalse;
    MacroActive = kFalse;
    INFO21(s.info.listing_rows);
    ws::set_active(kModelWindow);

    const std::string problem = ProblemName.trimmed();
    const fio::DateTime now = fio::now();
    if (!take_problem_folder()) return false;
    // Without its listing and its session file nothing a run does would be kept or said where
    // it is read afterwards: nothing runs.
    if (const std::string why = unwritable_problem_files(problem); !why.empty()) {
        const std::string line =
            " ERROR: cannot write " + problem + ".DBG / " + problem + ".SES: " + why;
        fio::write_line(cmdline::kConsoleUnit, line);
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        say_install_path_warning();
        return false;
    }
    if (!fio::open_text(cmdline::kListingUnit, problem + ".DBG", fio::Status::Replace).ok())
        fio::write_line(cmdline::kConsoleUnit,
                        " ERROR: the listing file " + problem + ".DBG cannot be opened");
    fio::write_line(cmdline::kListingUnit, " Opening " + problem + date_time(now));
    say_install_path_warning();

    define_graphics_setups();
    for (int32_t view : {1, 2}) loop_services().GRAPUT(view, -0.05f, 1.05f, -0.05f, 1.05f);
    loop_services().set_plot_view(MenuMode);
    // SET3D fits the model picture and draws it, axes and all, where the shell installed that
    // redraw: the same axes drawn here first would be painted over at once (their bands cover
    // the whole window), at the price of a look-up of their font.
    if (!cmdline::view_services().fit_and_redraw) graphics::GMFAXE(1, 7, 15);
    cmdline::SET3D();
    s.info.last_menu_mode = 0;

    open_session(s, problem);
    fio::write_line(cmdline::kSessionUnit, "C* Opening " + problem + date_time(now));
    return true;
}

int32_t MAIN_KORVID() {
    LoopState& s = loop_state();
    set_screen_size(kScreen);
    connect_shell();
    start_up(s);
    // Two runs in one folder take turns from their start: the solver's journal, the listing,
    // the session file and its backup are another run's until this one has the folder.
    if (!take_problem_folder()) return 1;
    delete_solver_journal();
    if (!open_problem(s)) return 1;
    return main_loop(s);
}

} // namespace korvid::shell
