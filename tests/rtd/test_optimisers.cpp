#include "model_fixture.hpp"

#include "cmdline/command_files.hpp"
#include "core/command_faults.hpp"
#include "platform/fio/units.hpp"
#include "rtd/mop.hpp"

#include <cmath>
#include <functional>
#include <sstream>

using namespace korvid;
using namespace korvid::rtd;

namespace {

using test::peeks_before_key;
using test::shown_reports;

// The shipped tanks-in-series model fitted to its own impulse response of 5 tanks and mean
// time 2 (data column 4), from 3 tanks and mean time 1.5.
class Fit : public test::Model {
  protected:
    void SetUp() override {
        Model::SetUp();
        READMOD(add_entry("TANK", "TANKS.MDT"));
        core::STEP = 61;
        core::NTC = 61;
        core::DT = 0.1f;
        METH = 1;
        NEQ = 12;
        for (int32_t i = 1; i <= 61; ++i) core::MOP(i, 1) = float(i - 1) * 0.1f;
        set(5, 2.0f);
        run("IMPULS");
        for (int32_t i = 1; i <= 61; ++i) core::MOP(i, 4) = core::MOP(i, 3);
        KCOMP = 2;
        compare_one(3, 4, 0, 1, 61);
        set(3, 1.5f);
        bounds(1, 10, 0.5f, 5.0f);
        ScaleSwitch = 1;
        LambdaUp = 10.0f;
        LambdaDown = 0.5f;
        listing->out.clear();
    }
    static void set(int32_t tanks, float tm) {
        core::seti(word_of("NTANK"), tanks);
        core::setr(word_of("TMEAN"), tm);
    }
    static void bounds(float n1, float n2, float t1, float t2) {
        PMIN(1) = n1;
        PMAX(1) = n2;
        PMIN(2) = t1;
        PMAX(2) = t2;
    }
    static int32_t tanks() { return core::geti(word_of("NTANK")); }
    static float tmean() { return core::getr(word_of("TMEAN")); }

