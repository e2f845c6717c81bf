// EPIPE, EPIPER and ELONEX: the thick-walled tube models and the tension test of a plate, their
// loads stored in INTEGRAL, POWERF and the word after it, and printed. The values each model is
// defined for are its command's record's: a line outside them does not reach the body.
#include "executor/keyword_table.hpp"
#include "executor/model_domains.hpp"
#include "executor/runs_bodies.hpp"
#include "executor/checked_items.hpp"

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

float R(int32_t k) { return item_value(k); }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string typed(int32_t k) {
    std::string t(item_text(k));
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(std::string_view(" \0", 2)) + 1);
    return t.empty() ? number(item_value(k)) : t;
}

// One line to the listing file, then the same to the console.
template <class... T> void both(std::string_view format, const T&... args) {
    (void)fio::write_fmt(kListingUnit, format, args...);
    (void)fio::write_fmt(kConsoleUnit, format, args...);
}

const char* const kWordsKept = "; INTEGRAL and POWERF are unchanged";

void epipe(std::string_view, int32_t) {
    const float ro = R(1), ai = R(2), ao = R(3), lamz = R(4), alpha = R(5);
    const int32_t model = item_whole(6);
    // The results come into copies: the routines leave the force as it was where the wall does
    // not fit, and nothing that is not a number may reach INTEGRAL or POWERF.
    float p = integral(), f = powerf();
    switch (model) {
    case 1:
        both("(' Fung: C1=',E10.3,' C2=',E10.3,' B1=',F9.3,' B2=',F9.3,' B3=',F9.3)", R(7), R(8),
             R(9), R(10), R(11));
        AORTAF(ro, ai, ao, lamz, alpha, R(7), R(8), R(9), R(10), R(11), item_whole(12), p, f);
        break;
    case 2:
        both("(' Holzapfel: C1=',E10.3,' k1=',F9.3,' k2=',F9.3,' sin2=',F5.3)", R(7), R(8), R(9),
             R(10));
        AORTAH(ro, ai, ao, lamz, alpha, R(7), R(8), R(9), R(10), item_whole(11), p, f);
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
    const int32_t model = item_whole(8);
    float p = g_pressure, f = g_force, m = g_moment;
    switch (model) {
    case 5:
        AORTAHT(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), p, f, m,
                item_whole(13));
        both("(' Holzapfel: C1=',E10.3,' k1=',F9.3,' k2=',F9.3,' sin2=',F5.3)", R(9), R(10), R(11),
             R(12));
        break;
    case 4:
        AORTAGT(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), R(13), p, f, m,
                item_whole(14));
        both("(' Gent2: c=',E10.3,' mju=',E10.3,' Jm=',F8.3,' Jf=',F8.3,' sin2=',F5.3/)", R(9),
             R(10), R(11), R(12), R(13));
        break;
    case 3:
        AORTAG1T(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), p, f, m,
                 item_whole(13));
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
    const int32_t n = item_whole(halving ? 11 : 12);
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
    const int32_t type = item_whole(6);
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
        ELONEXF1(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), R(11), item_whole(12), f1, f2, s1, s2,
                 d11, d12, d21, d22);
        break;
    case 3:
        ELONEXFT1(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), R(11), item_whole(12), f1, f2, s1,
                  s2, d11, d12, d21, d22);
        break;
    case 4:
        ELONEXH(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), f1, f2);
        break;
    case 5:
        ELONEXH1(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), item_whole(11), f1, f2);
        break;
    case 7:
        ELONEXG(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), f1, f2);
        break;
    case 8:
        ELONEXG1(lam1, lam2, h, wa, wt, R(7), R(8), R(9), R(10), item_whole(11), f1, f2);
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
