// DIGR: help pictures by field code and the limits of the shell-and-tube exchanger geometry.
#include "prompter/field_pictures.hpp"

#include "prompter/prompter_services.hpp"
#include "shell/status_window.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::prompter {

namespace {

// Picture file per code 1..100; "" for the codes without one.
constexpr std::array<std::string_view, 101> kPictures = {
    "",
    "$METHOD.BMP",
    "$EGHEXC.BMP",
    "$GAUSP.BMP",
    "$EGPUMP.BMP",
    "$ELEHEX.BMP", // 1-5
    "$STUBE.BMP",
    "$STUBANG.BMP",
    "",
    "$STPASS.BMP",
    "$STUBE.BMP", // 6-10
    "",
    "",
    "",
    "",
    "", // 11-15
    "",
    "",
    "",
    "",
    "", // 16-20
    "$OPSOURCE.BMP",
    "$OPUPW.BMP",
    "$OPFOUL.BMP",
    "$OPMWR.BMP",
    "$OPTRESH.BMP", // 21-25
    "$OPIVOT.BMP",
    "$OPRELF.BMP",
    "$OPLAMBDA.BMP",
    "$OPTHETA.BMP",
    "$OPTAUD.BMP", // 26-30
    "$OPBND.BMP",
    "$OPBUOY.BMP",
    "$OPPHASE.BMP",
    "$OPMASS.BMP",
    "$OPRESID.BMP", // 31-35
    "",
    "",
    "$MPEX.BMP",
    "$MPKAPPA.BMP",
    "$MPAN.BMP", // 36-40
    "$MPDN.BMP",
    "$MPTM.BMP",
    "$MPHM.BMP",
    "$MPKAPF.BMP",
    "$MPKF.BMP", // 41-45
    "$MPBETA.BMP",
    "$MPVISC.BMP",
    "$MPCP.BMP",
    "$MPKX.BMP",
    "$MPDENS.BMP", // 46-50
    "$EGHEAT.BMP",
    "$EGHSINK.BMP",
    "$EGNSOUR.BMP",
    "$EGNSINK.BMP",
    "$EGHYDR.BMP", // 51-55
    "$EGname.BMP",
    "$EGtrans.BMP",
    "$EGstres.BMP",
    "$EGaxis.BMP",
    "", // 56-60
    "$RCDIAM.BMP",
    "$RCTE.BMP",
    "$RCAREA.BMP",
    "$RCPERIM.BMP",
    "$RCDUDY.BMP", // 61-65
    "$RCZETA.BMP",
    "$RCPERM.BMP",
    "$RCPKN.BMP",
    "$RCPCEN.BMP",
    "$RCFTE.BMP", // 66-70
    "$RCFDUDY.BMP",
    "$RCFALFA.BMP",
    "$FUNDEF.BMP",
    "$CURDEF.BMP",
    "$IFUN.BMP", // 71-75
    "",
    "",
    "",
    "",
    "$Optima.BMP", // 76-80
    "$OMAITER.BMP",
    "$OMAMOD.BMP",
    "$OMALAM.BMP",
    "$OMAscal.BMP",
    "$SOMA.BMP", // 81-85
    "$SOMAPER.BMP",
    "$SOMASTE.BMP",
    "$SOMAMAS.BMP",
    "",
    "$INLET.BMP", // 86-90
    "$NELDER1.BMP",
    "$NELDER2.BMP",
    "$NELDER3.BMP",
    "",
    "", // 91-95
    "",
    "",
    "",
    "",
    "", // 96-100
};

// value := bound rule, in double precision, written back as REAL. A bound that is not a number
// (a negative tube count under the square root, a baffle count of -1 as divisor) leaves the
// value as it is.
void set_if_finite(float& value, double result) {
    if (std::isfinite(result)) value = float(result);
}

// Corrects one element, picked by the picture code. Elements are numbered as the fields of the
// segmental exchanger set installed from field 3, so v[5] is the tube passes, v[8] the tube outer
// diameter and v[12] the shell inner diameter. A bound that depends on other fields reads
// lower-numbered ones, which are settled before this field is asked. The field loop comes here
// before the editor reads, so the offered default is corrected, while a typed answer is stored
// without passing through these limits.
void apply_limit(int32_t code, FieldValues& v) {
    const auto d = [&](int i) { return double(v[size_t(i)]); };
    switch (code) {
    case 7:
        // The negated test also catches a value that is not a number, which v[18] <= 0 would let
        // through.
        if (!(v[18] > 0.0f)) v[18] = 60.0f;
        break;
    case 8:
        if (!(v[21] > 0.0f)) v[21] = 50.0f;
        break;
    case 9:
        // Clamps the tube passes to 1..4: a stored 0 is offered as 1, a 6 as 4.
        set_if_finite(v[5], std::max(1.0, std::min(d(5), 4.0)));
        break;
    case 10:
        set_if_finite(v[6], std::max(1.0, std::min(d(6), 10000.0)));
        break;
    case 11:
        set_if_finite(v[7], std::min(d(7), 50.0));
        break;
    case 12:
        set_if_finite(v[8], std::max(d(8), 0.005));
        break;
    case 13:
        // The wall takes at most 0.4 of the outer diameter: a 0.02 m tube allows 0.008 m.
        set_if_finite(v[9], std::min(d(9), 0.4 * d(8)));
        break;
    case 14:
        set_if_finite(v[10], std::max(d(10), d(8)));
        break;
    case 15: {
        // The smallest bundle grows with the root of the tube count: 100 tubes of 0.02 m need 1.2
        // * 10 * 0.02 = 0.24 m.
        const double bound = 1.2 * std::sqrt(d(6)) * d(8);
        if (std::isfinite(bound)) set_if_finite(v[11], std::max(d(11), bound));
        break;
    }
    case 16:
        set_if_finite(v[12], std::max(d(12), 1.01 * d(11)));
        break;
    case 17: {
        // N baffles part the tube length into N + 1 gaps: 2 m with 9 baffles gives a distance of
        // at least 0.2 m.
        const double bound = d(10) / (d(7) + 1.0);
        if (std::isfinite(bound)) set_if_finite(v[13], std::max(d(13), bound));
        break;
    }
    case 18:
        set_if_finite(v[14], std::max(d(14), 0.001));
        break;
    case 19:
        // Keeps the baffle height within 0.4 to 0.95 of the shell diameter, so 0.2 to 0.475 m for
        // a shell of 0.5 m.
        set_if_finite(v[15], std::max(0.4 * d(12), std::min(d(15), 0.95 * d(12))));
        break;
    case 20:
        set_if_finite(v[19], std::max(d(19), 1.1 * d(8)));
        break;
    default:
        break;
    }
}

} // namespace

std::string_view picture_of(int32_t code) {
    if (code < 1 || code > 100) return {};
    return kPictures[size_t(code)];
}

void show_field_picture(int32_t CODE) {
    if (CODE <= 0 || CODE > 100) return;
    if (const std::string_view name = picture_of(CODE); !name.empty())
        prompter_services().DIAGRA(name);
    // Code 100 has an empty name in the table, so it refreshes the status window without showing a
    // picture.
    if (CODE == 100) shell::INFO21(20);
}

// VALUES is changed in place, and the field loop copies every element back into the prompt table
// afterwards. A limit needs no picture: code 8 has an empty name and still sets its default.
void DIGR(int32_t CODE, FieldValues& VALUES) {
    if (CODE <= 0 || CODE > 100) return;
    show_field_picture(CODE);
    apply_limit(CODE, VALUES);
}

} // namespace korvid::prompter
