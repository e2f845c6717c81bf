// What formatted output and input share: the item cursor and record positioning.
#pragma once
#include "platform/fio/format.hpp"

#include <cstddef>
#include <span>
#include <string>

namespace korvid::fio::detail {

// Walks a list of values or variables item by item: an array gives one item per element.
template <class T> class ItemCursor {
  public:
    explicit ItemCursor(std::span<const T> list) : list_(list) { settle(); }
    bool more() const { return a_ < list_.size(); }
    const T& entry() const { return list_[a_]; }
    size_t index() const { return k_; }       // element within the entry
    size_t item_number() const { return n_; } // 1-based over the whole list
    void next() { advance(1); }
    // Past n items of the current entry (no more than it has left).
    void advance(size_t n) {
        k_ += n;
        n_ += n;
        settle();
    }
    size_t left_in_entry() const { return list_[a_].count() - k_; }

  private:
    void settle() {
        while (a_ < list_.size() && k_ >= list_[a_].count()) {
            ++a_;
            k_ = 0;
        }
    }
    std::span<const T> list_;
    size_t a_ = 0, k_ = 0, n_ = 1;
};

// A transfer through a format: the position in the record and the scale factor.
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
