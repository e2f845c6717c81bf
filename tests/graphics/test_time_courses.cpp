// Time courses from the result histories: what is stored, the snapshot schedule, picking limits
// and the failures.
#include "curves_fixture.hpp"
#include "graphics/time_courses.hpp"

#include "core/model_area.hpp"

#include <deque>
#include <sstream>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

using core::MOP;

// Three nodes, two elements, TEMP and UX active; job "TEST".
class TimeCourses : public CurvesTest {
  protected:
    void SetUp() override {
        CurvesTest::SetUp();
        core::ProblemName.set("TEST");
        core::ND = 3;
        core::NE = 2;
        core::NJ = 2;
        for (int k = 1; k <= core::kDofSlots; ++k) core::LPU(k) = -1;
        core::JPU(1) = 1, core::JPU(2) = 2;
        core::LPU(1) = 0, core::LPU(2) = core::kMaxNodes;
        core::AnalysisKind = 2;
        core::STEP = 30;
        // Element 1 of kind 1 with three parameters, EQ (6) in column 2; element 2 of kind 2
        // with two parameters and no EQ.
        core::IEGE(1) = 1, core::IEGE(2) = 2;
        core::EGTAB(1, 1) = 1, core::EGTAB(2, 1) = 2;
        core::NEPK(1) = 3, core::NEPK(2) = 2;
        for (int p = 1; p <= 28; ++p) core::KNEP(1, p) = -1, core::KNEP(2, p) = -1;
        core::KNEP(1, 6) = 2;
        CurveLinks& l = curve_links();
        l.DIAP = [this](int32_t, std::string_view cmd, int32_t& st) {
            prompted = std::string(cmd);
            core::ItemInt(1) = answer;
            st = 0;
        };
        auto pick = [this](int32_t& N, int32_t& B) {
            ++picks;
            N = clicks.empty() ? 0 : clicks.front();
            B = clicks.empty() ? 2 : 1;
            if (!clicks.empty()) clicks.pop_front();
        };
        l.NIDENT = pick;
        l.EIDENT = pick;
        l.set_time_course_flag = [this](int32_t k, int32_t f) { flags[k] = f; };
        l.GMFECTR = [this](const FieldPicture& p, const float*, const float*, const float* V,
                           int32_t) {
            snapshots.push_back(
                {p.IFLAG, std::string(p.TITLE.substr(0, size_t(p.NCH))), V[0], p.VMIN, p.VMAX});
        };
        l.GPIPE = [this](int32_t IE, int32_t, int32_t, int32_t KDOF, int32_t ISET, float, float,
                         int32_t, int32_t) { pipes.push_back(IE * 1000 + KDOF * 10 + ISET); };
    }

    // <job>.OUT: `steps` steps; node n of step s has TEMP = 10 s + n (n = 1 constant when
    // `flat` names the step) and UX = -s; the last step cut after `cut` nodes when cut > 0.
    static std::string history(int steps, int cut = 0, int flat = -1) {
        std::ostringstream o;
        o << " DOF history\n";
        for (int s = 0; s < steps; ++s) {
            o << s * 0.5 << " 0.5 0 0 0 0 0 0 0\n  NODE TEMP UX\n";
            const int nodes = (cut > 0 && s == steps - 1) ? cut : 3;
            for (int n = 1; n <= nodes; ++n)
                o << n << " " << (s == flat ? 1.0 : 10.0 * s + n) << "\n   " << -s << "\n";
        }
        return o.str();
    }

    struct Snapshot {
        int flag;
        std::string title;
        float first, vmin, vmax;
    };
    int answer = 1, picks = 0;
    std::string prompted;
    std::deque<int32_t> clicks;
    int flags[11] = {};
    std::vector<Snapshot> snapshots;
    std::vector<int> pipes;
};

TEST_F(TimeCourses, DofCoursesOfPickedNodesGoIntoTheMatrix) {
    put("TEST.OUT", history(4, 2));
    clicks = {3, 1};
    MOP(4, 2) = 99.0f;
    int32_t IKEY = 2;
    run_program([&] {
        open_picture_windows();
        GRATN(IKEY);
    });
    EXPECT_EQ(prompted, "GRATIM");
    EXPECT_EQ(IKEY, 1);
    EXPECT_EQ(core::NTC, 3); // the cut fourth step is dropped
    for (int r = 1; r <= 3; ++r) {
        EXPECT_FLOAT_EQ(MOP(r, 1), (r - 1) * 0.5f);
        EXPECT_FLOAT_EQ(MOP(r, 2), 10.0f * (r - 1) + 3);
        EXPECT_FLOAT_EQ(MOP(r, 3), 10.0f * (r - 1) + 1);
    }
    EXPECT_EQ(MOP(4, 2), 99.0f);
    EXPECT_EQ(core::ITC(2), 3);
    EXPECT_EQ(core::ITC(3), 1);
    EXPECT_EQ(core::QTC(1), 1);
    EXPECT_EQ(core::QTC(2), 2);
    EXPECT_EQ(core::QTC(3), 2);
    EXPECT_EQ(core::QTC(4), 0);
    EXPECT_EQ(flags[2], 2);
    EXPECT_EQ(flags[3], 2);
    EXPECT_EQ(flags[4], 0);
    // V3 holds every active kind of the last step read (node 3 of the cut step kept its value),
    // V2 that step's values of the chosen kind.
    EXPECT_FLOAT_EQ(core::V3(1), 31.0f);
    EXPECT_FLOAT_EQ(core::V3(core::kMaxNodes + 1), -3.0f);
    EXPECT_FLOAT_EQ(core::V3(3), 23.0f);
    EXPECT_FLOAT_EQ(core::V2(2), 32.0f);
    EXPECT_FLOAT_EQ(core::V2(3), 23.0f);
    EXPECT_EQ(core::V2(core::kMaxNodes + 1), 0.0f);
    ASSERT_GE(console->lines.size(), 2u);
    EXPECT_EQ(console->lines[0], " Selected nodes:     3     1");
    EXPECT_EQ(console->lines[2], " Reading data TEST.OUT time= 0.000E+00");
}

