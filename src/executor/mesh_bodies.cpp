// One installer for the whole mesh family of keyword bodies.
#include "executor/mesh_bodies.hpp"

namespace korvid::executor {

void install_mesh_bodies() {
    install_mesh_command_bodies();
    install_merge_command_bodies();
    install_condition_command_bodies();
    install_result_loading_bodies();
}

} // namespace korvid::executor
