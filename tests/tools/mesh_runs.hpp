// A mesh program's run in-process on the model as it is, through the model file, and the check
// of what it appended: the property tests of the contour meshers share them.
#pragma once
#include "../read_model_file.hpp"
#include "core/model_file.hpp"
#include "region_meshes.hpp"
#include "tool_fixture.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace korvid::tools::regions {

// The program's main routine on the model as it is now, through the model file; the model read
// back. Its exit code; what it said on its console in `said`.
inline int run_on_model(int (*main_routine)(), std::string& said) {
    std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
    if (!f) return -1;
    core::WRITEBIN(f, 0);
    std::fclose(f);
    int code;
    {
        testing::Capture cap;
        code = main_routine();
        said = cap.text();
    }
    if (!test::read_model_file("$KALVEN.BIN")) return -2;
    return code;
}

// The region's mesh by the run, checked; the failure text names the region and the run. A
// refusal keeps the program's last words in `why`; what it said on success is in `said`.
inline MeshReport mesh_and_check(const Region& region, const Run& run, const std::string& what,
                                 bool shared_points = true, std::string* said_out = nullptr) {
    core::clear_area();
    put_into_model(region, shared_points);
    const int32_t nct = core::NCONT;
    put_command(run, nct);
    std::string said;
    const int code = run_on_model(run.voskam() ? MAIN_MOBREX : MAIN_GRELTAN, said);
    if (said_out) *said_out = said;
    MeshReport r;
    if (code != 0) {
        r.fail("exit " + std::to_string(code) + ": " +
               said.substr(said.size() > 1500 ? said.size() - 1500 : 0));
        r.refused = true;
        return r;
    }
    r = check_region_mesh(1, nct);
    if (!r.ok) r.why = what + ", " + run.describe() + ": " + r.why;
    return r;
}

// The step of the run's grid over the region's key points (ends and middles of its curves).
inline double grid_step(const Region& region, const Run& run) {
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const Contour& c : region.contours)
        for (const Curve& v : c)
            for (const Pt& p : {v.a, v.b, v.m}) {
                if (&p == &v.m && !v.arc) continue;
                x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
                y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
            }
    return std::max((x1 - x0) / (run.ngx - 1), (y1 - y0) / (run.ngy - 1));
}

// The convex hull of the given nodes as stored, without the nodes on its sides, as the model's
// contour 1 of straight curves: the region a triangulation of the nodes covers. The number of
// places the nodes stand at.
inline int32_t put_hull_as_region(const std::vector<int32_t>& nodes) {
    std::vector<std::pair<double, double>> h, s;
    for (int32_t n : nodes) s.push_back({core::XND(n), core::YND(n)});
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    const auto turn = [](const auto& o, const auto& b, const auto& c) {
        return felib::orientation(o.first, o.second, b.first, b.second, c.first, c.second);
    };
    for (int pass = 0; pass < 2; ++pass) {
        const size_t base = h.size();
        for (size_t i = 0; i < s.size(); ++i) {
            const auto& q = pass == 0 ? s[i] : s[s.size() - 1 - i];
            while (h.size() >= base + 2 && turn(h[h.size() - 2], h.back(), q) <= 0) h.pop_back();
            h.push_back(q);
        }
        h.pop_back();
    }
    core::NPT = core::NCR = int32_t(h.size()), core::NCONT = 1;
    core::NCONTC(1) = int32_t(h.size());
    for (size_t q = 0; q < h.size(); ++q) {
        const int32_t i = int32_t(q) + 1;
        core::XPT(i) = float(h[q].first), core::YPT(i) = float(h[q].second);
        core::ICR(1, i) = i, core::ICR(2, i) = i % int32_t(h.size()) + 1;
        core::NCRP(i) = 2, core::ICRCT(i, 1) = i;
    }
    return int32_t(s.size());
}

} // namespace korvid::tools::regions
