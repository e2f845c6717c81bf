// The window configuration file $KVDWIN.CFG: any text read by kvd's start-up reader and by the
// configuration editor's reader, and the table written back as text.
#include "harness.hpp"

#include "shell/window_config.hpp"
#include "shell/window_table.hpp"

using namespace korvid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    fuzz::put("$KVDWIN.CFG", fuzz::text(data, size));
    shell::window_table() = shell::WindowTable{};
    shell::READWIN(1);
    shell::window_table() = shell::WindowTable{};
    const shell::EditorConfig read = shell::read_config_for_editor(7);
    (void)shell::config_text(read.comments, read.window_count);
    return 0;
}
