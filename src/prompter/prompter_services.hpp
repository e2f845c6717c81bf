// The routines of the graphics that the prompter calls (help pictures, mouse picks, previews).
// They are provided elsewhere; the prompter calls them through these hooks, whose defaults do
// nothing, so that it links and runs alone until the graphics are wired in.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace korvid::prompter {

struct PrompterServices {
    // Help picture FILES/<name> in the picture window (unit 22).
    std::function<void(std::string_view name)> DIAGRA;
    // Mouse picks: (number, button state). The number comes in holding the field's default and
    // goes out holding the picked entity; the defaults leave it as it came.
    std::function<void(int32_t&number, int32_t&state)> NIDENT, PIDENT, CIDENT, EIDENT;
    // Time-curve pick: (row, column, button state).
    std::function<void(int32_t& row, int32_t& column, int32_t& state)> TIDENT;
    // Geometry preview in the status window: 1 keypoints and curves, 2 curves, 3 surfaces.
    std::function<void(int32_t mode)> DRAWE;
    // One surface or curve alone in the preview.
    std::function<void(int32_t surface)> PLDSF;
    std::function<void(int32_t curve)> PLDCR;
};

PrompterServices& prompter_services();
// Puts every default back.
void reset_prompter_services();

} // namespace korvid::prompter
