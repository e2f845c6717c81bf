// The compartment-model scheme: connections between fixed nodes by pattern and add-on, drawn
// with the scheme symbols, the detectors and the parameter list of the active model.
#include "graphics/scheme.hpp"
#include "core/unit_numbers.hpp"

#include "graphics/number_text.hpp"
#include "graphics/scheme_symbols.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/compartment_model.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::graphics {

namespace ws = korvid::winshell;

namespace {

using core::units::kStatusWindow;
constexpr int kNodes = 15, kMaxEdges = 15, kMaxDetectors = 3;
// Node 4 is the inlet and node 10 the outlet; node 9 lies on the outlet line of every pattern.
constexpr float kNodeX[kNodes + 1] = {0, 10, 75, 85, 0, 5, 10, 75, 85, 88, 100, 10, 75, 85, 5, 88};
constexpr float kNodeY[kNodes + 1] = {0,  80, 80, 80, 60, 60, 60, 60,
                                      60, 60, 60, 45, 45, 45, 95, 95};

enum Kind : int32_t {
    Arrow = 0,
    Tanks = 1,
    TanksBack = 2,
    PlugFlow = 3,
    Stages = 4,
    StagesBack = 5
};

struct Edge {
    int32_t from = 0, to = 0, kind = 0, count = 0;
    float size = 0;
};

struct Scheme {
    Edge edges[kMaxEdges];
    int n = 0;
    int32_t detectors[kMaxDetectors] = {10, 0, 0};
    int ndet = 1;
    void add(int32_t from, int32_t to, int32_t kind = Arrow, int32_t count = 0, float size = 0) {
        if (n < kMaxEdges) edges[n++] = {from, to, kind, count, size};
    }
    void detect(int32_t node) {
        if (ndet < kMaxDetectors) detectors[ndet++] = node;
    }
};

// The pattern's connections (main flow structure) in drawing order.
void pattern_edges(Scheme& s, int32_t pattern, int32_t a, int32_t b, float ratio) {
    // Two-branch patterns share the height 10 between the branches by the ratio.
    const float h2 = 10.0f / (float(b) * ratio / float(a) + 1.0f);
    const float h1 = std::max(1.0f, 10.0f - h2);
    if (pattern < 0 || pattern > 9) return; // never comes from the callers: no connections
    s.add(4, 6);
    // A single series between inlet and outlet: tanks, tanks with back-mixing, stages, stages
    // with back-mixing.
    struct Series {
        int32_t pattern, kind;
        float size;
    };
    static constexpr Series series[4] = {
        {0, Tanks, 10.0f}, {2, TanksBack, 15.0f}, {3, Stages, 18.0f}, {9, StagesBack, 18.0f}};
    for (const Series& one : series) {
        if (one.pattern != pattern) continue;
        s.add(6, 9, one.kind, a, one.size);
        s.add(9, 10);
        return;
    }
    switch (pattern) {
    case 1:
    case 6: // parallel branches, pattern 6 with plug flow at the end of branch 1
        s.add(6, 1);
        s.add(6, 11);
        s.add(1, pattern == 6 ? 2 : 3, Tanks, a, h1);
        s.add(11, 13, Tanks, b, h2);
        if (pattern == 6) s.add(2, 3, PlugFlow);
        s.add(3, 8);
        s.add(13, 8);
        s.add(8, 10);
        return;
    case 4:
    case 5:
    case 7:
    case 8: { // main branch with a recycle branch below, 7 and 8 with plug flow in the recycle
        const bool back = pattern == 5 || pattern == 8, plug = pattern >= 7;
        s.add(6, 1);
        s.add(11, 6);
        s.add(1, 3, back ? TanksBack : Tanks, a, h1);
        s.add(plug ? 12 : 13, 11, Tanks, b, h2);
        if (plug) s.add(13, 12, PlugFlow);
        s.add(3, 8);
        s.add(8, 13);
        s.add(8, 10);
        return;
    }
    default:
        break;
    }
}

// The add-on's connections: a plug flow or one tank in the outlet, or a recycle loop over the
// top back into the inlet line.
void addon_edges(Scheme& s, int32_t addon) {
    if (addon < 1 || addon > 9) return;
    const bool loop = addon != 1 && addon != 6;
    const int32_t loop_kind = addon == 3 || addon == 5   ? PlugFlow
                              : addon == 7 || addon == 9 ? Tanks
                                                         : Arrow;
    const bool outlet_plug = addon == 1 || addon == 4 || addon == 5;
    const bool outlet_tank = addon == 6 || addon == 8 || addon == 9;
    if (loop) {
        s.add(9, 15);
        if (loop_kind == Tanks)
            s.add(15, 14, Tanks, 1, 3.0f);
        else
            s.add(15, 14, loop_kind);
        s.add(14, 5);
    }
    if (outlet_plug) {
        s.add(9, 10, PlugFlow);
        s.detect(9);
    }
    if (outlet_tank) s.add(9, 10, Tanks, 1, 3.0f);
}

void draw_edge(const Edge& e, float w, float ratio) {
    if (e.from < 1 || e.from > kNodes || e.to < 1 || e.to > kNodes) return;
    const float x1 = kNodeX[e.from], y1 = kNodeY[e.from], x2 = kNodeX[e.to], y2 = kNodeY[e.to];
    switch (e.kind) {
    case Arrow:
        PLOTARR(x1, y1, x2, y2, 11);
        break;
    case Tanks:
    case TanksBack:
        PLOTSER(e.kind == TanksBack, x1, y1, x2, y2, e.count, w, e.size);
        break;
    case PlugFlow:
        PLOTPF(x1, y1, x2, y2);
        break;
    case Stages:
    case StagesBack:
        PLOTSTG(e.kind == StagesBack, x1, y1, x2, y2, e.count, w, e.size, ratio);
        break;
    default:
        break;
    }
}

// Characteristic of the outlet detector from the last non-blank character of the active
// model's key: 1 "A", 2 "B", 3 "L".
int32_t outlet_type(int32_t model) {
    if (model < 1 || model > 200) return 0;
    const std::string key = core::MODKEY.trimmed(model);
    if (key.empty()) return 0;
    switch (key.back()) {
    case 'A':
        return 1;
    case 'B':
        return 2;
    case 'L':
        return 3;
    default:
        return 0;
    }
}

// A text in lines of at most `width` characters, broken at blanks (a word longer than a line is
// split); the blanks inside a line stay as they were.
std::vector<std::string> wrapped_lines(std::string_view text, size_t width) {
    std::vector<std::string> lines;
    width = std::max<size_t>(width, 1);
    while (!text.empty()) {
        size_t cut = text.size();
        if (cut > width) {
            const size_t blank = text.substr(0, width + 1).find_last_of(' ');
            cut = blank == std::string_view::npos || blank == 0 ? width : blank;
        }
        std::string line(text.substr(0, cut));
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) lines.push_back(line);
        text.remove_prefix(cut);
        const size_t next = text.find_first_not_of(' ');
        text.remove_prefix(next == std::string_view::npos ? text.size() : next);
    }
    return lines;
}

