// EPIPE, EPIPER and ELONEX: the thick-walled tube models and the tension test of a plate, their
// loads stored in INTEGRAL, POWERF and the word after it, and printed.
#include "executor/keyword_table.hpp"
#include "executor/model_domains.hpp"
#include "executor/runs_bodies.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ralg.hpp"
#include "platform/fio/units.hpp"
#include "rtd/refusals.hpp"
#include "structural/tension_test.hpp"
#include "structural/tube_inflation.hpp"
#include "structural/twisted_tube.hpp"

#include <cmath>
#include <limits>
#include <sstream>

namespace korvid::executor {

using namespace korvid::core;
using namespace korvid::structural;
using cmdline::kConsoleUnit;
using cmdline::kListingUnit;

namespace {

// INTEGRAL, POWERF and the torsional moment after it.
float& integral() { return words::INTEGRAL(); }
float& powerf() { return words::POWERF(); }
float& moment() { return words::POWERT(); }

float R(int32_t k) { return ItemReal(k); }

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// clang-format off
// The geometry of the tubes and the plate: radii, stretches. Sines squared of a fibre angle lie
// in 0..1; the Gent limits are above 0 (AORTAGN's own range where it checks one).
constexpr ItemDomain kEpipeGeometry[] = {
    {1, "measured outer R", 0, kInf, true, false}, {2, "initial inner ri", 0, kInf, true, false},
    {3, "initial outer ro", 0, kInf, true, false}, {4, "axial stretch", 0, kInf, true, false}};
constexpr ItemDomain kEpipeHolzapfel[] = {{10, "(SIN beta)**2", 0, 1, false, false}};
constexpr ItemDomain kEpipeGent[] = {{9, "Jm (max.stretch)", 0.1f, 100, false, false},
                                     {10, "(SIN beta)**2", 0, 0.999f, false, false}};
constexpr ItemDomain kEpiperGeometry[] = {
    {1, "measured outer R", 0, kInf, true, false}, {3, "initial inner ri", 0, kInf, true, false},
    {4, "initial outer ro", 0, kInf, true, false},
    {5, "axial stretch after load", 0, kInf, true, false},
    {6, "axial stretch before load", 0, kInf, true, false}};
constexpr ItemDomain kEpiperGent4[] = {{11, "Jf (anisotropic)", 0, kInf, true, false},
                                       {12, "(SIN beta)**2", 0, 1, false, false}};
constexpr ItemDomain kEpiperGent5[] = {{11, "Jm (max.stretch iso)", 0, kInf, true, false},
                                       {12, "Jf (anisotropic)", 0, kInf, true, false},
                                       {13, "(SIN beta)**2", 0, 1, false, false}};
constexpr ItemDomain kEpiperHolzapfel[] = {{12, "(SIN beta)**2", 0, 1, false, false}};
constexpr ItemDomain kElonexStretches[] = {{1, "axial stretch", 0, kInf, true, false}};
constexpr ItemDomain kElonexGiven[] = {{2, "transversal stretch", 0, kInf, true, false}};
constexpr ItemDomain kElonexHolzapfel[] = {{2, "transversal stretch", 0, kInf, true, false},
                                           {10, "(SIN beta)**2", 0, 1, false, false}};
constexpr ItemDomain kElonexHolzapfel1[] = {{10, "(SIN beta)**2", 0, 1, false, false}};
constexpr ItemDomain kElonexGent[] = {{2, "transversal stretch", 0, kInf, true, false},
                                      {9, "Jm (max.stretch)", 0, kInf, true, false},
                                      {10, "(SIN beta)**2", 0, 1, false, false}};
constexpr ItemDomain kElonexGent1[] = {{9, "Jm (max.stretch)", 0, kInf, true, false},
                                       {10, "(SIN beta)**2", 0, 1, false, false}};
// The plateau lies above the boiling point at the ambient 100 kPa, where the vapour has an
// overpressure, and below the plate's 180 C, which drives the heat into the layer.
constexpr ItemDomain kFoamse[] = {
    {1, "T-evaporation [C]", 99.99f, 180, true, true}, {2, "time-evaporation [s]", 0, kInf, true, false},
    {3, "time to 100C", 0, kInf, true, false},      {4, "Thickness H [m]", 0, kInf, true, false},
    {5, "Mass [kg]", 0, kInf, true, false},         {6, "Omega water [-]", 0, 1, true, true}};

const ModelDomains kDomains[] = {
    {"EPIPE", 0, kEpipeGeometry, nullptr},
    {"EPIPE", 1, {}, "EPIPE 0.01,0.0079877,0.009837,1.315,75,1,30523,431,5.366,3.559,-0.3172,100"},
    {"EPIPE", 2, kEpipeHolzapfel, "EPIPE 0.01,0.0079877,0.009837,1.315,75,2,30523,431,5.366,0.9,100"},
    {"EPIPE", 3, kEpipeGent, "EPIPE 0.01,0.0143537,0.016203,1.315,75,3,1000,431,5.366,0.9"},
    {"EPIPER", 0, kEpiperGeometry, nullptr},
    {"EPIPER", 3, kEpiperGent4, "EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,3,1000,431,10,0.5,50"},
    {"EPIPER", 4, kEpiperGent5, "EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,4,1000,431,5,10,0.5,50"},
    {"EPIPER", 5, kEpiperHolzapfel, "EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,5,30523,431,5.366,0.5,20"},
    {"ELONEX", 0, kElonexStretches, nullptr},
    {"ELONEX", 1, kElonexGiven, "ELONEX 1.2,1,0.002,0.05,0.01,1,30523,431,5.366,3.559,-0.3172,100"},
    {"ELONEX", 2, kElonexGiven, "ELONEX 1.2,1,0.002,0.05,0.01,2,30523,431,5.366,3.559,-0.3172,100"},
    {"ELONEX", 3, kElonexGiven, "ELONEX 1.2,1,0.002,0.05,0.01,3,30523,431,5.366,3.559,-0.3172,100"},
    {"ELONEX", 4, kElonexHolzapfel, "ELONEX 1.2,1,0.002,0.05,0.01,4,30523,431,5.366,0.9,100"},
    {"ELONEX", 5, kElonexHolzapfel1, "ELONEX 1.2,1,0.002,0.05,0.01,5,30523,431,5.366,0.9,100"},
    {"ELONEX", 7, kElonexGent, "ELONEX 1.2,1,0.002,0.05,0.01,7,30523,431,5.366,0.9,100"},
    {"ELONEX", 8, kElonexGent1, "ELONEX 1.2,1,0.002,0.05,0.01,8,30523,431,5.366,0.9,100"},
    {"FOAMSE", 0, kFoamse, "FOAMSE 110,200,30,0.008,0.25,0.6,30,0.7,1,2"},
};
// clang-format on

std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string range_words(const ItemDomain& d) {
    const bool low = std::isfinite(d.lo), high = std::isfinite(d.hi);
    const std::string lo = number(d.lo), hi = number(d.hi);
    if (low && high && !d.lo_open && !d.hi_open) return "from " + lo + " to " + hi;
    std::string words;
    if (low) words = (d.lo_open ? "above " : "at least ") + lo;
    if (high) words += (low ? " and " : "") + std::string(d.hi_open ? "below " : "at most ") + hi;
    return words;
}

std::string typed(int32_t k) {
    std::string t(ItemText.view(k));
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(std::string_view(" \0", 2)) + 1);
    return t.empty() ? number(ItemReal(k)) : t;
}

// One line to the listing file, then the same to the console.
template <class... T> void both(std::string_view format, const T&... args) {
    (void)fio::write_fmt(kListingUnit, format, args...);
    (void)fio::write_fmt(kConsoleUnit, format, args...);
}

const char* const kWordsKept = "; INTEGRAL and POWERF are unchanged";

void epipe(std::string_view, int32_t) {
    const float ro = R(1), ai = R(2), ao = R(3), lamz = R(4), alpha = R(5);
    const int32_t model = ItemInt(6);
    if (!items_in_domains("EPIPE", model)) return;
    // The results come into copies: the routines leave the force as it was where the wall does
    // not fit, and nothing that is not a number may reach INTEGRAL or POWERF.
    float p = integral(), f = powerf();
    switch (model) {
    case 1:
        both("(' Fung: C1=',E10.3,' C2=',E10.3,' B1=',F9.3,' B2=',F9.3,' B3=',F9.3)", R(7), R(8),
             R(9), R(10), R(11));
        AORTAF(ro, ai, ao, lamz, alpha, R(7), R(8), R(9), R(10), R(11), ItemInt(12), p, f);
        break;
    case 2:
        both("(' Holzapfel: C1=',E10.3,' k1=',F9.3,' k2=',F9.3,' sin2=',F5.3)", R(7), R(8), R(9),
             R(10));
        AORTAH(ro, ai, ao, lamz, alpha, R(7), R(8), R(9), R(10), ItemInt(11), p, f);
        break;
    case 3:
        both("(' NeoHook Gent: mjul=',E10.3,' mju=',E10.3,' Jm=',F6.3,' sin2=',F5.3)", R(7), R(8),
             R(9), R(10));
        both("(' Ri=',F8.5,' Ro=',F8.5,' Lamz=',F6.3,' Theta=',F6.2)", ai, ao, lamz, alpha);
        AORTAGN(ro, ai, ao, lamz, alpha, R(7), R(8), R(9), R(10), p, f);
        break;
    default:
        (void)fio::write_line(kConsoleUnit, " NOT DEFINED MODEL for inflation EPIPE");
    }
    if (!results_fit({{"the PRESSURE", p}, {"the AXIAL FORCE", f}}, kWordsKept)) return;
    integral() = p;
    powerf() = f;
    both("(' PRESSURE(radius',E11.4,')=',E11.4)", ro, integral());
    both("(' AXIAL FORCE [N]=',E11.4)", powerf());
}

// The results of the last torsion model; printed and stored by every EPIPER line.
float g_pressure = 0.0f, g_force = 0.0f, g_moment = 0.0f;

void epiper(std::string_view, int32_t) {
    const float ro = R(1), tau = R(2), ri0 = R(3), ro0 = R(4), lama = R(5), lamb = R(6),
                alpha = R(7);
    const int32_t model = ItemInt(8);
    if (!items_in_domains("EPIPER", model)) return;
    float p = g_pressure, f = g_force, m = g_moment;
    switch (model) {
    case 5:
        AORTAHT(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), p, f, m,
                ItemInt(13));
        both("(' Holzapfel: C1=',E10.3,' k1=',F9.3,' k2=',F9.3,' sin2=',F5.3)", R(9), R(10), R(11),
             R(12));
        break;
    case 4:
        AORTAGT(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), R(13), p, f, m,
                ItemInt(14));
        both("(' Gent2: c=',E10.3,' mju=',E10.3,' Jm=',F8.3,' Jf=',F8.3,' sin2=',F5.3/)", R(9),
             R(10), R(11), R(12), R(13));
        break;
    case 3:
        AORTAG1T(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), p, f, m,
                 ItemInt(13));
        both("(' Gent2: c=',E10.3,' mju=',E10.3,' Jf=',F8.3,' sin2=',F5.3/)", R(9), R(10), R(11),
             R(12));
        break;
    default:
        // Model 1 (Fung) has no torsion form and computes nothing, without a message.
        if (model != 1)
            (void)fio::write_line(kConsoleUnit, " NOT DEFINED MODEL for torsion EPIPER");
    }
    // A wall past a Gent limit at some radius has no stresses there.
    if (!results_fit({{"the PRESSURE", p}, {"the AXIAL FORCE", f}, {"the TORSIONAL MOMENT", m}},
                     "; INTEGRAL, POWERF and the moment are unchanged (a Gent limit Jm or Jf "
                     "reached inside the wall?)"))
        return;
    g_pressure = p;
    g_force = f;
    g_moment = m;
    integral() = g_pressure;
    powerf() = g_force;
    moment() = g_moment;
    both("(' PRESSURE(radius',E11.4,')=',E11.4)", ro, g_pressure);
    both("(' AXIAL FORCE [N]=',E11.4)", g_force);
    both("(' TORSIONAL MOMENT [N.m]=',E11.4)", g_moment);
}

