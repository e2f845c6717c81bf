// Refusals of RTD command lines on the one road of the command faults.
#include "rtd/refusals.hpp"

#include "cmdline/command_files.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>

namespace korvid::rtd {

bool refuse_line(std::string_view text) {
    core::report_fault(text);
    cmdline::unjournal_refused_line();
    return false;
}

std::string keyword_said() {
    std::string k(core::Keyword.view());
    k.erase(std::find_if(k.rbegin(), k.rend(), [](char c) { return c != ' ' && c != '\0'; }).base(),
            k.end());
    return k.empty() ? std::string() : " " + k;
}

bool column_item(int32_t k, int32_t column, int32_t first, int32_t last) {
    if (column >= first && column <= last) return true;
    core::item_names_nothing(k, "column",
                             "columns are " + std::to_string(first) + " to " +
                                 std::to_string(last) + "; nothing is done");
    cmdline::unjournal_refused_line();
    return false;
}

bool model_active() {
    if (ActiveModel() > 0 && MODLEN() > 0) return true;
    return refuse_line(keyword_said() +
                       ": no RTD model has been activated (read one with RM); nothing is done");
}

bool parameter_table_defined() {
    if (NP() > 0) return true;
    return refuse_line(keyword_said() +
                       ": the parameter table is empty (read a model with RM or define the "
                       "parameters with PARDEF); nothing is done");
}

bool matrix_rows(int32_t rows) {
    if (mop_rows() >= rows) return true;
    return refuse_line(keyword_said() + ": the observation matrix has " +
                       std::to_string(mop_rows()) + " rows, the command needs " +
                       std::to_string(rows) + " (read responses with ROM or READ, or set the " +
                       "time axis with T); nothing is done");
}

void capacity_warning(std::string_view text) {
    const std::string k = keyword_said();
    core::report_warning(" WARNING" + k + (k.empty() ? " " : ": ") + std::string(text));
}

} // namespace korvid::rtd
