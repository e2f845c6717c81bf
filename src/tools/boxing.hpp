// The boxing program BRAXEL: a cartesian grid of boxes over the mesh and, in $BRAXEL.BIN, the
// element that contains each box centre.
#pragma once
#include <cstdint>

namespace korvid::tools {

// The working shape of one element: up to 20 points (a line prism also keeps its axis ends as
// points 9 and 10), a radius, and its coordinate box.
struct ElementShape {
    int32_t kind = 0, axis = 0, egroup = 1, rcgroup = 1;
    int32_t n = 0;
    float x[20] = {}, y[20] = {}, z[20] = {};
    float radius = 0;
    float xmin = 1.0e10f, xmax = -1.0e10f, ymin = 1.0e10f, ymax = -1.0e10f, zmin = 1.0e10f,
          zmax = -1.0e10f;
};

// The boxes BRAXEL holds in memory (one word each) while it enters the elements: a grid of
// more is refused (256 MB in memory, 1 GB in the box file).
inline constexpr int64_t kMaxBoxes = int64_t(1) << 26;
// A lower limit for the runs of this process (the fuzz driver's, whose inputs must each end in a
// moment); 0 or less restores kMaxBoxes.
void limit_boxes(int64_t boxes);

// Element e's kind, AXIS, groups, shape and coordinate box.
void BOXELEM(int32_t e, ElementShape& s);
// 1 when (x, y, z) lies in the element's shape, else 0.
int32_t BOXINEL(const ElementShape& s, float x, float y, float z);
// The three geometric forms of an element and the coordinate box over its points.
void BOXLINE(int32_t e, ElementShape& s);
void BOXPRISM(int32_t e, ElementShape& s);
void BOXNODES(int32_t e, ElementShape& s);
void BOXRANGE(ElementShape& s);

} // namespace korvid::tools
