// Observation files: the observation matrix (.DAT), a time curve (.TXT) and text tables read
// column by column. The input's first line holds whole numbers: the reader (0 REDAT, 1 READTC,
// 2 READCO, 3 REOMAT), up to six arguments of the READ command that passes them, and the rows
// of the time grid already in the matrix; the rest of the input is the file.
#include "harness.hpp"

#include "core/model_area.hpp"
#include "executor/column_readers.hpp"
#include "executor/observation_files.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace korvid;

namespace {

constexpr int32_t kUnit = 3;

// Whole numbers of the first line; those it lacks are 0.
std::array<int32_t, 8> numbers(std::string_view line) {
    std::array<int32_t, 8> n{};
    std::string s(line);
    const char* p = s.c_str();
    for (int32_t& v : n) {
        char* end = nullptr;
        const long x = std::strtol(p, &end, 10);
        if (end == p) break;
        v = int32_t(std::clamp<long>(x, INT32_MIN, INT32_MAX));
        p = end;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    std::string_view input = fuzz::text(data, size);
    const size_t nl = std::min(input.find('\n'), input.size());
    const std::array<int32_t, 8> n = numbers(input.substr(0, nl));
    input.remove_prefix(std::min(nl + 1, input.size()));
    // A time grid of unit steps, as earlier commands leave one.
    const int32_t rows = std::clamp(n[7], 0, 8192);
    core::NTC = rows;
    for (int32_t i = 1; i <= rows; ++i) core::MOP(i, 1) = float(i - 1);
    fuzz::put("OBS.TXT", input);
    if (!fuzz::open_for_reading(kUnit, "OBS.TXT")) return 0;
    switch (n[0]) {
    case 0:
        executor::REDAT(kUnit);
        break;
    case 1:
        executor::READTC(kUnit, n[1], n[2], n[3], n[4]);
        break;
    case 2:
        executor::READCO(kUnit, n[1], n[2], n[3], n[4], n[5]);
        break;
    case 3: {
        // As the command checks them: 1..10 column pairs, a first data line from 1 on.
        const int32_t count = n[1], first = n[3];
        if (count < 1 || count > 10 || first < 1) break;
        // Columns from the given ones on, in the range an item's whole number has.
        auto column = [](int32_t from, int32_t k) {
            return int32_t(std::min<int64_t>(int64_t(from) + k, INT32_MAX));
        };
        std::array<int32_t, 10> table{}, matrix{};
        for (int32_t k = 0; k < count; ++k) {
            table[size_t(k)] = column(n[4], k);
            matrix[size_t(k)] = column(n[5], k);
        }
        executor::REOMAT(kUnit, table.data(), matrix.data(), count, n[2], first);
        break;
    }
    default:
        break;
    }
    fio::close_unit(kUnit);
    return 0;
}
