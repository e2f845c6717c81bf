// The dispatch table by phase, kind, pipe method, phase change and flow formulation, and what
// ELMAT does with pairs that have no routine or whose routine is not linked.
#include "solver/dispatcher.hpp"

#include "solver/element_registry.hpp"
#include "solver_fixture.hpp"

#include <cstring>

using namespace korvid;
using namespace korvid::solver;
using namespace korvid::solver::testing;

namespace {

class Dispatcher : public SolverModel {};

struct Case {
    int32_t phase, kind, type, hepi, phase_change;
    const char* name; // nullptr: no routine
    CallForm form;
};

constexpr CallForm P = CallForm::Plain, C = CallForm::Concentration, U = CallForm::User,
                   N = CallForm::None;

// Who records what a routine received.
struct Seen {
    int32_t a = 0, mode = 0, ie = 0, neqe = 0, nne = 0;
} g_seen;
void seen_conc(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double*, double*) {
    g_seen = {A, MODE, IE, NEQE, NNE};
}
void seen_user(int32_t MODE, int32_t A, int32_t IE, int32_t NEQE, int32_t NNE, double*, double*) {
    g_seen = {A, MODE, IE, NEQE, NNE};
}

} // namespace

TEST_F(Dispatcher, RoutineTable) {
    const Case cases[] = {
        {1, kPIPE2D, 0, 0, 0, "ELE1", P},    {1, kBEAM2D, 0, 2, 0, "ELE1", P},
        {1, kFLOW2D, 7, 0, 0, "ELEC", P},    {1, kSOLID, 0, 0, 0, "ELEC3D", P},
        {1, kPIPE3D, 0, 0, 0, nullptr, N},   {1, kVALVE, 0, 0, 0, nullptr, N},
        {2, kVALVE, 0, 0, 0, "PIPE2", P},    {2, kHEXC, 0, 1, 0, "HPIPE", P},
        {2, kPUMP, 0, 2, 0, "PIPE2", P},     {2, kFLOW2D, 1, 0, 0, "FLUVP", P},
        {2, kFLOW2D, 6, 0, 0, "FLPSIN", P},  {2, kFLOW2D, 7, 0, 0, nullptr, N},
        {2, kFLOW2D, 10, 0, 0, "FLCARE", P}, {2, kFLOW2D, 11, 0, 0, nullptr, N},
        {2, kPLANE2D, 1, 0, 0, nullptr, N},  {3, kCSTR, 0, 1, 0, "HHEXC", P},
        {3, kHEXC, 0, 2, 0, "BHEXC", P},     {3, kPIPE2D, 0, 3, 0, "HEXC", P},
        {3, kTRUSS2D, 0, 2, 0, "HEXC", P},   {3, kVALVE, 0, 0, 0, nullptr, N},
        {3, kPLANE2D, 0, 0, 0, "THER", P},   {3, kFLOW2D, 0, 3, 0, "BTHER", P},
        {3, kPLANE2D, 0, 2, 1, "HTHER", P},  {3, kFLOW2D, 0, 0, 2, "HTHER", P},
        {3, kSOLID, 0, 0, 0, "THER3D", P},   {4, kVALVE, 0, 1, 0, "HRTD", C},
        {5, kCSTR, 0, 2, 0, "BRTD", C},      {6, kPIPE2D, 0, 3, 0, "RTD", C},
        {4, kPLANE2D, 0, 3, 0, "BCONC", C},  {5, kFLOW2D, 0, 1, 0, "CONC2D", C},
        {6, kSOLID, 0, 0, 0, "CONC3D", C},   {4, kHEXC, 0, 0, 0, nullptr, N},
        {7, kBEAM2D, 0, 0, 0, "PIPE2D", P},  {7, kVALVE, 0, 0, 0, "PIPE2D", P},
        {7, kBEAM3D, 0, 0, 0, "PIPE3D", P},  {7, kTRUSS2D, 0, 0, 0, "TRUS2D", P},
        {7, kSHELLAX, 0, 0, 0, "SHELAX", P}, {7, kPLANE2D, 0, 0, 0, "ELAS2D", P},
        {7, kTRUSS3D, 0, 0, 0, nullptr, N},  {7, kFLOW2D, 0, 0, 0, nullptr, N},
        {3, kUSER, 0, 0, 0, "USEREL", U},    {8, kUSER, 0, 0, 0, "USEREL", U},
        {3, kSPHERE, 0, 0, 0, nullptr, N},   {8, kPIPE2D, 0, 0, 0, nullptr, N},
    };
    for (const Case& c : cases) {
        HEPI = c.hepi;
        core::PHASE = c.phase_change;
        const RoutineChoice r = element_routine(c.phase, c.kind, c.type);
        EXPECT_EQ(r.form, c.form) << c.phase << " " << c.kind;
        EXPECT_STREQ(r.name, c.name) << c.phase << " " << c.kind;
    }
}

