// Format texts: parsing into items, the walk of a data transfer, and formatted output.
#include "platform/fio/format.hpp"

#include "platform/fio/edit.hpp"
#include "platform/fio/transfer.hpp"

#include <cctype>
#include <memory>
#include <unordered_map>

namespace korvid::fio {

// ---- values ------------------------------------------------------------------------------

Arg Arg::texts(const char* p, size_t len, size_t count) {
    Arg a(Kind::Texts, p, count);
    a.len_ = len;
    return a;
}

size_t Arg::count() const {
    switch (kind_) {
    case Kind::None:
        return 0;
    case Kind::Ints:
    case Kind::Reals4:
    case Kind::Reals8:
    case Kind::Texts:
    case Kind::Strings:
        return n_;
    default:
        return 1;
    }
}

bool Arg::is_real() const {
    return kind_ == Kind::Real4 || kind_ == Kind::Real8 || kind_ == Kind::Reals4 ||
           kind_ == Kind::Reals8;
}

int64_t Arg::int_at(size_t k) const {
    if (kind_ == Kind::Ints) return static_cast<const int32_t*>(p_)[k];
    return i_;
}

double Arg::real_at(size_t k) const {
    switch (kind_) {
    case Kind::Reals4:
        return static_cast<const float*>(p_)[k];
    case Kind::Reals8:
        return static_cast<const double*>(p_)[k];
    case Kind::Real4:
    case Kind::Real8:
        return d_;
    default:
        return static_cast<double>(int_at(k));
    }
}

std::string_view Arg::text_at(size_t k) const {
    if (kind_ == Kind::Char) return std::string_view(&c_, 1);
    if (kind_ == Kind::Strings) return static_cast<const std::string*>(p_)[k];
    if (kind_ == Kind::Texts)
        return std::string_view(static_cast<const char*>(p_) + k * len_, len_);
    return std::string_view(static_cast<const char*>(p_), n_);
}

// ---- parsing -----------------------------------------------------------------------------

class FormatParser {
  public:
    FormatParser(Format& f, std::string_view s) : f_(f), s_(s) {}

    void parse() {
        skip_blanks();
        size_t end = s_.size();
        while (end > 0 && s_[end - 1] == ' ') --end;
        if (pos_ < end && s_[pos_] == '(' && s_[end - 1] == ')' && closing_of(pos_) == end - 1) {
            ++pos_;
            s_ = s_.substr(0, end - 1);
        }
        list(0);
        if (pos_ < s_.size()) fail("unbalanced parenthesis");
        f_.items_.push_back({Format::End});
    }

  private:
    using Op = Format::Op;

