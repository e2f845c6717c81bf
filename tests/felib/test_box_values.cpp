// Values at a point through a small box file: a triangle and a square on a 4 x 2 x 1 grid.
#include "felib/box_values.hpp"

#include "../core/element_test_model.hpp"
#include "../platform/fio/temp_folder.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "geometry_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::felib;
using core::testing::activate;
using core::testing::add_element;
using test::message_count;
using test::MessageLog;

namespace {

constexpr int32_t kTemp = 1, kUx = 2, kVx = 9;

class BoxValues : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        clear_area();
        SETCOM();
        activate({kTemp, kVx});
        EGTAB(1, kEgEname) = 13;
        // Triangle 1-2-3 over x + y <= 2, square 2-4-5-6 over [2,4] x [0,2].
        const float xy[6][2] = {{0, 0}, {2, 0}, {0, 2}, {4, 0}, {4, 2}, {2, 2}};
        for (int32_t n = 1; n <= 6; ++n) {
            XND(n) = xy[n - 1][0], YND(n) = xy[n - 1][1];
            V3(LPU(kTemp) + n) = temp(XND(n), YND(n));
            V3(LPU(kVx) + n) = 10.0f * float(n);
        }
        ND = 6;
        add_element({1, 2, 3});
        add_element({2, 4, 5, 6});
        // Grid x 0..4 (4 boxes), y 0..2 (2), z -1..1 (1); box (2,2) holds no element.
        const float grid[3][3] = {{0, 4, 1}, {0, 2, 1}, {-1, 1, 2}};
        const int32_t counts[3] = {4, 2, 1};
        for (int32_t a = 0; a < 3; ++a) {
            for (int32_t k = 0; k < 3; ++k) setr(BOXGRID.word(4 * a + k + 1), grid[a][k]);
            BOXGRID(4 * a + 4) = counts[a];
        }
        ASSERT_TRUE(
            fio::open_direct(kBoxUnit, kBoxFile, fio::Status::Replace, kBoxRecordBytes).ok());
        const int32_t boxes[8] = {1, 1, 2, 2, 1, 0, 2, 2};
        for (int32_t r = 1; r <= 8; ++r)
            ASSERT_TRUE(fio::write_record(kBoxUnit, r, std::span(&boxes[r - 1], 1)).ok());
    }
    void TearDown() override {
        clear_area();
        TempFolder::TearDown();
    }
    static float temp(float x, float y) { return 1 + 2 * x + 3 * y; }
};

} // namespace

TEST_F(BoxValues, DofAtPoints) {
    struct Case {
        float x, y, z;
        int32_t kind, set, iel;
        float value;
    };
    const Case cases[] = {
        {0.5f, 0.25f, 0, kTemp, 3, 1, temp(0.5f, 0.25f)},  // linear in the triangle
        {1.9f, 0.1f, 0.7f, kTemp, 3, 1, temp(1.9f, 0.1f)}, // z plays no part there
        {4, 0, 0, kTemp, 3, 2, temp(4, 0)},                // on XMAX and on a node
        {3, 1, 0, kTemp, 3, 2, (temp(2, 0) + temp(4, 0) + temp(4, 2) + temp(2, 2)) / 4},
        {3, 1, 0, kVx, 3, 2, (20 + 40 + 50 + 60) / 4.0f},
        {3, 1, 0, kUx, 3, 2, 0},   // inactive kind: 0, element found
        {3, 1, 0, kTemp, 2, 2, 0}, // the results are all 0 here
        {5, 1, 0, kTemp, 3, 0, 0}, // outside the grid, and every element: said
        {3, 1, 1.5f, kTemp, 3, 2, temp(3, 1)}, // beyond the grid's z: z plays no part
    };
    MessageLog messages;
    for (const Case& c : cases) {
        int32_t iel = -7;
        float v = -7;
        DOFINT(c.kind, c.set, c.x, c.y, c.z, iel, v);
        EXPECT_EQ(iel, c.iel) << c.x << "," << c.y << "," << c.z;
        EXPECT_NEAR(v, c.value, 1e-5f) << c.x << "," << c.y << "," << c.z;
    }
    EXPECT_EQ(messages.lines().size(), 1u);
    EXPECT_EQ(message_count(" No element holds the point  5.0000E+00  1.0000E+00  0.0000E+00"), 1);

    // The square's own bilinear functions read its linear field exactly anywhere in it, and a
    // z offset plays no part in a flat element (inverse-distance weighting gave 8.5037 for 7.5
    // at (2.5, 0.5), and weighed the offset as length).
    int32_t iel;
    float v;
    DOFINT(kTemp, 3, 2, 0, 0.5f, iel, v);
    EXPECT_NEAR(v, temp(2, 0), 1e-5f);
    for (const auto& [x, y] : {std::pair{2.5f, 0.5f}, {3.9f, 1.7f}, {2.01f, 1.99f}}) {
        DOFINT(kTemp, 3, x, y, 0, iel, v);
        EXPECT_EQ(iel, 2);
        EXPECT_NEAR(v, temp(x, y), 2e-5f) << x << "," << y;
    }

    // A box without an element, and no element holding the point.
    DOFINT(kTemp, 3, 1.5f, 1.5f, 0, iel, v);
    EXPECT_EQ(iel, 0);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(message_count(" No element holds the point  1.5000E+00  1.5000E+00  0.0000E+00"), 1);
}

