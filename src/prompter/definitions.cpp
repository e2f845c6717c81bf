// The helpers the prompt definitions and dependent-field steps share.
#include "prompter/definitions.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

namespace korvid::prompter {

// Writes hint lines to the console, fills numeric defaults and shows previews for the prompt
// definitions; the result of a console write is discarded.
void hint(std::string_view line) { (void)fio::write_line(cmdline::kConsoleUnit, line); }

void set_values(std::initializer_list<float> values) {
    int32_t k = 0;
    // Fields count from 1, so k is raised before use: two values fill fields 1 and 2 and leave the
    // others untouched.
    for (float v : values) prompt_table().field(++k).value = v;
}

bool preview_and_hint(int32_t mode, std::string_view line) {
    if (core::ItemCount() >= prompt_table().fieldCount) return false;
    prompter_services().DRAWE(mode);
    hint(line);
    return true;
}

} // namespace korvid::prompter
