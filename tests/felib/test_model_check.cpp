// The model check: its refusals, its picture code and its report.
#include "felib/model_check.hpp"

#include "../core/element_test_model.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "geometry_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace korvid;
using namespace korvid::core;
using core::testing::activate;
using core::testing::add_element;
using felib::CHECK;

namespace {

constexpr int kRep = 91, kErr = 92;

class ModelCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_area();
        SETCOM();
        IALG(7) = 15;
        RALG(7) = 1.0f;
        NRC = 1;
        NMP = 1;
        NEG = 1;
        for (int32_t p : {kMpKX, kMpKAPPA, kMpVISC, 5, 9}) MPTAB(1, p) = 1.0f;
        RCTAB(1, kRcDD) = 0.1f;
        RCTAB(1, 4) = 10.0f; // ALPHA
        RCTAB(1, 6) = 2.0f;  // AREA
    }
    void TearDown() override { clear_area(); }

    // Function f defined (as program 1).
    static void function(int32_t f) {
        IFUN(f) = 1;
        NFUN = 1;
    }
    // A box grid of one box, which convection by characteristics needs.
    static void box_grid() {
        BOXGRID(4) = 1;
        BOXGRID(8) = 1;
    }
    static void group(int32_t g, int32_t kind, int32_t type = 0) {
        EGTAB(g, kEgEname) = kind;
        EGTAB(g, kEgType) = type;
    }
    // Element of n distinct nodes in E-group g with RC and MP group 1.
    static int32_t element(int32_t n, int32_t g = 1) {
        std::vector<int32_t> nodes;
        for (int32_t i = 1; i <= n; ++i) nodes.push_back(ND + i);
        ND = ND + n;
        int32_t e = NE + 1;
        NE = e;
        for (int32_t i = 0; i < n; ++i) IUE(LUE(e) + i + 1) = nodes[size_t(i)];
        LUE(e + 1) = LUE(e) + n;
        MUE(e) = n;
        IEGE(e) = g;
        IRCE(e) = 1;
        IMPE(e) = 1;
        return e;
    }

    struct Result {
        int32_t ierr, ipic;
        std::vector<std::string> report, errors;
    };
    static Result run(int32_t ipic = 77) {
        test::UnitLog rep(kRep), err(kErr);
        Result r{-5, ipic, {}, {}};
        CHECK(r.ierr, kRep, kErr, r.ipic);
        r.report = rep.lines();
        r.errors = err.lines();
        return r;
    }
};

} // namespace

