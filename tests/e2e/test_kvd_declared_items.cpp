// Wrong lines made from the declaration of the commands' items, not listed by hand: for every
// declared item a number that names nothing, a value out of its range, a name that is no value,
// an item left out, and every command before what it needs. Run after a small valid model in a
// command file and typed at the prompt, each is refused by the one rule (in a batch: its line on
// standard error and exit status 1; typed: said in the listing), and the model and the session
// file are as without them. Items a command does not use are said once, and the line runs.
#include "kvd_session.hpp"

#include "executor/item_counts.hpp"
#include "executor/item_declarations.hpp"
#include "executor/keyword_table.hpp"
#include "executor/line_faults.hpp"
#include "shell/dispatch_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace korvid::e2e;
namespace ex = korvid::executor;

// A unit square meshed with 2 x 2 plane elements: 9 nodes, 4 points, 4 curves, 1 surface, 4
// elements; function 1; a 10-row observation matrix with columns 2 to 4.
const std::string kModel = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                           "SF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\nT 10,1\nFUNDEF 1,X+1\n"
                           "TCFUN C2=C1+1\nTCFUN C3=C1*2\nTCFUN C4=1\n";
// Nothing a command could need: no nodes, no rows.
const std::string kEmpty = "ANALYS 1\n";
// What the model then has.
constexpr int kCounts[] = {9, 4, 4, 4, 1, 0, 0}; // nodes, elements, points, curves, ...
const std::string kModelOut = "WRITEB P,1\n";

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The words of the user variables' area hold the constants a translation met, a refused line's
// among them: they are no part of the model the commands build.
constexpr size_t kUserAreaFirst = 4808636, kUserAreaLast = 4808935;
std::string model_words(std::string bin) {
    for (size_t w = kUserAreaFirst - 1; w <= kUserAreaLast + 1 && 4 * w + 4 <= bin.size(); ++w)
        std::fill_n(bin.begin() + std::ptrdiff_t(4 * w), 4, '\0');
    return bin;
}

std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

int entity_count(ex::ItemKind k) {
    switch (k) {
    case ex::ItemKind::Node:
        return kCounts[0];
    case ex::ItemKind::Element:
        return kCounts[1];
    case ex::ItemKind::Point:
        return kCounts[2];
    case ex::ItemKind::Curve:
        return kCounts[3];
    case ex::ItemKind::Surface:
        return kCounts[4];
    default:
        return 0;
    }
}

const ex::ItemRule* rule_of(std::string_view command, int32_t item) {
    for (const ex::ItemRule& r : ex::item_rules())
        if (r.command == command && r.item == item) return &r;
    return nullptr;
}

using ex::in_choices;

// A value that the item's rule takes.
std::string valid_item(std::string_view command, int32_t item) {
    const ex::ItemRule* r = rule_of(command, item);
    if (r == nullptr) return "1";
    switch (r->kind) {
    case ex::ItemKind::Column:
        return r->lo > 2 ? number(r->lo) : "2";
    case ex::ItemKind::Count:
        return r->lo <= 1 && r->hi >= 1 ? "1" : number(r->lo);
    case ex::ItemKind::Value:
        return number(r->hi < 1e29 ? (r->lo + r->hi) / 2 : r->lo + 1);
    case ex::ItemKind::Choice:
        for (int n = -1; n < 100; ++n)
            if (in_choices(n, r->choices)) return std::to_string(n);
        return "1";
    default:
        return "1";
    }
}

struct Wrong {
    std::string line;
    std::string kind;      // what is wrong, for the account
    bool on_empty = false; // run after kEmpty rather than kModel
    bool typed = true;     // also typed at the prompt
    bool batch = true;     // also in a command file
    // Typed with an item left out and no ';': the prompt asks for item `item`, answered so.
    std::string answer = {};
    int32_t item = 0;
};

// The line of the command with item k given as `text`, the items before it valid.
std::string line_with(std::string_view command, int32_t k, const std::string& text) {
    std::string l(command);
    for (int32_t j = 1; j < k; ++j) l += (j == 1 ? " " : ",") + valid_item(command, j);
    return l + (k == 1 ? " " : ",") + text;
}

bool executor_command(std::string_view name) {
    for (const ex::KeywordEntry& e : ex::keyword_entries()) {
        std::string_view literal = e.literal;
        while (!literal.empty() && literal.back() == ' ') literal.remove_suffix(1);
        if (ex::body_name(e.body) == name || literal == name) return true;
    }
    return false;
}

