// Slips of spelling between two words: a restricted edit distance over their first characters.
#include "core/spelling.hpp"

#include <algorithm>
#include <array>

namespace korvid::core {

size_t spelling_slips(std::string_view a, std::string_view b) {
    constexpr size_t kLongest = 8;
    a = a.substr(0, kLongest);
    b = b.substr(0, kLongest);
    std::array<std::array<size_t, kLongest + 1>, kLongest + 1> d{};
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace korvid::core
