// WRITEB, READB, NAMEPR, WRITE, READ, READTS, REOMAT, OPEN, MOP and CLOSE: the model written and
// read under a name, the ASCII model files by type, imports, and the batch units.
#include "core/unit_numbers.hpp"
#include "executor/ascii_model_files.hpp"
#include "executor/cfd_exchange.hpp"
#include "executor/file_names.hpp"
#include "executor/fopen.hpp"
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/kept_copies.hpp"
#include "core/builtin_functions.hpp"
#include "core/catalogue.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/file_lookup.hpp"
#include "executor/geometric_model.hpp"
#include "platform/fio/units.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace korvid::executor {

using namespace korvid::core;
using cmdline::kConsoleUnit;
using cmdline::trim_right;

namespace {

constexpr int32_t kMopUnit = 7;
using core::units::kDataFile;
constexpr size_t kDataNameLength = 20;

void console(std::string_view text) { (void)fio::write_line(kConsoleUnit, text); }

// Item k as typed, without leading and trailing blanks.
std::string trimmed_text(int32_t k) {
    std::string_view t = trim_right(executor::item_text(k));
    const size_t b = t.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(t.substr(b));
}

// Item k names the file (or the problem) the command works on; an empty item names none, and
// is said.
bool names_file(int32_t k, std::string_view instead) {
    if (!trimmed_text(k).empty()) return true;
    core::item_names_nothing(k, "file", instead);
    return false;
}

// Problem name := the first 8 characters of item k; returns it trimmed.
std::string name_problem(int32_t k) {
    ProblemName.set(trimmed_text(k).substr(0, ProblemName.len));
    return ProblemName.trimmed();
}

// The data-file name := item k cut to its field; returns it.
std::string data_file_name(int32_t k) {
    std::string name = trimmed_text(k).substr(0, kDataNameLength);
    FileMask.set(name);
    return name;
}

// A file written whole that could not be put in place: the old file of the name stays.
void report_unwritten(const fio::IoStatus& st) {
    if (st.ok()) return;
    core::report_fault(" ERROR: " + st.message + "; the file keeps what it held.");
}

// A model file written over is kept first: the model it held may be the only copy of a day's
// work (the model READB read, a snapshot of an earlier session). One this run wrote itself and
// that is as it wrote it holds what the session's journal makes again, and is not kept: a
// loop that writes its model each pass keeps the file it found, not a copy a pass.
struct Written {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec changed;
};
std::map<std::string, Written>& written_here() {
    static std::map<std::string, Written> files;
    return files;
}
std::optional<Written> stamp_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Written{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}
bool written_by_this_run(const std::string& path) {
    const auto known = written_here().find(path);
    const std::optional<Written> now = stamp_of(path);
    if (known == written_here().end() || !now) return false;
    const Written& w = known->second;
    return w.device == now->device && w.inode == now->inode && w.size == now->size &&
           w.changed.tv_sec == now->changed.tv_sec && w.changed.tv_nsec == now->changed.tv_nsec;
}

// The model file is written whole: an old file of the name stays as it was until the new one
// is complete, and stays for good when it cannot be written.
void writeb(std::string_view, int32_t) {
    if (!names_file(1, "nothing is written")) return;
    const std::string name = name_problem(1) + ".BIN";
    console(" Writing database to " + name);
    (void)fio::close_unit(kDataFile);
    if (const std::optional<std::string> old = fio::find_in_current(name);
        old && !written_by_this_run(*old)) {
        const cmdline::KeptCopy kept = cmdline::keep_bytes(*old);
        if (!kept.error.empty()) {
            core::report_fault(" ERROR: " + name + " is not written: " + kept.error +
                               "; the file keeps what it held.");
            return;
        }
        if (kept.kept) console(" The old " + name + " is kept in " + kept.name);
    }
    fio::IoStatus st = fio::open_binary(kDataFile, name, fio::Status::Rewrite);
    if (st.ok()) {
        (void)WRITEBIN(kDataFile, item_whole(2), CompactReader::AnyReader);
        st = fio::close_unit(kDataFile);
    }
    report_unwritten(st);
    if (const std::optional<std::string> made = fio::find_in_current(name); st.ok() && made)
        if (const std::optional<Written> w = stamp_of(*made)) written_here()[*made] = *w;
}

// A file that cannot be read is refused whole, with what is wrong with it; the model stays,
// and so does the problem's name: results go on under the name of the model that is there.
void readb(std::string_view, int32_t) {
    if (!names_file(1, "the model is kept as it was")) return;
    // The name of the file WRITEB wrote, given whole, is that model's name.
    std::string typed = trimmed_text(1);
    if (typed.size() > 4 && core::upper_ascii(typed.substr(typed.size() - 4)) == ".BIN")
        typed.resize(typed.size() - 4);
    const std::string name = typed.substr(0, size_t(ProblemName.len));
    const std::string file = name + ".BIN";
    (void)fio::close_unit(kDataFile);
    const fio::IoStatus opened =
        fio::open_binary(kDataFile, file, fio::Status::Old, fio::Access::ReadOnly);
    if (!opened.ok()) {
        (void)fio::close_unit(kDataFile);
        core::report_fault(" ERROR: " + file + " is not read: " +
                           (names_a_folder(file) ? std::string("it is a folder, not a file")
                            : opened.code == fio::kIoNoFile ? std::string("there is no such file")
                                                            : opened.message) +
                           "; the model is kept as it was.");
        return;
    }
    int32_t error = 0;
    std::string why;
    READBIN(kDataFile, error, &why);
    if (error != 0) {
        message(kMsgError, " " + file + " refused: " + why);
        core::report_fault(" ERROR: " + file + " is not read: " + why +
                           "; the model is kept as it was.");
        (void)fio::write_fmt(kConsoleUnit, "(' Failed. Inconsistent database',I12)", error);
    } else {
        ProblemName.set(name);
        console(" Reading [" + ProblemName.trimmed() + ".bin] completed.");
        // The model's values and box grid are now those the file kept.
        core::set_solve_failure({});
        core::set_box_failure({});
    }
    (void)fio::close_unit(kDataFile);
}

void namepr(std::string_view, int32_t) {
    if (names_file(1, "the problem keeps its name")) (void)name_problem(1);
}

void write_command(std::string_view, int32_t) {
    if (!names_file(2, "nothing is written")) return;
    (void)name_problem(2);
    geometry::names_in_range(1, item_whole(1), 1, 7, "file kind", "nothing is written");
    static constexpr struct {
        const char* extension;
        void (*writer)(int32_t);
    } kWriters[] = {{".NOD", WRNOD}, {".ELE", WRELE}, {".GRP", WREGROUP}, {".EPA", WREPAR},
                    {".PCS", WPCS},  {".DAT", WRDAT}, {".TXT", nullptr}};
    const int32_t type = item_whole(1);
    if (type >= 1 && type <= 7) {
        const auto& w = kWriters[type - 1];
        const std::string file = trimmed_text(2) + w.extension;
        (void)fio::close_unit(kDataFile);
        const fio::IoStatus opened = fio::open_text(kDataFile, file, fio::Status::Rewrite);
        if (!opened.ok()) {
            // Nothing was written: no closing line for a file that was never open.
            core::report_fault(" ERROR: " + file + " is not written: " + opened.message);
            return;
        }
        if (w.writer) {
            w.writer(kDataFile);
        } else if (const int32_t k = item_whole(3); k >= 2 && k <= 10) {
            // A column beyond the matrix leaves the file empty, as the time column does.
            (void)fio::write_fmt(kDataFile, "(' t[s]     C',I1)", k - 1);
            WRTC(kDataFile, k);
        }
    }
    fio::FINQUIRE(kDataFile, std::span<char>(StartFile.ptr(), size_t(StartFile.len)));
    console(", file [" + StartFile.trimmed() + "] is closed.");
    report_unwritten(fio::close_unit(kDataFile));
}

void read_command(std::string_view, int32_t) {
    if (!names_file(2, "nothing is read")) return;
    (void)fio::close_unit(kDataFile);
    const std::string name = data_file_name(2);
    if (!open_input(kDataFile, name)) return;
    geometry::names_in_range(1, item_whole(1), 1, 11, "file kind", "nothing is read");
    const auto I = [](int32_t k) { return item_whole(k); };
    switch (I(1)) {
    case 1:
        RENOD(kDataFile);
        break;
    case 2:
        RELE(kDataFile);
        break;
    case 3:
        REGROUP(kDataFile);
        break;
    case 4:
        RELPAR(kDataFile);
        break;
    case 5:
        RPCS(kDataFile);
        break;
    case 6:
        REDAT(kDataFile);
        break;
    case 7:
        READCO(kDataFile, I(3), I(4), I(5), I(6), I(7));
        break;
    case 8:
        READTC(kDataFile, I(3), I(4), I(5), I(6));
        break;
    case 9:
        READCOSM(kDataFile);
        break;
    case 10:
        READPATR(kDataFile);
        break;
    case 11:
        READCONC(kDataFile, I(3), I(4));
        break;
    default:
        break;
    }
    (void)fio::close_unit(kDataFile);
}

void readts(std::string_view, int32_t) {
    if (!names_file(1, "nothing is read")) return;
    (void)fio::close_unit(kDataFile);
    std::string name = data_file_name(1);
    const int32_t kind = std::max(1, item_whole(3));
    FILINUM(name, item_whole(2));
    FileMask.set(name);
    if (!open_input(kDataFile, name)) return;
    const std::string_view dof = kind <= DOFNAM.count ? DOFNAM.view(kind) : "    ";
    console(" Opening file [" + name + "] and importing " + std::string(dof));
    READCONC(kDataFile, kind, item_whole(4));
    (void)fio::close_unit(kDataFile);
}

void reomat_command(std::string_view, int32_t) {
    const int32_t first = item_whole(3), n = item_whole(4);
    if (first <= 0 || n <= 0 || n > 10) {
        core::report_fault(" Wrong no of columns or first row index");
        return;
    }
    (void)fio::close_unit(kDataFile);
    const std::string name = data_file_name(1);
    if (!open_input(kDataFile, name, false)) return;
    int32_t table[10], matrix[10];
    for (int32_t k = 1; k <= n; ++k) {
        table[k - 1] = item_whole(2 * k + 3);
        matrix[k - 1] = item_whole(2 * k + 4);
    }
    REOMAT(kDataFile, table, matrix, n, item_whole(2), first);
    (void)fio::close_unit(kDataFile);
}

// The first lines of the file are shown; the unit is then read from its start.
void open_and_show(int32_t unit, int32_t item) {
    (void)fio::close_unit(unit);
    std::string name = trimmed_text(item);
    FOPEN(unit, name);
    request_plot("SHOWBEG", unit);
    (void)fio::rewind(unit);
}

void open_command(std::string_view, int32_t) {
    const int32_t unit = item_whole(1);
    if (unit <= 0 || unit == kConsoleUnit) {
        core::report_fault(" This unit cannot be opened as a batch");
        return;
    }
    if (const std::string_view kept = unit_kept_by_kvd(unit); !kept.empty()) {
        core::report_fault(" This unit cannot be opened as a batch: it holds " + std::string(kept));
        return;
    }
    // Every window of kvd is refused like the console: a file opened on its unit would take the
    // lines the window writes in place of its own text.
    if (fio::is_sink(unit)) {
        core::report_fault(" This unit cannot be opened as a batch");
        return;
    }
    if (names_file(2, "nothing is opened")) open_and_show(unit, 2);
}

void mop_command(std::string_view, int32_t) {
    if (names_file(1, "nothing is opened")) open_and_show(kMopUnit, 1);
}

// The files kvd writes or runs on a unit of its own end when their unit is closed: the journal,
// the listing, the record file, the command file or macro that runs, a window's text. Those
// are refused by name; kvd's other units (the model file, the box file) are opened again as
// they are needed.
bool ends_kvds_file(int32_t unit) {
    using namespace core::units;
    for (const int32_t own : {kSession, kBatch, kMacro, kRecord, kListing})
        if (unit == own) return fio::is_open(unit);
    return fio::is_sink(unit);
}

void close_command(std::string_view, int32_t) {
    const int32_t unit = item_whole(1);
    if (unit <= 0 || unit == kConsoleUnit) {
        core::report_fault(" Closing this unit is not allowed");
        return;
    }
    if (ends_kvds_file(unit)) {
        const std::string_view kept = unit_kept_by_kvd(unit);
        core::report_fault(" Closing this unit is not allowed: it holds " +
                           (kept.empty() ? std::string("a window of kvd") : std::string(kept)));
        return;
    }
    (void)fio::close_unit(unit);
    request_plot("SHOWUNIT", kConsoleUnit);
}

} // namespace

void install_model_file_bodies() {
    set_body(Body::WRITEB, writeb);
    set_body(Body::READB, readb);
    set_body(Body::NAMEPR, namepr);
    set_body(Body::WRITE, write_command);
    set_body(Body::READ, read_command);
    set_body(Body::READTS, readts);
    set_body(Body::REOMAT, reomat_command);
    set_body(Body::OPEN, open_command);
    set_body(Body::MOP, mop_command);
    set_body(Body::CLOSE, close_command);
}

} // namespace korvid::executor