// A uniaxial form found the transversal stretch. The Newton forms stop by their own test, a
// force within 0.001 N of 0; the halvings have none, and their last midpoint is a root when its
// force is within 0.1 % of the axial force or of the material's force scale (its first two
// moduli on the transversal section), whichever is larger. Otherwise the line is refused: the
// last step is no answer.
bool root_found(int32_t type, float f1, float f2, float lam2) {
    const bool halving = type == 5 || type == 8;
    const int32_t n = ItemInt(halving ? 11 : 12);
    const float scale = std::max(std::fabs(R(7)), std::fabs(R(8))) * std::fabs(R(3) * R(5));
    const float tolerance = halving ? 0.001f * std::max(std::fabs(f1), scale) : 0.001f;
    if (std::fabs(f2) <= tolerance) return true;
    const std::string left = structural::fit_to_show(f2) && structural::fit_to_show(lam2)
                                 ? " the transversal force is still" + fio::fmt("(E11.4)", f2) +
                                       " N at Ltran " + number(lam2)
                                 : " the transversal force is not a number";
    std::string why = rtd::keyword_said() + ": No root for transversal stretch";
    if (!halving)
        why += ": after " + std::to_string(std::max(n + 1, 0)) + " Newton steps (item 12)" + left;
    else if (n <= 0)
        why += ": item 11 (" + typed(11) + ") allows no halving of the stretches 0.5 to 5.0";
    else if (std::isnan(f2))
        why += " between 0.5 and 5.0: the transversal force does not change sign there";
    else
        why += ": after " + std::to_string(std::min(n, 20)) + " halvings (item 11)" + left;
    (void)rtd::refuse_line(why + kWordsKept);
    return false;
}

