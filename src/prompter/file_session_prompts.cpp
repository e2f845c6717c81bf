// Prompt sets of file names, units, label text, ranges and single session settings.
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "core/unit_numbers.hpp"
#include "platform/fio/units.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "shell/help_windows.hpp"

#include <array>
#include <string>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

using core::units::kStatusWindow;

// Writes only the text default of field k. Fields are counted from 1 here and in field(k), so the
// second label of an array is field 2.
void text_field(int32_t k, std::string_view text) { prompt_table().set_default_text(k, text); }
// The view is taken whole, with any trailing blanks it holds, and 12 more blanks are added. The
// result is therefore 12 characters longer than the view, unlike job_file in graph_prompts.cpp,
// which trims the same name before use.
std::string problem_name() { return std::string(ProblemName.view()) + std::string(12, ' '); }
std::string current_file() { return std::string(StartFile.view()); }

constexpr FieldDef kFileName = free_text("File name (max.12 characters)");

constexpr std::array<FieldDef, 1> kFile{{free_text("File name (without extension, max.8 char.)")}};
constexpr std::array<FieldDef, 2> kFilebin{
    {free_text("File name (without extension, max. 8 char.)"),
     {"0-shortened databaze, 1-full database"}}};
constexpr std::array<FieldDef, 1> kFilenam{{kFileName}};
constexpr std::array<FieldDef, 1> kLatex{{free_text("Write text")}};
constexpr std::array<FieldDef, 2> kFilestep{{kFileName, {"Step by step (1)"}}};
// The unit comes before the name here, so open_defaults must put its text in field 2. The other
// sets with a file name keep it in field 1.
constexpr std::array<FieldDef, 2> kOpen{{{"Unit number"}, kFileName}};
constexpr std::array<FieldDef, 1> kClose{{{"Unit number"}}};
constexpr std::array<FieldDef, 3> kFli{{{"first"}, {"last"}, {"increment"}}};
constexpr std::array<FieldDef, 5> kEplot{{{"first"},
                                          {"last"},
                                          {"increment"},
                                          {"Select 1-EGROUP,2-RCONST,3-MPROP"},
                                          {"Plot group number [0-all]"}}};
constexpr std::array<FieldDef, 1> kLine{{{"No. of lines"}}};
constexpr std::array<FieldDef, 1> kUndo{{{"Repeat up to the STEP"}}};
constexpr std::array<FieldDef, 1> kAnalys{{{"1-PIPE,2-UVP,3-PSI,4-FLUENT"}}};
constexpr std::array<FieldDef, 1> kActnum{{{"0-all,1-nd,2-el,3-pt,4-cr,5-sf"}}};
constexpr std::array<FieldDef, 2> kActset{{{"1-egroup,2-mprop,3-rconst"}, {"group no."}}};
constexpr std::array<FieldDef, 1> kStatus{{{"1-FEM,2-MODEL,3-CURVES"}}};

void file_defaults(int32_t) { text_field(1, problem_name()); }
void filebin_defaults(int32_t) {
    text_field(1, problem_name());
    // By the label of field 2, 1 offers the full database and 0 would offer the shortened one.
    prompt_table().field(2).value = 1.0f;
}
void filenam_defaults(int32_t) { text_field(1, current_file()); }
void latex_defaults(int32_t) { text_field(1, "_"); }
void filestep_defaults(int32_t) {
    text_field(1, current_file());
    // 0 leaves stepping off unless the user enters the 1 named in the label.
    prompt_table().field(2).value = 0.0f;
}
void open_defaults(int32_t) {
    text_field(2, current_file());
    // OPEN and CLOSE both read this one remembered value, so a unit stored there is offered by
    // either command.
    prompt_table().field(1).value = float(remembered().ModelKindOrUnit);
}
void close_defaults(int32_t) { set_values({float(remembered().ModelKindOrUnit)}); }
// IKEY serves as the upper end of the range: with IKEY 25 the set offers first 1, last 25,
// increment 1.
void fli_defaults(int32_t IKEY) { set_values({1.0f, float(IKEY), 1.0f}); }
// The range works as in FLI. The two closing zeros stand for the selection, where 0 is none of the
// three listed choices, and for the group number, where the label reads 0 as all groups.
void eplot_defaults(int32_t IKEY) { set_values({1.0f, float(IKEY), 1.0f, 0.0f, 0.0f}); }
void ikey_default(int32_t IKEY) { set_values({float(IKEY)}); }
// One function serves three sets, and the same 1 means a different choice in each: PIPE for
// ANALYS, nd for ACTNUM and FEM for STATUS.
void one_default(int32_t) { set_values({1.0f}); }
// IKEY selects the kind of group and the number starts at 1, so IKEY 2 offers mprop group 1.
void actset_defaults(int32_t IKEY) { set_values({float(IKEY), 1.0f}); }

