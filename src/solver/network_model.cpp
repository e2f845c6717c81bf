// Model access shared by the pipe-network element routines.
#include "solver/network_model.hpp"
#include "solver/run_control.hpp"

#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/messages.hpp"
#include "core/user_functions.hpp"
#include "platform/fio/units.hpp"

#include <string>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvid::solver::network {

using namespace core;

Species species_of(int32_t A) {
    switch (A) {
    case 5:
        return {22, 16, 17, 12, 13, 12, 14};
    case 6:
        return {23, 18, 19, 14, 15, 15, 17};
    default:
        return {21, 14, 15, 10, 11, 9, 11};
    }
}

Groups groups_of(int32_t ie) {
    Groups g;
    g.eg = egroup_of(ie);
    g.rc = rcgroup_of(ie);
    g.mp = mpgroup_of(ie);
    g.kind = EGTAB(g.eg, kEgEname);
    return g;
}

int32_t egp(int32_t g, int32_t p) { return EGTAB(group_or_first(g, kMaxEGroups), p); }

int32_t tube_passes(int32_t g) {
    const int32_t own = egp(g, kEgPasses);
    return own != 0 ? own : egp(g, kEgTrans);
}
float& rcp(int32_t g, int32_t p) { return RCTAB(group_or_first(g, kMaxRcGroups), p); }

float mpv(int32_t g, int32_t p) {
    g = group_or_first(g, kMaxMpGroups);
    const float v = MPTAB(g, p);
    const int32_t f = MPFUN(g, p);
    return f != 0 ? v * CURFUN(f) : v;
}

float mpraw(int32_t g, int32_t p) { return MPTAB(group_or_first(g, kMaxMpGroups), p); }
int32_t mpfun(int32_t g, int32_t p) { return MPFUN(group_or_first(g, kMaxMpGroups), p); }

int32_t node_of(int32_t ie, int32_t i) {
    if (ie < 1 || ie > kMaxElements) return 0;
    const int32_t n = std::abs(iue_at(LUE(ie) + i));
    return n >= 1 && n <= kMaxNodes ? n : 0;
}

Point node_xyz(int32_t n) {
    if (n < 1 || n > kMaxNodes) return {};
    return {XND(n), YND(n), ZND(n)};
}

float distance(const Point& a, const Point& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float dofv(int32_t s, int32_t k, int32_t n) {
    const int32_t i = dof_index(k, n);
    return i != 0 ? value_set(s, i) : 0.0f;
}

int32_t dofstat(int32_t k, int32_t n) {
    const int32_t i = dof_index(k, n);
    return i != 0 ? IPU(i) : 0;
}

float transfer_coefficient(int32_t k, int32_t n) {
    const int32_t code = dofstat(k, n);
    return code > 20 ? dofv(1, k, n) * CURFUN(code) : 0.0f;
}

int32_t epacol(int32_t kind, int32_t q) {
    if (kind < 1 || kind > kElementKinds || q < 1 || q > kEparNames) return -1;
    const int32_t c = KNEP(kind, q);
    return c >= 1 && c <= EPAR.cols ? c : -1;
}

float& epar_at(int32_t ie, int32_t c) { return EPAR(ie, c); }

float epar_get(int32_t ie, int32_t kind, int32_t q) {
    const int32_t c = epacol(kind, q);
    return c > 0 ? EPAR(ie, c) : 0.0f;
}

void epar_put(int32_t ie, int32_t kind, int32_t q, float v) {
    if (const int32_t c = epacol(kind, q); c > 0) EPAR(ie, c) = v;
}

int32_t epar_element(int32_t ie, int32_t kind, int32_t q) {
    const int32_t c = epacol(kind, q);
    return c > 0 ? word_ref<int32_t>(EPAR.word(ie, c)) : 0;
}

int32_t exchanger_pipe(int32_t ie, int32_t kind, int32_t q, std::string_view routine) {
    const int32_t e = epar_element(ie, kind, q);
    if (e < 1 || e > NE || node_of(e, 1) == 0 || node_of(e, 2) == 0) {
        const std::string line =
            fio::listed(std::string(routine) + ": Wrong pipe element in 4-node element", ie);
        journal(line);
        network_stop(line);
    }
    return e;
}

void list_column(int32_t kind, int32_t c) {
    if (kind >= 1 && kind <= kElementKinds && c >= 1 && c <= core::kEparColumns) KEPF(kind, c) = 1;
}

void set_element_variables(int32_t ie, int32_t kind, int32_t n1, int32_t n2, int32_t cset) {
    const Point a = node_xyz(n1), b = node_xyz(n2);
    core::XX = (a.x + b.x) / 2;
    core::YY = (a.y + b.y) / 2;
    core::ZZ = (a.z + b.z) / 2;
    TAU = std::fabs(epar_get(ie, kind, kETAU));
    CN = (dofv(cset, 21, n1) + dofv(cset, 21, n2)) / 2;
    CD = (dofv(cset, 22, n1) + dofv(cset, 22, n2)) / 2;
    CA = (dofv(cset, 23, n1) + dofv(cset, 23, n2)) / 2;
}

bool odd(int32_t trans) { return trans % 2 != 0; }

void zero_element(int32_t NEQE, double* ESTIF, double* ERHS) {
    if (NEQE < 1 || NEQE > 24) return;
    for (int32_t i = 0; i < NEQE * NEQE; ++i) ESTIF[i] = 0.0;
    for (int32_t i = 0; i < NEQE; ++i) ERHS[i] = 0.0;
}

void journal(std::string_view line) { fio::write_line(kJournal, line); }
void console(std::string_view line) { fio::write_line(fio::kConsole, line); }

// The message is already in the journal or on the console; the message window gets it too.
void network_stop(std::string_view text) {
    core::message(kMsgError, text);
    fatal_stop(text, StopNote::None);
}

} // namespace korvid::solver::network
