// The records of the commands, one per body (and one for a keyword of a body whose items
// differ), then those of kvd's loop commands that check what was typed before they draw, pick or
// ask. The ranges are the commands' own: their help's stated ranges, the capacities of the
// model's tables, the values a Part lists; an item a command takes as any number is Given.
#include "executor/command_records.hpp"

#include "core/capacities.hpp"
#include "core/element_kinds.hpp"
#include "core/model_area.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace korvid::executor {

using namespace korvid::core;

namespace {

using K = ItemKind;
using B = Body;
using O = OpenItems;
// The open upper end of a range that is bounded only from below, as for lengths, times and
// distances.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The whole numbers an item holds: beyond a million its INTEGER value is 0.
constexpr double kW = 1000000;
// Checked at the prompt; in a file the command's own rules say it, in the Part's words.
constexpr uint16_t kOwn = kTypedOnly | kOwnRulesInFile;

// An item of a kind, or a run of them (item..last).
constexpr ItemSpec of(int8_t k, K kind, uint16_t flags = 0, std::string_view instead = {}) {
    // The 0 after the item number means a single item, and the two zeros after the kind mean that
    // no range is given here; the kind alone says which numbers are valid.
    return {k, 0, kind, 0, 0, flags, {}, {}, instead};
}
// One spec stands for all items from k to last. Only columns get a range, 1 to 10: run(2, 11,
// K::Column) declares ten items, each of them a matrix column.
constexpr ItemSpec run(int8_t k, int8_t last, K kind, uint16_t flags = 0) {
    const bool columns = kind == K::Column;
    return {k, last, kind, columns ? 1.0 : 0.0, columns ? 10.0 : 0.0, flags};
}
// whole_kind does not count Given as whole, so a body that reads such an item with item_whole is
// recorded by the audit. An item read as a whole number belongs under wholes or whole instead.
constexpr ItemSpec given(int8_t k, int8_t last = 0) { return {k, last, K::Given}; }
constexpr ItemSpec text(int8_t k, std::string_view what, uint16_t flags = 0) {
    return {k, 0, K::Text, 0, 0, flags, what};
}
// The word in what names the item for the user; instead tells what the command leaves undone when
// the item is refused.
constexpr ItemSpec whole(int8_t k, double lo, double hi, std::string_view what, uint16_t flags = 0,
                         std::string_view instead = {}) {
    return {k, 0, K::Whole, lo, hi, flags, what, {}, instead};
}
// Takes any whole number an item can hold, like given, but may be read with item_whole without the
// audit recording it.
constexpr ItemSpec wholes(int8_t k, int8_t last, std::string_view what) {
    return {k, last, K::Whole, -kW, kW, 0, what};
}
constexpr ItemSpec real(int8_t k, double lo, double hi, std::string_view what, uint16_t flags = 0) {
    return {k, 0, K::Real, lo, hi, flags, what};
}
// kAboveLo takes the lower end out of the range, so 0 itself is refused.
constexpr ItemSpec above0(int8_t k, std::string_view what) {
    return {k, 0, K::Real, 0, kInf, kAboveLo, what};
}
// The choices are written in the form in_choices parses: single values and ranges parted by one
// blank. "1-5 7-8" holds 1 to 5, 7 and 8, but not 6.
constexpr ItemSpec choice(int8_t k, std::string_view what, std::string_view choices) {
    return {k, 0, K::Choice, 0, 0, 0, what, choices};
}
// Required unless the caller passes other flags, so column(4, 0) is an optional column of 1 to 10.
// A lower end of 0 admits "no column", and one of 2 keeps column 1 out.
constexpr ItemSpec column(int8_t k, uint16_t flags = kRequired, double lo = 1, double hi = 10) {
    return {k, 0, K::Column, lo, hi, flags};
}
// The upper end is the capacity of the observation matrix, not the number of rows it holds at the
// moment.
constexpr ItemSpec row(int8_t k, std::string_view what, uint16_t flags = 0) {
    return {k, 0, K::Row, 1, rtd::kMopRows, flags, what};
}

// ---- items of each command ----------------------------------------------------------------

constexpr ItemSpec kLabel[] = {text(1, "label", kRequired)};
// For ELSE and ENDIF, which may stand without a label; GOTO and LABEL use kLabel, where it is
// required.
constexpr ItemSpec kLabelOptional[] = {text(1, "label")};
constexpr ItemSpec kLoop[] = {text(1, "label", kRequired), wholes(2, 2, "number of passes")};
// The word "condition" is more than a label: items_read_as_text compares it and leaves such an
// expression out of the text items. Other expressions, such as "column formula", are counted as
// text.
constexpr ItemSpec kCondition[] = {{1, 0, K::Expression, 0, 0, kRequired, "condition"}};

constexpr ItemSpec kAnalys[] = {whole(1, 1, 4, "analysis kind", kClamped)};
constexpr ItemSpec kActset[] = {
    whole(1, 1, 3, "group kind", 0, "1 E-groups, 2 MP-groups, 3 RC-groups: nothing is set"),
    whole(2, 1, 15, "group", kClamped)};
constexpr ItemSpec kZdef[] = {given(1)};
constexpr ItemSpec kPt[] = {whole(1, 1, kMaxPoints, "point", kOwn, "nothing is made"), given(2, 4)};
constexpr ItemSpec kPtcr2[] = {run(1, 2, K::Curve, 0)};
constexpr ItemSpec kNd[] = {given(1, 2)};
// A curve number of 0 or less takes the next free one.
constexpr ItemSpec kNewCurve = whole(1, -kW, kMaxCurves, "curve", 0, "nothing is made");
constexpr ItemSpec kCr2pt[] = {kNewCurve, run(2, 3, K::Point, kClamped)};
constexpr ItemSpec kCr3pt[] = {kNewCurve, run(2, 4, K::Point, kClamped)};
constexpr ItemSpec kCrnpt[] = {kNewCurve, run(2, 3, K::Point, kClamped)};
// The curves follow as a list from item 3, as many as item 2 says. This table holds the fixed
// items only.
constexpr ItemSpec kCtr[] = {
    whole(1, 1, kMaxContours, "contour", 0, "nothing is defined"),
    whole(2, 1, capacity::kContourCurves, "curve count", 0, "nothing is defined")};
constexpr ItemSpec kCtrEntry[] = {of(1, K::Curve, 0, "nothing is defined")};
// The numbers are the list's first item, the items per entry, the item holding the count, and the
// most entries. Here 44 curves from item 3 end at item 46, the last one a line has.
constexpr ItemList kCtrList{3, 1, 2, 44, kCtrEntry, 0, {}, "curves"};
constexpr ItemSpec kCrn[] = {whole(1, 1, kMaxCurves, "curve", 0, "nothing is set"),
                             whole(2, 0, kW, "number of nodes"), given(3)};
// Item 1 is declared and may be 0, yet the record marks it unused with bit(1): the user may type
// it, but a read of it by the body is recorded by the audit.
constexpr ItemSpec kCircle[] = {whole(1, 1, kMaxCurves, "first curve", kZeroOk),
                                run(2, 3, K::Point), whole(4, 1, kMaxCurves, "segment count"),
                                whole(5, 0, kMaxContours, "contour", kNegativeOk)};
// Item 1 is marked unused in the record, as for CIRCLE.
constexpr ItemSpec kArc[] = {whole(1, 1, kMaxCurves, "first curve", kZeroOk), run(2, 3, K::Point),
                             given(4), whole(5, 1, kMaxCurves, "segment count")};
// Shared by SF4PT, SF8PT, SF3PT, SF6PT and SFCR, so a change of its range or wording reaches all
// five commands.
constexpr ItemSpec kNewSurface = whole(1, 1, kMaxSurfaces, "surface", 0, "nothing is made");
// Shared in the same way by VL8PT, SFEXTR and VLSF.
constexpr ItemSpec kNewVolume = whole(1, 1, kMaxVolumes, "volume", 0, "nothing is made");
constexpr ItemSpec kSf4pt[] = {kNewSurface, run(2, 5, K::Point, kClamped)};
constexpr ItemSpec kSf8pt[] = {kNewSurface, run(2, 9, K::Point, kClamped)};
constexpr ItemSpec kSf3pt[] = {kNewSurface, run(2, 4, K::Point, kClamped)};
constexpr ItemSpec kSf6pt[] = {kNewSurface, run(2, 7, K::Point, kClamped)};
// kSigned lets the curve numbers carry a sign; the number of the new surface in item 1 may not.
constexpr ItemSpec kSfcr[] = {kNewSurface, of(2, K::Curve, kSigned, "nothing is made"),
                              of(3, K::Curve, kSigned, "nothing is made")};
constexpr ItemSpec kVl8pt[] = {kNewVolume, run(2, 9, K::Point, kClamped)};
constexpr ItemSpec kSfextr[] = {kNewVolume, of(2, K::Surface, 0, "nothing is made"), given(3, 5)};
constexpr ItemSpec kVlsf[] = {kNewVolume, of(2, K::Surface, 0, "nothing is made"),
                              of(3, K::Surface, 0, "nothing is made")};
constexpr std::string_view kKept = "nothing is deleted";
// The deletions of nodes, elements, curves, surfaces and points have the same form: item 1 opens a
// range, marked by kRangeFirst, and item 2 ends it. Both ends say on refusal that nothing is
// deleted.
constexpr ItemSpec kNodes[] = {of(1, K::Node, kRangeFirst, kKept), of(2, K::Node, 0, kKept)};
constexpr ItemSpec kElements[] = {of(1, K::Element, kRangeFirst, kKept),
                                  of(2, K::Element, 0, kKept)};
constexpr ItemSpec kCurves[] = {of(1, K::Curve, kRangeFirst, kKept), of(2, K::Curve, 0, kKept)};
constexpr ItemSpec kSurfaces[] = {of(1, K::Surface, kRangeFirst, kKept),
                                  of(2, K::Surface, 0, kKept)};
constexpr ItemSpec kPoints[] = {of(1, K::Point, kRangeFirst, kKept), of(2, K::Point, 0, kKept)};

// (a line refused by its group or kind says " ERROR in element group parameter" and the like)
constexpr ItemSpec kElementKindOwn =
    whole(2, 1, kElementKinds, "element kind", kOwn, "nothing is defined");
// The group stands in item 1 and the element kind in item 2, as for EGROUP and RCONST, which share
// kElementKindOwn. The kind governs how many entries follow, hence the ByKind of their records.
constexpr ItemSpec kMprop[] = {of(1, K::MpGroup, kOwn, "nothing is defined"), kElementKindOwn};
// (a function that is none is the model check's to say, with the property it stands for)
constexpr ItemSpec kMpropEntry[] = {given(1), of(2, K::Function, kZeroOk | kNegativeOk | kOwn)};
// A count item of -1 means that no item holds the count: list_entries then answers with the most
// entries, and items_used with -1. The 22 pairs from item 3 fill the line to item 46.
constexpr ItemList kMpropList{3, 2, -1, 22, kMpropEntry, 0, {}, "properties"};
constexpr ItemSpec kEgroup[] = {of(1, K::EGroup, kOwn, "nothing is defined"), kElementKindOwn};
constexpr ItemSpec kEgroupEntry[] = {wholes(1, 1, "E-group parameter")};
// The parameters are whole numbers and may be read as such; 19 of them from item 3 end at item 21.
constexpr ItemList kEgroupList{3, 1, -1, 19, kEgroupEntry, 0, {}, "parameters"};
constexpr ItemSpec kRconst[] = {of(1, K::RcGroup, kOwn, "nothing is defined"), kElementKindOwn};
constexpr ItemSpec kRconstEntry[] = {given(1)};
// Real constants are declared as given, so a body has to read them with item_value. With 30 of
// them the list runs from item 3 to item 32.
constexpr ItemList kRconstList{3, 1, -1, 30, kRconstEntry, 0, {}, "real constants"};
constexpr ItemSpec kRchex[] = {of(1, K::RcGroup, kOwn), given(2, 3)};
// Items 1 and 2 choose the E-group and the RC-group to fill; RCEPUM replaces the two by one
// element.
constexpr ItemSpec kRcpump[] = {of(1, K::EGroup, kOwn), of(2, K::RcGroup, kOwn),
                                wholes(3, 3, "pump"), given(4, 6)};
// The items of RCPUMP with one element in place of the two groups, so the rest stands one item
// earlier: the pump moves from 3 to 2, the values from 4-6 to 3-5.
constexpr ItemSpec kRcepum[] = {of(1, K::Element), wholes(2, 2, "pump"), given(3, 5)};
// The whole numbers and the real ones are declared apart because only the first may be read with
// item_whole. The last item, 12, has to agree with the count in the record.
constexpr ItemSpec kRchev[] = {of(1, K::EGroup, kOwn), of(2, K::RcGroup, kOwn),
                               wholes(3, 5, "E-group parameter"), given(6, 12)};
// RCHEV for one element: the parameters 3-5 become 2-4 and the values 6-12 become 5-11, so the
// record counts 11 items instead of 12.
constexpr ItemSpec kRcehev[] = {of(1, K::Element), wholes(2, 4, "E-group parameter"), given(5, 11)};
constexpr ItemSpec kRcstub[] = {of(1, K::EGroup, kOwn), of(2, K::RcGroup, kOwn),
                                wholes(3, 7, "E-group parameter"), given(8, 21)};
// The longest of the group fillers, with 6 whole parameters and 15 values behind the two groups:
// 23 items in all.
constexpr ItemSpec kRcsth[] = {of(1, K::EGroup, kOwn), of(2, K::RcGroup, kOwn),
                               wholes(3, 8, "E-group parameter"), given(9, 23)};
// A channel of no width has no diameter: the group would keep what it had.
constexpr ItemSpec kRcross[] = {of(1, K::RcGroup, kOwn),
                                {2, 0, K::Real, 0, kInf, kAboveLo | kOwn, "side a"},
                                {3, 0, K::Real, 0, kInf, kAboveLo | kOwn, "side b"}};

// FUNDEF and CURDEF both define functions and share this range, so that a formula and a curve are
// numbered within the same table.
constexpr ItemSpec kFunctionNumber = whole(1, capacity::kFunctionFirst, capacity::kFunctionLast,
                                           "function", 0, "nothing is defined");
constexpr ItemSpec kFundef[] = {kFunctionNumber,
                                {2, 0, K::Expression, 0, 0, kRequired | kOwn, "expression"}};
// The point count is cut to 2 to 8 instead of being refused. declared_item looks for this kClamped
// when the count exceeds the list's most.
constexpr ItemSpec kCurdef[] = {kFunctionNumber, choice(2, "independent variable", "0-5"),
                                whole(3, 2, 8, "point count", kClamped)};
constexpr ItemSpec kCurdefEntry[] = {given(1, 2)};
// Two items per point from item 4: with 5 points the list takes items 4 to 13, and the first item
// after it is 14. A count of 12 is cut to 8 points, which end at item 19.
constexpr ItemList kCurdefList{4, 2, 3, 8, kCurdefEntry, 0, {}, "points"};
constexpr ItemSpec kFunval[] = {text(1, "variable", kRequired), of(2, K::Function)};
// A function number of 0 is accepted beside the numbers of defined functions, as for INTGSF and
// INTGEL; the curve itself has to be given.
constexpr ItemSpec kIntgcr[] = {of(1, K::Curve, kRequired), of(2, K::Function, kZeroOk)};
constexpr ItemSpec kIntgsf[] = {of(1, K::Surface, kRequired), of(2, K::Function, kZeroOk)};
// Item 1 may be typed as a name, so kByName makes items_read_as_text count it as text although its
// kind is a whole number. Items 3 and 4 are the first and last element of a range.
constexpr ItemSpec kIntgel[] = {of(1, K::Dof, kByName), of(2, K::Function, kZeroOk),
                                of(3, K::Element, kRangeFirst | kOwn), of(4, K::Element, kOwn),
                                whole(5, 1, kW, "element step")};

// The tube models: the geometry of every model, then each model's constants. Sines squared of
// a fibre angle lie in 0..1; the Gent limits are above 0 (AORTAGN's own range where it checks
// one).
constexpr ItemSpec kEpipe[] = {above0(1, "measured outer R"),
                               above0(2, "initial inner ri"),
                               above0(3, "initial outer ro"),
                               above0(4, "axial stretch"),
                               given(5),
                               {6, 0, K::Choice, 0, 0, kRequired, "inflation model", "1-3",
                                "NOT DEFINED MODEL for inflation EPIPE"}};
// The constants start at item 7, right after the model number in item 6 of kEpipe.
constexpr ItemSpec kEpipeFung[] = {given(7, 11), wholes(12, 12, "integration intervals")};
constexpr ItemSpec kEpipeHolzapfel[] = {given(7, 9), real(10, 0, 1, "(SIN beta)**2"),
                                        wholes(11, 11, "integration intervals")};
constexpr ItemSpec kEpipeGent[] = {given(7, 8), real(9, 0.1, 100, "Jm (max.stretch)"),
                                   real(10, 0, 0.999, "(SIN beta)**2")};
// Item 6 selects the row, and the last number is the count of all items used, fixed ones included:
// model 1 needs 12, model 2 needs 11 and model 3 needs 10. A new constant has to change both its
// table and this count.
constexpr ItemVariant kEpipeModels[] = {
    {6, "1", kEpipeFung, 12}, {6, "2", kEpipeHolzapfel, 11}, {6, "3", kEpipeGent, 10}};
// Model 2 is not among the choices, "1 3-5", and kEpiperModels has no row for it either; the two
// have to be kept in step.
constexpr ItemSpec kEpiper[] = {above0(1, "measured outer R"),
                                given(2),
                                above0(3, "initial inner ri"),
                                above0(4, "initial outer ro"),
                                above0(5, "axial stretch after load"),
                                above0(6, "axial stretch before load"),
                                given(7),
                                {8, 0, K::Choice, 0, 0, kRequired, "torsion model", "1 3-5",
                                 "NOT DEFINED MODEL for torsion EPIPER"}};
// Four constants in items 9 to 12, then the integration intervals in item 13.
constexpr ItemSpec kEpiperGent4[] = {given(9, 10), above0(11, "Jf (anisotropic)"),
                                     real(12, 0, 1, "(SIN beta)**2"),
                                     wholes(13, 13, "integration intervals")};
// Has one constant more than kEpiperGent4, Jm in item 11, so Jf, the sine and the intervals each
// stand one item later.
constexpr ItemSpec kEpiperGent5[] = {
    given(9, 10), above0(11, "Jm (max.stretch iso)"), above0(12, "Jf (anisotropic)"),
    real(13, 0, 1, "(SIN beta)**2"), wholes(14, 14, "integration intervals")};
constexpr ItemSpec kEpiperHolzapfel[] = {given(9, 11), real(12, 0, 1, "(SIN beta)**2"),
                                         wholes(13, 13, "integration intervals")};
// The digits in the table names are not the model numbers: model 3 takes kEpiperGent4 and model 4
// takes kEpiperGent5. Model 1 has no constants of its own, so its table is empty and the 8 fixed
// items are all it uses.
constexpr ItemVariant kEpiperModels[] = {{8, "1", {}, 8},
                                         {8, "3", kEpiperGent4, 13},
                                         {8, "4", kEpiperGent5, 14},
                                         {8, "5", kEpiperHolzapfel, 13}};
// The types as the command's prompt and help number them: 1-3 Fung, 4-5 Holzapfel, 7-8 Gent;
// the uniaxial forms (2, 3, 5, 8) solve the transversal stretch themselves.
constexpr ItemSpec kElonex[] = {
    above0(1, "axial stretch"),
    given(2),
    given(3, 5),
    {6, 0, K::Choice, 0, 0, kRequired, "tension model", "1-5 7-8", "NOT DEFINED MODEL for ELONEX"}};
// Item 2 is declared here again, above 0, although kElonex has it as given. declared_item asks the
// variant first, so this stricter spec wins for the types that use the table.
constexpr ItemSpec kElonexFung[] = {above0(2, "transversal stretch"), given(7, 11)};
// The items of kElonexFung and the number of Newton steps in item 12. Item 2 keeps its lower bound
// for types 2 and 3.
constexpr ItemSpec kElonexFung1[] = {above0(2, "transversal stretch"), given(7, 11),
                                     wholes(12, 12, "Newton steps")};
constexpr ItemSpec kElonexHolzapfel[] = {above0(2, "transversal stretch"), given(7, 9),
                                         real(10, 0, 1, "(SIN beta)**2")};
// Item 2 is left out, so the lookup falls back to kElonex, where it is given and takes any number.
// Item 11 sets the number of halvings.
constexpr ItemSpec kElonexHolzapfel1[] = {given(7, 9), real(10, 0, 1, "(SIN beta)**2"),
                                          wholes(11, 11, "halvings")};
constexpr ItemSpec kElonexGent[] = {above0(2, "transversal stretch"), given(7, 8),
                                    above0(9, "Jm (max.stretch)"), real(10, 0, 1, "(SIN beta)**2")};
// As in kElonexHolzapfel1, item 2 falls back to the fixed table and item 11 holds the halvings.
constexpr ItemSpec kElonexGent1[] = {given(7, 8), above0(9, "Jm (max.stretch)"),
                                     real(10, 0, 1, "(SIN beta)**2"), wholes(11, 11, "halvings")};
// Type 6 has neither a row here nor a place in the choices of item 6. With no matching row
// items_used answers with the record's own count, the 6 fixed items.
constexpr ItemVariant kElonexModels[] = {
    {6, "1", kElonexFung, 11},       {6, "2-3", kElonexFung1, 12}, {6, "4", kElonexHolzapfel, 10},
    {6, "5", kElonexHolzapfel1, 11}, {6, "7", kElonexGent, 10},    {6, "8", kElonexGent1, 11}};

// Shared by FOAM and FOAMS. The three columns are optional and may be 0, since their lower end is
// 0 and no flag requires them.
constexpr ItemSpec kFoamColumns[] = {given(1, 15), column(16, 0, 0), column(17, 0, 0),
                                     column(18, 0, 0)};
// The plateau lies above the boiling point at the ambient 100 kPa, where the vapour has an
// overpressure, and below the plate's 180 C, which drives the heat into the layer.
constexpr ItemSpec kFoamse[] = {real(1, 99.99, 180, "T-evaporation [C]", kAboveLo | kBelowHi),
                                above0(2, "time-evaporation [s]"),
                                above0(3, "time to 100C"),
                                above0(4, "Thickness H [m]"),
                                above0(5, "Mass [kg]"),
                                real(6, 0, 1, "Omega water [-]", kAboveLo | kBelowHi),
                                given(7, 10)};
constexpr ItemSpec kFoamv[] = {given(1, 15)};

// Item 1 counts the nodes that follow, so a line with 4 nodes uses items 1 to 5.
constexpr ItemSpec kE[] = {whole(1, 0, kMaxNodesPerElement, "node count", 0, "no element is made")};
constexpr ItemSpec kEEntry[] = {of(1, K::Node, kSigned, "no element is made")};
// The most entries equal the upper end of item 1, so a count that passes its check never runs past
// the list.
constexpr ItemList kEList{2, 1, 1, kMaxNodesPerElement, kEEntry, 0, {}, "nodes"};
// (the volumes of the range that are none are skipped, and said)
constexpr ItemSpec kMvl[] = {whole(1, 1, kMaxVolumes, "first volume"),
                             whole(2, 1, kW, "divisions"),
                             whole(3, 1, kW, "divisions"),
                             whole(4, 1, kW, "divisions"),
                             given(5, 7),
                             choice(8, "nodes per element", "4 8 20"),
                             whole(9, 0, kMaxVolumes, "last volume"),
                             wholes(10, 10, "step"),
                             choice(11, "inner nodes", "0 4")};
// The items after the surface follow its corners: a triangle's or a quadrilateral's.
constexpr ItemSpec kMsf[] = {of(1, K::Surface, 0, "nothing is meshed")};
// (the generator refuses what it cannot mesh, after the sides took the divisions)
constexpr ItemSpec kMsfTriangle[] = {whole(2, 1, kW, "divisions", kOwn), given(3),
                                     whole(4, 3, 7, "element nodes", kOwn),
                                     whole(5, 0, 1, "inner nodes", kOwn)};
// A quadrilateral takes divisions along two directions, items 2 and 3, where a triangle takes one.
// That moves the element nodes from item 4 to 6 and the inner nodes from 5 to 7.
constexpr ItemSpec kMsfQuadrilateral[] = {
    whole(2, 1, kW, "divisions", kOwn), whole(3, 1, kW, "divisions", kOwn), given(4, 5),
    whole(6, 3, 9, "element nodes", kOwn), whole(7, 0, 1, "inner nodes", kOwn)};
// The selector -1 means the corner count of the surface named in item 1, not the item's own
// number. A surface with 8 points matches "4 8" and uses 7 items; a surface that does not exist
// matches no row, which leaves the one fixed item.
constexpr ItemVariant kMsfCorners[] = {{-1, "3 6", kMsfTriangle, 5},
                                       {-1, "4 8", kMsfQuadrilateral, 7}};
// Serves the MCT body when it runs under a keyword without a record of its own; MPT, MND and MRG
// have theirs.
constexpr ItemSpec kMct[] = {whole(1, 1, kMaxContours, "number of contours"),
                             whole(2, 1, kW, "x-grid intervals"),
                             whole(3, 1, kW, "y-grid intervals"), whole(4, 3, 8, "element nodes"),
                             whole(5, 0, 1, "internal nodes")};
// Items 1 to 5 are those of MCT; the smoothing, the refinement and two free values follow. The
// record carries the keyword MRG because the body is that of MCT.
constexpr ItemSpec kMrg[] = {whole(1, 1, kMaxContours, "number of contours"),
                             whole(2, 1, kW, "x-grid intervals"),
                             whole(3, 1, kW, "y-grid intervals"),
                             whole(4, 3, 8, "element nodes"),
                             whole(5, 0, 1, "internal nodes"),
                             wholes(6, 6, "smoothing iterations"),
                             whole(7, 0, 1, "refinement"),
                             given(8, 9)};
// (the mesh programs say what they cannot mesh with)
constexpr ItemSpec kMpt[] = {of(1, K::Point, kRangeFirst), of(2, K::Point),
                             wholes(3, 5, "MPT item"), real(6, 0, 2, "control")};
// The layout of MPT with nodes in place of points as the range.
constexpr ItemSpec kMnd[] = {of(1, K::Node, kRangeFirst), of(2, K::Node), wholes(3, 5, "MND item"),
                             real(6, 0, 2, "control")};
constexpr ItemSpec kPpt[] = {of(1, K::Point, kRangeFirst, "no particle is made"),
                             of(2, K::Point, 0, "no particle is made"), whole(3, 1, kW, "step")};
// Any whole number passes and is cut by the command; kRangeFirst ties the two items together as a
// range.
constexpr ItemSpec kPardel[] = {whole(1, -kW, kW, "first particle", kClamped | kRangeFirst),
                                whole(2, -kW, kW, "last particle", kClamped)};
// Item 1 is the first curve and item 6 the last one, with the step in item 7; item 6 may be 0.
constexpr ItemSpec kMcr[] = {of(1, K::Curve, 0, "nothing is meshed"),
                             whole(2, 1, kW, "divisions"),
                             given(3),
                             choice(4, "nodes per element", "2-3"),
                             of(5, K::RcGroup, kClamped),
                             whole(6, 0, kMaxCurves, "last curve"),
                             wholes(7, 7, "step")};
// A group of 0 quits the generation (" Zero group number - quit element generation"), a curve
// that is none says "Error in CR-number": in a file the generators say so; the exchangers'
// RC-group of MCR2 is not checked by it.
constexpr ItemSpec kMcr2[] = {of(1, K::Curve, kOwn, "nothing is made"),
                              of(2, K::Curve, kOwn, "nothing is made"),
                              whole(3, 1, kW, "elements per curve", 0, "nothing is made"),
                              of(4, K::MpGroup, kRequired | kOwn, "nothing is made"),
                              of(5, K::MpGroup, kRequired | kOwn, "nothing is made"),
                              of(6, K::RcGroup, kRequired | kOwn, "nothing is made"),
                              of(7, K::RcGroup, kRequired | kOwn, "nothing is made"),
                              of(8, K::RcGroup, kZeroOk, "nothing is made"),
                              of(9, K::EGroup, kRequired | kOwn, "nothing is made"),
                              of(10, K::EGroup, kRequired | kOwn, "nothing is made")};
// The curves are checked in a file as well, while the two groups carry kOwn and are left there to
// the command's own rules.
constexpr ItemSpec kMcr4[] = {of(1, K::Curve, 0, "nothing is made"),
                              of(2, K::Curve, 0, "nothing is made"),
                              of(3, K::RcGroup, kRequired | kOwn, "nothing is made"),
                              of(4, K::EGroup, kRequired | kOwn, "nothing is made")};
constexpr ItemSpec kAttach[] = {of(1, K::Curve, 0, "no node is moved"),
                                real(2, 0, kInf, "maximum distance")};
constexpr ItemSpec kNmergs[] = {given(1, 6)};
// Group numbers below 1 take group 1, as the commands' rule says (said by them).
constexpr ItemSpec kErmod[] = {
    wholes(1, 1, "shape"),
    of(2, K::Point, 0, "no element is changed"),
    {3, 0, K::Real, 0, kInf, kAboveLo, "radius", {}, "no element is changed"},
    of(4, K::EGroup, kClamped),
    of(5, K::RcGroup, kClamped),
    of(6, K::MpGroup, kClamped)};
// Items 2 to 4 take the E-group, RC-group and MP-group in this order, as in ERMSF, and are cut to
// valid groups rather than refused.
constexpr ItemSpec kErmel[] = {of(1, K::Element), of(2, K::EGroup, kClamped),
                               of(3, K::RcGroup, kClamped), of(4, K::MpGroup, kClamped)};
constexpr ItemSpec kErmsf[] = {of(1, K::Surface), of(2, K::EGroup, kClamped),
                               of(3, K::RcGroup, kClamped), of(4, K::MpGroup, kClamped)};

// Held values below 0, loads 1 to 10, transfer conditions 21 to 50.
constexpr ItemSpec kStatus = choice(3, "status", "<0 1-10 21-50");
// Shared with kStatus by NFCR, NFCT, NFSF, NF and NFPT, which therefore keep the DOF kind in item
// 2 and the status in item 3. By the choices of kStatus a status of 0, 15 or 51 is none.
constexpr ItemSpec kDofItem = of(2, K::Dof, kByName);
constexpr ItemSpec kNfcr[] = {of(1, K::Curve), kDofItem, kStatus, given(4, 6)};
constexpr ItemSpec kNfct[] = {of(1, K::Contour), kDofItem, kStatus, given(4)};
// The only one of the five whose entity may carry a sign, and the longest, with eight values in
// items 4 to 11.
constexpr ItemSpec kNfsf[] = {of(1, K::Surface, kSigned), kDofItem, kStatus, given(4, 11)};
constexpr ItemSpec kNf[] = {of(1, K::Node), kDofItem, kStatus, given(4)};
constexpr ItemSpec kNfpt[] = {of(1, K::Point), kDofItem, kStatus, given(4)};
// Function 0 is accepted, so a DOF kind can be given without a function.
constexpr ItemSpec kInitia[] = {of(1, K::Dof, kByName), of(2, K::Function, kZeroOk)};
constexpr ItemSpec kMofe[] = {of(1, K::Dof, kByName),
                              whole(2, 1, 5, "element parameter column", 0, "nothing is done")};
constexpr ItemSpec kTime[] = {given(1)};
// A count of 0 is valid: the list is then empty and items_used gives 2.
constexpr ItemSpec kCtn[] = {of(1, K::Dof, kByName), whole(2, 0, 22, "number of pairs")};
// The response column starts at 2, because column 1 of the matrix holds the times.
constexpr ItemSpec kCtnEntry[] = {of(1, K::Node, 0, "nothing is loaded"), column(2, 0, 2, 10)};
// With 22 pairs the list ends at item 46, the line's last one, so the upper end of item 2 cannot
// grow without more items per line.
constexpr ItemList kCtnList{3, 2, 2, 22, kCtnEntry, 0, {}, "pairs"};
constexpr ItemSpec kCte[] = {whole(1, 1, 28, "element-parameter quantity"),
                             whole(2, 0, 22, "number of pairs")};
constexpr ItemSpec kCteEntry[] = {of(1, K::Element, 0, "nothing is loaded"), column(2, 0, 2, 10)};
// The same shape as kCtnList, with elements in place of nodes and the quantity in item 1 in place
// of the DOF kind.
constexpr ItemList kCteList{3, 2, 2, 22, kCteEntry, 0, {}, "pairs"};

constexpr ItemSpec kWriteb[] = {{1, 0, K::FileToWrite, 0, 0, 0, "name"}, wholes(2, 2, "form")};
constexpr ItemSpec kNamepr[] = {text(1, "problem name")};
constexpr ItemSpec kWrite[] = {whole(1, 1, 7, "file kind", 0, "nothing is written"),
                               {2, 0, K::FileToWrite, 0, 0, 0, "name"}};
// (a column below 2 leaves the file empty)
constexpr ItemSpec kWriteColumn[] = {whole(3, -kW, 10, "column")};
// Only kind 7 has a third item. The other kinds match no row and use the record's count of 2.
constexpr ItemVariant kWriteKinds[] = {{1, "7", kWriteColumn, 3}};
// (a unit that takes no batch is the command's to say, before its file is looked for)
constexpr ItemSpec kOpen[] = {wholes(1, 1, "unit"),
                              {2, 0, K::FileToRead, 0, 0, kUnitFirst, "file"}};
constexpr ItemSpec kMop[] = {{1, 0, K::FileToRead, 0, 0, 0, "file"}};
constexpr ItemSpec kClose[] = {wholes(1, 1, "unit")};
// Item 2 is the file the menu chose, recorded beside the name it reads by.
constexpr ItemSpec kReadb[] = {text(1, "name"), text(2, "file name")};
// Items 2 to 4 stand in the order in which layout::rom_layout takes them: header line, first data
// line, number of columns. The pairs follow at once.
constexpr ItemSpec kReomat[] = {{1, 0, K::FileToRead, 0, 0, 0, "file"},
                                whole(2, 0, kW, "header line"),
                                whole(3, 1, kW, "first data line", kRequired | kOwn),
                                whole(4, 1, 10, "number of columns", kRequired | kOwn)};
constexpr ItemSpec kReomatEntry[] = {whole(1, 1, kW, "table column"), column(2, 0)};
// Each pair holds the table column, then the matrix column. Three pairs take items 5 to 10, and
// the most of 10 equals the number of pairs REOMAT looks at.
constexpr ItemList kReomatList{5, 2, 4, 10, kReomatEntry, 0, {}, "column pairs"};
constexpr ItemSpec kReadts[] = {text(1, "file-name pattern"), wholes(2, 2, "number"),
                                of(3, K::Dof, kByName | kZeroOk), whole(4, 1, 4, "value set")};
// (the readers say a file that is not there with the folders looked in)
constexpr ItemSpec kRead[] = {whole(1, 1, 11, "file kind", 0, "nothing is read"),
                              {2, 0, K::FileToRead, 0, 0, kOwn, "file"}};
// The order is that of the numbers layout::read7_layout reads: table column, matrix column, number
// of columns, header line, first data line. Item 6 may be 0 for a table without a header.
constexpr ItemSpec kReadColumns[] = {
    whole(3, 1, kW, "first table column"), column(4, 0), whole(5, 1, 10, "number of columns"),
    whole(6, 0, kW, "header line"), whole(7, 1, kW, "first data line")};
constexpr ItemSpec kReadCurve[] = {whole(3, 1, kW, "position of x"),
                                   whole(4, 1, kW, "position of y"), column(5, 0),
                                   whole(6, 1, kW, "first data line")};
constexpr ItemSpec kReadValues[] = {of(3, K::Dof, kByName), whole(4, 1, 4, "value set")};
// Every kind from 1 to 11 has a row, so the count comes from here: 2 items for the kinds that need
// the file alone, up to 7 for kind 7.
constexpr ItemVariant kReadKinds[] = {{1, "1-6 9-10", {}, 2},
                                      {1, "7", kReadColumns, 7},
                                      {1, "8", kReadCurve, 6},
                                      {1, "11", kReadValues, 4}};

// Item 27 is declared so that a line may hold it, but the record marks it unused with bit(27), and
// a read by the body is recorded. Items 20 to 26 are seven iteration counts.
constexpr ItemSpec kOption[] = {given(1, 3),
                                wholes(4, 4, "source terms"),
                                given(5),
                                wholes(6, 6, "fouling model"),
                                choice(7, "energy form", "0-2"),
                                wholes(8, 8, "elimination threshold"),
                                given(9, 14),
                                choice(15, "buoyancy", "0-2"),
                                choice(16, "phase change", "0-1"),
                                choice(17, "flow rates", "0-1"),
                                given(18, 19),
                                wholes(20, 26, "iteration count"),
                                given(27)};
constexpr ItemSpec kAccura[] = {given(1, 10)};
constexpr ItemSpec kSolve[] = {given(1), whole(2, 0, kW, "number of steps"), given(3),
                               choice(4, "append mode", "0-2"), wholes(5, 11, "iteration count")};
// The boxing program refuses a ratio that makes no box or too many.
constexpr ItemSpec kBox[] = {above0(1, "box size ratio")};
constexpr ItemSpec kValue[] = {text(1, "variable", kRequired)};
constexpr ItemSpec kTruss[] = {whole(1, 1, kW, "number of random trials"), given(2)};
constexpr ItemSpec kTstep[] = {whole(1, 1, kW, "number of time steps"),
                               real(2, 0, kInf, "time step")};
// The first column opens the range and the second ends it; both are optional.
constexpr ItemSpec kTclear[] = {column(1, kRangeFirst), column(2, 0)};

constexpr ItemSpec kRmodel[] = {text(1, "model name")};
// Used by METHOD and by CONVOL, so a change for one changes the other.
constexpr ItemSpec kMethod[] = {wholes(1, 1, "method"),
                                whole(2, 0, rtd::kMaxEquations, "equations"),
                                whole(3, 0, kW, "number of basic time steps"), given(4)};
constexpr ItemSpec kParlabEntry[] = {text(1, "label")};
// A count item of 0 means that the model's own parameter count rules the list, so the answer
// changes with the model in force. The explicit cast hides a narrowing: a capacity above 127 would
// no longer fit int8_t, and no error would say so.
constexpr ItemList kParlabList{1, 1,  0,           int8_t(rtd::kMaxParameters), kParlabEntry,
                               0, {}, "parameters"};
constexpr ItemSpec kParlimEntry[] = {given(1, 2)};
// Two values per parameter from item 1: a model with 4 parameters takes items 1 to 8.
constexpr ItemList kParlimList{1, 2,  0,           int8_t(rtd::kMaxParameters), kParlimEntry,
                               0, {}, "parameters"};
constexpr ItemSpec kParfitEntry[] = {given(1), whole(2, 0, kW, "fitting mode"),
                                     real(3, 1e-30, 1, "relaxation factor")};
// Three items per parameter allow 15 entries, which end at item 45; a sixteenth would end at 48,
// past the 46 items of a line.
constexpr ItemList kParfitList{1, 3, 0, 15, kParfitEntry, 0, {}, "parameters"};
constexpr ItemSpec kParsetEntry[] = {given(1)};
constexpr ItemList kParsetList{1, 1,  0,           int8_t(rtd::kMaxParameters), kParsetEntry,
                               0, {}, "parameters"};
// The column starts at 2, which keeps the times in column 1 from being changed; items 3 and 4 are
// the range of rows.
constexpr ItemSpec kWmodif[] = {column(1, kRequired, 2, 10), given(2),
                                row(3, "first row", kRangeFirst), row(4, "last row")};
constexpr ItemSpec kPorts[] = {whole(1, 0, rtd::kMaxPorts, "port count", kClamped)};
constexpr ItemSpec kPortEntry[] = {column(1, 0)};
// Shared by INPUT and OUTPUT. The count in item 1 is cut to the number of ports, so a larger count
// still declares the full list.
constexpr ItemList kPortList{2, 1, 1, int8_t(rtd::kMaxPorts), kPortEntry, 0, {}, "columns"};
// A column that is none says "Wrong column specification" in a file.
constexpr ItemSpec kLinreg[] = {wholes(1, 1, "model"), column(2, kOwn), column(3, kOwn),
                                column(4, kOwn), column(5, kOwn)};
// A record of the LINREG body under the keyword TCREG. Item 3 is a choice here, while in LINREG
// and NLR2 it is a column.
constexpr ItemSpec kTcreg[] = {column(1, kOwn), column(2, kOwn),
                               choice(3, "regression function", "0-2"),
                               row(4, "first row", kRangeFirst), row(5, "last row")};
// LINREG with one more column, in item 6, under its own keyword.
constexpr ItemSpec kNlr2[] = {wholes(1, 1, "model"), column(2, kOwn), column(3, kOwn),
                              column(4, kOwn),       column(5, kOwn), column(6, kOwn)};
constexpr ItemSpec kCompar[] = {whole(1, 1, 5, "number of pairs", kRequired),
                                row(2, "first row", kRangeFirst | kRequired),
                                row(3, "last row", kRequired)};
// The third column has to be given but may be 0, unlike the first two.
constexpr ItemSpec kComparEntry[] = {column(1), column(2), column(3, kRequired, 0, 10)};
// Three columns per pair from item 4, so five pairs end at item 18.
constexpr ItemList kComparList{4, 3, 1, 5, kComparEntry, 0, {}, "pairs"};
// A negative count passes the check; items_used then reports item 1 alone, and declared_item finds
// no entries.
constexpr ItemSpec kPardef[] = {
    whole(1, 0, rtd::kMaxParameters, "parameter count", kNegativeOk, "nothing is defined")};
constexpr ItemSpec kPardefEntry[] = {text(1, "variable")};
constexpr ItemList kPardefList{2, 1,  1,           int8_t(rtd::kMaxParameters), kPardefEntry,
                               0, {}, "parameters"};
constexpr ItemSpec kCriter[] = {choice(1, "criterion", "0-7")};

// This table and the next two serve several column commands: MOMENT and TCLIP take one column,
// COPYTO, TCINT and TCBGR two, and TCSUB three. An item added for one command needs a table of its
// own.
constexpr ItemSpec kColumn1[] = {column(1)};
constexpr ItemSpec kColumns2[] = {column(1), column(2)};
constexpr ItemSpec kColumns3[] = {column(1), column(2), column(3)};
constexpr ItemSpec kFmom[] = {column(1), row(2, "row where the tail begins")};
constexpr ItemSpec kNorm[] = {column(1), column(2), choice(3, "mode", "0-1")};
constexpr ItemSpec kTmax[] = {above0(1, "end time")};
constexpr ItemSpec kTcnt[] = {whole(1, 2, rtd::kMopRows, "number of rows")};
constexpr ItemSpec kTcdt[] = {above0(1, "time step")};
// Column 1 holds the times: a response goes into columns 2 to 10.
// (in a file the commands say a mean time or a number of mixers that is none as the model's
// " Zero mean time" and the like)
constexpr ItemSpec own_above0(int8_t k, std::string_view what) {
    // Differs from above0 by kOwn alone, which leaves the check in a file to the command.
    return {k, 0, K::Real, 0, kInf, kAboveLo | kOwn, what};
}
constexpr ItemSpec kIdmser[] = {column(1), own_above0(2, "number of mixers"),
                                own_above0(3, "mean residence time")};
constexpr ItemSpec kPaseri[] = {
    column(1), own_above0(2, "mixers of series 1"),   own_above0(3, "mixers of series 2"),
    given(4),  own_above0(5, "residence-time ratio"), own_above0(6, "mean residence time")};
// A last row beyond the matrix is cut to it, while a first row beyond it is refused, since only
// item 5 has kClamped.
constexpr ItemSpec kSmooth[] = {column(1), column(2), wholes(3, 3, "method"),
                                row(4, "first row", kRangeFirst), row(5, "last row", kClamped)};
// The rows are taken in either order, and cut to the matrix.
constexpr ItemSpec kTcjoin[] = {column(1), column(2), column(3), row(4, "row", kClamped),
                                row(5, "row", kClamped)};
// The tail kinds -3 to -1 and 1 to 3 are written "-3--1 1-3", where the second minus is the dash
// of the range and the third a sign; 0 is no kind.
constexpr ItemSpec kTail[] = {column(1),
                              column(2),
                              choice(3, "tail kind", "-3--1 1-3"),
                              row(4, "first row of the fit", kRangeFirst),
                              row(5, "last row of the fit"),
                              row(6, "row where the tail begins")};
constexpr ItemSpec kTrcor[] = {column(1), column(2), given(3),
                               whole(4, 1, 80, "number of Laguerre functions"),
                               choice(5, "noise filtering", "0-1")};
constexpr ItemSpec kTcrnd[] = {column(1), column(2), choice(3, "noise mode", "0-1"), given(4)};
constexpr ItemSpec kTcdec[] = {column(1), column(2), above0(3, "T1/2 [hours]")};
constexpr ItemSpec kTczeri[] = {column(1), given(2)};
constexpr ItemSpec kShift[] = {column(1), column(2), given(3)};
constexpr ItemSpec kTcoshf[] = {column(1), column(2), given(3, 4)};
constexpr ItemSpec kTcend[] = {given(1, 2)};
constexpr ItemSpec kTcfun[] = {{1, 0, K::Expression, 0, 0, kRequired, "column formula"}};
// The formula of TCFUN behind a range of rows. Both rows are cut to the matrix instead of being
// refused.
constexpr ItemSpec kTcfr[] = {row(1, "first row", kRangeFirst | kClamped),
                              row(2, "last row", kClamped),
                              {3, 0, K::Expression, 0, 0, kRequired, "column formula"}};
constexpr ItemSpec kTcset[] = {column(1), whole(2, 1, 19, "column kind"), text(3, "label")};
constexpr ItemSpec kTcinp[] = {column(1), row(2, "row", kRequired), given(3)};
// Items 1 to 3 are common to the methods; what item 4 means depends on item 1.
constexpr ItemSpec kTcfft[] = {choice(1, "method", "1-4"), column(2), column(3)};
constexpr ItemSpec kTcfftModel[] = {column(4), real(5, 0, 1, "suppression level"),
                                    whole(6, 0, kW, "assumed tanks"), given(7)};
// In method 4 item 4 is a real smoothing level, in methods 1 to 3 a column. That is why it is
// declared in the variants and not in kTcfft.
constexpr ItemSpec kTcfftFilter[] = {real(4, -1, 1, "smoothing level")};
constexpr ItemVariant kTcfftMethods[] = {{1, "1-3", kTcfftModel, 7}, {1, "4", kTcfftFilter, 4}};
constexpr ItemSpec kScale[] = {given(1, 4), text(5, "label of X"), text(6, "label of Y")};
constexpr ItemSpec kDetdef[] = {whole(1, 1, 10, "detector", 0, "nothing is defined"), given(2, 7),
                                above0(8, "aperture diameter"), given(9, 11)};
// Items 1 to 5 differ from DETFUN only in item 1, a DOF kind here and a function there, and both
// share kDetectorList.
constexpr ItemSpec kDetdof[] = {of(1, K::Dof, kByName), given(2, 3), choice(4, "algorithm", "1-6"),
                                whole(5, 1, 10, "number of detectors", kRequired)};
constexpr ItemSpec kDetfun[] = {of(1, K::Function), given(2, 3), choice(4, "algorithm", "1-6"),
                                whole(5, 1, 10, "number of detectors", kRequired)};
constexpr ItemSpec kDetectorEntry[] = {whole(1, 1, 10, "detector"), given(2)};
constexpr ItemSpec kRowOption[] = {whole(1, -kW, rtd::kMopRows, "row option")};
// The only list with an item behind its entries: after 1 and kRowOption say so. With 3 detectors
// the pairs take items 6 to 11 and the row option is item 12; with 10 it is item 26.
constexpr ItemList kDetectorList{6, 2, 5, 10, kDetectorEntry, 1, kRowOption, "detectors"};
constexpr ItemSpec kInlet[] = {of(1, K::Curve), wholes(2, 2, "status"), given(3),
                               wholes(4, 4, "profile type")};
// WALL runs the INLET body but has only the first two items, so it has a record under its own
// keyword.
constexpr ItemSpec kWall[] = {of(1, K::Curve), wholes(2, 2, "status")};
constexpr ItemSpec kFluenf[] = {text(1, "name", kRequired), text(2, "name"), wholes(3, 3, "count")};
// The kinds follow the parameters of FLUENT: two names, the real X in item 3, then LOOPS, M1, M2,
// M3 and N as whole numbers in items 4 to 8.
constexpr ItemSpec kFluent[] = {text(1, "name", kRequired), text(2, "name"), given(3),
                                wholes(4, 8, "FLUENT item")};
constexpr ItemSpec kUnifil[] = {text(1, "result-file name", kRequired),
                                text(2, "file-name pattern"), whole(3, 1, kW, "number of steps"),
                                given(4)};

// ---- kvd's loop: pictures and lists, checked before they draw, pick or ask -----------------
constexpr ItemSpec kGraph[] = {whole(1, 0, kDofSlots, "DOF kind"), whole(2, 0, 4, "value set")};
constexpr ItemSpec kStream[] = {given(1), whole(2, 0, kW, "number of time steps")};
constexpr ItemSpec kEplot[] = {of(1, K::Element, kZeroOk), of(2, K::Element, kZeroOk), given(3),
                               choice(4, "group kind", "0-3")};
// All ten column items are declared, whatever the number of curves in item 1, and none of them is
// required.
constexpr ItemSpec kGtc[] = {whole(1, 1, 10, "number of curves"), run(2, 11, K::Column, 0)};
// Shared by TCPLOT, GTF and GTL; kTwoColumns serves TCPXY and TCPXYM.
constexpr ItemSpec kOneColumn[] = {column(1, 0)};
constexpr ItemSpec kTwoColumns[] = {column(1, 0), column(2, 0)};
constexpr ItemSpec kNident[] = {choice(1, "zone", "1-3"), whole(2, 1, kDofSlots, "DOF kind")};
constexpr ItemSpec kEident[] = {choice(1, "choice", "1-6")};
constexpr ItemSpec kNfplot[] = {of(1, K::Node), of(2, K::Node), given(3),
                                whole(4, 1, kDofSlots, "DOF kind")};
constexpr ItemSpec kPfplot[] = {choice(1, "zone", "1-4"), whole(2, 1, kDofSlots, "DOF kind"),
                                choice(3, "size", "0-3")};
constexpr ItemSpec kGfcr[] = {of(1, K::Curve), of(2, K::Function)};
constexpr ItemSpec kGd3[] = {of(1, K::Surface), of(2, K::Function)};
constexpr ItemSpec kStatusKind[] = {choice(1, "status window", "1-3")};
// Shared by the commands A and B.
constexpr ItemSpec kNumbering[] = {choice(1, "entities", "0-5")};
constexpr ItemSpec kUndo[] = {whole(1, 0, kW, "step")};
constexpr ItemSpec kWindow[] = {choice(1, "window", "20-21 40")};

// Item 1 is bit 0. k has to lie within 1 to 64, as a shift outside the 64 bits is undefined; the
// 46 items of a line fit.
constexpr uint64_t bit(int32_t k) { return uint64_t(1) << (k - 1); }

// For commands whose number of items does not depend on the line; the count has to agree with the
// last item of the table.
constexpr CommandRecord rec(Body b, std::span<const ItemSpec> items, int8_t count,
                            uint8_t needs = 0, int32_t rows = 0) {
    return CommandRecord{b, {}, items, count, O::Counted, nullptr, {}, needs, rows};
}
// The form for a second keyword of a body. record_of prefers it to the plain record when the
// keyword matches.
constexpr CommandRecord rec(Body b, std::string_view keyword, std::span<const ItemSpec> items,
                            int8_t count, uint8_t needs = 0, int32_t rows = 0) {
    return CommandRecord{b, keyword, items, count, O::Counted, nullptr, {}, needs, rows};
}
// The count is -1 because it depends on the line: items_used works it out from the list. The
// record keeps a pointer to the list, so the list has to be a constant that lives as long as the
// records.
constexpr CommandRecord listed(Body b, std::span<const ItemSpec> items, const ItemList& list,
                               OpenItems open = O::Counted, uint8_t needs = 0) {
    return CommandRecord{b, {}, items, -1, open, &list, {}, needs, 0};
}
constexpr CommandRecord listed(Body b, std::string_view keyword, std::span<const ItemSpec> items,
                               const ItemList& list, uint8_t needs = 0) {
    return CommandRecord{b, keyword, items, -1, O::Counted, &list, {}, needs, 0};
}
// The count given here holds only while no variant matches; a matching one brings its own.
constexpr CommandRecord chosen(Body b, std::span<const ItemSpec> items, int8_t count,
                               std::span<const ItemVariant> variants, uint8_t needs = 0,
                               int32_t rows = 0) {
    return CommandRecord{b, {}, items, count, O::Counted, nullptr, variants, needs, rows};
}
// Has neither a count nor a list, so items_used answers -1.
constexpr CommandRecord open_rec(Body b, std::span<const ItemSpec> items, OpenItems why) {
    return CommandRecord{b, {}, items, -1, why};
}
// Body::GOTO only fills the field: loop commands have no body here. The loop mark keeps record_of
// from taking such a record for GOTO, and loop_record finds it by its keyword.
constexpr CommandRecord loop(std::string_view form, std::span<const ItemSpec> items) {
    CommandRecord r{Body::GOTO, form, items};
    r.open = O::List;
    r.loop = true;
    return r;
}
// The record comes in as a copy and goes out changed, so the builders need no further parameter
// for the few commands with unused items.
constexpr CommandRecord with_unused(CommandRecord r, uint64_t unused) {
    r.unused = unused;
    return r;
}

constexpr uint8_t kNodes0 = kNeedsNodes, kRows = kNeedsRows;

// clang-format off
constexpr CommandRecord kRecords[] = {
    open_rec(B::GOTO, kLabel, O::Control), open_rec(B::LABEL, kLabel, O::Control),
    open_rec(B::LOOP, kLoop, O::Control), open_rec(B::IF, kCondition, O::Control),
    open_rec(B::ELSEI, kCondition, O::Control), open_rec(B::ELSE, kLabelOptional, O::Control),
    open_rec(B::ENDIF, kLabelOptional, O::Control),
    rec(B::ANALYS, kAnalys, 1), rec(B::ACTSET, kActset, 2), rec(B::ZDEF, kZdef, 1),
    rec(B::PT, kPt, 4), rec(B::PTCR2, kPtcr2, 2), rec(B::ND, kNd, 2),
    rec(B::CR2PT, kCr2pt, 3), rec(B::CR3PT, kCr3pt, 4), rec(B::CRNPT, kCrnpt, 3),
    listed(B::CTR, kCtr, kCtrList), rec(B::CRN, kCrn, 3),
    with_unused(rec(B::CIRCLE, kCircle, 5), bit(1)), with_unused(rec(B::ARC, kArc, 5), bit(1)),
    rec(B::SF4PT, kSf4pt, 5), rec(B::SF8PT, kSf8pt, 9), rec(B::SF3PT, kSf3pt, 4),
    rec(B::SF6PT, kSf6pt, 7), rec(B::SFCR, kSfcr, 3), rec(B::VL8PT, kVl8pt, 9),
    rec(B::SFEXTR, kSfextr, 5), rec(B::VLSF, kVlsf, 3),
    rec(B::NDEL, kNodes, 2), rec(B::EDEL, kElements, 2), rec(B::CRDEL, kCurves, 2),
    rec(B::SFDEL, kSurfaces, 2), rec(B::PTDEL, kPoints, 2),
    listed(B::MPROP, kMprop, kMpropList, O::ByKind), listed(B::EGROUP, kEgroup, kEgroupList, O::ByKind),
    listed(B::RCONST, kRconst, kRconstList, O::ByKind),
    rec(B::RCHEX, kRchex, 3), rec(B::RCPUMP, kRcpump, 6), rec(B::RCEPUM, kRcepum, 5),
    rec(B::RCHEV, kRchev, 12), rec(B::RCEHEV, kRcehev, 11), rec(B::RCSTUB, kRcstub, 21),
    rec(B::RCSTH, kRcsth, 23), rec(B::RCROSS, kRcross, 3),
    rec(B::FUNDEF, kFundef, 2), listed(B::CURDEF, kCurdef, kCurdefList),
    rec(B::FUNVAL, kFunval, 2), rec(B::INTGCR, kIntgcr, 2), rec(B::INTGSF, kIntgsf, 2),
    rec(B::INTGEL, kIntgel, 5),
    chosen(B::EPIPER, kEpiper, 8, kEpiperModels), chosen(B::EPIPE_, kEpipe, 6, kEpipeModels),
    chosen(B::ELONEX, kElonex, 6, kElonexModels),
    rec(B::FOAM, kFoamColumns, 18), rec(B::FOAMS, kFoamColumns, 18), rec(B::FOAMSE, kFoamse, 10),
    rec(B::FOAMV, kFoamv, 15),
    listed(B::E, kE, kEList), rec(B::MVL, kMvl, 11),
    chosen(B::MSF, kMsf, 1, kMsfCorners),
    rec(B::MCT, kMct, 5), rec(B::MCT, "MPT", kMpt, 6), rec(B::MCT, "MND", kMnd, 6),
    rec(B::MCT, "MRG", kMrg, 9),
    rec(B::PPT, kPpt, 3), rec(B::PARDEL, kPardel, 2), rec(B::MCR, kMcr, 7),
    rec(B::MCR2, kMcr2, 10), rec(B::MCR4, kMcr4, 4), rec(B::ATTACH, kAttach, 2),
    rec(B::PMERGE, {}, 0), rec(B::NMERGE, {}, 0), rec(B::NMERGS, kNmergs, 6),
    rec(B::ERMOD, kErmod, 6), rec(B::ERMEL, kErmel, 4), rec(B::ERMSF, kErmsf, 4),
    rec(B::NFCR, kNfcr, 6, kNodes0), rec(B::NFCT, kNfct, 4, kNodes0), rec(B::NFSF, kNfsf, 11, kNodes0),
    rec(B::NF, kNf, 4), rec(B::NFPT, kNfpt, 4), rec(B::INITIA, kInitia, 2, kNodes0),
    rec(B::INIKVD, {}, 0), rec(B::MOFE, kMofe, 2),
    rec(B::LTN, kTime, 1), listed(B::CTN, kCtn, kCtnList), rec(B::LTE, kTime, 1),
    listed(B::CTE, kCte, kCteList),
    rec(B::WRITEB, kWriteb, 2), rec(B::NAMEPR, kNamepr, 1),
    chosen(B::WRITE, kWrite, 2, kWriteKinds), rec(B::OPEN, kOpen, 2), rec(B::MOP, kMop, 1),
    rec(B::CLOSE, kClose, 1), with_unused(rec(B::READB, kReadb, 2), bit(2)), listed(B::REOMAT, kReomat, kReomatList),
    rec(B::READTS, kReadts, 4), chosen(B::READ, kRead, 2, kReadKinds),
    with_unused(rec(B::OPTION, kOption, 27), bit(27)), rec(B::ACCURA, kAccura, 10),
    // (the solver program reads items 1 to 4 from the model file)
    rec(B::SOLVE, kSolve, 11), rec(B::BOX, kBox, 1), rec(B::VALUE, kValue, 1),
    rec(B::TRUSS, kTruss, 2), rec(B::TSTEP, kTstep, 2), rec(B::TCLEAR, kTclear, 2),
    rec(B::RMODEL, kRmodel, 1), rec(B::METHOD, kMethod, 4),
    listed(B::PARLAB, {}, kParlabList, O::ByModel), listed(B::PARLIM, {}, kParlimList, O::ByModel),
    listed(B::PARFIT, {}, kParfitList, O::ByModel), listed(B::PARSET, {}, kParsetList, O::ByModel),
    rec(B::WMODIF, kWmodif, 4, kRows, 1),
    listed(B::INPUT, kPorts, kPortList), listed(B::OUTPUT, kPorts, kPortList),
    rec(B::INIMOD, {}, 0), rec(B::CONVOL, kMethod, 4),
    // (without rows the commands say "Read observation matrix ROM, READ")
    rec(B::LINREG, kLinreg, 5), rec(B::LINREG, "TCREG", kTcreg, 5), rec(B::LINREG, "NLR2", kNlr2, 6),
    listed(B::COMPAR, kCompar, kComparList, O::Counted, kRows),
    listed(B::PARDEF, kPardef, kPardefList), rec(B::CRITER, kCriter, 1),
    rec(B::TCDEV, {}, 0, kRows, 1),
    rec(B::COPYTO, kColumns2, 2), rec(B::TCSUB, kColumns3, 3, kRows, 0),
    rec(B::MOMENT, kColumn1, 1, kRows, 1), rec(B::FMOM, kFmom, 2, kRows, 1),
    rec(B::NORM, kNorm, 3, kRows, 1), rec(B::TMAX, kTmax, 1, kRows, 1),
    rec(B::TCNT, kTcnt, 1, kRows, 1), rec(B::TCDT, kTcdt, 1, kRows, 1),
    rec(B::TCINT, kColumns2, 2, kRows, 1), rec(B::IDMSER, kIdmser, 3),
    rec(B::PASERI, kPaseri, 6), rec(B::SMOOTH, kSmooth, 5, kRows, 4),
    rec(B::TCJOIN, kTcjoin, 5, kRows, 4), rec(B::TAIL, kTail, 6, kRows, 4),
    rec(B::TCBGR, kColumns2, 2, kRows, 4), rec(B::TRCOR, kTrcor, 5, kRows, 4),
    rec(B::TCRND, kTcrnd, 4, kRows, 4), rec(B::TCDEC, kTcdec, 3, kRows, 2),
    rec(B::TCLIP, kColumn1, 1, kRows, 0), rec(B::TCZERI, kTczeri, 2, kRows, 0),
    rec(B::TCYSHF, kShift, 3), rec(B::TCYSHF, "TCOSHF", kTcoshf, 4),
    rec(B::TCEND, kTcend, 2, kRows, 0), rec(B::TCFUN, kTcfun, 1, kRows, 0),
    rec(B::TCFR, kTcfr, 3, kRows, 0), rec(B::TCSET, kTcset, 3), rec(B::TCINP, kTcinp, 3, kRows, 0),
    chosen(B::TCFFT, kTcfft, 3, kTcfftMethods, kRows, 1),
    rec(B::SCALE, kScale, 6), rec(B::DETDEF, kDetdef, 11),
    listed(B::DETDOF, kDetdof, kDetectorList, O::Counted, kNeedsNodes | kNeedsElements),
    listed(B::DETDOF, "DETFUN", kDetfun, kDetectorList, kNeedsNodes | kNeedsElements),
    rec(B::INLET, kInlet, 4), rec(B::INLET, "WALL", kWall, 2),
    rec(B::FLUENF, kFluenf, 3), rec(B::FLUENT, kFluent, 8), rec(B::UNIFIL, kUnifil, 4),
    // kvd's loop
    loop("GRAPH", kGraph), loop("STREAM", kStream), loop("EPLOT", kEplot), loop("GTC", kGtc),
    loop("TCPLOT", kOneColumn), loop("TCPXY", kTwoColumns), loop("TCPXYM", kTwoColumns),
    loop("GTF", kOneColumn), loop("GTL", kOneColumn), loop("NIDENT", kNident),
    loop("EIDENT", kEident), loop("NFPLOT", kNfplot), loop("PFPLOT", kPfplot),
    loop("GFCR", kGfcr), loop("GD3", kGd3), loop("S", kStatusKind), loop("A", kNumbering),
    loop("B", kNumbering), loop("UNDO", kUndo), loop("WINDOW", kWindow),
};
// clang-format on

constexpr bool every_body_recorded() {
    for (int32_t b = 0; b < kBodies; ++b) {
        // Only a plain record counts, neither a loop command's nor one tied to a keyword. This is
        // what lets record_of find an answer for every body, whatever keyword was typed.
        bool found = false;
        for (const CommandRecord& r : kRecords)
            if (!r.loop && r.body == Body(b) && r.keyword.empty()) found = true;
        if (!found) return false;
    }
    return true;
}
// Checked while compiling: a body added to the table without a plain record stops the build here.
static_assert(every_body_recorded(), "a body of the keyword table has no record");

// Keywords may come padded with blanks at the end, which are dropped first: "MPT   " matches
// "MPT". Case and leading blanks still count.
bool keyword_is(std::string_view keyword, std::string_view form) {
    while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
    return keyword == form;
}

// The entry count a list's count item holds (or the compartment model's parameters).
int32_t list_entries(const ItemList& l) {
    // The model's count is brought into 0 to its capacity before use, unlike a count typed in an
    // item.
    if (l.counted_by == 0) return std::clamp<int32_t>(rtd::NP, 0, rtd::kMaxParameters);
    if (l.counted_by < 0) return l.most;
    // The number is passed on as typed and may be negative or above the list's most; declared_item
    // and items_used each deal with that.
    return ItemInt(l.counted_by);
}

// The choice is made from the items held at the moment, so the answer is valid only for the line
// now loaded. Rows are tried in order and the first match wins; no match gives null, and the fixed
// items stand alone.
const ItemVariant* variant_of(const CommandRecord& r) {
    for (const ItemVariant& v : r.variants) {
        int32_t n = 0;
        if (v.selector < 0) {
            const int32_t s = ItemInt(-v.selector);
            // The surface number is compared with the surfaces in use and the table's capacity
            // before NSFP is read. Any other number gives 0 corners, which the rows of kMsfCorners
            // do not contain.
            n = s >= 1 && s <= std::min<int32_t>(NSF, kMaxSurfaces) ? NSFP(s) : 0;
        } else {
            n = ItemInt(v.selector);
        }
        if (in_choices(n, v.values)) return &v;
    }
    return nullptr;
}

// The first spec that covers item k is returned, so overlapping specs in one table would hide the
// later one.
const ItemSpec* find_in(std::span<const ItemSpec> items, int32_t k) {
    for (const ItemSpec& s : items)
        if (k >= s.item && k <= s.last_item()) return &s;
    return nullptr;
}

} // namespace

