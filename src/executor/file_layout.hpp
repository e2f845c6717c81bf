// The layouts of the text files the model reads, declared as data, and the one engine that reads
// a file whole against its layout or not at all. A reader declares its records (lines taken as
// they are, lines of counts, tables whose row count is one of those counts or the rest of the
// file, a table whose columns a command's items give, lines of a keyed file by the text at their
// columns), the numbers of each statement with their kinds and ranges (constants, the model's own
// counts, the file's counts), and then takes the values from a Reading that is complete: the
// model is changed only after the whole file fitted.
#pragma once

#include "platform/fio/io_status.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::executor::layout {

struct Reading;

enum class Num : uint8_t { Int, Real };

// A limit computed when the file is read: a capacity, a count of the model, a count the file
// gave before, or a property of the row being read.
using Bound = int64_t (*)(const Reading&);
// A limit that is a constant: a capacity, a field's width.
template <int64_t V> int64_t constant(const Reading&) { return V; }

// One number of a statement. An INTEGER must lie in lo..hi (no bound: any 32-bit value); a REAL
// must be a finite number of single precision. A signed field holds lo..hi or its negative
// (a node of an element, which the solver's prefront marks negative), never 0.
enum class Sign : uint8_t { Plain, Signed };
struct Field {
    constexpr Field(std::string_view name_, Num kind_, Bound lo_ = nullptr, Bound hi_ = nullptr,
                    std::string_view limit_ = {}, std::string_view max_name_ = {},
                    Sign sign_ = Sign::Plain)
        : name(name_), kind(kind_), lo(lo_), hi(hi_), limit(limit_), max_name(max_name_),
          sign(sign_) {}
    // The same field written with the edit descriptor fmt ("I6", "E11.3").
    constexpr Field as(std::string_view fmt) const {
        Field f = *this;
        f.write = fmt;
        return f;
    }
    std::string_view name; // as a refusal names it: "node count"
    Num kind;
    Bound lo, hi;
    std::string_view limit;    // what hi is: "nodes a model holds"
    std::string_view max_name; // a capacity said first as " MAX.<name>=" on the console
    Sign sign;
    std::string_view write = {}; // how the writer writes it: an edit descriptor
};

// The edit descriptor of item group k of a row (a list whose items are INTEGER in some slots and
// REAL in others, as the element's kind gives them).
using ItemFormat = std::string_view (*)(const Reading&, int64_t k);

// The numbers read as one free-form statement: fixed fields, then a list of groups of `items`
// whose count is the magnitude of one of the fields, or computed. A statement starts on a new line
// and may run over further lines, and its last line holds nothing more; one with a caption stands
// on one line and may be followed there by text (no further number).
struct Statement {
    std::span<const Field> fields;
    int32_t length_field;         // index of the field whose magnitude is the list's length
    Bound length;                 // or the list's length for the row being read
    std::span<const Field> items; // one group of the list
    bool caption;
    bool to_line_end = false; // the list runs to the last number of the line
    // How the writer lays the statement out, as parts of one format: before the fields, between
    // them and the list, after the list (text the line ends with, a caption: "' (Number of
    // elements)'"); the items' descriptors when they differ from their fields'.
    std::string_view head = {}, gap = {}, tail = {};
    ItemFormat item_format = nullptr;
    // The same statement written so.
    constexpr Statement laid_out(std::string_view head_, std::string_view gap_,
                                 std::string_view tail_, ItemFormat items_ = nullptr) const {
        Statement s = *this;
        s.head = head_, s.gap = gap_, s.tail = tail_, s.item_format = items_;
        return s;
    }
};
// Fixed numbers.
constexpr Statement numbers(std::span<const Field> fields) {
    return {fields, -1, nullptr, {}, false};
}
// Numbers on one line, perhaps followed by text; with a list of a computed length.
constexpr Statement captioned(std::span<const Field> fields, Bound length = nullptr,
                              std::span<const Field> items = {}) {
    return {fields, -1, length, items, true};
}
// Numbers and the list whose length is one of them.
constexpr Statement listed(std::span<const Field> fields, int32_t length_field,
                           std::span<const Field> items) {
    return {fields, length_field, nullptr, items, false};
}
// Numbers on one line, then a list of the numbers that follow them there.
constexpr Statement line_list(std::span<const Field> fields, std::span<const Field> items) {
    return {fields, -1, nullptr, items, true, true};
}
// Numbers and a list of a computed length.
constexpr Statement counted(std::span<const Field> fields, Bound length,
                            std::span<const Field> items) {
    return {fields, -1, length, items, false};
}

