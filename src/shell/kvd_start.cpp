// kvd from its arguments to its exit status: its own options, the refusals made before anything
// is made, the signals and write failures, a batch's transcript on standard output, the faces
// it draws in, the window shell's run and the status a script reads.
#include "shell/kvd_start.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "executor/file_names.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "platform/memory/memory_room.hpp"
#include "platform/process/process.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/startup.hpp"
#include "shell/window_table.hpp"

#if KORVID_OWN_FONTS
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace korvid::shell {

namespace {

constexpr const char* kUsage = "usage: kvd [problem [command-file]]\n";

// A command-file argument as kvd takes it: without the blanks around it.
std::string plain_argument(const char* arg) {
    std::string name(arg);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
    return name;
}

void print_help() {
    std::fputs(kUsage, stdout);
    std::fputs("  problem        the problem's name, at most 8 characters and no folder; its\n"
               "                 files (problem.DBG, problem.SES, ...) are made in the current\n"
               "                 folder. Asked for when not given.\n"
               "  command-file   run as a batch; kvd ends when it has run\n"
               "  -h, --help     this text\n"
               "  --version      the version\n",
               stdout);
}

// kvd's own options, answered before any window opens: the usage and the version end the
// program well; an unknown option, a problem name that is not plain (the problem's files would
// otherwise be named after it) or an argument beyond the command file is refused (exit code 2).
// nullopt: kvd starts.
std::optional<int> answer_options(int argc, char** argv, const char* version) {
    if (argc < 2) return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "-h" || first == "--help") {
        print_help();
        return 0;
    }
    if (first == "--version") {
        std::printf("kvd (KORVID) %s\n", version);
        return 0;
    }
    // A third argument would be dropped without a word: a batch given it would not run what
    // its caller meant.
    const std::string refused = first.size() > 1 && first.front() == '-'
                                    ? " ERROR: unknown option " + std::string(first)
                                : argc > 3 ? " ERROR: kvd takes a problem and a command file; " +
                                                 std::string(argv[3]) + " is one argument too many"
                                           : refused_problem_name(first);
    if (refused.empty()) return std::nullopt;
    std::fprintf(stderr, "%s\n%s", refused.c_str(), kUsage);
    return 2;
}

namespace fio = korvid::fio;

// The faces kvd draws in (Liberation, DejaVu Sans) are read from the folders the set-up installs
// them in, not through the machine's whole font configuration: reading that is most of a short
// batch's start and grows with every font package installed, and the faces found would depend
// on it. A configuration the user names (FONTCONFIG_FILE, FONTCONFIG_PATH) is kept, and so is
// the machine's when those folders are not there.
void use_own_fonts() {
#if KORVID_OWN_FONTS
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) return;
    std::string xml = "<fontconfig>";
    for (const char* dir :
         {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/dejavu"}) {
        if (access(dir, R_OK | X_OK) != 0) return;
        xml += std::string("<dir>") + dir + "</dir>";
    }
    xml +=
        "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
        "</fontconfig>";
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    // Made current, it is the one the window shell's font lookup finds: the default
    // configuration is then never read.
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                       FcFalse))
        (void)FcConfigSetCurrent(config);
    FcConfigDestroy(config);
#endif
}

// A batch's standard output holds the console's lines, once. The programs kvd starts show their
// lines in the console as they come, and the process layer passes them to our standard output too:
// while one runs (from the first look at its keys to the give-back of those it did not read, both
// on this thread around the run), our standard output is set aside and the transcript writes the
// program's lines itself. A tool's count of its progress (a line per element) is left out unless
// KORVID_VERBOSE is set.
struct Transcript {
    int real = -1;  // our standard output, kept aside while a program runs
    int muted = -1; // where the programs' own copy goes meanwhile
    bool program = false;
    bool verbose = false;
    std::string line;
};

Transcript& transcript() {
    static Transcript t;
    return t;
}

bool progress_line(std::string_view line) {
    return line.find("Processed element:") != std::string_view::npos;
}

void write_whole(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(size_t(n));
    }
}