std::span<const CommandRecord> command_records() { return kRecords; }

// MCT shows the two ways: typed as MPT it gives the record with that keyword, typed as MCT the
// plain one. Null is left only for a body without a plain record, which the static_assert rules
// out for the listed bodies.
const CommandRecord* record_of(Body body, std::string_view keyword) {
    const CommandRecord* any = nullptr;
    for (const CommandRecord& r : kRecords) {
        if (r.loop || r.body != body) continue;
        if (!r.keyword.empty()) {
            if (keyword_is(keyword, r.keyword)) return &r;
            // A record for another keyword must not become the fallback, so it is passed over.
            continue;
        }
        // The search goes on after a plain record is found, because a record for the typed keyword
        // may stand behind it, as MPT, MND and MRG stand behind MCT.
        if (any == nullptr) any = &r;
    }
    return any;
}

// Looks only at kvd's loop commands; the result is null when the keyword is none of them.
const CommandRecord* loop_record(std::string_view form) {
    for (const CommandRecord& r : kRecords)
        if (r.loop && keyword_is(form, r.keyword)) return &r;
    return nullptr;
}

// The variant is asked before the fixed items, so it can redeclare one of them, and the list comes
// last. The result points into the constant tables; null means that the record does not declare
// item k for the line as it stands.
const ItemSpec* declared_item(const CommandRecord& r, int32_t k) {
    if (const ItemVariant* v = variant_of(r))
        if (const ItemSpec* s = find_in(v->items, k)) return s;
    if (const ItemSpec* s = find_in(r.items, k)) return s;
    if (r.list == nullptr || k < r.list->from) return nullptr;
    const ItemList& l = *r.list;
    // A count beyond the most the command takes gives entries only where it is cut to them.
    int32_t entries = list_entries(l);
    // CURDEF with 12 points has a clamped count item and declares 8 entries. CTR with 50 curves
    // has none, so no list item is declared at all. A list without a count item, or ruled by the
    // model, also gets 0 when its count is too large.
    if (entries > l.most) {
        const ItemSpec* c = l.counted_by > 0 ? find_in(r.items, l.counted_by) : nullptr;
        entries = c != nullptr && (c->flags & kClamped) ? l.most : 0;
    }
    // A negative count, which PARDEF accepts, would otherwise put the end before the list's start.
    entries = std::max(entries, 0);
    const int32_t end = l.from + l.per * entries; // the first item after the list
    // Specs of an entry are numbered from 1 within the entry. In COMPAR, with three items each
    // from item 4, item 8 gives (8 - 4) % 3 + 1 = 2, the second column of the second pair.
    if (k < end) return find_in(l.entry, (k - l.from) % l.per + 1);
    // Items behind the entries are numbered from 1 as well: for three detectors end is 12, and
    // item 12 is the first of the tail.
    if (k < end + l.after) return find_in(l.tail, k - end + 1);
    return nullptr;
}

