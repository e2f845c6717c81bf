// The element parameters that are stresses: each element holds one, its mean over the element
// (from its mean strain), which the lists and contour plots say, so that a value read there is
// not taken for the stress at a node.
#pragma once

#include "core/epar_codes.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::menus {

// The stress parameter names as expressions know them (ESXX, ESYY, ESXY, EMISE), or "" for a
// parameter that is no stress; the catalogue's captions carry more ("ESXY-tau", "EMISEs").
inline std::string_view element_mean_stress(int32_t parameter) {
    using namespace core::epar_codes;
    for (const int32_t stress : {kESXX, kESYY, kESXY, kEMISE})
        if (parameter == stress) return epar_code_name(stress);
    return {};
}

} // namespace korvid::menus
