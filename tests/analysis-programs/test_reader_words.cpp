// The integer words of the regression data files, at the limits of their type and around the
// range each program allows, read by every regression program: a word outside its range is
// refused before any arithmetic uses it, and a message never shows asterisks for it (a degree
// is named with every digit); a word inside it runs. Under the sanitizer build this is also the
// proof that no reader overflows.
#include "analysis-programs/mirtex/mirtex.hpp"
#include "analysis-programs/solvik/solvik.hpp"
#include "analysis-programs/zobrin/zobrin.hpp"
#include "analysis-programs/zobrin2/zobrin2.hpp"

#include "../platform/fio/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

using namespace korvid;

namespace {

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

struct Program {
    const char* name;
    int (*run)();
    const char* file;
    int variables;
    int64_t lo, hi; // the first word the program runs with (for ZOBRIN: models; 0 and below all)
};

const Program kPrograms[] = {
    {"SOLVIK", analysis::SOLVIK, "ZOBRIN.DAT", 1, 0, 9},
    {"MIRTEX", analysis::MIRTEX, "ZOBRIN.DAT", 1, 0, 19},
    {"ZOBRIN", analysis::ZOBRIN, "ZOBRIN.DAT", 1, kMin, 25},
    {"ZOBRIN2", analysis::ZOBRIN2, "ZOBRIN2.DAT", 2, kMin, 12},
};

class ReaderWords : public TempFolder {
  protected:
    // Runs the program with its standard error caught; its exit code.
    int run(const Program& p, std::string& err) {
        std::fflush(stderr);
        const int saved = ::dup(2);
        const int to = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(to, 2);
        ::close(to);
        const int code = p.run();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        err = slurp("err.txt");
        return code;
    }

    // The data file: the first word, the count word and `n` points of a smooth curve (the
    // count word need not be n); each point's own number is `index`.
    static void data(const Program& p, int64_t head, int64_t count, int n, int64_t index = 1) {
        std::string t = std::to_string(head) + " " + std::to_string(count) + "\n";
        for (int i = 0; i < n; ++i) {
            const double x = 0.5 + 0.1 * i, x2 = 1.0 + 0.05 * i;
            const double y = p.variables == 1 ? 2.0 + 0.7 * x + 0.1 * x * x : 1.0 + x + 0.3 * x2;
            t += std::to_string(index == 1 ? i + 1 : index) + " " + std::to_string(x) + " ";
            if (p.variables == 2) t += std::to_string(x2) + " ";
            t += std::to_string(y) + " 0\n";
        }
        put(p.file, t);
    }
};

} // namespace

TEST_F(ReaderWords, TheFirstWordIsHeldToItsProgramsRange) {
    for (const Program& p : kPrograms) {
        std::vector<int64_t> words = {kMin, kMin + 1, -1, 0, 1, p.hi, p.hi + 1, kMax - 1, kMax};
        if (p.lo > kMin) words.push_back(p.lo - 1);
        for (int64_t w : words) {
            // Every model of ZOBRIN's runs for a first word of 0 and below: only the limit.
            if (p.lo == kMin && w <= 0 && w != kMin) continue;
            SCOPED_TRACE(std::string(p.name) + " first word " + std::to_string(w));
            data(p, w, 40, 40);
            std::string err;
            const int code = run(p, err);
            if (w >= p.lo && w <= p.hi) {
                // It ran; a fit the points do not allow is a run given up, never a crash.
                EXPECT_TRUE(code == 0 || code == 2) << err;
                continue;
            }
            EXPECT_NE(code, 0);
            // A degree is named whole; a model number beyond the last is said as such.
            if (p.lo == 0)
                EXPECT_TRUE(w < 0 || err.find(std::to_string(w)) != std::string::npos) << err;
            EXPECT_EQ(err.find("**"), std::string::npos) << err;
        }
    }
}

TEST_F(ReaderWords, TheCountAndThePointNumbersAtTheirLimitsAreRefusedOrRead) {
    for (const Program& p : kPrograms) {
        for (int64_t count : {kMin, int64_t(-1), int64_t(0), int64_t(5097), kMax - 1, kMax}) {
            SCOPED_TRACE(std::string(p.name) + " count " + std::to_string(count));
            data(p, 1, count, 40);
            std::string err;
            EXPECT_EQ(run(p, err), 1) << err; // the input is not read
            EXPECT_EQ(err.find("**"), std::string::npos) << err;
        }
        for (int64_t index : {kMin, kMax}) {
            SCOPED_TRACE(std::string(p.name) + " point number " + std::to_string(index));
            data(p, 1, 40, 40, index);
            std::string err;
            const int code = run(p, err);
            EXPECT_TRUE(code == 0 || code == 2) << err; // the number is only read past
        }
    }
}
