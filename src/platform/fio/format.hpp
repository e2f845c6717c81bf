// Fortran-style formatted output: parsed formats with edit descriptors, and list-directed records.
//
// Edit descriptors: Iw Iw.m Fw.d Ew.d Ew.dEe ESw.d Dw.d Gw.d Gw.dEe Aw A Lw nX Tn TLn TRn kP SP
// SS S BN BZ, literal texts ('..' or ".."), nH, '/', ':', '$' and '\' (leave the last record
// open), repeat counts and nested groups with reversion. Numbers round as gfortran rounds them;
// a value too wide for its field fills it with asterisks. Aw writes the first w characters of a
// longer text and right-aligns a shorter one, so a text meant to be blank-padded on the right is
// handed over at its declared length (TextArr::view), a trimmed one to stand right-aligned.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::fio {

// A format that cannot be parsed, or a value that does not suit its edit descriptor. Both are
// mistakes in the calling code, so they are thrown rather than reported as a status.
class FormatError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// One output value, or a run of values of one kind (each element is one item of the list).
class Arg {
  public:
    // clang-format off
    enum class Kind : uint8_t {
        None, Int32, Int64, Real4, Real8, Logical, Char, Text, Ints, Reals4, Reals8, Texts, Strings
    };
    // clang-format on

    Arg() = default;
    Arg(int v) : kind_(Kind::Int32), i_(v) {}
    Arg(long v) : kind_(Kind::Int64), i_(v) {}
    Arg(long long v) : kind_(Kind::Int64), i_(v) {}
    Arg(unsigned v) : kind_(Kind::Int64), i_(v) {}
    Arg(unsigned long v) : kind_(Kind::Int64), i_(static_cast<int64_t>(v)) {}
    Arg(unsigned long long v) : kind_(Kind::Int64), i_(static_cast<int64_t>(v)) {}
    Arg(float v) : kind_(Kind::Real4), d_(v) {}
    Arg(double v) : kind_(Kind::Real8), d_(v) {}
    Arg(bool v) : kind_(Kind::Logical), i_(v) {}
    Arg(char c) : kind_(Kind::Char), i_(0), c_(c) {}
    Arg(const char* s) : Arg(std::string_view(s)) {}
    Arg(const std::string& s) : Arg(std::string_view(s)) {}
    Arg(std::string_view s) : kind_(Kind::Text), n_(s.size()), p_(s.data()) {}
    template <class T, size_t N> Arg(std::span<T, N> s) : Arg(seq(s.data(), s.size())) {}
    template <class T> Arg(const std::vector<T>& v) : Arg(seq(v.data(), v.size())) {}
    // count texts of len characters each, stored one after the other (a CHARACTER*len array).
    static Arg texts(const char* p, size_t len, size_t count);

    Kind kind() const { return kind_; }
    size_t count() const; // items it supplies
    int64_t int_at(size_t k) const;
    double real_at(size_t k) const;
    std::string_view text_at(size_t k) const;
    bool is_int() const {
        return kind_ == Kind::Int32 || kind_ == Kind::Int64 || kind_ == Kind::Ints;
    }
    bool is_real() const;
    // The REALs of a run of them (Reals4), nullptr for any other value.
    const float* reals4() const {
        return kind_ == Kind::Reals4 ? static_cast<const float*>(p_) : nullptr;
    }
    bool is_text() const {
        return kind_ == Kind::Text || kind_ == Kind::Texts || kind_ == Kind::Char ||
               kind_ == Kind::Strings;
    }

  private:
    Arg(Kind k, const void* p, size_t n) : kind_(k), n_(n), p_(p) {}
    static Arg seq(const int32_t* p, size_t n) { return {Kind::Ints, p, n}; }
    static Arg seq(const float* p, size_t n) { return {Kind::Reals4, p, n}; }
    static Arg seq(const double* p, size_t n) { return {Kind::Reals8, p, n}; }
    static Arg seq(const std::string* p, size_t n) { return {Kind::Strings, p, n}; }

    Kind kind_ = Kind::None;
    size_t n_ = 0;   // text length or element count
    size_t len_ = 0; // length of each text of a Texts run
    union {
        int64_t i_ = 0;
        double d_;
        const void* p_;
    };
    char c_ = 0;
};

// A parsed format, reusable across writes (and reads, see read.hpp).
class Format {
  public:
    // Text with or without its outer parentheses: "(I6,F10.3)" or "I6,F10.3".
    explicit Format(std::string_view text);

