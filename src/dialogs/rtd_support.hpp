// What the RTD dialogs share: opening by resource, the modal run the tests watch, and fields
// read and written as numbers.
#pragma once

#include "core/text_utils.hpp"
#include "platform/resdialogs/resdialogs.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::dialogs::rtd_detail {

namespace rd = korvid::resdialogs;

// The templates of each dialog family.
void register_optimisation_dialog();
void register_model_dialogs();
void register_import_dialog();
void register_time_curve_dialog();

// A template without controls yet.
rd::DialogTemplate make_template(int resource, std::string caption, int width, int height);

// Initialises the dialog (registering the templates first); when its resource is missing
// writes `missing` as a line to the standard output window and returns false.
bool open_dialog(rd::Dialog& d, int resource, std::string_view missing = " ERROR DIALOG NOT FOUND");
// Runs it modally; the testing observer sees it when the run has ended.
int run_dialog(rd::Dialog& d);

// Text without trailing blanks.
using core::trim_right_copy;
// A text of the model area with the zero bytes of words never written shown as blanks.
std::string blank_nuls(std::string_view s);
// s cut or blank-padded to n characters.
std::string padded(std::string_view s, size_t n);

// The field's text (at most 200 characters) read from its first character by the tokeniser's
// number readers; a field without a number reads as 0.
int32_t field_int(const rd::Dialog& d, int id);
float field_real(const rd::Dialog& d, int id);
// The leading integer of a text, 0 when none.
int32_t leading_int(std::string_view text);

// Sets a field to a formatted number without its trailing blanks.
void put(rd::Dialog& d, int id, const std::string& text);

} // namespace korvid::dialogs::rtd_detail
