// The setup file $KORVID.CMD: a site's extra commands (outside programs run on the model) and
// its list of compartment-model files, read into ExternalCommandTable and ModelFileList.
#pragma once

#include "core/model_area.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::cmdline {

inline constexpr int32_t kMaxExternalCommands = 10;
inline constexpr int32_t kMaxPrompts = 46;
inline constexpr int32_t kMaxModelFiles = 200;
inline constexpr int32_t kSetupUnit = 91;

// ExternalCommandTable (model_area.hpp: NEXTCMD, EXTITEMS, EXTDEF, EXTKEY, EXTPROG, EXTLABEL).
inline std::string_view external_key(int32_t c) { return core::EXTKEY.view(c); }
inline std::string_view external_program(int32_t c) { return core::EXTPROG.view(c); }
inline std::string_view prompt_label(int32_t c, int32_t j) {
    return core::EXTLABEL.view(j + kMaxPrompts * (c - 1));
}
inline float prompt_default(int32_t c, int32_t j) { return core::EXTDEF(j, c); }

// Reads $KORVID.CMD from the current folder, else FILES/, into the two tables and reports on the
// console; without a file the tables stay as they were. Every program it names is approved for
// a start, and the executor starts only approved ones: a table that came in with a model file
// runs nothing the site's setup file did not name.
void CMD();

// First extra command whose key equals the first four characters of keyword; 0 when none.
int32_t find_external_command(std::string_view keyword);

} // namespace korvid::cmdline