// Gives the number of the last item the command uses on this line, or -1 where the record cannot
// tell. A matching variant decides first, then the list, then the fixed count.
int32_t items_used(const CommandRecord& r) {
    if (const ItemVariant* v = variant_of(r); v != nullptr && v->count >= 0) return v->count;
    if (r.list != nullptr) {
        const ItemList& l = *r.list;
        if (l.counted_by < 0) return -1;
        const int32_t n = list_entries(l);
        // With a negative count only the items before the list are used, which is item 1 for
        // PARDEF.
        if (n < 0) return l.from - 1;
        // For DETDOF with 3 detectors this is 5 + 2 * 3 + 1 = 12. A count above the most is cut to
        // it here.
        return l.from - 1 + l.per * std::min<int32_t>(n, l.most) + l.after;
    }
    return r.count;
}

// Works from the record alone, not from the numbers on the line: the items of all variants and of
// the longest possible list are joined. An item that is text in one variant is thus marked for
// all. Bit 0 stands for item 1.
uint64_t items_read_as_text(const CommandRecord& r) {
    uint64_t bits = 0;
    // first is the item's place in the line. It differs from s.item inside a list, where a spec
    // counts from the start of its entry.
    const auto add = [&](const ItemSpec& s, int32_t first) {
        const bool text =
            s.kind == K::Text || s.kind == K::FileToRead || s.kind == K::FileToWrite ||
            (s.kind == K::Expression && s.what != "condition") || (s.flags & kByName) != 0;
        if (!text) return;
        // A run marks as many items as it spans, here too from first on and never past the line's
        // last item.
        for (int32_t k = first; k <= first + (s.last_item() - s.item) && k <= kMaxItems; ++k)
            bits |= bit(k);
    };
    for (const ItemSpec& s : r.items) add(s, s.item);
    for (const ItemVariant& v : r.variants)
        for (const ItemSpec& s : v.items) add(s, s.item);
    // A list's tail is not visited; the one tail declared here, the detectors' row option, is a
    // whole number. A tail holding text would have to be added.
    if (r.list != nullptr) {
        const ItemList& l = *r.list;
        for (const ItemSpec& s : l.entry)
            for (int32_t e = 0; e < l.most; ++e)
                if (l.from + e * l.per + s.item - 1 <= kMaxItems)
                    add(s, l.from + e * l.per + s.item - 1);
    }
    return bits;
}

