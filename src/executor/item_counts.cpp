// The items each command uses, one row per command; the help text lists the same items, item
// by item, for a user. A command whose line has no count (a list, fields of a kind, a line that
// holds more than its prompt asks) has a row of its own that says why.
#include "executor/item_counts.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace korvid::executor {

namespace {

constexpr ItemsUsed fixed(Body b, int32_t n) { return ItemsUsed{b, {}, n, 0, 0, 0}; }
constexpr ItemsUsed fixed(Body b, std::string_view keyword, int32_t n) {
    return ItemsUsed{b, keyword, n, 0, 0, 0};
}
constexpr ItemsUsed told(Body b, int32_t counting, int32_t before, int32_t per) {
    return ItemsUsed{b, {}, -1, counting, before, per};
}

using B = Body;

// clang-format off
constexpr std::array kCounts = {
    // the analysis and the plane of new points
    fixed(B::ANALYS, 1), fixed(B::ZDEF, 1),
    // points, curves, surfaces, volumes and their deletion
    fixed(B::PTCR2, 2), fixed(B::CR2PT, 3), fixed(B::CR3PT, 4), fixed(B::CRNPT, 3),
    fixed(B::CRN, 3), fixed(B::CIRCLE, 5), fixed(B::ARC, 5), fixed(B::SF4PT, 5),
    fixed(B::SF8PT, 9), fixed(B::SF3PT, 4), fixed(B::SF6PT, 7), fixed(B::SFCR, 3),
    fixed(B::VL8PT, 9), fixed(B::SFEXTR, 5), fixed(B::VLSF, 3), fixed(B::NDEL, 2),
    fixed(B::EDEL, 2), fixed(B::CRDEL, 2), fixed(B::SFDEL, 2), fixed(B::PTDEL, 2),
    told(B::CTR, 2, 2, 1),
    // functions and integrals
    told(B::CURDEF, 3, 3, 2), fixed(B::FUNVAL, 2), fixed(B::INTGCR, 2), fixed(B::INTGSF, 2), fixed(B::INTGEL, 5),
    // tube and specimen models
    fixed(B::EPIPE_, 12), fixed(B::ELONEX, 12),
    // foams
    fixed(B::FOAM, 18), fixed(B::FOAMS, 18), fixed(B::FOAMSE, 10), fixed(B::FOAMV, 15),
    // meshing
    told(B::E, 1, 1, 1), fixed(B::MVL, 11), fixed(B::PPT, 3), fixed(B::MCR, 7),
    fixed(B::MCR2, 10), fixed(B::MCR4, 4), fixed(B::ATTACH, 2), fixed(B::NMERGS, 6),
    fixed(B::ERMOD, 6), fixed(B::ERMEL, 4), fixed(B::ERMSF, 4), fixed(B::PMERGE, 0),
    fixed(B::NMERGE, 0),
    // groups and their constants
    fixed(B::ACTSET, 2), fixed(B::RCROSS, 3), fixed(B::RCHEX, 3), fixed(B::RCPUMP, 6),
    fixed(B::RCEPUM, 5),
    // conditions, initial values, loads
    fixed(B::NFCR, 6), fixed(B::NFCT, 4), fixed(B::NFSF, 11), fixed(B::NF, 4),
    fixed(B::NFPT, 4), fixed(B::INITIA, 2), fixed(B::INIKVD, 0), fixed(B::MOFE, 2),
    // results
    fixed(B::LTN, 1), fixed(B::LTE, 1), told(B::CTN, 2, 2, 2), told(B::CTE, 2, 2, 2),
    // files
    fixed(B::WRITEB, 2), fixed(B::NAMEPR, 1), fixed(B::OPEN, 2), fixed(B::MOP, 1),
    fixed(B::CLOSE, 1), fixed(B::READB, 1), fixed(B::READTS, 4),
    // runs
    fixed(B::ACCURA, 10), fixed(B::BOX, 1), fixed(B::TRUSS, 2), fixed(B::TSTEP, 2),
    // compartment models
    fixed(B::RMODEL, 1), fixed(B::METHOD, 4), fixed(B::CONVOL, 4),
    told(B::INPUT, 1, 1, 1), told(B::OUTPUT, 1, 1, 1), told(B::COMPAR, 1, 3, 3),
    told(B::PARDEF, 1, 1, 1), fixed(B::CRITER, 1), fixed(B::TCDEV, 0),
    // columns of the MOP
    fixed(B::TCLEAR, 2), fixed(B::COPYTO, 2), fixed(B::TCSUB, 3), fixed(B::MOMENT, 1),
    fixed(B::FMOM, 2), fixed(B::NORM, 3), fixed(B::TMAX, 1), fixed(B::TCNT, 1), fixed(B::TCDT, 1),
    fixed(B::TCINT, 2), fixed(B::IDMSER, 3), fixed(B::PASERI, 6), fixed(B::TAIL, 6),
    fixed(B::TCBGR, 2), fixed(B::TRCOR, 5), fixed(B::TCRND, 4), fixed(B::TCDEC, 3),
    fixed(B::TCLIP, 1), fixed(B::TCZERI, 2), fixed(B::TCYSHF, "TCOSHF", 4), fixed(B::TCEND, 2),
    fixed(B::TCFR, 3), fixed(B::TCSET, 3), fixed(B::TCFFT, 7), fixed(B::SCALE, 6),
    // detectors and exchanges
    fixed(B::DETDEF, 11), fixed(B::INLET, 4), fixed(B::INLET, "WALL", 2), fixed(B::FLUENF, 3), fixed(B::FLUENT, 8), fixed(B::UNIFIL, 4),
};

using O = OpenItems;
constexpr ItemsOpen kOpen[] = {
    {B::GOTO, O::Control}, {B::LABEL, O::Control}, {B::LOOP, O::Control}, {B::IF, O::Control},
    {B::ELSEI, O::Control}, {B::ELSE, O::Control}, {B::ENDIF, O::Control},
    {B::PARDEL, O::List}, {B::VALUE, O::List}, {B::FUNDEF, O::List}, {B::TCFUN, O::List},
    // (the element kind, the exchanger's form, the file kind, the surface, the detectors)
    {B::MPROP, O::ByKind}, {B::EGROUP, O::ByKind}, {B::RCONST, O::ByKind},
    {B::RCHEV, O::ByKind}, {B::RCEHEV, O::ByKind}, {B::RCSTUB, O::ByKind},
    {B::RCSTH, O::ByKind}, {B::MSF, O::ByKind}, {B::WRITE, O::ByKind}, {B::READ, O::ByKind},
    {B::REOMAT, O::ByKind}, {B::DETDOF, O::ByKind},
    {B::PARLAB, O::ByModel}, {B::PARLIM, O::ByModel}, {B::PARFIT, O::ByModel},
    {B::PARSET, O::ByModel}, {B::INIMOD, O::ByModel},
    {B::PT, O::MoreThanPrompt}, {B::ND, O::MoreThanPrompt}, {B::EPIPER, O::MoreThanPrompt},
    {B::WMODIF, O::MoreThanPrompt}, {B::LINREG, O::MoreThanPrompt},
    {B::SMOOTH, O::MoreThanPrompt}, {B::TCJOIN, O::MoreThanPrompt},
    {B::TCINP, O::MoreThanPrompt}, {B::TCYSHF, O::MoreThanPrompt},
    {B::MCT, O::ByProgram}, {B::OPTION, O::ByProgram}, {B::SOLVE, O::ByProgram},
};
// clang-format on

} // namespace