TEST_F(TimeCourses, SnapshotsAtTheFirstThreeStepsAndEveryNskipth) {
    // STEP 30, structure 2: NSKIP 6; 26 steps give snapshots at IT 0, 1, 2, 6, 12, 18, 24;
    // step 13 (IT 12) is flat and gets none.
    put("TEST.OUT", history(26, 0, 12));
    clicks = {2};
    int32_t IKEY = 1;
    run_program([&] {
        open_picture_windows();
        GRATN(IKEY);
    });
    ASSERT_EQ(snapshots.size(), 6u);
    const float firsts[] = {1, 11, 21, 61, 181, 241};
    for (size_t i = 0; i < snapshots.size(); ++i) EXPECT_FLOAT_EQ(snapshots[i].first, firsts[i]);
    EXPECT_EQ(snapshots[0].flag, -1);
    EXPECT_EQ(snapshots[1].flag, 0);
    EXPECT_EQ(snapshots[0].title, " TIME:       0.");
    EXPECT_FLOAT_EQ(snapshots[3].vmin, 61.0f);
    EXPECT_FLOAT_EQ(snapshots[3].vmax, 63.0f);
    EXPECT_EQ(core::NTC, 26);
    EXPECT_FLOAT_EQ(MOP(13, 2), 1.0f);
}

TEST_F(TimeCourses, PipeNetworkSnapshotsColourEveryElement) {
    core::AnalysisKind = 1;
    core::STEP = 10; // NSKIP 2
    put("TEST.OUT", history(4));
    clicks = {1};
    int32_t IKEY = 1;
    run_program([&] {
        open_picture_windows();
        GRATN(IKEY);
    });
    // IT 0, 1 and 2 (IT 3 is not a multiple of 2): three snapshots of two elements each.
    EXPECT_EQ(pipes, (std::vector<int>{1012, 2012, 1012, 2012, 1012, 2012}));
    EXPECT_TRUE(snapshots.empty());
}

TEST(TimeCourseInterval, FollowsTheRunsStepCount) {
    EXPECT_EQ(snapshot_interval(2, 30), 6);
    EXPECT_EQ(snapshot_interval(2, 10), 5);
    EXPECT_EQ(snapshot_interval(1, 100), 5);
    EXPECT_EQ(snapshot_interval(1, 10), 2);
    EXPECT_EQ(snapshot_interval(3, 0), 5);
}

TEST_F(TimeCourses, NinePicksAtMostAndNoneEndsBeforeTheFile) {
    put("TEST.OUT", history(2));
    clicks = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1};
    int32_t IKEY = 1;
    run_program([&] {
        open_picture_windows();
        GRATN(IKEY);
        EXPECT_EQ(picks, 9);
        EXPECT_EQ(core::ITC(10), 3);
        // Nothing picked: the history is not read.
        core::NTC = 0;
        picks = 0;
        clicks.clear();
        GRATN(IKEY);
        EXPECT_EQ(picks, 1);
        EXPECT_EQ(core::NTC, 0);
    });
}

TEST_F(TimeCourses, ElementParameterCoursesAndKindsWithoutTheParameter) {
    std::ostringstream o;
    o << "EPAR history\n";
    for (int s = 0; s < 3; ++s)
        o << s << " 1.0\n names\n1 " << s << " " << 5 * s << "\n 7\n2 " << 100 + s << " 8\n";
    put("TEST.TEP", o.str());
    clicks = {1, 2};
    answer = 6;
    MOP(1, 3) = 42.0f;
    int32_t IKEY = 1;
    run_program([&] {
        open_picture_windows();
        GRATE(IKEY);
    });
    EXPECT_EQ(prompted, "GRATEL");
    EXPECT_EQ(IKEY, 6);
    EXPECT_EQ(core::NTC, 3);
    for (int r = 1; r <= 3; ++r) EXPECT_FLOAT_EQ(MOP(r, 2), 5.0f * (r - 1));
    EXPECT_EQ(MOP(1, 3), 42.0f); // element 2's kind has no EQ
    EXPECT_EQ(core::QTC(3), 2);
    EXPECT_FLOAT_EQ(core::EPAR(1, 3), 7.0f);
    EXPECT_FLOAT_EQ(core::EPAR(2, 1), 102.0f);
}

TEST_F(TimeCourses, RefusedIndexMissingFileAndInactiveKind) {
    int32_t IKEY = 1;
    run_program([&] {
        open_picture_windows();
        answer = 29;
        GRATE(IKEY);
        ASSERT_EQ(console->lines.size(), 1u);
        EXPECT_EQ(console->lines[0],
                  " wrong index of element parameter    29 (should be from 1 to 28)");
        EXPECT_EQ(IKEY, 1);
        EXPECT_EQ(picks, 0);
        answer = 31;
        GRATN(IKEY);
        EXPECT_EQ(picks, 0);
        // UZ is not active: no column in the value sets.
        answer = 4;
        GRATN(IKEY);
        EXPECT_EQ(picks, 0);
        EXPECT_EQ(console->lines.back(), " Warning: undefined DOF (change kind of analysis)");
        // No history: nothing stored.
        answer = 1;
        clicks = {1};
        GRATN(IKEY);
        EXPECT_EQ(core::NTC, 0);
        EXPECT_FALSE(fio::is_open(3));
    });
}

} // namespace
