/*
 * Keeps the latest error record in a file-wide string before deciding whether to print it, so a
 * muted error can still be read back; warnings print whatever the quiet flag says.
 */
#include "felib/frontal_text.hpp"

#include "core/messages.hpp"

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

// Saves the earlier flag, so the end of an inner guard does not unmute an outer one.
QuietErrors::QuietErrors() : was_(g_quiet) { g_quiet = true; }
QuietErrors::~QuietErrors() { g_quiet = was_; }
void console_warning(std::string_view text) { core::message(core::kMsgNote, text); }

void clear_last_error() { g_last_error.clear(); }
const std::string& last_error() { return g_last_error; }

} // namespace korvid::felib::detail
