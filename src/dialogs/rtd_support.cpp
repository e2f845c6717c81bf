// Shared helpers of the RTD dialogs and the registration of their templates.
#include "dialogs/rtd_dialogs.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/rtd_support.hpp"

#include "core/tokeniser.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <utility>

namespace korvid::dialogs {

// Registers the dialog templates of the family once and gives the dialogs their common steps for
// opening, text clean-up and number reading. The static initialiser makes repeated calls harmless,
// so open_dialog calls this each time before looking up a resource. Numbers are read by padding
// the text to a fixed length and handing it to the tokeniser.
void register_rtd_dialogs() {
    static const bool done = [] {
        rtd_detail::register_optimisation_dialog();
        rtd_detail::register_model_dialogs();
        rtd_detail::register_import_dialog();
        rtd_detail::register_time_curve_dialog();
        return true;
    }();
    (void)done;
}

namespace rtd_detail {

rd::DialogTemplate make_template(int resource, std::string caption, int width, int height) {
    rd::DialogTemplate t;
    t.resource = resource;
    t.caption = std::move(caption);
    t.width = width;
    t.height = height;
    return t;
}

bool open_dialog(rd::Dialog& d, int resource, std::string_view missing) {
    register_rtd_dialogs();
    if (d.init(resource)) return true;
    (void)fio::write_line(fio::kConsole, missing);
    return false;
}

int run_dialog(rd::Dialog& d) { return dialogs::run_dialog(d); }

std::string blank_nuls(std::string_view s) {
    // Works on a copy, leaving the model area as it is; zero bytes at the end become blanks that
    // trimming can then remove.
    std::string t(s);
    std::replace(t.begin(), t.end(), '\0', ' ');
    return t;
}

std::string padded(std::string_view s, size_t n) {
    std::string t(s.substr(0, std::min(s.size(), n)));
    t.resize(n, ' ');
    return t;
}

int32_t leading_int(std::string_view text) {
    // The tokeniser is told the length is 200, so the text must really have that many characters.
    // Its status is not examined: v starts at 0.
    const std::string t = padded(text, 200);
    int32_t v = 0, st = 0;
    core::TAKISD(t, 200, 0, v, st);
    return v;
}

int32_t field_int(const rd::Dialog& d, int id) { return leading_int(d.text(id)); }

float field_real(const rd::Dialog& d, int id) {
    const std::string t = padded(d.text(id), 200);
    float v = 0.0f;
    int32_t st = 0;
    core::TAKERD(t, 200, 0, v, st);
    return v;
}

void put(rd::Dialog& d, int id, const std::string& text) { d.set_text(id, trim_right_copy(text)); }

} // namespace rtd_detail

} // namespace korvid::dialogs
