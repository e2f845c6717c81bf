// The file choice of READ: the kind of data chosen in field 1 opens the file-selection panel
// for its files, whose choice ends the prompt.
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "shell/console_dialogs.hpp"

#include <array>

namespace korvid::prompter {

namespace {

// File masks by kind of data 1..11.
constexpr std::array<std::string_view, 12> kFileMasks = {
    "",      "*.NOD", "*.ELE", "*.GRP", "*.EPA", "*.PCS",
    "*.DAT", "*.TXT", "*.TXT", "*.MOD", "*.NEU", "*.RES",
};

// Kinds up to 11 take the file from the panel (status 0 chosen, -1 not); larger kinds end the
// prompt with status 0 and no file.
StepEnd read_file_choice(int32_t& ISTAT) {
    const int32_t kind = prompt_table().selectorValue;
    ISTAT = 0;
    if (kind <= 11) shell::DIAFIL1(ISTAT, kFileMasks[size_t(kind)], 2);
    return StepEnd::EndCall;
}

const DependentSet kSteps[] = {{"READ", read_file_choice}};

} // namespace

std::span<const DependentSet> file_choice_steps() { return kSteps; }

} // namespace korvid::prompter
