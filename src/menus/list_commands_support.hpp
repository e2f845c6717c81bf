// Small helpers shared by the list, optimiser and response handlers: the title block of the
// listing file, the prompter call and fixed-width runs of numbers.
#pragma once

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "core/run_status.hpp"
#include "platform/fio/units.hpp"
#include "shell/loop_services.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::menus::lists {

using cmdline::kConsoleUnit;
using cmdline::kListingUnit;

// Empty line (unless skipped), one blank with thirty "-" and the title, then the column line.
// The lists of results (node values, element parameters, value ranges) of a model that holds
// the last iteration of a run that did not settle say so under their title.
inline void title_block(std::string_view title, std::string_view columns, bool empty_line = true) {
    if (empty_line) fio::write_line(kListingUnit, "");
    fio::write_line(kListingUnit, " ------------------------------" + std::string(title));
    const bool results = title == "NDLIST" || title == "EPLIST" || title == "DOFLIST";
    if (results && core::ENDC == core::kStatusNotAnAnswer)
        fio::write_line(kListingUnit, core::kNotAnAnswerNote);
    fio::write_line(kListingUnit, columns);
}

// Why a list that was asked for writes nothing, on the console.
inline void nothing_listed(std::string_view why) {
    fio::write_line(kConsoleUnit, " Nothing listed: " + std::string(why));
}

// The prompter for the command; the status it left (every return sets it).
inline int32_t prompt(int32_t ikey, std::string_view key, int32_t& status) {
    status = -1;
    shell::loop_services().DIAP(ikey, key, status);
    return status;
}

// Each value right-aligned in `width` columns (asterisks when it does not fit).
template <class Get> std::string int_run(int32_t count, int32_t width, Get get) {
    std::string out;
    const std::string format = "(I" + std::to_string(width) + ")";
    for (int32_t i = 1; i <= count; ++i) out += fio::fmt(format, get(i));
    return out;
}

} // namespace korvid::menus::lists

namespace korvid::menus {
// The remembered values of each family of these handlers back to their start (tests).
void reset_value_lists();
void reset_rtd_lists();
void reset_optimiser_commands();
void reset_response_commands();
void reset_response_graphs();
} // namespace korvid::menus
