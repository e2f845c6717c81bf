// Child windows of the program: open one from its window-table row, maximise the frame, read a key.
#include "graphics/child_windows.hpp"
#include "core/text_utils.hpp"

#include "graphics/window_sizes.hpp"
#include "platform/winshell/winshell.hpp"

#include <string>

namespace korvid::graphics {

using core::trim_right;

namespace ws = korvid::winshell;

namespace {

constexpr uint32_t kNormal = 0x80000000u;

// Applies a configuration; a refused one has been corrected and is applied once more.
void configure(int32_t N, ws::WindowConfig& cfg) {
    if (!ws::set_window_config(N, cfg)) ws::set_window_config(N, cfg);
}

} // namespace

std::string_view window_face(int32_t IFONT) {
    static const char* const faces[9] = {"Times",  "Arial",  "Algerian", "Courier", "Helvetica",
                                         "Modern", "Seriff", "Tahoma",   "Symbol"};
    return (IFONT >= 1 && IFONT <= 9) ? faces[IFONT - 1] : "Times New Roman";
}

uint32_t window_font_attributes(std::string_view STYLE) {
    uint32_t word = 0;
    for (char c : trim_right(STYLE)) {
        if (c == 'B')
            word |= 1u;
        else if (c == 'I')
            word |= 4u;
        else if (c == 'D')
            word |= 0x500u;
        else
            word = kNormal;
    }
    return word == 0 ? kNormal : word;
}

void WOPENH(int32_t N, std::string_view TITLE, int32_t IX, int32_t IY, int32_t IXPIX, int32_t IYPIX,
            int32_t NROWS, int32_t NCOLS, int32_t IFONT, int32_t IHEIGHT, int32_t ICURS,
            std::string_view STYLE, int32_t ITR, int32_t ITG, int32_t ITB, int32_t IBR, int32_t IBG,
            int32_t IBB, int32_t IWMODE) {
    if (N > 40 || N < 1) return; // units below 1 are outside the tables as well
    ws::open_window(N, trim_right(TITLE.substr(0, 200)));
    ws::set_window_geometry(N, IX, IY, NROWS, NCOLS);
    ws::set_active(N);
    ws::set_focus(N);

    ws::WindowConfig cfg;
    ws::get_window_config(N, cfg);
    if (IWMODE == 1 && N != 10 && N != 20) {
        // Standard-font mode: only the surface size; font, colours and cursor stay the shell's.
        if (IXPIX > 0) cfg.pixel_width = IXPIX;
        if (IYPIX > 0) cfg.pixel_height = IYPIX;
        WINXPIX(N) = int16_t(cfg.pixel_width);
        WINYPIX(N) = int16_t(cfg.pixel_height);
        configure(N, cfg);
        return;
    }
    cfg.pixel_width = IXPIX;
    cfg.pixel_height = IYPIX;
    cfg.text_cols = NCOLS;
    cfg.text_rows = NROWS;
    cfg.face = std::string(window_face(IFONT));
    cfg.font_height = IHEIGHT;
    cfg.font_width = IHEIGHT * 10 / 22; // a 22-pixel font is 10 pixels wide
    const uint32_t attr = window_font_attributes(STYLE);
    const bool normal = attr & kNormal;
    cfg.bold = !normal && (attr & 1u);
    cfg.italic = !normal && (attr & 4u);
    cfg.fixed_pitch = !normal && (attr & 0x500u) && (cfg.bold || cfg.italic);
    configure(N, cfg);
    ws::set_bk_color_rgb(ws::rgb(IBR, IBG, IBB));
    ws::set_text_color_rgb(ws::rgb(ITR, ITG, ITB));
    if (ICURS == 1) {
        ws::set_text_cursor(0x0108); // a bar one eighth of the cell wide, the full cell high
        ws::show_cursor(true);
    } else {
        ws::show_cursor(false);
    }
    WINXPIX(N) = int16_t(IXPIX);
    WINYPIX(N) = int16_t(IYPIX);
}

void WFULL() { ws::maximize_frame(); }

void GC(char& C, int32_t& K) {
    const ws::Key k = ws::read_key();
    C = char(k.ch);
    K = k.code;
}

} // namespace korvid::graphics
