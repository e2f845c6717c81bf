// The element parameters that are stresses: each element holds one, its mean over the element
// (from its mean strain), which the lists and contour plots say, so that a value read there is
// not taken for the stress at a node.
#pragma once

#include "core/catalogue.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace korvid::menus {

// The stress parameter names as expressions know them (ESXX, ESYY, ESXY, EMISE), or "" for a
// parameter that is no stress; the catalogue's names carry more ("ESXY-tau", "EMISEs").
inline std::string_view element_mean_stress(int32_t parameter) {
    static constexpr std::array<std::string_view, 4> kStresses = {"ESXX", "ESYY", "ESXY", "EMISE"};
    const std::string_view name = core::epar_name(parameter);
    for (std::string_view s : kStresses)
        if (name.substr(0, s.size()) == s) return s;
    return {};
}

} // namespace korvid::menus
