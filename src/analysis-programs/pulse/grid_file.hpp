// Grid files $T0001.OUT ...: one table of values (rows of N1 values, N2 rows) for kvd's grid
// contour maps and animations.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::analysis {

// "$T" and the number in four digits, ".OUT".
std::string grid_file_name(int32_t number);

// Writes the table on `unit`, open for it: the header (N1 and N2 as I6, the title) and n2 rows,
// row k (0-based) being values[k * stride .. k * stride + n1 - 1], 100 values to a line as
// ES11.3.
void write_grid(int unit, std::string_view title, int32_t n1, int32_t n2, const double* values,
                int32_t stride);

// The grid file of the number written anew on `unit`, whole (an output of the program); false
// when it could not be written.
bool write_grid_file(int unit, int32_t number, std::string_view title, int32_t n1, int32_t n2,
                     const double* values, int32_t stride);

} // namespace korvid::analysis
