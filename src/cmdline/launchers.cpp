// The launchers of the console programs and the viewers of work files.
#include "cmdline/launchers.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "core/box_file.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"
#include "platform/memory/memory_room.hpp"
#include "core/run_status.hpp"
#include "core/unit_numbers.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "platform/fio/whole_file.hpp"
#include "platform/process/process.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <vector>

namespace korvid::cmdline {

using namespace korvid::core;

namespace {

constexpr int32_t kModelUnit = units::kDataFile;
constexpr std::string_view kModelFile = "$KALVEN.BIN";
constexpr int32_t kEsc = 27, kReadError = -1;
constexpr int32_t kBoxGrid = BOXGRID.first;    // per axis: origin, end, step, count
constexpr int32_t kMaxRowOption = kMaxObsRows; // DORVEX1 computes one row of the matrix

int32_t g_failed_runs = 0, g_refused_runs = 0;

void console(std::string_view text) { (void)fio::write_line(kConsoleUnit, text); }

// A launcher's report: the message window, and the console and the listing, so that a batch
// run keeps it.
void report(int32_t kind, std::string_view text) {
    message(kind, text);
    console(text);
    (void)fio::write_line(kListingUnit, text);
}

// The warnings among the console lines of the program that runs, as it wrote them.
std::vector<std::string> g_console_warnings;

// A started program's console lines, shown in the console window as they come.
void show_program_lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        console(line);
        if (is_warning_line(line)) g_console_warnings.push_back(line);
    }
}

std::vector<std::string> lines_said(const std::string& text);

// The warnings of a run that has ended, for the account: those of its console and of its
// standard error, a warning written to both counted once.
void count_warnings_of(const process::ChildEnd& end) {
    std::vector<std::string> said;
    for (std::string& line : lines_said(end.errors))
        if (is_warning_line(line)) said.push_back(std::move(line));
    int32_t n = static_cast<int32_t>(g_console_warnings.size());
    for (const std::string& line : said) {
        const auto on_console =
            std::find(g_console_warnings.begin(), g_console_warnings.end(), line);
        if (on_console != g_console_warnings.end())
            g_console_warnings.erase(on_console);
        else
            ++n;
    }
    g_console_warnings.clear();
    count_program_warnings(n);
}

// Every program kvd starts starts here: the account counts those that started.
process::ChildEnd run_counted(const std::string& path) {
    g_console_warnings.clear();
    process::ChildEnd end =
        process::run_child(path, "", show_program_lines, launcher_services().program_keys);
    if (end.started) {
        count_program_start();
        count_warnings_of(end);
    }
    return end;
}

process::ChildEnd run_installed(std::string_view program) {
    return run_counted(install_folder() + std::string(program));
}

// A failure as a batch's reader finds it: with the line of the file that started the program.
std::string with_place(std::string_view text) {
    std::string line(text);
    if (const std::string place = command_file_place(); !place.empty()) line += " (" + place + ")";
    return line;
}

// The pause after a failed start: Enter in the console window, where its note stands. No line
// can come when input has run out (a batch), and the run goes on.
void pause_on_console() {
    std::string line;
    if (fio::is_sink(kConsoleUnit))
        (void)fio::read_line(kConsoleUnit, line);
    else
        (void)process::console_pause();
}

// A failed run is said on standard error too, beside the program's own lines there: a batch
// that nobody watches leaves nothing else.
void failed_run(std::string_view text) {
    ++g_failed_runs;
    report(kMsgError, text);
    // The listing and the console, read line by line, get the line of the file that started the
    // program on a line of its own; standard error, read apart, beside the failure.
    if (const std::string place = command_file_place(); !place.empty()) {
        console(" The run was started by " + place + ".");
        (void)fio::write_line(kListingUnit, " The run was started by " + place + ".");
    }
    fio::flush_all();
    std::fprintf(stderr, "%s\n", with_place(text).c_str());
    std::fflush(stderr);
}

// A file as it stands before a program runs, to tell afterwards whether the program wrote it.
struct FileStamp {
    bool exists = false;
    struct stat st {};
};

FileStamp stamp(std::string_view name) {
    FileStamp s;
    if (const std::optional<std::string> found = fio::find_in_current(name))
        s.exists = ::stat(found->c_str(), &s.st) == 0;
    return s;
}

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the file was made or written since it was stamped. A program writes its files whole,
// replacing them by a new file, and a file written in place changes its times or its size.
bool written_since(const FileStamp& before, const FileStamp& now) {
    if (!now.exists) return false;
    if (!before.exists) return true;
    const struct stat &a = before.st, &b = now.st;
    return a.st_dev != b.st_dev || a.st_ino != b.st_ino || a.st_size != b.st_size ||
           !same_time(a.st_mtim, b.st_mtim) || !same_time(a.st_ctim, b.st_ctim);
}