    [[noreturn]] void fail(const char* what) const {
        throw FormatError("format \"" + f_.text_ + "\": " + what + " at column " +
                          std::to_string(pos_ + 1));
    }
    size_t closing_of(size_t open) const {
        int depth = 0;
        char quote = 0;
        for (size_t i = open; i < s_.size(); ++i) {
            char c = s_[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return i;
            }
        }
        return std::string_view::npos;
    }
    void skip_blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    char peek() {
        skip_blanks();
        return pos_ < s_.size()
                   ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_])))
                   : '\0';
    }
    bool digit_next() { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }
    int number() {
        if (!digit_next()) fail("number expected");
        long v = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            v = v * 10 + (s_[pos_++] - '0');
            if (v > 100000) fail("number too large");
            skip_blanks();
        }
        return static_cast<int>(v);
    }
    bool accept(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    void push(Op op, int repeat = 1, int w = -1, int d = -1, int e = -1) {
        Format::Item it{op};
        it.repeat = repeat;
        it.w = w;
        it.d = d;
        it.e = e;
        f_.items_.push_back(it);
        if (op <= Op::L) f_.has_data_ = true;
    }

    void list(int depth) {
        for (;;) {
            char c = peek();
            if (c == '\0' || c == ')') return;
            item(depth);
            accept(',');
        }
    }

    void literal(char quote) {
        ++pos_;
        std::string text;
        for (;;) {
            if (pos_ >= s_.size()) fail("unterminated text");
            char c = s_[pos_++];
            if (c == quote) {
                if (pos_ < s_.size() && s_[pos_] == quote) {
                    text += quote;
                    ++pos_;
                    continue;
                }
                break;
            }
            text += c;
        }
        add_literal(text);
    }
    void add_literal(std::string_view text) {
        Format::Item it{Op::Literal};
        it.link = static_cast<int32_t>(f_.literals_.size());
        it.len = static_cast<int32_t>(text.size());
        f_.literals_.append(text);
        f_.items_.push_back(it);
    }

    void item(int depth) {
        char c = peek();
        if (c == '\'' || c == '"') return literal(s_[pos_]);
        int sign = 1;
        bool has_number = false;
        int n = 1;
        if (c == '-' || c == '+') {
            sign = c == '-' ? -1 : 1;
            ++pos_;
            if (!digit_next()) fail("number expected");
        }
        if (digit_next()) {
            n = number();
            has_number = true;
        }
        c = peek();
        if (c == 'P') {
            if (!has_number) fail("scale factor without a number");
            ++pos_;
            push(Op::Scale, 1, sign * n);
            return;
        }
        if (sign < 0) fail("negative repeat count");
        if (has_number && n == 0 && c != 'X') fail("repeat count 0");
        if (c == '(') {
            size_t open = f_.items_.size();
            ++pos_;
            push(Op::Open, n);
            list(depth + 1);
            if (!accept(')')) fail("missing )");
            f_.items_[open].link = static_cast<int32_t>(f_.items_.size());
            push(Op::Close);
            if (depth == 0) f_.reversion_ = static_cast<int32_t>(open);
            return;
        }
        if (c == 'H') {
            if (!has_number) fail("H without a count");
            ++pos_;
            if (pos_ + static_cast<size_t>(n) > s_.size()) fail("H text too short");
            add_literal(s_.substr(pos_, static_cast<size_t>(n)));
            pos_ += static_cast<size_t>(n);
            return;
        }
        if (c == '\0') fail("edit descriptor expected");
        ++pos_;
        switch (c) {
        case '/':
            return push(Op::Slash, n);
        case ':':
            return push(Op::Colon);
        case '$':
        case '\\':
            return push(Op::Dollar);
        case 'X':
            return push(Op::X, 1, has_number ? n : 1);
        case 'I':
            return int_descriptor(n);
        case 'F':
            return real_descriptor(Op::F, n, false);
        case 'D':
            return real_descriptor(Op::D, n, false);
        case 'E':
            if (accept('S')) return real_descriptor(Op::ES, n, true);
            if (peek() == 'N') fail("EN editing is not supported");
            return real_descriptor(Op::E, n, true);
        case 'G':
            return real_descriptor(Op::G, n, true);
        case 'A':
            return push(Op::A, n, digit_next() ? positive() : -1);
        case 'L':
            return push(Op::L, n, digit_next() ? positive() : 2);
        case 'T':
            if (accept('L')) return push(Op::TL, 1, positive());
            if (accept('R')) return push(Op::TR, 1, positive());
            return push(Op::T, 1, positive());
        case 'S':
            if (accept('P')) return push(Op::SignPlus);
            accept('S');
            return push(Op::SignNone);
        case 'B':
            if (accept('N')) return push(Op::BlankNull);
            if (accept('Z')) return push(Op::BlankZero);
            fail("BN or BZ expected");
        default:
            fail("unknown edit descriptor");
        }
    }
    int positive() {
        int v = number();
        if (v <= 0) fail("positive number expected");
        return v;
    }
    void int_descriptor(int repeat) {
        int w = number();
        int m = accept('.') ? number() : -1;
        push(Op::I, repeat, w, m);
    }
    void real_descriptor(Op op, int repeat, bool exponent) {
        int w = number();
        if (!accept('.')) fail("decimals expected");
        int d = number();
        int e = -1;
        if (exponent && peek() == 'E') {
            ++pos_;
            e = positive();
        }
        if (d > 99) fail("too many decimals");
        if (w == 0 && op != Op::F) fail("width 0");
        push(op, repeat, w, d, e);
    }

    Format& f_;
    std::string_view s_;
    size_t pos_ = 0;
};

Format::Format(std::string_view text) : text_(text) { FormatParser(*this, text).parse(); }

void Format::walk(Visitor& v) const {
    struct Frame {
        int32_t open, left;
    };
    Frame stack[32];
    int depth = 0;
    int32_t pc = 0;
    for (;;) {
        const Item& it = items_[static_cast<size_t>(pc)];
        switch (it.op) {
        case Open:
            if (depth == 32) throw FormatError("format \"" + text_ + "\": groups nested too deep");
            stack[depth++] = {pc, it.repeat};
            ++pc;
            break;
        case Close:
            if (--stack[depth - 1].left > 0) {
                pc = stack[depth - 1].open + 1;
            } else {
                --depth;
                ++pc;
            }
            break;
        case End:
            if (!has_data_ || !v.more()) return;
            v.reversion();
            pc = reversion_;
            depth = 0;
            break;
        case Colon:
            if (!v.more()) return;
            ++pc;
            break;
        default:
            if (it.op <= L) {
                for (int r = 0; r < it.repeat;) {
                    if (!v.more()) return;
                    r += it.repeat - r > 1 ? v.data_run(it, it.repeat - r) : (v.data(it), 1);
                }
            } else {
                for (int r = 0; r < it.repeat; ++r) v.control(it);
            }
            ++pc;
            break;
        }
    }
}

