// RMODEL, METHOD, INPUT, OUTPUT, INIMOD, CONVOL, the parameter table (PARDEF, PARLAB, PARLIM,
// PARFIT, PARSET), WMODIF and the comparison of columns (COMPAR, CRITER, TCDEV).
#include "executor/compartment_commands.hpp"
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "executor/geometric_model.hpp"
#include "platform/fio/units.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"
#include "rtd/refusals.hpp"
#include "rtd/response_commands.hpp"
#include "rtd/responses.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using namespace korvid::rtd;

namespace {

// Item values; the parameter commands address items beyond the 46 of a line for long tables,
// and those read as absent.
int32_t I(int32_t k) { return item_whole(k); }
float R(int32_t k) { return item_value(k); }
std::string_view text(int32_t k) { return item_text(k); }

// Entries of the parameter table in use, within its capacity.
int32_t parameters() { return std::clamp<int32_t>(NP, 0, kMaxParameters); }

void rmodel(std::string_view, int32_t) {
    char key[4];
    TUPC(4, item_text(1).data(), key);
    const int32_t entries = std::clamp<int32_t>(NMOD, 0, MODKEY.count);
    bool named = false, read = false;
    std::string keys;
    for (int32_t i = 1; i <= entries; ++i) {
        keys += (keys.empty() ? "" : ", ") + std::string(cmdline::trim_right(MODKEY.view(i)));
        if (MODKEY.view(i) != std::string_view(key, 4)) continue;
        named = true;
        (void)fio::write_line(cmdline::kConsoleUnit,
                              " Reading model from file " + std::string(MODNAME.view(i)));
        // A model that cannot be read leaves the one before active: nothing to list.
        if (!READMOD(i)) continue;
        MODLIST();
        read = true;
    }
    if (named && !read) cmdline::unjournal_refused_line();
    if (!named) {
        core::item_names_nothing(1, "model of the setup file",
                                 keys.empty() ? "the setup file names no model"
                                              : "its models are " + keys);
        cmdline::unjournal_refused_line();
    }
}

void store_method() {
    METH = I(1);
    NEQ = I(2);
    STEP = I(3);
    DT = R(4);
}

void method(std::string_view, int32_t) { store_method(); }

// INPUT and OUTPUT: the count and the columns of the model's ports, at most five.
// A count beyond five takes five; a column outside the matrix is kept, and passed over when the
// model runs: each is said.
template <auto& Count, auto& Columns> void ports(std::string_view, int32_t) {
    if (!model_active()) return;
    const int32_t n = std::clamp(I(1), 0, kMaxPorts);
    geometry::names_in_range(1, I(1), 0, kMaxPorts, "port count", std::to_string(n) + " are taken");
    Count = n;
    for (int32_t i = 1; i <= n; ++i) {
        geometry::names_in_range(i + 1, I(i + 1), 1, kMopColumns, "column",
                                 "the model's run passes it over");
        Columns(i) = I(i + 1);
    }
}

void inimod(std::string_view, int32_t) {
    if (!model_active()) return;
    cmdline::TELVAR();
}

// CONVOL, IMPULS and INTEGR: the runner tells them apart by the keyword. A method the runner
// would refuse is refused here, before the model takes any item, and counts as a failed run.
void convol(std::string_view, int32_t) {
    // Without a model there is nothing to run: the time axis and the method stay as they were.
    if (!model_active()) return;
    if (!method_usable(I(1))) {
        cmdline::count_refused_run();
        return;
    }
    // The runner takes no more steps than the matrix has rows: the line is refused before the
    // time axis changes.
    if (I(3) > kMopRows) {
        (void)refuse_line(keyword_said() + ": " + std::to_string(I(3)) +
                          " steps asked (item 3), the matrix holds " + std::to_string(kMopRows) +
                          " rows; nothing is done");
        return;
    }
    store_method();
    const int32_t outputs = std::clamp<int32_t>(NOUT, 0, kMaxPorts);
    for (int32_t i = 1; i <= outputs; ++i) {
        const int32_t c = VOUT(i);
        if (!valid_column(c)) continue;
        NTC = std::clamp<int32_t>(STEP, 0, kMopRows);
        QTC(c) = 5;
        ITC(c) = i;
    }
    cmdline::TELVAR();
    request_plot("GRAFTC", 2, 4);
}

void parlab(std::string_view line, int32_t) {
    if (!parameter_table_defined()) return;
    const std::vector<std::string> texts = parlab_descriptions(line);
    for (int32_t i = 1; i <= std::min(parameters(), kMaxItems); ++i) {
        // (a view of the text itself: beside "" the choice would make a temporary string)
        const std::string_view t =
            size_t(i) <= texts.size() ? std::string_view(texts[size_t(i - 1)]) : std::string_view();
        ParamText.set(t.substr(0, size_t(ParamText.len)), i);
    }
}

void parlim(std::string_view, int32_t) {
    if (!parameter_table_defined()) return;
    for (int32_t i = 1; i <= parameters(); ++i) {
        PMIN(i) = R(2 * i - 1);
        PMAX(i) = R(2 * i);
    }
}

// Stores the value of item k into the word bound to entry i, as its kind reads it.
void set_bound(int32_t i, int32_t k) {
    const int32_t w = PLOC(i);
    if (w <= 0 || !valid_word(w)) return;
    if (PTYPE(i) == 1)
        setr(w, R(k));
    else if (PTYPE(i) == 2)
        seti(w, I(k));
}

void parfit(std::string_view, int32_t) {
    if (!parameter_table_defined()) return;
    for (int32_t i = 1; i <= parameters(); ++i) {
        set_bound(i, 3 * i - 2);
        REGR(i) = I(3 * i - 1);
        RELAX(i) = R(3 * i);
    }
}

void parset(std::string_view, int32_t) {
    if (!parameter_table_defined()) return;
    for (int32_t i = 1; i <= parameters(); ++i) set_bound(i, i);
}

void pardef(std::string_view, int32_t) {
    if (I(1) <= 0) {
        NP = I(1);
        return;
    }
    NP = std::min(I(1), kMaxParameters);
    static const char* const kKinds[] = {"Undef.", "Real  ", "Intg  "};
    for (int32_t i = 1; i <= NP; ++i) {
        ParamName.set(text(i + 1).substr(0, size_t(ParamName.len)), i);
        char item[cmdline::kItemLength];
        std::memcpy(item, item_text(i + 1).data(), sizeof item);
        int32_t code[cmdline::kCodeCapacity], length = 0, status = 0, word = 0, kind = 0;
        cmdline::TRAN(item, cmdline::kItemLength, 0, code, cmdline::kCodeCapacity, length, status);
        cmdline::LOVARI(code, length, word, kind);
        if (kind < 1 || kind > 2 || !valid_word(word)) kind = word = 0;
        PLOC(i) = word;
        PTYPE(i) = kind;
        (void)fio::write_fmt(cmdline::kConsoleUnit, "(' P',I2,2X,A,' [',A,'] at',I10)", i,
                             kKinds[kind], std::string(cmdline::trim_right(text(i + 1))), word);
    }
}

void compar(std::string_view, int32_t) {
    // The pair count and the columns are the record's to check: a table that names no pair or
    // a column outside the matrix never reaches here. The items of the pairs not counted are
    // not read (0).
    const int32_t pairs = std::clamp(I(1), 1, kPairs);
    int32_t items[18] = {};
    for (int32_t k = 1; k <= 3 + 3 * pairs; ++k) items[k - 1] = I(k);
    compar_command(items);
}

void criter(std::string_view, int32_t) { criter_command(I(1)); }

// At the prompt the handler of the command says the deviation after the line has run; a batch
// has no handler, and says it here, in the listing too.
void tcdev(std::string_view, int32_t) {
    TCDEV();
    if (!cmdline::command_file_running()) return;
    deviation_report();
    (void)fio::write_fmt(cmdline::kListingUnit,
                         "(' Deviation of columns of MOP selected by COMPARaccording to norm "
                         "CRITER[',I2,']')",
                         KCOMP());
    (void)fio::write_fmt(cmdline::kListingUnit, "(' Calculated deviation Rows(',2I5,')=',E12.5)",
                         IROW1(), IROW2(), SCOMP());
}

void wmodif(std::string_view, int32_t) {
    const int32_t c = I(1), r1 = I(3), r2 = I(4);
    const float f = R(2);
    if (!(r2 <= mop_rows() && r1 < r2 && r1 >= 1 && c >= 2 && c <= kMopColumns)) return;
    for (int32_t i = r1; i <= r2; ++i) MOP(i, c) = f * MOP(i, c);
}

} // namespace

