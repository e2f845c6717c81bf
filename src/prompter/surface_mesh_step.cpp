// Dependent fields of MSF: the mesh parameters that suit the chosen surface, for a
// quadrilateral from the divisions predefined on its side curves.
#include "core/model_area.hpp"
#include "executor/geometric_model.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

#include <algorithm>
#include <cstdlib>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

void triangle_fields() {
    PromptTable& t = prompt_table();
    const RememberedDefaults& m = remembered();
    t.fieldCount = 5;
    t.define(2, "Nx", float(std::max(1, t.DivisionsX)));
    t.define(3, "Last_x/First_x(+/-)", m.GradingRatioX);
    t.define(4, "No.of Nodes (3,6,7)", float(m.SurfaceElementNodes));
    t.define(5, "No.of inner nodes", 0.0f);
}

// Side curve c (signed: positive along the direction) predefines a count and a ratio; a ratio
// along a reversed curve is inverted unless it asks for a symmetric grading (not positive).
void take_side(int32_t signed_curve, bool reversed_when_positive, int32_t& count, float& ratio) {
    const int32_t c = std::abs(signed_curve);
    if (c == 0 || !NCRDIV.in_range(c) || NCRDIV(c) <= 0) return;
    count = NCRDIV(c);
    ratio = CRGRAD(c);
    const bool reversed = reversed_when_positive ? signed_curve > 0 : signed_curve < 0;
    if (reversed && ratio > 0.0f) ratio = 1.0f / ratio;
}

void quadrilateral_fields(int32_t s) {
    PromptTable& t = prompt_table();
    RememberedDefaults& m = remembered();
    t.DivisionsX = t.DivisionsY = 1;
    m.GradingRatioX = m.GradingRatioY = 1.0f;
    int32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    executor::SFCRID(s, c1, c2, c3, c4);
    take_side(c1, false, t.DivisionsX, m.GradingRatioX);
    take_side(c3, true, t.DivisionsX, m.GradingRatioX);
    take_side(c2, false, t.DivisionsY, m.GradingRatioY);
    take_side(c4, true, t.DivisionsY, m.GradingRatioY);
    t.fieldCount = 7;
    t.define(2, "Nx", float(std::max(1, t.DivisionsX)));
    t.define(3, "Ny", float(std::max(1, t.DivisionsY)));
    t.define(4, "Last_x/First_x(+/-)", m.GradingRatioX);
    t.define(5, "Last_y/First_y(+/-)", m.GradingRatioY);
    t.define(6, "No.of Nodes (3,4,5,6,7,8,9)", float(m.SurfaceElementNodes));
    t.define(7, "No.of inner nodes", 0.0f);
}

// A number beyond the surface table has no kind: nothing is installed.
StepEnd surface_mesh_fields(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t s = t.selectorValue;
    prompter_services().PLDSF(s);
    t.MeshSurfaceKind = NSFP.in_range(s) ? NSFP(s) : 0;
    switch (t.MeshSurfaceKind) {
    case 3:
    case 6:
        triangle_fields();
        break;
    case 4:
    case 8:
        quadrilateral_fields(s);
        break;
    default:
        break;
    }
    return StepEnd::Continue;
}

const DependentSet kSteps[] = {{"MSF", surface_mesh_fields}};

} // namespace

std::span<const DependentSet> surface_mesh_steps() { return kSteps; }

} // namespace korvid::prompter