// The wrong lines of the whole declaration, `draws` random ones of each kind per item.
std::vector<Wrong> campaign(std::mt19937& rng, int draws) {
    const auto pick = [&](long lo, long hi) {
        return std::uniform_int_distribution<long>(lo, hi)(rng);
    };
    const auto name = [&] {
        std::string n = "Q";
        for (long i = pick(2, 6); i > 0; --i) n += char('A' + pick(0, 25));
        return n;
    };
    std::vector<Wrong> out;
    for (const ex::ItemRule& r : ex::item_rules()) {
        // (where a file's line follows the command's own rules, only the typed line is refused)
        const bool batch = executor_command(r.command) && !(r.flags & ex::kOwnRulesInFile);
        std::string last; // the last wrong number made for the item
        const auto add = [&](const std::string& text, const char* kind) {
            out.push_back({line_with(r.command, r.item, text), kind, false, true, batch});
            last = text;
        };
        for (int d = 0; d < draws; ++d) {
            switch (r.kind) {
            case ex::ItemKind::Function:
                // (a function of the table not defined is 1, said as a warning: the line runs)
                add(std::to_string(pick(51, 100)), "names nothing");
                add(std::to_string(-pick(11, 99)), "names nothing");
                break;
            case ex::ItemKind::Column: {
                const long lo = r.lo == 0 && r.hi == 0 ? 1 : long(r.lo);
                const long hi = r.lo == 0 && r.hi == 0 ? 10 : long(r.hi);
                add(std::to_string(pick(hi + 1, 999)), "names nothing");
                add(std::to_string(pick(-99, lo - 1)), "names nothing");
                break;
            }
            case ex::ItemKind::Count:
                if (r.lo > -2e9) {
                    // (0 stands for a default where the rule says so)
                    double below = r.lo - double(pick(1, 50));
                    if (below == 0 && (r.flags & ex::kZeroOk)) below = -1;
                    add(number(below), "out of range");
                }
                if (r.hi < 2e9) add(number(r.hi + double(pick(1, 5000))), "out of range");
                break;
            case ex::ItemKind::Value:
                add(number(r.lo - double(pick(1, 700)) / 100), "out of range");
                if (r.hi < 1e29) add(number(r.hi + double(pick(1, 700)) / 100), "out of range");
                break;
            case ex::ItemKind::Choice:
                for (;;) {
                    const long n = pick(-20, 120);
                    if (in_choices(int(n), r.choices)) continue;
                    add(std::to_string(n), "out of range");
                    break;
                }
                break;
            default: {
                const int count = entity_count(r.kind);
                add(std::to_string(pick(count + 1, count + 900)), "names nothing");
                break;
            }
            }
            // Typed without the item, the prompt asks for it: the answer is checked as the
            // item would be.
            if ((r.flags & ex::kRequired) && batch) {
                std::string l(r.command);
                for (int32_t j = 1; j < r.item; ++j)
                    l += (j == 1 ? " " : ",") + valid_item(r.command, j);
                out.push_back({l, "missing, asked", false, true, false, last, r.item});
            }
            // A name that is no value where a number is declared.
            add(name(), "wrong kind");
        }
        // An item left out that the command cannot do without: at the prompt it is asked for.
        if ((r.flags & ex::kRequired) && batch) {
            std::string l(r.command);
            for (int32_t j = 1; j < r.item; ++j) l += (j == 1 ? " " : ",") + valid_item(r.command, j);
            out.push_back({l, "missing", false, false, true});
        }
    }
    // Items whose range depends on another: the levels of TCFFT, the modes and factors of
    // PARFIT.
    for (int d = 0; d < draws; ++d) {
        const std::string mode = std::to_string(pick(1, 3));
        out.push_back({"TCFFT " + mode + ",2,3,4," + number(1 + double(pick(1, 400)) / 100),
                       "out of range"});
        out.push_back({"TCFFT " + mode + ",2,3,4,-" + number(double(pick(1, 400)) / 100),
                       "out of range"});
        out.push_back({"TCFFT " + mode + ",2,3," + std::to_string(pick(11, 99)), "names nothing"});
        out.push_back({"TCFFT 4,2,3," + number(1 + double(pick(1, 400)) / 100), "out of range"});
        out.push_back({"PARFIT 1," + std::to_string(-pick(1, 9)), "out of range"});
        out.push_back({"PARFIT 1,1," + number(1 + double(pick(1, 400)) / 100), "out of range"});
    }
    // Every command of the executor whose first item is a value, given a name that is none.
    for (int32_t b = 0; b < ex::kBodies; ++b) {
        const auto body = ex::Body(b);
        if ((ex::items_read_by_body(body) & 1) != 0 || body == ex::Body::IF ||
            body == ex::Body::ELSEI)
            continue;
        for (int d = 0; d < draws; ++d)
            out.push_back({std::string(ex::body_name(body)) + " " + name(), "no value, any command",
                           false, false, true});
    }
    // Every command before what it needs.
    for (const ex::Prerequisite& p : ex::prerequisites()) {
        std::string l(p.command);
        for (int32_t j = 1; j <= 3; ++j) l += (j == 1 ? " " : ",") + valid_item(p.command, j);
        out.push_back({l, "needs first", true, true, executor_command(p.command)});
    }
    return out;
}