enum class Kind : uint8_t {
    Line,      // one line taken as it is (a job name, a heading, a blank line)
    Counts,    // one statement whose values are counts later records use
    Rows,      // `count` rows of the statements, count one of the counts read before
    RowsToEnd, // rows up to the end of the file, at most `max_rows`
    TextToEnd, // lines that are not read, up to the end of the file
    Table,     // the data lines of a table, up to the end of the file, in its TableForm
    Keyed,     // lines to the end of the file, each of the kind its Key names; others passed over
};

// How the numbers of a table's data line are taken: the tables a command reads into the
// observation matrix, whose columns its items name.
enum class Separators : uint8_t {
    Blanks,              // numbers separated by blanks
    BlanksTabsSemicolons // and by tabs and semicolons
};
struct TableForm {
    int32_t numbers = 0; // numbers taken from the left of a line, at most
    int32_t needed = 0;  // numbers a data line must hold
    Separators separators = Separators::Blanks;
    // A comma is a decimal comma (0,5), unless the file is comma-separated: some word of its
    // data (a run of characters between blanks, tabs or semicolons) holds a point and a comma,
    // or two commas (a spreadsheet's export: 0.5,1.25 and its 0,0,0 row). Then every comma
    // separates two numbers.
    bool judged_comma = false;
    // A data line with at least one number but fewer than `needed` fills the columns it has;
    // the Reading counts such lines (short, first_short), and their rows hold fewer values.
    bool short_filled = false;
    // A number ends at a blank, a separator or the line's end: 5A and 0.5.7 end the numbers.
    // (A comma left in the line is a separator.)
    bool strict_ends = false;
    int32_t width = 256;            // characters of a line that are read
    bool beyond_passed_over = false; // data lines beyond max_rows are counted, not refused
    std::string_view need;          // "the columns asked for need"
    std::string_view hint;          // said after a refusal for too few numbers
};

// A kind of line of a keyed file: the text it holds from column `column` (0-based) on, and the
// numbers that follow that text on the line.
struct Key {
    size_t column;
    std::string_view text;
    Statement statement;
    std::string_view what; // "a node line"
};

struct Record {
    constexpr Record(Kind kind_, std::string_view what_,
                     std::span<const Statement> statements_ = {}, int32_t count_ = -1,
                     int32_t max_rows_ = 0, std::string_view starts_with_ = {},
                     const TableForm* table_ = nullptr, std::span<const Key> keys_ = {})
        : kind(kind_), what(what_), statements(statements_), count(count_), max_rows(max_rows_),
          starts_with(starts_with_), table(table_), keys(keys_) {}
    Kind kind;
    std::string_view what;                 // "the heading", "a node"
    std::span<const Statement> statements; // Counts: one; Rows: the statements of one row
    int32_t count;                         // Rows: index into Reading::counts
    int32_t max_rows;                      // RowsToEnd
    std::string_view starts_with;          // Line: the text it must start with, if any
    const TableForm* table;                // Table
    std::span<const Key> keys;             // Keyed
};

struct Refusal;

struct Layout {
    std::string_view file_kind;      // "nodes file"
    std::string_view format_message; // said before where the reading stopped
    std::span<const Record> records;
    // Where a reader has its own words for a file that ends or cannot be read: the text in place
    // of the format message and the place.
    std::string (*stop_text)(const Reading&, const Refusal&) = nullptr;
};

// What a file gave, before the model takes any of it.
struct Reading {
    struct Row {
        std::vector<double> values; // every number of the row's statements in order
        int32_t line = 0;           // the row's first line
        int32_t key = -1;           // Keyed: the index of the row's Key
    };
    std::vector<int64_t> counts;          // the values of the Counts records, in order
    std::vector<std::vector<Row>> tables; // one per Rows or RowsToEnd record, in order
    std::vector<std::string> lines;       // the Line records' texts
    int32_t row = 0;                      // 0-based row being read, for Bounds
    int32_t last_line = 0;
    int32_t beyond = 0; // Table: data lines passed over beyond its rows
    int32_t short_lines = 0, first_short = 0; // Table: lines with fewer numbers than needed
    std::string file; // the file's name without its folder
};

// Why a file does not fit its layout.
struct Refusal {
    // NoRows: a table without a data line (line: the file's last line).
    enum class Why : uint8_t { Ends, Unreadable, Content, NoRows } why = Why::Content;
    int32_t line = 0;
    std::string what; // Content: what the line holds; NoRows: what the file does not hold
};

