// Wrong lines made from the commands' records, not listed by hand: for every declared item a
// number that names nothing, a value out of its range or just beyond its edge, a real for a
// whole number, numbers beyond 32 bits, a name that is no value, a byte beyond ASCII, a number
// of an entity deleted just before, an item left out; a line with text after its ';', a tab for
// a blank, a line that uses what a refused line would have made, and every command before what
// it needs. Run after a small valid model in a command file and typed at the prompt, each is
// refused by the one rule (in a batch: its line on standard error and exit status 1; typed:
// said in the listing), and the model and the session file are as without them. Items a
// command does not use are said once, and the line runs.
#include "kvd_session.hpp"

#include "core/model_area.hpp"
#include "executor/command_records.hpp"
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
// elements; contour 1 of curve 1; function 1; a 10-row observation matrix with columns 2 to 4;
// a file to read.
const std::string kModel = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                           "SF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\nCTR 1,1,1\nT 10,1\nFUNDEF 1,X+1\n"
                           "TCFUN C2=C1+1\nTCFUN C3=C1*2\nTCFUN C4=1\n";
// Nothing a command could need: no nodes, no rows.
const std::string kEmpty = "ANALYS 1\n";
// The model with its last element, node and point deleted (and the curves and the surface of
// that point with it): the numbers just deleted name nothing.
const std::string kDeleted = kModel + "EDEL 4,4\nNDEL 9,9\nPTDEL 4,4\n";
// What the model then has.
constexpr int kCounts[] = {9, 4, 4, 4, 1}; // nodes, elements, points, curves, surfaces
const std::string kModelOut = "WRITEB P,1\n";
const std::string kDataFile = "DATA.TXT";

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The words of the user variables' area hold the constants a translation met, a refused line's
// among them: they are no part of the model the commands build.
std::string model_words(std::string bin) {
    using korvid::core::kUserVarFirst, korvid::core::kUserVarLast;
    for (size_t w = kUserVarFirst - 1; w <= size_t(kUserVarLast) + 1 && 4 * w + 4 <= bin.size();
         ++w)
        std::fill_n(bin.begin() + std::ptrdiff_t(4 * w), 4, '\0');
    return bin;
}

// The first word of the model that differs (-1: none).
long first_change(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return 0;
    for (size_t w = 0; 4 * w + 4 <= a.size(); ++w)
        if (a.compare(4 * w, 4, b, 4 * w, 4) != 0) return long(w) + 1;
    return -1;
}

std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

using K = ex::ItemKind;

int entity_count(K k) {
    switch (k) {
    case K::Node:
        return kCounts[0];
    case K::Element:
        return kCounts[1];
    case K::Point:
        return kCounts[2];
    case K::Curve:
        return kCounts[3];
    case K::Surface:
        return kCounts[4];
    case K::Contour:
        return 1;
    default:
        return 0;
    }
}
bool entity(K k) {
    return k == K::Node || k == K::Element || k == K::Point || k == K::Curve || k == K::Surface ||
           k == K::Volume || k == K::Contour;
}
int group_capacity(K k) { return k == K::EGroup ? 8 : k == K::MpGroup ? 5 : 15; }

using ex::in_choices;

// The record of a command by the name a line begins with.
const ex::CommandRecord* record_named(std::string_view name) {
    if (const ex::KeywordEntry* e = ex::find_keyword(name)) return ex::record_of(e->body, name);
    return ex::loop_record(name);
}
std::string name_of(const ex::CommandRecord& r) {
    return std::string(r.keyword.empty() ? ex::body_name(r.body) : r.keyword);
}

// A value that the item's spec takes in the model.
std::string valid_value(const ex::ItemSpec* s) {
    if (s == nullptr) return "1";
    switch (s->kind) {
    case K::Column:
        return s->lo > 2 ? number(s->lo) : "2";
    case K::Whole:
        if ((s->flags & ex::kZeroOk) && s->lo > 0) return "0";
        return s->lo <= 1 && s->hi >= 1 ? "1" : number(s->lo);
    case K::Real:
        return number(std::isfinite(s->hi) ? (s->lo + s->hi) / 2 : s->lo + 1);
    case K::Choice:
        for (int n = -1; n < 100; ++n)
            if (in_choices(n, s->choices)) return std::to_string(n);
        return "1";
    case K::FileToRead:
        return kDataFile;
    case K::FileToWrite:
        return "OUTX";
    case K::Text:
        return "LBL";
    case K::Expression:
        return s->what == "column formula" ? "C5=1" : "X+1";
    default:
        return "1";
    }
}

