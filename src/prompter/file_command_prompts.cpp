// Prompt sets of the file commands (problem name, text files written and read, CFD result
// imports), the CFD journal exports, the setup-file reread and the particle points.
#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "core/unit_numbers.hpp"
#include "executor/geometric_model.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "prompter/response_families.hpp"
#include "prompter/response_hooks.hpp"
#include "shell/console_dialogs.hpp"
#include "shell/help_windows.hpp"
#include "shell/messages.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

using core::units::kStatusWindow;
constexpr int32_t kMessageGreen = 4;

// Holds the place of a field whose item is already known when the prompt starts. Field numbers
// equal item numbers, so the later fields of a set must keep their positions even though the first
// ones are not asked.
constexpr FieldDef kUnasked{""};
constexpr std::array<FieldDef, 1> kName{{free_text("Change problem name")}};
constexpr std::array<FieldDef, 4> kUnifil{{free_text("File.OUT (without postfix)"),
                                           free_text("from Fluent files"),
                                           {"no.of steps (files)"},
                                           {"time step"}}};
constexpr std::array<FieldDef, 2> kWrite{
    {{"1-Nod,2-Ele,3-Grp,4-Epa,5-PCS,6-Dat,7-TC"}, free_text("File name (without extension)")}};
// Once a kind above 0 is answered in field 1, the READ step in file_choice.cpp takes over and ends
// the call, so the file name then comes from the panel and not from field 2.
constexpr std::array<FieldDef, 2> kRead{{{"Type of data: 1-Nod,2-Ele,...,9-COSMOS,10,11-FLU"},
                                         free_text("File name (with extension, max.12 char)")}};
constexpr std::array<FieldDef, 6> kReadtc{{kUnasked,
                                           kUnasked,
                                           {"Index of column TIME in file"},
                                           {"Index of column VALUE in file"},
                                           {"Column of observation matrix (=1,2,...10)"},
                                           {"First row in file"}}};
constexpr std::array<FieldDef, 7> kReadco{{kUnasked,
                                           kUnasked,
                                           {"Index of first column (=1,2,...) in file"},
                                           {"Corresponding column of observation matrix"},
                                           {"Number of transported columns"},
                                           {"Row of headers (or zero)"},
                                           {"First data row in file"}}};
constexpr std::array<FieldDef, 4> kReadof{
    {kUnasked, kUnasked, {"name of DOF"}, {"1-B.C.,2-results,3-initial cond."}}};
constexpr std::array<FieldDef, 4> kReadts{{free_text("Basic file name (12 char)"),
                                           {"file number"},
                                           {"name of DOF"},
                                           {"1-B.C.,2-results,3-initial cond."}}};
constexpr FieldDef kCaseFile = free_text("case file (without postfix)");
constexpr std::array<FieldDef, 3> kFluenf{{kUnasked, kCaseFile, {"no.of iterations"}}};
constexpr std::array<FieldDef, 8> kFluent{{kUnasked,
                                           kCaseFile,
                                           {"time step [s]"},
                                           {"no.of time steps"},
                                           {"step of injection start"},
                                           {"step of injection end"},
                                           {"n-steps for save"},
                                           {"no.of iteration in a time step"}}};
constexpr std::array<FieldDef, 0> kCmd{};
constexpr std::array<FieldDef, 3> kPpt{
    {{"First point", PickKeypoint}, {"Last point", PickKeypoint}, {"Increment"}}};

// Masks of the existing files listed while WRITE asks for a name, by type 1..8.
constexpr std::array<std::string_view, 9> kWriteMasks = {
    "", "*.NOD", "*.ELE", "*.GRP", "*.EPA", "*.PCS", "*.DAT", "*.TXT", "*.TXT",
};

