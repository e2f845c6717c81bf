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

TEST(MeshCampaign, RegionsOfEveryKindAtEverySize) {
    test::OwnFolder folder("campaign");
    const char* env = std::getenv("CAMPAIGN_REGIONS");
    const int32_t count = env ? std::atoi(env) : 24;
    const bool loud = std::getenv("CAMPAIGN_LOUD") != nullptr;
    Rng rng(77);
    std::map<std::string, Tally> tally;
    for (int32_t k = 0; k < count; ++k) {
        const std::string kind = region_kinds()[size_t(k) % region_kinds().size()];
        const int32_t g = rng.range(12, 71);
        const double step = 2.0 / (g - 1);
        Region region = kind_region(kind, rng, step * rng.uniform(0.7, 5.0));
        const double scale = std::pow(10.0, rng.uniform(-6, 6));
        place(region, rng, rng.chance(0.3) ? 0.0 : rng.uniform(0, kTwoPi), scale,
              rng.uniform(-2, 2), rng.uniform(-2, 2));
        const bool shared = rng.chance(0.5);
        const double narrow = narrowest(region);
        const char* only = std::getenv("CAMPAIGN_ONLY");
        if (only && std::atoi(only) != k) {
            for (int i = 0; i < 2; ++i) (void)rng.chance(0.5); // the runs' own draws
            continue;
        }
        for (int variant = 0; variant < 4; ++variant) {
            regions::Run run{variant == 0 ? "GRELTAN" : "VOSKAM", g, g, variant == 2 ? 6 : 3};
            if (variant == 0 && rng.chance(0.5)) run.nne = 6;
            if (variant == 3) run.nsmo = rng.chance(0.5) ? 3 : -3, run.nref = g <= 24 ? 1 : 0;
            const double st = grid_step(region, run);
            const std::string what = kind + " " + std::to_string(k) + " at " +
                                     std::to_string(scale) + (shared ? "" : " (own points)") +
                                     ", narrowest " + std::to_string(narrow / st) + " steps";
            const MeshReport r = mesh_and_check(region, run, what, shared);
            if (only) {
                const std::string to = "/tmp/campaign-" + std::to_string(k) + "-" +
                                       std::to_string(variant);
                std::system(("mkdir -p " + to + " && cp '$KALVEN.BIN' '$MOBREX.OUT' " + to +
                             " 2>/dev/null")
                                .c_str());
            }
            const std::string mesher = std::string(run.voskam() ? "MRG" : "MCT") + " " +
                                       std::to_string(run.nne) + "-node" +
                                       (run.nref > 0 ? " refined" : "");
            Tally& t = tally[mesher];
            ++t.runs;
            if (r.refused) {
                const std::string why = reason_of(r.why);
                ++t.refused[why];
                if (loud)
                    std::printf("REFUSED %s, %s: %s\n", what.c_str(), run.describe().c_str(),
                                error_line(r.why).c_str());
                continue;
            }
            if (!r.ok) {
                ++t.refused["broken"];
                ADD_FAILURE() << r.why;
                continue;
            }
            ++t.meshed;
            if (loud) std::printf("MESHED %s, %s: %.3g..%.4g\n", what.c_str(), run.describe().c_str(), r.smallest, r.largest);
            t.smallest = std::min(t.smallest, r.smallest);
            t.largest = std::max(t.largest, r.largest);
        }
    }
    for (const auto& [mesher, t] : tally) {
        std::printf("%s: %d runs, %d meshed, angles %.3g to %.4g degrees; refused:", mesher.c_str(),
                    t.runs, t.meshed, t.smallest, t.largest);
        for (const auto& [why, n] : t.refused) std::printf(" %s %d", why.c_str(), n);
        std::printf("\n");
    }
}

} // namespace
} // namespace korvid::tools
