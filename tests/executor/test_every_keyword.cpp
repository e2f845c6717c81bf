// Every keyword of the executor's table, given a line too short to say what it works on (no
// items) and items that name nothing (9999 for each), says so: a fault or a warning on the
// console, counted. The exceptions are listed with why: commands whose items are values they
// take as given, and those that hand the model to a program, whose failure is told on the
// launchers' road.
#include "executor/keyword_table.hpp"
#include "executor/operat.hpp"

#include "../cmdline/shell_fixture.hpp"

#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "executor/checked_items.hpp"
#include "executor/command_records.hpp"

#include <cmath>

#include <algorithm>
#include <set>
#include <string>

using namespace korvid;
using namespace korvid::core;

namespace {

using Body = executor::Body;

class EveryKeyword : public korvid::test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        executor::install_executor();
    }
    void TearDown() override {
        executor::clear_bodies();
        ShellTest::TearDown();
    }
    void exec(std::string_view text) {
        std::string l = line200(text);
        executor::OPERAT(l.data(), 2);
    }
};

// Commands whose items are values (coordinates, options, tolerances, times, model parameters,
// counts that any number is, labels) and that take 0 or 9999 as given.
const std::set<Body> kValues = {
    Body::ZDEF,   Body::ND,     Body::EPIPER, Body::EPIPE_, Body::ELONEX, Body::FOAM,
    Body::FOAMS,  Body::FOAMSE, Body::FOAMV,  Body::PMERGE, Body::NMERGE, Body::NMERGS,
    Body::INIKVD, Body::OPTION, Body::ACCURA, Body::TRUSS,  Body::TSTEP,  Body::TCLEAR,
    Body::METHOD, Body::PARLAB, Body::PARLIM, Body::PARFIT, Body::PARSET, Body::WMODIF,
    Body::PARDEF, Body::CRITER, Body::TCDEV,  Body::TMAX,   Body::TCNT,   Body::TCDT,
    Body::TCEND,  Body::SCALE,  Body::COMPAR};
// Commands that start a program with the model: without the program here, the launchers say
// that it could not start.
const std::set<Body> kPrograms = {Body::MCT,    Body::SOLVE,  Body::BOX,
                                  Body::INIMOD, Body::CONVOL, Body::LINREG};
// Without items: no ports of the compartment model, a complete command.
const std::set<Body> kNone = {Body::INPUT, Body::OUTPUT};
// 9999 is a name a file, a problem or a unit may have, and an expression.
const std::set<Body> kNames = {Body::WRITEB, Body::NAMEPR, Body::OPEN,   Body::MOP,
                               Body::CLOSE,  Body::READB,  Body::REOMAT, Body::READTS,
                               Body::TCFUN,  Body::TCFR,   Body::FLUENF, Body::FLUENT,
                               Body::UNIFIL, Body::FUNDEF};

TEST_F(EveryKeyword, SaysALineTooShortOrItemsThatNameNothing) {
    // A unit square meshed with 2 x 2 plane elements. The count is the session's, of the
    // tests run before in this process too.
    const int32_t before = fault_count();
    for (const char* l : {"ANALYS 1", "EGROUP 1,12", "PT 1,0,0", "PT 2,1,0", "PT 3,1,1",
                          "PT 4,0,1", "SF4PT 1,1,2,3,4", "MSF 1,2,2,1,1,4,0"})
        exec(l);
    ASSERT_EQ(fault_count(), before);
    const std::vector<Word> square(area_words(), area_words() + kAreaWords + 1);
    std::string nine(" 9999");
    for (int k = 2; k <= 12; ++k) nine += ",9999";
    for (const executor::KeywordEntry& e : executor::keyword_entries()) {
        std::string keyword(e.literal);
        keyword.erase(keyword.find_last_not_of(' ') + 1);
        if (keyword[0] == '#' || kPrograms.count(e.body)) continue;
        for (const bool named : {false, true}) {
            if (kValues.count(e.body) || (named ? kNames : kNone).count(e.body)) continue;
            SCOPED_TRACE(keyword + (named ? nine : std::string(" (no items)")));
            std::copy(square.begin(), square.end(), area_words());
            const int32_t faults = fault_count(), warnings = warning_count();
            console->lines.clear();
            exec(keyword + (named ? nine : std::string()));
            EXPECT_GT(fault_count() + warning_count(), faults + warnings) << [&] {
                std::string said;
                for (const std::string& l : console->lines) said += l + "\n";
                return said;
            }();
            EXPECT_FALSE(console->lines.empty());
        }
    }
}

} // namespace

namespace {

// A value that the item's spec takes in the unit square.
std::string valid_value(const executor::ItemSpec* s) {
    using K = executor::ItemKind;
    if (s == nullptr) return "1";
    switch (s->kind) {
    case K::Column:
        return "2";
    case K::Whole:
        return s->lo <= 1 && s->hi >= 1 ? "1" : std::to_string(int(s->lo));
    case K::Real:
        return std::to_string(std::isfinite(s->hi) ? (s->lo + s->hi) / 2 : s->lo + 1);
    case K::Choice:
        for (int n = -1; n < 100; ++n)
            if (executor::in_choices(n, s->choices)) return std::to_string(n);
        return "1";
    case K::Text:
    case K::FileToWrite:
        return "LBL";
    case K::FileToRead:
        return "NOFILE";
    case K::Expression:
        return s->what == "column formula" ? "C5=1" : "X+1";
    default:
        return "1";
    }
}

// Every body reads its items through the readers that know its record: run on a line of valid
// items (and on one of every item 1), no body reads an item its record does not declare, or a
// real as a whole number.
TEST_F(EveryKeyword, NoBodyReadsAnItemItsRecordDoesNotDeclare) {
    for (const char* l : {"ANALYS 1", "EGROUP 1,12", "PT 1,0,0", "PT 2,1,0", "PT 3,1,1",
                          "PT 4,0,1", "SF4PT 1,1,2,3,4", "MSF 1,2,2,1,1,4,0", "CTR 1,1,1",
                          "T 10,1", "FUNDEF 1,X+1"})
        exec(l);
    const std::vector<Word> square(area_words(), area_words() + kAreaWords + 1);
    executor::audit_item_reads(true);
    for (const executor::CommandRecord& r : executor::command_records()) {
        if (r.loop || kPrograms.count(r.body) || r.open == executor::OpenItems::Control) continue;
        const std::string name(r.keyword.empty() ? executor::body_name(r.body) : r.keyword);
        std::string line = name;
        const int32_t most = std::max<int32_t>(r.count, 12);
        for (int32_t k = 1; k <= most && k <= 46; ++k) {
            const executor::ItemSpec* s = nullptr;
            for (const executor::ItemSpec& i : r.items)
                if (k >= i.item && k <= i.last_item()) s = &i;
            if (s == nullptr && r.list && k >= r.list->from)
                for (const executor::ItemSpec& e : r.list->entry)
                    if ((k - r.list->from) % r.list->per + 1 == e.item) s = &e;
            line += (k == 1 ? " " : ",") + valid_value(s);
        }
        std::copy(square.begin(), square.end(), area_words());
        exec(line);
    }
    const std::vector<executor::UndeclaredRead> reads = executor::undeclared_reads();
    executor::audit_item_reads(false);
    for (const executor::UndeclaredRead& u : reads)
        ADD_FAILURE() << u.command << " reads item " << u.item << ": " << u.why;
}

} // namespace
