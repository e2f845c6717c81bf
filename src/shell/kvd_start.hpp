// kvd's start and end around the window shell's run; kvd's main routine only names what stands
// above this layer.
#pragma once

namespace korvid::shell {

struct KvdProgram {
    const char* version;     // what --version prints after "kvd (KORVID)"
    void (*install_menus)(); // hangs the menus' handlers on the dispatch, on the program thread
};

// The whole of kvd from its arguments: its exit status (0 well, 1 a failure a script must
// tell, 2 a refused argument, 128 + the signal that stopped it).
int run_kvd(int argc, char** argv, const KvdProgram& program);

} // namespace korvid::shell