std::vector<std::string> parlab_descriptions(std::string_view line) {
    std::vector<std::string> texts;
    const size_t b = line.find_first_not_of(' ');
    size_t at = b == std::string_view::npos ? line.size() : line.find_first_of(" ,;", b);
    while (at < line.size() && line[at] != ';') {
        const size_t end = std::min(line.find_first_of(",;", at + 1), line.size());
        std::string_view t = line.substr(at + 1, end - at - 1);
        t.remove_prefix(std::min(t.size(), t.find_first_not_of(' ')));
        texts.emplace_back(cmdline::trim_right(t));
        at = end;
    }
    return texts;
}

void install_compartment_bodies() {
    set_body(Body::RMODEL, rmodel);
    set_body(Body::METHOD, method);
    set_body(Body::INPUT, ports<NINP, VINP>);
    set_body(Body::OUTPUT, ports<NOUT, VOUT>);
    set_body(Body::INIMOD, inimod);
    set_body(Body::CONVOL, convol);
    set_body(Body::PARLAB, parlab);
    set_body(Body::PARLIM, parlim);
    set_body(Body::PARFIT, parfit);
    set_body(Body::PARSET, parset);
    set_body(Body::PARDEF, pardef);
    set_body(Body::COMPAR, compar);
    set_body(Body::CRITER, criter);
    set_body(Body::TCDEV, tcdev);
    set_body(Body::WMODIF, wmodif);
}

} // namespace korvid::executor
