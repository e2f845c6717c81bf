// Lists of the expression language's names (VARLIST), of the value ranges of the DOF kinds, of
// the user functions and tables, and the model check on demand.
#include "menus/list_commands.hpp"

#include "core/capacities.hpp"
#include "core/catalogue.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "executor/element_values.hpp"
#include "executor/renumbering.hpp"
#include "felib/model_check.hpp"
#include "menus/handler_state.hpp"
#include "menus/list_commands_support.hpp"
#include "shell/help_lists.hpp"

#include <algorithm>
#include <string>

namespace korvid::menus {

using namespace korvid::core;
using namespace lists;

namespace {

// Writes the lists of names, value ranges, functions and tables to the listing file, and runs the
// model check. A command that takes input calls prompt() first and stops unless the status is 0,
// then reads its choice from the command items. The name lists share handler_state():
// sort_builtin_names() fills VarIndex before either list walks it, and DescText is the one buffer
// for help texts. The function and table lists both depend on the sign of IFUN, which tells a
// program from a table.
constexpr int32_t kDescriptionUnit = 88;

int32_t g_varlist_status = 0, g_doflist_status = 0;
int32_t g_zone = 0;             // value set of the last accepted DOFLIST
int32_t g_ierr = 0, g_ipic = 0; // status and picture code of the last check

std::string_view desc_view() {
    const auto& d = handler_state().DescText;
    return {d.data(), d.size()};
}

// The built-in names in alphabetical order, into VarIndex(1..NBUILT).
int32_t sort_builtin_names() {
    // The clamp keeps a bad count from driving the sort outside the name table; a count of zero or
    // less gives an empty list.
    const int32_t n = std::clamp(NameTable.NBUILT, 0, kMaxNames);
    executor::SORTNUM(n, NameTable.VARNAM, handler_state().VarIndex.data());
    return n;
}

void compact_names() {
    fio::write_line(kListingUnit, "");
    fio::write_line(kListingUnit, " ------------------------------VARLIS");
    fio::write_line(kListingUnit, " NAME[1-Real,2-Int,3-Real vec,4-Int vec,5-Fun]");
    fio::write_line(kListingUnit, "");
    const int32_t built = sort_builtin_names();
    fio::write_fmt(kListingUnit, "(' System variables=',I3)", built);
    // Gathers formatted names and writes a line whenever per_line of them are ready; the test
    // after the loop writes the remainder. Twelve names at five per line give lines of 5, 5 and 2.
    // The index function turns the running number into a table position, which lets sorted and
    // unsorted names share this code.
    const auto entries = [](int32_t from, int32_t to, int32_t per_line, std::string_view format,
                            auto index) {
        std::string line;
        int32_t on_line = 0;
        for (int32_t i = from; i <= to; ++i) {
            const int32_t k = index(i);
            line +=
                fio::fmt(format, core::trim_right_copy(NameTable.name(k)), NameTable.def_kind(k));
            if (++on_line == per_line) {
                fio::write_line(kListingUnit, line);
                line.clear();
                on_line = 0;
            }
        }
        if (on_line > 0) fio::write_line(kListingUnit, line);
    };
    const auto& order = handler_state().VarIndex;
    // VarIndex is stored from 0 but holds table positions counted from 1, hence i - 1 on the way
    // in and no correction on the result.
    entries(1, built, 5, "(1X,A5,'[',I1,']')",
            [&order](int32_t i) { return order[size_t(i - 1)]; });
    // User names sit behind the built-in ones in the table and are listed in table order, not
    // sorted. With 60 built-in names and NNAMES at 63, positions 61 to 63 are written and the
    // count shown is 3.
    const int32_t names = std::min(NameTable.NNAMES, kMaxNames);
    if (names > built) {
        fio::write_fmt(kListingUnit, "(' User variables=',I3)", names - built);
        entries(built + 1, names, 4, "(1X,A6,'[',I1,']')", [](int32_t i) { return i; });
    }
    fio::write_line(kListingUnit, " -----------use LOC variable for more details");
}

void described_names() {
    fio::write_line(kListingUnit, "");
    fio::write_line(kListingUnit, " Important items in /KVD/ ");
    const int32_t built = sort_builtin_names();
    // Without the file the descriptions still reach the listing.
    const bool file = fio::open_text(kDescriptionUnit, "$IDELIST", fio::Status::Replace).ok();
    if (!file) fio::write_line(kConsoleUnit, " Unable to open file $IDELIST");
    struct KindText {
        std::string_view listing, letter;
    };
    static constexpr KindText kKinds[] = {{"simple variable REAL", " R  "},
                                          {"simple variable INTEGER", " I  "},
                                          {"vector REAL", " V  "},
                                          {"vector INTEGER", " L  "},
                                          {"function", " F  "}};
    auto& desc = handler_state().DescText;
    for (int32_t i = 1; i <= built; ++i) {
        const int32_t k = handler_state().VarIndex[size_t(i - 1)];
        int32_t word = 0;
        shell::VARHELP(k, desc, word);
        // Has to be a copy: desc_view() looks into DescText, which KVDHELP overwrites below while
        // the name is still needed for the record.
        const std::string name(desc_view().substr(0, 8));
        const int32_t kind = NameTable.def_kind(k);
        // A kind outside 1 to 5 leaves t null. The listing line then ends after "is", and the file
        // record starts empty.
        const KindText* t = kind >= 1 && kind <= 5 ? &kKinds[kind - 1] : nullptr;
        fio::write_line(kListingUnit,
                        " Identifier  " + name + " is " + std::string(t ? t->listing : ""));
        std::string record = t ? std::string(t->letter) + name : std::string();
        // VARHELP sets word to the number of the longer help text, and zero means there is none.
        // The text is used only when KVDHELP reports found as 1; otherwise the record keeps just
        // its letter and name.
        if (word > 0) {
            int32_t found = 0;
            shell::KVDHELP(word, desc, found);
            if (found == 1) {
                const std::string text = core::trim_right_copy(desc_view());
                fio::write_line(kListingUnit, " :" + text);
                record += ":" + text;
            }
        }
        if (file) fio::write_line(kDescriptionUnit, record + "   ");
    }
    if (file) fio::close_unit(kDescriptionUnit);
}

} // namespace

void RVARLIST(bool&) {
    if (prompt(1, "VARL", g_varlist_status) != 0) return;
    if (ItemInt(1) == 0)
        compact_names();
    else
        described_names();
}

// The last accepted value set goes to the prompter as its key. An entry outside 1 to 4 returns
// before g_zone is assigned, so the remembered set survives a mistyped one.
void RDOFLIST(bool&) {
    if (prompt(g_zone, "DOFLIS", g_doflist_status) != 0) return;
    const int32_t zone = ItemInt(1);
    if (zone < 1 || zone > 4) {
        nothing_listed("the value set must be 1 to 4");
        return;
    }
    g_zone = zone;
    // Must come before the loop, which reads the minimum, maximum and mean for this value set.
    executor::RANGE(g_zone);
    // title_block compares this title letter by letter to decide whether to add the note about an
    // unsettled run, so changing the spelling here would drop that note.
    title_block("DOFLIST", fio::fmt("(' VARIABLE MIN MAX zone ',I2)", g_zone));
    // The strict comparison leaves out a kind whose values are all equal: with minimum and maximum
    // both 20.0 no line is written.
    for (int32_t k = 1; k <= 30; ++k)
        if (RNGMIN(k) < RNGMAX(k))
            fio::write_fmt(kListingUnit, "(1X,A4,':',3ES10.3)", dof_name(k), RNGMIN(k), RNGMAX(k),
                           MEAN(k));
}

void RCURLIST(bool&) {
    title_block("CURLIS", " Index Typ NPT");
    for (int32_t i = capacity::kFunctionFirst; i <= capacity::kFunctionLast; ++i) {
        // A function given by a table holds the negated table number, so IFUN = -3 gives t = 3. A
        // program, IFUN = 2 say, gives -2 and is skipped, as is an unused 0.
        const int32_t t = -IFUN(i);
        if (t < 1 || t > 9) continue;
        fio::write_fmt(kListingUnit, "(3I6)", i, TABARG(t), TABN(t));
        fio::write_line(kListingUnit, " point       X        Y");
        // At most eight points are listed, while the line above shows the stored count: a TABN of
        // 12 prints 12 and then points 1 to 8.
        for (int32_t j = 1; j <= std::clamp(TABN(t), 0, 8); ++j)
            fio::write_fmt(kListingUnit, "(I6,2ES10.3)", j, TABX(j, t), TABY(j, t));
    }
}

void RFUNLIST(bool&) {
    title_block("FUNLIS", " Index  RPN  Function");
    int32_t programs = 0, tables = 0;
    for (int32_t i = capacity::kFunctionFirst; i <= capacity::kFunctionLast; ++i) {
        const int32_t m = IFUN(i);
        // Values 1 to 9 select a program, whose length and text are listed; -1 to -9 select a
        // table, for which only the point count is given. Zero counts as neither, so a model
        // without functions ends with the console message alone.
        if (m >= 1 && m <= 9) {
            fio::write_fmt(kListingUnit, "(2I6,' : ',A)", i, LFUN(m), FunctionText.view(m));
            ++programs;
        } else if (m <= -1 && m >= -9) {
            fio::write_fmt(kListingUnit, "(2I6,'-points table')", i, TABN(-m));
            ++tables;
        }
    }
    if (programs + tables == 0)
        fio::write_line(kConsoleUnit, " Functions or tables have not been defined");
    if (programs > 0)
        fio::write_fmt(kConsoleUnit,
                       "(I3,' functions are defined by Reverse Polish Notation (code length see "
                       "table)')",
                       programs);
    if (tables > 0)
        fio::write_fmt(kConsoleUnit,
                       "(I3,' functions are defined as tables (number of points see table)')",
                       tables);
}

void RCHECK(bool&) {
    // CHECK has to run first, because the picture code it leaves in g_ipic is what OBR receives.
    felib::CHECK(g_ierr, kListingUnit, kConsoleUnit, g_ipic);
    shell::OBR(g_ipic);
}

void reset_value_lists() {
    g_varlist_status = g_doflist_status = 0;
    g_zone = g_ierr = g_ipic = 0;
}

} // namespace korvid::menus
