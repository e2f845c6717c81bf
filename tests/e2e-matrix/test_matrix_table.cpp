// The verification matrix's table: the pairs the dispatcher takes, which of them the model check
// accepts on a model made for the pair, and for each accepted pair a case.
#include "verification_matrix.hpp"
#include "matrix_cases.hpp"
#include "matrix_cases_more.hpp"

#include "../core/element_test_model.hpp"
#include "../felib/geometry_support.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "felib/model_check.hpp"
#include "solver/solver_main.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace korvid::matrix {
namespace {

using namespace core;

// The node count of the element a pair is checked with: the form its formulation takes.
int32_t form_of(const Pair& p) {
    if (network_kind(p.kind) || is_line_kind(p.kind)) return 2;
    if (p.kind == kHEXC) return 4;
    if (p.kind == kSOLID || p.kind == kFLOW3D) return 8;
    if (p.kind == kFLOW2D && p.phase == 2) {
        if (p.type >= 1 && p.type <= 3) return 6;
        if (p.type == 6 || p.type == 8) return 3;
    }
    return 4;
}

// A model of two elements of the pair's kind and options, everything else as it should be:
// every material property and real constant 1 (a diameter 0.1, an area 2), the phase's DOFs
// held at the first node and, for the outlets enthalpy balancing needs, marked at the last.
// The model check's word on it.
int32_t check_pair(const Pair& p) {
    clear_area();
    SETCOM();
    IALG(7) = 15;
    RALG(7) = 1.0f;
    NRC = NMP = NEG = 1;
    for (int32_t m = 1; m <= 26; ++m) MPTAB(1, m) = 1.0f;
    MPTAB(1, kMpTM) = 0.0f, MPTAB(1, kMpHM) = 0.0f;
    for (int32_t r = 1; r <= 23; ++r) RCTAB(1, r) = 1.0f;
    RCTAB(1, kRcDD) = 0.1f, RCTAB(1, kRcAREA) = 2.0f;
    EGTAB(1, kEgEname) = p.kind, EGTAB(1, kEgType) = p.type;
    EGTAB(1, kEgAxis) = std::max(p.axis, 0), EGTAB(1, kEgTrans) = std::max(p.trans, 0);
    words::HEPI = p.hepi;
    PHASE = std::max(p.phase_change, 0);
    words::CONV = std::max(p.conv, 0), words::UPW = std::max(p.conv, 0);
    BOXGRID(4) = BOXGRID(8) = BOXGRID(12) = 1;
    for (int32_t k = 1; k <= 7; ++k) words::PHASEIT(k) = k == p.phase ? 5 : 0;
    const solver::PhaseDofs dofs = solver::phase_dofs(p.phase);
    std::vector<int32_t> kinds(dofs.kind, dofs.kind + dofs.count);
    for (int32_t k = 1; k <= kDofSlots; ++k) LPU(k) = -1;
    int32_t slots = 0;
    for (int32_t k : kinds) {
        JPU(++slots) = k;
        LPU(k) = (slots - 1) * kMaxNodes;
    }
    NJ = slots;
    const int32_t n = form_of(p);
    for (int32_t e = 1; e <= 2; ++e) {
        const int32_t first = (e - 1) * (n - 1); // the elements share a node
        std::vector<int32_t> nodes;
        for (int32_t i = 1; i <= n; ++i) nodes.push_back(first + i);
        const int32_t ie = NE + 1;
        NE = ie;
        for (size_t i = 0; i < nodes.size(); ++i) IUE(LUE(ie) + int32_t(i) + 1) = nodes[i];
        LUE(ie + 1) = LUE(ie) + n;
        MUE(ie) = n;
        IEGE(ie) = IRCE(ie) = IMPE(ie) = 1;
        ND = std::max<int32_t>(ND, first + n);
    }
    for (int32_t nd = 1; nd <= ND; ++nd) XND(nd) = float(nd), YND(nd) = float(nd % 3), ZND(nd) = float(nd % 2);
    for (int32_t k : kinds) {
        IPU(LPU(k) + 1) = -1;
        if (p.hepi == 1) IPU(LPU(k) + ND) = 21;
    }
    Keyword.set("SOLVE ");
    ItemReal(3) = 0.1f; // a time step: the transient forms have their storage
    test::UnitLog rep(91), err(92);
    int32_t ierr = 0, ipic = 0;
    felib::CHECK(ierr, 91, 92, ipic);
    clear_area();
    return ierr;
}

// Whether the tests' sources hold a test "Suite.Name" (TEST_F(Suite, Name) or TEST(...)).
bool test_named(const std::string& name) {
    static const std::string sources = [] {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(KORVID_SOURCE_DIR) / "tests"))
            if (e.path().extension() == ".cpp") {
                std::ifstream in(e.path());
                all += std::string(std::istreambuf_iterator<char>(in), {});
            }
        return all;
    }();
    const size_t dot = name.find('.');
    const std::string suite = name.substr(0, dot), test = name.substr(dot + 1);
    return sources.find("(" + suite + ", " + test + ")") != std::string::npos;
}

// Every pair the model check accepts has a case; a pair it refuses needs none. A pair the table
// lacks, or a case for a pair that is not there, fails: the matrix follows the dispatcher.
TEST(VerificationMatrix, EveryPairTheModelCheckAcceptsHasACase) {
    const std::vector<Pair> pairs = dispatcher_pairs();
    ASSERT_GT(pairs.size(), 100u);
    std::vector<std::string> uncovered;
    int32_t accepted = 0, cased = 0, referred = 0, open = 0;
    for (const Pair& p : pairs) {
        const int32_t ierr = check_pair(p);
        if (ierr != 0) {
            std::printf("refused (%d): %s\n", ierr, p.key().c_str());
            continue;
        }
        ++accepted;
        if (case_for(p)) {
            ++cased;
        } else if (const char* fault = open_fault(p)) {
            ++open;
            std::printf("open: %s: %s\n", p.key().c_str(), fault);
        } else if (const Reference* r = reference_for(p)) {
            ++referred;
            // The tests named exist in the sources.
            std::istringstream names(r->tests);
            for (std::string name; names >> name;)
                EXPECT_TRUE(test_named(name)) << p.key() << ": no test " << name;
        } else {
            uncovered.push_back(p.key());
        }
    }
    std::string list;
    for (const std::string& k : uncovered) list += "\n  " + k;
    EXPECT_TRUE(uncovered.empty()) << uncovered.size() << " accepted pairs without a case:" << list;
    std::printf("%zu pairs, %d accepted by the model check: %d cases on three meshes, %d by tests "
                "of their own, %d open\n",
                pairs.size(), accepted, cased, referred, open);
}

} // namespace
} // namespace korvid::matrix
