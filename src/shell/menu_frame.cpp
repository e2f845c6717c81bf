// Prologue and epilogue of the menu callbacks.
#include "shell/menu_frame.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/loop_services.hpp"
#include "shell/shell_flags.hpp"

namespace korvid::shell {

namespace ws = korvid::winshell;

void MENSET() {
    loop_services().KVDENU(-1);
    shell_flags().MenuInterrupt = true;
    for (int32_t i = 1; i <= core::kMaxItems; ++i) core::ItemText.set("", i);
    core::ItemCount = 0;
    core::SemicolonPos = 0;
    ws::set_focus(cmdline::kConsoleUnit);
    // The prompt and what was typed after it stay as they were, and the interrupt has its line.
    const int was = ws::active();
    ws::set_active(cmdline::kConsoleUnit);
    int row = 0, col = 0;
    ws::text_position(row, col);
    if (col > 1) ws::out_text("\n");
    if (was != 0 && was != cmdline::kConsoleUnit) ws::set_active(was);
    ws::set_text_color(13);
    (void)fio::write_line(cmdline::kConsoleUnit, " > MENU interrupt");
    ws::set_text_color(15);
}

void MENEND() {
    ShellFlags& f = shell_flags();
    if (f.NoKeyboardThread)
        (void)fio::write_text(cmdline::kConsoleUnit, " Press Enter to resume command line");
    else
        f.MenuDone = true;
    loop_services().KVDENU(-2);
}

} // namespace korvid::shell
