// The reading engine of the declared file layouts.
#include "executor/file_layout.hpp"

#include "executor/file_names.hpp"
#include "executor/file_records.hpp"

#include "core/command_faults.hpp"
#include "core/tokeniser.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/read.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvid::executor::layout {

namespace {

// This ending is true as long as callers fill the model after read() has returned true, as RELE
// and RELPAR do.
constexpr std::string_view kKept = "; the model is kept as it was.";

bool blank(std::string_view line) { return line.find_first_not_of(" \t\f") == std::string::npos; }

// Whether a data line is a comma-separated one: a word of it (between blanks, tabs and
// semicolons) holds a point and a comma, or two commas.
bool comma_separated(std::string_view line) {
    size_t p = 0;
    constexpr std::string_view kBetween = " \t\f;";
    while ((p = line.find_first_not_of(kBetween, p)) != std::string_view::npos) {
        size_t e = line.find_first_of(kBetween, p);
        if (e == std::string_view::npos) e = line.size();
        const std::string_view word = line.substr(p, e - p);
        const auto commas = std::count(word.begin(), word.end(), ',');
        // The word 1,2,3 has two commas and 1.5,2.5 has a point beside its comma, so both count as
        // separated. The word 1,5 alone does not, as it may be a decimal comma.
        if (commas > 1 || (commas == 1 && word.find('.') != std::string_view::npos)) return true;
        p = e;
    }
    return false;
}

} // namespace

// The tokens are views into the caller's line, which must stay alive and unchanged while they are
// used. A run of separators counts as one, so 1,,2 gives two tokens and no empty one.
std::vector<std::string_view> tokens_of(std::string_view line) {
    std::vector<std::string_view> out;
    size_t p = 0;
    constexpr std::string_view kSeparators = " \t\f,";
    while ((p = line.find_first_not_of(kSeparators, p)) != std::string_view::npos) {
        size_t e = line.find_first_of(kSeparators, p);
        if (e == std::string_view::npos) e = line.size();
        out.push_back(line.substr(p, e - p));
        p = e;
    }
    return out;
}

namespace {

// Takes one optional sign and then digits alone. A lone sign, 1.0 and 3*5 are turned down here,
// before the list-directed read could give them a meaning of its own.
bool integer_text(std::string_view t) {
    size_t i = t.starts_with('+') || t.starts_with('-') ? 1 : 0;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// A number text as the free-form reads take it (repeat counts and slashes are not numbers here).
bool number_text(std::string_view t, double& v) {
    if (t.find_first_of("*/") != std::string_view::npos) return false;
    // The value passes through single precision before it is widened to double. v is set on
    // success alone.
    float f = 0.0f;
    if (!fio::read_list(t, f).ok()) return false;
    v = f;
    return true;
}

} // namespace

// A false result has two meanings, told apart by why. Empty, the text is not a number of the
// field's kind, which number() reports as an unreadable line; filled, the number was read but
// breaks a bound, which becomes a content refusal with that text.
bool fits(const Field& f, std::string_view t, const Reading& at, double& v, std::string& why) {
    why.clear();
    if (f.kind == Num::Int) {
        int32_t i = 0;
        if (!integer_text(t) || !fio::read_list(t, i).ok()) return false;
        v = i;
        // A count that must be one of the model's: the file is another model's.
        if (f.lo && f.hi && f.lo(at) == f.hi(at) && v != double(f.lo(at))) {
            why = std::string(f.name) + " " + std::string(t) + " is not the " +
                  std::to_string(f.lo(at)) + " " + std::string(f.limit);
            return false;
        }
        // A marked value is settled entirely in this branch, since the plain lower bound further
        // down would refuse any negative number.
        if (f.sign == Sign::Signed && v < 0) {
            // -n is node n marked; its magnitude holds to the bounds.
            if (f.hi && -v > double(f.hi(at))) {
                why = std::string(f.name) + " " + std::string(t) + " (" + std::string(t.substr(1)) +
                      " marked) is beyond the " + std::to_string(f.hi(at)) + " " +
                      std::string(f.limit);
                return false;
            }
            if (f.lo && -v < double(f.lo(at))) {
                why = std::string(f.name) + " " + std::string(t) + " is below " +
                      std::to_string(f.lo(at));
                return false;
            }
            return true;
        }
        if (f.lo && v < double(f.lo(at))) {
            why = std::string(f.name) + " " + std::string(t) + " is below " +
                  std::to_string(f.lo(at));
            return false;
        }
        if (f.hi && v > double(f.hi(at))) {
            if (!f.max_name.empty()) file_io::capacity_message(f.max_name, int32_t(f.hi(at)));
            why = std::string(f.name) + " " + std::string(t) + " is beyond the " +
                  std::to_string(f.hi(at)) + " " + std::string(f.limit);
            return false;
        }
        return true;
    }
    if (!number_text(t, v)) return false;
    if (!std::isfinite(v)) {
        why = std::string(f.name) + " " + std::string(t) +
              " is not a finite number of single precision";
        return false;
    }
    return true;
}

namespace {

// Walks the records of a layout in order over the lines of one unit and fills the Reading. The
// first thing that does not fit sets refusal and ends the walk, with false passed up through the
// callers. An Engine serves one run, as the line position and bad_ are not reset.
class Engine {
  public:
    Engine(int32_t unit, const Layout& layout, Reading& r) : in_(unit), layout_(layout), r_(r) {}