// A point on the model's boundary whose box centre lies outside the mesh (box (2,2), beyond the
// triangle's long side x + y = 2): DOF(), EPA() and the characteristics' velocities find the
// element whose own map holds it, to 1E-5 of its local coordinates whatever the boxes' size,
// and say that no element holds a point farther out. Before: 0 with " DOF not defined, use command ANALYS" for every such point, and
// points 2.8E-4 outside taken by a tolerance of the mesh's extent.
TEST_F(BoxValues, PointsOnTheBoundaryAreFoundByTheElementsOwnMap) {
    struct Case {
        float x, y;
        int32_t iel;
        BoxLookup how;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1, BoxLookup::Near},              // on the triangle's long side
        {1.000004f, 1.000004f, 1, BoxLookup::Near},    // 4E-6 of its local coordinates out
        {1.0001f, 1.0001f, 0, BoxLookup::NoElement},   // 1E-4 of them out: beyond it
        {1.5f, 1.5f, 0, BoxLookup::NoElement},         // well outside
        {1.2f, 0.8f, 1, BoxLookup::Holds},             // on the side, in a box of the triangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        MessageLog messages;
        int32_t iel = -7;
        float v = -7;
        DOFINT(kTemp, 3, c.x, c.y, 0, iel, v);
        EXPECT_EQ(iel, c.iel);
        EXPECT_EQ(last_box_lookup(), c.how);
        if (c.iel != 0) {
            EXPECT_NEAR(v, temp(c.x, c.y), 1e-4f);
            EXPECT_TRUE(messages.lines().empty());
        } else {
            EXPECT_EQ(v, 0.0f);
            EXPECT_EQ(message_count(" No element holds the point  " +
                                    std::string(c.x == 1.5f ? "1.5000E+00  1.5000E+00"
                                                            : "1.0001E+00  1.0001E+00") +
                                    "  0.0000E+00"),
                      1);
        }
        int32_t q = 1;
        while (epar_column(13, q) < 1) ++q;
        EPAINT(q, c.x, c.y, 0, iel, v);
        EXPECT_EQ(iel, c.iel);
        // The characteristics' velocities: the same element, its own functions.
        const int32_t kinds[2] = {kTemp, kVx};
        float two[2] = {-7, -7};
        DOFINV(2, kinds, 3, c.x, c.y, 0, iel, two);
        EXPECT_EQ(iel, c.iel);
        EXPECT_NEAR(two[0], c.iel != 0 ? temp(c.x, c.y) : 0.0f, 1e-4f);
    }
}

// A box file damaged after BOX wrote it: cut short, or a box naming an element the model does
// not have. The lookup says what is wrong with the file, not with the mesh.
TEST_F(BoxValues, ADamagedBoxFileIsSaidByWhatIsWrongWithIt) {
    int32_t iel = -7;
    float v = -7;
    const int32_t beyond = 77;
    ASSERT_TRUE(fio::write_record(kBoxUnit, 3, std::span(&beyond, 1)).ok());
    DOFINT(kTemp, 3, 2.5f, 0.5f, 0, iel, v);
    EXPECT_EQ(iel, 0);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(last_box_lookup(), BoxLookup::Unreadable);
    EXPECT_EQ(box_fault(), "$BRAXEL.BIN is damaged: box          3 names element         77, "
                           "and the model has      2; run BOX again");
    ASSERT_TRUE(fio::close_unit(kBoxUnit).ok());
    std::filesystem::resize_file(kBoxFile, 4 * kBoxRecordBytes);
    ASSERT_TRUE(open_box_file(kBoxUnit).ok());
    EPAINT(1, 3.5f, 1.5f, 0, iel, v);
    EXPECT_EQ(iel, 0);
    EXPECT_EQ(box_fault(), "$BRAXEL.BIN is damaged: it holds          4 boxes of the          8 "
                           "of its grid (     4 x     2 x     1); run BOX again");
    DOFINT(kTemp, 3, 0.5f, 0.25f, 0, iel, v); // box 1, still there
    EXPECT_EQ(iel, 1);
    EXPECT_TRUE(box_fault().empty());
}

