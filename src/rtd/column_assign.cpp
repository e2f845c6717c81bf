// Rewrites the bare column names of a TCFUN or TCFR assignment into references to row I.
#include "core/messages.hpp"
#include "core/text_utils.hpp"
#include "rtd/mop.hpp"
#include "rtd/responses.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace korvid::rtd {

bool TCMODIFY(char* line) {
    constexpr int32_t kLen = kCommandLineLength;
    // Every line passes here: the blanks that pad it are passed eight at a time, and only the
    // characters up to the first blank after the last non-blank are read again.
    const int32_t last = int32_t(core::filled_length(line, size_t(kLen)));
    const int32_t L = std::min(kLen, last + 1);
    core::TUPC(L, line, line);
    // TCFR and TCFUN hold TCF; beyond L the line is blank.
    if (std::string_view(line, size_t(L)).find("TCF") == std::string_view::npos) return true;
    auto digit = [](char ch, char lo) { return ch >= lo && ch <= '9'; };
    std::string out;
    out.reserve(kLen + 64);
    for (int32_t p = 1; p <= L; ++p) {
        const char ch = line[p - 1];
        out += ch;
        if (p >= L || ch != 'C') continue;
        const char d1 = line[p], d2 = line[std::min(L, p + 2) - 1],
                   d3 = line[std::min(L, p + 3) - 1];
        if (!digit(d1, '1') || d2 == '(') continue;
        if (digit(d2, '0')) {
            if (d3 == '(') continue;
            out += d1;
            out += d2;
            out += "(I)";
            p += 2;
        } else {
            out += d1;
            out += "(I)";
            p += 1;
        }
    }
    if (static_cast<int32_t>(out.size()) > kLen) {
        core::message(core::kMsgError, " ERROR: command line too long for the column references");
        return false;
    }
    std::memset(line, ' ', kLen);
    std::memcpy(line, out.data(), out.size());
    I = 8192;
    return true;
}

} // namespace korvid::rtd
