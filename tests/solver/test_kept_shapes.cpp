// The plane thermal element and the heat it reports produced take each element's shapes from
// what it kept and run a fixed source once per element: their equations, the heat, the centre
// gradient, the words the functions read and the messages are those of shapes formed and
// functions run at every point, to the bit, over every plane form on distorted meshes.
#include "core/fixed_functions.hpp"
#include "core/messages.hpp"
#include "core/postfix_eval.hpp"
#include "field_model.hpp"
#include "function_support.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"

#include <bit>
#include <random>
#include <string>
#include <vector>

namespace korvid::solver::testing {
namespace {

constexpr int32_t PLANE2D = 12;

std::vector<std::string> g_said;
void hear(int, std::string_view text) { g_said.emplace_back(text); }

struct Case {
    Mesh mesh;
    int32_t gauss, axis;
    const char* source;
    const char* sink; // "" for none
    bool joule;       // VOLT active with a voltage across the mesh
    bool kappa_fn;    // the Joule coefficient follows TEMP through a material function
    bool collapsed;   // one element flattened onto a line (zero determinant)
};

class KeptShapes : public FieldModel {
  protected:
    std::vector<uint64_t> histories(const Case& c, bool kept, uint32_t seed);
};

void bits(std::vector<uint64_t>& out, double v) { out.push_back(std::bit_cast<uint64_t>(v)); }

// Bits of everything the routine gives over steps of changing time, temperatures, voltages,
// concentrations and, at one step, a moved node; the words the functions read after each call,
// the assigned G, EvalStatus(1) and the messages said.
std::vector<uint64_t> KeptShapes::histories(const Case& c, bool kept, uint32_t seed) {
    core::set_kept_function_values(kept);
    fields::set_kept_shapes(kept);
    core::reset_dictionary();
    put_function(1, c.source);
    if (*c.sink) put_function(2, c.sink);
    put_function(3, "1+0.1*TEMP");
    core::NFUN = 3;
    if (c.joule)
        activate({kTEMP, kVOLT, kVX, kVY});
    else
        activate({kTEMP, kVX, kVY});
    egroup(PLANE2D, 1, c.gauss, c.axis);
    core::EGTAB(1, fields::kEgHeat) = 1;
    core::EGTAB(1, fields::kEgHsink) = *c.sink ? 2 : 0;
    mp(core::kMpKX, 1.5f);
    mp(core::kMpCP, 2.0f);
    mp(core::kMpDENS, 1.0f);
    mp(core::kMpKAPPA, 0.75f);
    if (c.kappa_fn) core::MPFUN(1, core::kMpKAPPA) = 3;
    rc(core::kRcHH, 0.5f);
    OHMI = 1;
    THETA = 1.0f;
    core::DT = 0.01f;
    rectangle(c.mesh, 3, 2, 1.0f, 0.8f, 0.2f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int32_t n = 1; n <= core::ND; ++n) {
        core::XND(n) += 0.06f * (u(rng) - 0.5f);
        core::YND(n) += 0.06f * (u(rng) - 0.5f);
    }
    const int32_t ne = core::NE;
    std::vector<std::vector<int32_t>> nodes(size_t(ne) + 1);
    for (int32_t ie = 1; ie <= ne; ++ie)
        for (int32_t i = core::LUE(ie) + 1; i <= core::LUE(ie + 1); ++i)
            nodes[size_t(ie)].push_back(core::IUE(i));
    if (c.collapsed) {
        // Element 2 flattened onto a line: a zero determinant at every point.
        for (int32_t n : nodes[2]) core::YND(n) = core::YND(nodes[2][0]);
    }
    g_said.clear();
    core::set_message_hook(hear);
    std::vector<uint64_t> out;
    for (int step = 1; step <= 4; ++step) {
        core::TIME = 0.01f * float(step);
        for (int32_t n = 1; n <= core::ND; ++n) {
            for (int32_t s : {2, 3, 4}) value(s, kTEMP, n) = u(rng);
            value(3, kVX, n) = u(rng) - 0.5f;
            value(3, kVY, n) = u(rng) - 0.5f;
            if (c.joule) value(3, kVOLT, n) = 2.0f * core::XND(n) + 0.1f * u(rng);
        }
        core::setr(31, u(rng));                  // CN
        core::setr(41, step == 2 ? 1.0f : 0.5f); // A: 1/(A-1) fails at step 2
        if (step == 3) core::XND(nodes[1][0]) += 0.01f;
        for (int32_t ie = 1; ie <= ne; ++ie) {
            const int32_t nne = int32_t(nodes[size_t(ie)].size());
            double estif[81] = {}, erhs[9] = {};
            THER(0, ie, nne, nne, estif, erhs);
            for (double v : estif) bits(out, v);
            for (double v : erhs) bits(out, v);
            for (double v : {double(TEMP), double(CN), double(CD), double(CA), double(II)})
                bits(out, v);
            fields::Element e;
            fields::gather(ie, nne, e);
            bits(out, fields::source_heat(e, ie % 2 == 0));
            bits(out, fields::store_centre_gradient(e));
            bits(out, fields::get_epar(e, kETX, true));
            bits(out, fields::get_epar(e, kETY, true));
            out.push_back(uint64_t(uint32_t(core::EvalStatus[1])));
            out.push_back(uint64_t(uint32_t(core::geti(47))));
        }
    }
    core::set_message_hook(nullptr);
    for (const std::string& s : g_said) out.push_back(std::hash<std::string>{}(s));
    out.push_back(g_said.size());
    core::set_kept_function_values(true);
    fields::set_kept_shapes(true);
    return out;
}

TEST_F(KeptShapes, KeptShapesAndOneRunPerElementGiveWhatEveryPointGives) {
    const char* sources[] = {"1",          "2.5*TIME+DT",  "XX*YY+1",     "1+0.5*TEMP",
                             "TIME*XX-CN", "G:=G+1 G*0.1", "1/(A-1)+TIME"};
    const char* sinks[] = {"", "0.5+TIME", "0.25*TEMP"};
    std::mt19937 pick(11);
    int32_t cases = 0;
    for (Mesh mesh : {Mesh::T3, Mesh::Q4, Mesh::T6, Mesh::Q8, Mesh::Q9})
        for (const char* s : sources)
            for (int32_t variant = 0; variant < 3; ++variant) {
                Case c{mesh,
                       int32_t(pick() % 4), // 0: the form's own order
                       int32_t(pick() % 2),
                       s,
                       sinks[pick() % 3],
                       pick() % 2 == 0,
                       pick() % 3 == 0,
                       variant == 2};
                const uint32_t seed = uint32_t(++cases);
                SCOPED_TRACE(::testing::Message()
                             << int(mesh) << ", gauss " << c.gauss << ", axis " << c.axis << ", "
                             << s << ", sink '" << c.sink << "', joule " << c.joule << ", kappa fn "
                             << c.kappa_fn << ", collapsed " << c.collapsed);
                SetUp();
                const auto each = histories(c, false, seed);
                SetUp();
                const auto kept = histories(c, true, seed);
                EXPECT_TRUE(each == kept);
            }
}

// The shapes an element keeps are those plane_shape gives at the points of its rule, and a
// node moved by one unit in the last place forms them anew.
TEST_F(KeptShapes, KeptShapesAreThoseFormedAndFollowTheNodes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-0.2, 0.2);
    for (int32_t n : {3, 4, 6, 8, 9})
        for (int32_t gauss : {0, 1, 2, 3}) {
            SCOPED_TRACE(::testing::Message() << n << " nodes, order " << gauss);
            fields::Element e;
            e.ie = 5;
            e.nne = n;
            const double qr[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
            const double qs[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};
            const double tr[6] = {1, 0, 0, 0.5, 0, 0.5};
            const double ts[6] = {0, 1, 0, 0.5, 0.5, 0};
            const bool tri = n == 3 || n == 6;
            for (int32_t i = 0; i < n; ++i) {
                e.x[i] = (tri ? tr[i] : qr[i]) + u(rng);
                e.y[i] = (tri ? ts[i] : qs[i]) + u(rng);
            }
            for (int round = 0; round < 3; ++round) {
                if (round == 2) e.y[n - 1] = std::nextafter(e.y[n - 1], 10.0);
                const fields::Rule& rule = fields::plane_rule_of(n, gauss);
                fields::Rule fresh;
                fields::plane_rule(n, gauss, fresh);
                ASSERT_EQ(rule.n, fresh.n);
                const fields::PointShape* sh = fields::rule_shapes(e, gauss);
                for (int32_t g = 0; g < rule.n; ++g) {
                    ASSERT_EQ(std::bit_cast<uint64_t>(rule.r[g]),
                              std::bit_cast<uint64_t>(fresh.r[g]));
                    ASSERT_EQ(std::bit_cast<uint64_t>(rule.w[g]),
                              std::bit_cast<uint64_t>(fresh.w[g]));
                    fields::Shape f;
                    fields::plane_shape(n, e.x, e.y, fresh.r[g], fresh.s[g], f);
                    EXPECT_EQ(std::bit_cast<uint64_t>(sh[g].det), std::bit_cast<uint64_t>(f.det));
                    for (int32_t i = 0; i < n; ++i) {
                        EXPECT_EQ(std::bit_cast<uint64_t>(sh[g].N[i]),
                                  std::bit_cast<uint64_t>(f.N[i]));
                        EXPECT_EQ(std::bit_cast<uint64_t>(sh[g].Nx[i]),
                                  std::bit_cast<uint64_t>(f.Nx[i]));
                        EXPECT_EQ(std::bit_cast<uint64_t>(sh[g].Ny[i]),
                                  std::bit_cast<uint64_t>(f.Ny[i]));
                    }
                }
            }
        }
}

} // namespace
} // namespace korvid::solver::testing
