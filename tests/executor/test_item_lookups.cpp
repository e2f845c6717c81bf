// Every command that looks up a point, curve, surface, volume, contour, node, element, DOF kind
// or group says an item that names nothing: one line on the console and in the listing with
// the keyword, the item and what the model has, counted as a fault; the model stays as it was.
#include "mesh_fixture.hpp"

#include "core/command_faults.hpp"
#include "executor/geometry_bodies.hpp"

using namespace korvid;
using namespace korvid::core;

namespace {

// Runs command lines on a model of one unit square. The ranges quoted in the expected messages,
// such as points 1 to 4 and surface 1 only, come from that square, so a different shape in SetUp
// changes the texts the tests must look for.
class ItemLookups : public test::MeshTest {
  protected:
    void SetUp() override {
        MeshTest::SetUp();
        executor::install_geometry_bodies();
        unit_square();
    }
    // What the commands could change.
    static std::vector<int32_t> model() {
        // The snapshot covers only what is listed here, and a command that writes to some other
        // table would pass the comparison unnoticed. The (1) entries watch just the first place of
        // their tables.
        std::vector<int32_t> m = {NPT, NCR, NSF, NVL,     NCONT,   ND,      NE,
                                  NEG, NRC, NMP, IEGE(1), IRCE(1), IMPE(1), NTC};
        // The walk takes each DOF slot at the square's nodes 1 to 4. An index of 0 means the pair
        // has no DOF and is skipped, so IPU is never read at 0. A DOF gained or lost alters the
        // vector's length, which also makes two snapshots unequal.
        for (int32_t k = 1; k <= kDofSlots; ++k)
            for (int32_t n = 1; n <= 4; ++n)
                if (const int32_t i = dof_index(k, n)) m.push_back(IPU(i));
        return m;
    }
};

// All lines run one after another on the same model, with no new SetUp between them. That works
// because each must leave the model as it found it: if one made a point, a later message would no
// longer say "points 1 to 4". When several cases fail, look at the first one.
TEST_F(ItemLookups, AnItemThatNamesNothingIsSaidCountedAndChangesNothing) {
    const struct {
        const char* line;
        const char* said;
    } cases[] = {
        {"NFCT 3,1,-1,5", " NFCT: item 1 (3) names no contour; a contour (1 to 10) is made by CTR"},
        {"NFPT 9,1,-1,5", " NFPT: item 1 (9) names no point; the model has points 1 to 4"},
        {"NFSF -2,1,-1,5", " NFSF: item 1 (-2) names no surface; the model has surface 1 only"},
        {"INITIA 31,0", " INITIA: item 1 (31) names no DOF kind; DOF kinds are 1 to 30"},
        {"INI HT,0", " INI: item 1 (HT) names no DOF kind of the analysis; use command ANALYSIS"},
        {"MOFE 1,6", " MOFE: item 2 (6) names no element parameter column; element parameter "
                     "columns are 1 to 5"},
        {"CTR 11,1,1", " CTR: item 1 (11) names no contour; contours are 1 to 10: nothing is "
                       "defined"},
        {"CRN 301,3", " CRN: item 1 (301) names no curve; curves are 1 to 300: nothing is set"},
        {"ARC 0,9,1,90,2", " ARC: item 2 (9) names no point; the model has points 1 to 4"},
        {"PTCR2 1,9", " PTCR2: item 2 (9) names no curve; the model has curves 1 to 4"},
        {"SFCR 2,1,9", " SFCR: item 3 (9) names no curve; the model has curves 1 to 4: nothing "
                       "is made"},
        {"VL8PT 11,1,2,3,4,1,2,3,4", " VL8PT: item 1 (11) names no volume; volumes are 1 to 10: "
                                     "nothing is made"},
        {"VLSF 1,1,5", " VLSF: item 3 (5) names no surface; the model has surface 1 only: "
                       "nothing is made"},
        {"MCR 9,2,1,2,0,9,1", " MCR: item 1 (9) names no curve; the model has curves 1 to 4: "
                              "nothing is meshed"},
        {"MVL 1,1,1,1,1,1,1,8,1,1,0", " MVL: item 1 (1) names no volume; the model has no "
                                      "volumes: it is skipped"},
        {"MCR4 9,1,1,1", " MCR4: item 1 (9) names no curve; the model has curves 1 to 4: nothing "
                         "is made"},
        {"ATTACH 9,0.1", " ATTACH: item 1 (9) names no curve; the model has curves 1 to 4: no "
                         "node is moved"},
        {"ERMOD 0,9,1,2,2,2", " ERMOD: item 2 (9) names no point; the model has points 1 to 4: "
                              "no element is changed"},
        {"ERMEL 1,9,2,2", " ERMEL: item 2 (9) names no E-group; E-groups are 1 to 8: no element "
                          "is changed"},
        {"ERMSF 1,2,2,6", " ERMSF: item 4 (6) names no MP-group; MP-groups are 1 to 5: no "
                          "element is changed"},
        {"ACTSET 5,1", " ACTSET: item 1 (5) names no group kind; group kinds are 1 to 3: 1 "
                       "E-groups, 2 MP-groups, 3 RC-groups: nothing is set"},
        {"RCEPUM 9,1,1,1,1", " RCEPUM: item 1 (9) names no element; the model has element 1 only"},
        {"RCSTUB 9,1", " RCSTUB: item 1 (9) names no E-group; E-groups are 1 to 8: nothing is "
                       "defined"},
        {"INTGSF 5,1", " INTGSF: item 1 (5) names no surface; the model has surface 1 only"},
        {"FUNVAL 3*X,1", " FUNVAL: item 1 (3*X) names no variable; nothing is assigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Taken anew for each line, so that a change is reported under the line that caused it and
        // not under those after it.
        const std::vector<int32_t> before = model();
        // The count runs on from line to line, so only its growth is tested. A line may count more
        // than one fault and still pass.
        const int32_t faults = fault_count();
        run(c.line);
        EXPECT_GT(fault_count(), faults);
        EXPECT_TRUE(console->has(c.said)) << console->lines.back();
        EXPECT_TRUE(listing->has(c.said));
        EXPECT_EQ(model(), before);
    }
}

// What a command takes instead of a point or group it cannot have is said with it; the same
// fault within one line is said once (a contour of many curves, a function at every node).
TEST_F(ItemLookups, WhatIsTakenInsteadIsSaidOncePerLine) {
    // Here the model does change: point 9 is beyond the last point, 4, so curve 5 is made from
    // point 1 to point 4, and both ends are read back from ICR below.
    run("CR2PT 5,1,9");
    EXPECT_EQ(console->lines.back(), " CR2PT: item 3 (9) names no point; the model has points 1 "
                                     "to 4: point 4 is taken");
    EXPECT_EQ((std::vector<int32_t>{ICR(1, 5), ICR(2, 5)}), (std::vector<int32_t>{1, 4}));
    // Group 20 is above the highest RC-group, 15, and that highest one is taken.
    run("RCHEX 20,2.5,300");
    EXPECT_EQ(console->lines.back(), " RCHEX: item 1 (20) names no RC-group; RC-groups are 1 to "
                                     "15: RC-group 15 is taken");
    run("CTR 2,3,1,2,3");
    // Emptied after CTR so that the list holds only what NFCT says. The whole list is then
    // compared with a single line, so a repeat of the message for another curve of contour 2 would
    // fail, where a look at the last line would not show it.
    console->lines.clear();
    run("NFCT 2,HT,-1,5");
    EXPECT_EQ(console->lines, (std::vector<std::string>{" NFCT: item 2 (HT) names no DOF kind of "
                                                        "the analysis; use command ANALYSIS"}));
}

} // namespace
