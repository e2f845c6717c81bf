// Tube inflation in closed form: Gent-type fibres, alone or with a neo-Hookean matrix, and the
// console programs' older pressure estimate.
//
// With u = r^2 every integrand is rational in u, its denominators linear (R^2 = k lz u + c and
// L-(u), L+(u) = R^2 (Jm -/+ x)), so the wall integrals are logarithms of surface values. Worked
// in double precision and rounded once where a result is stored.
#include "structural/tube_inflation.hpp"

#include "structural/console_line.hpp"

#include <cmath>

namespace korvid::structural {

namespace {

constexpr double kPi = 3.141592654;

// Range checks of the fibre parameters, in this order; only the first failure is reported.
bool gent_parameters_valid(float s, float Jm) {
    if (s < 0.0f || s > 0.999f) {
        console_line(" ERROR SIN BETA PARAMETER");
        return false;
    }
    if (Jm < 0.1f || Jm > 100.0f) {
        console_line(" ERROR JM PARAMETER (SHOULD BE <100)");
        return false;
    }
    return true;
}

// Loaded state of the open sector: closing factor, the surface values of u = r^2 and the
// constant of R^2 = k lz u + c.
struct Sector {
    double k, lz, uo, du, ui, c;
    double Ri2, Ro2;
};

Sector sector(float ro, float Ri, float Ro, float lamz, float alpha) {
    Sector g;
    g.k = 180.0 / (180.0 - double(alpha));
    g.lz = lamz;
    g.Ri2 = double(Ri) * Ri;
    g.Ro2 = double(Ro) * Ro;
    g.uo = double(ro) * ro;
    g.du = (g.Ro2 - g.Ri2) / (g.k * g.lz);
    g.ui = g.uo - g.du;
    g.c = g.Ro2 - g.k * g.lz * g.uo;
    return g;
}

// The fibre parts of the pressure and of the axial force (the axial fibre stress enters the
// force with the weight 2/Jm).
void gent_fibres(const Sector& g, double mu, double Jm, double s, double& P, double& F) {
    const double k = g.k, lz = g.lz, lz2 = lz * lz, q = 1.0 - s, k2 = k * k;
    const double am = (Jm + 1.0 - s * lz2) * k * lz - q * k2;
    const double bm = (Jm + 1.0 - s * lz2) * g.c;
    const double ap = (Jm - 1.0 + s * lz2) * k * lz + q * k2;
    const double bp = (Jm - 1.0 + s * lz2) * g.c;
    const double rm = std::log(am * g.uo + bm) - std::log(am * g.ui + bm);
    const double rp = std::log(ap * g.uo + bp) - std::log(ap * g.ui + bp);
    P = mu * Jm * q * k2 * (rm / am - rp / ap);
    const double inv = 1.0 / am - 1.0 / ap;
    F = (kPi / 2.0) *
        (4.0 * mu * s * lz2 *
             (k * lz * g.du * inv - g.c * q * k2 * (rm / (am * am) + rp / (ap * ap))) -
         2.0 * mu * Jm * q * k2 * (g.du * inv - bm * rm / (am * am) + bp * rp / (ap * ap)));
}

} // namespace

void AORTAG(const float& ro, const float& Ri, const float& Ro, const float& lamz,
            const float& alpha, const float& mu, const float& Jm, const float& s, float& P,
            float& F) {
    if (!gent_parameters_valid(s, Jm)) return;
    const Sector g = sector(ro, Ri, Ro, lamz, alpha);
    double pf, ff;
    gent_fibres(g, mu, Jm, s, pf, ff);
    P = float(pf);
    F = float(ff);
}

void AORTAGN(const float& ro, const float& Ri, const float& Ro, const float& lamz,
             const float& alpha, const float& muL, const float& mu, const float& Jm, const float& s,
             float& P, float& F) {
    if (!gent_parameters_valid(s, Jm)) return;
    const Sector g = sector(ro, Ri, Ro, lamz, alpha);
    double pf, ff;
    gent_fibres(g, mu, Jm, s, pf, ff);
    const double k = g.k, lz = g.lz, ml = muL;
    const double lR = std::log(g.Ro2 / g.Ri2);
    const double lu = std::log(g.uo / g.ui);
    const double pm = ml * ((k / lz) * lR - lu / (k * lz) +
                            (g.c / (k * k * lz * lz)) * (1.0 / g.uo - 1.0 / g.ui));
    const double fm = kPi * ml *
                      ((2.0 * lz * lz - k / lz - 1.0 / (k * lz)) * g.du + (g.c / (lz * lz)) * lR -
                       (g.c / (k * k * lz * lz)) * lu);
    // Each part is stored before the next is added, so the sum is of the stored values.
    P = float(pf);
    P = float(double(P) + pm);
    F = float(ff);
    F = float(double(F) + fm);
}

void AORTAGC(const float& ro, const float& Ri, const float& Ro, const float& alpha,
             const float& unused, const float& a, const float& b, float& P) {
    (void)unused;
    auto sigma = [&](float e) { return e / (1.0f + a * std::exp(-b * e)); };
    const float K = 1.0f - alpha / 180.0f;
    const float h = 0.1f * Ri;
    const float D = (Ro * Ro - Ri * Ri) / K;
    float g = Ri / K;
    float t = 0.0f, jprev = 0.0f;
    // The inner radius of the closed, unloaded ring at which the sum of the surface stresses
    // changes sign; the hundredth trial ends the search when none does.
    for (int32_t trial = 1; trial <= 100; ++trial) {
        t = std::sqrt(g * g + D);
        const float ei = Ri / (K * g) - 1.0f;
        const float eo = Ro / (K * t) - 1.0f;
        const float j = ei * (1.0f + a * std::exp(-b * eo)) + eo * (1.0f + a * std::exp(-b * ei));
        if (trial >= 2 && j * jprev <= 0.0f) break;
        if (trial == 100) break;
        jprev = j;
        g = g + h;
    }
    const float ri = std::sqrt(ro * ro - Ro * Ro + Ri * Ri);
    const float Ei = ri / (K * g) - 1.0f;
    const float Eo = ro / (K * t) - 1.0f;
    P = 0.5f * (ro / ri - 1.0f) * (sigma(Ei) + sigma(Eo));
}

} // namespace korvid::structural
