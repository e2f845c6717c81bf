// The expression and procedure translator on any text: each line of the input is translated
// into procedure code over the dictionary, the variable its code names is looked up, and code
// without a loop is run.
#include "harness.hpp"

#include "cmdline/command_items.hpp"
#include "core/builtin_functions.hpp"
#include "core/procedure_interp.hpp"

#include <string>

using namespace korvid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    for (const std::string_view line : fuzz::lines(fuzz::text(data, size))) {
        std::string text(line.substr(0, cmdline::kLineLength));
        if (text.empty()) continue;
        const bool loop = fuzz::holds_loop(text);
        int32_t code[cmdline::kCodeCapacity] = {};
        int32_t length = 0, status = 0;
        cmdline::TRAN(text.data(), int32_t(text.size()), 0, code, cmdline::kCodeCapacity, length,
                      status);
        int32_t word = 0, type = 0;
        cmdline::LOVARI(code, length, word, type);
        if (loop) continue;
        float result = 0.0f;
        core::TINQ(code, length, core::TFUW, result, 9);
    }
    return 0;
}