// ---- output ------------------------------------------------------------------------------

namespace {

using ArgCursor = detail::ItemCursor<Arg>;

// The records are built one after the other in one buffer: joined, each ended by a line end,
// or handed out one by one into a list of records (the buffer then holds only the one being
// built), so that a record costs no allocation of its own.
class Writer final : public detail::Transfer {
  public:
    Writer(const Format& f, std::span<const Arg> args, std::string& buf,
           std::vector<std::string>* records)
        : Transfer(f), cur_(args), buf_(buf), start_(buf.size()), records_(records) {}

    bool more() override { return cur_.more(); }

    void data(const Format::Item& it) override {
        const Arg& a = cur_.entry();
        size_t k = cur_.index();
        // A field that ends the record so far is edited in place; one that a tab put elsewhere
        // goes over what stands there.
        const bool at_end = pos_ == length();
        std::string& field = at_end ? buf_ : field_buffer_;
        if (!at_end) field.clear();
        switch (it.op) {
        case Format::I:
            if (!a.is_int()) mismatch(cur_.item_number(), "an integer");
            detail::edit_int(field, a.int_at(k), it.w, it.d, plus_);
            break;
        case Format::A:
            if (!a.is_text()) mismatch(cur_.item_number(), "a text");
            detail::edit_text(field, a.text_at(k), it.w);
            break;
        case Format::L:
            if (a.kind() == Arg::Kind::Logical) {
                detail::edit_logical(field, a.int_at(k) != 0, it.w);
            } else if (a.is_int()) { // a LOGICAL word: true when its lowest bit is set
                detail::edit_logical(field, (a.int_at(k) & 1) != 0, it.w);
            } else {
                mismatch(cur_.item_number(), "a logical");
            }
            break;
        default:
            if (it.op == Format::G && a.is_int()) {
                detail::edit_int(field, a.int_at(k), it.w, -1, plus_);
            } else if (it.op == Format::G && a.is_text()) {
                detail::edit_text(field, a.text_at(k), it.w);
            } else if (it.op == Format::G && a.kind() == Arg::Kind::Logical) {
                detail::edit_logical(field, a.int_at(k) != 0, it.w);
            } else {
                if (!a.is_real() && !a.is_int()) mismatch(cur_.item_number(), "a number");
                static const char codes[] = {'I', 'F', 'E', 'S', 'D', 'G'};
                bool single = a.kind() == Arg::Kind::Real4 || a.kind() == Arg::Kind::Reals4;
                detail::edit_real(field, codes[it.op], a.real_at(k), single, it.w, it.d, it.e,
                                  scale_, plus_);
            }
            break;
        }
        if (at_end)
            pos_ = length();
        else
            put(field);
        cur_.next();
    }

    // A run of REALs under one exponent or fixed descriptor that ends the record so far: the
    // fields follow one another without the walk in between.
    int data_run(const Format::Item& it, int count) override {
        const Arg& a = cur_.entry();
        const float* v = a.reals4();
        const bool plain =
            it.op == Format::E || it.op == Format::D || it.op == Format::F || it.op == Format::ES;
        if (!v || !plain || pos_ != length()) {
            data(it);
            return 1;
        }
        static const char codes[] = {'I', 'F', 'E', 'S', 'D', 'G'};
        const size_t n = std::min(size_t(count), cur_.left_in_entry());
        detail::edit_reals(buf_, codes[it.op], v + cur_.index(), n, it.w, it.d, it.e, scale_,
                           plus_);
        pos_ = length();
        cur_.advance(n);
        return int(n);
    }

    void control(const Format::Item& it) override {
        if (position(it)) return;
        switch (it.op) {
        case Format::Literal:
            put(f_.literal(it));
            break;
        case Format::Slash:
            end_record();
            break;
        case Format::Dollar:
            open_ = true;
            break;
        case Format::SignPlus:
            plus_ = true;
            break;
        case Format::SignNone:
            plus_ = false;
            break;
        default:
            break;
        }
    }

    void reversion() override { end_record(); }

