// Graphics fonts by kind and height, text at a world point, decade labels of logarithmic axes.
#include "graphics/text.hpp"

#include "graphics/number_text.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::graphics {

namespace ws = korvid::winshell;

std::string GMFFONT_descriptor(int32_t IFONT, int32_t IHEIGHT) {
    static const char* const prefix[5] = {"T'COURIER NEW'H", "T'ARIAL'H", "T'TIMES NEW ROMAN'H",
                                          "T'MS SANS SERIF'H", "T'SMALL FONTS'H"};
    if (IFONT < 1 || IFONT > 5) return {};
    // One digit below 10, else two: a height that does not fit shows as asterisks.
    const std::string h = IHEIGHT < 10 ? edit_i(IHEIGHT, 1) : edit_i(IHEIGHT, 2);
    return prefix[IFONT - 1] + h + "B";
}

void GMFFONT(int32_t IFONT, int32_t IHEIGHT) {
    const std::string d = GMFFONT_descriptor(IFONT, IHEIGHT);
    if (!d.empty()) ws::set_font(d);
}

void GMFSFONT(int32_t N, int32_t IFONT, int32_t IHEIGHT) {
    if (N < 1 || N > 6) return;
    setup(N).IFONT = IFONT;
    setup(N).IHEIGHT = IHEIGHT;
}

void GMFTEXT(float X, float Y, int32_t ICOL, int32_t N, std::string_view TEXT) {
    // A text has no place at a point that is no number or lies at infinity.
    if (!std::isfinite(X) || !std::isfinite(Y)) return;
    note_drawing();
    ws::move_to_w(X, Y);
    const int saved = ws::color();
    ws::set_color(ICOL);
    ws::out_gtext(TEXT.substr(0, size_t(std::clamp<int64_t>(N, 0, int64_t(TEXT.size())))));
    ws::set_color(saved);
}

std::string GMFTX_text(double E) {
    const float v = float(std::pow(10.0, E));
    const double k = std::floor(E);
    if (v >= 1.0f && k <= 3) return edit_i(nearest_int(v), 5) + "  ";
    if (k >= -3 && k <= -1) return edit_f(v, 7, int(-k));
    return edit_e0(v, 7);
}

void GMFTX_(double E) { ws::out_gtext(GMFTX_text(E)); }

} // namespace korvid::graphics