class KvdDeclared : public Kvd {
  protected:
    // kvd on the batch in run.cmd (or typing input.txt): console in out.log, errors in err.log.
    int run(const std::string& file, bool typed, const std::string& program) {
        if (typed)
            put("input.txt", file);
        else
            put("run.cmd", file);
        fs::remove_all(dir_ / "snap");
        fs::create_directories(dir_ / "home");
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "KORVID_SNAPSHOTS=snap HOME=home " +
                                (typed ? "KORVID_INPUT=input.txt '" + program + "' P"
                                       : "'" + program + "' P run.cmd") +
                                " > out.log 2> err.log";
        return exit_status(std::system(cmd.c_str()));
    }
    static std::string typed_script(const std::string& lines) {
        // The first key is the start window's.
        // A line that begins with a tab is typed without the ';' that takes every field left
        // out at its default: the prompt asks for them.
        std::string s = "key ENTER\n";
        size_t at = 0;
        while (at < lines.size()) {
            const size_t end = lines.find('\n', at);
            const std::string l = lines.substr(at, end - at);
            s += l.rfind('\t', 0) == 0 ? "line " + l.substr(1) + "\n" : "line " + l + ";\n";
            at = end + 1;
        }
        return s + "line Q\nkey y\n";
    }
    std::string account() const {
        for (const std::string& l : lines("err.log"))
            if (l.rfind(" End of run.cmd: ", 0) == 0) return l;
        return {};
    }
    std::vector<std::string> listing() const { return lines("P.DBG"); }
};

// The program the campaign runs: this build's kvd, or another one (KORVID_CAMPAIGN_KVD) to count
// what an older build let through.
std::string campaign_program() {
    const char* other = std::getenv("KORVID_CAMPAIGN_KVD");
    return other && *other ? other : KVD_PROGRAM;
}

// The shard of the campaign a test case runs: its lines of every kth command.
constexpr int kShards = 6;

class KvdCampaign : public KvdDeclared, public ::testing::WithParamInterface<int> {};

std::vector<Wrong> shard(int s) {
    std::mt19937 rng(5800 + s);
    std::vector<Wrong> all = campaign(rng, 14), out;
    std::map<std::string, int> command;
    for (Wrong& w : all) {
        const std::string key = w.line.substr(0, w.line.find(' '));
        const int n = int(command.emplace(key, int(command.size())).first->second);
        if (n % kShards == s) out.push_back(std::move(w));
    }
    return out;
}

// In a command file: every wrong line is refused with its line, the model and the session file
// stay as the valid model left them.
TEST_P(KvdCampaign, WrongLinesInACommandFileAreRefusedAndChangeNothing) {
    const std::string program = campaign_program();
    const std::vector<Wrong> wrong = shard(GetParam());
    std::map<std::string, int> said_by_kind, all_by_kind;
    for (const bool empty : {false, true}) {
        const std::string& base = empty ? kEmpty : kModel;
        ASSERT_EQ(run(base + kModelOut, false, KVD_PROGRAM), 0) << text("err.log");
        const std::string model = model_words(text("P.BIN"));
        std::string file = base;
        int at = int(std::count(base.begin(), base.end(), '\n'));
        std::vector<std::pair<int, const Wrong*>> placed;
        for (const Wrong& w : wrong) {
            if (!w.batch || w.on_empty != empty) continue;
            file += w.line + "\n";
            placed.emplace_back(++at, &w);
        }
        if (placed.empty()) continue;
        EXPECT_EQ(run(file + kModelOut, false, program), 1) << text("err.log");
        const std::string err = text("err.log"), session = text("P.SES");
        for (const auto& [n, w] : placed) {
            ++all_by_kind[w->kind];
            const bool said =
                err.find("(line " + std::to_string(n) + " of run.cmd)") != std::string::npos;
            said_by_kind[w->kind] += said;
            EXPECT_TRUE(said) << w->line << " (line " << n << ")";
            EXPECT_EQ(session.find("\n" + w->line + "\n"), std::string::npos) << w->line;
        }
        EXPECT_NE(account().find(" " + std::to_string(placed.size()) + " refused, "),
                  std::string::npos)
            << account();
        EXPECT_TRUE(model_words(text("P.BIN")) == model) << "the model changed";
    }
    for (const auto& [kind, n] : all_by_kind)
        std::printf("batch %-14s %4d wrong lines, %4d said\n", kind.c_str(), n, said_by_kind[kind]);
}