    bool run() {
        r_.counts.clear();
        r_.tables.clear();
        r_.lines.clear();
        for (const Record& rec : layout_.records)
            if (!record(rec)) return false;
        // What follows the last record may only be blank.
        std::string line;
        while (take(line))
            if (!blank(line))
                return content(in_.number(), "a line beyond what the file's counts give");
        if (bad_) return false;
        r_.last_line = in_.number();
        // unreadable() records the refusal and returns false, so this is true when the lines ended
        // normally and false when the unit failed. The same form closes the other loops that read
        // to the end.
        return !in_.failed() || unreadable();
    }

    Refusal refusal;

  private:
    bool ends() {
        if (in_.failed()) return unreadable();
        refusal = {Refusal::Why::Ends, in_.number(), {}};
        return false;
    }
    bool unreadable() {
        refusal = {Refusal::Why::Unreadable, in_.number() + (in_.failed() ? 1 : 0), {}};
        return false;
    }
    bool content(int32_t line, std::string what) {
        // row_label_ is empty outside the rows, so the text then stands without a row name.
        refusal = {Refusal::Why::Content, line, row_label_ + what};
        return false;
    }

    // The next line, refused when it holds bytes no text file holds.
    bool take(std::string& line) {
        if (!in_.next(line)) return false;
        if (const size_t b = binary_byte(line); b != std::string::npos) {
            // take() also returns false at the end of the file, so callers test bad_ to tell the
            // two apart and keep the refusal set here from being replaced by another.
            bad_ = true;
            (void)content(in_.number(),
                          "byte " + std::to_string(b + 1) + " (code " +
                              std::to_string(int(static_cast<unsigned char>(line[b]))) +
                              ") is no text");
            return false;
        }
        return true;
    }
    // take() that tells an end of the file from a refused line.
    bool need(std::string& line) {
        if (take(line)) return true;
        if (!bad_) (void)ends();
        return false;
    }

    bool record(const Record& rec) {
        std::string line;
        what_ = rec.what;
        switch (rec.kind) {
        case Kind::Line:
            if (!need(line)) return false;
            if (!rec.starts_with.empty() && !line.starts_with(rec.starts_with))
                return content(in_.number(), "it is not " + std::string(rec.what));
            r_.lines.push_back(line);
            return true;
        case Kind::Counts: {
            std::vector<double> v;
            if (!statement(rec.statements[0], v)) return false;
            // Counts are appended, so the index a Rows record uses runs over the numbers of all
            // the count lines before it.
            for (double x : v) r_.counts.push_back(int64_t(x));
            return true;
        }
        case Kind::Rows: {
            // A count of zero or less still adds an empty table, which keeps the table indices in
            // step with the records.
            const int64_t n = r_.counts.at(size_t(rec.count));
            auto& table = r_.tables.emplace_back();
            // Without the lower limit of 0 a negative count would turn into a huge unsigned size.
            table.reserve(size_t(std::max<int64_t>(n, 0)));
            for (int64_t k = 0; k < n; ++k)
                if (!row(rec, int32_t(k), table)) return false;
            return true;
        }
        case Kind::RowsToEnd: {
            auto& table = r_.tables.emplace_back();
            for (int32_t k = 0;; ++k) {
                do {
                    if (!take(line)) return !bad_ && (!in_.failed() || unreadable());
                } while (blank(line));
                // The limit is tested after a line with content has been found, so blank lines
                // behind the last permitted row are not taken for a row too many.
                if (k == rec.max_rows)
                    return content(in_.number(), "more rows than the " +
                                                     std::to_string(rec.max_rows) +
                                                     " a model holds");
                // The line was taken just to see that another row exists. It is given back because
                // row() starts by taking its own line.
                in_.unget();
                if (!row(rec, k, table)) return false;
            }
        }
        case Kind::TextToEnd:
            // The remaining lines are not stored, but they still pass through take() and so are
            // checked for bytes that are not text.
            while (take(line)) {
            }
            if (bad_) return false;
            return !in_.failed() || unreadable();
        case Kind::Table:
            return table(rec);
        case Kind::Keyed:
            return keyed(rec);
        }
        return false;
    }

