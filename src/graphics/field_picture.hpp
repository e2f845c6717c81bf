// What a field picture over an element mesh is drawn with: its heading, plot range, value range
// and colours, named as the contour routine takes them.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::graphics {

struct FieldPicture {
    int32_t IFLAG = 0;      // odd: the axes of set-up N are drawn first
    int32_t N = 0;          // the graphics set-up
    std::string_view TITLE; // TITLE(1:NCH) goes into the title box
    int32_t NCH = 0;
    float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0; // the plot range; the legend lies right of XMAX
    float VMIN = 0, VMAX = 0;                     // the values the colours span
    int32_t IC1 = 0, IC2 = 0;                     // the first and last colour codes of the ramp
    int32_t ICOL = 0;                             // frame, iso-lines, legend and title
};

} // namespace korvid::graphics
