// FOPEN, FILINUM and LINETAB.
#include "executor/file_names.hpp"

#include "executor/file_records.hpp"

#include "core/command_faults.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"

#include "core/unit_numbers.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace korvid::executor {

using file_io::console_line;

namespace {

constexpr size_t kNameField = 20;

bool typed_name(std::string& name) {
    file_io::console_open(" File name: ");
    std::string line;
    if (!fio::read_line(file_io::kConsole, line).ok()) return false;
    const size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    name = line.substr(b);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return true;
}

FileChooser g_chooser = typed_name;

// The working name in its 20-character field, as the messages show it.
std::string field20(const std::string& name) {
    std::string f = name;
    f.resize(kNameField, ' ');
    return f;
}

// A file that is open on some unit is closed there, so that no file is on two units; but a file
// kvd keeps on a unit of its own (the session file, the listing, the command file that runs, a
// macro, the record file) is never taken from it: closing it would end the journal or the run
// without a word. False, said as a fault of the line, for such a file.
bool release(std::string_view path, int32_t IU) {
    const fio::FileInquiry q = fio::inquire(path);
    if (!q.opened || q.unit == IU) return true;
    const std::string_view kept = unit_kept_by_kvd(q.unit);
    if (!kept.empty() && q.unit != core::units::kDataFile) {
        const size_t cut = q.path.find_last_of('/');
        core::report_fault(" ERROR: " +
                           (cut == std::string::npos ? q.path : q.path.substr(cut + 1)) +
                           " is " + std::string(kept) + ", open on unit " +
                           std::to_string(q.unit) + ": it is not opened on unit " +
                           std::to_string(IU) + " (the file stays as it is)");
        return false;
    }
    (void)fio::close_unit(q.unit);
    return true;
}

// Why an existing file cannot be opened here (it is a folder, it may not be read), or empty.
std::string unopenable(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "it is a folder, not a file";
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return {};
}

// The name without leading blanks, cut to its 20-character field, without trailing blanks.
std::string working_name(const std::string& NAME) {
    const size_t b = NAME.find_first_not_of(' ');
    std::string name = b == std::string::npos ? std::string() : NAME.substr(b);
    if (name.size() > kNameField) name.resize(kNameField);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool has_folder(std::string_view name) { return name.find_first_of("\\/") != std::string::npos; }

// Steps of FOPEN before the user is asked: 1 when IU is open, 0 when the user may choose
// another file, -1 when the file named is refused (said as a fault).
int32_t open_named(int32_t IU, const std::string& name) {
    if (name.empty()) return 0;
    // A folder of that name, or a file that may not be read, is said: choosing another file in
    // its place would go on with a file the line does not name.
    if (names_a_folder(name)) {
        core::report_fault(" ERROR: " + name + " is not opened: it is a folder, not a file");
        return -1;
    }
    if (const std::optional<std::string> here = fio::find_in_current(name)) {
        if (!release(*here, IU)) return -1;
        if (const std::string why = unopenable(*here); !why.empty()) {
            core::report_fault(" ERROR: " + name + " is not opened: " + why);
            return -1;
        }
    } else if (!has_folder(name)) {
        // Not in the current folder: its FILES folder (and the one installed with the
        // programs, read-only data), where the file is used as it is.
        if (const std::optional<std::string> there = fio::find_existing(name)) {
            if (!release(*there, IU)) return -1;
            if (const std::string why = unopenable(*there); !why.empty()) {
                core::report_fault(" ERROR: " + name + " is not opened: " + why);
                return -1;
            }
            if (!fio::open_text(IU, *there, fio::Status::Unknown).ok() &&
                !fio::open_text(IU, *there, fio::Status::Old, fio::Access::ReadOnly).ok())
                return 0;
            (void)fio::write_fmt(file_io::kConsole,
                                 "(' Opening ',A,' (directory /FILES) on unit',I3)", field20(name),
                                 IU);
            return 1;
        }
    }
    // A file that may be read but not written is read as it is.
    if (!fio::open_text(IU, name, fio::Status::Unknown).ok() &&
        !(fio::find_in_current(name) &&
          fio::open_text(IU, name, fio::Status::Old, fio::Access::ReadOnly).ok()))
        return 0;
    (void)fio::write_fmt(file_io::kConsole, "(' Opening file ',A,' on unit',I3)", field20(name),
                         IU);
    return 1;
}

} // namespace

void set_file_chooser(FileChooser chooser) { g_chooser = chooser ? chooser : typed_name; }

void FOPEN(int32_t IU, std::string& NAME) {
    const std::string name = working_name(NAME);
    (void)fio::close_unit(IU);
    const int32_t opened = open_named(IU, name);
    if (opened > 0) return;
    (void)fio::close_unit(IU);
    if (opened < 0) return;
    std::string chosen;
    if (!g_chooser(chosen)) {
        // Nothing is open on IU: the line did nothing, and says so.
        core::report_fault(" ERROR: " + (name.empty() ? std::string("no file") : name) +
                           " cannot be opened, and no other file is chosen: nothing is opened");
        return;
    }
    if (const std::optional<std::string> found = fio::find_existing(chosen);
        found && !release(*found, IU))
        return;
    if (!fio::open_text(IU, chosen, fio::Status::Unknown).ok()) {
        core::report_fault(" ERROR: " + chosen + " cannot be opened: nothing is opened");
        return;
    }
    const std::string full = fio::unit_name(IU);
    const size_t cut = full.find_last_of("/\\");
    NAME = cut == std::string::npos ? full : full.substr(cut + 1);
    console_line(" Opening file " + NAME);
}

bool open_input(int32_t IU, const std::string& NAME, bool announce) {
    const std::string name = working_name(NAME);
    (void)fio::close_unit(IU);
    if (name.empty()) {
        core::report_fault(" ERROR: no file is named: nothing is read");
        return false;
    }
    // A name with a folder part is looked up there only.
    const std::optional<std::string> found =
        has_folder(name) ? fio::find_in_current(name) : fio::find_existing(name);
    if (!found) {
        // Said with the files looked for, so that a name typed without its extension shows.
        if (names_a_folder(name)) {
            core::report_fault(" ERROR: " + name + " is not read: it is a folder, not a file");
            return false;
        }
        std::error_code ec;
        const std::filesystem::path file(fio::native_path(name));
        std::string looked = std::filesystem::absolute(file, ec).string();
        if (!has_folder(name))
            looked += ", " + (std::filesystem::absolute("FILES", ec) / file).string() + ", " +
                      (std::filesystem::path(fio::program_folder()) / "FILES" / file).string();
        core::report_fault(" ERROR: " + name + " is not read: there is no such file",
                           "; looked for " + looked);
        return false;
    }
    if (!release(*found, IU)) return false;
    const fio::IoStatus st = fio::open_text(IU, *found, fio::Status::Old, fio::Access::ReadOnly);
    if (!st.ok()) {
        (void)fio::close_unit(IU);
        core::report_fault(" ERROR: " + name + " is not read: " + st.message);
        return false;
    }
    if (!announce) return true;
    const bool in_files = !fio::find_in_current(name);
    (void)fio::write_fmt(file_io::kConsole,
                         in_files ? "(' Opening ',A,' (directory /FILES) on unit',I3)"
                                  : "(' Opening file ',A,' on unit',I3)",
                         field20(name), IU);
    return true;
}

bool put_file_number(std::string& name, int32_t n) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    const size_t p = dot + 1; // 1-based position of the dot
    int32_t width = 0;
    if (n <= 9)
        width = 1;
    else if (p > 2 && n <= 99)
        width = 2;
    else if (p > 3 && n <= 999)
        width = 3;
    else if (p > 4 && n <= 9999)
        width = 4;
    if (width == 0) return false;
    const std::string digits = fio::fmt("(I" + std::to_string(width) + ")", n);
    name.replace(dot - size_t(width), size_t(width), digits);
    return true;
}

