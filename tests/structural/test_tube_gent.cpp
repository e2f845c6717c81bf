// Tube inflation in closed form: Gent fibres alone and with a neo-Hookean matrix; the older
// estimate of the console programs.
#include "structural/tube_inflation.hpp"
#include "structural_support.hpp"

using namespace korvid::structural;
using korvid::test::ConsoleLines;
using korvid::test::near_rel;

namespace {

struct GentArgs {
    float ro, Ri, Ro, lamz, alpha, muL, mu, Jm, s;
};

void gent(const GentArgs& a, float& P, float& F) {
    AORTAG(a.ro, a.Ri, a.Ro, a.lamz, a.alpha, a.mu, a.Jm, a.s, P, F);
}
void gent_matrix(const GentArgs& a, float& P, float& F) {
    AORTAGN(a.ro, a.Ri, a.Ro, a.lamz, a.alpha, a.muL, a.mu, a.Jm, a.s, P, F);
}

// AORTAG has no matrix: its rows leave muL at 0.
TEST(GentTube, ReferenceCases) {
    using Routine = void (*)(const GentArgs&, float&, float&);
    const Routine G = gent, GN = gent_matrix;
    const struct {
        const char* name;
        Routine routine;
        GentArgs a;
        float P, F;
    } cases[] = {
        {"general", G, {1.2f, 0.8f, 1.0f, 1.1f, 30, 0, 5, 2, 0.3f}, 2.28979f, -7.16026f},
        {"arterial", G, {4.6f, 3.0f, 4.0f, 1.2f, 45, 0, 0.05f, 2, 0.25f}, 0.0930133f, -4.41254f},
        {"ring, large Jm", G, {13, 10, 12, 1.2f, 0, 0, 50, 50, 0.1f}, 0.144151f, -66.6808f},
        {"wide opening", G, {1.3f, 0.9f, 1.2f, 1.2f, 60, 0, 7, 5, 0.5f}, 1.39005f, -5.28650f},
        {"hoop fibres", G, {1.2f, 0.8f, 1.0f, 1.1f, 30, 0, 5, 2, 0}, 6.27332f, -24.9953f},
        {"s bound", G, {1.2f, 0.8f, 1.0f, 1.1f, 30, 0, 5, 2, 0.999f}, 0.000519711f, 1.10337f},
        {"Jm bound", G, {1.2f, 0.8f, 1.0f, 1.1f, 30, 0, 5, 100, 0.3f}, 0.0338670f, -0.136085f},
        {"SI", G, {0.0125f, 0.009f, 0.011f, 1.3f, 90, 0, 40000, 20, 0.6f}, 2421.33f, -1.07564f},
        {"general", GN, {1.2f, 0.8f, 1.0f, 1.1f, 30, 10, 5, 2, 0.3f}, 6.40650f, -9.29098f},
        {"arterial",
         GN,
         {4.6f, 3.0f, 4.0f, 1.2f, 45, 0.02f, 0.05f, 2, 0.25f},
         0.104622f,
         -4.44486f},
        {"ring, large Jm", GN, {13, 10, 12, 1.2f, 0, 30, 50, 50, 0.1f}, 5.15427f, 3664.22f},
        {"wide opening", GN, {1.3f, 0.9f, 1.2f, 1.2f, 60, 3, 7, 5, 0.5f}, 3.39016f, -6.69359f},
        {"matrix alone", GN, {1.2f, 0.8f, 1.0f, 1.1f, 30, 10, 0, 2, 0.3f}, 4.11671f, -2.13072f},
        {"hoop fibres", GN, {1.2f, 0.8f, 1.0f, 1.1f, 30, 0, 5, 2, 0}, 6.27332f, -24.9953f},
        {"s bound", GN, {1.2f, 0.8f, 1.0f, 1.1f, 30, 10, 5, 2, 0.999f}, 4.11723f, -1.02735f},
        {"Jm bound", GN, {1.2f, 0.8f, 1.0f, 1.1f, 30, 10, 5, 100, 0.3f}, 4.15058f, -2.26680f},
    };
    for (const auto& c : cases) {
        float P = 0, F = 0;
        c.routine(c.a, P, F);
        const char* which = c.routine == G ? "AORTAG " : "AORTAGN ";
        EXPECT_TRUE(near_rel(P, c.P, 1e-5)) << which << c.name;
        EXPECT_TRUE(near_rel(F, c.F, 1e-5)) << which << c.name;
    }
}

TEST(GentTube, UndeformedClosedTubeCarriesNothing) {
    const GentArgs a{1.0f, 0.8f, 1.0f, 1.0f, 0, 10, 5, 2, 0.3f};
    float P = 1, F = 1;
    gent(a, P, F);
    EXPECT_NEAR(P, 0.0f, 1e-9f);
    EXPECT_NEAR(F, 0.0f, 1e-9f);
    gent_matrix(a, P, F);
    EXPECT_NEAR(P, 0.0f, 1e-9f);
    EXPECT_NEAR(F, 0.0f, 1e-9f);
}

// The matrix part alone, on a closed ring, is the neo-Hookean tube that the layered Fung routine
// integrates numerically (C2 = 0): two independent roads to the same P and F, but for the factor
// 3.141 of the layered axial force.
TEST(GentTube, MatrixPartAgreesWithLayeredNeoHookean) {
    const float ro = 0.0105f, Ai = 0.008f, Ao = 0.010f, lamz = 1.15f, C1 = 30000;
    float Pc, Fc, Pl, Fl;
    AORTAGN(ro, Ai, Ao, lamz, 0.0f, C1, 0.0f, 2.0f, 0.3f, Pc, Fc);
    AORTAF(ro, Ai, Ao, lamz, 0.0f, C1, 0.0f, 0.0f, 0.0f, 0.0f, 100, Pl, Fl);
    EXPECT_TRUE(near_rel(Pl, Pc, 1e-4));
    EXPECT_TRUE(near_rel(Fl, Fc * 3.141 / 3.141592654, 1e-5));
}

TEST(GentTube, ParametersOutOfRangeWriteOneMessageAndNoResult) {
    const char* sin_beta = " ERROR SIN BETA PARAMETER";
    const char* jm = " ERROR JM PARAMETER (SHOULD BE <100)";
    const struct {
        float s, Jm;
        const char* message;
    } cases[] = {
        {-0.01f, 2, sin_beta}, {0.9991f, 2, sin_beta}, {0.3f, 0.09f, jm},
        {0.3f, 100.5f, jm},    {1.5f, 200, sin_beta},
    };
    for (const auto& c : cases) {
        for (auto routine : {&gent, &gent_matrix}) {
            ConsoleLines lines;
            float P = 11, F = 22;
            routine({1.2f, 0.8f, 1.0f, 1.1f, 30, 10, 5, c.Jm, c.s}, P, F);
            EXPECT_EQ(P, 11.0f);
            EXPECT_EQ(F, 22.0f);
            ASSERT_EQ(lines.lines().size(), 1u);
            EXPECT_EQ(lines.lines()[0], c.message);
            EXPECT_TRUE(lines.messages().empty()) << "the console, not the message window";
        }
    }
    // The bounds themselves pass.
    ConsoleLines lines;
    float P, F;
    gent({1.2f, 0.8f, 1.0f, 1.1f, 30, 0, 5, 0.1f, 0.0f}, P, F);
    gent({1.2f, 0.8f, 1.0f, 1.1f, 30, 0, 5, 100, 0.999f}, P, F);
    EXPECT_TRUE(lines.lines().empty());
}

TEST(GentTube, ConsoleEstimate) {
    const struct {
        float ro, Ri, Ro, alpha, a, b, P;
    } cases[] = {
        {13, 10, 12, 40, 1, 10, 0.00495886f},
        {1.2f, 0.8f, 1.0f, 30, 2, 5, 0.0159724f},
    };
    for (const auto& c : cases) {
        for (float unused : {0.0f, 77.0f}) {
            float P = 0;
            AORTAGC(c.ro, c.Ri, c.Ro, c.alpha, unused, c.a, c.b, P);
            EXPECT_TRUE(near_rel(P, c.P, 1e-5)) << c.ro;
        }
    }
}

} // namespace