// Typed at the prompt: every wrong line is said in the listing, nothing of it is journalled,
// and the model is as the valid model left it.
TEST_P(KvdCampaign, WrongLinesTypedAtThePromptAreSaidAndChangeNothing) {
    const std::string program = campaign_program();
    const std::vector<Wrong> wrong = shard(GetParam());
    std::map<std::string, int> said_by_kind, all_by_kind;
    for (const bool empty : {false, true}) {
        const std::string& base = empty ? kEmpty : kModel;
        ASSERT_EQ(run(typed_script(base + kModelOut), true, KVD_PROGRAM), 0) << text("err.log");
        const std::string model = model_words(text("P.BIN"));
        const size_t said_before = listing().size();
        std::vector<const Wrong*> typed;
        std::string lines = base;
        for (const Wrong& w : wrong) {
            if (!w.typed || w.on_empty != empty) continue;
            // Each wrong line is followed by a mark in the listing, so that what it said is
            // found between two marks.
            lines += (w.answer.empty() ? w.line : "\t" + w.line + "\n" + w.answer) + "\nREM MARK\n";
            typed.push_back(&w);
        }
        if (typed.empty()) continue;
        run(typed_script(lines + kModelOut), true, program);
        const std::vector<std::string> l = listing();
        (void)said_before;
        // The listing from the first mark on: what each wrong line said lies before its mark.
        size_t i = 0;
        while (i < l.size() && l[i] != " MARK") ++i;
        std::vector<std::vector<std::string>> between(1);
        for (size_t j = 0; j < l.size(); ++j) {
            if (l[j] == " MARK")
                between.emplace_back();
            else
                between.back().push_back(l[j]);
        }
        ASSERT_EQ(between.size(), typed.size() + 1) << text("P.DBG");
        const std::string session = text("P.SES");
        for (size_t w = 0; w < typed.size(); ++w) {
            ++all_by_kind[typed[w]->kind];
            const std::vector<std::string>& s = between[w];
            const Wrong& wl = *typed[w];
            const bool said = std::any_of(s.begin(), s.end(), [&](const std::string& t) {
                // The answer to the prompt is said as the item it fills.
                if (!wl.answer.empty())
                    return t.find("item " + std::to_string(wl.item) + " (") != std::string::npos;
                return t.find("ERROR") != std::string::npos || t.find(": item ") != std::string::npos ||
                       t.find(" names no ") != std::string::npos ||
                       t.find(": the model has") != std::string::npos ||
                       t.find(": the observation matrix has") != std::string::npos;
            });
            said_by_kind[typed[w]->kind] += said;
            std::string what;
            for (const std::string& t : s) what += "\n" + t;
            EXPECT_TRUE(said) << wl.line << (wl.answer.empty() ? "" : " / " + wl.answer) << what;
            // (a typed line is journalled with its ';', the answers of its prompt as its items)
            const std::string journalled =
                wl.answer.empty() ? wl.line
                                  : wl.line + (wl.line.find(' ') == std::string::npos ? " " : ",") +
                                        wl.answer;
            EXPECT_EQ(session.find("\n" + journalled + ";\n"), std::string::npos) << journalled;
        }
        EXPECT_TRUE(model_words(text("P.BIN")) == model) << "the model changed";
    }
    for (const auto& [kind, n] : all_by_kind)
        std::printf("typed %-14s %4d wrong lines, %4d said\n", kind.c_str(), n, said_by_kind[kind]);
}

INSTANTIATE_TEST_SUITE_P(Shards, KvdCampaign, ::testing::Range(0, kShards));

// The declaration and the tables of commands agree: every declared command is a command of the
// executor or of kvd's loop, and every command of the executor is declared.
TEST(DeclaredItems, TheDeclarationAndTheKeywordTablesAgree) {
    std::set<std::string_view> loop_forms;
    for (const korvid::shell::DispatchGroup& g : korvid::shell::dispatch_groups())
        if (!g.forms.empty()) loop_forms.insert(g.forms.front());
    for (const ex::ItemRule& r : ex::item_rules()) {
        SCOPED_TRACE(std::string(r.command) + " item " + std::to_string(r.item));
        EXPECT_TRUE(executor_command(r.command) || loop_forms.count(r.command));
        EXPECT_GE(r.item, 1);
        EXPECT_LE(r.item, 46);
    }
    for (const ex::Prerequisite& p : ex::prerequisites())
        EXPECT_TRUE(executor_command(p.command) || loop_forms.count(p.command)) << p.command;
    for (int32_t b = 0; b < ex::kBodies; ++b) {
        const auto body = ex::Body(b);
        EXPECT_TRUE(ex::is_declared(ex::body_name(body))) << ex::body_name(body);
    }
}