// Types as the command's prompt and help number them: 1-3 Fung (biaxial, uniaxial, uniaxial at
// 90 degrees), 4-5 Holzapfel, 7-8 Gent; the uniaxial forms solve the transversal stretch into
// the working copy of item 2.
void elonex(std::string_view, int32_t) {
    const float lam1 = R(1), h = R(3), wa = R(4), wt = R(5);
    float lam2 = R(2);
    const int32_t type = ItemInt(6);
    if (!items_in_domains("ELONEX", type)) return;
    // The forces come into copies that start as no number: a force a routine did not write (a
    // halving form without a bracket) is told from one it did.
    float f1 = kNaN, f2 = kNaN;
    float s1, s2, d11, d12, d21, d22; // stresses and derivatives that nothing reads
    switch (type) {
    case 1:
        ELONEXF(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), R(11), f1, f2, s1, s2, d11, d12,
                d21, d22);
        break;
    case 2:
        ELONEXF1(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), R(11), ItemInt(12), f1, f2, s1, s2,
                 d11, d12, d21, d22);
        break;
    case 3:
        ELONEXFT1(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), R(11), ItemInt(12), f1, f2, s1,
                  s2, d11, d12, d21, d22);
        break;
    case 4:
        ELONEXH(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), f1, f2);
        break;
    case 5:
        ELONEXH1(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), ItemInt(11), f1, f2);
        break;
    case 7:
        ELONEXG(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), f1, f2);
        break;
    case 8:
        ELONEXG1(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), ItemInt(11), f1, f2);
        break;
    default:
        (void)fio::write_line(kConsoleUnit, " NOT DEFINED MODEL for ELONEX");
        return;
    }
    const bool uniaxial = type == 2 || type == 3 || type == 5 || type == 8;
    if (uniaxial && !root_found(type, f1, f2, lam2)) return;
    const std::string at = "; Laxial " + number(lam1) + ", Ltran " + number(lam2);
    if (!results_fit({{"the axial force", f1}, {"the transversal force", f2}}, at + kWordsKept))
        return;
    integral() = f1;
    powerf() = f2;
    for (const auto& [unit, f] :
         {std::pair{kListingUnit, "F7.4"}, std::pair{kConsoleUnit, "F6.3"}}) {
        const std::string w(f);
        (void)fio::write_fmt(unit, "(' Faxial(Laxial'," + w + ",',Ltran'," + w + ",')=',E11.4)",
                             lam1, lam2, integral());
        (void)fio::write_fmt(unit, "(' Ftrans(Laxial'," + w + ",',Ltran'," + w + ",')=',E11.4)",
                             lam1, lam2, powerf());
    }
}

} // namespace