TEST_F(ModelCheck, ElementErrorsGiveTheirCodeAndOneMessage) {
    struct Case {
        const char* name;
        std::function<void()> build;
        int32_t ierr;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no group",
         [] { IMPE(element(2)) = 0; },
         1,
         {" ERROR in Egroup,Rconst or Mprop index of element     1"}},
        {"group above the table",
         [] { IEGE(element(2)) = 9; },
         1,
         {" ERROR in Egroup,Rconst or Mprop index of element     1"}},
        {"pipe of 3 nodes, no diameter (count reported only)",
         [] {
             group(1, 1);
             RCTAB(1, kRcDD) = 0.0f;
             element(3);
         },
         20,
         {" ERROR number of nodes 3 in E     1 (PIPE,CSTR,PUMP)"}},
        {"pump without diameter",
         [] {
             group(1, 8);
             RCTAB(1, kRcDD) = 0.0f;
             element(2);
         },
         31,
         {" ERROR parameter in RCONs group  1 PIPE,CSTR,PUMP (D)"}},
        {"HEXC of 3 nodes",
         [] { group(1, 11), element(3); },
         21,
         {" ERROR number of nodes 3 in E     1 (HEXC)"}},
        {"HEXC without alpha",
         [] {
             group(1, 11);
             RCTAB(1, 4) = 0.0f;
             element(4);
         },
         30,
         {" ERROR parameter in RCONS group  1 HEXC (area,alpha)"}},
        {"beam of 3 nodes",
         [] { group(1, 5), element(3); },
         22,
         {" ERROR number of nodes 3 in E     1 (TRUSS,BEAM,SHELLAX)"}},
        {"FLOW2D of 2 nodes",
         [] { group(1, 13), element(2); },
         23,
         {" ERROR number of nodes 2 in E     1 (PLANE,FLOW2D)"}},
        // The exchanger forms count channels, baffles and sealing bars in HYDR and HEAT; before,
        // "HYDR of E-group 1 names function 12, which is not defined".
        {"chevron plate of 12 channels",
         [] { group(1, 11, 11), EGTAB(1, 7) = 12, element(4); },
         0,
         {}},
        {"shell and tube of 12 baffles",
         [] { group(1, 11, 12), EGTAB(1, 7) = 12, element(4); },
         0,
         {}},
        {"helical baffles, 12 baffles and 3 pairs of sealing bars",
         [] { group(1, 11, 13), EGTAB(1, 7) = 12, EGTAB(1, 8) = 3, element(4); },
         0,
         {}},
        {"segmental baffles keep HEAT a function",
         [] { group(1, 11, 12), EGTAB(1, 8) = 3, element(4); },
         34,
         {" ERROR E     1: HEAT of E-group 1 names function       3, which is not defined",
          "  define it (FUNDEF or CURDEF, numbers -10 to 50) or give 0 for no function"}},
        {"a pipe's HYDR names a function",
         [] { group(1, 1), EGTAB(1, 7) = 12, element(2); },
         34,
         {" ERROR E     1: HYDR of E-group 1 names function      12, which is not defined",
          "  define it (FUNDEF or CURDEF, numbers -10 to 50) or give 0 for no function"}},
        {"two properties missing: both said, the last one counts",
         [] {
             group(1, 12);
             element(3);
             MPTAB(1, kMpVISC) = 0.0f;
             MPTAB(1, kMpKX) = -1.0f;
             IALG(22) = 1;
             IALG(23) = 1;
         },
         112,
         {" ERROR parameter in MPROP group  1 VISC (Flow)",
          " ERROR parameter in MPROP group  1 KX (Thermal)"}},
        {"stress phase without modulus",
         [] {
             group(1, 17);
             element(8);
             MPTAB(1, 5) = 0.0f;
             IALG(27) = 2;
         },
         114,
         {" ERROR parameter in MPROP group  1 EX (Stress anal.)"}},
        // The plane elasticity element adds nothing for these forms; before, the solver said
        // "An equation has no coefficients: check the material data of its elements".
        {"6-node triangle in a stress phase",
         [] {
             group(1, 12);
             element(6);
             IALG(27) = 1;
         },
         25,
         {" ERROR 6-node triangle E     1 adds nothing to the stress phase",
          "  mesh with 3-node triangles or 4- or 8-node quadrilaterals"}},
        {"9-node quadrilateral in a stress phase",
         [] {
             group(1, 12);
             element(4);
             element(9);
             IALG(27) = 1;
         },
         25,
         {" ERROR 9-node quadrilateral E     2 adds nothing to the stress phase",
          "  mesh with 3-node triangles or 4- or 8-node quadrilaterals"}},
        {"6-node triangles with no stress phase",
         [] {
             group(1, 12);
             element(6);
         },
         0,
         {}},
        {"diffusion ignored under characteristics",
         [] {
             group(1, 12);
             element(3);
             MPTAB(1, 9) = 0.0f;
             IALG(24) = 1;
             IALG(9) = 2;
             box_grid();
         },
         0,
         {}},
        {"only the first failing element",
         [] {
             group(1, 3);
             element(3);
             element(4);
             IMPE(element(2)) = 0;
         },
         22,
         {" ERROR number of nodes 3 in E     1 (TRUSS,BEAM,SHELLAX)"}},
        {"an element of a kind beyond the catalogue is not counted",
         [] { group(1, 25), element(2); },
         0,
         {}},
        // ... and, asked to take part in the thermal phase, leaves nothing to solve.
        {"no equations in the phases asked for",
         [] {
             group(1, 25), element(2);
             IALG(23) = 1;
         },
         3,
         {" ERROR no element takes part in the phases to solve"}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.build();
        const Result r = run();
        EXPECT_EQ(r.ierr, c.ierr) << c.name;
        EXPECT_EQ(r.errors, c.errors) << c.name;
    }
}

