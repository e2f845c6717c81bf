// The check of the tube and foam models' results before they are printed or stored (the values
// they are defined for are their commands' records').
#pragma once

#include "structural/shown_results.hpp"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace korvid::executor {

// Every result can be shown; otherwise the line is refused naming the first that cannot, with
// what is kept (" INTEGRAL and POWERF are unchanged").
bool results_fit(std::initializer_list<structural::ShownResult> results, std::string_view kept);

} // namespace korvid::executor
