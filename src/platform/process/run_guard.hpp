// What the process layer's program start needs of the folder hold and the stop signals.
#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

namespace korvid::process {

// The environment entry that tells a started program it works under this run's hold of the
// current folder ("" when this run holds none).
std::string held_folder_entry();
// The name of that entry's variable (a started program's environment never takes it from ours).
std::string_view held_folder_variable();
// Installs the handlers of the stop signals once.
void install_stops();
// Passes a stop signal that came to us on to a program we run (once per program): it stops as
// we do, and one that got the same signal already (sent to the process group) takes it once.
void pass_stop_on(pid_t child);

} // namespace korvid::process