    static std::string noun_of(std::string_view what) {
        for (std::string_view article : {"a ", "an "})
            if (what.starts_with(article)) what.remove_prefix(article.size());
        return std::string(what);
    }

    // Lines of the kinds the keys name; the lines of no key are passed over.
    bool keyed(const Record& rec) {
        auto& table = r_.tables.emplace_back();
        std::string line;
        while (take(line)) {
            int32_t key = -1;
            // The first key that matches wins, so where one key's text begins another's at the
            // same column, the longer one must come first in rec.keys.
            for (size_t k = 0; k < rec.keys.size() && key < 0; ++k) {
                const Key& kk = rec.keys[k];
                if (line.size() >= kk.column + kk.text.size() &&
                    std::string_view(line).substr(kk.column, kk.text.size()) == kk.text)
                    key = int32_t(k);
            }
            if (key < 0) continue;
            const Key& kk = rec.keys[size_t(key)];
            what_ = kk.what;
            r_.row = int32_t(table.size());
            // statement() is called with given set and splits this remainder, so the key's own
            // text is never read as a value.
            text_ = line.substr(kk.column + kk.text.size());
            Reading::Row row;
            row.key = key;
            row.line = in_.number();
            if (!statement(kk.statement, row.values, true)) return false;
            table.push_back(std::move(row));
        }
        if (bad_) return false;
        return !in_.failed() || unreadable();
    }

    // Up to form.numbers numbers from the left of a data line.
    // rest: whether the line holds more than blanks and separators after the numbers taken.
    static int32_t table_numbers(const std::string& line, const TableForm& form,
                                 std::vector<double>& out, bool& finite, bool& rest) {
        const int32_t n = int32_t(line.size());
        int32_t p = 0, got = 0;
        while (got < form.numbers) {
            float v = 0.0f;
            int32_t st = 0;
            core::TAKERD(line, n, p, v, st);
            // st is the position where the scan stopped and where the next one starts; zero or
            // less means no number was found.
            if (st <= 0) break;
            // With strict ends a number must be followed by a separator or the end of the line, so
            // 12abc yields nothing instead of 12.
            if (form.strict_ends && st < n &&
                std::string_view(" \t;,").find(line[size_t(st)]) == std::string_view::npos)
                break;
            if (!std::isfinite(v)) finite = false;
            out.push_back(v);
            ++got;
            p = st;
        }
        // A tab ends the numbers of a line whose separators are blanks, as the scanner takes
        // them; what follows it is not asked for.
        const size_t end = form.separators == Separators::Blanks ? line.find('\t', size_t(p))
                                                                  : std::string::npos;
        const size_t more = line.find_first_not_of(" \f;,", size_t(p));
        rest = more != std::string::npos && more < end && line[more] != '\t';
        return got;
    }

