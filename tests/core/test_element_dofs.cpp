#include "core/element_dofs.hpp"
#include "core/element_groups.hpp"
#include "element_test_model.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace korvid::core;
using korvid::core::testing::add_element;

namespace {

const char* const kDofNames[] = {"?",    "TEMP", "UX",   "UY",   "UZ",  "RX", "RY",  "RZ",  "VOLT",
                                 "VX",   "VY",   "VZ",   "PRES", "OMG", "PS", "PSX", "PSY", "PSZ",
                                 "OMGX", "OMGY", "OMGZ", "CN",   "CD",  "CA", "HT"};

// Every kind gets its own LPU block of 1000 so that a DOF number names its kind and node.
constexpr int32_t kBlock = 1000;

struct Result {
    int32_t nne = -1, iact = -1;
    int32_t nodes[kEdofNodes] = {}, ndofn[kEdofNodes] = {};
    int32_t idof[kEdofNodes * kEdofPerNode] = {};

    // "VX VY;VX VY;PRES": the DOF kinds of each presented node, decoded from IDOF.
    std::string layout() const {
        std::string s;
        if (iact <= 0) return s;
        for (int32_t i = 1; i <= nne; ++i) {
            if (i > 1) s += ';';
            for (int32_t j = 1; j <= ndofn[i - 1]; ++j) {
                const int32_t k = (idof[idof_at(i, j)] - std::abs(nodes[i - 1])) / kBlock + 1;
                if (j > 1) s += ' ';
                s += (k >= 1 && k <= 24) ? kDofNames[k] : "?";
            }
        }
        return s;
    }
};

class ElementDofs : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_area();
        for (int32_t k = 1; k <= kDofSlots; ++k) LPU(k) = (k - 1) * kBlock;
    }
    void TearDown() override { clear_area(); }

    static Result run(int32_t ie, int32_t phase) {
        Result r;
        EDOF(ie, phase, r.nne, r.nodes, r.iact, r.ndofn, r.idof);
        return r;
    }
    // Element 1 of group 1 with nodes 101, 102, ...
    static int32_t element(int32_t kind, int32_t type, int32_t count, int32_t mux) {
        EGTAB(1, kEgEname) = kind;
        EGTAB(1, kEgType) = type;
        for (int32_t i = 1; i <= count; ++i) IUE(i) = 100 + i;
        LUE(1) = 0;
        LUE(2) = count;
        MUE(1) = count;
        MUX(1) = mux;
        IEGE(1) = 1;
        NE = 1;
        return 1;
    }
};

struct Case {
    const char* what;
    int32_t kind, type, count, mux, phase, phase_word;
    int32_t nne, iact;
    const char* layout;
};

