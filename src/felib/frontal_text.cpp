#include "felib/frontal_text.hpp"

#include "core/messages.hpp"
#include "felib/frontal.hpp"

#include <string>

namespace korvid::felib::detail {

namespace {
std::string g_last_error;
bool g_quiet = false;
} // namespace

void console_error(std::string_view text) {
    g_last_error = text;
    if (!g_quiet) core::message(core::kMsgError, text);
}

QuietErrors::QuietErrors() : was_(g_quiet) { g_quiet = true; }
QuietErrors::~QuietErrors() { g_quiet = was_; }
void console_warning(std::string_view text) { core::message(core::kMsgNote, text); }

void clear_last_error() { g_last_error.clear(); }
const std::string& last_error() { return g_last_error; }

} // namespace korvid::felib::detail

namespace korvid::felib {

std::string last_front_error() { return detail::last_error(); }

std::string front_failure_advice(FrontStatus status) {
    switch (status) {
    case kFrontFull:
        return " Front capacity of 500 equations reached: number the elements across the narrow"
               " side, or coarsen.";
    case kFrontPivot:
        if (last_front_info().candidates == 0)
            return " Front capacity of 476 equations reached: number the elements across the"
                   " narrow side, or coarsen.";
        return " No unique solution (a zero pivot): hold a fixed or transfer DOF on every part of"
               " the model.";
    case kFrontZeroLine:
        return " An equation has no coefficients: check the material data of its elements.";
    case kFrontStoreFull:
        return " Store capacity of " + std::to_string(last_front_info().store_capacity) +
               " words reached: coarsen the mesh, or number its elements across the narrow side.";
    default:
        return {};
    }
}

} // namespace korvid::felib