// Writes a Reading as the layout lays it out, the other direction of read(): the Line records
// (and TextToEnd, the lines left) from `lines` in order, the Counts from `counts`, the rows of
// Rows and RowsToEnd from `tables`. Every record kind but Table and Keyed can be written. A
// writer builds the Reading from the model and calls this; a file it writes reads back as the
// same Reading, its reals as their descriptors round them.
fio::IoStatus write(int32_t unit, const Layout& layout, const Reading& in);

// Reads the whole file on the unit (from where it stands) against the layout. On a mismatch the
// file is refused as a fault of the command (console, listing, message window, counted: a batch
// ends with a non-zero status), naming the line, and false is returned: the caller must not
// change the model. With `quiet` the refusal is only handed back there.
bool read(int32_t unit, const Layout& layout, Reading& out, Refusal* quiet = nullptr);

// Whether text t is a number of field f (v its value); when it is one that does not fit, why
// says so ("node 99999 is beyond the 40000 nodes a model holds"), else why is empty. The check
// of every number the engine reads, for readers whose records the engine cannot walk.
bool fits(const Field& f, std::string_view t, const Reading& at, double& v, std::string& why);

// The numbers of a free-form line: separated by blanks, tabs or commas.
std::vector<std::string_view> tokens_of(std::string_view line);

// Says a refusal as read() says it.
void report(const Layout& layout, const Reading& at, const Refusal& r);

// Refuses the file for what line `line` holds, as read() does; for checks a reader makes across
// the values read. Always false.
bool refuse(const Reading& at, int32_t line, std::string_view what);

// The bytes of a line that no text file holds (a NUL, a control code other than a tab or a form
// feed): the first one's position, or npos.
size_t binary_byte(std::string_view line);

// The lines of a unit as the readers count them: a line end is a line feed, a carriage return
// and a line feed, or a carriage return alone (the logs of some instruments).
class TextLines {
  public:
    explicit TextLines(int32_t unit) : unit_(unit) {}
    // The next line; false at the end of the file or when it cannot be read (failed()).
    bool next(std::string& line);
    // The last line is taken again by the next call.
    void unget() {
        held_ = true;
        --number_;
    }
    // The number of the last line taken (1 for the first).
    int32_t number() const { return number_; }
    bool failed() const { return failed_; }

  private:
    int32_t unit_;
    std::vector<std::string> pending_;
    std::string last_;
    bool held_ = false, failed_ = false;
    int32_t number_ = 0;
};

// A layout built when a command runs: the lines before a table's data (its header among them),
// then the table, in the form the command's items give.
class TableLayout {
  public:
    TableLayout(std::string_view file_kind, std::string format_message, int32_t first_data_line,
                int32_t header_line, const TableForm& form, int32_t max_rows,
                std::string need = {});
    TableLayout(const TableLayout&) = delete;
    TableLayout& operator=(const TableLayout&) = delete;
    const Layout& layout() const { return layout_; }
    // The header line's text (empty when the table has none before its data).
    std::string header(const Reading& r) const;
    bool has_header() const { return header_index_ >= 0; }
    // Said in place of the format message, when the file ends or cannot be read.
    void said_as(std::string (*stop_text)(const Reading&, const Refusal&)) {
        layout_.stop_text = stop_text;
    }

  private:
    std::string message_, need_;
    TableForm form_;
    std::vector<Record> records_;
    int32_t header_index_ = -1;
    Layout layout_;
};

// The declared layouts of the model's text readers, named for the test that reads each.
struct Declared {
    std::string_view reader; // "READ 1"
    const Layout* layout;
};
std::span<const Declared> declared_layouts();

// The readers whose layouts their command's items build: the layout for the items (as the
// command passes them to its reader), for the test that damages their files.
struct ItemBuilt {
    std::string_view reader; // "ROM"
    std::unique_ptr<TableLayout> (*build)(std::span<const int32_t> items);
};
std::span<const ItemBuilt> item_built_layouts();

// The builders, beside their readers: ROM (header line, first data line, n, then n pairs of
// table and matrix column), READ 7 (first table column, first matrix column, columns, header
// line, first data line), READ 8 (position of x, of y, matrix column, first data line).
std::unique_ptr<TableLayout> rom_layout(std::span<const int32_t> items);
std::unique_ptr<TableLayout> read7_layout(std::span<const int32_t> items);
std::unique_ptr<TableLayout> read8_layout(std::span<const int32_t> items);

// The layouts, beside their readers.
extern const Layout kNodesLayout, kSimplifiedNodesLayout, kElementsLayout, kGroupsLayout,
    kEparLayout, kGeometryLayout, kObservationsLayout, kNodalValuesLayout, kCosmosLayout;

} // namespace korvid::executor::layout