TEST_F(BoxValues, SeveralKindsAndElementParameters) {
    const int32_t kinds[3] = {kVx, kUx, kTemp};
    float v[3];
    int32_t iel;
    DOFINV(3, kinds, 3, 3, 1, 0, iel, v);
    EXPECT_EQ(iel, 2);
    EXPECT_NEAR(v[0], 42.5f, 1e-5f);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_NEAR(v[2], temp(3, 1), 1e-5f);
    DOFINV(3, kinds, 3, 0, 2, 0, iel, v); // on node 3 of the triangle
    EXPECT_EQ(iel, 1);
    EXPECT_EQ(v[0], 30.0f);
    EXPECT_EQ(v[2], temp(0, 2));

    int32_t q = 1;
    while (epar_column(13, q) < 1) ++q;
    EPAR(2, epar_column(13, q)) = 7.5f;
    float e;
    EPAINT(q, 3.5f, 0.5f, 0, iel, e);
    EXPECT_EQ(iel, 2);
    EXPECT_EQ(e, 7.5f);
    EPAINT(q, 0.5f, 0.5f, 0, iel, e);
    EXPECT_EQ(iel, 1);
    EXPECT_EQ(e, 0.0f);
}

TEST_F(BoxValues, BoxingNotDoneIsSaidElevenTimes) {
    setr(BOXGRID.word(7), 0.0f); // DY
    MessageLog messages;
    const int32_t kinds[1] = {kTemp};
    for (int i = 0; i < 15; ++i) {
        float v = -7;
        int32_t iel = -7;
        DOFINV(1, kinds, 3, 3, 1, 0, iel, &v);
        EXPECT_EQ(iel, 0);
        EXPECT_EQ(v, 0.0f);
    }
    EXPECT_EQ(message_count(" DOFINV cartesian boxing must be performed"), 11);
    EXPECT_EQ(message_count(" DX= 0.100E+01 DY= 0.000E+00 DZ= 0.200E+01"), 11);
    EXPECT_EQ(messages.lines().size(), 22u);
}

// A grid with no box along an axis (from a run that made none) was never built either: the
// values are 0 and the boxing message says so, whatever the record number would have read.
TEST_F(BoxValues, GridWithoutBoxesIsSaidLikeOneNeverBuilt) {
    BOXGRID(4) = 0; // NX
    MessageLog messages;
    float v = -7;
    int32_t iel = -7;
    EPAINT(1, 1, 1, 0, iel, v);
    EXPECT_EQ(iel, 0);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(message_count(" EPAINT cartesian boxing must be performed"), 1);
}

TEST_F(BoxValues, DofFunctionOpensTheBoxFile) {
    MessageLog messages;
    fio::close_unit(kBoxUnit);
    int32_t iel;
    float v;
    DOFINT(kTemp, 3, 3, 1, 0, iel, v);
    EXPECT_EQ(iel, 2);
    EXPECT_NEAR(v, temp(3, 1), 1e-5f);
    DOFINT(kTemp, 3, 3, 1, 0, iel, v);
    EXPECT_EQ(message_count("  Warning: DOF function needs $BRAXEL.BIN opened"), 1);

    // Without the file every call warns, at most 11 times in all, and finds nothing.
    fio::close_unit(kBoxUnit, true);
    for (int i = 0; i < 15; ++i) {
        DOFINT(kTemp, 3, 3, 1, 0, iel, v);
        EXPECT_EQ(iel, 0);
        EXPECT_EQ(v, 0.0f);
    }
    EXPECT_EQ(message_count("  Warning: DOF function needs $BRAXEL.BIN opened"), 11);
    EXPECT_EQ(messages.lines().size(), 11u);
}
