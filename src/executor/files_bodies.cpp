// The model-file family's installer.
#include "executor/files_bodies.hpp"

namespace korvid::executor {

void install_files_bodies() {}

} // namespace korvid::executor
