// Stream resistances of shell-and-tube exchangers: the tube side by a laminar entrance law or a
// turbulent law with friction, the shell side by a bundle Nusselt number with the corrections
// of segmental (HSTUBE) or helical baffles (HSTH).
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/degree_trig.hpp"
#include "solver/exchanger_correlations.hpp"
#include "solver/network_model.hpp"

#include <cmath>
#include <string>

namespace korvid::solver {

using namespace network;

namespace {

constexpr float kPi = 3.14159f;

const char* const kM1 = "HSTUBE:NENI SPLNENA PODMINKA PRO VYPOCETNUSELTOVA CISLA V LAMINARNI TOKU "
                        "TRUBKOVYM PROSTOREM";
const char* const kM2 = "HSTUBE:NENI SPLNENA PODMINKA PRO VYPOCETNUSELTOVA CISLA V TURBULENTNIM "
                        "TOKU TRUBKOVYM PROSTOREM";
const char* const kM3 = "HSTUBE:NEJSOU SPLNEY PODMINKY PRO POUZITIVZTAHU PRO Y5";
const char* const kM4 = "HSTUBE:NEJSOU SPLNENY PODMINKY PRO POUZITI VZTAHU PRO Y6";
const char* const kM5 = "HSTUBE:NEJSOU SPLNEY PODMINKY PRO POUZITIVZTAHU PRO Y7";
const char* const kM6 = "HSTUBE:NENI SPLNENA PODMINKA PRO VYPOCETPRESNEHO NUSELTOVA CISLA V "
                        "MEZITRUBKOVEM PROSTORU";
const char* const kM7 = "HSTUBE:NENI SPLNENA PODMINKA PRO VYPOCETNUSELTOVA CISLA V MEZITRUBKOVEM "
                        "PROSTORU";

[[noreturn]] void stop_console(const char* text) {
    const std::string line = fio::listed(text);
    console(line);
    network_stop(line);
}

// The two streams' material groups; a group that is not one of the table stops the run.
void stream_groups(int32_t ieg, int32_t mp[2], const char* text) {
    mp[0] = egp(ieg, kEgGauss);
    mp[1] = egp(ieg, kEgAxis);
    if (mp[0] <= 0 || mp[1] <= 0 || mp[0] > 5 || mp[1] > 5) {
        const std::string line = fio::listed(text);
        journal(line);
        network_stop(line);
    }
}

struct Stream {
    float lambda, rho, cp, pr, re, q;
};

// Properties of stream s (0 shell, 1 tube) at the mean of the four node temperatures, with its
// flow and Reynolds number from the flow phase.
Stream stream_of(int32_t ie, int32_t mp, int32_t s, const float T[4]) {
    TEMP = (T[0] + T[1] + T[2] + T[3]) / 4;
    Stream st;
    st.lambda = mpv(mp, kMpKX);
    st.rho = mpv(mp, kMpDENS);
    st.cp = mpv(mp, kMpCP);
    st.pr = st.cp * mpraw(mp, kMpVISC) / st.lambda;
    st.re = std::fabs(epar_at(ie, 3 + s));
    st.q = epar_at(ie, 1 + s);
    return st;
}

// Tube-side Nusselt number over tubes of inner diameter d1 and length l.
float tube_nusselt(float re, float pr, float d1, float l) {
    if (re <= 2320) {
        const float z = re * pr * d1 / l;
        if (z >= 10000 || z <= 0.1f) journal(fio::listed(kM1));
        return 3.65f + 0.19f * std::pow(z, 0.8f) / (1 + 0.117f * std::pow(z, 0.467f));
    }
    const float xi = std::pow(1.82f * std::log10(re) - 1.64f, -2.0f);
    if (d1 / l > 1 || pr > 2000 || re > 1.0e7f || pr < 0.6f) journal(fio::listed(kM2));
    return (xi / 8) * (re - 1000) * pr /
           (1 + 12.7f * std::sqrt(xi / 8) * (std::pow(pr, 0.666f) - 1)) *
           (1 + std::pow(d1 / l, 0.666f));
}

// Shell-side Nusselt number of the bundle before corrections (turbulent exponent of Re given).
float shell_base(float re, float pr, float turbulent_exponent) {
    const float lam = 0.664f * std::sqrt(re) * std::pow(pr, 0.333f);
    const float turb = 0.037f * std::pow(re, turbulent_exponent) * pr /
                       (1 + 2.443f * std::pow(re, -0.1f) * (std::pow(pr, 0.666f) - 1));
    return 0.3f + std::sqrt(lam * lam + turb * turb);
}

// Correction for n tube rows crossed.
float rows_factor(float re, int32_t n) {
    const float f = 1.51f / std::pow(float(n), 0.18f);
    if (re <= 20) return f;
    if (re >= 100) return 1.0f;
    return f + (20 - re) / 80 * (f - 1);
}

int32_t tube_count(int32_t stress, float ds, float d2, float tt, float f1) {
    return stress > 0 ? stress : int_part(kPi / 4 * (ds - d2) * (ds - d2) / (tt * tt * f1));
}

} // namespace

void HSTUBE(int32_t IE, const float T[4], int32_t IRC, int32_t IEG, float R[2], float W[2],
            float& A, float& KW, int32_t& NP) {
    int32_t mp[2];
    stream_groups(IEG, mp, " STUB: Zero index of material properties in STUB");
    const float d2 = rcp(IRC, kRcDD), d1 = d2 - 2 * rcp(IRC, kRcHH), ltc = rcp(IRC, kRcPERM);
    const float ds = rcp(IRC, kRcAREA), D1 = rcp(IRC, kRcPERIM), tp = rcp(IRC, kRcZETA);
    const float sp = rcp(IRC, kRcKN), hp = rcp(IRC, kRcCEN), stp = rcp(IRC, kRcDUDY);
    const float sps = rcp(IRC, kRcJZ), theta = rcp(IRC, kRcPE), tt = rcp(IRC, kRcRA);
    NP = tube_passes(IEG);
    const int32_t nb = egp(IEG, kEgHydr);

    const float f1 = theta > 25 && theta <= 35 ? 0.866f : 1.0f;
    const float db = ds - d2;
    const float gamma = 2 * ACOSD((hp - D1 / 2) / (db / 2));
    const int32_t nw =
        nearest_int((gamma * kPi / 180 - SIND(gamma)) * db * db / (8 * tt * tt * f1));
    const int32_t nt = tube_count(egp(IEG, kEgStress), ds, d2, tt, f1);
    const float a = 2 * tt * SIND(theta) / d2, b = row_pitch(tt, theta) / d2;
    const float m = (theta > 25 && theta < 35) || (theta > 85 && theta <= 90) ? 1.0f : 2.0f;
    const float ae = (tp - sp) * (D1 - ds + m * db * (tt - d2) / (2 * tt * SIND(theta)));
    const int32_t nmr = int_part((2 * hp - D1) / row_pitch(tt, theta));
    const int32_t n = (nb - 1) * nmr;
    A = float(NP) * float(nt) * kPi * d2 * ltc;

    for (int32_t s = 0; s < 2; ++s) {
        const Stream st = stream_of(IE, mp[s], s, T);
        const float re = st.re, pr = st.pr;
        if (s == 1) {
            R[1] = d1 / (tube_nusselt(re, pr, d1, ltc) * st.lambda) * (d2 / d1);
        } else {
            if (theta > 90) stop_console("HSTUBE: ERROR INPUT - ANGLE OF TUBES LAYOUT");
            const float nu0 = shell_base(re, pr, 0.8f);
            const float psi = b >= 1 ? 1 - (kPi / 4) / a : 1 - (kPi / 4) / (a * b);
            const float fa = theta > 85
                                 ? 1 + 0.7f * (b / a - 0.3f) /
                                           (std::pow(psi, 1.5f) * (b / a + 0.7f) * (b / a + 0.7f))
                                 : 1 + 2 / (3 * b);
            const float fn = rows_factor(re, n);
            const float rg = float(nw) / float(nt);
            float fw = 1 - rg + 0.524f * std::pow(rg, 0.32f);
            if (rg > 0.8f || tp / D1 < 0.2f || tp / D1 > 1) {
                journal(fio::listed(kM3));
                fw = 1;
            }
            const float ast =
                (float(nt) - float(nw) / 2) * kPi * ((d2 + 2 * stp) * (d2 + 2 * stp) - d2 * d2) / 4;
            const float asb = (360 - 2 * ACOSD(2 * hp / D1 - 1)) *
                              (D1 * D1 - (D1 - 2 * sps) * (D1 - 2 * sps)) * (kPi / 4) / 360;
            const float al = asb + ast;
            float fl = 1;
            if (al / ae <= 0.8f) {
                // Without clearances there is no leakage (the limit of the correlation).
                if (al > 0)
                    fl = 0.4f * ast / al + (1 - 0.4f * ast / al) * std::exp(-1.5f * al / ae);
            } else {
                console(fio::listed(kM4));
            }
            const float ab = ((D1 - ds) - (tt - d2)) * (tp - sp);
            const float beta_b = re < 100 ? 1.5f : 1.35f;
            float fb = 1;
            if (!(tt - d2 >= D1 - ds || nmr / 2 <= 0)) {
                if (ab / ae <= 0.5f)
                    journal(fio::listed(kM5));
                else
                    fb = std::exp(-beta_b * ab / ae);
            }
            const float mm = re > 100 ? 0.6f : 0.33f;
            const float xe = (ltc - float(nb - 1) * tp) / tp;
            const float fe = (2 * std::pow(xe, 1 - mm) + float(nb - 1)) / (2 * xe + float(nb - 1));
            float nu = nu0 * fa * fn * fw * fl * fb * fe;
            if (n < 10 || pr > 1000 || pr < 0.6f || re < 10 || re > 1.0e7f) {
                journal(fio::listed(kM6));
                nu = nu0 * fa * fn;
            }
            R[0] = (kPi * d2 / 2) / (nu * st.lambda);
        }
        W[s] = st.rho * st.q * st.cp;
    }
    KW = 2 * rcp(IRC, kRcALPHA) / (d2 * std::log(d2 / d1));
}

void HSTH(int32_t IE, const float T[4], int32_t IRC, int32_t IEG, float R[2], float W[2], float& A,
          float& KW, int32_t& NP) {
    int32_t mp[2];
    stream_groups(IEG, mp, " STUB: Zero index of material properties in     STUB");
    const float d2 = rcp(IRC, kRcDD), d1 = d2 - 2 * rcp(IRC, kRcHH), theta = rcp(IRC, kRcPE);
    const float ds = rcp(IRC, kRcAREA), D1 = rcp(IRC, kRcPERIM), sp = rcp(IRC, kRcKN);
    const float beta = rcp(IRC, kRcCEN), tt = rcp(IRC, kRcPERM), lt = rcp(IRC, kRcRA);
    const float dm = rcp(IRC, kRcZETA), lb = lt - rcp(IRC, kRcVOL);
    const int32_t nss = egp(IEG, kEgHeat);
    NP = tube_passes(IEG);

    const float f1 = theta > 25 && theta <= 35 ? 0.866f : 1.0f;
    const int32_t nt = tube_count(egp(IEG, kEgStress), ds, d2, tt, f1);
    const float h = kPi * D1 * TAND(beta);
    const float hf = h - sp / COSD(beta);
    const float f2 = (theta > 25 && theta <= 35) || (theta > 50 && theta <= 70) ? 0.866f : 0.707f;
    const float dx = dm == 0 ? ds - d2 : ds - dm - 2 * d2;
    const float as = hf * ((D1 - ds) / 2 + (tt - d2) * (1 / f2 + 1) * dx / (4 * tt));
    A = float(nt) * kPi * d2 * lt;

    for (int32_t s = 0; s < 2; ++s) {
        const Stream st = stream_of(IE, mp[s], s, T);
        const float re = st.re, pr = st.pr;
        if (s == 1) {
            R[1] = d1 / (tube_nusselt(re, pr, d1, lt) * st.lambda) * (d2 / d1);
        } else {
            if (theta > 85) stop_console("HSTH: ERROR INPUT - ANGLE OF TUBES LAYOUT");
            const float nu0 = shell_base(re, pr, 0.7f);
            const bool near = (theta > 25 && theta < 35) || (theta > 55 && theta < 65);
            const float fa = 1 + 2 / (3 * ((near ? 0.683f : 0.854f) * tt / d2));
            float kr;
            if (dm == 0)
                kr = kPi * ds / (near ? 1.366f : 1.708f);
            else
                kr = kPi * (ds + dm) / (near ? 2.732f : 3.416f);
            const float fn = rows_factor(re, int_part((kr / tt) * lb / h));
            const float beta_b = re < 100 ? 1.5f : 1.35f;
            const float g = near ? 1.0774f : 1.2071f;
            const float aep = ((g / tt) * dx * (tt - d2) + (D1 - ds)) * hf / 2;
            const float ab = ((D1 - ds) - (tt - d2)) * hf / 2;
            float fb = 1;
            if (!(tt - d2 >= D1 - ds || float(nss) >= D1 / (6 * tt))) {
                const float n3 = float(int64_t(nss) * nss * nss);
                fb = std::exp(-beta_b * (ab / aep) *
                              (1 - std::pow(2 * n3 * tt / (kPi * D1), 1.0f / 3.0f)));
            }
            if (ab / as <= 0.5f) {
                journal(fio::listed(kM5));
                fb = 1;
            }
            const float mm = re > 100 ? 0.6f : 0.33f;
            const float xh = (lt - lb) / (2 * h);
            const float fe = (2 * std::pow(xh, 1 - mm) + lb / h) / (lt / h);
            const float fh = 0.974f + 0.004415f * beta - 0.0001786f * beta * beta;
            const float peak = 0.6726f * std::exp(-0.01443f * (beta - 42.59f) * (beta - 42.59f));
            const float fx = re <= 100    ? 1.0f
                             : re >= 5000 ? 1 + peak
                                          : 1 + peak * (re - 100) / 4900;
            const float nu = nu0 * 0.62f * fa * fn * fb * fe * fh * fx;
            if (beta > 45 || beta < 5 || pr > 1000 || pr < 0.6f || re < 10 || re > 1.0e7f)
                journal(fio::listed(kM7));
            R[0] = (kPi * d2 / 2) / (nu * st.lambda);
        }
        W[s] = st.rho * st.q * st.cp;
    }
    KW = 2 * rcp(IRC, kRcALPHA) / (d2 * std::log(d2 / d1));
}

} // namespace korvid::solver
