// On the road a user takes, a kvd batch: one value gives one result whichever way it is written,
// a function that fails keeps what it keeps, a pump request that finds none is said everywhere a
// batch is read and refused, words a line leaves unused are said, the console echoes the whole
// line, DISP labels a value by its whole expression, and WRITEB M0,0 writes the published
// compact layout.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace korvid::e2e;

class ValuesSaid : public Kvd {
  protected:
    // kvd in the folder, its standard output in out.log and its standard error in err.log; the
    // exit status.
    int run(const std::string& args) {
        fs::remove_all(dir_ / "snap");
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "KORVID_SNAPSHOTS=snap HOME=home '" KVD_PROGRAM "' " +
                                args + " > out.log 2> err.log";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool has(const std::string& file, const std::string& line) const {
        const std::vector<std::string> v = lines(file);
        return std::find(v.begin(), v.end(), line) != v.end();
    }
    bool has_start(const std::string& file, const std::string& start) const {
        for (const std::string& l : lines(file))
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
    // The value a DISP line of the listing shows for the label.
    float shown(const std::string& label) const {
        for (const std::string& l : lines("P.DBG"))
            if (l.rfind(" " + label + " =", 0) == 0) return std::stof(l.substr(label.size() + 3));
        ADD_FAILURE() << label << " not shown\n" << text("P.DBG");
        return 0;
    }
};

// Decimals typed in a batch against the same values made by a quotient of whole numbers, which
// no decimal reading touches: the same REAL, the same product, the product the IEEE arithmetic of
// the engine gives (single-precision operands, double-precision stack, rounded once).
TEST_F(ValuesSaid, ADecimalAndItsNearestRealGiveOneProduct) {
    std::mt19937 rng(530001);
    std::string cmd = "REAL AV,BV,XA,XB,XC XC:=0\n";
    std::vector<std::pair<std::string, float>> want; // label, value
    for (int i = 0; i < 12; ++i) {
        const int digits = 1 + int(rng() % 7);
        std::string a = "0.";
        for (int d = 0; d < digits; ++d) a += char('0' + rng() % 10);
        a += std::to_string(1 + rng() % 9);
        float fa = 0;
        std::from_chars(a.data(), a.data() + a.size(), fa);
        int e = 0;
        const double m = std::frexp(double(fa), &e) * 16777216.0;
        const std::string exact = std::to_string(int64_t(m)) + "/(2**" + std::to_string(24 - e) + ")";
        const int k = 1 + int(rng() % 30);
        const double c = std::nearbyint(double(fa) * k);
        const std::string tail = "*" + std::to_string(k) + "-" + std::to_string(int64_t(c)) + ")*1E9";
        // The oracle written as the shortest decimal that reads as it: XA less it is 0 exactly
        // when XA is the oracle's REAL.
        const float oracle = float((double(fa) * k - c) * 1e9);
        char buf[32];
        std::string o(buf, std::to_chars(buf, buf + sizeof buf, oracle).ptr);
        std::replace(o.begin(), o.end(), 'e', 'E'); // as the listing shows the label
        cmd += "AV:=" + a + "\nBV:=" + exact + "\nXA:=(AV" + tail + "\nXB:=(BV" + tail +
               "\nXC:=(" + a + tail + "\nDISP XA-XB,XA-XC,XA-(" + o + ")\n";
        want.emplace_back(o, oracle);
    }
    cmd += "AV:=0.05\nBV:=13421773/268435456\nDISP (AV*20-1)*1E9,(BV*20-1)*1E9,(AV-BV)*1E12\n";
    put("run.cmd", cmd);
    ASSERT_EQ(run("P run.cmd"), 0) << text("err.log");
    std::vector<std::string> listing = lines("P.DBG");
    size_t at = 0;
    for (const auto& [label, value] : want) {
        SCOPED_TRACE("case " + label);
        const auto next = [&](const std::string& l) {
            for (; at < listing.size(); ++at)
                if (listing[at].rfind(" " + l + " =", 0) == 0)
                    return std::stof(listing[at++].substr(l.size() + 3));
            ADD_FAILURE() << l;
            return -1.0f;
        };
        EXPECT_EQ(next("XA-XB"), 0.0f);
        EXPECT_EQ(next("XA-XC"), 0.0f);
        EXPECT_EQ(next("XA-(" + label + ")"), 0.0f) << value;
    }
    EXPECT_FLOAT_EQ(shown("(AV*20-1)*1E9"), 14.901161f);
    EXPECT_FLOAT_EQ(shown("(BV*20-1)*1E9"), 14.901161f);
    EXPECT_EQ(shown("(AV-BV)*1E12"), 0.0f);
}

TEST_F(ValuesSaid, AFailedPinKeepsTheForceOfTheLastGoodCall) {
    put("run.cmd", "A:=PIN(0.01,0.0079877,0.009837,1.315,75,30523,431,5.366,3.559,-0.3172)\n"
                   "B:=POWERF\n"
                   "A:=PIN(0.004,0.0079877,0.009837,1.315,75,30523,431,5.366,3.559,-0.3172)\n"
                   "DISP A,B,POWERF\n");
    ASSERT_EQ(run("P run.cmd"), 0) << text("err.log");
    EXPECT_EQ(shown("A"), 0.0f);
    EXPECT_NEAR(shown("B"), 4.6425f, 1e-3f);
    EXPECT_EQ(shown("POWERF"), shown("B"));
}

TEST_F(ValuesSaid, APumpRequestThatFindsNoPumpIsSaidAndRefused) {
    put("$PUMPS.TXT", "2 'P1.BMP' 'TEST PUMP ONE' 1 0.050 0.040 0.003 0.013 0.010 15.0 25.0 20.0\n");
    put("run.cmd", "RCPUMP 4,4,0,0,0.005,20\nRCPUMP 4,4,4,0.05,0.005,20\n"
                   "RCPUMP 4,4,0,0.05,-0.005,20\nRCPUMP 1,1,2,0.05,0.011,21\nDISP TYPE(4),TYPE(1)\n");
    EXPECT_EQ(run("P run.cmd"), 1);
    const std::string said[] = {
        "Nozzle diameter<=0 of pump. Repeat pump specification RCP. (line 1 of run.cmd)",
        "Error in $PUMPS.TXT (damaged or empty file) (line 2 of run.cmd); $PUMPS.TXT has no pump "
        "of category 4",
        "Flowrate<=0 specified for a pump. Repeat RCP. (line 3 of run.cmd)"};
    for (const std::string& line : said) {
        EXPECT_TRUE(has("P.DBG", line)) << line << "\n" << text("P.DBG");
        EXPECT_TRUE(has("err.log", line)) << line << "\n" << text("err.log");
        EXPECT_TRUE(has("out.log", line)) << line;
    }
    // No report of an empty selection; the pump found is reported and its source said.
    EXPECT_EQ(text("P.DBG").find("catalogue   0"), std::string::npos) << text("P.DBG");
    EXPECT_TRUE(has("P.DBG", " Selected pump SIGMA TEST PUMP ONE                           "));
    EXPECT_TRUE(has("err.log", "Pump selected from database $PUMPS.TXT in the current directory "
                               "(line 4 of run.cmd)"));
    EXPECT_TRUE(has("err.log",
                    " End of run.cmd: 5 lines run, 3 refused, 0 warnings, 0 programs started, 0 "
                    "failed"))
        << text("err.log");
    EXPECT_EQ(shown("TYPE(4)"), 0.0f);
    EXPECT_EQ(shown("TYPE(1)"), 1.0f);
}

TEST_F(ValuesSaid, WordsALineLeavesUnusedAreSaidAndTheEchoAndLabelsAreWhole) {
    put("run.cmd", "T:=7\nC:=T E\nDISP GAMMA(0.5)\nPT 1,0.125,0.25,0.375\n");
    EXPECT_EQ(run("P run.cmd"), 0) << text("err.log"); // a warning leaves the status alone
    EXPECT_TRUE(has("err.log", " WARNING: C:=T E: 1 word after the first statement names a "
                               "value that nothing uses; a blank ends an expression (line 2 of "
                               "run.cmd)"))
        << text("err.log");
    EXPECT_TRUE(has("P.DBG", " GAMMA(0.5) =    1.772454")) << text("P.DBG");
    EXPECT_TRUE(has_start("out.log", "   4:PT 1,0.125,0.25,0.375")) << text("out.log");
}

// The published compact layout: header word 1 = 0 and the words its groups count, no more.
TEST_F(ValuesSaid, WritebWritesThePublishedCompactLayout) {
    put("run.cmd", "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                   "SF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\nWRITEB M0,0\nREADB M0\nDISP NE,ND\n");
    ASSERT_EQ(run("P run.cmd"), 0) << text("err.log");
    const std::string image = text("M0.BIN");
    ASSERT_GE(image.size(), 8u);
    std::vector<int32_t> w(image.size() / 4);
    std::memcpy(w.data(), image.data(), w.size() * 4);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 4907742);
    const auto word = [&](int32_t k) { return w[size_t(2 + k - 1)]; }; // area word k, group 2
    const int64_t ne = word(156), nd = word(157), nj = word(180), npt = word(151);
    const int64_t lue = w[size_t(2 + 2676 + 1102 + 20 * ne + ne)]; // LUE(NE+1)
    const int64_t ntc = 0;
    EXPECT_EQ(int64_t(w.size()), 24480 + 21 * ne + lue + 3 * nd + nj + 4 * nj * nd + 4 * npt +
                                     10 * (ntc + 1));
    EXPECT_EQ(shown("NE"), 4.0f);
    EXPECT_EQ(shown("ND"), 9.0f);
}

} // namespace
