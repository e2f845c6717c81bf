// The library's pause on the console output and the check of a fit's parameter list.
#include "rtd/numerics/support.hpp"

#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"

namespace korvid::rtd {

void library_pause(std::string_view text) {
    if (!text.empty()) (void)fio::write_line(fio::kConsole, text);
    (void)fio::write_line(fio::kConsole, " PAUSE - press Enter to continue.");
    (void)process::console_pause();
}

bool complete_lista(int32_t* lista, int32_t M, int32_t F) {
    return check_lista(lista, M, F, false, library_pause) == 0;
}

} // namespace korvid::rtd
