// Prompted commands that build the model: keypoints, curves, surfaces and volumes, meshing,
// element groups and edits, boundary and initial conditions, particles.
#include "menus/prompted_rows.hpp"

namespace korvid::menus {
namespace {

using namespace rows;
using enum Default;
using enum Count;
using enum Remember;

// Builds a compile-time table of prompted commands and hands it out as a read-only span. Each row
// starts from a handler name and a prompt name, in many cases with a default rule and the count it
// works from. Chained calls then add hints, the moment to remember an answer, or the absence of a
// prompt. No command runs here: the rows are plain data, and hints are stored in the order they
// are chained.
constexpr std::string_view kPoints = "Define points first using PT";
// Goes with a different NCR limit in each row that uses it: 0 for RCRN, 1 for RPTCR2 and 3 for
// RSFCR.
constexpr std::string_view kCurves = "Define curves using C2P or C3P";
// Used with NCR and limit 0. In RNFCR, RINLET and RWALL it fills the first hint slot, ahead of the
// mesh hint; in RNFCT it comes second, after the contour hint.
constexpr std::string_view kCurve = "Define curve using C2P,C3P";
// Used with ND and limit 0 by the rows that attach or merge nodes.
constexpr std::string_view kMesh = "Create mesh using MCR,MSF,MVL";
// Chained last in the rows that carry several hints. RNFCT stores three, so the hint array needs
// at least three slots; with fewer, this text would be dropped without an error.
constexpr std::string_view kMeshShort = "Create mesh using MCR,...";

// clang-format off
constexpr PromptedCommand kCommands[] = {
    // Keypoints, curves, surfaces and volumes
    Row("RPTXYZ", "PTXYZ", Next, NPT),
    Row("RZDEF", "ZDEF"),
    Row("RCR2PT", "CR2PT", Next, NCR).hint(NPT, 1, kPoints),
    Row("RCR3PT", "CR3PT", Next, NCR).hint(NPT, 2, kPoints),
    Row("RCRNPT", "CRNPT", Next, NCR).hint(NPT, 2, kPoints),
    Row("RCIRCLE", "CIRCLE", Next, NCR).hint(NPT, 1, kPoints),
    Row("RARC", "ARC", Next, NCR).hint(NPT, 1, kPoints),
    Row("RPTCR2", "PTCR2").hint(NCR, 1, kCurves),
    Row("RCRN", "CRN", LastPlusOne).hint(NCR, 0, kCurves).remember(AfterSuccess),
    Row("RSF4PT", "SF4PT", Next, NSF).hint(NPT, 3, kPoints),
    Row("RSF8PT", "SF8PT", Next, NSF).hint(NPT, 7, kPoints),
    Row("RSF3PT", "SF3PT", Next, NSF).hint(NPT, 2, kPoints),
    Row("RSF6PT", "SF6PT", Next, NSF).hint(NPT, 5, kPoints),
    Row("RSFCR", "SFCR", Next, NSF).hint(NCR, 3, kCurves),
    Row("RVL8PT", "VL8PT", Next, NVL).hint(NPT, 7, kPoints),
    Row("RSFEXTR", "SFEXTR", Next, NVL).hint(NSF, 0, "Define surface using SnP, SFCR"),
    Row("RVLSF", "VLSF", Next, NVL).hint(NSF, 1, "Define surfaces using SnP, SFCR"),
    Row("RPTDEL", "PTDEL"),
    Row("RCRDEL", "CRDEL"),
    Row("RSFDEL", "SFDEL"),
    Row("RPMERGE", "PMERGE").without_prompt(),

    // Mesh, element groups and element edits
    Row("RACTSET", "ACTSET", Constant, None, 1),
    Row("RELEMENT", "E", Constant, None, 4).hint(ND, 0, "Create nodes using ND,MCR,..."),
    Row("RMCR", "MCR", AfterLast, NCR).hint(NCR, 0, kCurve).remember(AfterPrompt),
    Row("RMCR24", "MCR2", AfterLast, NCR).hint(NCR, 0, kCurve).remember(AfterPrompt),
    Row("RMCR4", "MCR4", AfterLast, NCR).hint(NE, 1, "Define elements using MCR")
        .remember(AfterPrompt),
    Row("RMSF", "MSF", AfterLast, NSF).hint(NSF, 0, "Define surface using S4P or S8P")
        .remember(AfterPrompt),
    Row("RMVL", "MVL", AfterLast, NVL).hint(NVL, 0, "Define volume using V8P or SFEXTR")
        .remember(AfterPrompt),
    Row("RMCT", "MCT").hint(Contours, 0, "Define CONTOUR"),
    Row("RMRG", "MRG").hint(Contours, 0, "Define CONTOUR"),
    Row("RMPT", "MPT").hint(NPT, 2, "Define points using PT"),
    Row("RMND", "MND").hint(ND, 2, "Define nodes using READ or N"),
    // The default is the number of surfaces, not of curves.
    Row("RATTACH", "ATTACH", Last, NSF).hint(ND, 0, kMesh),
    Row("RNMERGE", "NMERGE").hint(ND, 0, kMesh).without_prompt(),
    Row("RNMERGS", "NMERGS").hint(ND, 0, kMesh),
    Row("RNDEL", "NDEL"),
    Row("REDEL", "EDEL"),
    Row("RERMSF", "ERMSF", SameAsLast, NSF).remember(AfterPrompt),
    Row("RERMOD", "ERMOD", Constant, None, 0),
    Row("RERMEL", "ERMEL", Constant, None, 0),

    // Boundary conditions, loads, initial conditions and particles
    Row("RNF", "NF", MouseEntry, ND).hint(ND, 0, kMeshShort),
    Row("RNFPT", "NFPT", MouseEntry, NPT).hint(ND, 0, kMeshShort),
    Row("RNFCR", "NFCR", SameAsLast, NCR).hint(NCR, 0, kCurve).hint(ND, 0, kMeshShort)
        .remember(AfterPrompt),
    Row("RNFCT", "NFCT", SameAsLast, Contours).hint(Contours, 0, "Define contour using CT")
        .hint(NCR, 0, kCurve).hint(ND, 0, kMeshShort).remember(AfterPrompt),
    Row("RNFSF", "NFSF", SameAsLast, NSF).hint(NSF, 0, "Define surface using S4P,SFCR,...")
        .hint(ND, 0, kMeshShort).remember(AfterPrompt),
    Row("RINLET", "INLET", SameAsLast, NCR).hint(NCR, 0, kCurve).hint(ND, 0, kMeshShort)
        .remember(AfterPrompt),
    Row("RWALL", "WALL", SameAsLast, NCR).hint(NCR, 0, kCurve).hint(ND, 0, kMeshShort)
        .remember(AfterPrompt),
    Row("RINITIA", "INITIA").hint(ND, 0, kMeshShort),
    // The prompt itself refuses unless the meshing group is of kind SPHERE.
    Row("RPARTIC", "PPT").hint(NPT, 0, "Define points using PT"),
    Row("RPARDEL", "PARDEL"),
};
// clang-format on

} // namespace

// The span stays valid for the whole run because the table has static storage. Its length comes
// from the array, so a new row needs no count changed here.
std::span<const PromptedCommand> model_commands() { return kCommands; }

} // namespace korvid::menus