const Case kCases[] = {
    // Line elements always present two nodes.
    {"PIPE2D stored with 3 nodes, flow", 1, 1, 3, 0, 2, 0, 2, 2, "PRES;PRES"},
    {"PIPE2D stress", 1, 1, 2, 0, 7, 0, 2, 6, "UX UY RZ;UX UY RZ"},
    {"PIPE3D stress", 2, 1, 2, 0, 7, 0, 2, 12, "UX UY UZ RX RY RZ;UX UY UZ RX RY RZ"},
    {"PIPE3D concentration CN", 2, 1, 2, 0, 4, 0, 2, 2, "CN;CN"},
    {"CSTR electric", 7, 1, 2, 0, 1, 0, 2, 2, "VOLT;VOLT"},
    {"PUMP concentration CD", 8, 1, 2, 0, 5, 0, 2, 2, "CD;CD"},
    {"VALVE concentration CA", 9, 1, 2, 0, 6, 0, 2, 2, "CA;CA"},
    {"TRUSS2D flow", 3, 1, 2, 0, 2, 0, 2, 0, ""},
    {"TRUSS2D CD", 3, 1, 2, 0, 5, 0, 2, 0, ""},
    {"TRUSS2D CA", 3, 1, 2, 0, 6, 0, 2, 0, ""},
    {"TRUSS2D thermal", 3, 1, 2, 0, 3, 0, 2, 2, "TEMP;TEMP"},
    {"TRUSS2D stress", 3, 1, 2, 0, 7, 0, 2, 4, "UX UY;UX UY"},
    {"TRUSS3D stress", 4, 1, 2, 0, 7, 0, 2, 6, "UX UY UZ;UX UY UZ"},
    {"BEAM2D stress", 5, 1, 2, 0, 7, 0, 2, 6, "UX UY RZ;UX UY RZ"},
    {"BEAM3D stress", 6, 1, 2, 0, 7, 0, 2, 12, "UX UY UZ RX RY RZ;UX UY UZ RX RY RZ"},
    {"BEAM3D CN", 6, 1, 2, 0, 4, 0, 2, 0, ""},
    {"SHELLAX electric", 10, 1, 2, 0, 1, 0, 2, 0, ""},
    {"SHELLAX stress", 10, 1, 2, 0, 7, 0, 2, 6, "UX UY RZ;UX UY RZ"},
    // Heat exchanger: four nodes; pressure only for the exchanger types.
    {"HEXC flow, exchanger type", 11, 11, 4, 0, 2, 0, 4, 4, "PRES;PRES;PRES;PRES"},
    {"HEXC flow, flow type", 11, 10, 4, 0, 2, 0, 4, 0, ""},
    {"HEXC thermal", 11, 1, 4, 0, 3, 0, 4, 4, "TEMP;TEMP;TEMP;TEMP"},
    {"HEXC electric", 11, 11, 4, 0, 1, 0, 4, 0, ""},
    // PLANE2D presents its geometric nodes only.
    {"PLANE2D 4 nodes MUX 1 electric", 12, 1, 4, 1, 1, 0, 3, 3, "VOLT;VOLT;VOLT"},
    {"PLANE2D thermal with enthalpy", 12, 1, 4, 1, 3, 1, 3, 6, "TEMP HT;TEMP HT;TEMP HT"},
    {"PLANE2D thermal", 12, 1, 4, 1, 3, 0, 3, 3, "TEMP;TEMP;TEMP"},
    {"PLANE2D flow", 12, 1, 4, 1, 2, 0, 3, 0, ""},
    {"PLANE2D stress", 12, 1, 4, 1, 7, 0, 3, 6, "UX UY;UX UY;UX UY"},
    {"PLANE2D CA", 12, 1, 3, 0, 6, 0, 3, 3, "CA;CA;CA"},
    // FLOW2D in the flow phase by formulation and node count.
    {"FLOW2D T3+P, UVP", 13, 1, 4, 1, 2, 0, 4, 7, "VX VY;VX VY;VX VY;PRES"},
    {"FLOW2D T3+P, PENS", 13, 4, 4, 1, 2, 0, 4, 8, "VX VY;VX VY;VX VY;VX VY"},
    {"FLOW2D Q4+P, UVPP", 13, 2, 5, 1, 2, 0, 5, 9, "VX VY;VX VY;VX VY;VX VY;PRES"},
    {"FLOW2D T6, MIKE", 13, 3, 6, 0, 2, 0, 6, 15,
     "VX VY PRES;VX VY PRES;VX VY PRES;VX VY;VX VY;VX VY"},
    {"FLOW2D T7, UVP", 13, 1, 7, 0, 2, 0, 7, 17,
     "VX VY PRES;VX VY PRES;VX VY PRES;VX VY;VX VY;VX VY;VX VY"},
    {"FLOW2D Q8, UVP", 13, 1, 8, 0, 2, 0, 8, 20,
     "VX VY PRES;VX VY PRES;VX VY PRES;VX VY PRES;VX VY;VX VY;VX VY;VX VY"},
    {"FLOW2D Q9, UVP", 13, 1, 9, 0, 2, 0, 9, 22,
     "VX VY PRES;VX VY PRES;VX VY PRES;VX VY PRES;VX VY;VX VY;VX VY;VX VY;VX VY"},
    {"FLOW2D Q4 without pressure node, UVP", 13, 1, 4, 0, 2, 0, 4, 0, ""},
    {"FLOW2D T3, PSIN", 13, 6, 3, 0, 2, 0, 3, 9, "PS PSX PSY;PS PSX PSY;PS PSX PSY"},
    {"FLOW2D T6, PSIN", 13, 6, 6, 0, 2, 0, 6, 0, ""},
    {"FLOW2D T3, CREE", 13, 8, 3, 0, 2, 0, 3, 9, "PS PSX PSY;PS PSX PSY;PS PSX PSY"},
    {"FLOW2D T3, PSBL", 13, 7, 3, 0, 2, 0, 3, 0, ""},
    {"FLOW2D Q4, PSOM", 13, 9, 4, 0, 2, 0, 4, 8, "OMG PS;OMG PS;OMG PS;OMG PS"},
    {"FLOW2D 5 nodes, CARE", 13, 10, 5, 0, 2, 0, 5, 0, ""},
    {"FLOW2D heat-exchanger type", 13, 11, 3, 0, 2, 0, 3, 0, ""},
    {"FLOW2D thermal with enthalpy", 13, 1, 4, 1, 3, 1, 3, 6, "TEMP HT;TEMP HT;TEMP HT"},
    {"FLOW2D stress", 13, 1, 4, 1, 7, 0, 4, 0, ""},
    // Volume and other elements present all their nodes.
    {"FLOW3D hexahedron, PENS", 14, 4, 8, 0, 2, 0, 8, 24,
     "VX VY VZ;VX VY VZ;VX VY VZ;VX VY VZ;VX VY VZ;VX VY VZ;VX VY VZ;VX VY VZ"},
    // The form is the node count, whatever the group's TYPE: kvd's default TYPE 1 included.
    {"FLOW3D tetrahedron, default TYPE", 14, 1, 4, 0, 2, 0, 4, 12,
     "VX VY VZ;VX VY VZ;VX VY VZ;VX VY VZ"},
    {"FLOW3D 4-node group of TYPE 8", 14, 8, 4, 0, 2, 0, 4, 12,
     "VX VY VZ;VX VY VZ;VX VY VZ;VX VY VZ"},
    {"FLOW3D 20 nodes, TYPE 4", 14, 4, 20, 0, 2, 0, 20, 0, ""},
    {"FLOW3D electric", 14, 1, 4, 0, 1, 0, 4, 4, "VOLT;VOLT;VOLT;VOLT"},
    {"USER flow", 15, 1, 3, 0, 2, 0, 3, 3, "PRES;PRES;PRES"},
    {"USER stress", 15, 1, 3, 0, 7, 0, 3, 6, "UX UY;UX UY;UX UY"},
    {"USER CD", 15, 1, 3, 0, 5, 0, 3, 3, "CD;CD;CD"},
    {"USER phase outside 1..7", 15, 1, 3, 0, 8, 0, 3, 0, ""},
    {"SOLID flow", 17, 1, 4, 0, 2, 0, 4, 0, ""},
    {"SOLID thermal", 17, 1, 4, 0, 3, 0, 4, 4, "TEMP;TEMP;TEMP;TEMP"},
    {"MASS thermal", 16, 1, 1, 0, 3, 0, 1, 0, ""},
    {"SPHERE electric", 18, 1, 1, 0, 1, 0, 1, 0, ""},
    {"CYLINDER stress", 19, 1, 1, 0, 7, 0, 1, 0, ""},
    {"kind 0", 0, 1, 3, 0, 3, 0, 3, 0, ""},
};

