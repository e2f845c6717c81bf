// EPIPE, EPIPER and ELONEX: the thick-walled tube models and the tension test of a plate, their
// loads stored in INTEGRAL, POWERF and the word after it, and printed.
#include "executor/keyword_table.hpp"
#include "executor/runs_bodies.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ralg.hpp"
#include "platform/fio/units.hpp"
#include "structural/tension_test.hpp"
#include "structural/tube_inflation.hpp"
#include "structural/twisted_tube.hpp"

#include <cmath>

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

// One line to the listing file, then the same to the console.
template <class... T> void both(std::string_view format, const T&... args) {
    (void)fio::write_fmt(kListingUnit, format, args...);
    (void)fio::write_fmt(kConsoleUnit, format, args...);
}

void epipe(std::string_view, int32_t) {
    const float ro = R(1), ai = R(2), ao = R(3), lamz = R(4), alpha = R(5);
    switch (ItemInt(6)) {
    case 1:
        both("(' Fung: C1=',E10.3,' C2=',E10.3,' B1=',F9.3,' B2=',F9.3,' B3=',F9.3)", R(7), R(8),
             R(9), R(10), R(11));
        AORTAF(ro, ai, ao, lamz, alpha, R(7), R(8), R(9), R(10), R(11), ItemInt(12), integral(),
               powerf());
        break;
    case 2:
        both("(' Holzapfel: C1=',E10.3,' k1=',F9.3,' k2=',F9.3,' sin2=',F5.3)", R(7), R(8), R(9),
             R(10));
        AORTAH(ro, ai, ao, lamz, alpha, R(7), R(8), R(9), R(10), ItemInt(11), integral(), powerf());
        break;
    case 3:
        both("(' NeoHook Gent: mjul=',E10.3,' mju=',E10.3,' Jm=',F6.3,' sin2=',F5.3)", R(7), R(8),
             R(9), R(10));
        both("(' Ri=',F8.5,' Ro=',F8.5,' Lamz=',F6.3,' Theta=',F6.2)", ai, ao, lamz, alpha);
        AORTAGN(ro, ai, ao, lamz, alpha, R(7), R(8), R(9), R(10), integral(), powerf());
        break;
    default:
        (void)fio::write_line(kConsoleUnit, " NOT DEFINED MODEL for inflation EPIPE");
    }
    both("(' PRESSURE(radius',E11.4,')=',E11.4)", ro, integral());
    both("(' AXIAL FORCE [N]=',E11.4)", powerf());
}

// The results of the last torsion model; printed and stored by every EPIPER line.
float g_pressure = 0.0f, g_force = 0.0f, g_moment = 0.0f;

void epiper(std::string_view, int32_t) {
    const float ro = R(1), tau = R(2), ri0 = R(3), ro0 = R(4), lama = R(5), lamb = R(6),
                alpha = R(7);
    switch (const int32_t model = ItemInt(8)) {
    case 5:
        AORTAHT(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), g_pressure,
                g_force, g_moment, ItemInt(13));
        both("(' Holzapfel: C1=',E10.3,' k1=',F9.3,' k2=',F9.3,' sin2=',F5.3)", R(9), R(10), R(11),
             R(12));
        break;
    case 4:
        AORTAGT(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), R(13), g_pressure,
                g_force, g_moment, ItemInt(14));
        both("(' Gent2: c=',E10.3,' mju=',E10.3,' Jm=',F8.3,' Jf=',F8.3,' sin2=',F5.3/)", R(9),
             R(10), R(11), R(12), R(13));
        break;
    case 3:
        AORTAG1T(ro, ri0, ro0, tau, lama, lamb, alpha, R(9), R(10), R(11), R(12), g_pressure,
                 g_force, g_moment, ItemInt(13));
        both("(' Gent2: c=',E10.3,' mju=',E10.3,' Jf=',F8.3,' sin2=',F5.3/)", R(9), R(10), R(11),
             R(12));
        break;
    default:
        // Model 1 (Fung) has no torsion form and computes nothing, without a message.
        if (model != 1)
            (void)fio::write_line(kConsoleUnit, " NOT DEFINED MODEL for torsion EPIPER");
    }
    integral() = g_pressure;
    powerf() = g_force;
    moment() = g_moment;
    both("(' PRESSURE(radius',E11.4,')=',E11.4)", ro, g_pressure);
    both("(' AXIAL FORCE [N]=',E11.4)", g_force);
    both("(' TORSIONAL MOMENT [N.m]=',E11.4)", g_moment);
}

// Types as the command's prompt and help number them: 1-3 Fung (biaxial, uniaxial, uniaxial at
// 90 degrees), 4-5 Holzapfel, 7-8 Gent; the uniaxial forms solve the transversal stretch into
// the working copy of item 2.
void elonex(std::string_view, int32_t) {
    const float lam1 = R(1), h = R(3), wa = R(4), wt = R(5);
    float lam2 = R(2);
    // The forces come into copies: an overflowing model (an exponential of a large strain, a
    // Gent term at its limit) must not leave an infinity in INTEGRAL or POWERF.
    float f1 = integral(), f2 = powerf();
    float s1, s2, d11, d12, d21, d22; // stresses and derivatives that nothing reads
    switch (ItemInt(6)) {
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
    }
    const bool finite = std::isfinite(f1) && std::isfinite(f2) && std::isfinite(lam2);
    if (finite) {
        integral() = f1;
        powerf() = f2;
    }
    for (const auto& [unit, f] :
         {std::pair{kListingUnit, "F7.4"}, std::pair{kConsoleUnit, "F6.3"}}) {
        const std::string w(f);
        if (!finite) {
            (void)fio::write_fmt(unit,
                                 "(' No finite forces at Laxial'," + w +
                                     ",': the model overflows; INTEGRAL and POWERF unchanged')",
                                 lam1);
            continue;
        }
        (void)fio::write_fmt(unit, "(' Faxial(Laxial'," + w + ",',Ltran'," + w + ",')=',E11.4)",
                             lam1, lam2, integral());
        (void)fio::write_fmt(unit, "(' Ftrans(Laxial'," + w + ",',Ltran'," + w + ",')=',E11.4)",
                             lam1, lam2, powerf());
    }
}

} // namespace

void install_tube_bodies() {
    set_body(Body::EPIPE_, epipe);
    set_body(Body::EPIPER, epiper);
    set_body(Body::ELONEX, elonex);
}

} // namespace korvid::executor
