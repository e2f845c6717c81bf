// The plane thermal element keeps the matrices it formed and the data they came from: formed
// again with the same data it gives the equations it gave, and with any of the data changed the
// equations an element formed for the first time gives, to the bit.
#include "field_model.hpp"
#include "solver/field_elements.hpp"

#include <cstring>
#include <functional>
#include <random>

namespace korvid::solver::testing {
namespace {

constexpr int32_t PLANE2D = 12;

class ThermalKept : public FieldModel {};

struct Equations {
    double estif[9 * 9] = {}, erhs[9] = {};
    bool operator==(const Equations& o) const {
        return std::memcmp(estif, o.estif, sizeof estif) == 0 &&
               std::memcmp(erhs, o.erhs, sizeof erhs) == 0;
    }
};

Equations formed(int32_t ie, int32_t nne) {
    Equations q;
    THER(0, ie, nne, nne, q.estif, q.erhs);
    return q;
}

TEST_F(ThermalKept, SameDataSameEquationsAndChangedDataFormedAnew) {
    const struct {
        const char* name;
        std::function<void(const std::vector<int32_t>&)> change;
    } changes[] = {
        {"nothing", [](const std::vector<int32_t>&) {}},
        {"time step", [](const std::vector<int32_t>&) { core::DT = core::DT * 1.5f; }},
        {"theta", [](const std::vector<int32_t>&) { THETA = 0.5f; }},
        {"conductivity", [](const std::vector<int32_t>&) { core::MPTAB(1, core::kMpKX) *= 2; }},
        {"capacity", [](const std::vector<int32_t>&) { core::MPTAB(1, core::kMpCP) *= 3; }},
        {"thickness", [](const std::vector<int32_t>&) { core::RCTAB(1, core::kRcHH) *= 2; }},
        {"old temperature",
         [](const std::vector<int32_t>& nodes) { value(3, kTEMP, nodes[1]) += 0.25f; }},
        {"velocity",
         [](const std::vector<int32_t>& nodes) {
             CONV = 1;
             value(3, kVX, nodes[0]) = 0.5f;
         }},
        {"node moved", [](const std::vector<int32_t>& nodes) { core::XND(nodes[2]) += 0.01f; }},
        {"one bit of a coordinate",
         [](const std::vector<int32_t>& nodes) {
             core::YND(nodes[2]) = std::nextafter(core::YND(nodes[2]), 2.0f);
         }},
    };
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (Mesh mesh : {Mesh::T3, Mesh::Q4, Mesh::T6, Mesh::Q8, Mesh::Q9})
        for (const auto& c : changes) {
            SCOPED_TRACE(::testing::Message() << int(mesh) << ", " << c.name);
            SetUp();
            activate({kTEMP, kVX, kVY});
            egroup(PLANE2D, 1, 2);
            mp(core::kMpKX, 1.5f);
            mp(core::kMpCP, 2.0f);
            mp(core::kMpDENS, 1.0f);
            rc(core::kRcHH, 1.0f);
            THETA = 1.0f;
            core::DT = 0.01f;
            rectangle(mesh, 1, 1, 1.0f, 0.8f);
            std::vector<int32_t> nodes;
            for (int32_t i = core::LUE(1) + 1; i <= core::LUE(2); ++i)
                nodes.push_back(core::IUE(i));
            const int32_t nne = int32_t(nodes.size());
            for (int32_t n = 1; n <= core::ND; ++n) core::XND(n) += 0.02f * u(rng);
            for (int32_t n : nodes) value(3, kTEMP, n) = value(4, kTEMP, n) = u(rng);
            const int32_t ie = add_element(nodes);
            const Equations first = formed(ie, nne);
            EXPECT_TRUE(formed(ie, nne) == first);
            c.change(nodes);
            // Element ie forms again; an element of the same nodes formed for the first time is
            // the reference.
            const Equations again = formed(ie, nne);
            const int32_t fresh = add_element(nodes);
            EXPECT_TRUE(again == formed(fresh, nne));
            EXPECT_EQ(std::string(c.name) == "nothing", again == first);
        }
}

} // namespace
} // namespace korvid::solver::testing
