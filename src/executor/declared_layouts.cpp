// The list of the declared layouts, for the tests that damage and write every one. Apart from the
// engine, so that a program that reads one kind of file links only that kind's reader.
#include "executor/file_layout.hpp"

namespace korvid::executor::layout {

std::span<const Declared> declared_layouts() {
    static const Declared kDeclared[] = {
        {"READ 1", &kNodesLayout},        {"READ 1", &kSimplifiedNodesLayout},
        {"READ 2", &kElementsLayout},     {"READ 3", &kGroupsLayout},
        {"READ 4", &kEparLayout},         {"READ 5", &kGeometryLayout},
        {"READ 6", &kObservationsLayout}, {"READ 11", &kNodalValuesLayout},
        {"READTS", &kNodalValuesLayout},  {"READ 9", &kCosmosLayout},
    };
    return kDeclared;
}

std::span<const ItemBuilt> item_built_layouts() {
    static const ItemBuilt kBuilt[] = {
        {"ROM", rom_layout}, {"READ 7", read7_layout}, {"READ 8", read8_layout}};
    return kBuilt;
}

} // namespace korvid::executor::layout
