// The pump database $PUMPS.TXT: any text read record by record and reported, and a pump picked
// from it for a design point and fitted into an E-group and RC group, as RCPUMP does.
#include "harness.hpp"

#include "core/pumps.hpp"

using namespace korvid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    fuzz::put("$PUMPS.TXT", fuzz::text(data, size));
    int32_t catalogue = 0;
    for (const core::PumpRecord& r : core::read_pump_records("$PUMPS.TXT"))
        (void)core::pump_report_lines(r, ++catalogue);
    core::DEFPUM(1, 1, 0, 0.05f, 0.005f, 20.0f);
    return 0;
}
