// Stand-ins, for this test program only, of the file routines that the commands call and other
// libraries implement. Each is a weak definition: where the real routine is
// linked it takes the place of the stand-in. The stand-ins note their calls so that the tests
// can check the items passed and skip the check when the real routine ran instead.
#include "runs_link_stubs.hpp"

#include "executor/ascii_model_files.hpp"
#include "executor/cfd_exchange.hpp"
#include "executor/fopen.hpp"
#include "platform/fio/units.hpp"

#include <cstdio>

#define WEAK __attribute__((weak))

namespace korvid::test {
std::vector<std::string>& stub_calls() {
    static std::vector<std::string> calls;
    return calls;
}
} // namespace korvid::test

namespace {
std::string text_of(int32_t v) { return std::to_string(v); }
std::string text_of(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}
std::string text_of(std::string_view v) { return std::string(v); }
template <class... T> void note(const char* name, const T&... args) {
    std::string s = name;
    ((s += " " + text_of(args)), ...);
    korvid::test::stub_calls().push_back(s);
}
} // namespace

namespace korvid::executor {

WEAK void FOPEN(int32_t IU, std::string& NAME) {
    note("FOPEN", IU, NAME);
    (void)fio::close_unit(IU);
    if (const fio::FileInquiry f = fio::inquire(NAME); f.opened) (void)fio::close_unit(f.unit);
    (void)fio::open_text(IU, NAME, fio::Status::Unknown);
}
WEAK void FILINUM(std::string& NAME, int32_t N) {
    note("FILINUM", NAME, N);
    const size_t dot = NAME.find('.');
    if (dot != std::string::npos && dot > 0 && N >= 0 && N <= 9) NAME[dot - 1] = char('0' + N);
}
WEAK void WRNOD(int32_t IU) { note("WRNOD", IU); }
WEAK void RENOD(int32_t IU) { note("RENOD", IU); }
WEAK void WRELE(int32_t IU) { note("WRELE", IU); }
WEAK void RELE(int32_t IU) { note("RELE", IU); }
WEAK void WREGROUP(int32_t IU) { note("WREGROUP", IU); }
WEAK void REGROUP(int32_t IU) { note("REGROUP", IU); }
WEAK void WREPAR(int32_t IU) { note("WREPAR", IU); }
WEAK void RELPAR(int32_t IU) { note("RELPAR", IU); }
WEAK void WPCS(int32_t IU) { note("WPCS", IU); }
WEAK void RPCS(int32_t IU) { note("RPCS", IU); }
WEAK void WRDAT(int32_t IU) { note("WRDAT", IU); }
WEAK void REDAT(int32_t IU) { note("REDAT", IU); }
WEAK void WRTC(int32_t IU, int32_t K) { note("WRTC", IU, K); }
WEAK void READTC(int32_t IU, int32_t IX, int32_t IY, int32_t K, int32_t NSKIP) {
    note("READTC", IU, IX, IY, K, NSKIP);
}
WEAK void READCO(int32_t IU, int32_t IA, int32_t IB, int32_t NC, int32_t IH, int32_t IF) {
    note("READCO", IU, IA, IB, NC, IH, IF);
}
WEAK void REOMAT(int32_t IU, const int32_t* LF, const int32_t* LM, int32_t N, int32_t IH,
                 int32_t IF) {
    std::string cols;
    for (int32_t k = 0; k < N; ++k)
        cols += std::to_string(LF[k]) + ">" + std::to_string(LM[k]) + ";";
    note("REOMAT", IU, cols, N, IH, IF);
}
WEAK void READCOSM(int32_t IU) { note("READCOSM", IU); }
WEAK void READPATR(int32_t IU) { note("READPATR", IU); }
WEAK void READCONC(int32_t IU, int32_t K, int32_t Z) { note("READCONC", IU, K, Z); }
WEAK void UNIFIL(std::string_view NAME, std::string_view PATTERN, int32_t N, float DT) {
    note("UNIFIL", NAME, PATTERN, N, DT);
}
WEAK void FLUENF(std::string_view T, std::string_view O, int32_t K) { note("FLUENF", T, O, K); }
WEAK void FLUENT(std::string_view T, std::string_view O, float X, int32_t LOOPS, int32_t M1,
                 int32_t M2, int32_t M3, int32_t N) {
    note("FLUENT", T, O, X, LOOPS, M1, M2, M3, N);
}

} // namespace korvid::executor
