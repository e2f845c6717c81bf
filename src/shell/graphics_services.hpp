// The shell's routines that the graphics layer and the launchers reach through their links.
#pragma once

namespace korvid::shell {

// Points the graphics' curve and picture links, the launchers' results check and the loop's
// plot-state services at the shell's and the graphics' routines.
void install_graphics_services();

} // namespace korvid::shell