int32_t ItemsUsed::used(int32_t n, int32_t max_items) const {
    if (!told_by_line()) return fixed;
    return n >= 0 && n <= max_items ? before + per * n : -1;
}

std::span<const ItemsUsed> items_used_table() { return kCounts; }
std::span<const ItemsOpen> items_open_table() { return kOpen; }

const ItemsOpen* items_open_for(Body body) {
    for (const ItemsOpen& o : kOpen)
        if (o.body == body) return &o;
    return nullptr;
}

const ItemsUsed* items_used_by(Body body, std::string_view keyword) {
    while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
    // A command file's loop asks for the same row at every pass (the table never changes).
    thread_local struct {
        Body body;
        char keyword[8];
        size_t length = 9;
        const ItemsUsed* row;
    } last;
    if (last.body == body && last.length == keyword.size() &&
        std::memcmp(last.keyword, keyword.data(), keyword.size()) == 0)
        return last.row;
    const ItemsUsed* any = nullptr;
    for (const ItemsUsed& c : kCounts) {
        if (c.body != body) continue;
        if (c.keyword == keyword) {
            any = &c;
            break;
        }
        if (c.keyword.empty()) any = &c;
    }
    if (keyword.size() <= sizeof last.keyword) {
        last.body = body;
        last.length = keyword.size();
        std::memcpy(last.keyword, keyword.data(), keyword.size());
        last.row = any;
    }
    return any;
}

} // namespace korvid::executor