// A parameter's description from x up to the limit: drawn in a smaller face as far as needed
// (down to 8 pixels) and, should even that be too wide, cut at the limit.
void description(float x, float y, int32_t colour, std::string_view text, float limit) {
    std::string t(text);
    t.erase(t.find_last_not_of(' ') + 1);
    const double px = world_per_pixel_x();
    const int room = px > 0 ? trunc_int((limit - x) / px) : 0;
    const GraphicsState& g = gstate();
    int height = g.IHEIGHT;
    while (ws::text_extent(t) > room && height > 8) GMFFONT(g.IFONT, --height);
    while (!t.empty() && ws::text_extent(t) > room) t.pop_back();
    GMFTEXT(x, y, colour, int32_t(t.size()), t);
    GMFFONT(g.IFONT, g.IHEIGHT);
}

void labels(int32_t pattern) {
    if (pattern == 1 || pattern == 6) {
        GMFTEXT(kNodeX[1] - 3.0f, kNodeY[1], 12, 1, "f");
        GMFTEXT(kNodeX[11] - 5.0f, kNodeY[11], 12, 3, "1-f");
    } else if (pattern >= 4 && pattern <= 8) {
        GMFTEXT(kNodeX[1] - 6.0f, kNodeY[1], 12, 3, "1+R");
        GMFTEXT(kNodeX[11] - 3.0f, kNodeY[11], 12, 1, "R");
    } else {
        return;
    }
    GMFTEXT(kNodeX[3], kNodeY[3] + 5.0f, 12, 8, "Branch 1");
}

