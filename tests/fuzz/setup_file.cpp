// The setup file $KORVID.CMD: any text read into the extra-command table and the list of
// compartment-model files, as kvd reads it at start-up.
#include "harness.hpp"

#include "cmdline/setup_file.hpp"

using namespace korvid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    fuzz::put("$KORVID.CMD", fuzz::text(data, size));
    cmdline::CMD();
    (void)cmdline::find_external_command("MYCM");
    return 0;
}
