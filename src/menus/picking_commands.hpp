// Handlers of picking and identification, view, zoom and grid, streamlines and time courses,
// geometry entered with the mouse and the time-curve edits picked with the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace korvid::menus {

// Identification in the MODEL window.
void RDIST(bool& flag);
void RPID(bool& flag);
void RCID(bool& flag);
void RTID(bool& flag);
void RNID(bool& flag);
void REID(bool& flag);
void RLABEL(bool& flag);
void RPTIN(bool& flag);

// Projection, range and grid of the MODEL window.
void RVIEW(bool& flag);
void RZOOMI(bool& flag);
void RZOOMOUT(bool& flag);
void RMAGNIF(bool& flag);
void RGRIDON(bool& flag);
void RGRIDOF(bool& flag);
void RWINSET(bool& flag);

// Streamlines, time courses and grid-file maps.
void RSTREAM(bool& flag);
void RSTREAMN(bool& flag);
void RGRATE(bool& flag);
void RGRATN(bool& flag);
void RTGRID(bool& flag);
void RAGRID(bool& flag);

// Geometry entered with the mouse.
void RPT(bool& flag);
void RNODE(bool& flag);
void RCRS(bool& flag);
void RCTR(bool& flag);

// Time-curve shifts, point editing, row ranges and the tail correction.
void RTSHIFT(bool& flag);
void RTCOSHF(bool& flag);
void RTCZERI(bool& flag);
void RTCRANGE(bool& flag);
void RTCSHIFT(bool& flag);
void RTCEDIT(bool& flag);
void RSMOOTH(bool& flag);
void RJOIN(bool& flag);
void RWMODIF(bool& flag);
void RTCREG(bool& flag);
void RTCDEV(bool& flag);
void RTAIL(bool& flag);

// The places of the grid lines of one direction inside lo..hi (GRIDON): origin + k * step for
// k >= 0, at most `most` of them, else none and too_dense.
std::vector<double> grid_lines(float origin, float step, float lo, float hi, int most,
                               bool& too_dense);

// Hangs these handlers on the keyword dispatch; false names a routine it lacks.
bool register_picking_handlers();

// The mouse and pick routines of the graphics layer these handlers wait in. Each defaults to
// the graphics routine; tests put scripted ones in place.
struct MouseServices {
    std::function<void(float& x, float& y, int32_t& key)> click;                  // GMFLCC
    std::function<void(int32_t& point, int32_t& key)> pick_point;                 // PIDENT
    std::function<void(int32_t& curve, int32_t& key)> pick_curve;                 // CIDENT
    std::function<void(int32_t& row, int32_t& column, int32_t& key)> pick_sample; // TIDENT
    std::function<void(int32_t& row, int32_t column, int32_t& key)> pick_row;     // UIDENT
    std::function<void(int32_t mode)> shift_mouse;                                // SHMOUSE
    std::function<void(int32_t mode, int32_t column)> edit_curve;                 // UEDIT
    std::function<void(int32_t set, int32_t kind)> node_info;                     // NIDINF
    std::function<void(int32_t mode)> element_info;                               // EIDINF
    // PSTREAM: start, most points (out: points traced), step, speed range, colour codes, report.
    std::function<void(float x, float y, int32_t& points, float step, float vmin, float vmax,
                       int32_t c1, int32_t c2, int32_t report)>
        streamline;
};
MouseServices& mouse_services();
void reset_mouse_services();
// Forgets what the handlers remember between calls (tests).
void reset_picking_memory();

} // namespace korvid::menus
