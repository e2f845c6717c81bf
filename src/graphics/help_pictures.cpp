// Help pictures in the picture window.
#include "graphics/help_pictures.hpp"

#include "graphics/setups.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/winshell/winshell.hpp"

#include <optional>
#include <string>

namespace korvid::graphics {

namespace ws = korvid::winshell;

void DIAGRA(std::string_view NAME) {
    constexpr int kPictureWindow = 22;
    ws::set_active(kPictureWindow);
    ws::set_focus(kPictureWindow);
    ws::set_bk_color(15);
    ws::clear_screen();
    const size_t end = NAME.find_last_not_of(' ');
    const std::string name(NAME.substr(0, end == std::string_view::npos ? 0 : end + 1));
    // The pictures are package data: FILES below the current folder, else the installed FILES.
    if (!name.empty()) {
        if (const std::optional<std::string> path = fio::find_existing(".\\FILES\\" + name)) {
            ws::WindowConfig c;
            ws::get_window_config(kPictureWindow, c);
            ws::set_viewport(0, 0, c.pixel_width - 1, c.pixel_height - 1);
            (void)ws::load_image(*path, 50, 10);
        }
    }
    GMFSW(1);
}

} // namespace korvid::graphics