std::span<const ModelDomains> model_domains() { return kDomains; }

bool in_domain(const ItemDomain& d, float v) {
    if (std::isnan(v)) return false;
    const bool above = d.lo_open ? v > d.lo : v >= d.lo;
    const bool below = d.hi_open ? v < d.hi : v <= d.hi;
    return above && below;
}

bool items_in_domains(std::string_view keyword, int32_t model) {
    for (const ModelDomains& m : kDomains) {
        if (keyword != m.keyword || (m.model != 0 && m.model != model)) continue;
        for (const ItemDomain& d : m.items) {
            if (in_domain(d, ItemReal(d.item))) continue;
            return rtd::refuse_line(rtd::keyword_said() + ": item " + std::to_string(d.item) +
                                    " (" + typed(d.item) + "), " + d.name + ", must be " +
                                    range_words(d) + "; nothing is computed");
        }
    }
    return true;
}

bool results_fit(std::initializer_list<structural::ShownResult> results, std::string_view kept) {
    const std::string why = structural::unfit_results(results);
    if (why.empty()) return true;
    return rtd::refuse_line(rtd::keyword_said() + ": " + why + std::string(kept));
}

void install_tube_bodies() {
    set_body(Body::EPIPE_, epipe);
    set_body(Body::EPIPER, epiper);
    set_body(Body::ELONEX, elonex);
}

} // namespace korvid::executor