// These words go into messages, such as the audit's "read as a whole number, declared value". Real
// and Given share one word, as do the two kinds of file.
std::string_view item_kind_name(ItemKind kind) {
    switch (kind) {
    case K::Node:
        return "node";
    case K::Element:
        return "element";
    case K::Point:
        return "point";
    case K::Curve:
        return "curve";
    case K::Surface:
        return "surface";
    case K::Volume:
        return "volume";
    case K::Contour:
        return "contour";
    case K::Function:
        return "function";
    case K::Column:
        return "column";
    case K::Row:
        return "row";
    case K::Dof:
        return "DOF kind";
    case K::EGroup:
        return "E-group";
    case K::MpGroup:
        return "MP-group";
    case K::RcGroup:
        return "RC-group";
    case K::FileToRead:
    case K::FileToWrite:
        return "file";
    case K::Expression:
        return "expression";
    case K::Text:
        return "text";
    case K::Real:
    case K::Given:
        return "value";
    // Reached by the kinds without a word of their own, such as Whole and Choice.
    default:
        return "item";
    }
}

// Used by the audit to judge a read through item_whole. Kinds not listed count as whole, groups,
// rows and DOF kinds among them, so a new kind that holds a real or a text has to be added to the
// list.
bool whole_kind(ItemKind kind) {
    switch (kind) {
    case K::Real:
    case K::Given:
    case K::FileToRead:
    case K::FileToWrite:
    case K::Expression:
    case K::Text:
        return false;
    default:
        return true;
    }
}

// Walks the words of choices from left to right and stops at the first that holds n. An empty list
// holds no number, and a word may be "<0", a single value or a range with both ends included.
bool in_choices(int32_t n, std::string_view choices) {
    size_t at = 0;
    while (at < choices.size()) {
        size_t end = choices.find(' ', at);
        if (end == std::string_view::npos) end = choices.size();
        const std::string_view r = choices.substr(at, end - at);
        // Steps over the blank; after the last word this lies beyond the end, and the loop stops.
        at = end + 1;
        if (r == "<0") {
            if (n < 0) return true;
            continue;
        }
        // The search starts at the second character, so a leading minus is read as a sign: "-3--1"
        // splits into -3 and -1, and "-3" alone has no dash.
        const size_t dash = r.find('-', 1);
        int32_t a = 0, b = 0;
        std::from_chars(r.data(), r.data() + (dash == std::string_view::npos ? r.size() : dash), a);
        // A single value is a range whose two ends are the same.
        b = a;
        if (dash != std::string_view::npos)
            std::from_chars(r.data() + dash + 1, r.data() + r.size(), b);
        if (n >= a && n <= b) return true;
    }
    return false;
}

} // namespace korvid::executor