    const int32_t entries[2] = {1, 2};
};

TEST_F(Fit, MarquardtLevenbergRecoversTanksAndMeanTime) {
    OPTIMA(0, entries, 2, 15, SCOMP());
    EXPECT_EQ(tanks(), 5);
    EXPECT_NEAR(tmean(), 2.0f, 1.0e-3f);
    EXPECT_LT(SCOMP(), 1.0e-4f);
    EXPECT_EQ(shown_reports(), std::vector<std::string>{"$OPTIMA.OUT"});
    EXPECT_NE(
        listing->out.find(" ------------------------------OPTIMA BEGINS\n"
                          " No of points   61,params 2. Scale=1 Lambda factors 10.00  0.50\n"),
        std::string::npos);
    EXPECT_NE(listing->out.find("\n OPTIMA Final SSQ="), std::string::npos);
    EXPECT_FALSE(file_lines("$OPTIMA.DBG").empty());
}

TEST_F(Fit, MarquardtLevenbergWithLineSearchAndGlobalSearch) {
    ScaleSwitch = 0;
    REGR(2) = 3; // the mean time first located on a grid and by golden section
    OPTIMA(0, entries, 2, 15, SCOMP());
    EXPECT_EQ(tanks(), 5);
    EXPECT_NEAR(tmean(), 2.0f, 5.0e-3f); // the line search blends toward the best point
    int32_t trials = 0;
    for (const std::string& l : file_lines("$OPTIMA.DBG")) trials += l.find(" ALFA=") == 0;
    EXPECT_GT(trials, 0);
}

// A step whose criterion rose goes back to the point the equations were built at, the last
// accepted one (without code-1 parameters), and never to a point that was not evaluated: each
// " Restored P:" line of $OPTIMA.DBG repeats the point of the last "improved" iteration (the
// start, or the point the " Iter." line before it computed). A narrow range of the mean time
// sends steps out of it, where the parameter is reset to its best value.
TEST_F(Fit, MarquardtLevenbergFailedStepGoesBackToTheAcceptedPoint) {
    set(3, 3.5f);
    bounds(1, 10, 1.9f, 4.0f);
    OPTIMA(0, entries, 2, 15, SCOMP());
    auto point = [](const std::string& l) {
        std::istringstream in(l.substr(l.find("P:") + 2));
        std::vector<float> v;
        for (float x; in >> x;) v.push_back(x);
        return v;
    };
    std::vector<float> evaluated = {3.0f, 3.5f}, accepted;
    int32_t failures = 0, out_of_range = 0;
    for (const std::string& l : file_lines("$OPTIMA.DBG")) {
        if (l.find(" improved  in iteration") != std::string::npos) accepted = evaluated;
        if (l.rfind(" Iter.", 0) == 0) evaluated = point(l);
        if (l.rfind(" Restored P:", 0) != 0) continue;
        ++failures;
        ASSERT_EQ(point(l).size(), 2u) << l;
        EXPECT_NEAR(point(l)[0], accepted.at(0), 1e-3f * std::fabs(accepted[0])) << l;
        EXPECT_NEAR(point(l)[1], accepted.at(1), 1e-3f * std::fabs(accepted[1])) << l;
        evaluated = point(l);
    }
    for (size_t at = 0; (at = listing->out.find(" out of range (", at)) != std::string::npos; ++at)
        ++out_of_range;
    EXPECT_GT(failures, 0);
    EXPECT_GT(out_of_range, 0);
    EXPECT_EQ(tanks(), 5);
    EXPECT_NEAR(tmean(), 2.0f, 1.0e-3f);
}

TEST_F(Fit, SomaRecoversTanksAndMeanTime) {
    SOMA(0, entries, 2, 12, SCOMP(), 6, 0.5f, 0.3f, 2.5f, 0.8f);
    EXPECT_EQ(tanks(), 5);
    EXPECT_NEAR(tmean(), 2.0f, 0.02f);
    EXPECT_EQ(shown_reports(), std::vector<std::string>{"$SOMA.OUT"});
    // The model column holds the prediction of the best point.
    EXPECT_NEAR(core::MOP(21, 3), core::MOP(21, 4), 1.0e-2f);
}

TEST_F(Fit, NelderMeadRecoversTanksAndMeanTime) {
    set(6, 2.5f);
    NELDER(0, entries, 2, 40, 1, 1.8f, 0.3f, 0.3f, SCOMP());
    EXPECT_EQ(tanks(), 5);
    EXPECT_NEAR(tmean(), 2.0f, 0.02f);
    EXPECT_EQ(shown_reports(), std::vector<std::string>{"$NELDER.OUT"});
}

TEST_F(Fit, RandomSearchFindsTheBestSample) {
    bounds(4, 6, 1.8f, 2.2f);
    RANDM(0, entries, 2, 40, SCOMP());
    EXPECT_EQ(tanks(), 5);
    EXPECT_NEAR(tmean(), 2.0f, 0.05f);
    EXPECT_EQ(file_lines("$RANDOM.OUT").size(), 42u); // start, 40 samples, final
    // Every sample lies in the box (the start point need not).
    const auto lines = file_lines("$RANDOM.OUT");
    for (size_t i = 1; i < lines.size(); ++i) {
        const float n = std::stof(lines[i].substr(25, 11)), t = std::stof(lines[i].substr(36, 11));
        EXPECT_TRUE(n >= 4.0f && n <= 6.0f && t >= 1.8f && t <= 2.2f) << lines[i];
    }
}

TEST_F(Fit, CommandFileServesAsTheModel) {
    static int runs;
    runs = 0;
    cmdline::set_line_executor([](char* line, int32_t) {
        if (std::string_view(line, 6) != "IMPULS") return;
        ++runs;
        run("IMPULS");
    });
    put("MODEL.CMD", "IMPULS\n");
    ASSERT_TRUE(fio::open_text(7, "MODEL.CMD", fio::Status::Old).ok());
    bounds(4, 6, 1.8f, 2.2f);
    RANDM(7, entries, 2, 10, SCOMP());
    cmdline::set_line_executor(nullptr);
    EXPECT_EQ(runs, 12);
    EXPECT_EQ(tanks(), 5);
    EXPECT_NE(listing->out.find(" Listing of model opened on unit 7\n   IMPULS\n"),
              std::string::npos);
}

TEST_F(Fit, FixedParametersStayAndAreListed) {
    REGR(1) = 0;
    set(5, 1.2f);
    RANDM(0, entries, 2, 10, SCOMP());
    EXPECT_EQ(tanks(), 5);
    EXPECT_NE(listing->out.find(" Parameter number  1 is not suitable"), std::string::npos);
    const std::string first = file_lines("$RANDOM.OUT")[0];
    EXPECT_EQ(first.substr(0, 3), " S=");
    EXPECT_EQ(first.substr(17), " PARAMS:  0.120E+01");
}

using Optimiser = std::function<void(const int32_t* entries, int32_t count, int32_t kind)>;

std::vector<std::pair<const char*, Optimiser>> all_optimisers() {
    return {
        {"$OPTIMA.OUT",
         [](const int32_t* e, int32_t c, int32_t k) { OPTIMA(k, e, c, 5, SCOMP()); }},
        {"$SOMA.OUT", [](const int32_t* e, int32_t c,
                         int32_t k) { SOMA(k, e, c, 5, SCOMP(), 3, 0.9f, 0.3f, 2.5f, 0.8f); }},
        {"$NELDER.OUT", [](const int32_t* e, int32_t c,
                           int32_t k) { NELDER(k, e, c, 5, 1, 1.8f, 0.3f, 0.3f, SCOMP()); }},
        {"$RANDOM.OUT", [](const int32_t* e, int32_t c, int32_t k) { RANDM(k, e, c, 5, SCOMP()); }},
    };
}

TEST_F(Fit, ChecksRefuseBeforeAnyReport) {
    const struct {
        std::function<void()> prepare;
        int32_t count, kind;
        const char* message;
    } cases[] = {
        {[] { NCOMP = 0; }, 0, 0, "Specify data for comparison using COMPAR"},
        {[] { IROW2 = 0; }, 2, 0, "Specify data for comparison using COMPAR"},
        {[] { ICOMP(2) = 11; }, 2, 0, "Specify data for comparison using COMPAR"},
        {[] { KCOMP = 8; }, 2, 0, "Specify criterion 0..7 using CRITER"},
        {[] {}, 0, 0, "Specify model parameters using PARDEF,PARSET"},
        {[] {}, 2, 5, "Open session file using OPEN"},
        {[] { ActiveModel = 0; }, 2, 0, "No RTD model has been activated: read one using RM"},
    };
    for (const auto& [report, optimiser] : all_optimisers()) {
        for (const auto& c : cases) {
            const float n = tanks(), t = tmean();
            const int32_t saved[5] = {NCOMP(), IROW2(), ICOMP(2), KCOMP(), ActiveModel()};
            c.prepare();
            test::messages().clear();
            optimiser(entries, c.count, c.kind);
            EXPECT_EQ(test::messages(), std::vector<std::string>{c.message}) << report;
            EXPECT_FALSE(std::filesystem::exists(report)) << report;
            EXPECT_EQ(tanks(), n);
            EXPECT_EQ(tmean(), t);
            NCOMP = saved[0];
            IROW2 = saved[1];
            ICOMP(2) = saved[2];
            KCOMP = saved[3];
            ActiveModel = saved[4];
        }
    }
    EXPECT_TRUE(shown_reports().empty());
}

TEST_F(Fit, KeyEndsThePassesAndTheResultIsStillStored) {
    // A key waits from the third peek on: two passes run, the third ends the loop.
    for (const auto& [report, optimiser] : all_optimisers()) {
        peeks_before_key() = 2;
        window->out.clear();
        optimiser(entries, 2, 0);
        EXPECT_NE(window->out.find("   3 of   5. Press a key to interrupt..."), std::string::npos)
            << report;
        EXPECT_EQ(window->out.find("   4 of   5. Press a key"), std::string::npos) << report;
        EXPECT_EQ(shown_reports().back(), report);
    }
    // A key already waiting: the random search evaluates the start point twice.
    set(3, 1.5f);
    peeks_before_key() = 0;
    RANDM(0, entries, 2, 5, SCOMP());
    EXPECT_EQ(file_lines("$RANDOM.OUT").size(), 2u);
    EXPECT_EQ(tanks(), 3);
    EXPECT_FLOAT_EQ(tmean(), 1.5f);
}

TEST_F(Fit, OptimaScanSteps) {
    NP = 3;
    PTYPE(3) = 1;
    PLOC(3) = word_of("X");
    PMIN(3) = 1.0f;
    PMAX(3) = 1000.0f;
    REGR(3) = 4;
    RELAX(3) = 1.0f;
    const int32_t list[1] = {3};
    OPTIMA(0, list, 1, 5, SCOMP());
    const auto out = file_lines("$OPTIMA.OUT");
    std::vector<std::string> scan;
    for (const std::string& l : out)
        if (l.find("linear search") != std::string::npos) scan.push_back(l);
    EXPECT_EQ(scan, (std::vector<std::string>{
                        " P( 3)= 0.2371E+01 linear search", " P( 3)= 0.1334E+02 linear search",
                        " P( 3)= 0.7499E+02 linear search", " P( 3)= 0.4217E+03 linear search"}));
    // Without an optimised parameter nothing is rated: the first scan value stays.
    EXPECT_EQ(out.back(), " FINAL P( 3)= 0.2371E+01");
    EXPECT_NEAR(core::getr(word_of("X")), 2.3714f, 1.0e-3f);
    EXPECT_FLOAT_EQ(SCOMP(), 1.0e10f);
}

TEST_F(Fit, OptimaSelectionRefusals) {
    RELAX(2) = 0.0f;
    OPTIMA(0, entries, 2, 5, SCOMP());
    EXPECT_EQ(test::messages(), std::vector<std::string>{"Relax.parameter <=0 use PARSET"});
    test::messages().clear();
    NP = 9;
    int32_t nine[9];
    for (int32_t i = 1; i <= 9; ++i) {
        PTYPE(i) = 1;
        PLOC(i) = 40 + i;
        REGR(i) = 2;
        RELAX(i) = 1.0f;
        nine[i - 1] = i;
    }
    OPTIMA(0, nine, 9, 5, SCOMP());
    EXPECT_EQ(test::messages(), std::vector<std::string>{"Too many optimised parameters"});
    EXPECT_FALSE(std::filesystem::exists("$OPTIMA.OUT"));
}

TEST_F(Fit, NelderFirstSimplexMovesTowardTheNearerBound) {
    NP = 3;
    const float starts[3] = {2.0f, 8.0f, 5.0f};
    for (int32_t i = 1; i <= 3; ++i) {
        PTYPE(i) = 1;
        PLOC(i) = 40 + i;
        PMIN(i) = 0.0f;
        PMAX(i) = 10.0f;
        REGR(i) = 2;
        core::setr(40 + i, starts[i - 1]);
    }
    const int32_t list[3] = {1, 2, 3};
    NELDER(0, list, 3, 0, 1, 1.8f, 0.3f, 0.3f, SCOMP());
    const auto out = file_lines("$NELDER.OUT");
    auto at = [&](const char* head) {
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] == head) return i;
        return out.size();
    };
    const size_t h = at(" Initial simplex");
    ASSERT_LT(h + 5, out.size());
    EXPECT_EQ(out[h + 2], "      0.200E+01 0.800E+01 0.500E+01");
    EXPECT_EQ(out[h + 3], "      0.160E+01 0.800E+01 0.500E+01");
    EXPECT_EQ(out[h + 4], "      0.200E+01 0.840E+01 0.500E+01");
    EXPECT_EQ(out[h + 5], "      0.200E+01 0.800E+01 0.400E+01");
}

