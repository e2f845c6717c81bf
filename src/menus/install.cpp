// Installation of the menus and handlers into the running shell.
#include "menus/install.hpp"

#include "dialogs/dialog_support.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/rtd_dialogs.hpp"
#include "executor/runs_bodies.hpp"
#include "graphics/geometry_plots.hpp"
#include "graphics/help_pictures.hpp"
#include "graphics/model_prediction.hpp"
#include "graphics/picking.hpp"
#include "menus/element_panel_links.hpp"
#include "menus/handler_frame.hpp"
#include "menus/handler_state.hpp"
#include "menus/list_commands.hpp"
#include "menus/menu_bar.hpp"
#include "menus/menu_callbacks.hpp"
#include "menus/menu_services.hpp"
#include "menus/picking_commands.hpp"
#include "menus/plot_commands.hpp"
#include "menus/session_commands.hpp"
#include "prompter/diap.hpp"
#include "prompter/prompter_services.hpp"
#include "prompter/response_hooks.hpp"
#include "shell/console_dialogs.hpp"
#include "shell/loop_services.hpp"

namespace korvid::menus {

namespace {

// The dialog panels the menus open directly; each takes the menu item's state and ignores it.
void install_dialog_panels() {
    dialogs::register_every_dialog();
    install_element_panel_links();
    const struct {
        const char* name;
        void (*routine)(int32_t);
    } panels[] = {
        {"DOPTION", dialogs::DOPTION}, {"DRCONST", dialogs::DRCONST}, {"DMPRO", dialogs::DMPRO},
        {"DEGRO", dialogs::DEGRO},     {"DRCONS", dialogs::DRCONS},   {"DEGROUP", dialogs::DEGROUP},
        {"DMPROP", dialogs::DMPROP},   {"DFUNCT", dialogs::DFUNCT},   {"DTABLE", dialogs::DTABLE},
    };
    for (const auto& p : panels) {
        auto* routine = p.routine;
        set_dialog_routine(p.name, [routine](int32_t& status) { routine(status); });
    }
    FrameServices& f = frame_services();
    f.choose_command_file = [](int32_t& status) { dialogs::DIAFIL(status); };
    f.choose_file = [](int32_t& status, std::string_view mask, int32_t item) {
        dialogs::DIAFIL1(status, mask, item);
    };
    shell::set_file_chooser(dialogs::DIAFIL1);
    dialogs::set_picture_routine([](std::string_view name) { graphics::DIAGRA(name); });

    // The RTD analysis dialogs.
    f.response_import = [](int32_t& status) { dialogs::DREOMAT(status); };
    ListServices& l = list_services();
    l.parameter_dialog = [](int32_t& status) { dialogs::DPARAM(status); };
    l.model_dialog = [](int32_t& status) { dialogs::DMODEL(status); };
    l.graph_dialog = [] {
        int32_t unused = 0;
        dialogs::DAXIS(unused);
    };
    dialogs::set_range_words(handler_state().GWIN.data());
}

// The prompter's help pictures, mouse picks and previews are the graphics layer's.
void install_prompter_links() {
    prompter::install_prompter();
    prompter::PrompterServices& p = prompter::prompter_services();
    p.DIAGRA = [](std::string_view name) { graphics::DIAGRA(name); };
    p.NIDENT = graphics::NIDENT;
    p.PIDENT = graphics::PIDENT;
    p.CIDENT = graphics::CIDENT;
    p.EIDENT = graphics::EIDENT;
    p.TIDENT = graphics::TIDENT;
    p.DRAWE = graphics::DRAWE;
    p.PLDSF = graphics::PLDSF;
    p.PLDCR = graphics::PLDCR;
    // The response prompts offer the level the graph panel found and the last file READ named.
    prompter::ResponseHooks& r = prompter::response_hooks();
    r.GtdAverageLevel = [] { return executor::curve_time_shift(); };
    r.ReadFileName = [] { return handler_state().ReadFileName.substr(0, 20); };
}

} // namespace

void install_menus() {
    shell::LoopServices& s = shell::loop_services();
    s.KVDENU = [](int32_t mode) { KVDENU(mode); };
    s.KVDENA = [] { KVDENA(); };
    register_prompted_handlers();
    register_session_handlers();
    register_list_handlers();
    register_plot_handlers();
    register_picking_handlers();
    // CLS starts the next XY graph of the observation matrix on a fresh frame.
    plot_routines().xy_frame_due = [] { xy_frame_due() = true; };
    install_dialog_panels();
    install_prompter_links();
    install_menu_services();
    list_services().model_prediction = graphics::GMODPLOT;
}

} // namespace korvid::menus
