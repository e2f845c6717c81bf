// HCHEV: stream resistances of a chevron plate exchanger from the Martin-type Nusselt law.
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/exchanger_correlations.hpp"
#include "solver/network_model.hpp"

#include <cmath>
#include <string>

namespace korvid::solver {

using namespace network;

namespace {
[[noreturn]] void stop_chevron(const std::string& line) {
    journal(line);
    network_stop(line);
}
} // namespace

void HCHEV(int32_t IE, const float T[4], int32_t IRC, int32_t IEG, float R[2], float W[2], float& A,
           float& KW) {
    const float phi = rcp(IRC, kRcPE) * 3.14159f / 180.0f;
    A = std::fabs(rcp(IRC, kRcAREA));
    if (A <= 0) {
        const float height = rcp(IRC, kRcVOL), width = rcp(IRC, kRcPERIM);
        if (height > 0 && width > 0)
            A = 1.41f * width * height; // corrugation enlarges the projected plate
        else
            stop_chevron(fio::listed(" HCHEV: Zero plate area in chevron", IE));
    }
    if (egp(IEG, kEgHydr) <= 0) stop_chevron(fio::listed(" HCHEV: Zero no.of channels in CHEVRON"));
    const int32_t mp[2] = {egp(IEG, kEgGauss), egp(IEG, kEgAxis)};
    if (mp[0] <= 0 || mp[1] <= 0 || mp[0] > 5 || mp[1] > 5)
        stop_chevron(fio::listed(" HCHEV: Zero index of material properties in CHEVRON"));
    const float de = rcp(IRC, kRcDD);
    for (int32_t s = 0; s < 2; ++s) {
        TEMP = (T[0] + T[1] + T[2] + T[3]) / 4;
        const float lambda = mpv(mp[s], kMpKX), rho = mpv(mp[s], kMpDENS), cp = mpv(mp[s], kMpCP);
        const float eta = mpraw(mp[s], kMpVISC);
        const float re = std::fabs(epar_at(IE, 3 + s)), f = epar_at(IE, 7 + s);
        const float q = epar_at(IE, 1 + s);
        const float pr = cp * eta / lambda;
        const float nu =
            0.205f * std::pow(pr, 0.333f) * std::pow(f * re * re * std::sin(2 * phi), 0.374f);
        R[s] = de / (nu * lambda);
        W[s] = rho * q * cp;
    }
    KW = rcp(IRC, kRcALPHA) / rcp(IRC, kRcHH);
}

} // namespace korvid::solver