TEST_F(ElementDofs, KindsAgainstPhases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        clear_area();
        for (int32_t k = 1; k <= kDofSlots; ++k) LPU(k) = (k - 1) * kBlock;
        PHASE = c.phase_word;
        const int32_t e = element(c.kind, c.type, c.count, c.mux);
        const Result r = run(e, c.phase);
        EXPECT_EQ(r.nne, c.nne);
        EXPECT_EQ(r.iact, c.iact);
        EXPECT_EQ(r.layout(), c.layout);
        // The nodes are presented whether the element takes part or not.
        for (int32_t i = 1; i <= r.nne && i <= c.count; ++i) EXPECT_EQ(r.nodes[i - 1], 100 + i);
        int32_t sum = 0;
        if (r.iact > 0)
            for (int32_t i = 1; i <= r.nne; ++i) sum += r.ndofn[i - 1];
        EXPECT_EQ(sum, r.iact);
    }
}

TEST_F(ElementDofs, SignsOfConnectivityAndNodeCount) {
    EGTAB(1, kEgEname) = 12; // PLANE2D
    const int32_t e = add_element({5, -6, 7}, 1, 0, -1);
    const Result r = run(e, 3);
    ASSERT_EQ(r.nne, 3); // |MUE|
    EXPECT_EQ(r.nodes[1], -6);
    EXPECT_EQ(r.idof[idof_at(2, 1)], 6 + LPU(1));
    EXPECT_EQ(r.idof[idof_at(3, 1)], 7 + LPU(1));
}

TEST_F(ElementDofs, GroupBelowOneMeansGroupOne) {
    EGTAB(1, kEgEname) = 3; // TRUSS2D
    EGTAB(2, kEgEname) = 15;
    const int32_t e = add_element({1, 2}, 0);
    EXPECT_EQ(run(e, 7).iact, 4);
    IEGE(e) = -3;
    EXPECT_EQ(run(e, 7).iact, 4);
}

TEST_F(ElementDofs, CountsActiveElementsOnly) {
    EGTAB(1, kEgEname) = 1; // PIPE2D: flow
    EGTAB(2, kEgEname) = 3; // TRUSS2D: no flow
    add_element({1, 2}, 1);
    add_element({2, 3}, 2);
    add_element({3, 4}, 1);
    NELEQ = 10;
    for (int32_t e = 1; e <= 3; ++e) run(e, 2);
    EXPECT_EQ(NELEQ(), 12);
    run(2, 2);
    EXPECT_EQ(NELEQ(), 12);
}

TEST_F(ElementDofs, NeverPresentsMoreThanTwentyNodes) {
    // A damaged node count must not write past the 20 rows of the caller's tables.
    EGTAB(1, kEgEname) = 15; // USER
    const int32_t e = add_element({1, 2, 3}, 1);
    MUE(e) = 25;
    const Result r = run(e, 7);
    EXPECT_EQ(r.nne, 20);
    EXPECT_EQ(r.iact, 40);
}

} // namespace
