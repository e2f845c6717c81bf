// Model set-up and output capture for the tool programs' tests.
#pragma once
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "tools/model_words.hpp"
#include "tools/plane_mesh.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvid::tools::testing {

// Collects the lines written to the console and to the log unit 4 while it lives.
class Capture {
  public:
    Capture() : sink_(std::make_shared<Sink>()) {
        fio::bind(fio::kConsole, sink_);
        fio::bind(kLogUnitForTests, sink_);
    }
    ~Capture() {
        fio::bind(fio::kConsole, nullptr);
        fio::bind(kLogUnitForTests, nullptr);
    }
    std::string text() const {
        std::string all;
        for (const std::string& l : sink_->lines) all += l + "\n";
        return all;
    }
    bool has(const std::string& part) const { return text().find(part) != std::string::npos; }

  private:
    static constexpr int kLogUnitForTests = 4;
    struct Sink : fio::TextSink {
        std::vector<std::string> lines;
        std::string open;
        void write(std::string_view t, bool end) override {
            open += t;
            if (end) lines.push_back(std::move(open)), open.clear();
        }
    };
    std::shared_ptr<Sink> sink_;
};

// A cleared model with a plane region: key points, straight curves between consecutive points
// and one contour of those curves.
inline void polygon_contour(const std::vector<std::pair<float, float>>& pts, float tol = 0.001f) {
    core::clear_area();
    const int32_t n = int32_t(pts.size());
    core::NPT = n;
    core::NCR = n;
    core::NCONT = 1;
    core::NCONTC(1) = n;
    for (int32_t i = 1; i <= n; ++i) {
        core::XPT(i) = pts[size_t(i - 1)].first, core::YPT(i) = pts[size_t(i - 1)].second;
        core::ICR(1, i) = i, core::ICR(2, i) = i % n + 1;
        core::NCRP(i) = 2;
        core::ICRCT(i, 1) = i;
    }
    TOL = tol;
}

inline void unit_square(float tol = 0.001f) {
    polygon_contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, tol);
}

// Signed area of triangle t of the mesh (positive counter-clockwise).
inline float signed_area(const PlaneMesh& m, int32_t t) {
    const int32_t a = m.corner(t, 1), b = m.corner(t, 2), c = m.corner(t, 3);
    return ((m.px(b) - m.px(a)) * (m.py(c) - m.py(a)) - (m.px(c) - m.px(a)) * (m.py(b) - m.py(a))) /
           2;
}

// Sum of the triangles' absolute areas: equal to the region's area when they tile it.
inline double covered_area(const PlaneMesh& m) {
    double s = 0;
    for (int32_t t = 1; t <= m.nt; ++t) s += std::fabs(signed_area(m, t));
    return s;
}

// A mesh from explicit points and triangles (nb leading boundary points).
inline PlaneMesh mesh_of(const std::vector<std::pair<float, float>>& pts,
                         const std::vector<std::array<int32_t, 3>>& tris, int32_t nb) {
    PlaneMesh m;
    for (auto [x, y] : pts) m.add_point(x, y, nb > m.n ? kBoundaryMark : kGridMark);
    m.nb = nb;
    for (const auto& t : tris) m.add_triangle(t[0], t[1], t[2]);
    return m;
}

// Appends node ND + 1.
inline int32_t add_node(float x, float y, float z = 0) {
    const int32_t n = core::ND + 1;
    core::ND = n;
    core::XND(n) = x, core::YND(n) = y, core::ZND(n) = z;
    return n;
}

// Appends element NE + 1 of E-group eg and RC group rc; mue 0 means the node count.
inline int32_t add_element(std::initializer_list<int32_t> nodes, int32_t eg = 1, int32_t rc = 1,
                           int32_t mux = 0, int32_t mue = 0) {
    const int32_t e = core::NE + 1;
    core::NE = e;
    int32_t i = core::LUE(e);
    for (int32_t n : nodes) core::IUE(++i) = n;
    core::LUE(e + 1) = i;
    core::MUE(e) = mue != 0 ? mue : int32_t(nodes.size());
    core::MUX(e) = mux;
    core::IEGE(e) = eg, core::IRCE(e) = rc, core::IMPE(e) = 1;
    return e;
}

// E-group g of element kind `kind` and geometry code `axis`.
inline void egroup(int32_t g, int32_t kind, int32_t axis = 0) {
    core::EGTAB(g, 1) = kind;
    core::EGTAB(g, 4) = axis;
    if (core::NEG < g) core::NEG = g;
}

} // namespace korvid::tools::testing
