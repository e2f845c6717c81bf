// The lines of a command file that run quietly (plain assignments, jumps and loops) reach the
// session file and the console a block at a time: whatever else happens between them (a fault,
// a refused line, a program started mid-file) finds every line before it written, in order.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace korvid::e2e;

// A line as the console echoes it when it has run: its count and its first 20 characters.
std::string echo(int count, const std::string& line) {
    char head[16];
    std::snprintf(head, sizeof head, "%4d:", count);
    std::string shown = line.substr(0, 20);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return head + shown;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool is_echo(const std::string& l) {
    size_t i = 0;
    while (i < l.size() && l[i] == ' ') ++i;
    const size_t digits = i;
    while (i < l.size() && std::isdigit(static_cast<unsigned char>(l[i]))) ++i;
    return i > digits && i < l.size() && l[i] == ':';
}

TEST_F(Kvd, HeldLinesReachTheJournalAndTheConsoleWholeAndInOrder) {
    put("$KORVID.CMD", "\\\\EXTER\nSEEN COPIER\n");
    put("COPIER", "#!/bin/sh\ncp P.SES SEEN.SES\n");
    fs::permissions(dir_ / "COPIER", fs::perms::owner_all);

    // The file, and what it must leave: the journal, the echoes in the order the lines ran, and
    // the message said just before the echo of a line that failed. More passes than a block
    // holds, so that blocks are cut in the middle of a loop as well.
    constexpr int kPasses = 300, kSecond = 3;
    std::string file;
    std::vector<std::string> journal = {"C* Opening P date:DD.MM.YY at hh:mm"}, echoes;
    struct Failure {
        int count;
        std::string said;
    };
    std::vector<Failure> failures;
    size_t journal_at_start = 0;
    const auto ran = [&](const std::string& line, const std::string& journalled) {
        echoes.push_back(echo(int(echoes.size()) + 1, line));
        if (!journalled.empty()) journal.push_back(journalled);
    };
    const auto loop = [&](const std::string& head, const std::vector<std::string>& body,
                          const std::string& label, int passes) {
        file += head + "\n";
        for (const std::string& l : body) file += l + "\n";
        file += label + "\n";
        ran(head, "C* " + head);
        for (int p = 0; p < passes; ++p) {
            for (const std::string& l : body) ran(l, l);
            ran(label, "C* " + label);
        }
    };
    file += "C* held lines\n";
    ran("C* held lines", "C* held lines");
    loop("#LOOP A " + std::to_string(kPasses), {"I:=I+1", "x:=x+i"}, "#LABEL A", kPasses);
    for (const auto& [line, said] : {std::pair<std::string, std::string>{"Y:=X/0", "Division by zero"},
                                     {"Z:=NOPE+1", "NOPE is not defined"}}) {
        file += line + "\n";
        ran(line, "");
        failures.push_back({int(echoes.size()), said});
    }
    file += "SEEN\n";
    ran("SEEN", "SEEN");
    journal_at_start = journal.size();
    loop("#loop b " + std::to_string(kSecond), {"J:=J+1"}, "#label b", kSecond);
    file += "DISP I,X,J\n";
    ran("DISP I,X,J", "DISP I,X,J");
    put("RUN.CMD", file);
    kvd("P RUN.CMD");

    const auto joined = [](const std::vector<std::string>& v, size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += v[i] + "\n";
        return t;
    };
    EXPECT_EQ(text("P.SES"), joined(journal, journal.size())) << text("kvd.log");
    // The program started mid-file found the journal whole up to its own line.
    EXPECT_EQ(text("SEEN.SES"), joined(journal, journal_at_start));

    std::vector<std::string> console;
    for (const std::string& l : lines("snap/10.txt")) console.push_back(trimmed(l));
    std::vector<std::string> shown;
    for (const std::string& l : console)
        if (is_echo(l)) shown.push_back(l);
    EXPECT_EQ(shown, echoes);
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.said);
        size_t at = 0;
        while (at < console.size() && console[at] != echoes[size_t(f.count - 1)]) ++at;
        ASSERT_LT(at, console.size());
        ASSERT_GT(at, 0u);
        EXPECT_NE(console[at - 1].find(f.said), std::string::npos) << console[at - 1];
    }
    // The values the loops reached: I = kPasses, X = 1 + 2 + ... + kPasses, J = kSecond.
    const auto value = [&](const std::string& name) {
        const std::vector<std::string> v = lines_with("P.DBG", " " + name + " =");
        return v.empty() ? -1L : std::stol(v.back().substr(v.back().find('=') + 1));
    };
    EXPECT_EQ(value("I"), kPasses);
    EXPECT_EQ(value("X"), long(kPasses) * (kPasses + 1) / 2);
    EXPECT_EQ(value("J"), kSecond);
}

} // namespace
