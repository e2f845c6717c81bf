// Test fixture of the plot handlers: the menus fixture with every drawing routine replaced by a
// recorder of its call, a small model catalogue and the listing file captured.
#pragma once

#include "menu_fixture.hpp"

#include "core/catalogue.hpp"
#include "graphics/plot_state.hpp"
#include "menus/plot_commands.hpp"

#include <cstdio>
#include <sstream>

namespace korvid::menus::test {

using namespace korvid::core;
using namespace korvid::menus::plotwords;

// %g keeps six significant digits, so the float 0.1 reads "0.1" despite its binary error, 10 reads
// "10", and 1234567 reads "1.23457e+06".
inline std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// One recorded call: its name and its arguments joined by blanks.
template <typename... T> std::string call_text(std::string_view name, const T&... args) {
    std::ostringstream o;
    o << name;
    // Strings are put in quotes so that an empty caption or one with blanks stays recognisable: a
    // call f with 3, 0.5 and "a b" becomes f 3 0.5 'a b'.
    auto put = [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_floating_point_v<A>)
            o << ' ' << num(a);
        else if constexpr (std::is_integral_v<A>)
            o << ' ' << a;
        else
            o << " '" << a << "'";
    };
    (put(args), ...);
    return o.str();
}

// Handlers run against the recorders, and a test then compares the texts in trace, which stand in
// call order.
class PlotTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        SETCOM();
        // -1 marks a kind as not stored. Zero would not do, because it is the offset store_kind
        // gives to the first active kind.
        for (int32_t k = 1; k <= kDofSlots; ++k) LPU(k) = -1;
        GraphUnit = 21;
        reset_plot_handlers();
        reset_plot_routines();
        graphics::plot_state() = graphics::PlotState{};
        ASSERT_TRUE(register_plot_handlers());
        listing = std::make_shared<LineSink>();
        fio::bind(cmdline::kListingUnit, listing);
        // Comes after reset_plot_routines, so that the recorders are the routines in place when
        // the test starts.
        record_calls();
    }
    // The recorders hold a pointer to this fixture, so they must be taken out before it is
    // destroyed.
    void TearDown() override {
        fio::bind(cmdline::kListingUnit, nullptr);
        reset_plot_routines();
        MenuTest::TearDown();
    }

    // Every drawing routine logs its call into `trace`; GRANGE answers `model_range`.
    void record_calls() {
        PlotRoutines& r = plot_routines();
        // Copied by value into each recorder, since this local is gone when a handler calls one.
        auto log = [this](std::string s) { trace.push_back(std::move(s)); };
        r.activate = [=](int32_t u) { log(call_text("activate", u)); };
        r.focus = [=](int32_t u) { log(call_text("focus", u)); };
        // Reads range at the time of the call, so a test may change it after SetUp.
        r.GRANGE = [=, this](int32_t v, int32_t mx, int32_t my, float& x0, float& x1, float& y0,
                             float& y1) {
            log(call_text("GRANGE", v, mx, my));
            x0 = range[0], x1 = range[1], y0 = range[2], y1 = range[3];
        };
        r.GRAPUT = [=](int32_t v, float a, float b, float c, float d) {
            log(call_text("GRAPUT", v, a, b, c, d));
        };
        r.CLEARPLOT = [=] { log("CLEARPLOT"); };
        // The four unnamed floats are left out of the trace; only the last four are logged.
        r.GMFSTW = [=](int32_t n, int32_t mode, int32_t unit, int32_t font, int32_t height,
                       std::string_view xcap, std::string_view ycap, float, float, float, float,
                       float a, float b, float c, float d) {
            log(call_text("GMFSTW", n, mode, unit, font, height, xcap, ycap, a, b, c, d));
        };
        r.GMFSW = [=](int32_t n) { log(call_text("GMFSW", n)); };
        r.GMFAXE = [=](int32_t n, int32_t m, int32_t c) { log(call_text("GMFAXE", n, m, c)); };
        // The four references are not written, so the caller keeps the values it passed in.
        r.GMFSWC = [=](int32_t n, int32_t v, float&, float&, float&, float&) {
            log(call_text("GMFSWC", n, v));
        };
        // Logs the settings of the picture but not the field values behind the pointer.
        r.GMFECTR = [=](const korvid::graphics::FieldPicture& p, const float*) {
            log(call_text("GMFECTR", p.IFLAG, p.N, p.TITLE, p.NCH, p.XMIN, p.XMAX, p.YMIN, p.YMAX,
                          p.VMIN, p.VMAX, p.IC1, p.IC2, p.ICOL));
        };
        r.GMFVELO = [=](int32_t kind, int32_t n, std::string_view title, int32_t nch, const float*,
                        const float*, float a, float b, float c, float d, float vmin, float vmax,
                        int32_t c1, int32_t c2, int32_t col, int32_t step) {
            log(call_text("GMFVELO", kind, n, title, nch, a, b, c, d, vmin, vmax, c1, c2, col,
                          step));
        };
        r.GPIPE = [=](int32_t e, int32_t t, int32_t col, int32_t k, int32_t s, float vmin,
                      float vmax, int32_t c1,
                      int32_t c2) { log(call_text("GPIPE", e, t, col, k, s, vmin, vmax, c1, c2)); };
        // Regroups the three arrays by corner, as x, y and value, so each corner can be read off
        // the trace as one triple. Each array must hold three elements.
        r.GMFCTR = [=](const float* v, const float* x, const float* y, float vmin, float vmax,
                       int32_t c1, int32_t c2) {
            log(call_text("GMFCTR", x[0], y[0], v[0], x[1], y[1], v[1], x[2], y[2], v[2], vmin,
                          vmax, c1, c2));
        };
        // Only the first and last level are logged, with the number of levels; n must be at least
        // 1, as lv[n - 1] is read.
        r.GMFCTI = [=](const float*, const float*, const float*, const float* lv, int32_t n,
                       int32_t col) { log(call_text("GMFCTI", lv[0], lv[n - 1], n, col)); };
        // Must set the centre, because it is an output of the call. The midpoint of the two points
        // serves: (0, 0) and (4, 2) give (2, 1).
        r.GMFECR = [=](const float* x, const float* y, float w1, float w2, float w3, int32_t a,
                       int32_t b, int32_t f, float& xc, float& yc) {
            log(call_text("GMFECR", x[0], y[0], x[1], y[1], w1, w2, w3, a, b, f));
            xc = (x[0] + x[1]) / 2, yc = (y[0] + y[1]) / 2;
        };
        // Logs just the n characters the call asks for: "abcdef" with n = 3 is traced as 'abc'. A
        // negative n counts as 0, as a cast to size_t would make it huge.
        r.GMFTEXT = [=](float x, float y, int32_t col, int32_t n, std::string_view t) {
            log(call_text("GMFTEXT", x, y, col, n, t.substr(0, size_t(std::max(n, 0)))));
        };
        // The points go to xs and ys rather than the trace. Each call replaces them, so after
        // several curves only the last can be examined. A negative n gives empty vectors.
        r.GMFPL = [=, this](int32_t n, const float* x, const float* y, int32_t col) {
            log(call_text("GMFPL", n, col));
            xs.assign(x, x + std::max(n, 0));
            ys.assign(y, y + std::max(n, 0));
        };
        // The abscissae are given by start and step, so only ys is replaced; xs still holds the
        // points of an earlier GMFPL call, if there was one.
        r.GMFPLD = [=, this](float x0, float dx, int32_t n, const float* y, int32_t col) {
            log(call_text("GMFPLD", x0, dx, n, col));
            ys.assign(y, y + std::max(n, 0));
        };
        r.GMFMRK = [=](float x, float y, int32_t k) { log(call_text("GMFMRK", x, y, k)); };
        r.GMFMRKL = [=](float x, float y, int32_t k, int32_t n, int32_t l) {
            log(call_text("GMFMRKL", x, y, k, n, l));
        };
        r.GMFMRKLS = [=](float x, float y, int32_t k, int32_t n, int32_t l) {
            log(call_text("GMFMRKLS", x, y, k, n, l));
        };
        r.PLOTEL = [=](int32_t e, int32_t c, int32_t f) { log(call_text("PLOTEL", e, c, f)); };
        r.PLOTCR = [=](int32_t i, int32_t c, int32_t l) { log(call_text("PLOTCR", i, c, l)); };
        r.PLOTSF = [=](int32_t i, int32_t c, int32_t l) { log(call_text("PLOTSF", i, c, l)); };
        r.PLOTVL = [=](int32_t i, int32_t c, int32_t l) { log(call_text("PLOTVL", i, c, l)); };
        r.DETPLO = [=](int32_t i, int32_t c) { log(call_text("DETPLO", i, c)); };
        r.DEFPLOT = [=](int32_t a, int32_t b, int32_t c) { log(call_text("DEFPLOT", a, b, c)); };
        r.GFND = [=](float x, float y, float f, int32_t s) { log(call_text("GFND", x, y, f, s)); };
        r.xy_frame_due = [=] { log("xy_frame_due"); };
        // The curve numbers follow the name, so curves 1 and 3 give "time_curve_key 1 3".
        r.time_curve_key = [=](const int32_t* c, int32_t n) {
            std::string s = "time_curve_key";
            for (int32_t i = 0; i < n; ++i) s += " " + std::to_string(c[i]);
            log(s);
        };
    }

    // The recorded calls whose text starts with name.
    std::vector<std::string> named(std::string_view name) const {
        // The name must be followed by a blank or the end of the text, so asking for GMFMRK does
        // not also return the GMFMRKL and GMFMRKLS calls.
        std::vector<std::string> out;
        for (const std::string& s : trace)
            if (s.compare(0, name.size(), name) == 0 &&
                (s.size() == name.size() || s[name.size()] == ' '))
                out.push_back(s);
        return out;
    }
    size_t count(std::string_view name) const { return named(name).size(); }

    // Stores DOF kind k (1..30) as the j-th active kind of the value sets.
    static void store_kind(int32_t k, int32_t j) {
        // Each active kind owns a block of kMaxNodes values: j = 1 starts at 0, j = 2 at
        // kMaxNodes. JPU is the way back from j to k, so both must be set together.
        LPU(k) = (j - 1) * kMaxNodes;
        JPU(j) = k;
        NJ = std::max<int32_t>(NJ, j);
    }
    // Node i at (x, y, z).
    static void node(int32_t i, float x, float y, float z = 0) {
        XND(i) = x, YND(i) = y, ZND(i) = z;
        // The highest number used becomes the count, so nodes may be defined in any order.
        ND = std::max<int32_t>(ND, i);
    }
    // Element e of group g with the given nodes (connectivity appended).
    static void element(int32_t e, int32_t g, std::initializer_list<int32_t> nodes) {
        // The connectivity of an element starts where that of e - 1 ends: after elements of 4 and
        // 3 nodes, the third has offset 7. Elements must therefore be added in ascending order
        // without gaps. The node count is taken without its sign.
        LUE(e) = e == 1 ? 0 : LUE(e - 1) + std::abs(MUE(e - 1));
        int32_t j = 0;
        // LUE is the offset before the first entry, so the nodes of element e stand at LUE(e) + 1
        // to LUE(e) + MUE(e).
        for (int32_t n : nodes) IUE(LUE(e) + ++j) = n;
        MUE(e) = j;
        IEGE(e) = g, IRCE(e) = 1, IMPE(e) = 1;
        NE = std::max<int32_t>(NE, e);
    }

    std::vector<std::string> trace;
    std::vector<float> xs, ys;
    // In the order x0, x1, y0, y1, as GRANGE hands them out.
    std::array<float, 4> range{0, 10, 0, 5};
    std::shared_ptr<LineSink> listing;
};

} // namespace korvid::menus::test