    // Ends the last record (a joined one without its line end when the format leaves it open);
    // false when it is left open.
    bool finish() {
        if (records_) {
            records_->emplace_back(buf_, start_);
            buf_.resize(start_);
        } else if (!open_) {
            buf_ += '\n';
        }
        return !open_;
    }

  private:
    size_t length() const { return buf_.size() - start_; }
    void put(std::string_view s) {
        if (pos_ == length()) { // the usual case: fields one after the other
            buf_.append(s);
        } else {
            if (pos_ > length()) buf_.resize(start_ + pos_, ' ');
            size_t over = std::min(s.size(), length() - pos_);
            buf_.replace(start_ + pos_, over, s);
        }
        pos_ += s.size();
    }
    void end_record() {
        if (records_) {
            records_->emplace_back(buf_, start_);
            buf_.resize(start_);
        } else {
            buf_ += '\n';
            start_ = buf_.size();
        }
        pos_ = 0;
    }

    ArgCursor cur_;
    std::string& buf_;
    size_t start_;
    std::vector<std::string>* records_;
    std::string field_buffer_;
    bool plus_ = false, open_ = false;
};

} // namespace

bool Format::write(std::span<const Arg> args, std::vector<std::string>& records) const {
    // The record being built keeps its room from one write to the next.
    thread_local std::string scratch;
    struct Restore { // also when a mistake in the format is thrown half-way
        std::string& s;
        size_t mark; // a write nested in another builds after its record
        ~Restore() { s.resize(mark); }
    } restore{scratch, scratch.size()};
    Writer w(*this, args, scratch, &records);
    walk(w);
    return w.finish();
}

// The record of a numbered row, (Iw,kEw.d) or (Iw,kDw.d) with a number and at most k REALs, as
// result files hold them by the thousand: its fields follow one another as the walk would put
// them, without the walk.
bool Format::numbered_reals(std::span<const Arg> args, std::string& out) const {
    if (items_.size() != 3 || args.size() != 2) return false;
    const Item &label = items_[0], &values = items_[1];
    if (label.op != I || label.repeat != 1 || (values.op != E && values.op != D)) return false;
    const Arg::Kind kind = args[0].kind();
    if (kind != Arg::Kind::Int32 && kind != Arg::Kind::Int64) return false;
    const float* v = args[1].reals4();
    const size_t n = args[1].count();
    if (!v || n == 0 || n > size_t(values.repeat)) return false;
    detail::edit_int(out, args[0].int_at(0), label.w, label.d, false);
    detail::edit_reals(out, values.op == E ? 'E' : 'D', v, n, values.w, values.d, values.e, 0,
                       false);
    out += '\n';
    return true;
}

bool Format::append(std::span<const Arg> args, std::string& out) const {
    if (numbered_reals(args, out)) return true;
    Writer w(*this, args, out, nullptr);
    walk(w);
    return w.finish();
}

std::string Format::str(std::span<const Arg> args) const {
    std::string s;
    if (append(args, s) && !s.empty()) s.pop_back();
    return s;
}

const Format& cached_format(std::string_view text) {
    struct Entry {
        std::string key;
        Format format;
    };
    thread_local std::unordered_map<std::string_view, std::unique_ptr<Entry>> cache;
    auto it = cache.find(text);
    if (it != cache.end()) return it->second->format;
    auto e = std::make_unique<Entry>(Entry{std::string(text), Format(text)});
    const Format& f = e->format;
    std::string_view key = e->key;
    cache.emplace(key, std::move(e));
    return f;
}

std::string list_record(std::span<const Arg> args) {
    std::string out;
    bool first = true, last_text = false;
    for (ArgCursor cur(args); cur.more(); cur.next()) {
        const Arg& a = cur.entry();
        bool text = a.is_text();
        if (first || !(text && last_text)) out += ' ';
        first = false;
        last_text = text;
        switch (a.kind()) {
        case Arg::Kind::Int32:
        case Arg::Kind::Ints:
            detail::list_int(out, a.int_at(cur.index()), false);
            break;
        case Arg::Kind::Int64:
            detail::list_int(out, a.int_at(cur.index()), true);
            break;
        case Arg::Kind::Logical:
            out += a.int_at(cur.index()) ? 'T' : 'F';
            break;
        case Arg::Kind::Real4:
        case Arg::Kind::Reals4:
            detail::list_real(out, a.real_at(cur.index()), true);
            break;
        case Arg::Kind::Real8:
        case Arg::Kind::Reals8:
            detail::list_real(out, a.real_at(cur.index()), false);
            break;
        default:
            out += a.text_at(cur.index());
            break;
        }
    }
    return out;
}

} // namespace korvid::fio
