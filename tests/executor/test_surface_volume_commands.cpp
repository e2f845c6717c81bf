// Surfaces from points and from two curves, volumes from points, by extrusion and between two
// surfaces, with their faces.
#include "geometry_fixture.hpp"

#include <algorithm>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::executor;

namespace {

class SurfaceVolumeCommands : public test::GeometryTest {
  protected:
    // The unit square at z = 0 as points 1-4, its edge middles as points 5-8.
    void square() {
        points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}});
    }
};

TEST_F(SurfaceVolumeCommands, SurfacesByPointsMakeTheirEdgesOnce) {
    square();
    run({"SF4PT 1,1,2,3,4"});
    EXPECT_EQ(NSF(), 1);
    EXPECT_EQ(surface(1), (Ints{1, 2, 3, 4}));
    ASSERT_EQ(NCR(), 4);
    EXPECT_EQ(curve(1), (Ints{2, 1, 2, 0}));
    EXPECT_EQ(curve(4), (Ints{2, 4, 1, 0}));
    run({"S4P 2,2,5,6,3"});
    EXPECT_EQ(NCR(), 7) << "the edge 3-2 is curve 2 already";
    EXPECT_EQ(curve(7), (Ints{2, 6, 3, 0}));
    NCR = 0;
    run({"SF6PT 3,1,2,3,5,6,7"});
    EXPECT_EQ(surface(3), (Ints{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ((std::vector<Ints>{curve(1), curve(2), curve(3)}),
              (std::vector<Ints>{{3, 1, 2, 5}, {3, 2, 3, 6}, {3, 3, 1, 7}}));
    NCR = 0;
    run({"SF3PT 4,1,2,3", "SF8PT 5,1,2,3,4,5,6,7,8"});
    EXPECT_EQ(NCR(), 3 + 4);
    EXPECT_EQ(surface(5), (Ints{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(curve(7), (Ints{3, 4, 1, 8}));
    EXPECT_EQ(plots().back(), "PLOTSF(5,1)");
    // Surfaces need room for four more curves and a number 1..100.
    NCR = 297;
    run({"SF4PT 6,1,2,3,4", "SF4PT 101,1,2,3,4"});
    EXPECT_EQ(NSF(), 5);
}

TEST_F(SurfaceVolumeCommands, SurfaceFromTwoCurves) {
    square();
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> curves;
        const char* listing;
    };
    const Case cases[] = {
        {"intersecting",
         {{1, 2}, {1, 4}, {2, 3}, {4, 3}},
         " Surface  1 from intersecting CR  1  2  3  4"},
        {"opposite", {{1, 2}, {4, 3}, {1, 4}, {2, 3}}, " Surface  1 from PARALEL CR  1  2  3  4"},
        {"opposite reversed",
         {{1, 2}, {3, 4}, {1, 4}, {2, 3}},
         " Surface  1 from PARALEL CR  1  2  3  4"},
    };
    for (const Case& c : cases) {
        NSF = 0;
        listing->lines.clear();
        straight({c.curves[0], c.curves[1], c.curves[2], c.curves[3]});
        run({"SFCR 1,1,2"});
        EXPECT_EQ(NSF(), 1) << c.what;
        EXPECT_EQ(surface(1), (Ints{1, 2, 3, 4})) << c.what;
        EXPECT_EQ(listing->lines, Lines{c.listing}) << c.what;
    }
    // Four quadratic curves give an 8-point surface with their middles.
    straight({{1, 2}, {1, 4}, {2, 3}, {4, 3}});
    const int32_t middles[] = {5, 8, 6, 7};
    for (int32_t c = 1; c <= 4; ++c) KCR(c) = 3, IPCR(3, c) = middles[c - 1];
    run({"SFCR 2,1,2"});
    EXPECT_EQ(surface(2), (Ints{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SurfaceVolumeCommands, SurfaceFromCurvesThatCannotBeClosed) {
    square();
    straight({{1, 2}, {3, 4}});
    run({"SFCR 1,1,2", "SFCR 1,1,9", "SFCR 0,1,2"});
    // Curve 3 joins the starts of 1 and 2 but nothing joins their ends, and nothing closes 1 and 3.
    straight({{1, 2}, {3, 4}, {1, 3}});
    run({"SFCR 1,1,3", "SFCR 7,1,2"});
    EXPECT_EQ(NSF(), 0);
    // Each line of the listing is followed by what is missing; a curve or surface that is not
    // there is said as such.
    EXPECT_EQ(listing->lines,
              (Lines{" UNABLE TO CREATE SURFACE from two parallel curves    1    2",
                     " SFCR: no surface: curves 1 and 2 share no end, and no curve joins point 1 "
                     "(the start of curve 1) to point 3 or point 4 (the ends of curve 2): a side "
                     "is missing",
                     " SFCR: item 3 (9) names no curve; the model has curves 1 to 2: nothing is "
                     "made",
                     " SFCR: item 1 (0) names no surface; surfaces are 1 to 100: nothing is made",
                     " UNABLE TO CREATE SURFACE from two intersecting curves:    1    3",
                     " SFCR: no surface: curves 1 and 3 meet at point 1, and no point is joined "
                     "by curves to point 2 and to point 3: the two sides that close the surface "
                     "are missing",
                     " UNABLE TO CREATE SURFACE    7",
                     " SFCR: no surface: no curve joins point 2 (the end of curve 1) to point 4 "
                     "(of curve 2): a side is missing"}));
    EXPECT_EQ(std::count(messages().begin(), messages().end(), "4:Try: TOL=TOL*100 and PMERGE"), 3);
}

TEST_F(SurfaceVolumeCommands, VolumesByExtrusion) {
    square();
    run({"SF8PT 1,1,2,3,4,5,6,7,8", "SFEXTR 1,1,0,0,2"});
    EXPECT_EQ(NPT(), 20) << "12 new points";
    EXPECT_EQ(NVL(), 1);
    const Ints v = volume(1);
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ((Ints{v[0], v[1], v[2], v[3], v[8], v[9], v[10], v[11]}),
              (Ints{1, 2, 3, 4, 5, 6, 7, 8}));
    // Corner 3 and its column: top corner, half-way point, and the top middle of edge 3-4.
    EXPECT_EQ((std::vector<float>{XPT(v[6]), YPT(v[6]), ZPT(v[6])}), (std::vector<float>{1, 1, 2}));
    EXPECT_EQ(ZPT(v[18]), 1.0f);
    EXPECT_EQ((std::vector<float>{XPT(v[14]), ZPT(v[14])}), (std::vector<float>{0.5f, 2}));
    EXPECT_EQ(NSF(), 6) << "the bottom face is the extruded surface";
    EXPECT_EQ(surface(2), (Ints{v[4], v[5], v[6], v[7], v[12], v[13], v[14], v[15]}));
    EXPECT_EQ(plots(), (Lines{"PLOTSF(1,1)", "PLOTVL(1,1)", "PLOTVL(1,2)"}));

    // A four-point surface: an 8-point volume.
    run({"SF4PT 7,1,2,3,4", "SFEX 2,7,0,0,-1"});
    EXPECT_EQ(NPT(), 24);
    EXPECT_EQ(volume(2), (Ints{1, 2, 3, 4, 21, 22, 23, 24}));
    EXPECT_EQ(surface(8), (Ints{21, 22, 23, 24}));
    EXPECT_EQ(surface(9), (Ints{1, 2, 22, 21}));
    EXPECT_EQ(NSF(), 12);
}

TEST_F(SurfaceVolumeCommands, VolumesRefusedOrWithoutFaces) {
    square();
    run({"SF3PT 1,1,2,3", "SFEXTR 1,1,0,0,1"});
    EXPECT_EQ(NSF(), 1) << "a triangle extrudes to nothing: no faces of no points";
    EXPECT_EQ(NPT(), 8);
    EXPECT_EQ(KVL(1), 0);
    run({"SFEXTR 0,1,0,0,1", "SFEXTR 11,1,0,0,1", "SFEXTR 1,2,0,0,1"});
    EXPECT_EQ(NSF(), 1);
    // Points that would not fit: nothing at all.
    run({"SF4PT 2,1,2,3,4"});
    NPT = 297;
    run({"SFEXTR 2,2,0,0,1"});
    EXPECT_EQ(NPT(), 297);
    EXPECT_EQ(NVL(), 1);
    EXPECT_TRUE(console->has("MAX.POINT="));
    // Faces that would not fit: those that fit, and a message.
    NPT = 8;
    for (int32_t s = 3; s <= 97; ++s) KSF(s) = 3, IPSF(1, s) = IPSF(2, s) = IPSF(3, s) = 1000 + s;
    NSF = 97;
    run({"SFEXTR 3,2,0,0,1"});
    EXPECT_EQ(NSF(), kMaxSurfaces);
    EXPECT_EQ(surface(98), (Ints{9, 10, 11, 12}));
    EXPECT_TRUE(console->has("MAX.SURFACE="));
    // Volume from points: no faces.
    run({"VL8PT 4,1,2,3,4,5,6,7,8", "V8P 11,1,2,3,4,5,6,7,8"});
    EXPECT_EQ(NVL(), 4);
    EXPECT_EQ(volume(4), (Ints{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(plots().back(), "PLOTVL(4,1)");
}

TEST_F(SurfaceVolumeCommands, VolumeBetweenTwoSurfaces) {
    square();
    for (int32_t p = 1; p <= 8; ++p) XPT(p + 8) = XPT(p), YPT(p + 8) = YPT(p), ZPT(p + 8) = 3.0f;
    NPT = 16;
    run({"SF4PT 1,1,2,3,4", "SF4PT 2,9,10,11,12", "VLSF 1,1,2"});
    EXPECT_EQ(volume(1), (Ints{1, 2, 3, 4, 9, 10, 11, 12}));
    EXPECT_EQ(NSF(), 6);
    EXPECT_EQ(plots().back(), "PLOTVL(1,2)");
    run({"SF8PT 7,1,2,3,4,5,6,7,8", "SF8PT 8,9,10,11,12,13,14,15,16"});
    NSF = 8;
    run({"VLSF 2,7,8"});
    ASSERT_EQ(KVL(2), 20);
    EXPECT_EQ(NPT(), 20);
    EXPECT_EQ(volume(2)[16], 17);
    EXPECT_EQ((std::vector<float>{XPT(17), YPT(17), ZPT(17)}), (std::vector<float>{0, 0, 1.5f}));
    EXPECT_EQ(NSF(), 12);
    run({"VLSF 3,1,8"});
    EXPECT_EQ(messages(), Lines{"4:Incompatible surfaces"});
    EXPECT_EQ(NVL(), 3) << "the volume count is raised all the same";
    EXPECT_EQ(KVL(3), 0);
}

} // namespace
