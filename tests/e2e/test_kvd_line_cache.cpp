// A line of a command file run again (a loop's lines, pass after pass) is taken from what was
// made of it before: the file's text, its split, its keyword, the item texts left blank. Run
// with all of that made afresh for every line (KORVID_LINE_CACHE=0), generated command files
// leave the same session file, listing, console, windows and output byte for byte: loops and
// jumps, refused lines, names declared in the middle of a loop, commands that set the items,
// and a program that rewrites the file while it runs.
#include "kvd_folder.hpp"
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace korvid::e2e;

class CommandFile {
  public:
    explicit CommandFile(unsigned seed) : rng_(seed) {}

    std::string text() {
        add("C* generated");
        add("I:=0");
        add("X:=0");
        add("A:=1");
        const int loops = pick(1, 3);
        for (int l = 0; l < loops; ++l) loop(0);
        if (pick(0, 2) > 0) { // the file rewritten in the middle of a loop
            add("#LOOP RW 3");
            add("I:=I+1");
            add("REWR");
            add("X:=X+I");
            add("#LABEL RW");
        }
        add("DISP I,X,A");
        if (pick(0, 1) == 0) {
            add("Q*");
            add("I:=I+1000");
        }
        add("X:=X+1");
        return out_;
    }

  private:
    std::mt19937 rng_;
    std::string out_;
    int labels_ = 0, names_ = 0;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    void add(const std::string& line) { out_ += line + "\n"; }

    std::string label() {
        const std::string names[] = {"L", "LP", "ab", "Q1", "m", "R2"};
        const int k = labels_++;
        return names[k % 6] + std::to_string(k);
    }

    // A line of a loop's body; may open a branch or a nested loop.
    void body_line(int depth) {
        switch (pick(0, 17)) {
        case 0:
        case 1:
        case 2:
            add("I:=I+1");
            break;
        case 3:
        case 4:
            add(pick(0, 1) ? "X:=X+I" : "x:=x+i*2");
            break;
        case 5:
            add("A:=A*1.5-I/3");
            break;
        case 6: { // a name declared in the middle of a loop: refused until it is
            const std::string n = "N" + std::to_string(names_++);
            add(n + ":=" + n + "+I");
            add("#IF (I>" + std::to_string(pick(1, 4)) + ")");
            add("REAL " + n + " " + n + ":=I*2");
            add("#ENDIF");
            add(n + ":=" + n + "*2");
            break;
        }
        case 7: // refused: a division by zero, an undefined name, an unknown command
            add(pick(0, 1) ? "Y:=X/0" : "Z:=NOPE" + std::to_string(pick(1, 3)) + "+1");
            break;
        case 8:
            add("FOO " + std::to_string(pick(1, 9)) + ",ZZ");
            break;
        case 9: // a command that sets many items
            add("DISP I,X,A,I+1,X*2");
            break;
        case 10:
            add("Y:=(I+1)*2");
            break;
        case 11: // a branch
            add("#IF (I>" + std::to_string(pick(0, 4)) + ")");
            add("X:=X+100");
            if (pick(0, 1)) {
                add("#ELSE");
                add("X:=X-1");
            }
            add("#ENDIF");
            break;
        case 12: { // a jump over a line
            const std::string over = label();
            add("#GOTO " + over);
            add("I:=I+500");
            add("#LABEL " + over);
            break;
        }
        case 13:
            if (depth < 2) loop(depth + 1);
            break;
        case 14: // the program that rewrites the running file
            add("REWR");
            break;
        case 15: // too long to run
            add("I:=I+1" + std::string(200, ' ') + "+1");
            break;
        case 16:
            add("B:=1;  a remark after the statement");
            break;
        default:
            add("   ");
            break;
        }
    }

    void loop(int depth) {
        const std::string name = label();
        add("#LOOP " + name + " " + std::to_string(pick(1, 6)));
        const int lines = pick(2, 7);
        for (int k = 0; k < lines; ++k) body_line(depth);
        add("#LABEL " + name);
    }
};

class KvdLineCache : public Kvd {
  protected:
    // A file's text as it is, its dates included.
    std::string raw_text(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file in the folder kvd left (the window snapshots among them) but the inputs, by
    // name, and the folder emptied of them; dates and times of day made constant.
    std::map<std::string, std::string> take_outputs(const std::vector<std::string>& inputs) {
        std::map<std::string, std::string> files;
        std::vector<fs::path> found;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file()) found.push_back(e.path());
        for (const fs::path& p : found) {
            const std::string name = fs::relative(p, dir_).string();
            bool input = false;
            for (const std::string& i : inputs) input = input || name == i;
            if (input) continue;
            files[name] = text(name);
            fs::remove(p);
        }
        return files;
    }
};

TEST_F(KvdLineCache, LinesRunFromWhatWasMadeOfThemLeaveWhatLinesMadeAfreshLeave) {
    const std::vector<std::string> inputs = {"RUN.CMD", "$KORVID.CMD", "REWR", "NEW.CMD"};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string file = CommandFile(seed).text();
        // The program puts another text in the file's place: the first assignments change
        // (same length, then longer), so that the passes after it run other lines.
        std::string rewritten = file;
        const std::string by = seed % 2 ? "I:=I+3\n" : "I:=I+30\n";
        for (size_t at = 0; (at = rewritten.find("I:=I+1\n", at)) != std::string::npos;
             at += by.size())
            rewritten.replace(at, 7, by);
        std::map<std::string, std::string> runs[2];
        // The listing window shows the clock's minute, in its text and in its picture: a pair
        // of runs on either side of a minute's turn is run again. The minute is read from the
        // window's text as kvd left it: the texts compared have their dates made constant.
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::string minute[2];
            for (int kept = 0; kept < 2; ++kept) {
                put("$KORVID.CMD", "\\\\EXTER\nREWR REWR\n");
                put("REWR", "#!/bin/sh\ncat NEW.CMD > RUN.CMD\n");
                fs::permissions(dir_ / "REWR", fs::perms::owner_all);
                put("NEW.CMD", rewritten);
                put("RUN.CMD", file);
                kvd("P RUN.CMD", "", kept ? "" : "KORVID_LINE_CACHE=0");
                minute[kept] = korvid::e2e::opening_minute(raw_text("snap/30.txt"));
                runs[kept] = take_outputs(inputs);
            }
            if (minute[0] == minute[1]) break;
        }
        ASSERT_FALSE(runs[0].empty());
        EXPECT_TRUE(runs[0].count("P.SES") && runs[0].count("kvd.log")) << file;
        for (const auto& [name, fresh] : runs[0]) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(runs[1].count(name)) << file;
            EXPECT_TRUE(runs[1][name] == fresh) << file << "\n--- afresh:\n"
                                                << fresh << "\n--- kept:\n"
                                                << runs[1][name];
        }
        EXPECT_EQ(runs[0].size(), runs[1].size());
    }
}

} // namespace
