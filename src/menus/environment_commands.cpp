// STATUS, ACTNUM, INACTNUM, CMD and INIKVD (the working environment), and TRANSE and DISPC (the
// name table, the last postfix code and single model words).
#include "menus/session_commands.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/setup_file.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "menus/handler_frame.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/units.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/loop_services.hpp"

namespace korvid::menus {

using namespace korvid::core;
using cmdline::kConsoleUnit;
using cmdline::kListingUnit;

namespace {

// Shared by the prompts of this file; prompted() resets it before each one.
int32_t g_status = 0;

// True only when the status is 0 after DIAP. The -1 set beforehand makes a prompt that never
// reports count as not answered, so the handlers read the items only after a success.
bool prompted(int32_t first_default, std::string_view definition) {
    g_status = -1;
    shell::loop_services().DIAP(first_default, definition, g_status);
    return g_status == 0;
}

// NUMSW(4..8) belong to nodes, elements, keypoints, curves and surfaces; any other kind is all.
void set_numbering(int32_t value) {
    // The kinds 1 to 5 map to the indices 4 to 8: item 1 = 2 switches NUMSW(5), the elements,
    // while 0 or 6 falls through to the loop over all five.
    const int32_t k = ItemInt(1);
    if (k >= 1 && k <= 5) {
        frame_services().numbering(k + 3, value);
        return;
    }
    for (int32_t i = 4; i <= 8; ++i) frame_services().numbering(i, value);
}

} // namespace

void RSTATUS(bool&) {
    // The main loop notices the new mode on its next pass and switches the bar and the window.
    if (prompted(1, "STATUS")) MenuMode = ItemInt(1);
}

void RACTNUM(bool&) {
    fio::write_line(kConsoleUnit, " Activate numbering of selected entities in window MODEL");
    if (prompted(1, "ACTNUM")) set_numbering(1);
}

void RINACTNUM(bool&) {
    fio::write_line(kConsoleUnit, " Suppress numbering of selected entities in window MODEL");
    // Uses the ACTNUM prompt as well, since the question is the same; only the value handed to
    // set_numbering differs from RACTNUM.
    if (prompted(1, "ACTNUM")) set_numbering(0);
}

void RCMD(bool&) {
    if (prompted(1, "CMD")) cmdline::CMD();
}

void RINIKVD(bool&) {
    fio::write_line(kConsoleUnit, " Initialise KVD arrays (zeroing nodes and elements)");
    // Nothing is zeroed here: the word goes through WRITEL like a prompted command, and it asks
    // for no items.
    cmdline::WRITEL("INIKVD");
}

void RTRANSE(bool&) {
    Dictionary& d = NameTable;
    const cmdline::ProcedureCode& code = cmdline::CurrentCode;
    fio::write_fmt(kConsoleUnit,
                   "(' Information about the interpret of expressions and script commands.'/"
                   "' List of variables and the last translated expression to RPN (Reverse "
                   "Polish Notation).'/"
                   "' The RPN code is a sequence of numbers defining operations and operands.'/"
                   "' NVARSYS=',I4,' NVARTOT=',I4,' NCONST=',I4,' NCRPN=',I3)",
                   d.NBUILT, d.NNAMES, d.NUSED, code.length);
    fio::write_list(kListingUnit, " ATTRIBUTES");
    // The bound by kMaxNames keeps the listing inside the table whatever NNAMES says.
    for (int32_t k = 1; k <= std::min(d.NNAMES, kMaxNames); ++k)
        fio::write_fmt(kListingUnit, "(I4,2X,A8,I12,I3)", k, d.name(k), d.wrk_value(k),
                       d.wrk_kind(k));
    fio::write_list(kListingUnit, " RPN");
    // A negative length counts as empty and one beyond the capacity is cut, so the loop below
    // stays inside code.code.
    const int32_t n = std::clamp(code.length, 0, cmdline::kCodeCapacity);
    // An empty code still leaves a blank line under the RPN heading.
    if (n == 0) fio::write_line(kListingUnit, "");
    // Four codes to a line, each 11 wide: a length of 6 gives one line of four and one of two.
    for (int32_t i = 0; i < n; i += 4) {
        std::string line;
        for (int32_t j = i; j < std::min(n, i + 4); ++j) line += fio::fmt("(I11)", code.code[j]);
        fio::write_line(kListingUnit, line);
    }
}

void RDISPC(bool&) {
    fio::write_list(kConsoleUnit, " Index of variable in common KVD");
    int32_t& w = handler_state().WordIndex;
    // Cleared first, because a list-directed read may leave its variable as it was. The index is
    // then 0, which the range test rejects, and no word from an earlier call is shown.
    w = 0;
    if (!fio::read_list(kConsoleUnit, w).ok()) return;
    if (w >= 1 && w <= kAreaWords) fio::write_list(kConsoleUnit, getr(w));
}

namespace {

struct Named {
    std::string_view name;
    void (*routine)(bool&);
};

// A handler of this group is reachable from the dispatch table only through its row here; the name
// must be the one the dispatch table knows, or set_handler has nothing to attach it to.
constexpr Named kHandlers[] = {
    {"RUNDO", RUNDO},     {"RSAVE", RSAVE},     {"RFI", RFI},
    {"RFILE", RFILE},     {"RMAC", RMAC},       {"RMACRO", RMACRO},
    {"RRECORD", RRECORD}, {"RENDREC", RENDREC}, {"ROPEN", ROPEN},
    {"RREAD", RREAD},     {"RREADBI", RREADBI}, {"RREOMAT", RREOMAT},
    {"RSTATUS", RSTATUS}, {"RACTNUM", RACTNUM}, {"RINACTNUM", RINACTNUM},
    {"RCMD", RCMD},       {"RINIKVD", RINIKVD}, {"RTRANSE", RTRANSE},
    {"RDISPC", RDISPC},
};

} // namespace

bool register_session_handlers() {
    bool all = true;
    // set_handler stands before the &&, so a failed row does not keep the later ones from being
    // registered; the result still tells that one failed.
    for (const Named& h : kHandlers) all = shell::set_handler(h.name, h.routine) && all;
    return all;
}

} // namespace korvid::menus
