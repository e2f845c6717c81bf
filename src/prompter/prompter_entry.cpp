// DIAP's entry: clearing the table, the observation-matrix guard, the choice of the command's
// definition (built-in, else the extra commands of the setup file), and the hook into the shell.
#include "prompter/diap.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/setup_file.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "prompter/field_loop.hpp"
#include "prompter/prompt_sets.hpp"
#include "prompter/prompt_table.hpp"
#include "shell/loop_services.hpp"
#include "shell/messages.hpp"

#include <algorithm>
#include <string>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

void clear_field_attributes(PromptTable& t) {
    t.pictureLimits = true;
    for (int32_t k = 1; k <= kMaxFields; ++k) {
        PromptField& f = t.field(k);
        f.label.fill(' ');
        f.freeText = false;
        f.nameOrNumber = false;
        f.pickKind = PickNone;
        f.pictureCode = 0;
    }
}

// The extra command of the setup file whose key is cmd; of several that share the key the
// first defines the fields, as the first is the one whose program runs. False when none
// matches.
bool define_external(std::string_view cmd, PromptTable& t) {
    const std::string_view name = set_name(cmd);
    bool found = false;
    const int32_t entries = std::clamp(NEXTCMD(), 0, cmdline::kMaxExternalCommands);
    for (int32_t c = 1; c <= entries; ++c) {
        if (set_name(cmdline::external_key(c)) != name) continue;
        found = true;
        // The table may have come in with a model file: its count is kept within the fields.
        t.fieldCount = std::clamp(EXTITEMS(c), 0, kMaxFields);
        for (int32_t j = 1; j <= t.fieldCount; ++j) {
            t.set_label(j, cmdline::prompt_label(c, j));
            t.field(j).value = cmdline::prompt_default(c, j);
        }
        break;
    }
    return found;
}

// A built-in prompt set whose definition is not there yet: the items typed on the line stand
// as given; with nothing typed the command is not run.
void typed_items_only(std::string_view cmd, int32_t& ISTAT) {
    if (ItemCount() > 0 || SemicolonPos() > 0) {
        ISTAT = 0;
        return;
    }
    (void)fio::write_line(cmdline::kConsoleUnit,
                          " " + std::string(set_name(cmd)) +
                              ": no prompter yet; give the parameters on the line");
    ISTAT = -1;
}

} // namespace

void DIAP(int32_t IKEY, std::string_view CMD, int32_t& ISTAT) {
    note_prompt_started();
    PromptTable& t = prompt_table();
    clear_field_attributes(t);

    if (IKEY == -1 && NTC() <= 0) {
        shell::HELPC(4, "Read/generate observation matrix. READ,ROM,T,TCF");
        ISTAT = -1;
        return;
    }
    t.firstDependentField = 2;

    if (find_prompt_set(CMD) >= 0) {
        DefinitionEnd end = DefinitionEnd::Prompt;
        if (!run_definition(CMD, IKEY, end)) return typed_items_only(CMD, ISTAT);
        switch (end) {
        case DefinitionEnd::Prompt:
            break;
        case DefinitionEnd::Cancel:
            ISTAT = -1;
            return;
        case DefinitionEnd::Return:
            return;
        }
    } else if (!define_external(CMD, t)) {
        // A command with neither a definition nor an extra command (the particle deletion):
        // nothing is asked, rather than the previous command's fields under blank labels.
        t.fieldCount = 0;
    }
    field_loop(CMD, ISTAT);
}

void install_prompter() { shell::loop_services().DIAP = DIAP; }

} // namespace korvid::prompter
