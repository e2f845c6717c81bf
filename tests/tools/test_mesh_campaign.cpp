// Regions of the kinds users draw (tube bundles, spirals, keyholes, plates with holes, stars,
// weld beads, venturis, corners of 1, 179 and 359 degrees, annuli of small gaps, discs of arcs),
// drawn from fixed seeds, placed at sizes from 1E-6 to 1E6 and turned, their contours closed by
// shared key points or by end points of their own at the same places, and meshed by MCT and
// MRG (3- and 6-node, smoothed, refined) and their nodes connected by MND: every region whose
// narrowest part is three of the grid's steps or more is meshed, whole and of shape; a region
// refused is refused for a reason it names that is true of it.
#include "../own_folder.hpp"
#include "felib/mesh_check.hpp"
#include "mesh_runs.hpp"
#include "region_kinds.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace korvid::tools {
namespace {

using namespace regions;

// The line of a refusal that says why.
std::string error_line(const std::string& said) {
    size_t at = said.rfind(" ERROR");
    if (at == std::string::npos) return said;
    const size_t end = said.find('\n', at);
    return said.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// What a refusal says it is for.
std::string reason_of(const std::string& said) {
    if (said.find(" MAX.") != std::string::npos) return "capacity";
    if (said.find("narrowest part") != std::string::npos) return "narrow part";
    if (said.find("not closed") != std::string::npos) return "not closed";
    if (said.find("crosses") != std::string::npos) return "crosses";
    if (said.find("run together") != std::string::npos) return "run together";
    return "other";
}

struct Tally {
    double smallest = 180, largest = 0;
    int32_t runs = 0, meshed = 0;
    std::map<std::string, int32_t> refused;
};

// One region of the campaign: its kind, grid, size and turn from its own seed.
struct Case {
    std::string kind;
    Region region;
    int32_t mct_grid, mrg_grid;
    double scale;
    bool shared;
};

Case make_case(int32_t k) {
    Rng rng(77 + 1000003 * uint64_t(k));
    Case c;
    c.kind = region_kinds()[size_t(k) % region_kinds().size()];
    c.mct_grid = rng.range(12, 71), c.mrg_grid = rng.range(10, 36);
    const double step = 2.0 / (std::min(c.mct_grid, c.mrg_grid) - 1);
    c.region = kind_region(c.kind, rng, step * rng.uniform(0.7, 5.0));
    c.scale = std::pow(10.0, rng.uniform(-6, 6));
    place(c.region, rng, rng.chance(0.3) ? 0.0 : rng.uniform(0, kTwoPi), c.scale,
          rng.uniform(-2, 2), rng.uniform(-2, 2));
    c.shared = rng.chance(0.5);
    return c;
}

// The runs of a case: MCT, MRG 3- and 6-node, MRG smoothed (and refined on small grids).
std::vector<regions::Run> runs_of(const Case& c, int32_t k) {
    regions::Run mct{"GRELTAN", c.mct_grid, c.mct_grid, k % 2 == 0 ? 3 : 6};
    regions::Run mrg3{"VOSKAM", c.mrg_grid, c.mrg_grid, 3}, mrg6{"VOSKAM", c.mrg_grid, c.mrg_grid, 6};
    regions::Run smooth{"VOSKAM", c.mrg_grid, c.mrg_grid, 3, k % 3 == 0 ? -3 : 3,
                        c.mrg_grid <= 20 ? 1 : 0};
    return {mct, mrg3, mrg6, smooth};
}

// A region of a kind with a corner sharper than the meshers' least angle.
bool sharp(const std::string& kind) { return kind == "corner 1"; }

// Regions k = shard, shard + shards, ... of count: each run meshes its region whole, with no
// angle above the meshers' most and none below their least but at a sharp corner, which is
// said with a warning; or it is refused for the region's narrowest part, named with its width
// and place, where that part is narrower than three of the grid's steps. MND's triangulation of
// the nodes of a mesh covers their hull, or is refused for a sliver single precision cannot
// hold. CAMPAIGN_REGIONS sets the count (96), CAMPAIGN_ONLY runs one region and keeps its files
// in /tmp, CAMPAIGN_LOUD says every run.
constexpr int32_t kShards = 8;
class MeshCampaign : public ::testing::TestWithParam<int32_t> {};

TEST_P(MeshCampaign, RegionsOfEveryKindAtEverySize) {
    test::OwnFolder folder("campaign");
    const char* env = std::getenv("CAMPAIGN_REGIONS");
    const int32_t count = env ? std::atoi(env) : 96;
    const bool loud = std::getenv("CAMPAIGN_LOUD") != nullptr;
    const char* only = std::getenv("CAMPAIGN_ONLY");
    std::map<std::string, Tally> tally;
    for (int32_t k = GetParam(); k < count; k += kShards) {
        if (only && std::atoi(only) != k) continue;
        const Case c = make_case(k);
        const double narrow = narrowest(c.region);
        int32_t variant = 0;
        for (const regions::Run& run : runs_of(c, k)) {
            const double st = grid_step(c.region, run);
            const std::string what = c.kind + " " + std::to_string(k) + " at " +
                                     std::to_string(c.scale) + (c.shared ? "" : " (own points)") +
                                     ", narrowest " + std::to_string(narrow / st) + " steps, " +
                                     run.describe();
            std::string said;
            const MeshReport r = mesh_and_check(c.region, run, what, c.shared, &said);
            if (only) {
                const std::string to = "/tmp/campaign-" + std::to_string(k) + "-" +
                                       std::to_string(variant);
                std::system(("mkdir -p " + to + " && cp '$KALVEN.BIN' '$MOBREX.OUT' " + to +
                             " 2>/dev/null")
                                .c_str());
            }
            ++variant;
            const std::string mesher = std::string(run.voskam() ? "MRG" : "MCT") + " " +
                                       std::to_string(run.nne) + "-node" +
                                       (run.nref > 0 ? " refined" : "") +
                                       (sharp(c.kind) ? " (1 degree corners)" : "");
            Tally& t = tally[mesher];
            ++t.runs;
            if (r.refused) {
                const std::string why = reason_of(r.why);
                ++t.refused[why];
                if (loud) std::printf("REFUSED %s: %s\n", what.c_str(), error_line(r.why).c_str());
                EXPECT_TRUE(why == "capacity" || (why == "narrow part" && narrow < 3 * st &&
                                                  r.why.find(" wide ") != std::string::npos &&
                                                  r.why.find(" near (") != std::string::npos))
                    << what << ": " << error_line(r.why);
                continue;
            }
            if (!r.ok) {
                ++t.refused["broken"];
                ADD_FAILURE() << r.why;
                continue;
            }
            ++t.meshed;
            if (loud) std::printf("MESHED %s: %.3g..%.4g\n", what.c_str(), r.smallest, r.largest);
            t.smallest = std::min(t.smallest, r.smallest);
            t.largest = std::max(t.largest, r.largest);
            EXPECT_LE(r.largest, felib::kMostAngle) << what;
            if (sharp(c.kind)) {
                EXPECT_GE(r.smallest, 0.5) << what;
                EXPECT_NE(said.find(" WARNING: the corner of contour"), std::string::npos) << what;
            } else {
                EXPECT_GE(r.smallest, felib::kLeastAngle) << what;
            }
            // MND on the nodes of the 3-node mesh: at most 600 of them, in steps.
            if (variant != 2) continue;
            const int32_t nodes = core::ND, step = std::max(1, (nodes + 599) / 600);
            std::vector<int32_t> chosen;
            for (int32_t n = 1; n <= nodes; n += step) chosen.push_back(n);
            core::NE = 0;
            command("MND", {1, double(nodes), double(step), double(k % 2 == 0 ? 6 : 3), 0, 1});
            Tally& z = tally["MND"];
            ++z.runs;
            if (run_on_model(MAIN_ZENTIK, said) != 0) {
                // Nodes of a hull nearly in line make a sliver whose side nodes single
                // precision cannot hold: said so.
                const bool sliver = said.find("too thin for single precision") != std::string::npos;
                ++z.refused[sliver ? "sliver" : reason_of(said)];
                EXPECT_TRUE(sliver) << what << ", MND: " << error_line(said);
                continue;
            }
            const int32_t places = put_hull_as_region(chosen);
            const MeshReport h = check_region_mesh(1, 1);
            EXPECT_TRUE(h.ok) << what << ", MND of " << chosen.size() << " nodes (" << places
                              << " places): " << h.why;
            if (!h.ok) continue;
            ++z.meshed;
            z.smallest = std::min(z.smallest, h.smallest);
            z.largest = std::max(z.largest, h.largest);
        }
    }
    for (const auto& [mesher, t] : tally) {
        std::printf("%s: %d runs, %d meshed, angles %.3g to %.4g degrees; refused:", mesher.c_str(),
                    t.runs, t.meshed, t.smallest, t.largest);
        for (const auto& [why, n] : t.refused) std::printf(" %s %d", why.c_str(), n);
        std::printf("\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, MeshCampaign, ::testing::Range(0, kShards));

// A unit disc of four arcs whose ends are key points of their own at the same places: MCT
// meshes it at every grid from 12 to 50 as it does with shared points, and MRG at 45 x 45.
TEST(MeshRows, DiscOfArcsClosedByItsGeometry) {
    test::OwnFolder folder("rows");
    const Region d{"disc", {disc(0, 0, 1, 4)}};
    double least = 180, most = 0;
    for (int32_t g = 12; g <= 50; ++g) {
        const MeshReport r = mesh_and_check(d, {"GRELTAN", g, g, g % 2 ? 3 : 6}, "disc", false);
        ASSERT_TRUE(r.ok) << "MCT at " << g << ": " << r.why;
        least = std::min(least, r.smallest), most = std::max(most, r.largest);
    }
    EXPECT_GE(least, felib::kLeastAngle);
    EXPECT_LE(most, felib::kMostAngle);
    std::printf("MCT on the disc of own points, grids 12 to 50: angles %.3g to %.4g degrees\n",
                least, most);
    const MeshReport r = mesh_and_check(d, {"VOSKAM", 45, 45, 3}, "disc", false);
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_GE(r.smallest, felib::kLeastAngle);
    EXPECT_LE(r.largest, felib::kMostAngle);
    std::printf("MRG 3-node at 45 x 45: angles %.3g to %.4g degrees\n", r.smallest, r.largest);
}

// A disc whose four arcs end at places of their own, each a little off the next arc's start:
// within the model's tolerance TOL (2E-4) the contour is closed and meshed by both meshers; TOL
// scales with the region, held between a millionth and a ten-thousandth of its size (a region
// far smaller than TOL is not one point); beyond that, refused as not closed there.
TEST(MeshRows, ContoursClosedWithinTheTolerance) {
    test::OwnFolder folder("rows");
    const struct {
        double size, off; // the ends moved by up to 4 off of the size
        bool closed;
    } cases[] = {{1, 1e-7, true},     {1, 1e-5, true},     {1, 1e-4, false},
                 {1e-6, 1e-5, true},  {1e-6, 1e-3, false}, {1e6, 1e-8, true},
                 {1e6, 1e-5, false}};
    for (const auto& c : cases) {
        Region d{"disc", {disc(0, 0, c.size, 4)}};
        for (size_t i = 0; i < d.contours[0].size(); ++i)
            d.contours[0][i].b[0] += c.off * c.size * double(i + 1);
        for (const char* p : {"GRELTAN", "VOSKAM"}) {
            core::clear_area();
            put_into_model(d, false);
            put_command({p, 20, 20, 3}, 1);
            std::string said;
            const int code =
                run_on_model(std::string(p) == "VOSKAM" ? MAIN_MOBREX : MAIN_GRELTAN, said);
            const std::string what = std::string(p) + " at size " + std::to_string(c.size) +
                                     ", ends " + std::to_string(c.off) + " apart: ";
            if (c.closed) {
                EXPECT_EQ(code, 0) << what << error_line(said);
                EXPECT_GT(core::NE, 0) << what;
            } else {
                EXPECT_NE(code, 0) << what;
                EXPECT_NE(said.find(" ERROR: contour  1 is not closed at"), std::string::npos)
                    << what << error_line(said);
            }
        }
    }
}

// An annulus whose gap is a thousandth of its radius cannot be resolved by any grid the
// programs hold: refused at every grid and size for its narrow part, with its width and place,
// and never as contours that cross; a spiral channel four grid steps wide is meshed.
TEST(MeshRows, NarrowPartsSaidTrulyAndChannelsMeshed) {
    test::OwnFolder folder("rows");
    for (double size : {1.0, 1e-6, 1e6})
        for (const regions::Run& run :
             {regions::Run{"GRELTAN", 20, 20, 3}, regions::Run{"GRELTAN", 40, 40, 3},
              regions::Run{"GRELTAN", 64, 64, 6}, regions::Run{"GRELTAN", 71, 71, 3},
              regions::Run{"VOSKAM", 20, 20, 3}}) {
            Region gap{"gap", {disc(0, 0, size, 4), disc(0, 0, 0.999 * size, 4)}};
            const MeshReport r = mesh_and_check(gap, run, "gap");
            ASSERT_TRUE(r.refused) << run.describe() << " at " << size;
            EXPECT_NE(r.why.find(" ERROR: nothing meshed:"), std::string::npos) << r.why;
            EXPECT_NE(r.why.find("wide between contour 1 and contour 2 near ("),
                      std::string::npos)
                << run.describe() << " at " << size << ": " << r.why;
            EXPECT_EQ(r.why.find("crosses"), std::string::npos) << r.why;
        }
    Rng rng(396);
    for (int32_t g : {40, 71}) {
        const double step = 2.0 / (g - 1);
        const Region spiral = kind_region("spiral", rng, 3.96 * step);
        for (int32_t nne : {3, 6}) {
            const MeshReport r = mesh_and_check(spiral, {"GRELTAN", g, g, nne}, "spiral");
            EXPECT_TRUE(r.ok) << "MCT " << g << " " << nne << "-node: " << r.why;
        }
    }
}

// A plate ending in a blade of 1 degree: both meshers mesh it, the blade's corner one
// triangle of that angle, said with a warning.
TEST(MeshRows, SharpCornerMeshedWithAWarning) {
    test::OwnFolder folder("rows");
    Rng rng(1);
    const Region blade = kind_region("corner 1", rng, 0);
    for (const regions::Run& run :
         {regions::Run{"GRELTAN", 30, 30, 3}, regions::Run{"VOSKAM", 30, 30, 6}}) {
        std::string said;
        const MeshReport r = mesh_and_check(blade, run, "blade", true, &said);
        ASSERT_TRUE(r.ok) << run.describe() << ": " << r.why;
        EXPECT_NEAR(r.smallest, 1.0, 0.05) << run.describe();
        EXPECT_LE(r.largest, felib::kMostAngle) << run.describe();
        EXPECT_NE(said.find(" WARNING: the corner of contour 1 at"), std::string::npos) << said;
    }
}

} // namespace
} // namespace korvid::tools