// A solve's start time or time step that is not a finite number (items 1 and 3 of SOLVE, DSOLVE
// and PSOLVE) would make every time and transient term one: refused; other commands' items are
// not the check's.
TEST_F(ModelCheck, TimeSettingsThatAreNotFiniteAreRefused) {
    const struct {
        const char* keyword;
        int item;
        float value;
        int32_t ierr;
        std::vector<std::string> errors;
    } cases[] = {
        {"PSOLVE",
         3,
         std::nanf(""),
         6,
         {" ERROR the time step of PSOLVE is       NaN, not a finite number"}},
        {"SOLVE ",
         3,
         INFINITY,
         6,
         {" ERROR the time step of SOLVE is  Infinity, not a finite number"}},
        {"DSOLVE",
         1,
         -INFINITY,
         6,
         {" ERROR the start time of DSOLVE is -Infinity, not a finite number"}},
        {"DSOLVE", 3, 0.5f, 0, {}},
        {"OPTION", 3, std::nanf(""), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " item " + std::to_string(c.item));
        SetUp();
        group(1, 12);
        element(3);
        IPU(dof_index(1, 1)) = -1;
        IALG(23) = 1;
        Keyword.set(c.keyword);
        ItemReal(c.item) = c.value;
        const Result r = run();
        EXPECT_EQ(r.ierr, c.ierr);
        EXPECT_EQ(r.errors, c.errors);
    }
}

TEST_F(ModelCheck, PictureFollowsTheProblemKinds) {
    struct Case {
        std::vector<int32_t> kinds; // one element per kind, group g = position
        int32_t type, hepi, ipic;
    };
    const Case cases[] = {
        {{}, 0, 0, 77},     {{1}, 0, 0, 2},     {{11}, 11, 0, 1},
        {{11}, 12, 2, 3},   {{2}, 0, 0, 77},    {{12}, 0, 0, 4},
        {{1, 13}, 0, 0, 6}, {{1, 13}, 0, 2, 5}, {{13, 12}, 0, 0, 6},
    };
    const int32_t nodes[20] = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 3, 3};
    for (const Case& c : cases) {
        SetUp();
        IALG(23) = 1; // every kind here takes part in the thermal phase
        IALG(9) = c.hepi;
        box_grid();
        int32_t g = 0;
        for (int32_t k : c.kinds) {
            group(++g, k, c.type);
            element(nodes[k], g);
        }
        const Result r = run();
        EXPECT_EQ(r.ierr, c.kinds.empty() ? 2 : 0);
        EXPECT_EQ(r.ipic, c.ipic) << c.kinds.size() << " kinds";
    }
}

TEST_F(ModelCheck, ReportOfASmallPipeNetwork) {
    group(1, 1);
    element(2);
    element(2);
    IUE(4) = IUE(3); // both ends on one node: said, no error of its own
    IALG(1) = 1;
    IALG(2) = 1; // CONV
    IALG(22) = 1;
    EGTAB(1, 8) = 3; // HEAT function
    function(3);
    function(-2);
    activate({12});
    IPU(LPU(12) + 1) = -1;
    IPU(LPU(12) + 2) = 1;
    IPU(LPU(12) + 3) = -2;
    const Result r = run();
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.ipic, 2);
    const std::vector<std::string> expected = {
        "",
        " ------------------------------CHECK SOLVE",
        " EQUAL NODES IN ELEMENT      2",
        " Elimination treshold=15 RELFAKT= 1.00",
        " Mass matrix enabled",
        " Convection enabled (CONV>0)",
        " Natural convection (BUOY=0) disabled",
        " Sources disabled (OHMI=0) HEAT=    2 Cn=   0 Cd=   0 Ca=   0",
        " Upwind disabled (UPW=0)",
        " Standard MWR for PIPEs (mass flowrate balancing in nodes)",
        " Operats: ELEC 0,FLOW 1,THER 0,CONC 0,COND 0,CONA 0,STAT 0,",
        " E-NAME   number 2-NODE 3-NODE 4-NODE >4 NODES",
        " PIPE2D        2      2      0      0      0",
        " All elements calculated at STEADY state",
        " No elements with user defined hydr.charact.",
        " DOF fixed=   002 loaded=   001  PRES",
        " Real constants  RC1    2",
        "",
        " ------------------------------CHECK ENDS",
    };
    EXPECT_EQ(r.report, expected);
    // The flow formulation names are rewritten at every call.
    EXPECT_EQ(TYPNAM.view(1), "UVP ");
    EXPECT_EQ(TYPNAM.view(13), "HAIR");
}

