// The binary model file as READB and the programs read it: any bytes as $KALVEN.BIN. A file
// the reader refuses must leave the model area as it was.
#include "harness.hpp"

#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace korvid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int32_t kUnit = 3;
    fuzz::fresh_start();
    fuzz::put("$KALVEN.BIN", fuzz::text(data, size));
    if (!fio::open_binary(kUnit, "$KALVEN.BIN", fio::Status::Old, fio::Access::ReadOnly).ok())
        return 0;
    int32_t error = 0;
    core::READBIN(kUnit, error);
    fio::close_unit(kUnit);
    if (error == 0) return 0;
    // The area was cleared before the read: a refused file must have left every word 0. The
    // area is compared block by block (a word-by-word loop would spend the run on itself).
    static const std::array<char, 1 << 16> zeros{};
    const char* area = reinterpret_cast<const char*>(core::area_words() + 1);
    const size_t bytes = sizeof(core::Word) * size_t(core::kAreaWords);
    for (size_t at = 0; at < bytes; at += zeros.size()) {
        if (std::memcmp(area + at, zeros.data(), std::min(zeros.size(), bytes - at)) == 0) continue;
        int32_t w = int32_t(at / sizeof(core::Word)) + 1;
        while (core::geti(w) == 0) ++w;
        std::fprintf(stderr, "refused model file (error %d) changed word %d\n", error, w);
        std::abort();
    }
    return 0;
}