    // Formats the values into records appended to `records`. Returns false when the format
    // left the last record open ('$' or '\'), so that the next output continues it.
    bool write(std::span<const Arg> args, std::vector<std::string>& records) const;
    // Appends the records to `out` as the lines of a file: each ended by '\n', but for a last
    // one the format leaves open (then false).
    bool append(std::span<const Arg> args, std::string& out) const;
    // The records joined by '\n'.
    std::string str(std::span<const Arg> args) const;
    const std::string& text() const { return text_; }

    enum Op : uint8_t {
        I,
        F,
        E,
        ES,
        D,
        G,
        A,
        L, // data edit descriptors
        X,
        T,
        TL,
        TR,
        Slash,
        Colon,
        Dollar,
        Scale, // positioning and control
        SignPlus,
        SignNone,
        BlankNull,
        BlankZero,
        Literal,
        Open,
        Close,
        End
    };
    struct Item {
        Op op;
        int32_t repeat = 1;
        int32_t w = -1, d = -1, e = -1; // -1: not given; for I the minimum digits m are in d
        int32_t link = 0;               // Open: its Close; Literal: offset in literals
        int32_t len = 0;                // Literal: length
    };
    // Walks the format as a data transfer does: data edit descriptors while `more` says values
    // remain, control items in between, reversion to the last top-level group when the format
    // ends and values remain.
    class Visitor {
      public:
        virtual ~Visitor() = default;
        virtual bool more() = 0;
        virtual void data(const Item& item) = 0;
        // Up to `count` fields of one repeated data edit descriptor at once (at least one);
        // returns how many it took.
        virtual int data_run(const Item& item, int count) {
            (void)count;
            data(item);
            return 1;
        }
        virtual void control(const Item& item) = 0;
        virtual void reversion() = 0; // the format starts again on a new record
    };
    void walk(Visitor& v) const;
    std::string_view literal(const Item& item) const {
        return std::string_view(literals_).substr(item.link, item.len);
    }

  private:
    bool numbered_reals(std::span<const Arg> args, std::string& out) const;
    std::vector<Item> items_;
    std::string literals_;
    std::string text_;
    int32_t reversion_ = 0;
    bool has_data_ = false;
    friend class FormatParser;
};

// The parsed form of a format text, kept per thread so repeated writes parse once.
const Format& cached_format(std::string_view text);

// Formats values with a format text: fmt("(I6,F10.3)", n, x). Records are joined by '\n'.
template <class... T> std::string fmt(std::string_view format, const T&... args) {
    const Arg a[] = {Arg(args)..., Arg()};
    return cached_format(format).str(std::span<const Arg>(a, sizeof...(T)));
}

// The same with a parsed format.
template <class... T> std::string fmt(const Format& format, const T&... args) {
    const Arg a[] = {Arg(args)..., Arg()};
    return format.str(std::span<const Arg>(a, sizeof...(T)));
}

// One list-directed record as gfortran writes it (leading blank, default widths).
std::string list_record(std::span<const Arg> args);
template <class... T> std::string listed(const T&... args) {
    const Arg a[] = {Arg(args)..., Arg()};
    return list_record(std::span<const Arg>(a, sizeof...(T)));
}

} // namespace korvid::fio

namespace korvid::fio::detail {

// What formatted output and input share: a transfer through a format, the position in the
// record and the scale factor.
class Transfer : public Format::Visitor {
  protected:
    explicit Transfer(const Format& f) : f_(f) {}
    // X, TR, TL, T and kP: true when the item was one of them.
    bool position(const Format::Item& it) {
        size_t n = static_cast<size_t>(it.w);
        switch (it.op) {
        case Format::X:
        case Format::TR:
            pos_ += n;
            return true;
        case Format::TL:
            pos_ = pos_ > n ? pos_ - n : 0;
            return true;
        case Format::T:
            pos_ = n - 1;
            return true;
        case Format::Scale:
            scale_ = it.w;
            return true;
        default:
            return false;
        }
    }
    [[noreturn]] void mismatch(size_t item, const char* wanted) const {
        throw FormatError("format \"" + f_.text() + "\": item " + std::to_string(item) +
                          " is not " + wanted);
    }

    const Format& f_;
    size_t pos_ = 0;
    int scale_ = 0;
};

} // namespace korvid::fio::detail
