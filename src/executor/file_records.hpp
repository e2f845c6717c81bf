// What the text model-file readers and writers share: console and listing lines, skipping
// records, capacity messages, the records of a unit counted and snapshots of model words that a
// refused import must leave as they were. The layouts of the model files and the engine that
// reads them are in file_layout.hpp.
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