TEST_F(Dispatcher, PairWithoutRoutineContributesZeros) {
    group(1, kPIPE3D);
    node(1, 0, 0);
    node(2, 1, 0);
    const int32_t e = element({1, 2});
    double k[576], f[24];
    std::fill_n(k, 576, 3.0f);
    std::fill_n(f, 24, 3.0f);
    ELMAT(1, e, 1, 2, 2, k, f); // post-processing: nothing to do
    EXPECT_EQ(k[0], 3.0f);
    ELMAT(0, e, 1, 2, 2, k, f);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(k[i], 0.0f);
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(f[i], 0.0f);
    EXPECT_EQ(k[4], 3.0f); // beyond NEQE x NEQE
}

TEST_F(Dispatcher, RoutineNotLinkedStopsNamingIt) {
    group(1, kPLANE2D);
    node(1, 0, 0);
    const int32_t e = element({1, 1, 1});
    const ElementRoutine saved = find_element("ELAS2D");
    register_element("ELAS2D", nullptr);
    double k[576] = {}, f[24] = {};
    try {
        ELMAT(0, e, 7, 6, 3, k, f);
        ADD_FAILURE() << "no stop";
    } catch (const FatalStop& stop) {
        EXPECT_NE(std::string(stop.what()).find("ELAS2D"), std::string::npos) << stop.what();
    }
    register_element("ELAS2D", saved);
}

TEST_F(Dispatcher, CallFormsPassTheirArguments) {
    group(1, kPIPE2D);
    group(2, kUSER);
    node(1, 0, 0);
    node(2, 1, 0);
    element({1, 2}, 1);
    const int32_t user = element({1, 2}, 2);
    const ConcentrationRoutine saved = find_concentration_element("RTD");
    register_concentration_element("RTD", seen_conc);
    double k[576], f[24];
    ELMAT(2, 1, 5, 2, 2, k, f);
    EXPECT_EQ(g_seen.a, 5);
    EXPECT_EQ(g_seen.mode, 2);
    EXPECT_EQ(g_seen.ie, 1);
    register_concentration_element("RTD", saved);

    // The built-in USER element: zeros in mode 0, nothing in the other modes.
    std::fill_n(k, 576, 3.0f);
    std::fill_n(f, 24, 3.0f);
    ELMAT(1, user, 3, 2, 2, k, f);
    EXPECT_EQ(f[0], 3.0f);
    ELMAT(0, user, 3, 2, 2, k, f);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(k[i], 0.0f);
    EXPECT_EQ(f[1], 0.0f);
    // A user formulation registered by name replaces it.
    register_user_element("USEREL", seen_user);
    ELMAT(0, user, 7, 4, 2, k, f);
    EXPECT_EQ(g_seen.a, 7);
    EXPECT_EQ(g_seen.neqe, 4);
    register_user_element("USEREL", nullptr);
}
