// What kvd's main routine keeps from start-up through every pass of the main loop: the line
// buffer, the start mode, the window refresh with the listing window's paging, and the handlers'
// start values. The flags shared with the menus, the key reader and the line editor are the
// shell flags (shell_flags.hpp); each field has this one place.
#pragma once

#include "shell/info_windows.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace korvid::shell {

struct LoopState {
    // The current command line, 200 characters, blank-padded.
    std::array<char, 200> line{};
    // The same line as it came, before the split upper-cased it: a shell escape runs it so.
    std::string as_given;

    // The key answered to the start question. Whether a menu bar is used lives in info (the
    // refresh switches its layout); whether the key ring runs is the NoKeyboardThread flag.
    int32_t start_key = 0;

    // Length of argument 2; above 0 the loop runs StartFile as a batch and the program stops.
    int32_t start_file_length = 0;
    // Argument 2 whole: StartFile holds its first 20 characters only, and a path cut there would
    // open another file or none.
    std::string start_file;
    // The batch of argument 2 could not be opened: nothing of it ran, and the program's exit
    // code says so.
    bool start_file_unopened = false;

    // The refresh at the top of each pass: the information window's title and menu mode, the
    // listing window's rows, its first line, its line count and whether it follows the end.
    InfoWindowState info;

    // Result of the line editor: 0 a line, -1 Esc, otherwise the key that ended the edit.
    int32_t editor_status = 0;
    // The LOGICAL handed to the handlers: the last status the main routine stored.
    bool work_flag = false;

    // Start values of the handlers' defaults: last entity number and first-field default of
    // the plot commands, the observation-matrix column selector, the grid flag.
    int32_t last_entity = 1;
    int32_t first_field_default = 1;
    int32_t mop_column = 1;
    bool grid = false;
};

// The one state of the running kvd.
LoopState& loop_state();

} // namespace korvid::shell