    // The data lines of a table: all of them taken first, since whether a comma is a decimal
    // comma is judged over the whole file.
    bool table(const Record& rec) {
        const TableForm& form = *rec.table;
        // Remembered before any line is taken, because the message for an empty table names the
        // line where the data should have begun.
        const int32_t first = in_.number() + 1;
        struct Data {
            int32_t line;
            std::string text;
        };
        std::vector<Data> data;
        std::string line;
        while (take(line)) {
            if (blank(line)) continue;
            // A max_rows of 0 or less sets no limit. At the limit the form decides whether further
            // lines are merely counted in beyond or refuse the file.
            if (rec.max_rows > 0 && int32_t(data.size()) == rec.max_rows) {
                if (form.beyond_passed_over) {
                    ++r_.beyond;
                    continue;
                }
                return content(in_.number(), "more data lines than the " +
                                                 std::to_string(rec.max_rows) +
                                                 " a table takes");
            }
            // The cut comes before the line is stored, so neither the comma judgement nor the
            // number scan sees what lies beyond the width.
            if (line.size() > size_t(form.width)) line.resize(size_t(form.width));
            data.push_back({in_.number(), std::move(line)});
        }
        if (bad_) return false;
        if (in_.failed()) return unreadable();
        if (data.empty()) {
            refusal = {Refusal::Why::NoRows, in_.number(),
                       "data line from line " + std::to_string(first) + " on"};
            return false;
        }
        // One line that is clearly comma-separated settles the matter for all: 1.5,2.5 anywhere
        // turns every comma into a blank. If no line is, 1,5 2,5 is read as 1.5 and 2.5.
        const bool points =
            form.judged_comma && std::any_of(data.begin(), data.end(), [](const Data& d) {
                return comma_separated(d.text);
            });
        auto& table = r_.tables.emplace_back();
        const std::string noun = noun_of(rec.what);
        std::string first_fewer;
        for (size_t k = 0; k < data.size(); ++k) {
            std::string& t = data[k].text;
            r_.row = int32_t(k);
            row_label_ = noun + " " + std::to_string(k + 1) + ": ";
            if (form.separators == Separators::BlanksTabsSemicolons)
                LINETAB(t, int32_t(t.size()));
            if (form.judged_comma) std::replace(t.begin(), t.end(), ',', points ? ' ' : '.');
            Reading::Row row;
            row.line = data[k].line;
            bool finite = true, rest = false;
            const int32_t got = table_numbers(t, form, row.values, finite, rest);
            if (!finite)
                return content(row.line,
                               "a number that is not finite or is beyond single precision");
            const std::string fewer =
                "it holds " + std::to_string(got) + " number" + (got == 1 ? "" : "s") +
                ", fewer than the " + std::to_string(form.needed) + " " + std::string(form.need) +
                (form.hint.empty() ? "" : ". " + std::string(form.hint));
            // A short line is accepted when it holds at least one number and nothing else behind
            // the numbers. Its row keeps just the numbers found, so users of the table must check
            // the length of values.
            if (got < form.needed && form.short_filled && got > 0 && !rest) {
                if (r_.short_lines++ == 0) {
                    r_.first_short = row.line;
                    first_fewer = row_label_ + fewer;
                }
            } else if (got < form.needed) {
                return content(row.line, fewer);
            }
            table.push_back(std::move(row));
        }
        row_label_.clear();
        // A column that no line holds is not in the table: the items ask for another table.
        if (r_.short_lines == int32_t(table.size())) {
            // The refusal is set directly, because first_fewer already carries the label of its
            // row and content() would work on the label cleared above.
            refusal = {Refusal::Why::Content, r_.first_short, first_fewer};
            return false;
        }
        return true;
    }

    bool row(const Record& rec, int32_t k, std::vector<Reading::Row>& table) {
        r_.row = k;
        // A value is named with its row: "element 7: node 99999 is beyond ...".
        std::string_view noun = rec.what;
        for (std::string_view article : {"a ", "an "})
            if (noun.starts_with(article)) noun.remove_prefix(article.size());
        row_label_ = std::string(noun) + " " + std::to_string(k + 1) + ": ";
        Reading::Row row;
        for (const Statement& s : rec.statements) {
            // The statements of a row append to the same values, so an item's position depends on
            // the statements before it.
            if (!statement(s, row.values)) return false;
            if (row.line == 0) row.line = first_;
        }
        row_label_.clear();
        table.push_back(std::move(row));
        return true;
    }

