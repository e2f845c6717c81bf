// Prompt sets of the meshing commands: volumes, surfaces, contour regions, keypoint and node
// triangulations, curves and pipe pairs with heat-exchanger elements.
#include "core/model_area.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

#include <algorithm>
#include <array>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// Captions and the values in mvl_defaults are matched by position, eleven of each. A caption
// inserted here needs a value at the same place there, or the later defaults shift to the wrong
// fields.
constexpr std::array<FieldDef, 11> kMvl{{{"Volume no."},
                                         {"NX"},
                                         {"NY"},
                                         {"NZ"},
                                         {"Last/first X"},
                                         {"Last/first Y"},
                                         {"Last/first Z"},
                                         {"Nodes of element (8 or 20)"},
                                         {"VL last"},
                                         {"VL step"},
                                         {"No of inner nodes"}}};
// The second caption is blank and msf_defaults gives it no value; only the surface index has a
// default.
constexpr std::array<FieldDef, 2> kMsf{{{"SF index"}, {""}}};
constexpr std::array<FieldDef, 5> kMct{{{"No.of contours"},
                                        {"No.of x-grid intervals"},
                                        {"No.of y-grid intervals"},
                                        {"No.of element nodes"},
                                        {"No.of internal nodes"}}};
// MRG asks for the items in the order VOSKAM reads them, so that a prompted line, its journal
// and a typed line mean the same: contours, grid, element form, then the smoothing and
// triangulation settings.
constexpr std::array<FieldDef, 9> kMrg{{{"No.of contours"},
                                        {"No.of x-grid intervals"},
                                        {"No.of y-grid intervals"},
                                        {"No.of element nodes"},
                                        {"No.of internal nodes"},
                                        {"Smoothing interations"},
                                        {"Refine mesh (4 times)"},
                                        {"Attractivity of boundary points (1-5)"},
                                        {"Control (0.95-1.1 small/big triangles)"}}};
constexpr std::array<FieldDef, 6> kMpt{{{"Fist PT"},
                                        {"Last PT"},
                                        {"Step PT"},
                                        {"No.of element nodes"},
                                        {"No.of internal nodes"},
                                        {"Control (0-2)"}}};
// Has the same layout as kMpt, with nodes in place of key points, so the two default functions
// differ only in where the last index comes from.
constexpr std::array<FieldDef, 6> kMnd{{{"Fist ND"},
                                        {"Last ND"},
                                        {"Step ND"},
                                        {"No.of element nodes"},
                                        {"No.of internal nodes"},
                                        {"Control (0-2)"}}};
// PickCurve is attached to both ends of the curve range, fields 1 and 6, while the step in field 7
// is a plain number.
constexpr std::array<FieldDef, 7> kMcr{{{"CR index", PickCurve},
                                        {"Nx"},
                                        {"Last/First(+ one side, - sym.)"},
                                        {"No.of Nodes (2,3)"},
                                        {"RC-group"},
                                        {"CR last", PickCurve},
                                        {"CR step"}}};
constexpr std::array<FieldDef, 10> kMcr2{{{"CR1 index", PickCurve},
                                          {"CR2 index", PickCurve},
                                          {"No elements on one curve"},
                                          {"Mprop group-pipe1"},
                                          {"Mprop group-pipe2"},
                                          {"RConst group-pipe1"},
                                          {"RConst group-pipe2"},
                                          {"RC-heat exchanger"},
                                          {"EGROUP-pipes"},
                                          {"EGROUP-exchanger"}}};
constexpr std::array<FieldDef, 4> kMcr4{{{"CR1 index", PickCurve},
                                         {"CR2 index", PickCurve},
                                         {"RC-heat exchanger"},
                                         {"EGROUP-exchanger"}}};

// Grid columns and rows over the keypoint box offered by MRG: they also divide the contour
// curves that have no division of their own.
constexpr float kMrgGrid = 12;

// A remembered division count of 0 or less is offered as 1, so the default for MCR and MCR2 asks
// for at least one element along a curve.
float divisions() { return float(std::max(1, prompt_table().DivisionsX)); }

// Offers a single 8-node element with ratio 1 in each direction, and 0 for the last volume, with
// step 1 and no inner nodes. The values follow the order of kMvl.
void mvl_defaults(int32_t IKEY) {
    set_values({float(IKEY), 1, 1, 1, 1.0f, 1.0f, 1.0f, 8, 0, 1, 0});
}
void msf_defaults(int32_t IKEY) { prompt_table().field(1).value = float(IKEY); }
// Starts from one contour on a 30 by 30 grid, finer than the 12 by 12 that MRG offers. The element
// node count is shared with MRG, MPT and MND through the remembered defaults.
void mct_defaults(int32_t) { set_values({1, 30, 30, float(remembered().MeshElementNodes), 0}); }
// The nine values follow the order of kMrg. Refinement starts at 0, while smoothing, boundary
// attractivity and size control come from the remembered settings. Reordering the captions means
// reordering this list too.
void mrg_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({1, kMrgGrid, kMrgGrid, float(m.MeshElementNodes), 0,
                float(m.MeshSmoothingIterations), 0, m.MeshBoundaryAttractivity,
                m.MeshSizeControl});
}
// Offers the range from 1 to NPT() in steps of 1, so accepting the defaults takes in the whole run
// of key points. Control starts at 1, the middle of the 0 to 2 range named in the caption.
void mpt_defaults(int32_t) {
    set_values({1, float(NPT()), 1, float(remembered().MeshElementNodes), 0, 1.0f});
}
void mnd_defaults(int32_t) {
    set_values({1, float(ND()), 1, float(remembered().MeshElementNodes), 0, 1.0f});
}
// The seven values follow kMcr: the grading ratio and nodes per element are remembered, RC-group
// and last curve start at 0, and the step at 1.
void mcr_defaults(int32_t IKEY) {
    const RememberedDefaults& m = remembered();
    set_values({float(IKEY), divisions(), m.GradingRatioX, float(m.CurveElementNodes), 0, 0, 1});
}
// Proposes two neighbouring curves: an IKEY of 5 gives curves 5 and 6. Both pipes are offered the
// same material group and the same real-constant group, so a pair of unlike pipes needs fields 5
// and 7 changed by hand.
void mcr2_defaults(int32_t IKEY) {
    const RememberedDefaults& m = remembered();
    set_values({float(IKEY), float(IKEY) + 1.0f, divisions(), float(m.PipeMaterialGroup),
                float(m.PipeMaterialGroup), float(m.PipeRCGroup), float(m.PipeRCGroup),
                float(m.ExchangerRCGroup), float(m.PipeEGroup), float(m.ExchangerEGroup)});
}
// Reads the same remembered exchanger groups as mcr2_defaults, so MCR2 and MCR4 offer matching
// values. Pipe groups are absent because this command connects pipe elements that are already
// there.
void mcr4_defaults(int32_t IKEY) {
    const RememberedDefaults& m = remembered();
    set_values(
        {float(IKEY), float(IKEY) + 1.0f, float(m.ExchangerRCGroup), float(m.ExchangerEGroup)});
}

