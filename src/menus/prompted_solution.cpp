// Prompted commands for groups and real constants, user functions, integrals and detectors,
// result and model files, the analysis, the solvers and the structural models.
#include "menus/element_exchanger_items.hpp"
#include "menus/prompted_rows.hpp"

namespace korvid::menus {
namespace {

using namespace rows;
using enum Default;
using enum Count;

constexpr std::string_view kMesh = "Create mesh using MCR,...";

// clang-format off
constexpr PromptedCommand kCommands[] = {
    // Groups and real constants
    Row("RMP", "MPROP", NextCapped, NMP, 5),
    Row("REG", "EGROUP", NextCapped, NEG, 8),
    Row("RRC", "RCONST", NextCapped, NRC, 15),
    Row("RRCPUMP", "RCPUMP").answers_checked(),
    Row("RRCEPUM", "RCEPUM", Constant, None, 1).answers_checked(),
    Row("RRCHEX", "RCHEX", NextCapped, NRC, 15).answers_checked(),
    Row("RRCHEV", "RCHEV").answers_checked(),
    Row("RRCEHEV", "RCEHEV", Last, NE).answers_checked(),
    Row("RRCSTUB", "RCSTUB").answers_checked(),
    // The exchanger of an existing element is recorded as the line of its groups.
    Row("RRCESTU", "RCESTU", Last, NE).journal("RCSTUB").items_for_journal(segmental_items_of_element),
    // Prompt and journal keyword both keep the trailing blank.
    Row("RRCSTH", "RCSTH ").answers_checked(),
    Row("RRCESTH", "RCESTH", Last, NE).journal("RCSTH ").items_for_journal(helical_items_of_element),
    Row("RRCROSS", "RCROSS", Last, NRC).answers_checked(),

    // User functions, integrals and detectors
    Row("RFUNDEF", "FUNDEF"),
    Row("RCURDEF", "CURDEF"),
    Row("RFUNVAL", "FUNVAL"),
    Row("RINTGCR", "INTGCR", Constant, None, 1),
    Row("RINTGSF", "INTGSF", Constant, None, 1),
    Row("RINTGEL", "INTEL"),
    Row("RDETDEF", "DETDEF", Constant, None, 1),
    Row("RDETDOF", "DETDOF"),
    Row("RDETFUN", "DETFUN"),

    // Results, result files and model files
    Row("RMOFE", "MOFE", Constant, None, 1),
    Row("RGRACTE", "CTE", Constant, None, 1),
    Row("RGRACTN", "CTN", Constant, None, 1),
    Row("RGRACTTN", "CTTN", Constant, None, 1),
    Row("RLOADTN", "LTN"),
    Row("RLOADTE", "LTE"),
    Row("RNAME", "NAME"),
    Row("RREADTS", "READTS"),
    Row("RUNIFIL", "UNIFIL"),
    Row("RFLUENF", "FLUENF"),
    Row("RFLUENT", "FLUENT"),
    Row("RWRITE", "WRITE", Constant, None, 1),
    Row("RWRITEB", "FILEBIN").journal("WRITEB").note(Note::WriteBinary),
    Row("RCLOSE", "CLOSE"),

    // Analysis, solution, structural models and the model window
    Row("RANALYS", "ANALYS").always_recorded().then(After::StatusHeader),
    Row("RACCURA", "ACCURA"),
    Row("RBOX", "BOX").hint(ND, 0, kMesh),
    Row("RSOLVE", "SOLVE").hint(ND, 0, kMesh),
    Row("RSOLVED", "SOLVE").journal("DSOLVE").hint(ND, 0, kMesh),
    Row("RPSOLVE", "SOLVE").journal("PSOLVE")
        .hint_or(ND, 0, Particles, 0, "Create mesh using MCR,..., particles using PPT"),
    Row("RTRUSS", "TRUSS ", Constant, None, 1000).journal("TRUSS").note(Note::Truss),
    Row("RAORTA", "EPIPE"),
    Row("RAORTAR", "EPIPER"),
    Row("RELONEX", "ELONEX"),
    Row("RSCALE", "SCALE"),
};
// clang-format on

} // namespace

std::span<const PromptedCommand> solution_commands() { return kCommands; }

} // namespace korvid::menus