void transcribe(std::string_view text, bool end_line) {
    Transcript& t = transcript();
    t.line += text;
    if (!end_line) return;
    if (t.verbose || !progress_line(t.line)) {
        t.line += '\n';
        if (t.program)
            write_whole(t.real, t.line);
        else
            std::fwrite(t.line.data(), 1, t.line.size(), stdout);
    }
    t.line.clear();
}

std::string take_keys() {
    Transcript& t = transcript();
    if (!t.program) {
        std::fflush(stdout);
        ::dup2(t.muted, STDOUT_FILENO);
        t.program = true;
    }
    return korvid::winshell::take_program_keys();
}

void give_back_keys(const std::string& unread) {
    Transcript& t = transcript();
    if (t.program) {
        ::dup2(t.real, STDOUT_FILENO);
        t.program = false;
    }
    korvid::winshell::give_back_program_keys(unread);
}

// A batch (a command file given) writes the console's lines on standard output; false when the
// descriptors it needs cannot be had (the programs' lines are then passed on as they come).
bool transcribe_console() {
    Transcript& t = transcript();
    t.real = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    t.muted = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (t.real < 0 || t.muted < 0) return false;
    const char* verbose = std::getenv("KORVID_VERBOSE");
    t.verbose = verbose && *verbose && std::string_view(verbose) != "0";
    set_console_transcript(transcribe);
    cmdline::launcher_services().program_keys = {take_keys, give_back_keys};
    return true;
}

// A journal, listing or log that can no longer be written is reported at once: in the message
// window, on the console and in the listing (where the listing itself is not the file that
// failed), and on standard error, which is all a batch run leaves when nobody watches its
// windows.
void report_write_failure(const std::string& failure) {
    const std::string line = " ERROR: " + failure;
    korvid::core::message(korvid::core::kMsgError, line);
    if (fio::is_sink(cmdline::kConsoleUnit)) (void)fio::write_line(cmdline::kConsoleUnit, line);
    if (fio::is_open(cmdline::kListingUnit) && !fio::is_sink(cmdline::kListingUnit))
        (void)fio::write_line(cmdline::kListingUnit, line);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// A batch whose command file is not there cannot start: it is refused before anything is made
// (the problem's listing and session file, the exchange files), as a refused option is.
bool command_file_missing(int argc, char** argv) {
    if (argc < 3) return false;
    const std::string name = plain_argument(argv[2]);
    if (name.empty()) return false;
    // A folder of that name, or a file that cannot be read, cannot be run either.
    std::string why;
    if (const std::optional<std::string> found = fio::find_existing(name)) {
        if (std::FILE* f = std::fopen(found->c_str(), "rb")) {
            char c;
            const bool readable = std::fread(&c, 1, 1, f) == 1 || std::feof(f);
            std::fclose(f);
            if (readable) return false;
        }
        why = std::string(": ") + std::strerror(errno);
    } else if (executor::names_a_folder(name)) {
        why = ": it is a folder, not a file";
    }
    std::fprintf(stderr, " ERROR: the command file %s cannot be opened%s; nothing of it ran.\n",
                 name.c_str(), why.c_str());
    return true;
}

// Memory that a line could not have (its mesh drawn, its model read) ends the run there, said as
// a fault of the line, and a batch still ends with its account: a script that runs many cases
// reads that line first. The room set aside at the start, given back now, makes these lines.
// The account of the batch (none for typed lines): on standard error, and on the console and in
// the listing where they are open.
void say_account(const std::string& batch, bool in_files = true) {
    if (batch.empty()) return;
    const std::string account = cmdline::batch_account(batch);
    if (in_files && fio::is_sink(cmdline::kConsoleUnit))
        (void)fio::write_line(cmdline::kConsoleUnit, account);
    if (in_files && fio::is_open(cmdline::kListingUnit))
        (void)fio::write_line(cmdline::kListingUnit, account);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", account.c_str());
    std::fflush(stderr);
}

int end_without_memory(const std::string& batch) {
    korvid::core::report_fault(memory::out_of_memory_line("kvd") + " The run stops here.");
    say_account(batch);
    fio::close_all_files();
    return 1;
}

} // namespace