// Every item a record declares in a line, with its declaration: its items, its variants' and the
// first entry of its list.
std::vector<std::pair<int32_t, const ex::ItemSpec*>> declared(const ex::CommandRecord& r) {
    std::vector<std::pair<int32_t, const ex::ItemSpec*>> out;
    const auto add = [&](const ex::ItemSpec& s, int32_t shift) {
        for (int32_t k = s.item; k <= s.last_item(); ++k) out.emplace_back(k + shift, &s);
    };
    for (const ex::ItemSpec& s : r.items) add(s, 0);
    // The variant the valid line selects (a surface of the model has 4 points).
    for (const ex::ItemVariant& v : r.variants) {
        const ex::ItemSpec* selector = nullptr;
        for (const ex::ItemSpec& i : r.items)
            if (v.selector == i.item) selector = &i;
        const int value = v.selector < 0 ? 4 : std::stoi(valid_value(selector));
        if (!in_choices(value, v.values)) continue;
        for (const ex::ItemSpec& s : v.items) add(s, 0);
        break;
    }
    if (r.list && r.list->counted_by > 0)
        for (const ex::ItemSpec& s : r.list->entry) add(s, r.list->from - 1);
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// The items before item k valid, as the record declares them for the line made so far.
std::string line_with(const ex::CommandRecord& r, int32_t k, const std::string& text) {
    std::string l = name_of(r);
    for (int32_t j = 1; j < k; ++j) {
        const ex::ItemSpec* s = nullptr;
        // The selector of a variant and the count of a list are the record's own first items:
        // their valid values pick the first variant and one entry.
        for (const ex::ItemSpec& i : r.items)
            if (j >= i.item && j <= i.last_item()) s = &i;
        for (const auto& [item, spec] : declared(r))
            if (item == j && s == nullptr) s = spec;
        if (s == nullptr && r.list && j >= r.list->from)
            for (const ex::ItemSpec& i : r.list->entry)
                if ((j - r.list->from) % r.list->per + 1 == i.item) s = &i;
        l += (j == 1 ? " " : ",") + valid_value(s);
    }
    return l + (k == 1 ? " " : ",") + text;
}

struct Wrong {
    std::string line;
    std::string kind;  // what is wrong, for the account
    int base = 0;      // run after kModel (0), kEmpty (1) or kDeleted (2)
    bool typed = true; // also typed at the prompt
    bool batch = true; // also in a command file
    // Typed with an item left out and no ';': the prompt asks for item `item`, answered so.
    std::string answer = {};
    int32_t item = 0;
    std::string before = {}; // a refused line run just before it (both are wrong)
};

// The wrong lines of every record, `draws` random ones of each kind per item.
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
    for (const ex::CommandRecord& r : ex::command_records()) {
        // A body that starts a program: its failure is told on the launchers' road.
        if (!r.loop && (r.body == ex::Body::MCT || r.body == ex::Body::SOLVE ||
                        r.body == ex::Body::BOX || r.body == ex::Body::INIMOD ||
                        r.body == ex::Body::CONVOL || r.body == ex::Body::DETDOF))
            continue;
        // The control lines act only in their file's flow.
        if (!r.loop && r.open == ex::OpenItems::Control) continue;
        for (const auto& item : declared(r)) {
            // (copied: clang 14 lets no lambda capture a structured binding)
            const auto k = item.first;
            const ex::ItemSpec& s = *item.second;
            // (where a file's line follows the command's own rules, only the typed line is
            // refused; the whole number is held in both)
            const bool own = (s.flags & ex::kOwnRulesInFile) != 0;
            const bool batch = !r.loop && !own;
            std::string last;
            const auto add = [&](const std::string& text, const char* kind, bool in_file) {
                out.push_back({line_with(r, k, text), kind, 0, true, in_file});
                last = text;
            };
            const bool text = s.kind == K::Text || s.kind == K::FileToWrite ||
                              s.kind == K::Expression || s.kind == K::FileToRead;
            for (int d = 0; d < draws; ++d) {
                if (s.kind == K::Function) {
                    add(std::to_string(pick(51, 100)), "names nothing", batch);
                    add(std::to_string(-pick(11, 99)), "names nothing", batch);
                } else if (s.kind == K::Column) {
                    add(std::to_string(pick(long(s.hi) + 1, 999)), "names nothing", batch);
                    add(std::to_string(pick(-99, long(s.lo) - 1)), "names nothing", batch);
                } else if (s.kind == K::Dof) {
                    if (!(s.flags & ex::kClamped))
                        add(std::to_string(pick(31, 99)), "names nothing", batch);
                } else if (s.kind == K::EGroup || s.kind == K::MpGroup || s.kind == K::RcGroup) {
                    if (!(s.flags & ex::kClamped))
                        add(std::to_string(group_capacity(s.kind) + pick(1, 50)), "names nothing",
                            batch);
                } else if (s.kind == K::Row) {
                    if (!(s.flags & ex::kClamped))
                        add(std::to_string(pick(11, 500)), "names nothing", batch);
                } else if (s.kind == K::Whole && !(s.flags & ex::kClamped)) {
                    if (s.lo > -1e6 && !(s.flags & ex::kNegativeOk)) {
                        double below = s.lo - double(pick(1, 50));
                        if (below == 0 && (s.flags & ex::kZeroOk)) below = -1;
                        add(number(below), "out of range", batch);
                    }
                    if (s.hi < 1e6)
                        add(number(s.hi + double(pick(1, 5000))), "out of range", batch);
                } else if (s.kind == K::Real) {
                    add(number(s.lo - double(pick(1, 700)) / 100), "out of range", batch);
                    if (std::isfinite(s.hi))
                        add(number(s.hi + double(pick(1, 700)) / 100), "out of range", batch);
                } else if (s.kind == K::Choice) {
                    for (;;) {
                        const long n = pick(-20, 120);
                        if (in_choices(int(n), s.choices)) continue;
                        add(std::to_string(n), "out of range", batch);
                        break;
                    }
                } else if (entity(s.kind) && !(s.flags & ex::kClamped)) {
                    const int count = entity_count(s.kind);
                    add(std::to_string(pick(count + 1, count + 900)), "names nothing", batch);
                }
                // Typed without the item, the prompt asks for it: the answer is checked as the
                // item would be.
                if ((s.flags & ex::kRequired) && batch && !last.empty()) {
                    const std::string full = line_with(r, k, "X");
                    out.push_back({full.substr(0, full.size() - 2), "missing, asked", 0, true,
                                   false, last, k});
                }
                // A name that is no value where a number is declared.
                if (!text) add(name(), "wrong kind", !r.loop);
            }
            if (text) continue;
            // A whole number given a real, and numbers beyond what an item holds: refused by
            // the record in both roads, whatever rules the command has.
            if (ex::whole_kind(s.kind)) {
                add(std::to_string(pick(1, 3)) + ".5", "real for a whole", !r.loop);
                add("2147483648", "beyond 32 bits", !r.loop);
                add("-2147483649", "beyond 32 bits", !r.loop);
                add("1E7", "beyond an item", !r.loop);
            }
            // The edges of a range, just beyond.
            if (s.kind == K::Whole && !(s.flags & (ex::kClamped | ex::kOwnRulesInFile)) &&
                s.hi < 1e6)
                add(number(s.hi + 1), "range edge", batch);
            if (s.kind == K::Whole &&
                !(s.flags & (ex::kClamped | ex::kOwnRulesInFile | ex::kNegativeOk)) &&
                s.lo > -1e6 && !(s.lo == 1 && (s.flags & ex::kZeroOk)))
                add(number(s.lo - 1), "range edge", batch);
            if (s.kind == K::Real && (s.flags & ex::kAboveLo) && !own)
                add(number(s.lo), "range edge", batch);
            // A byte beyond ASCII in the item.
            add(valid_value(&s) + "\xc3\xa9", "non-ASCII", !r.loop);
            // An item whose kind's entity was deleted just before.
            if (entity(s.kind) && !(s.flags & ex::kClamped) && s.kind != K::Contour &&
                s.kind != K::Volume) {
                const int gone = s.kind == K::Curve     ? 3
                                 : s.kind == K::Surface ? 1
                                                        : entity_count(s.kind);
                out.push_back(
                    {line_with(r, k, std::to_string(gone)), "deleted before", 2, true, batch});
            }
        }
        // A command's line with text after its ';', and a tab for a blank before a wrong item.
        if (!r.loop && r.count > 0) {
            std::string l = line_with(r, 1, valid_value(ex::declared_item(r, 1)));
            out.push_back({l + ";" + valid_value(ex::declared_item(r, 2)) + ",7", "after ';'", 0,
                           false, true});
        }
        // An item left out that the command cannot do without.
        for (const ex::ItemSpec& s : r.items) {
            if (!(s.flags & ex::kRequired) || r.loop || (s.flags & ex::kOwnRulesInFile)) continue;
            std::string l = name_of(r);
            if (s.item > 1) {
                const std::string full = line_with(r, s.item, "X");
                l = full.substr(0, full.size() - 2);
            }
            out.push_back({l, "missing", 0, false, true});
        }
    }
    // A tab stands for a blank: the line it separates is read as any other, and its wrong
    // item said.
    out.push_back({"SF4PT\t3,1,2.5,3,4", "tab", 0, true, true});
    out.push_back({"COPYTO\t2,77", "tab", 0, true, true});
    // A line that uses what a refused line would have made.
    for (const auto& [refused, uses] : {std::pair{"SF4PT 2,1,2.5,3,4", "MSF 2,2,2,1,1,4,0"},
                                        {"SF4PT 2,1,2,3,2147483648", "INTGSF 2,1"},
                                        {"PT 5,0.5\xc3\xa9,0", "NFPT 5,1,-1,5"},
                                        {"CR2PT 5,1,2.5", "INTGCR 5,1"},
                                        {"CR2PT 5,1,3;2", "MCR 5,2,1,2,0,5,1"},
                                        {"SFCR 3,1,2.5", "MSF 3,2,2,1,1,4,0"},
                                        {"CTR 2,1,9", "NFCT 2,1,-1,5"}}) {
        out.push_back({uses, "uses a refused line's", 0, true, true, {}, 0, refused});
    }
    // Every command of the executor whose first item is a value, given a name that is none.
    for (int32_t b = 0; b < ex::kBodies; ++b) {
        const auto body = ex::Body(b);
        if ((ex::items_read_by_body(body) & 1) != 0 || body == ex::Body::IF ||
            body == ex::Body::ELSEI)
            continue;
        for (int d = 0; d < draws; ++d)
            out.push_back({std::string(ex::body_name(body)) + " " + name(), "no value, any command",
                           0, false, true});
    }
    // Every command before what it needs.
    for (const ex::CommandRecord& r : ex::command_records()) {
        if (r.needs == 0) continue;
        std::string l = name_of(r);
        for (int32_t j = 1; j <= 3; ++j)
            l += (j == 1 ? " " : ",") + valid_value(ex::declared_item(r, j));
        out.push_back({l, "needs first", 1, true, !r.loop});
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
        const std::string cmd =
            "cd '" + dir_.string() +
            "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
            "KORVID_SNAPSHOTS=snap HOME=home " +
            (typed ? "KORVID_INPUT=input.txt '" + program + "' P" : "'" + program + "' P run.cmd") +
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

const std::string& base_of(int base) { return base == 1 ? kEmpty : base == 2 ? kDeleted : kModel; }

// In a command file: every wrong line is refused with its line, the model and the session file
// stay as the valid model left them.
TEST_P(KvdCampaign, WrongLinesInACommandFileAreRefusedAndChangeNothing) {
    const std::string program = campaign_program();
    const std::vector<Wrong> wrong = shard(GetParam());
    std::map<std::string, int> said_by_kind, all_by_kind;
    put(kDataFile, "1 2\n3 4\n");
    for (const int b : {0, 1, 2}) {
        const std::string& base = base_of(b);
        ASSERT_EQ(run(base + kModelOut, false, KVD_PROGRAM), 0) << text("err.log");
        const std::string model = model_words(text("P.BIN"));
        std::string file = base;
        int at = int(std::count(base.begin(), base.end(), '\n'));
        std::vector<std::pair<int, const Wrong*>> placed;
        int lines = 0;
        for (const Wrong& w : wrong) {
            if (!w.batch || w.base != b) continue;
            if (!w.before.empty()) {
                file += w.before + "\n";
                ++at, ++lines;
            }
            file += w.line + "\n";
            placed.emplace_back(++at, &w);
            ++lines;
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
        EXPECT_NE(account().find(" " + std::to_string(lines) + " refused, "), std::string::npos)
            << account();
        EXPECT_EQ(first_change(model_words(text("P.BIN")), model), -1) << "the model changed\n"
                                                                       << file;
    }
    for (const auto& [kind, n] : all_by_kind)
        std::printf("batch %-22s %4d wrong lines, %4d said\n", kind.c_str(), n, said_by_kind[kind]);
}

// Typed at the prompt: every wrong line is said in the listing, nothing of it is journalled,
// and the model is as the valid model left it.
TEST_P(KvdCampaign, WrongLinesTypedAtThePromptAreSaidAndChangeNothing) {
    const std::string program = campaign_program();
    const std::vector<Wrong> wrong = shard(GetParam());
    std::map<std::string, int> said_by_kind, all_by_kind;
    put(kDataFile, "1 2\n3 4\n");
    for (const int b : {0, 1, 2}) {
        const std::string& base = base_of(b);
        for (const auto& f : fs::directory_iterator(dir_))
            if (f.path().filename().string().rfind("P.", 0) == 0) fs::remove(f.path());
        ASSERT_EQ(run(typed_script(base + kModelOut), true, KVD_PROGRAM), 0) << text("err.log");
        const std::string model = model_words(text("P.BIN"));
        std::vector<const Wrong*> typed;
        std::string lines = base;
        for (const Wrong& w : wrong) {
            if (!w.typed || w.base != b) continue;
            // Each wrong line is followed by a mark in the listing, so that what it said is
            // found between two marks.
            if (!w.before.empty()) lines += w.before + "\n";
            lines += (w.answer.empty() ? w.line : "\t" + w.line + "\n" + w.answer) + "\nREM MARK\n";
            typed.push_back(&w);
        }
        if (typed.empty()) continue;
        for (const auto& f : fs::directory_iterator(dir_))
            if (f.path().filename().string().rfind("P.", 0) == 0) fs::remove(f.path());
        run(typed_script(lines + kModelOut), true, program);
        const std::vector<std::string> l = listing();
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
            const std::vector<std::string>& said_lines = between[w];
            const Wrong& wl = *typed[w];
            const bool said =
                std::any_of(said_lines.begin(), said_lines.end(), [&](const std::string& t) {
                    // The answer to the prompt is said as the item it fills.
                    if (!wl.answer.empty())
                        return t.find("item " + std::to_string(wl.item) + " (") !=
                               std::string::npos;
                    return t.find("ERROR") != std::string::npos ||
                           t.find(": item ") != std::string::npos ||
                           t.find(" names no ") != std::string::npos ||
                           t.find(": the line names no") != std::string::npos ||
                           t.find(": the model has") != std::string::npos ||
                           t.find(": the observation matrix has") != std::string::npos;
                });
            said_by_kind[typed[w]->kind] += said;
            std::string what;
            for (const std::string& t : said_lines) what += "\n" + t;
            EXPECT_TRUE(said) << wl.line << (wl.answer.empty() ? "" : " / " + wl.answer) << what;
            // (a typed line is journalled with its ';', the answers of its prompt as its items)
            std::string journalled =
                wl.answer.empty()
                    ? wl.line
                    : wl.line + (wl.line.find(' ') == std::string::npos ? " " : ",") + wl.answer;
            std::replace(journalled.begin(), journalled.end(), '\t', ' ');
            EXPECT_EQ(session.find("\n" + journalled + ";\n"), std::string::npos) << journalled;
        }
        EXPECT_TRUE(model_words(text("P.BIN")) == model) << "the model changed";
    }
    for (const auto& [kind, n] : all_by_kind)
        std::printf("typed %-22s %4d wrong lines, %4d said\n", kind.c_str(), n, said_by_kind[kind]);
}

INSTANTIATE_TEST_SUITE_P(Shards, KvdCampaign, ::testing::Range(0, kShards));

// The records of kvd's loop commands are records of its groups.
TEST(DeclaredItems, TheLoopRecordsNameGroupsOfTheLoop) {
    std::set<std::string_view> loop_forms;
    for (const korvid::shell::DispatchGroup& g : korvid::shell::dispatch_groups())
        if (!g.forms.empty()) loop_forms.insert(g.forms.front());
    for (const ex::CommandRecord& r : ex::command_records())
        if (r.loop) EXPECT_TRUE(loop_forms.count(r.keyword)) << r.keyword;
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
    for (const ex::CommandRecord& rec : ex::command_records()) {
        if (rec.loop || !rec.keyword.empty() || rec.open != ex::OpenItems::Counted ||
            rec.list != nullptr || !rec.variants.empty() || rec.count < 0)
            continue;
        struct {
            ex::Body body;
            int32_t fixed;
        } c{rec.body, rec.count};
        // Files and names the line reads itself, and the programs a line starts, are left to
        // the tests of their commands.
        if (ex::items_read_by_body(c.body) != 0 || c.body == ex::Body::BOX ||
            c.body == ex::Body::TRUSS || c.body == ex::Body::RMODEL || c.body == ex::Body::SOLVE ||
            c.body == ex::Body::MCT || c.body == ex::Body::OPTION ||
            // (typed, TCINP reads its values from the keyboard after its prompt)
            c.body == ex::Body::TCINP)
            continue;
        const int extra = int(std::uniform_int_distribution<int>(1, 3)(rng));
        if (++row % kShards != GetParam()) continue;
        const std::string name(ex::body_name(c.body));
        std::string l = name;
        for (int32_t j = 1; j <= c.fixed; ++j)
            l += (j == 1 ? " " : ",") + valid_value(ex::declared_item(rec, j));
        for (int j = 0; j < extra; ++j)
            l += (c.fixed == 0 && j == 0 ? " " : ",") + std::string("7");
        SCOPED_TRACE(l);
        const std::string from = std::to_string(c.fixed + 1), to = std::to_string(c.fixed + extra);
        const std::string said =
            " " + name + ": " +
            (extra == 1 ? "item " + from + " is" : "items " + from + " to " + to + " are") +
            " not used; ignored";
        run(kModel + l + "\n", false, program);
        const std::vector<std::string> err = lines("err.log");
        const auto in_file = std::count(err.begin(), err.end(),
                                        said + " (line " + std::to_string(at) + " of run.cmd)");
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
        if (ran)
            EXPECT_NE(text("snap/10.txt").find(said), std::string::npos) << "not on the console";
    }
    std::printf("batch one too many     %4d lines, %4d said once\n", lines_run, said_in_file);
    std::printf("typed one too many     %4d lines, %4d said once\n", lines_run, said_typed);
}

INSTANTIATE_TEST_SUITE_P(Shards, KvdBeyond, ::testing::Range(0, kShards));

} // namespace

// PFPLOT's zone 4 is a value set of its own: taken; above it the line is refused by its item.
// READB as the menu records it, with the chosen file beside the name, reads the model.
TEST_F(KvdDeclared, TheZonesPfplotTakesAndTheLineTheReadbMenuRecordsRun) {
    const std::string kvd = KVD_PROGRAM;
    run(typed_script("PFPLOT 4,1,2\nPFPLOT 5,1,2\n"), true, kvd);
    const std::string said = text("P.DBG");
    EXPECT_EQ(said.find("PFPLOT: item 1 (4)"), std::string::npos) << said;
    EXPECT_NE(said.find(" PFPLOT: item 1 (5) is out of range: zone 1 to 4"), std::string::npos)
        << said;

    run("ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
        "MSF 1,2,2,1,1,4,0\nWRITEB M,0\n",
        false, kvd);
    put("read.cmd", "READB M,M.BIN\nDISP ND\n");
    ASSERT_EQ(exit_status(std::system(("cd '" + dir_.string() +
                                       "' && env -u DISPLAY QT_QPA_PLATFORM=offscreen HOME=home '" +
                                       kvd + "' Q read.cmd > out.log 2> err.log")
                                          .c_str())),
              0)
        << text("err.log");
    EXPECT_NE(text("err.log").find(" End of read.cmd: 2 lines run, 0 refused, 0 warnings"),
              std::string::npos)
        << text("err.log");
    EXPECT_NE(text("Q.DBG").find(" ND =   9"), std::string::npos) << text("Q.DBG");
}