TEST_F(ModelCheck, EmptyModelAndSwitchLines) {
    // Without CONV and BUOY no switch lines; a low threshold asks for more.
    IALG(7) = 1;
    NRC = 10;
    Result r = run();
    // Reported like any model, and refused: a solve would compute nothing.
    EXPECT_EQ(r.ierr, 2);
    EXPECT_EQ(r.errors, std::vector<std::string>{" ERROR no elements in the model"});
    EXPECT_EQ(r.ipic, 77);
    const std::vector<std::string> expected = {
        "",
        " ------------------------------CHECK SOLVE",
        " Elimination treshold= 1 RELFAKT= 1.00",
        " PLEASE INCREASE THE ELIMINATION TRESHOLD!!!",
        " Operats: ELEC 0,FLOW 0,THER 0,CONC 0,COND 0,CONA 0,STAT 0,",
        " E-NAME   number 2-NODE 3-NODE 4-NODE >4 NODES",
        " All elements calculated at STEADY state",
        " Real constants  RC1    0 RC2    0 RC3    0 RC4    0 RC5    0 RC6    0 RC7    0 RC8    0"
        " RC9    0 RC*    0",
        "",
        " ------------------------------CHECK ENDS",
    };
    EXPECT_EQ(r.report, expected);

    // Plane flow with switches, characteristics and cylindrical elements.
    SetUp();
    group(1, 13, 6);
    EGTAB(1, 2) = 1; // TRANS
    EGTAB(1, 4) = 1; // AXIS
    element(3);
    IALG(22) = 1;
    IALG(3) = 1; // BUOY
    IALG(4) = 1; // OHMI
    IALG(5) = 1; // UPW
    IALG(9) = 3;
    RALG(1) = 9.81f;
    RALG(5) = 0.5f;
    r = run();
    const std::vector<std::string> tail(r.report.begin() + 3, r.report.end() - 3);
    const std::vector<std::string> expected2 = {
        " Mass matrix disabled",
        " Convection disabled (CONV=0)",
        " Natural convection (BUOY=1) enabled Gx=  9.81 Gy=  0.00 Gz=  0.00",
        " Sources enabled (OHMI>0) HEAT=    0 Cn=   0 Cd=   0 Ca=   0",
        " Upwind enabled Correct=    0.50",
        " Method of characteristics for 2D enabled using  3 increments",
        " Operats: ELEC 0,FLOW 1,THER 0,CONC 0,COND 0,CONA 0,STAT 0,",
        " E-NAME   number 2-NODE 3-NODE 4-NODE >4 NODES",
        " FLOW2D        1      0      1      0      0",
        " Elements calculated as transient       1",
        " Method PSIN     1  PS,PSX,PSY (T3 triangles)     ",
        " Elements calculated in XR-Cylindr.       1",
    };
    EXPECT_EQ(tail, expected2);
    EXPECT_EQ(r.ipic, 5);
}

