// Grid maps: the grid files of the stand-alone analysis programs as colour contour maps.
#include "graphics/grid_maps.hpp"
#include "core/unit_numbers.hpp"

#include "core/model_area.hpp"
#include "core/tokeniser.hpp"
#include "executor/file_names.hpp"
#include "graphics/curve_links.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <span>
#include <string>

namespace korvid::graphics {

namespace {

using core::units::kDataFile;
constexpr int32_t kHeaderChars = 50;
// TGRID reads into both work arrays, WPX and WPY one after the other; AGRID into WPY.
constexpr int32_t kMapValues = core::WPX.size + core::WPY.size, kFrameValues = core::WPY.size;
static_assert(core::WPX.first + core::WPX.size == core::WPY.first);

struct GridFile {
    std::string name, header;
    int32_t K1 = 0, K2 = 0;
};

// Reads grid file S into V (room for capacity values); false when the file is missing, its
// counts name no grid, or it holds fewer values than they promise.
bool read_grid(int32_t S, float* V, int32_t capacity, GridFile& g) {
    g.name = "$T0000.OUT";
    executor::FILINUM(g.name, S);
    bool ok = fio::open_text(kDataFile, g.name, fio::Status::Old, fio::Access::ReadOnly).ok() &&
              fio::read_line(kDataFile, g.header).ok();
    if (ok) {
        g.header.resize(kHeaderChars, ' ');
        grid_counts(g.header, capacity, g.K1, g.K2);
        ok = g.K1 >= 1 && g.K2 >= 1 &&
             fio::read_list(kDataFile, std::span<float>(V, size_t(g.K1) * size_t(g.K2))).ok();
    }
    (void)fio::close_unit(kDataFile);
    return ok;
}

void draw_map(const GridFile& g, const float* V, float VMIN, float VMAX) {
    const std::string title = g.name + "  " + g.header;
    curve_links().GMFRCTR(2, title, 60, V, g.K1, g.K2, 0, 1, 0, 1, VMIN, VMAX, 0, kFieldTopColour,
                          12);
}

} // namespace

void grid_counts(std::string_view line, int32_t capacity, int32_t& K1, int32_t& K2) {
    int32_t end = 0;
    const int32_t n = int32_t(line.size());
    core::TAKISD(line, n, 0, K1, end);
    if (end == 0) K1 = 0;
    core::TAKISD(line, n, end, K2, end);
    if (K1 < 1 || K2 < 1) return;
    // A header promising more values than the array holds: only whole columns that fit are read,
    // so the contour routine never reaches beyond the values read.
    if (int64_t(K1) * K2 > capacity) {
        K1 = std::min(K1, capacity);
        K2 = capacity / K1;
    }
}

void TGRID(int32_t IKEY) {
    int32_t ISTAT = 0;
    curve_links().DIAP(IKEY, "TGRID", ISTAT);
    const int32_t S = core::ItemInt(1);
    if (ISTAT != 0 || S < 1) return;
    float* V = &core::WPX(1); // both work arrays, 80,000 words in a row
    GridFile g;
    if (!read_grid(S, V, kMapValues, g)) return;
    const int32_t N = g.K1 * g.K2;
    float VMIN = 1.0e10f, VMAX = -1.0e10f;
    for (int32_t i = 0; i < N; ++i) VMIN = std::min(VMIN, V[i]), VMAX = std::max(VMAX, V[i]);
    GMFSTW(2, 0, curve_links().graph_unit(), 5, 12, "row", "column", 0, 1, 0, 1, 0, 1, 0, 1);
    draw_map(g, V, VMIN, VMAX);
}

void AGRID(int32_t IKEY) {
    int32_t ISTAT = 0;
    curve_links().DIAP(IKEY, "AGRID", ISTAT);
    const int32_t F = core::ItemInt(1), L = core::ItemInt(2);
    if (ISTAT != 0 || F < 1 || L <= F) return;
    const float VMIN = core::ItemReal(3), VMAX = core::ItemReal(4);
    GMFSTW(2, 0, curve_links().graph_unit(), 5, 12, "X", "Y", 0, 1, 0, 1, 0, 1, 0, 1);
    float* V = &core::WPY(1);
    for (int64_t S = F; S <= L; ++S) {
        GridFile g;
        if (read_grid(int32_t(S), V, kFrameValues, g)) draw_map(g, V, VMIN, VMAX);
    }
}

} // namespace korvid::graphics
