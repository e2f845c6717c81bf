// The ASCII model files and mesh imports: nodes (.NOD), elements (.ELE), groups (.GRP),
// element parameters (.EPA), geometry (.PCS), COSMOS and PATRAN files, each read into a reset
// model of analysis kind 1. The input's first character chooses the reader ('0' .. '6'); the
// rest is the file.
#include "harness.hpp"

#include "cmdline/model_reset.hpp"
#include "executor/ascii_model_files.hpp"
#include "platform/fio/units.hpp"

using namespace korvid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int32_t kUnit = 3;
    if (size < 1) return 0;
    static constexpr void (*kReaders[])(int32_t) = {
        executor::RENOD, executor::RELE,     executor::REGROUP,  executor::RELPAR,
        executor::RPCS,  executor::READCOSM, executor::READPATR,
    };
    constexpr size_t kCount = sizeof kReaders / sizeof kReaders[0];
    fuzz::fresh_start();
    cmdline::INIT();
    cmdline::ANASET(1);
    fuzz::put("MODEL.TXT", fuzz::text(data + 1, size - 1));
    if (!fuzz::open_for_reading(kUnit, "MODEL.TXT")) return 0;
    kReaders[size_t(data[0] - '0') % kCount](kUnit);
    fio::close_unit(kUnit);
    return 0;
}
