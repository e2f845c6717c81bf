// The command-line translator on typed lines: each line of the input is split into keyword and
// items, the items are translated and evaluated, and the journal's line is made of them.
#include "harness.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <cstring>

using namespace korvid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    for (const std::string_view typed : fuzz::lines(fuzz::text(data, size))) {
        if (fuzz::holds_loop(typed)) continue;
        // The line editor hands on 200 characters, blank-padded.
        char line[cmdline::kLineLength];
        std::memset(line, ' ', sizeof line);
        std::memcpy(line, typed.data(), std::min(typed.size(), sizeof line));
        if (cmdline::PROCOM(line, cmdline::kLineLength) < 0) continue;
        (void)cmdline::canonical_line(core::Keyword.view());
    }
    return 0;
}
