// What the text model-file readers and writers share: console and listing lines, skipping
// records, free-form statements whose length depends on their first values, capacity refusals
// and snapshots of model words that a refused file must leave as they were.
#pragma once

#include "platform/fio/read.hpp"
#include "platform/fio/units.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::executor::file_io {

inline constexpr int32_t kListing = 9, kConsole = 10;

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

// Free-form reads over the records of a unit. A statement may need the values it reads first
// to know how many follow (an element's node count before its nodes): read(head) takes the
// first values, again() returns to the statement's first record, and read(all) takes the
// whole list, continuing on further records as it needs them.
class Statement final : public fio::RecordSource {
  public:
    explicit Statement(int32_t unit) : unit_(unit) {}
    fio::IoStatus next(std::string& record) override;
    fio::IoStatus read(std::span<const fio::Target> targets);
    template <class... T> fio::IoStatus read_values(T&&... targets) {
        const std::array<fio::Target, sizeof...(T)> t{fio::Target(targets)...};
        return read(t);
    }
    void again() { replay_ = 0; }

  private:
    int32_t unit_;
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