// Shared by FILENAM and FILESTEP, so both show the *.geo files before a name is asked for.
DefinitionEnd geo_files(int32_t) {
    shell::SHOWFILE(kStatusWindow, "*.geo");
    return DefinitionEnd::Prompt;
}
DefinitionEnd open_units(int32_t) {
    // The listing has to come before the hint, because the hint speaks of the list above.
    shell::SHOWUNIT(cmdline::kConsoleUnit);
    hint(" Connect FILE to a free UNIT (you should not use any unit in the list above).");
    return DefinitionEnd::Prompt;
}
DefinitionEnd close_units(int32_t) {
    shell::SHOWUNIT(cmdline::kConsoleUnit);
    hint(" Close one of files from the list above.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd eplot_hint(int32_t) {
    hint(" Plot elements. Filling by color according to groups assigned (Egroups,RConst,Mprop).");
    hint(" It is possible to select only elements having specified group number.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd analys_hint(int32_t) {
    hint(" Activate DOF for meshing and dialogs.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd actset_hint(int32_t) {
    hint(" Activate groups for following meshing");
    return DefinitionEnd::Prompt;
}
DefinitionEnd status_hint(int32_t) {
    hint(" Set status window (displays either FEM parameters, model, or information about time "
         "curves");
    return DefinitionEnd::Prompt;
}

// Each table joins a label array with the function that fills its defaults. The optional last
// entry prints a listing or hints and then lets the prompt go on; sets without it, like this one,
// show no text of their own from here.
const FieldTable kFileSet{kFile, 2, file_defaults};
const FieldTable kFilebinSet{kFilebin, 2, filebin_defaults};
const FieldTable kFilenamSet{kFilenam, 2, filenam_defaults, geo_files};
const FieldTable kLatexSet{kLatex, 2, latex_defaults};
const FieldTable kFilestepSet{kFilestep, 2, filestep_defaults, geo_files};
const FieldTable kOpenSet{kOpen, 2, open_defaults, open_units};
const FieldTable kCloseSet{kClose, 2, close_defaults, close_units};
const FieldTable kFliSet{kFli, 2, fli_defaults};
const FieldTable kEplotSet{kEplot, 2, eplot_defaults, eplot_hint};
const FieldTable kLineSet{kLine, 2, ikey_default};
const FieldTable kUndoSet{kUndo, 2, ikey_default};
const FieldTable kAnalysSet{kAnalys, 2, one_default, analys_hint};
const FieldTable kActnumSet{kActnum, 2, one_default};
const FieldTable kActsetSet{kActset, 2, actset_defaults, actset_hint};
const FieldTable kStatusSet{kStatus, 2, one_default, status_hint};

// The entries hold addresses of the tables above, not copies, so the tables must keep static
// storage. A new command needs its labels, its defaults in the same order, a table and a row here.
const PromptSet kSets[] = {
    {"FILE", &kFileSet},     {"FILEBIN", &kFilebinSet},   {"FILENAM", &kFilenamSet},
    {"LATEX", &kLatexSet},   {"FILESTEP", &kFilestepSet}, {"OPEN", &kOpenSet},
    {"CLOSE", &kCloseSet},   {"FLI", &kFliSet},           {"EPLOT", &kEplotSet},
    {"LINE", &kLineSet},     {"UNDO", &kUndoSet},         {"ANALYS", &kAnalysSet},
    {"ACTNUM", &kActnumSet}, {"ACTSET", &kActsetSet},     {"STATUS", &kStatusSet},
};

} // namespace

// The span views the static array directly, so it stays valid for the whole run and the caller
// owns nothing.
std::span<const PromptSet> file_session_sets() { return kSets; }

} // namespace korvid::prompter