int run_kvd(int argc, char** argv, const KvdProgram& program) {
    if (const std::optional<int> answered = answer_options(argc, argv, program.version))
        return *answered;
    if (command_file_missing(argc, argv)) return 1;
    const std::string batch_file = argc >= 3 ? plain_argument(argv[2]) : std::string();
    // A limit of memory that leaves no room for the model: nothing can run, as said, with the
    // account of a batch, before anything is made.
    if (!korvid::core::area_taken()) {
        memory::say_no_room("kvd", "its model", double(korvid::core::area_bytes()));
        say_account(batch_file);
        return 1;
    }
    // A file that grows past the file-size limit fails its write (EFBIG), which is reported like
    // any failed write, instead of ending kvd without a word. The programs kvd starts inherit
    // this: a write of theirs past the limit fails as on a full disk, and they say so.
    std::signal(SIGXFSZ, SIG_IGN);
    korvid::process::set_arguments(argc, argv);
    // A batch stopped by SIGINT, SIGTERM or SIGHUP ends as Esc ends it: the line that runs
    // (and the program it started, which gets the signal too) ends its step, the command file
    // stops after it, and the account is written. A second signal ends kvd at once. kvd
    // waiting for typed lines has no step to end and ends at once, unless a program it started
    // runs: that one ends its step, the model comes back, and then kvd ends.
    if (argc >= 3)
        korvid::process::take_stop_signals();
    else
        korvid::process::take_stop_signals_while_programs_run();
    fio::set_write_failure_hook(report_write_failure);
    // A batch's caller reads its standard error: every line that did not do what it says is
    // there too, with its line of the file.
    korvid::core::set_faults_to_standard_error(true);
    // The session file and the listing take a command file's lines by the thousand: they are
    // written behind and written out whenever kvd waits for the user, starts a program (the
    // process layer flushes every unit first) or ends.
    fio::set_write_behind(cmdline::kSessionUnit, true);
    fio::set_write_behind(cmdline::kListingUnit, true);
    korvid::winshell::set_wait_hook([] { fio::flush_all(); });
    // A key pressed in kvd's windows while a console program runs is that program's.
    cmdline::launcher_services().program_keys = {korvid::winshell::take_program_keys,
                                                 korvid::winshell::give_back_program_keys};
    if (argc >= 3) (void)transcribe_console();
    use_own_fonts();
    // The program thread decides whether the command file goes on after a line: the stop
    // signals are its own, not the window threads'.
    korvid::process::hold_stop_signals(true);
    // An end on memory outside any line (the window shell's threads) still says the account.
    static std::string g_batch;
    g_batch = batch_file;
    korvid::process::set_last_words([] { say_account(g_batch, false); });
    bool ran = false;
    const int code = korvid::winshell::run(argc, argv, [&program, &batch_file, &ran] {
        ran = true;
        korvid::process::hold_stop_signals(false);
        program.install_menus();
        try {
            return MAIN_KORVID();
        } catch (const std::bad_alloc&) {
            return end_without_memory(batch_file);
        }
    });
    // The window shell refused to start (it could not have its threads): the batch's account
    // says that nothing of it ran.
    if (!ran && code != 0) say_account(batch_file, false);
    // One that came while the program thread ended is taken now.
    korvid::process::hold_stop_signals(false);
    fio::close_all_files();
    korvid::process::let_folder_go();
    std::fflush(stdout);
    // A script that runs many cases must tell a session in which a started program failed or a
    // solve was refused, whose journal or listing could not be written, or (a batch) a command
    // was given what it cannot use. A person at the prompt sees each mistake said and types
    // again: a typed session's status says how its programs ended.
    const bool batch = argc >= 3;
    const bool failed = cmdline::failed_runs() > 0 || cmdline::refused_runs() > 0 ||
                        fio::failed_writes() > 0 || (batch && korvid::core::fault_count() > 0);
    // Stopped by a signal: the status a shell gives a program that signal ended.
    if (const int sig = korvid::process::stop_signal(); sig != 0) return 128 + sig;
    return code == 0 && failed ? 1 : code;
}

} // namespace korvid::shell
