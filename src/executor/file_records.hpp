// What the text model-file readers and writers share: console and listing lines, skipping
// records, free-form statements whose length depends on their first values, capacity refusals
// and snapshots of model words that a refused file must leave as they were.
#pragma once

#include "core/unit_numbers.hpp"
#include "platform/fio/read.hpp"
#include "platform/fio/units.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::executor::file_io {

using core::units::kConsole;
using core::units::kListing;

// A whole line on the console, or text that leaves the cursor on the line.
void console_line(std::string_view text);
void console_open(std::string_view text);

// The problem name as the files hold it: its 8 characters, blank-padded.
std::string job_name();
// The first line of the model files: a blank and the problem name.
std::string job_line();

// Reads past n records; false at the end of the file or on an error.
bool skip_lines(int32_t unit, int32_t n);

// The format message of a reader, shown once through the messages routine (green).
void format_message(std::string_view text);

// A count beyond a capacity: " MAX.<what>=" and the limit, list-directed on the console.
void capacity_message(std::string_view what, int32_t limit);

// The records of a unit as a reader takes them, counted, so that a reader that refuses the file
// can say where.
class FileLines final : public fio::RecordSource {
  public:
    explicit FileLines(int32_t unit) : unit_(unit) {}
    fio::IoStatus next(std::string& record) override;
    // Free-form reads of the next record(s).
    template <class... T> fio::IoStatus read_values(T&&... targets) {
        const std::array<fio::Target, sizeof...(T)> t{fio::Target(targets)...};
        return fio::read_list(*this, t);
    }
    fio::IoStatus read(std::span<const fio::Target> targets) {
        return fio::read_list(*this, targets);
    }
    // Reads past n records; false at the end of the file or on an error.
    bool skip(int32_t n);
    // The number of the last line taken (1 for the first), 0 before any.
    int32_t line() const { return line_; }
    // The file's name without its folder.
    std::string file() const;

  private:
    int32_t unit_;
    int32_t line_ = 0;
};

// A file the model takes nothing of: the text, said as a fault of the command that reads it (on
// the console, in the listing and in the message window; counted, so that a batch that had it
// ends with a non-zero status), followed by where the reading stopped: "line 7 of M.NOD
// cannot be read" or "M.NOD ends after line 6" as st tells, and that the model is kept as it
// was.
void format_refused(std::string_view text, const FileLines& at, const fio::IoStatus& st);
// A file refused for what a line holds: " ERROR: line 7 of M.ELE: " + what + ", the model is
// kept as it was.", said as format_refused says it.
void content_refused(const FileLines& at, std::string_view what);

// Free-form reads over the records of a unit. A statement may need the values it reads first
// to know how many follow (an element's node count before its nodes): read(head) takes the
// first values, again() returns to the statement's first record, and read(all) takes the
// whole list, continuing on further records as it needs them.
class Statement final : public fio::RecordSource {
  public:
    explicit Statement(int32_t unit) : unit_(unit) {}
    // The records are taken from `lines`, which counts them.
    explicit Statement(FileLines& lines) : lines_(&lines) {}
    fio::IoStatus next(std::string& record) override;
    fio::IoStatus read(std::span<const fio::Target> targets);
    template <class... T> fio::IoStatus read_values(T&&... targets) {
        const std::array<fio::Target, sizeof...(T)> t{fio::Target(targets)...};
        return read(t);
    }
    void again() { replay_ = 0; }

  private:
    int32_t unit_ = 0;
    FileLines* lines_ = nullptr;
    std::vector<std::string> records_;
    size_t replay_ = 0;
};

// Copies of ranges of model words, put back by restore().
class WordSnapshot {
  public:
    void add(int32_t first, int32_t last);
    template <class View> void add(const View&) { add(View::first, View::last); }
    void restore() const;

  private:
    struct Range {
        int32_t first;
        std::vector<int32_t> words;
    };
    std::vector<Range> ranges_;
};

} // namespace korvid::executor::file_io