// Items beyond those a counted command uses, drawn for each: the line runs and says them once,
// in a command file (standard error) and typed (listing and console). Typed alone, the command
// takes what its prompt fills in and says nothing of items ignored.
class KvdBeyond : public KvdDeclared, public ::testing::WithParamInterface<int> {};

TEST_P(KvdBeyond, ItemsBeyondThoseACommandUsesAreSaidOnceAndTheLineRuns) {
    std::mt19937 rng(5858);
    const std::string program = campaign_program();
    const int at = int(std::count(kModel.begin(), kModel.end(), '\n')) + 1;
    int row = -1, lines_run = 0, said_in_file = 0, said_typed = 0;
    for (const ex::ItemsUsed& c : ex::items_used_table()) {
        if (c.told_by_line() || !c.keyword.empty()) continue;
        // Files and names the line reads itself, and the programs a line starts, are left to
        // the tests of their commands.
        if (ex::items_read_by_body(c.body) != 0 || c.body == ex::Body::BOX ||
            c.body == ex::Body::TRUSS || c.body == ex::Body::RMODEL)
            continue;
        const int extra = int(std::uniform_int_distribution<int>(1, 3)(rng));
        if (++row % kShards != GetParam()) continue;
        const std::string name(ex::body_name(c.body));
        std::string l = name;
        for (int32_t j = 1; j <= c.fixed; ++j) l += (j == 1 ? " " : ",") + valid_item(name, j);
        for (int j = 0; j < extra; ++j) l += (c.fixed == 0 && j == 0 ? " " : ",") + std::string("7");
        SCOPED_TRACE(l);
        const std::string from = std::to_string(c.fixed + 1), to = std::to_string(c.fixed + extra);
        const std::string said = " " + name + ": " +
                                 (extra == 1 ? "item " + from + " is"
                                             : "items " + from + " to " + to + " are") +
                                 " not used; ignored";
        run(kModel + l + "\n", false, program);
        const std::vector<std::string> err = lines("err.log");
        const auto in_file =
            std::count(err.begin(), err.end(), said + " (line " + std::to_string(at) + " of run.cmd)");
        ++lines_run;
        said_in_file += in_file == 1;
        EXPECT_EQ(in_file, 1) << text("err.log");
        // The line ran: it is journalled, unless its body refused what the filled-in values
        // make (a circle about its start point), which it says.
        EXPECT_TRUE(text("P.SES").find("\n" + l + "\n") != std::string::npos || err.size() > 2)
            << text("err.log");
        // Typed: the line with its extra items, then the command alone, in a new problem.
        for (const auto& f : fs::directory_iterator(dir_))
            if (f.path().filename().string().rfind("P.", 0) == 0) fs::remove(f.path());
        run(typed_script(kModel + l + "\nREM MARK\n" + name + "\nREM MARK\n"), true, program);
        const std::vector<std::string> listed = listing();
        const auto mark = std::find(listed.begin(), listed.end(), " MARK");
        ASSERT_NE(mark, listed.end()) << text("P.DBG");
        // (the prompt of PPT refuses a model without spheres before the command runs)
        const bool ran = c.body != ex::Body::PPT;
        const auto typed_said = std::count(listed.begin(), mark, said);
        said_typed += typed_said == (ran ? 1 : 0);
        EXPECT_EQ(typed_said, ran ? 1 : 0) << text("P.DBG");
        EXPECT_EQ(std::count_if(mark, listed.end(),
                                [](const std::string& s) {
                                    return s.find(" not used; ignored") != std::string::npos;
                                }),
                  0)
            << text("P.DBG");
        if (ran) EXPECT_NE(text("snap/10.txt").find(said), std::string::npos) << "not on the console";
    }
    std::printf("batch one too many     %4d lines, %4d said once\n", lines_run, said_in_file);
    std::printf("typed one too many     %4d lines, %4d said once\n", lines_run, said_typed);
}

INSTANTIATE_TEST_SUITE_P(Shards, KvdBeyond, ::testing::Range(0, kShards));

} // namespace