// The title, each line a blank and as many words as the window's text width holds: a long title
// goes on in the next line instead of being cut at the window's edge.
void title() {
    const int32_t end = std::min(rtd::LineTable(2), rtd::kModelTextLength);
    if (end <= 0) return;
    std::string text(core::ModelText.view().substr(0, size_t(end)));
    text.erase(text.find_last_not_of(' ') + 1);
    int rows = 0, cols = 0;
    ws::text_cells(rows, cols);
    for (const std::string& line : wrapped_lines(text, size_t(std::max(cols - 1, 8))))
        (void)fio::write_line(kStatusWindow, " " + line);
}

void picture() {
    const int32_t id = rtd::IDENUM;
    const char* name = id == -1   ? ".\\FILES\\$WAFFLE.BMP"
                       : id == -2 ? ".\\FILES\\$COOLING.BMP"
                                  : ".\\FILES\\$NOTDEF.BMP";
    // A missing or unreadable picture leaves the window empty.
    if (const auto path = fio::find_existing(name)) (void)ws::load_image(*path, 0, 0);
}

void parameter_list() {
    const int32_t np = std::clamp(rtd::NP(), 0, rtd::kMaxParameters);
    for (int32_t i = 1; i <= np; ++i) {
        // An undefined entry gives no value; it shows as 0.
        float rv = 0.0f;
        int32_t iv = 0, type = 0;
        rtd::GETPAR(i, rv, iv, type);
        const std::string line = type == 1 ? fio::fmt("('RP',I2,':',E10.3)", i, rv)
                                           : fio::fmt("('IP',I2,':',I10)", i, iv);
        // REGR may be set by any expression: held to the range a model file may give it, so the
        // colour's sum cannot overflow.
        const int32_t flag = std::min(rtd::REGR(i), 1000000);
        const int32_t colour = flag < 1 ? 0 : flag + 10;
        const float x = i <= 6 ? 0.0f : 50.0f;
        const float y = i <= 6 ? 35.0f - 5.0f * float(i) : 65.0f - 5.0f * float(i);
        GMFTEXT(x, y, 0, 15, line);
        // The description after its value with a gap, never over it; within its column (the
        // right one starts at 50) or the picture.
        constexpr int kGap = 6;
        const float after = float(x + (ws::text_extent(line) + kGap) * world_per_pixel_x());
        const float limit = i <= 6 && np > 6 ? 50.0f : 100.0f;
        description(std::max(x + 20.0f, after), y, colour, core::ParamText.view(i), limit);
    }
}

} // namespace

void PLOTMOD(int32_t ICODE, int32_t IPATT, int32_t IADD, int32_t N1, int32_t N2, float X3) {
    const int32_t a = std::max(1, N1), b = std::max(1, N2);
    GMFSTW(2, 1, kStatusWindow, 5, 12, "t", "Y", 0, 1, 0, 1, 0, 100, 0, 100);
    GMFSW(2);
    ws::set_bk_color(15);
    const int text_colour = ws::text_color();
    ws::set_text_color(0);
    ws::clear_screen();
    title();

    if (ICODE < 0) {
        picture();
    } else {
        Scheme s;
        pattern_edges(s, IPATT, a, b, X3);
        // A plug flow among the pattern's own connections carries a detector (pattern 6: node 2).
        if (IPATT != 7 && IPATT != 8) {
            for (int k = 0; k < s.n; ++k)
                if (s.edges[k].kind == PlugFlow) s.detect(s.edges[k].from);
        }
        addon_edges(s, IADD);
        const float w = std::max(2.0f, std::min(17.0f, 27.0f / float(std::max(a, b))));
        for (int k = 0; k < s.n; ++k) draw_edge(s.edges[k], w, X3);

        const int32_t model = rtd::ActiveModel;
        for (int j = 1; j <= s.ndet; ++j) {
            const int32_t node = s.detectors[j - 1];
            float offset = 1.5f;
            int32_t type = 0;
            if (j == 1 && model > 0) {
                offset = -3.0f;
                type = outlet_type(model);
            }
            PLOTDET(kNodeX[node] + offset, kNodeY[node] - 8.0f, j, type);
        }
        // Tracer injection from below into the inlet line.
        PLOTARR(3.0f, kNodeY[4] - 8.0f, 3.0f, kNodeY[4], 12);
        labels(IPATT);
    }

    parameter_list();
    ws::set_text_color(text_colour);
    GMFSW(1);
}

} // namespace korvid::graphics