DefinitionEnd mvl_hint(int32_t) {
    hint(" Volume parametric meshing. 8 or 20 nodal elements can be generated");
    return DefinitionEnd::Prompt;
}
DefinitionEnd msf_hint(int32_t) {
    // The result of preview_and_hint is not needed here, since the message is complete in one
    // line; mcr2_hint is the case that depends on it.
    preview_and_hint(3, " Mesh selected surface (triagles or quadrilaterals)");
    return DefinitionEnd::Prompt;
}
DefinitionEnd mct_hint(int32_t) {
    // The sentence runs over three hint calls, so their order matters, and the picture is
    // requested after the text.
    hint(" Mesh interior of a region defined by contours-the first is outer and");
    hint(" following contours are inner. This method generates uniform triangles.");
    hint(" Only the triangles crossing boundary of region are modified.");
    prompter_services().DIAGRA("$MCT.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd mrg_hint(int32_t) {
    hint(" Meshing interior of a region defined by one contour by triangles (3 or 6 nodes).");
    prompter_services().DIAGRA("$MRG.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd mpt_hint(int32_t) {
    hint(" Triangular mesh from key points (nodes will be created from PT).");
    hint(" Parameter CONTROL can be 0-2");
    return DefinitionEnd::Prompt;
}
DefinitionEnd mnd_hint(int32_t) {
    hint(" Triangular mesh from defined nodes (usually read from a file by READ).");
    hint(" Parameter CONTROL can be 0-2");
    return DefinitionEnd::Prompt;
}
DefinitionEnd mcr_hint(int32_t) {
    preview_and_hint(2, " Mesh curve by default 2-3 node elements (can be applied for "
                        "SHELLAX,TRUSS,PIPES,CSTR,...)");
    return DefinitionEnd::Prompt;
}
DefinitionEnd mcr2_hint(int32_t) {
    // The sentence is split in two, and its second half is shown only when preview_and_hint
    // returns true. Printing it regardless could leave a line that begins in mid-sentence.
    if (preview_and_hint(2, " Mesh pair of curves by HEAT-Exchanger elements (pairs of PIPE "
                            "elements"))
        hint(" as well as 4-nodal conectivity elements will be created).");
    return DefinitionEnd::Prompt;
}
DefinitionEnd mcr4_hint(int32_t) {
    preview_and_hint(2, " Connects PIPE elements on a pair of curves by 4-nodal HEAT-Exchanger "
                        "elements.");
    return DefinitionEnd::Prompt;
}

// Each table joins captions, defaults and hint of one command. The compiler does not compare the
// number of captions with the number of default values, so that match has to be kept by hand.
const FieldTable kMvlSet{kMvl, 2, mvl_defaults, mvl_hint};
const FieldTable kMsfSet{kMsf, 2, msf_defaults, msf_hint};
const FieldTable kMctSet{kMct, 2, mct_defaults, mct_hint};
const FieldTable kMrgSet{kMrg, 2, mrg_defaults, mrg_hint};
const FieldTable kMptSet{kMpt, 2, mpt_defaults, mpt_hint};
const FieldTable kMndSet{kMnd, 2, mnd_defaults, mnd_hint};
const FieldTable kMcrSet{kMcr, 2, mcr_defaults, mcr_hint};
const FieldTable kMcr2Set{kMcr2, 2, mcr2_defaults, mcr2_hint};
const FieldTable kMcr4Set{kMcr4, 2, mcr4_defaults, mcr4_hint};

// The command word in a row selects its table; MCR, MCR2 and MCR4 are separate commands with field
// lists of their own, not variants of one list.
const PromptSet kSets[] = {
    {"MVL", &kMvlSet}, {"MSF", &kMsfSet},   {"MCT", &kMctSet},
    {"MRG", &kMrgSet}, {"MPT", &kMptSet},   {"MND", &kMndSet},
    {"MCR", &kMcrSet}, {"MCR2", &kMcr2Set}, {"MCR4", &kMcr4Set},
};

} // namespace

// The span refers to a static array, so callers can keep it for the life of the program.
std::span<const PromptSet> meshing_sets() { return kSets; }

} // namespace korvid::prompter
