// The catalogue of prompt sets and the lookup of a command's definition and dependent step.
#include "prompter/prompt_sets.hpp"

#include "prompter/prompt_table.hpp"

#include <algorithm>

#include <array>
#include <vector>

namespace korvid::prompter {

// Gathers the prompt-set and step families into two flat lists and answers lookups by command
// name. A lookup trims trailing blanks with set_name, then asks the test overrides, and only then
// scans the built lists. run_definition fills the shared prompt table as a side effect, while the
// step lookups only return what an entry holds. find_prompt_set works on the fixed name list
// instead, so a name can have a position there without having a definition. A new family must be
// added to the lists returned here to be found.
std::vector<std::span<const PromptSet>> definition_families() {
    return {delete_view_sets(),    file_session_sets(),   point_curve_sets(),
            surface_volume_sets(), group_constant_sets(), function_integral_sets(),
            meshing_sets(),        element_edit_sets(),   boundary_sets(),
            solver_sets(),         rtd_model_sets(),      graph_sets(),
            response_sets()};
}

std::vector<std::span<const DependentSet>> dependent_step_families() {
    return {delete_view_steps(), function_integral_steps(), element_edit_steps(),
            file_choice_steps(), entity_preview_steps(),    group_table_steps(),
            pump_duct_steps(),   surface_mesh_steps(),      exchanger_steps(),
            solver_steps(),      rtd_model_steps(),         graph_steps(),
            response_steps()};
}

namespace {

// The position in this list is what find_prompt_set returns, for example 7 for FILE and 8 for
// FILEBIN, so inserting a name shifts all later ones. kPromptSetCount must change with the list:
// one name too many does not compile, but one too few leaves an empty name at the end that a blank
// command would match.
constexpr std::array<std::string_view, kPromptSetCount> kNames = {
    "NDEL",    "EDEL",   "CRDEL",    "SFDEL",  "PTDEL",  "WINDOW",  "VIEW",   "FILE",   "FILEBIN",
    "FILENAM", "LATEX",  "FILESTEP", "OPEN",   "CLOSE",  "FLI",     "EPLOT",  "LINE",   "UNDO",
    "ANALYS",  "ACTNUM", "ACTSET",   "STATUS", "ZDEF",   "PT",      "PTXYZ",  "PTCR2",  "CRSPOL",
    "CR2PT",   "CR3PT",  "CRNPT",    "CIRCLE", "ARC",    "SF4PT",   "SF8PT",  "SF3PT",  "SF6PT",
    "SFCR",    "VL8PT",  "SFEXTR",   "VLSF",   "ND",     "EGROUP",  "MPROP",  "RCONST", "RCHEX",
    "RCHEV",   "RCEHEV", "RCSTUB",   "RCSTH",  "RCESTU", "RCESTH",  "RCPUMP", "RCEPUM", "RCROSS",
    "FUNDEF",  "CURDEF", "FUNVAL",   "CTR",    "CRN",    "INTGCR",  "INTGSF", "INTEL",  "MVL",
    "MSF",     "MCT",    "MRG",      "MPT",    "MND",    "MCR",     "MCR2",   "MCR4",   "E",
    "ERMSF",   "ERMOD",  "ERMEL",    "NMERGS", "ATTACH", "NFCR",    "NFCT",   "NFSF",   "NF",
    "NFPT",    "INLET",  "WALL",     "INITIA", "MOFE",   "BOX",     "BOXTES", "OPTION", "ACCURA",
    "SOLVE",   "TRUSS",  "TSTEP",    "TMAX",   "TCNT",   "TCDT",    "PARDEF", "PARLIM", "PARFIT",
    "PARLAB",  "PARSET", "METHOD",   "INPUT",  "OUTPUT", "LINREG",  "LAGREG", "NELREG", "NLR2",
    "OPTIMA",  "SOMA",   "NELDER",   "RANDOM", "GMOD",   "EPIPE",   "EPIPER", "ELONEX", "FOAM",
    "FOAMS",   "FOAMSE", "FOAMV",    "EPLIST", "DOFLIS", "VARL",    "GCR",    "GFCR",   "GFSF",
    "GE",      "GPIPE",  "GRAPH",    "GVEL",   "STREAM", "STREAMN", "TGRID",  "AGRID",  "GRAFUN",
    "GRATIM",  "GRATEL", "CTN",      "CTTN",   "CTE",    "GTC",     "NFPLOT", "PFPLOT", "TCP",
    "TCL",     "TCF",    "TCLEAR",   "TCPXY",  "TCPXYM", "EID",     "NID",    "SCALE",  "MAGNIF",
    "GRIDON",  "DETDEF", "DETDOF",   "DETFUN", "DETPLO", "COMPAR",  "CRITER", "COPYTO", "TCJOIN",
    "TCSUB",   "MOMENT", "FMOM",     "NORM",   "TCINT",  "IDMSER",  "PASERI", "SMOOTH", "TCEDIT",
    "TCINP",   "TCLIST", "WMODIF",   "TCFUN",  "TCFR",   "TCRND",   "TCDEC",  "TCSET",  "TAIL",
    "TCREG",   "TCLIP",  "TCZERI",   "TCBGR",  "TRCOR",  "TCYSHF",  "TCXSHF", "TCOSHF", "TCEND",
    "TCFFT",   "LTN",    "LTE",      "NAME",   "UNIFIL", "WRITE",   "READ",   "READTC", "READCO",
    "READOF",  "READTS", "FLUENF",   "FLUENT", "CMD",    "PPT",
};

// The same rule ties this list to kDependentSetCount: a missing name would compile and leave an
// empty entry at the end.
constexpr std::array<std::string_view, kDependentSetCount> kDependentNames = {
    "ELONEX", "EPIPE",  "EPIPER", "VIEW",   "DETDOF", "DETFUN", "DETDEF", "MSF",    "RCHEV",
    "RCEHEV", "RCESTU", "RCESTH", "RCSTUB", "RCSTH",  "RCPUMP", "RCEPUM", "RCROSS", "TCSET",
    "CURDEF", "MPROP",  "EGROUP", "RCONST", "RCHEX",  "NFSF",   "MCR",    "NFCR",   "INPUT",
    "OUTPUT", "E",      "COMPAR", "PARDEF", "GTC",    "WRITE",  "READ",   "TCFFT",
};

// The list is joined on the first call and kept for the run, so spans and references to it stay
// valid. Only the small entries are copied; the field tables they point to stay in their own
// source files.
const std::vector<PromptSet>& definitions() {
    static const std::vector<PromptSet> all = [] {
        std::vector<PromptSet> v;
        for (std::span<const PromptSet> family : definition_families())
            v.insert(v.end(), family.begin(), family.end());
        return v;
    }();
    return all;
}

const std::vector<DependentSet>& steps() {
    static const std::vector<DependentSet> all = [] {
        std::vector<DependentSet> v;
        for (std::span<const DependentSet> family : dependent_step_families())
            v.insert(v.end(), family.begin(), family.end());
        return v;
    }();
    return all;
}

// Either pointer may be null: a null `define` makes run_definition return false, and a null `step`
// means the set has no dependent step.
struct Override {
    std::string_view name;
    Definition define;
    DependentStep step;
};
std::vector<Override>& overrides() {
    static std::vector<Override> o;
    return o;
}
// Returns the first match, which is the newest override because new ones are inserted at the
// front. The pointer leads into the vector, so adding or clearing overrides makes it invalid.
const Override* override_of(std::string_view n) {
    for (const Override& o : overrides())
        if (o.name == n) return &o;
    return nullptr;
}

} // namespace

// "PT  " gives "PT" and an all-blank command gives an empty view. Leading blanks stay, and the
// result views the caller's characters, so it must not outlive them.
std::string_view set_name(std::string_view cmd) {
    const size_t e = cmd.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : cmd.substr(0, e + 1);
}

std::span<const std::string_view> prompt_set_names() { return kNames; }
std::span<const std::string_view> dependent_set_names() { return kDependentNames; }

int32_t find_prompt_set(std::string_view cmd) {
    const std::string_view n = set_name(cmd);
    // Whole names are compared, so FILE does not match FILEBIN.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == n) return int32_t(i);
    return -1;
}

// Copies only labels, pick kinds, picture codes and flags. The value and defaultText of a field
// are not touched here, so they keep their earlier contents until the defaults function sets them.
void fill_from_table(const FieldTable& f) {
    PromptTable& t = prompt_table();
    // Fields beyond kMaxFields (46) are dropped, which keeps the loop inside the table's array.
    t.fieldCount = std::min(int32_t(f.fields.size()), kMaxFields);
    for (int32_t k = 1; k <= t.fieldCount; ++k) {
        // Table fields count from 1 and the definition's span from 0, so field 1 takes
        // f.fields[0].
        const FieldDef& d = f.fields[size_t(k - 1)];
        PromptField& p = t.field(k);
        t.set_label(k, d.label);
        p.pickKind = d.pick;
        p.pictureCode = d.picture;
        p.nameOrNumber = d.nameOrNumber;
        p.freeText = d.freeText;
    }
    t.firstDependentField = f.firstDependent;
}

bool run_definition(std::string_view name, int32_t IKEY, DefinitionEnd& end) {
    const std::string_view n = set_name(name);
    // An override replaces the built definition completely, so neither its field table nor its
    // defaults are applied.
    if (const Override* o = override_of(n)) {
        if (!o->define) return false; // a test standing in for a set without a definition
        end = o->define(IKEY);
        return true;
    }
    for (const PromptSet& p : definitions()) {
        if (p.name != n) continue;
        if (p.table) {
            fill_from_table(*p.table);
            // The defaults must run after the fill and before the context, so that a preview shown
            // by the context finds the new values. For "PT" with IKEY 7, the fill sets one field,
            // pt_defaults offers 7 and pt_hint supplies `end`.
            if (p.table->defaults) p.table->defaults(IKEY);
            end = p.table->context ? p.table->context(IKEY) : DefinitionEnd::Prompt;
        } else {
            // An entry without a table must have a `define`, since it is called without a null
            // check.
            end = p.define(IKEY);
        }
        return true;
    }
    return false;
}

DependentStep dependent_step_of(std::string_view name) {
    const std::string_view n = set_name(name);
    // An override hides the built step even when its own step is null.
    if (const Override* o = override_of(n)) return o->step;
    for (const DependentSet& d : steps())
        if (d.name == n) return d.step;
    return nullptr;
}

int32_t fields_filled_past_selector(std::string_view name) {
    const std::string_view n = set_name(name);
    // An overridden set reports 0, so the built step's field limit is not applied to a replacement
    // step.
    if (override_of(n)) return 0;
    for (const DependentSet& d : steps())
        if (d.name == n) return d.filledUpTo;
    return 0;
}

std::span<const PromptSet> built_definitions() { return definitions(); }
std::span<const DependentSet> built_dependent_steps() { return steps(); }

namespace testing {

void override_prompt_set(std::string_view name, Definition define, DependentStep step) {
    // Only a view of the name is stored, so its characters must live until clear_overrides. It is
    // compared with a trimmed name, so it must carry no trailing blanks itself.
    overrides().insert(overrides().begin(), Override{name, define, step});
}
void clear_overrides() { overrides().clear(); }

} // namespace testing

} // namespace korvid::prompter
