// The item cursor formatted output and input share (their record positioning, detail::Transfer,
// is in format.hpp).
#pragma once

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

} // namespace korvid::fio::detail