    // One number into out, from the tokens of the line, taking further lines as needed.
    bool number(const Field& f, const Statement& s, std::vector<double>& out) {
        // A list may run over several lines: when the tokens are used up the next line is taken,
        // and a blank line simply gives none and the loop goes on. A captioned statement must find
        // its numbers on the one line.
        while (at_ == tokens_.size()) {
            if (s.caption) return content(in_.number(), "it holds no " + std::string(f.name));
            if (!need(text_)) return false;
            tokens_ = tokens_of(text_);
            at_ = 0;
            if (first_ == 0 && !tokens_.empty()) first_ = in_.number();
        }
        const std::string_view t = tokens_[at_++];
        double v = 0.0;
        std::string why;
        if (!fits(f, t, r_, v, why))
            return why.empty() ? unreadable_here() : content(in_.number(), why);
        out.push_back(v);
        return true;
    }
    bool unreadable_here() {
        // The line at fault has been taken and is already counted, so its number is used as it
        // stands, unlike in unreadable().
        refusal = {Refusal::Why::Unreadable, in_.number(), {}};
        return false;
    }

    // One statement; `given` takes it from text_, the part of the line already taken that holds
    // it.
    bool statement(const Statement& s, std::vector<double>& out, bool given = false) {
        // A statement starts on a fresh line. Nothing is lost by dropping the tokens, since
        // numbers left over by the statement before would have refused the file.
        tokens_.clear();
        at_ = 0;
        first_ = 0;
        if (given) {
            tokens_ = tokens_of(text_);
            first_ = in_.number();
        } else if (s.caption) {
            // A line of counts stands alone: its numbers are all on it.
            if (!need(text_)) return false;
            tokens_ = tokens_of(text_);
            first_ = in_.number();
        }
        // out may hold values of earlier statements, so length_field is counted from here. For an
        // element line base is 0 and the field is 4, so out[4] = -3 asks for three nodes.
        const size_t base = out.size();
        for (const Field& f : s.fields)
            if (!number(f, s, out)) return false;
        // The length comes from a field just read if one is named, otherwise from the layout's
        // function, which may look at r_.row as row_parameters does. With neither, no counted
        // items are read.
        int64_t n = 0;
        if (s.length_field >= 0)
            n = std::llabs(int64_t(out[base + size_t(s.length_field)]));
        else if (s.length)
            n = s.length(r_);
        for (int64_t k = 0; k < n; ++k)
            for (const Field& f : s.items)
                if (!number(f, s, out)) return false;
        // Items repeat while the next word is a number, so a text at the end of the line stops the
        // list and is judged below.
        if (s.to_line_end) {
            double v = 0.0;
            while (at_ < tokens_.size() && number_text(tokens_[at_], v))
                for (const Field& f : s.items)
                    if (!number(f, s, out)) return false;
        }
        // Words after the numbers are allowed on a captioned line if the first of them is not a
        // number: 12 (Number of elements) passes, while 12 13 is refused.
        if (at_ < tokens_.size()) {
            double v = 0.0;
            if (!s.caption || number_text(tokens_[at_], v))
                return content(in_.number(), std::to_string(tokens_.size() - at_) + " number" +
                                                 (tokens_.size() - at_ > 1 ? "s" : "") +
                                                 " more than " + std::string(what_) + " takes");
        }
        return true;
    }

    TextLines in_;
    const Layout& layout_;
    Reading& r_;
    std::string text_;
    // These are views into text_, so whenever text_ changes the tokens have to be split again
    // before number() goes on.
    std::vector<std::string_view> tokens_;
    size_t at_ = 0;
    // Line of the statement's first token, 0 until one is found; row() takes it as the line of the
    // row.
    int32_t first_ = 0;
    bool bad_ = false;
    std::string_view what_ = "the line";
    std::string row_label_;
};

} // namespace

bool TextLines::next(std::string& line) {
    if (held_) {
        held_ = false;
        line = last_;
        ++number_;
        return true;
    }
    if (pending_.empty()) {
        std::string raw;
        const fio::IoStatus st = fio::read_line(unit_, raw);
        if (!st.ok()) {
            // The end of the file is no failure, which is how the engine tells a file that ends
            // from one that cannot be read.
            failed_ = !st.eof();
            return false;
        }
        // The pieces are kept last first, so that the next line is taken from the back.
        size_t end = raw.size();
        for (;;) {
            // One record may hold several lines divided by carriage returns: a, b and c are stored
            // as c, b, a and handed out from the back. The test for 0 is needed because end - 1
            // would wrap round and search the whole record again.
            const size_t cr = end == 0 ? std::string::npos : raw.rfind('\r', end - 1);
            if (cr == std::string::npos) {
                pending_.push_back(raw.substr(0, end));
                break;
            }
            pending_.push_back(raw.substr(cr + 1, end - cr - 1));
            end = cr;
        }
    }
    line = std::move(pending_.back());
    pending_.pop_back();
    last_ = line;
    ++number_;
    return true;
}

// Gives the index of the first control byte, tab and form feed excepted. Bytes from 0x80 up pass,
// so accented letters in any encoding do not refuse a file.
size_t binary_byte(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t' && c != '\f') || c == 0x7f) return i;
    }
    return std::string_view::npos;
}