// A solve refused before it runs: one that asks for no phase, and a steady phase whose
// equations nothing holds on some part of the model (a sink, a face exchange, a time step or a
// fixed or transfer DOF hold them). Two quadrilaterals side by side make one part; a third one
// apart makes another.
TEST_F(ModelCheck, SolvesWithNothingToSolveOrNothingHeldAreRefused) {
    const std::string loose_ther =
        " ERROR THER steady: no fixed or transfer DOF on the part of the model with element     1";
    struct Case {
        const char* name;
        const char* keyword;
        int32_t phase; // iteration count 1 for it, 0: none
        std::function<void()> build;
        int32_t ierr;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no phase",
         "SOLVE ",
         0,
         [] {},
         4,
         {" ERROR no phase to solve: every iteration count is 0"}},
        {"no phase, double precision",
         "DSOLVE",
         0,
         [] {},
         4,
         {" ERROR no phase to solve: every iteration count is 0"}},
        {"no phase for the particles", "PSOLVE", 0, [] {}, 0, {}},
        {"steady, nothing held", "SOLVE ", 3, [] {}, 5, {loose_ther}},
        {"a fixed temperature", "SOLVE ", 3, [] { IPU(LPU(1) + 5) = -1; }, 0, {}},
        {"a transfer node", "SOLVE ", 3, [] { IPU(LPU(1) + 2) = 21; }, 0, {}},
        {"a loaded node only", "SOLVE ", 3, [] { IPU(LPU(1) + 2) = 1; }, 5, {loose_ther}},
        {"transient", "SOLVE ", 3, [] { EGTAB(1, kEgTrans) = 1; }, 0, {}},
        {"plate faces exchange heat", "SOLVE ", 3, [] { RCTAB(1, 4) = 10.0f; }, 0, {}},
        {"a heat sink", "SOLVE ", 3, [] { EGTAB(1, 9) = 2, function(2); }, 0, {}},
        {"axisymmetric, nothing held", "SOLVE ", 3, [] { EGTAB(1, kEgAxis) = 1; }, 5, {loose_ther}},
        {"this part held, the one apart not",
         "SOLVE ",
         3,
         [] {
             IPU(LPU(1) + 5) = -1;
             IPU(LPU(1) + 9) = 0;
         },
         5,
         {" ERROR THER steady: no fixed or transfer DOF on the part of the model with element     "
          "3"}},
        {"a reaction with sources on",
         "SOLVE ",
         4,
         [] {
             MPTAB(1, 11) = 0.5f;
             IALG(4) = 1;
         },
         0,
         {}},
        {"a reaction with sources off",
         "SOLVE ",
         4,
         [] { MPTAB(1, 11) = 0.5f; },
         5,
         {" ERROR CONC steady: no fixed or transfer DOF on the part of the model with element     "
          "1"}},
        {"elasticity, nothing held",
         "SOLVE ",
         7,
         [] {},
         5,
         {" ERROR STAT steady: no fixed or transfer DOF on the part of the model with element     "
          "1"}},
        {"elasticity held", "SOLVE ", 7, [] { IPU(LPU(2) + 1) = -1; }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        group(1, 12);
        RCTAB(1, 4) = 0.0f; // no face exchange
        activate({1, 2, 3, 21});
        // Nodes 1-6: two squares sharing nodes 2 and 5; nodes 7-10: a square apart.
        for (const auto& nodes : {std::vector<int32_t>{1, 2, 5, 4}, {2, 3, 6, 5}, {7, 8, 10, 9}}) {
            const int32_t e = NE + 1;
            NE = e;
            for (size_t i = 0; i < 4; ++i) IUE(LUE(e) + int32_t(i) + 1) = nodes[i];
            LUE(e + 1) = LUE(e) + 4;
            MUE(e) = 4;
            IEGE(e) = 1;
            IRCE(e) = 1;
            IMPE(e) = 1;
        }
        ND = 10;
        IPU(LPU(1) + 9) = -1; // the part apart is held in every phase
        IPU(LPU(2) + 9) = -1;
        IPU(LPU(21) + 9) = -1;
        Keyword.set(c.keyword);
        if (c.phase > 0) IALG(20 + c.phase) = 1;
        c.build();
        const Result r = run();
        EXPECT_EQ(r.ierr, c.ierr);
        EXPECT_EQ(r.errors, c.errors);
        // Nodes the elements name past ND take their part as any other.
        for (int32_t nd : {0, 3, 9}) {
            ND = nd;
            const Result past = run();
            EXPECT_EQ(past.ierr, c.ierr) << "ND " << nd;
            EXPECT_EQ(past.errors, c.errors) << "ND " << nd;
        }
    }
}
