// The model-file family of the executor: its installer.
#pragma once

namespace korvid::executor {

// The file routines (FOPEN, the readers and writers of the text model files, the imports and
// the CFD exchange) are called by the model-file and CFD commands and hang no keyword body of
// their own; the installer registers none and is there for the start-up to call with the
// others.
void install_files_bodies();

} // namespace korvid::executor