// The lines of what a program wrote on its standard error that are not blank.
std::vector<std::string> lines_said(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \r\t") != std::string::npos) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The last lines a program wrote on its standard error (its own error message), each on the
// console and in the listing; the last one also in the message window.
void program_errors(const std::string& errors) {
    const std::vector<std::string> lines = lines_said(errors);
    constexpr size_t kShown = 3;
    for (size_t i = lines.size() > kShown ? lines.size() - kShown : 0; i < lines.size(); ++i) {
        console(lines[i]);
        (void)fio::write_line(kListingUnit, lines[i]);
    }
    if (!lines.empty()) message(kMsgError, lines.back());
}

// A problem name as the model holds it, without the blanks (or zeros) that pad it.
std::string plain_name(std::string_view name) {
    const size_t end = name.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string() : std::string(name.substr(0, end + 1));
}

// The program as the user knows it ("KALVEN.EXE").
std::string shown(std::string_view program) {
    return program.empty() ? std::string("the program") : std::string(program);
}

// How a started program that failed ended ("stopped with exit code 2").
std::string how_it_ended(const process::ChildEnd& end) {
    return end.exited ? "stopped with exit code " + std::to_string(end.code)
                      : "was ended by signal " + std::to_string(end.signal);
}

// One exchange with a console program: the model written to $KALVEN.BIN, the program started
// and waited for, the model read back. The model is read back only from a program that ended
// normally and wrote this run's file; in every other case the model stays as it was before the
// run and the failure is reported (and counted, see failed_runs). True when the model came
// back; its status word is then for the caller to judge.
struct Exchange {
    std::string_view write_note;   // console line before the write (empty: none)
    bool close_box_file = false;   // unit 6 is closed for the program
    std::string_view program;      // empty: nothing may be started (a failed start)
    std::string_view running;      // console line before the start
    std::string_view failure_note; // console line of a failed start, followed by the pause
    std::string_view read_note;    // console line before the read-back (empty: none)
    std::string* said = nullptr;   // gets what the program wrote on its standard error
    // A program of kvd's installation; else started as named, looked for where process::run_child
    // looks (an extra command of the setup file).
    bool installed = true;
    // A program that ended well without writing the model back has failed; else it has left the
    // model as it was, and that is said but not counted.
    bool must_write_back = true;
    // Gets the stop signal that stopped the program (after its step, or at once), 0 when none.
    int* stopped_by = nullptr;
};

// The stop signal that stopped the program run last, 0 when none did.
int g_program_stop = 0;

bool is_stop_signal(int sig) { return sig == SIGINT || sig == SIGTERM || sig == SIGHUP; }

// Says a failed run's line where the listing and standard error keep it, and counts it.
void counted_failure(std::string_view text) {
    ++g_failed_runs;
    console(text);
    (void)fio::write_line(kListingUnit, text);
    fio::flush_all();
    std::fprintf(stderr, "%s\n", with_place(text).c_str());
    std::fflush(stderr);
}

bool exchange_once(const Exchange& x);

// Memory kvd cannot have for the exchange (the model's file, the reading of the program's
// lines) fails the run by name, as a program that ends on it does; the model stays as it was.
bool exchange(const Exchange& x) {
    std::string why;
    try {
        return exchange_once(x);
    } catch (const std::bad_alloc&) {
        why = memory::out_of_memory_line("kvd");
    } catch (const std::system_error& e) {
        if (e.code() != std::errc::resource_unavailable_try_again &&
            e.code() != std::errc::not_enough_memory)
            throw;
        memory::give_back_room();
        const memory::Room room = memory::memory_room();
        why = " ERROR: kvd cannot run " + shown(x.program) + " (" + e.what() + "); " +
              memory::megabytes(room.bytes) + " to be had (" + room.bound + ")";
    }
    failed_run(why);
    report(kMsgError, " " + shown(x.program) + " did not run; the model is kept as it was.");
    return false;
}

bool exchange_once(const Exchange& x) {
    // The folder's exchange files are this run's from before the model is written until the run
    // ends: another run in the folder would otherwise write its own model in between.
    if (const std::string refused = process::hold_folder(); !refused.empty()) {
        failed_run(refused);
        report(kMsgError, " " + shown(x.program) + " is not started; the model is kept as it was.");
        return false;
    }
    // No unit of ours may hold the file while it is rewritten.
    CLOSEFILE(kModelFile);
    (void)fio::close_unit(kModelUnit);
    if (!x.write_note.empty()) console(x.write_note);
    // The file carries a status word that only the program replaces: what comes back with it
    // unchanged was never written back.
    const int32_t before = ENDC;
    ENDC = kStatusNotRun;
    fio::IoStatus written = fio::open_binary(kModelUnit, kModelFile, fio::Status::Rewrite);
    if (written.ok()) {
        (void)WRITEBIN(kModelUnit, 0);
        written = fio::close_unit(kModelUnit);
    }
    ENDC = before;
    if (!written.ok()) {
        failed_run(" ERROR: " + written.message);
        report(kMsgError, " " + shown(x.program) + " is not started; the model is kept as it was.");
        return false;
    }
    if (x.close_box_file) (void)fio::close_unit(kBoxUnit);
    if (!x.running.empty()) console(x.running);

    process::ChildEnd end;
    if (!x.program.empty())
        end = x.installed ? run_installed(x.program) : run_counted(std::string(x.program));
    if (!end.refused.empty()) {
        failed_run(end.refused);
        return false;
    }
    if (!end.started) {
        counted_failure(x.failure_note);
        pause_on_console();
        return false;
    }
    if (!x.read_note.empty()) console(x.read_note);
    // A program a stop signal stopped after a step wrote its files: its model comes back, and its
    // run, which did not end, counts failed. One that a signal ended at once wrote nothing back
    // but the histories of the steps it made.
    const bool stopped_after_step = end.exited && stop_of_exit_code(end.code) != 0;
    // A solver whose iterations did not settle wrote its last iteration back, marked no answer:
    // its exit code and the status word it left say so together (another program's code alone
    // is a failure like any other).
    bool unanswered = false;
    if (end.exited && end.code == kExitNotAnAnswer) {
        (void)fio::close_unit(kModelUnit);
        if (fio::open_binary(kModelUnit, kModelFile, fio::Status::Old, fio::Access::ReadOnly).ok()) {
            int32_t word = 0;
            unanswered = read_status_word(fio::binary_stream(kModelUnit), word) &&
                         word == kStatusNotAnAnswer;
        }
        (void)fio::close_unit(kModelUnit);
    }
    g_program_stop = stopped_after_step ? stop_of_exit_code(end.code)
                     : !end.exited && is_stop_signal(end.signal) ? end.signal
                                                                 : 0;
    if (x.stopped_by) *x.stopped_by = g_program_stop;
    if (!end.ok() && !stopped_after_step && !unanswered) {
        failed_run(" ERROR: " + shown(x.program) + " " +
                   (g_program_stop != 0
                        ? "was ended at once by " + process::signal_name(g_program_stop) +
                              "; the histories hold the steps it made, the model"
                        : how_it_ended(end) + "; the model") +
                   " is kept as it was before the run.");
        program_errors(end.errors);
        return false;
    }
    (void)fio::close_unit(kModelUnit);
    int32_t error = kReadError, status = 0;
    std::string why = "the file is missing";
    if (fio::open_binary(kModelUnit, kModelFile, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        std::FILE* f = fio::binary_stream(kModelUnit);
        const bool marked = read_status_word(f, status);
        if (marked && status == kStatusNotRun) {
            (void)fio::close_unit(kModelUnit);
            const std::string kept = " " + shown(x.program) +
                                     " ended without writing $KALVEN.BIN back; the model is kept "
                                     "as it was.";
            if (!x.must_write_back) {
                report(kMsgInfo, kept);
                return false;
            }
            failed_run(" ERROR:" + kept);
            program_errors(end.errors);
            return false;
        }
        // A model of another problem is another run's, whatever wrote it here.
        std::string problem;
        const std::string ours = plain_name(ProblemName.view());
        if (marked && read_problem_name(f, problem) && plain_name(problem) != ours) {
            (void)fio::close_unit(kModelUnit);
            failed_run(" ERROR: " + shown(x.program) + " handed back the model of problem " +
                       plain_name(problem) + ", not of " + ours +
                       "; the model is kept as it was before the run.");
            return false;
        }
        std::rewind(f);
        READBIN(kModelUnit, error, &why);
    }
    (void)fio::close_unit(kModelUnit);
    if (error != 0) {
        failed_run("Error in reading data from $KALVEN.BIN.");
        report(kMsgError, " " + why + "; the model is kept as it was before the run.");
        return false;
    }
    if (x.said) *x.said = end.errors;
    if (stopped_after_step)
        failed_run(" ERROR: " + shown(x.program) + " was stopped by " +
                   process::signal_name(g_program_stop) +
                   " before its run ended; the model and the histories hold the steps it made.");
    return true;
}

// What stopped a program that ended on Esc: the key, or the stop signal that came to kvd and
// was passed on to it (the program's own status word cannot tell the two apart).
std::string interrupted_by() {
    const int sig = process::stop_signal() != 0 ? process::stop_signal() : g_program_stop;
    return sig != 0 ? "Interrupted by " + process::signal_name(sig) + "." : "Interrupted by Esc.";
}

// The status messages of the tool programs; status 0 shows nothing.
void judge_tool_run(std::string_view read_error) {
    const int32_t status = ENDC;
    if (status == kEsc) {
        report(kMsgError, interrupted_by());
    } else if (status == kReadError) {
        ++g_failed_runs;
        report(kMsgError, read_error);
    } else if (status != 0) {
        report(kMsgError, "Interrupted by a key. Continuing...");
    }
}

std::string& install_folder_setting() {
    static std::string folder = fio::program_folder();
    return folder;
}

// One line of the observation matrix written by the editors; rows are kept within the matrix.
int32_t editor_rows() { return std::clamp<int32_t>(STEP, 1, kMaxObsRows); }

// Reads at most n rows of ten values back; the number before them when numbered. A row that
// cannot be read whole stops the reading and keeps its old values.
void read_matrix_back(std::string_view file, int32_t n, bool numbered) {
    if (!fio::open_text(kModelUnit, file, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        (void)fio::close_unit(kModelUnit);
        return;
    }
    for (int32_t i = 1; i <= n; ++i) {
        float v[10];
        int32_t index = 0;
        const fio::IoStatus st = numbered ? fio::read_list(kModelUnit, index, std::span<float>(v))
                                          : fio::read_list(kModelUnit, std::span<float>(v));
        if (!st.ok()) break;
        for (int32_t c = 1; c <= 10; ++c) MOP(i, c) = v[c - 1];
    }
    (void)fio::close_unit(kModelUnit);
}

void view(const std::string& file) { (void)start_viewer(file); }

// The rows 1..n of the observation matrix written whole for the user's editor, a row by
// write_row. A file that cannot be written keeps what it held and is not this matrix: the editor
// is not started on it and nothing is read back (said, and counted as a fault of the command).
template <class WriteRow>
bool write_for_editor(std::string_view file, int32_t n, WriteRow write_row) {
    if (const std::string refused = process::hold_folder(); !refused.empty()) {
        report_fault(refused + "; the editor is not started.");
        return false;
    }
    (void)fio::close_unit(kModelUnit);
    fio::IoStatus st = fio::open_text(kModelUnit, file, fio::Status::Rewrite);
    if (st.ok()) {
        for (int32_t i = 1; i <= n; ++i) write_row(i);
        st = fio::close_unit(kModelUnit);
    }
    if (st.ok()) return true;
    report_fault(" ERROR: " + st.message + "; the editor is not started.");
    return false;
}

} // namespace

LauncherServices& launcher_services() {
    static LauncherServices services;
    return services;
}

const std::string& install_folder() { return install_folder_setting(); }

void set_install_folder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    install_folder_setting() = std::move(folder);
}

void set_install_prefix(std::string prefix) { install_folder_setting() = std::move(prefix); }

int32_t failed_runs() { return g_failed_runs + core::programs_failed(); }

void count_refused_run() { ++g_refused_runs; }

int32_t refused_runs() { return g_refused_runs; }

int start_installed(std::string_view program, std::initializer_list<std::string_view> reads_back) {
    std::vector<FileStamp> before;
    for (std::string_view file : reads_back) before.push_back(stamp(file));
    const process::ChildEnd end = run_installed(program);
    if (!end.refused.empty()) {
        failed_run(end.refused);
        return kNotStarted;
    }
    if (!end.started) {
        failed_run(" ERROR: " + shown(program) + " cannot be started.");
        return kNotStarted;
    }
    if (!end.ok()) {
        failed_run(" ERROR: " + shown(program) + " " + how_it_ended(end) + ".");
        program_errors(end.errors);
        return end.code;
    }
    size_t k = 0;
    for (std::string_view file : reads_back) {
        if (written_since(before[k++], stamp(file))) continue;
        failed_run(" ERROR: " + shown(program) + " ended without writing " + std::string(file) +
                   "; what the folder holds of it is not this run's and is not read.");
        program_errors(end.errors);
        return kNotWritten;
    }
    return 0;
}

bool run_setup_program(const std::string& program) {
    const std::string fails = " ERROR: " + program + " cannot be started.";
    std::string said;
    // The run itself is told by the program's own console lines.
    Exchange x{"", false, program, "", fails, ""};
    x.said = &said;
    x.installed = false;
    // A site's own program may only read the model.
    x.must_write_back = false;
    if (!exchange(x)) return false;
    // What a program that ended well says on its standard error (a warning) is kept too.
    for (const std::string& line : lines_said(said)) {
        console(line);
        (void)fio::write_line(kListingUnit, line);
    }
    return true;
}

std::string batch_account(std::string_view file) {
    const LineAccount lines = line_account();
    const auto count = [](int32_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return " End of " + std::string(file) + ": " + count(lines.run, "line", "lines") + " run, " +
           std::to_string(lines.refused) + " refused, " +
           count(warning_count(), "warning", "warnings") + ", " +
           count(programs_started(), "program", "programs") + " started, " +
           std::to_string(failed_runs()) + " failed";
}

void KALVEN() {
    const float* box = &word_ref<float>(kBoxGrid);
    (void)fio::write_fmt(kListingUnit, "(' KALVEN: XBOX',2E10.3,I5,' YBOX',2E10.3,I5)", box[0],
                         box[2], geti(kBoxGrid + 3), box[4], box[6], geti(kBoxGrid + 7));
    const std::string_view keyword = Keyword.view();
    Exchange x{" Writing database to KALVEN.BIN",
               true,
               "KALVEN.EXE",
               " Running KALVEN.EXE (single precision frontal solver)",
               " KALVEN.EXE fails. PAUSE...",
               " Reading results from $KALVEN.BIN"};
    if (keyword == "DSOLVE") {
        x.program = "KALVEND.EXE";
        x.running = " Running KALVEND.EXE (double precision frontal solver)";
    } else if (keyword == "PSOLVE") {
        x.program = "KALVENP.EXE";
        x.running = " Running KALVENP.EXE (single precision frontal solver with particles)";
    }
    // A run that is rejected leaves the result histories as they were, as it leaves the model:
    // a solver killed after it put them in place would otherwise leave the two disagreeing.
    fio::KeptFiles histories;
    for (const char* ext : {".OUT", ".TEP"}) (void)histories.keep(ProblemName.trimmed() + ext);
    // A solver that ended well says on its standard error how accurate its answers are.
    std::string said;
    x.said = &said;
    int stopped = 0;
    x.stopped_by = &stopped;
    const bool back = exchange(x);
    MenuMode = 1;
    if (!back) {
        // A solver that a signal ended at once put the histories of its steps in place: a stop,
        // however it came, keeps every step made.
        if (stopped != 0)
            histories.release();
        else if (const fio::IoStatus st = histories.put_back(); !st.ok())
            report(kMsgError, " ERROR: " + st.message);
        return;
    }
    for (const std::string& line : lines_said(said)) {
        console(line);
        (void)fio::write_line(kListingUnit, line);
    }
    const int32_t status = ENDC;
    if (status == kEsc) {
        report(kMsgInfo, interrupted_by());
    } else if (status == kReadError) {
        ++g_failed_runs;
        report(kMsgInfo, "Error in reading data from $KALVEN.BIN.");
    } else if (status == kStatusNotAnAnswer) {
        failed_run(" ERROR: the run ended without an answer (see KALVEN.OUT)." +
                   std::string(kNotAnAnswerNote));
    } else if (status != 0) {
        report(kMsgInfo, "Error (see KALVEN.OUT) or interrupted by a key.");
    } else {
        if (launcher_services().checkres) launcher_services().checkres();
        (void)fio::write_fmt(kConsoleUnit, "(' Calculated POWERS(Elect,Flow,Therm)=',3E11.4)",
                             float(words::POWER(1)), float(words::POWER(2)),
                             float(words::POWER(3)));
    }
}

void TELVAR() {
    if (words::FAST() == 1) {
        // The runner of the program, run in this process: a program started as the others.
        if (launcher_services().telvar_in_process) {
            count_program_start();
            launcher_services().telvar_in_process();
        }
        return;
    }
    const std::string running = " Running TELVAR.EXE with keyword " + std::string(Keyword.view());
    if (exchange({" Writing database to $KALVEN.BIN", false, "TELVAR.EXE", running,
                  " TELVAR.EXE fails. PAUSE...", " Reading results from $KALVEN.BIN"}))
        judge_tool_run("Error in reading data from $KALVEN.BIN");
}

void BRAXEL() {
    if (exchange({" Writing database to $KALVEN.BIN", true, "BRAXEL.EXE", " Running BRAXEL.EXE",
                  " BRAXEL.EXE fails. PAUSE...", " Reading results from $KALVEN.BIN"}))
        judge_tool_run("Error in reading data from $KALVEN.BIN.");
    // Whatever the run did, the point-location routines read the box file from unit 6.
    (void)open_box_file(kBoxUnit);
}

void DORVEX() {
    const int32_t item = 2 * ItemInt(5) + 6;
    const int32_t option = ItemInt.in_range(item) ? ItemInt(item) : 0;
    Exchange x{" Writing database to $KALVEN.BIN", true, "", "", " DORVEX.EXE fails. PAUSE...",
               " Reading results from $KALVEN.BIN"};
    if (option <= 0) {
        x.program = "DORVEX.EXE";
        x.running = " Running DORVEX.EXE";
    } else if (option <= kMaxRowOption) {
        x.program = "DORVEX1.EXE";
        x.running = " Running DORVEX1.EXE";
    }
    if (exchange(x)) judge_tool_run("Error in reading data from $KALVEN.BIN.");
}

void MOBREX() {
    static constexpr struct {
        std::string_view keyword, program;
    } kMeshPrograms[] = {
        {"MCT   ", "GRELTAN"}, {"MPT   ", "PELDRIN"}, {"MND   ", "ZENTIK"}, {"MRG   ", "VOSKAM"}};
    std::string program, running;
    for (const auto& m : kMeshPrograms)
        if (Keyword.view() == m.keyword) program = std::string(m.program) + ".EXE";
    if (!program.empty()) running = " Running " + program;
    if (exchange({" Writing database to $KALVEN.BIN", false, program, running,
                  " MOBX....EXE fails. PAUSE...", " Reading results of meshing from $KALVEN.BIN"}))
        judge_tool_run("Error in reading data from $KALVEN.BIN.");
}

int start_viewer(std::string_view file) {
    std::string editor;
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* v = std::getenv(name);
        if (v && *v && editor.empty()) editor = v;
    }
    if (editor.empty()) editor = "xdg-open";
    // The editor may carry its own options ("code -w"); the file comes last, quoted.
    const size_t cut = editor.find(' ');
    const std::string program = editor.substr(0, cut);
    std::string line = cut == std::string::npos ? std::string() : editor.substr(cut + 1) + " ";
    line.append(1, '"').append(file).append(1, '"');
    return process::run_program(program, line);
}

void MOBXOPED(int32_t) {
    const int32_t n = editor_rows();
    const bool written = write_for_editor("$MOPED.TXT", n, [](int32_t i) {
        float row[10];
        for (int32_t c = 1; c <= 10; ++c) row[c - 1] = MOP(i, c);
        (void)fio::write_fmt(kModelUnit, "(I5,10E12.4)", i, std::span<const float>(row));
    });
    if (!written) return;
    view("$MOPED.TXT");
    read_matrix_back("$MOPED.TXT", n, true);
}

void RUNEXCEL(int32_t) {
    const int32_t n = editor_rows();
    const bool written = write_for_editor("$EXCEL.TXT", n, [](int32_t i) {
        std::string line;
        for (int32_t c = 1; c <= 10; ++c)
            line.append(1, '\t').append(fio::fmt("(E11.3)", MOP(i, c)));
        (void)fio::write_line(kModelUnit, line);
    });
    if (!written) return;
    view("$EXCEL.TXT");
    read_matrix_back("$EXCEL.TXT", n, false);
}

void RUNOUT(int32_t) { view(ProblemName.trimmed() + ".OUT"); }
void RUNTEP(int32_t) { view(ProblemName.trimmed() + ".TEP"); }
void RUNJOU(int32_t) { view("$KALVEN.OUT"); }
void RUNREG(int32_t) { view("ZOBRIN.OUT"); }
void RUNREG2(int32_t) { view("ZOBRIN2.OUT"); }

} // namespace korvid::cmdline
