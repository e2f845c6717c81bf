// A mesh program's run in-process on the model as it is, through the model file, and the check
// of what it appended: the property tests of the contour meshers share them.
#pragma once
#include "../read_model_file.hpp"
#include "core/model_file.hpp"
#include "region_meshes.hpp"
#include "tool_fixture.hpp"
#include "tools/programs.hpp"

#include <cstdio>
#include <string>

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
               said.substr(said.size() > 400 ? said.size() - 400 : 0));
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

} // namespace korvid::tools::regions
