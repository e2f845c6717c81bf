// The count in front of each line echoed on the console while a command file runs.
#pragma once

#include <cstdint>
#include <cstring>

namespace korvid::cmdline {

// The number of lines run so far as the format's I4 gives it: right-justified in four
// characters, "****" past 9999. The runner counts every line, so the text is stepped on by one
// digit at a time rather than made from the number anew.
class EchoCount {
  public:
    void step() {
        if (++count_ > 9999) {
            std::memset(field_, '*', sizeof field_);
            return;
        }
        int k = 3;
        while (field_[k] == '9') field_[k--] = '0';
        field_[k] = field_[k] == ' ' ? '1' : char(field_[k] + 1);
    }
    int32_t count() const { return count_; }
    // Four characters.
    const char* field() const { return field_; }

  private:
    int32_t count_ = 0;
    char field_[4] = {' ', ' ', ' ', '0'};
};

} // namespace korvid::cmdline
