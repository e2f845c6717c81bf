// The binary model file as READB and the programs read it: any bytes as $KALVEN.BIN. A file
// the reader refuses must leave the model area as it was.
#include "harness.hpp"

#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/fio/units.hpp"

#include <cstdio>
#include <cstdlib>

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
    // The area was cleared before the read: a refused file must have left every word 0.
    for (int32_t w = 1; w <= core::kAreaWords; ++w) {
        if (core::geti(w) != 0) {
            std::fprintf(stderr, "refused model file (error %d) changed word %d\n", error, w);
            std::abort();
        }
    }
    return 0;
}
