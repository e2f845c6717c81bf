// Joins the handlers' frame to the graphs of the observation matrix.
#include "menus/menu_services.hpp"

#include "graphics/curve_editing.hpp"
#include "graphics/time_curve_graphs.hpp"
#include "menus/handler_frame.hpp"

namespace korvid::menus {

void install_menu_services() {
    FrameServices& s = frame_services();
    s.column_graph = graphics::GRAFTC;
    s.matrix_table = graphics::WOBSER;
}

} // namespace korvid::menus