namespace {

// The writing of a Reading: one format a statement, put together from its declaration.
class Writer {
  public:
    Writer(int32_t unit, const Reading& in) : unit_(unit), in_(in) {}

    void record(const Record& rec) {
        switch (rec.kind) {
        case Kind::Line:
            line(next_line());
            return;
        case Kind::TextToEnd:
            while (line_ < in_.lines.size()) line(next_line());
            return;
        case Kind::Counts: {
            // The statement gets the counts not yet written, and count_ moves on by what it took,
            // so several count lines share in.counts in their order.
            std::vector<double> v(in_.counts.begin() + long(count_), in_.counts.end());
            count_ += statement(rec.statements[0], v, 0);
            return;
        }
        case Kind::Rows:
        case Kind::RowsToEnd:
            if (table_ < in_.tables.size()) {
                const auto& rows = in_.tables[table_++];
                for (size_t k = 0; k < rows.size(); ++k) {
                    // The layout's length and item_format functions find out from this number
                    // which row they are asked about; row_ holds nothing else for them.
                    row_.row = int32_t(k);
                    size_t at = 0;
                    for (const Statement& st : rec.statements)
                        at += statement(st, rows[k].values, at);
                }
            }
            return;
        case Kind::Table:
        case Kind::Keyed:
            return; // read only
        }
    }

    fio::IoStatus status() const { return status_; }

  private:
    std::string next_line() { return line_ < in_.lines.size() ? in_.lines[line_++] : std::string(); }
    void line(std::string_view text) {
        // The first failure is kept and later ones do not replace it; writing carries on with the
        // lines that remain.
        if (const fio::IoStatus st = fio::write_line(unit_, text); !st.ok() && status_.ok())
            status_ = st;
    }

    static void add(std::string& fmt, std::string_view part) {
        if (part.empty()) return;
        // A format that is still just the opening bracket needs no comma before its first part.
        if (fmt.size() > 1) fmt += ',';
        fmt += part;
    }
    // An argument as its descriptor takes it: an integer for I, a real for the others.
    static fio::Arg arg(std::string_view descriptor, double v) {
        // The first of these letters decides: I11,' ' takes an integer, cut to its whole part, and
        // E11.3,' ' takes a real. The argument's type has to match the descriptor that prints it.
        const size_t at = descriptor.find_first_of("IEFGDAL");
        if (at != std::string_view::npos && descriptor[at] == 'I') return fio::Arg(int32_t(v));
        return fio::Arg(float(v));
    }

    // Writes the statement from values[at...]; how many values it took.
    size_t statement(const Statement& s, const std::vector<double>& values, size_t at) {
        // The format grows in the order in which it prints: head, fields, gap, items, tail. The
        // count line of the elements file becomes (I5,' (Number of elements)').
        std::string fmt = "(";
        args_.clear();
        add(fmt, s.head);
        size_t k = at;
        const auto take = [&](std::string_view descriptor) {
            add(fmt, descriptor);
            // A value missing from the row is written as 0, so that descriptors and arguments stay
            // equal in number.
            args_.push_back(arg(descriptor, k < values.size() ? values[k] : 0.0));
            ++k;
        };
        for (const Field& f : s.fields) take(f.write);
        // The length follows the same order of rules as in the engine, so a list is written as
        // long as it will be read. For a list to the end of the line, the values left are divided
        // by the items of one group.
        int64_t n = 0;
        if (s.length_field >= 0)
            n = std::llabs(int64_t(values.at(at + size_t(s.length_field))));
        else if (s.length)
            n = s.length(row_);
        else if (s.to_line_end)
            n = int64_t(values.size() - std::min(values.size(), k)) /
                std::max<int64_t>(1, int64_t(s.items.size()));
        add(fmt, s.gap);
        for (int64_t g = 0; g < n; ++g)
            for (const Field& f : s.items) take(s.item_format ? s.item_format(row_, g) : f.write);
        add(fmt, s.tail);
        fmt += ')';
        if (const fio::IoStatus st = fio::write_args(unit_, fio::cached_format(fmt), args_);
            !st.ok() && status_.ok())
            status_ = st;
        // The caller adds this to its own position to find where the next statement's values
        // begin.
        return k - at;
    }

