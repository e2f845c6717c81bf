// Deletion of model entities with the renumbering of their references, duplicate removal,
// point merging and the name sort.
#include "geometry_fixture.hpp"

#include "executor/renumbering.hpp"

using namespace korvid;
using namespace korvid::core;
using namespace korvid::executor;

namespace {

// Small models are built straight into the shared model tables, a deletion, compression or merge
// is run on them, and the tables are read back to see that counts, references and attached values
// agree. Each entity gets values derived from its own number, so a value found at a new index
// tells which old entity moved there. Later steps within a test work on what the earlier ones
// left, so their expected numbers depend on the order.
class EntityDeletion : public test::GeometryTest {
  protected:
    // Nodes 1..n at x = node number, DOF kind 1 active with V1 = node number and IPU = -node.
    void nodes(int32_t n) {
        cmdline::ANASET(1);
        for (int32_t i = 1; i <= n; ++i) {
            XND(i) = float(i);
            V1(LPU(1) + i) = float(i);
            IPU(LPU(1) + i) = -i;
        }
        ND = n;
    }
    // Appends an element with these connectivity entries; its groups, inner node count and
    // third element parameter tell it apart.
    void element(std::initializer_list<int32_t> entries) {
        // LUE(e) is the offset just before the element's first entry, so the entries fill LUE(e)+1
        // to LUE(e+1). The first element has no predecessor to set its offset, hence the explicit
        // zero.
        const int32_t e = NE + 1;
        if (e == 1) LUE(1) = 0;
        int32_t k = LUE(e);
        for (int32_t n : entries) IUE(++k) = n;
        LUE(e + 1) = k;
        MUE(e) = int32_t(entries.size());
        MUX(e) = e;
        IEGE(e) = e, IRCE(e) = 10 + e, IMPE(e) = 20 + e;
        EPAR(e, 3) = 100.0f * float(e);
        NE = e;
    }
    static Ints entries(int32_t e) {
        Ints n;
        // The count is taken by size because MUE may carry a sign; the entries themselves are
        // returned with theirs.
        for (int32_t i = LUE(e) + 1; i <= LUE(e) + std::abs(MUE(e)); ++i) n.push_back(IUE(i));
        return n;
    }
};

TEST_F(EntityDeletion, NodesTakeTheirElementsAlong) {
    nodes(15);
    element({1, -2});
    element({9, 10});
    element({-13, 14});
    element({11, 15});
    element({14, 15});
    // Elements 2 (9,10) and 4 (11,15) touch the range and go. Nodes 13, 14 and 15 become 10, 11
    // and 12, so old elements 3 and 5 end as 2 and 3.
    run({"NDEL 10,12"});
    EXPECT_EQ(ND(), 12);
    ASSERT_EQ(NE(), 3);
    EXPECT_EQ(entries(1), (Ints{1, -2}));
    EXPECT_EQ(entries(2), (Ints{10, 11})) << "renumbered entries are stored positive";
    EXPECT_EQ(entries(3), (Ints{11, 12}));
    EXPECT_EQ((Ints{IEGE(2), IRCE(2), IMPE(2), MUX(2)}), (Ints{3, 13, 23, 3}));
    EXPECT_EQ((Ints{IEGE(3), MUX(3)}), (Ints{5, 5}));
    EXPECT_EQ(EPAR(3, 3), 500.0f);
    // This is the old LUE(6), after five elements of two entries. Three packed elements would end
    // at 6, so the entries in IUE were not moved together.
    EXPECT_EQ(LUE(4), 10) << "the end pointer moved down with the elements";
    // Coordinates, DOF codes and values follow the nodes.
    EXPECT_EQ(XND(10), 13.0f);
    EXPECT_EQ(V1(LPU(1) + 12), 15.0f);
    EXPECT_EQ(IPU(LPU(1) + 10), -13);
    EXPECT_EQ(XND(9), 9.0f);

    run({"EDEL 1,1"});
    ASSERT_EQ(NE(), 2);
    EXPECT_EQ(entries(1), (Ints{10, 11}));
    EXPECT_EQ(IEGE(1), 3);
    // Ranges outside the counts change nothing.
    run({"NDEL 3,2", "NDEL 0,1", "NDEL 12,13", "EDEL 1,3"});
    EXPECT_EQ(ND(), 12);
    EXPECT_EQ(NE(), 2);
}

TEST_F(EntityDeletion, UnusedNodesAreCompressedOut) {
    nodes(6);
    element({-1, 2});
    element({2, -4});
    // Nodes 3, 5 and 6 are in no element, so only node 4 moves, to 3; its entry -4 becomes 3 and
    // loses the sign.
    NCOMPRES();
    EXPECT_EQ(ND(), 3);
    EXPECT_EQ(entries(1), (Ints{-1, 2})) << "entries below every removed node keep their sign";
    EXPECT_EQ(entries(2), (Ints{2, 3}));
    EXPECT_EQ(XND(3), 4.0f);
    EXPECT_EQ(V1(LPU(1) + 3), 4.0f);
    NCOMPRES();
    EXPECT_EQ(ND(), 3);
}

TEST_F(EntityDeletion, CurvesAndTheirContours) {
    points({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    straight({{1, 2}, {2, 3}, {1, 2}, {3, 4}, {4, 1}});
    NCT = 2;
    NCRCT(1) = 3, ICRCT(1, 1) = 3, ICRCT(2, 1) = 5, ICRCT(3, 1) = 2;
    NCRCT(2) = 1, ICRCT(1, 2) = 4;
    NDIVCR(4) = 9;
    // Curve 3 repeats curve 1 (points 1-2), so its contour entry becomes 1, while 5 and 4 drop to
    // 4 and 3.
    run({"CRDEL 3,3"});
    EXPECT_EQ(NCR(), 4);
    EXPECT_EQ((Ints{ICRCT(1, 1), ICRCT(2, 1), ICRCT(3, 1)}), (Ints{1, 4, 2}))
        << "an entry of the deleted curve names the earlier identical curve";
    EXPECT_EQ(ICRCT(1, 2), 3);
    EXPECT_EQ(curve(3), (Ints{2, 3, 4, 0}));
    EXPECT_EQ(NDIVCR(3), 9);
    // Without an identical curve the entry keeps its number.
    run({"CRDEL 2,2"});
    // The kept 2 now names the former curve 3, from point 3 to 4.
    EXPECT_EQ(ICRCT(3, 1), 2);
    run({"CRDEL 1,9", "SFDEL 1,1"});
    EXPECT_EQ(NCR(), 3);
}

TEST_F(EntityDeletion, PointsTakeTheirCurvesSurfacesAndVolumesAlong) {
    points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}});
    straight({{1, 2}, {2, 3}, {4, 5}, {5, 6}});
    NSF = 3;
    KSF(1) = 4, IPSF(1, 1) = 2, IPSF(2, 1) = 3, IPSF(3, 1) = 5, IPSF(4, 1) = 4;
    KSF(2) = 3, IPSF(1, 2) = 4, IPSF(2, 2) = 5, IPSF(3, 2) = 6;
    KSF(3) = 3, IPSF(1, 3) = 1, IPSF(2, 3) = 4, IPSF(3, 3) = 6;
    NVL = 2;
    KVL(1) = 8;
    KVL(2) = 8;
    const int32_t second[8] = {9, 3, 4, 5, 6, 7, 8, 9};
    for (int32_t k = 1; k <= 8; ++k) IPVL(k, 1) = k, IPVL(k, 2) = second[k - 1];
    NDPT(3) = 33;
    // Curves 1 and 2, surface 1 and volume 1 use point 2; in the survivors every point number
    // above 2 drops by one.
    run({"PTDEL 2,2"});
    EXPECT_EQ(NPT(), 8);
    EXPECT_EQ(XPT(2), 2.0f);
    EXPECT_EQ(NDPT(2), 33);
    EXPECT_EQ(NCR(), 2);
    EXPECT_EQ(curve(1), (Ints{2, 3, 4, 0}));
    EXPECT_EQ(NSF(), 2);
    EXPECT_EQ(surface(1), (Ints{3, 4, 5}));
    EXPECT_EQ(surface(2), (Ints{1, 3, 5}));
    ASSERT_EQ(NVL(), 1) << "the volume on the deleted point went with it";
    EXPECT_EQ(volume(1), (Ints{8, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(EntityDeletion, DuplicatesAndMergedPoints) {
    points({{0, 0}, {1, 0}, {2, 0}});
    straight({{1, 2}, {2, 1}, {1, 2}});
    KCR(3) = 3, IPCR(3, 3) = 3;
    NDIVCR(2) = 7, GRADCR(2) = 2.0f;
    CRCOMP();
    EXPECT_EQ(NCR(), 2) << "a straight and a quadratic curve on the same ends are distinct";
    // Both values were set on curve 2, the reversed twin of curve 1, and must survive on the one
    // that remains.
    EXPECT_EQ((std::make_pair(NDIVCR(1), GRADCR(1))), (std::make_pair(7, 2.0f)));

    // Surfaces of one kind on the same points, in any order.
    NSF = 3;
    KSF(1) = 3, IPSF(1, 1) = 1, IPSF(2, 1) = 2, IPSF(3, 1) = 3;
    KSF(2) = 4, IPSF(1, 2) = 3, IPSF(2, 2) = 2, IPSF(3, 2) = 1, IPSF(4, 2) = 1;
    KSF(3) = 3, IPSF(1, 3) = 3, IPSF(2, 3) = 1, IPSF(3, 3) = 2;
    SFCOMP();
    // Surfaces 1 and 3 match as sets of points; surface 2 differs in KSF and stays.
    EXPECT_EQ(NSF(), 2);

    // Merging: a box of half-width TOL, strict.
    points({{0, 0}, {0.0005f, 0}, {0.001f, 0}, {5, 5}});
    straight({{2, 3}, {1, 3}, {3, 4}});
    NSF = 1;
    KSF(1) = 3, IPSF(1, 1) = 4, IPSF(2, 1) = 2, IPSF(3, 1) = 3;
    NVL = 1;
    KVL(1) = 8;
    for (int32_t k = 1; k <= 8; ++k) IPVL(k, 1) = k <= 4 ? k : 1;
    // Point 2 lies 0.0005 from point 1 and merges into it. Point 3 lies exactly TOL away, so it
    // stays and becomes 2, although it was within TOL of the merged point.
    PMERGE(0.001f);
    EXPECT_EQ(NPT(), 3);
    EXPECT_EQ(XPT(2), 0.001f);
    EXPECT_EQ(NCR(), 2) << "curves 2-3 and 1-3 became the same";
    EXPECT_EQ(curve(1), (Ints{2, 1, 2, 0}));
    EXPECT_EQ(curve(2), (Ints{2, 2, 3, 0}));
    EXPECT_EQ(surface(1), (Ints{3, 1, 2}));
    EXPECT_EQ(volume(1), (Ints{1, 1, 2, 3, 1, 1, 1, 1}));
}

TEST(NameSort, AscendingAndStable) {
    const char names[] = "B       A       C       A       ";
    int32_t idx[4];
    // Names are fields of eight characters and idx receives numbers counted from 1. With a count
    // of 3 the fourth name is ignored.
    SORTNUM(3, names, idx);
    EXPECT_EQ((std::vector<int32_t>(idx, idx + 3)), (std::vector<int32_t>{2, 1, 3}));
    SORTNUM(4, names, idx);
    // The two equal names keep their input order, 2 before 4.
    EXPECT_EQ((std::vector<int32_t>(idx, idx + 4)), (std::vector<int32_t>{2, 4, 1, 3}));
}

} // namespace
