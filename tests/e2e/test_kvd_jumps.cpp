// The jumps of command files: generated nests of counted loops, forward jumps, branches, labels
// that are missing, and a program that changes lines of the running file. The values the run
// leaves are worked out here by following the lines as the control lines say, and the session
// file, listing and console are the same whether the runner keeps the lines it read or reads
// every line again (KORVID_LINE_CACHE=0).
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace korvid::e2e;

const std::vector<std::string> kNames = {"A", "B", "C", "D"};

class JumpFile {
  public:
    explicit JumpFile(unsigned seed) : rng_(seed) {}

    std::vector<std::string> lines() {
        for (const std::string& n : kNames) add(n + ":=0");
        block(0, false);
        block(0, false);
        add("DISP A,B,C,D");
        // A branch never closed: its skip meets the end of the file.
        if (pick(0, 1)) {
            add("#IF (A<0)");
            add("A:=A+1000");
        }
        return out_;
    }

  private:
    std::mt19937 rng_;
    std::vector<std::string> out_;
    int labels_ = 0;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    void add(const std::string& line) { out_.push_back(line); }
    std::string label(const char* kind) { return kind + std::to_string(labels_++); }
    std::string name() { return kNames[size_t(pick(0, 3))]; }
    void assign() {
        const std::string n = name();
        add(n + ":=" + n + (pick(0, 3) ? "+" : "-") + std::to_string(pick(1, 9)));
    }

    void block(int depth, bool in_branch) {
        for (int k = pick(1, 4); k > 0; --k) {
            switch (in_branch ? 0 : pick(0, 8)) {
            case 0:
            case 1:
            case 2:
                assign();
                break;
            case 3: // a counted loop
                if (depth < 3) {
                    const std::string l = label("L");
                    add("#LOOP " + l + " " + std::to_string(pick(1, 3)));
                    block(depth + 1, false);
                    add("#LABEL " + l);
                }
                break;
            case 4: { // a branch
                add("#IF (" + name() + (pick(0, 1) ? ">" : "<") + std::to_string(pick(-2, 9)) +
                    ")");
                block(depth, true);
                if (pick(0, 1)) {
                    add("#ELSE");
                    block(depth, true);
                }
                add("#ENDIF");
                break;
            }
            case 5: { // a jump over lines
                const std::string g = label("G");
                add("#GOTO " + g);
                assign();
                add("#LABEL " + g);
                break;
            }
            case 6: // a jump or a loop whose label is missing
                add(pick(0, 1) ? "#GOTO " + label("X")
                               : "#LOOP " + label("M") + " " + std::to_string(pick(1, 3)));
                break;
            case 7: // the program that changes lines of the file
                add("REWR");
                break;
            default:
                add("B:=B+1");
                break;
            }
        }
    }
};

// The file as the program leaves it: each "B:=B+1" adds 7 instead (the lines keep their length).
std::vector<std::string> changed(std::vector<std::string> lines) {
    for (std::string& l : lines)
        if (l == "B:=B+1") l = "B:=B+7";
    return lines;
}

// The values the lines display, followed as the control lines say: a label's line is where its
// last "#LOOP" stands (its own line when none does); a jump goes on after it; a skipped branch
// goes on at the next line beginning with "#E"; after "REWR" the lines are the changed ones.
std::map<std::string, long> follow(const std::vector<std::string>& before,
                                   const std::vector<std::string>& after) {
    struct Label {
        size_t resume;
        long pass = 0, limit = -1;
    };
    std::map<std::string, Label> labels;
    const auto starts = [](const std::string& l, const std::string& p) { return l.rfind(p, 0) == 0; };
    for (size_t i = 0; i < before.size(); ++i)
        if (starts(before[i], "#LABEL ")) labels.emplace(before[i].substr(7), Label{i + 1});
    for (size_t i = 0; i < before.size(); ++i)
        if (starts(before[i], "#LOOP ")) {
            const std::string n = before[i].substr(6, before[i].find(' ', 6) - 6);
            if (labels.count(n)) labels[n].resume = i + 1;
        }
    std::map<std::string, long> v, shown;
    const std::vector<std::string>* text = &before;
    bool taken = false;
    size_t pc = 0;
    const auto skip = [&] {
        while (pc < text->size() && !starts((*text)[pc], "#E")) ++pc;
    };
    while (pc < text->size()) {
        const std::string line = (*text)[pc++];
        if (starts(line, "#LOOP ")) {
            const size_t b = line.find(' ', 6);
            const auto it = labels.find(line.substr(6, b - 6));
            if (it != labels.end()) {
                it->second.pass = 1;
                it->second.limit = std::stol(line.substr(b + 1));
            }
        } else if (starts(line, "#LABEL ")) {
            const auto it = labels.find(line.substr(7));
            if (it != labels.end() && ++it->second.pass <= it->second.limit) pc = it->second.resume;
        } else if (starts(line, "#GOTO ")) {
            const auto it = labels.find(line.substr(6));
            if (it != labels.end()) pc = it->second.resume;
        } else if (starts(line, "#IF (")) {
            const long value = v[line.substr(5, 1)], than = std::stol(line.substr(7));
            const bool holds = line[6] == '>' ? value > than : value < than;
            if (taken || !holds)
                skip();
            else
                taken = true;
        } else if (line == "#ELSE") {
            if (taken) skip();
        } else if (line == "#ENDIF") {
            taken = false;
        } else if (starts(line, "DISP")) {
            shown = v;
        } else if (line == "REWR") {
            text = &after;
        } else if (line.size() > 4 && line[1] == ':') {
            const long k = std::stol(line.substr(5));
            v[line.substr(0, 1)] += line[4] == '+' ? k : -k;
        }
    }
    return shown;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

TEST_F(Kvd, GeneratedJumpsLeaveTheValuesTheirLinesSayWhetherLinesAreKeptOrReadAgain) {
    static const std::regex shown(R"(^ ([A-D]) = +(-?[0-9]+)\.?0*$)");
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<std::string> lines = JumpFile(seed).lines();
        const std::string file = joined(lines);
        const std::map<std::string, long> want = follow(lines, changed(lines));
        std::string outputs[2];
        for (int kept = 0; kept < 2; ++kept) {
            for (const char* old : {"P.SES", "P.DBG", "kvd.log"}) fs::remove(dir_ / old);
            put("$KORVID.CMD", "\\\\EXTER\nREWR REWR\n");
            put("REWR", "#!/bin/sh\ncat NEW.CMD > RUN.CMD\n");
            fs::permissions(dir_ / "REWR", fs::perms::owner_all);
            put("NEW.CMD", joined(changed(lines)));
            put("RUN.CMD", file);
            kvd("P RUN.CMD", "", kept ? "" : "KORVID_LINE_CACHE=0");
            std::map<std::string, long> got;
            for (const std::string& l : lines_with("P.DBG", " ")) {
                std::smatch m;
                if (std::regex_match(l, m, shown)) got[m[1]] = std::stol(m[2]);
            }
            for (const std::string& n : kNames)
                EXPECT_EQ(got.count(n) ? got[n] : -99999, want.count(n) ? want.at(n) : 0)
                    << n << " kept=" << kept << "\n"
                    << file;
            outputs[kept] = text("P.SES") + "\n---\n" + text("P.DBG") + "\n---\n" + text("kvd.log");
        }
        EXPECT_TRUE(outputs[0] == outputs[1]) << file << "\n--- read again:\n"
                                             << outputs[0] << "\n--- kept:\n"
                                             << outputs[1];
    }
}

} // namespace