    int32_t unit_;
    const Reading& in_;
    Reading row_; // the row being written, for the bounds that give a list's length
    // Positions of the next line, count and table to write. They move on as the records are met,
    // so the Reading must be filled in the order of the layout's records.
    size_t line_ = 0, count_ = 0, table_ = 0;
    std::vector<fio::Arg> args_;
    fio::IoStatus status_;
};

} // namespace

fio::IoStatus write(int32_t unit, const Layout& layout, const Reading& in) {
    Writer w(unit, in);
    for (const Record& rec : layout.records) w.record(rec);
    return w.status();
}

bool read(int32_t unit, const Layout& layout, Reading& out, Refusal* quiet) {
    // The name is needed before the run, since a refusal at any point is reported with it.
    out.file = file_io::FileLines(unit).file();
    Engine e(unit, layout, out);
    if (e.run()) return true;
    // With quiet given, nothing is reported and the caller decides what to do with the refusal.
    if (quiet)
        *quiet = e.refusal;
    else
        report(layout, out, e.refusal);
    return false;
}

void report(const Layout& layout, const Reading& at, const Refusal& r) {
    // A layout's own stop text replaces the message for a file that ends early or cannot be read;
    // the other two reasons are always worded below.
    if (layout.stop_text && (r.why == Refusal::Why::Ends || r.why == Refusal::Why::Unreadable)) {
        core::report_fault(layout.stop_text(at, r));
        return;
    }
    std::string text(layout.format_message);
    switch (r.why) {
    case Refusal::Why::Ends:
        text += " " + at.file + " ends after line " + std::to_string(r.line);
        break;
    case Refusal::Why::Unreadable:
        text += " Line " + std::to_string(r.line) + " of " + at.file + " cannot be read";
        break;
    case Refusal::Why::Content:
        // A content refusal replaces the layout's format message instead of adding to it, which is
        // why refuse() can do without a layout.
        text = " ERROR: line " + std::to_string(r.line) + " of " + at.file + ": " + r.what;
        break;
    case Refusal::Why::NoRows:
        text = " ERROR: " + at.file + " holds no " + r.what + " (it ends after line " +
               std::to_string(r.line) + ")";
        break;
    }
    core::report_fault(text + std::string(kKept));
}

TableLayout::TableLayout(std::string_view file_kind, std::string format_message,
                         int32_t first_data_line, int32_t header_line, const TableForm& form,
                         int32_t max_rows, std::string need)
    : message_(std::move(format_message)), need_(std::move(need)), form_(form) {
    if (!need_.empty()) form_.need = need_;
    for (int32_t l = 1; l < first_data_line; ++l) {
        if (l == header_line) header_index_ = l - 1;
        records_.emplace_back(Kind::Line, l == header_line ? "the header" : "a line before the table");
    }
    // The record points at the form_ of this object, so the object must stay in place while its
    // layout is in use. The -1 names no count, as a table runs to the end of the file.
    records_.emplace_back(Kind::Table, "a row", std::span<const Statement>{}, -1, max_rows,
                          std::string_view{}, &form_);
    layout_ = Layout{file_kind, message_, records_};
}

// The result is empty when the table has no header line or when reading stopped before reaching
// it.
std::string TableLayout::header(const Reading& r) const {
    return header_index_ >= 0 && size_t(header_index_) < r.lines.size()
               ? r.lines[size_t(header_index_)]
               : std::string();
}

bool refuse(const Reading& at, int32_t line, std::string_view what) {
    // An empty layout is enough, because the Content text uses neither its format message nor a
    // stop text.
    report(Layout{}, at, Refusal{Refusal::Why::Content, line, std::string(what)});
    return false;
}

} // namespace korvid::executor::layout
