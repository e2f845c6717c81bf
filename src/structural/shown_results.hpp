// The one check every computed result of a calculator or a tube model passes before it is shown
// or stored as a value: a finite number that single precision can hold. A result that fails it
// is refused by name, never printed as NaN, Infinity or a row of asterisks.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvid::structural {

// A result by the name it is shown under.
struct ShownResult {
    std::string_view name;
    double value;
};

// Whether v can be shown and stored as a single-precision value.
bool fit_to_show(double v);

// Empty when every result can be shown; otherwise what is wrong with the first that cannot
// ("PRESSURE is not a number", "K is infinite", "F is 0.31E+41, beyond single precision").
std::string unfit_results(std::initializer_list<ShownResult> results);

} // namespace korvid::structural
