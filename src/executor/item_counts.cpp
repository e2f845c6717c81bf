// The items each command uses, one row per command; the help text lists the same items, item
// by item, for a user. A command whose line holds more than its prompt asks (a range the mouse
// picks at the prompt, a mode that one of its keywords adds) has no row.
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
    // points, curves, surfaces, volumes and their deletion
    fixed(B::PTCR2, 2), fixed(B::CR2PT, 3), fixed(B::CR3PT, 4), fixed(B::CRNPT, 3),
    fixed(B::CRN, 3), fixed(B::CIRCLE, 5), fixed(B::ARC, 5), fixed(B::SF4PT, 5),
    fixed(B::SF8PT, 9), fixed(B::SF3PT, 4), fixed(B::SF6PT, 7), fixed(B::SFCR, 3),
    fixed(B::VL8PT, 9), fixed(B::SFEXTR, 5), fixed(B::VLSF, 3), fixed(B::NDEL, 2),
    fixed(B::EDEL, 2), fixed(B::CRDEL, 2), fixed(B::SFDEL, 2), fixed(B::PTDEL, 2),
    told(B::CTR, 2, 2, 1),
    // functions and integrals
    fixed(B::FUNVAL, 2), fixed(B::INTGCR, 2), fixed(B::INTGSF, 2), fixed(B::INTGEL, 5),
    // foams
    fixed(B::FOAM, 18), fixed(B::FOAMS, 18), fixed(B::FOAMSE, 10), fixed(B::FOAMV, 15),
    // meshing
    told(B::E, 1, 1, 1), fixed(B::MVL, 11), fixed(B::PPT, 3), fixed(B::MCR, 7),
    fixed(B::MCR2, 10), fixed(B::MCR4, 4), fixed(B::ATTACH, 2), fixed(B::NMERGS, 6),
    fixed(B::ERMOD, 6), fixed(B::ERMEL, 4), fixed(B::ERMSF, 4),
    // groups and their constants
    fixed(B::ACTSET, 2), fixed(B::RCROSS, 3),
    // conditions, initial values, loads
    fixed(B::NFCR, 6), fixed(B::NFCT, 4), fixed(B::NFSF, 11), fixed(B::NF, 4),
    fixed(B::NFPT, 4), fixed(B::INITIA, 2), fixed(B::MOFE, 2),
    told(B::CTN, 2, 2, 2), told(B::CTE, 2, 2, 2),
    // files
    fixed(B::WRITEB, 2), fixed(B::NAMEPR, 1), fixed(B::OPEN, 2), fixed(B::MOP, 1),
    fixed(B::CLOSE, 1), fixed(B::READB, 1), fixed(B::READTS, 4),
    // runs
    fixed(B::ACCURA, 10), fixed(B::BOX, 1), fixed(B::TRUSS, 2), fixed(B::TSTEP, 2),
    // compartment models
    fixed(B::RMODEL, 1), fixed(B::METHOD, 4), fixed(B::CONVOL, 4),
    told(B::PARDEF, 1, 1, 1), fixed(B::CRITER, 1),
    // columns of the MOP
    fixed(B::TCLEAR, 2), fixed(B::COPYTO, 2), fixed(B::TCSUB, 3), fixed(B::TMAX, 1), fixed(B::TCINT, 2),
    fixed(B::IDMSER, 3), fixed(B::PASERI, 6), fixed(B::TRCOR, 5), fixed(B::TCRND, 4),
    fixed(B::TCDEC, 3), fixed(B::TCLIP, 1), fixed(B::TCZERI, 2), fixed(B::TCYSHF, "TCOSHF", 4),
    fixed(B::TCEND, 2), fixed(B::SCALE, 6),
    // detectors and exchanges
    fixed(B::FLUENF, 3), fixed(B::FLUENT, 8), fixed(B::UNIFIL, 4),
};
// clang-format on

} // namespace

int32_t ItemsUsed::used(int32_t n, int32_t max_items) const {
    if (!told_by_line()) return fixed;
    return n >= 0 && n <= max_items ? before + per * n : -1;
}

std::span<const ItemsUsed> items_used_table() { return kCounts; }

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