TEST_F(Fit, SomaRefusesAWalkThatCannotEnd) {
    SOMA(0, entries, 2, 5, SCOMP(), 3, 0.0f, 0.3f, 2.5f, 0.8f);
    SOMA(0, entries, 2, 5, SCOMP(), 3, 0.5f, 0.0f, 2.5f, 0.8f);
    SOMA(0, entries, 2, 5, SCOMP(), 0, 0.5f, 0.3f, 2.5f, 0.8f);
    EXPECT_EQ(test::messages(),
              std::vector<std::string>(3, "SOMA needs Specimens>=1, Step>0 and Perturb>0"));
    EXPECT_TRUE(shown_reports().empty());
}

} // namespace

namespace {

// Each optimiser ends with a line naming the criterion it calls SSQ and one that says how it
// stopped: "converged" in the listing, or a counted WARNING where it did not converge. Every
// trial of $OPTIMA.OUT shows the integer parameter as the model ran it.
TEST_F(Fit, EachOptimiserSaysHowItStopped) {
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* ending;
        bool warned;
    };
    const Case cases[] = {
        {"Marquardt to the tolerance", [&] { OPTIMA(0, entries, 2, 15, SCOMP()); },
         " OPTIMA converged: the best criterion changed by", false},
        {"Marquardt, too few iterations", [&] { OPTIMA(0, entries, 2, 2, SCOMP()); },
         " WARNING OPTIMA stopped: 2 iterations are too few to judge convergence", true},
        {"the simplex frozen in NTANK",
         [&] { NELDER(0, entries, 2, 3, 1, 1.8f, 0.3f, 0.3f, SCOMP()); },
         " WARNING NELDER stopped: the simplex collapsed in its integer parameters (NTANK ", true},
        // Three specimens that gather on one tank count cannot try another: never "converged".
        {"SOMA", [&] { SOMA(0, entries, 2, 8, SCOMP(), 3, 0.9f, 0.3f, 2.5f, 0.8f); },
         " WARNING SOMA stopped: the ", true},
        {"the random budget", [&] { RANDM(0, entries, 2, 4, SCOMP()); },
         " WARNING RANDOM stopped: the random budget was spent (4 samples", true},
    };
    for (const Case& c : cases) {
        set(3, 1.5f);
        listing->out.clear();
        core::new_command_line();
        const int32_t warnings = core::warning_count();
        c.run();
        EXPECT_NE(listing->out.find(" SSQ is criterion 2 of CRITER: the root mean square "
                                    "deviation, sqrt(sum w(m-d)**2 / N)"),
                  std::string::npos)
            << c.what;
        EXPECT_NE(listing->out.find(c.ending), std::string::npos) << c.what << "\n" << listing->out;
        EXPECT_EQ(core::warning_count() - warnings, c.warned ? 1 : 0) << c.what;
    }
    // The Marquardt trials: the first parameter (NTANK, an integer) as the model ran it.
    set(3, 1.5f);
    OPTIMA(0, entries, 2, 15, SCOMP());
    int32_t trials = 0;
    for (const std::string& l : file_lines("$OPTIMA.OUT")) {
        if (l.rfind(" S=", 0) != 0) continue;
        const float n = std::stof(l.substr(l.find("PARAMS:") + 7));
        EXPECT_EQ(n, std::round(n)) << l;
        ++trials;
    }
    EXPECT_GT(trials, 10);
}

} // namespace
