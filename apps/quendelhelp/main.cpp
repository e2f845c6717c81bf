// quendelhelp: edits help pages and builds the help compiler's input; " /c project" compiles alone.
#include "help-authoring/editor/startup.hpp"

int main(int argc, char** argv) { return korvid::quendel::runQuendel(argc, argv); }
