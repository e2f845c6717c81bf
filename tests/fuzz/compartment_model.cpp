// Compartment-model files (MDT): any text read and translated as an entry of the model-file
// list: text store, INI and MOD code, header, columns and parameter table.
#include "harness.hpp"

#include "core/model_area.hpp"
#include "rtd/compartment_model.hpp"

using namespace korvid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    fuzz::put("FILES/FUZZ.MDT", fuzz::text(data, size));
    core::NMOD = 1;
    core::MODKEY.set("FUZZ", 1);
    core::MODNAME.set("FUZZ.MDT", 1);
    rtd::READMOD(1);
    return 0;
}
