// The plane thermal element and the heat it reports produced run a source or sink function that
// has one value in a step once while what it reads is unchanged: its equations and the heat are
// those of a run at every integration point to the bit, for sources that are constant, follow the
// time, the point, the temperature or a concentration, or assign a variable.
#include "core/fixed_functions.hpp"
#include "field_model.hpp"
#include "function_support.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace korvid::solver::testing {
namespace {

class ThermalSource : public FieldModel {
  protected:
    std::vector<uint64_t> histories(Mesh mesh, const char* source, const char* sink, bool kept);
};

// Bits of everything the element's routine gives over a few steps of changing time and
// temperatures, and the assigned variable G.
std::vector<uint64_t> ThermalSource::histories(Mesh mesh, const char* source, const char* sink,
                                               bool kept) {
    core::set_kept_function_values(kept);
    core::reset_dictionary();
    put_function(1, source);
    put_function(2, sink);
    core::NFUN = 2;
    activate({kTEMP});
    egroup(12, 1, 2);
    core::EGTAB(1, fields::kEgHeat) = 1;
    core::EGTAB(1, fields::kEgHsink) = 2;
    mp(core::kMpKX, 1.5f);
    mp(core::kMpCP, 2.0f);
    mp(core::kMpDENS, 1.0f);
    rc(core::kRcHH, 1.0f);
    OHMI = 1;
    THETA = 1.0f;
    core::DT = 0.01f;
    rectangle(mesh, 1, 1, 1.0f, 0.8f);
    std::vector<int32_t> nodes;
    for (int32_t i = core::LUE(1) + 1; i <= core::LUE(2); ++i) nodes.push_back(core::IUE(i));
    const int32_t nne = int32_t(nodes.size()), ie = add_element(nodes);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<uint64_t> out;
    for (int step = 1; step <= 4; ++step) {
        core::TIME = 0.01f * float(step);
        for (int32_t n : nodes) value(3, kTEMP, n) = value(4, kTEMP, n) = u(rng);
        core::setr(31, u(rng)); // CN
        double estif[81] = {}, erhs[9] = {};
        THER(0, ie, nne, nne, estif, erhs);
        fields::Element e;
        fields::gather(ie, nne, e);
        const double q = fields::source_heat(e, false);
        for (double v : estif) out.push_back(std::bit_cast<uint64_t>(v));
        for (double v : erhs) out.push_back(std::bit_cast<uint64_t>(v));
        out.push_back(std::bit_cast<uint64_t>(q));
        out.push_back(uint64_t(uint32_t(core::geti(47))));
    }
    core::set_kept_function_values(true);
    return out;
}

TEST_F(ThermalSource, OneRunWhereTheValueIsFixedGivesTheEquationsOfARunAtEveryPoint) {
    const char* sources[] = {"1",          "2.5*TIME+DT", "XX*YY+1",
                             "1+0.5*TEMP", "TIME*XX-CN",  "G:=G+1 G*0.1"};
    const char* sinks[] = {"0.5+TIME", "0.25*TEMP"};
    for (Mesh mesh : {Mesh::T3, Mesh::Q4, Mesh::Q8, Mesh::Q9})
        for (const char* s : sources)
            for (const char* k : sinks) {
                SCOPED_TRACE(::testing::Message() << int(mesh) << ", " << s << ", " << k);
                SetUp();
                const auto each = histories(mesh, s, k, false);
                SetUp();
                const auto kept = histories(mesh, s, k, true);
                EXPECT_TRUE(each == kept);
            }
}

} // namespace
} // namespace korvid::solver::testing