std::string job_name() { return ProblemName.trimmed(); }
// The remembered curve is an integer, while fields hold their values as float.
float first_curve() { return float(remembered().SourceCurve); }
std::string read_file_name() {
    // Drops the trailing blanks so that the closing bracket in the hints stands right after the
    // name. A name of blanks alone ends up empty.
    std::string name = response_hooks().ReadFileName();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

void name_defaults(int32_t) { prompt_table().set_default_text(1, job_name()); }
void unifil_defaults(int32_t) {
    PromptTable& t = prompt_table();
    // Offers the model's present step count and time step, so that accepting both defaults
    // describes the imported results with the settings already in force.
    t.field(3).value = float(STEP());
    t.field(4).value = DT();
    t.set_default_text(1, job_name());
    t.set_default_text(2, "Z0000000.RES");
}
void write_defaults(int32_t IKEY) {
    // The key handed to the prompt is offered as the type of data; the file name defaults to the
    // problem name, without extension as the label asks.
    prompt_table().field(1).value = float(IKEY);
    prompt_table().set_default_text(2, job_name());
}
void read_defaults(int32_t IKEY) { prompt_table().field(1).value = float(IKEY); }
// The second-stage prompts of READ ask from field 3 on, over the type and file of the READ line;
// the items a typed line gave beyond them are its own, not asked again.
void second_stage(int32_t) { ItemCount = std::max<int32_t>(ItemCount, 2); }
void readtc_defaults(int32_t) {
    second_stage(0);
    PromptTable& t = prompt_table();
    // The defaults suit a plain two-column file: time in column 1, values in column 2, data from
    // row 1, written to the remembered curve's column of the observation matrix.
    t.field(3).value = 1.0f;
    t.field(4).value = 2.0f;
    t.field(5).value = first_curve();
    t.field(6).value = 1.0f;
}
void readco_defaults(int32_t) {
    second_stage(0);
    PromptTable& t = prompt_table();
    // As offered, one column is carried over, file column 1 into the remembered curve's column.
    // Row 0 for the headers means that the file has none, which is why the data can begin at row
    // 1.
    t.field(3).value = 1.0f;
    t.field(4).value = first_curve();
    t.field(5).value = 1.0f;
    t.field(6).value = 0.0f;
    t.field(7).value = 1.0f;
}
void readof_defaults(int32_t) {
    second_stage(0);
    prompt_table().field(3).value = 1.0f;
    // The 3 selects initial conditions in the numbering of the field's label.
    prompt_table().field(4).value = 3.0f;
}
void readts_defaults(int32_t) {
    // Unlike the other READ prompts with a default routine for nodal or column data, this one does
    // not raise the item count: its first field is the basic file name, which has to be asked. The
    // number given for field 1 only fills the place of that text, whose default is set next.
    set_values({1.0f, 1.0f, 1.0f, 3.0f});
    prompt_table().set_default_text(1, "CN______.RES");
}
void fluenf_defaults(int32_t) {
    // Item 1 is the script template, so asking begins at field 2. The count is set outright and
    // not raised as in second_stage: whatever a typed line gave from item 2 on is asked again.
    ItemCount = 1;
    prompt_table().field(3).value = 1000.0f;
    prompt_table().set_default_text(2, "problem");
}
void fluent_defaults(int32_t) {
    ItemCount = 1;
    PromptTable& t = prompt_table();
    const std::array<float, 6> v{1.0f, 500.0f, 5.0f, 10.0f, 5.0f, 40.0f};
    // Element k - 3 belongs to field k, so v[0] is the time step of field 3 and v[5] the 40
    // iterations of field 8. The defaults describe 500 steps of 1 s with the injection between
    // steps 5 and 10. A field added to the set needs both the array and the loop bound extended.
    for (int32_t k = 3; k <= 8; ++k) t.field(k).value = v[size_t(k - 3)];
    t.set_default_text(2, "problem");
}

DefinitionEnd name_hint(int32_t) {
    hint(" Problem name change, concerns processing files PROBLEM.OUT,PROBLEM.TEP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd unifil_hint(int32_t) {
    hint(" File problem.OUT having a format of results (nodal parameters in all time steps)");
    hint(" will be created from files in FLUENT format.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd write_hint(int32_t) {
    hint(" Data in ASCII format written into a *.nod *.ele *.grp *.epa *.pcs *.dat *.tc file");
    return DefinitionEnd::Prompt;
}
DefinitionEnd read_hint(int32_t) {
    hint(" ASCII file read. The files 1-Nod,2-Elem,3-Groups,4-El.param,5-Points,6-Observ. "
         "points,");
    hint(" had to be created by operation WRITE. Options 7-Column, 8-TimeConc read free format "
         "data ");
    hint(" into a column of the observation matrix. 9-imports COSMOS,10,11-FLUENT.");
    // The picture is shown here, with the hint, and does not go through the picture code of a
    // field.
    prompter_services().DIAGRA("$READ.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd readtc_hint(int32_t) {
    hint(" Calculate column of observation matrix by interpolation of T-C values (4 points "
         "regres.)");
    hint(" in specified columns of data file [" + read_file_name() + "].");
    return DefinitionEnd::Prompt;
}
DefinitionEnd readco_hint(int32_t) {
    hint(" Transfer selected columns of data file [" + read_file_name() +
         "] into columns of observation matrix.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd readof_hint(int32_t) {
    hint(" Transfer nodal values from data file [" + read_file_name() +
         "] into select zone (1,2,3).");
    return DefinitionEnd::Prompt;
}
DefinitionEnd readts_hint(int32_t) {
    hint(" Transfer nodal values from data file FFnnnnnn.RES where nnnnnnn is number specified "
         "as parameter");
    return DefinitionEnd::Prompt;
}

// The template of a journal script is chosen in the file dialog (item 1); without a choice the
// prompt ends.
DefinitionEnd template_choice(std::string_view mask) {
    // Starting from -1 makes a dialog that leaves the status untouched count as no choice, which
    // cancels the prompt.
    int32_t status = -1;
    shell::DIAFIL1(status, mask, 1);
    return status == 0 ? DefinitionEnd::Prompt : DefinitionEnd::Cancel;
}
DefinitionEnd fluenf_context(int32_t) {
    // The hints are written before the dialog opens, so that they can be read while the template
    // is being chosen.
    hint(" Script file PROBLEM.SCF will be created based upon selected template $FLUENT?.SCF");
    hint(" This script controls solutio of specified case file (PROBLEM.CAS).");
    return template_choice("$FLUENT?.SCF");
}
DefinitionEnd fluent_context(int32_t) {
    hint(" Script file PROBLEM.SCT will be created based upon selected template $FLUENT?.SCT");
    hint(" This script controls transient solution-tracer injection.");
    return template_choice("$FLUENT?.SCT");
}
DefinitionEnd cmd_hint(int32_t) {
    hint(" This command reads the file $KORVID.CMD, which contains definitions of");
    hint(" external programs or RTD models.");
    return DefinitionEnd::Prompt;
}

// Particles are elements of a SPHERE group. An active E-group outside 1..8 has no kind and is
// refused like a group of another kind.
DefinitionEnd ppt_define(int32_t) {
    PromptTable& t = prompt_table();
    t.fieldCount = 3;
    const int32_t group = executor::IEGACT();
    // The range tests must stay ahead of the table read: they keep EGTAB from being indexed with a
    // group such as 0 that has no row.
    if (group < 1 || group > kMaxEGroups || EGTAB(group, kEgEname) != kSPHERE) {
        shell::HELPC(kMessageGreen, "Wrong element type (should be SPHERE)");
        return DefinitionEnd::Cancel;
    }
    t.define(1, "First point", 1.0f);
    t.define(2, "Last point", 2.0f);
    t.define(3, "Increment", 1.0f);
    // The pick kind makes the field loop offer the mouse for these two fields; the picked keypoint
    // number then becomes the new default, and the field is asked again.
    t.field(1).pickKind = PickKeypoint;
    t.field(2).pickKind = PickKeypoint;
    preview_and_hint(1, " Define particle SPHERE as elements from points");
    return DefinitionEnd::Prompt;
}

// The files of the chosen type that exist are listed while its name is asked; a column file
// asks for its column too.
StepEnd write_file_list(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t type = t.selectorValue;
    if (type <= 8) shell::SHOWFILE(kStatusWindow, kWriteMasks[size_t(type)]);
    if (type == 7) {
        // The set has two fields. Raising the count here is enough to have the column asked as
        // well, since the field loop compares with fieldCount again on each turn.
        t.fieldCount = 3;
        t.define(3, "Column of C-values (=2,3,...)", 2.0f);
    }
    return StepEnd::Continue;
}

const FieldTable kNameSet{kName, 2, name_defaults, name_hint};
const FieldTable kUnifilSet{kUnifil, 2, unifil_defaults, unifil_hint};
const FieldTable kWriteSet{kWrite, 2, write_defaults, write_hint};
const FieldTable kReadSet{kRead, 2, read_defaults, read_hint};
const FieldTable kReadtcSet{kReadtc, 2, readtc_defaults, readtc_hint};
const FieldTable kReadcoSet{kReadco, 2, readco_defaults, readco_hint};
const FieldTable kReadofSet{kReadof, 2, readof_defaults, readof_hint};
const FieldTable kReadtsSet{kReadts, 2, readts_defaults, readts_hint};
const FieldTable kFluenfSet{kFluenf, 2, fluenf_defaults, fluenf_context};
const FieldTable kFluentSet{kFluent, 2, fluent_defaults, fluent_context};
// With no fields the loop has nothing to ask: the hint is shown and the prompt completes at once.
// There are no defaults to fill, hence the null routine.
const FieldTable kCmdSet{kCmd, 2, nullptr, cmd_hint};

// An entry pairs a command with its field table. PPT has none and names a define routine instead,
// because it must check the active E-group before it fills any field.
const PromptSet kSets[] = {
    {"NAME", &kNameSet},     {"UNIFIL", &kUnifilSet}, {"WRITE", &kWriteSet},
    {"READ", &kReadSet},     {"READTC", &kReadtcSet}, {"READCO", &kReadcoSet},
    {"READOF", &kReadofSet}, {"READTS", &kReadtsSet}, {"FLUENF", &kFluenfSet},
    {"FLUENT", &kFluentSet}, {"CMD", &kCmdSet},       {"PPT", nullptr, ppt_define},
};

const DependentSet kSteps[] = {{"WRITE", write_file_list}};

} // namespace

// The spans refer to constant arrays that last as long as the program, so callers may keep them.
std::span<const PromptSet> file_command_sets() { return kSets; }
std::span<const DependentSet> file_command_steps() { return kSteps; }

} // namespace korvid::prompter
