// Writing grid files.
#include "analysis-programs/pulse/grid_file.hpp"

#include "analysis-programs/program_frame.hpp"
#include "platform/fio/units.hpp"

#include <span>

namespace korvid::analysis {

std::string grid_file_name(int32_t number) { return fio::fmt("('$T',I4.4,'.OUT')", number); }

void write_grid(int unit, std::string_view title, int32_t n1, int32_t n2, const double* values,
                int32_t stride) {
    (void)fio::write_fmt(unit, "(2I6,A)", n1, n2, title);
    for (int32_t k = 0; k < n2 && n1 > 0; ++k)
        (void)fio::write_fmt(unit, "(100ES11.3)",
                             std::span<const double>(values + size_t(k) * stride, size_t(n1)));
}

bool write_grid_file(int unit, int32_t number, std::string_view title, int32_t n1, int32_t n2,
                     const double* values, int32_t stride) {
    if (!open_output(unit, grid_file_name(number))) return false;
    write_grid(unit, title, n1, n2, values, stride);
    return close_output(unit);
}

} // namespace korvid::analysis