bool names_a_folder(std::string_view name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_directory(fio::native_path(name), ec);
}

std::string_view unit_kept_by_kvd(int32_t unit) {
    static constexpr struct {
        int32_t unit;
        std::string_view what;
    } kKept[] = {{1, "the session file"},        {2, "the command file that runs"},
                 {3, "the model file"},          {4, "the macro file"},
                 {6, "the boxing file"},         {8, "the record file"},
                 {9, "the listing file"},        {10, "the console window"},
                 {11, "the information window"}, {20, "the model window"},
                 {21, "the status window"},      {22, "the picture window"},
                 {30, "the listing window"},     {39, "the viewer window"},
                 {40, "the message window"},     {41, "the step file"}};
    for (const auto& k : kKept)
        if (k.unit == unit) return k.what;
    return {};
}

void FILINUM(std::string& NAME, int32_t N) {
    if (!put_file_number(NAME, N)) console_line(" Unable to create filename");
}

void LINETAB(char* LINE, int32_t L) {
    int32_t k = L;
    while (k > 0 && LINE[k - 1] == ' ') --k;
    for (int32_t i = 0; i < k; ++i)
        if (LINE[i] == '\t' || LINE[i] == ';') LINE[i] = ' ';
}

void LINETAB(std::string& LINE, int32_t L) {
    LINETAB(LINE.data(), std::clamp<int32_t>(L, 0, int32_t(LINE.size())));
}

} // namespace korvid::executor
