// WPIPE, BPIPE and EQZ: flow tracking, backtracking and the thermal boundary layer of the pipe
// network, working from the records of $PIPE.BIN.
#include "solver/network_steps.hpp"

#include "core/user_functions.hpp"
#include "solver/element_data.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace korvid::solver {

using namespace core;

namespace {

constexpr int32_t kRecordWords = 26;
constexpr int32_t kMaxLevels = 50;

int32_t node_count() { return std::clamp<int32_t>(ND, 0, kMaxNodes); }
int32_t element_count() { return std::clamp<int32_t>(NE, 0, kMaxElements); }

// Pipe-like elements: PIPE2D, CSTR, PUMP and VALVE of a valid E-group.
bool pipe_like(int32_t e) {
    const int32_t g = IEGE(e);
    if (g < 1 || g > kMaxEGroups) return false;
    const int32_t kind = EGTAB(g, kEgEname);
    return kind == kPIPE2D || kind == kCSTR || kind == kPUMP || kind == kVALVE;
}

int32_t parallel_pipes(int32_t e) {
    const int32_t np = EGTAB(egroup_of(e), kEgPipes);
    return np < 1 ? 1 : np;
}

// The flows and velocities of all four kinds sit in the columns of the PIPE2D layout.
float pipe_epar(int32_t e, int32_t q) { return get_epar(e, kPIPE2D, q); }
void set_pipe_epar(int32_t e, int32_t q, float v) {
    if (const int32_t c = epar_col(kPIPE2D, q)) EPAR(e, c) = v;
}

float distance(int32_t a, int32_t b) {
    const float dx = XND(b) - XND(a), dy = YND(b) - YND(a), dz = ZND(b) - ZND(a);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// -1 when node n is the element's first end node (its flow then leaves n), else +1.
float flow_sign(int32_t e, int32_t n) { return element_node(e, 1) == n ? -1.0f : 1.0f; }

void write_links(int32_t n, const PipeLinks& r) {
    int32_t w[kRecordWords] = {};
    w[0] = r.ncon;
    for (int32_t k = 0; k < kMaxPipeLinks; ++k) {
        w[1 + k] = r.nb[k];
        w[6 + k] = r.ie[k];
        w[11 + k] = std::bit_cast<int32_t>(r.v[k]);
        w[16 + k] = std::bit_cast<int32_t>(r.q[k]);
        w[21 + k] = std::bit_cast<int32_t>(r.l[k]);
    }
    (void)fio::write_record(kPipeUnit, n, w);
}

// Node n's pipe-like connections in element order; a sixth and further overwrite the fifth.
std::vector<PipeLinks> gather_links() {
    std::vector<PipeLinks> links(size_t(node_count()) + 1);
    auto add = [&](int32_t n, int32_t e, int32_t other, float sign) {
        if (n < 1 || n > node_count()) return;
        PipeLinks& r = links[size_t(n)];
        r.ncon = std::min(r.ncon + 1, kMaxPipeLinks);
        const int32_t k = r.ncon - 1;
        r.ie[k] = e;
        r.nb[k] = other;
        r.l[k] = distance(n, other);
        r.v[k] = sign * pipe_epar(e, kEVX);
        r.q[k] = sign * pipe_epar(e, kEQ) * float(parallel_pipes(e));
    };
    for (int32_t e = 1; e <= element_count(); ++e) {
        if (!pipe_like(e)) continue;
        const int32_t n1 = element_node(e, 1), n2 = element_node(e, 2);
        if (n1 < 1 || n2 < 1) continue;
        add(n1, e, n2, -1.0f);
        if (n2 != n1) add(n2, e, n1, 1.0f);
    }
    return links;
}

// XX, YY, ZZ and the DOF variables at node n, for the user functions of its loads.
void set_node_variables(int32_t n) {
    XX = XND(n);
    YY = YND(n);
    ZZ = ZND(n);
    for (int32_t d = 1; d <= kDofSlots; ++d)
        if (const int32_t i = dof_index(d, n)) dof_variable(d) = V3(i);
}

// Weight of an element's flow in the balance: 1 for volume flows, else its density.
float balance_weight(int32_t e) {
    if (VOLFLOW != 0) return 1.0f;
    const int32_t m = mpgroup_of(e);
    float w = MPTAB(m, kMpDENS);
    if (const int32_t f = MPFUN(m, kMpDENS)) {
        dof_variable(kTEMP) = pipe_epar(e, kETMEAN);
        w *= CURFUN(f);
    }
    return w;
}

// One continuity pass over the free nodes; returns the sum of the nodes' imbalances. The
// record holds an element's flow times its parallel pipes and the balance is made of such
// totals; the EQ column keeps the flow of one pipe.
float continuity_pass(const std::vector<PipeLinks>& links) {
    float r = 0.0f;
    for (int32_t n = 1; n <= node_count(); ++n) {
        const PipeLinks& rec = links[size_t(n)];
        const int32_t i = dof_index(kPRES, n);
        const int32_t c = i ? IPU(i) : 0;
        if (c < 0 || rec.ncon == 0) continue;
        float s = 0.0f;
        if (c > 0) {
            set_node_variables(n);
            s = CURFUN(c) * V1(i);
        }
        float q[kMaxPipeLinks], w[kMaxPipeLinks];
        for (int32_t k = 0; k < rec.ncon; ++k) {
            const int32_t e = rec.ie[k];
            q[k] = flow_sign(e, n) * pipe_epar(e, kEQ) * float(parallel_pipes(e));
            w[k] = balance_weight(e);
            s += w[k] * q[k];
        }
        r += std::fabs(s);
        const float share = s / float(rec.ncon);
        for (int32_t k = 0; k < rec.ncon; ++k) {
            const int32_t e = rec.ie[k];
            const float qk = q[k] - share / w[k] * RELFAKT;
            set_pipe_epar(e, kEQ, flow_sign(e, n) * qk / float(parallel_pipes(e)));
        }
    }
    return r;
}

// DOF kind traced by phase A; other phases keep the kind of the previous call.
int32_t traced_kind(int32_t A) {
    static int32_t kind = kTEMP;
    if (A == 3) kind = kTEMP;
    if (A == 4) kind = kCN;
    if (A == 5) kind = kCD;
    if (A == 6) kind = kCA;
    return kind;
}

// Boundary value CURFUN(status) x V1 of kind d at node n, evaluated at time t.
float boundary_value_at(int32_t d, int32_t n, float t) {
    const int32_t i = dof_index(d, n);
    if (!i) return 0.0f;
    const float saved = TIME;
    TIME = t;
    const float v = CURFUN(IPU(i)) * V1(i);
    TIME = saved;
    return v;
}

void open_pipe_file_for_reading() {
    (void)fio::open_direct(kPipeUnit, kPipeFile, fio::Status::Old, kRecordWords * 4,
                           fio::Access::ReadOnly);
}

} // namespace

PipeLinks read_pipe_links(int32_t n) {
    PipeLinks r;
    int32_t w[kRecordWords] = {};
    if (!fio::read_record(kPipeUnit, n, w).ok()) return r;
    r.ncon = std::clamp(w[0], 0, kMaxPipeLinks);
    for (int32_t k = 0; k < kMaxPipeLinks; ++k) {
        r.nb[k] = w[1 + k];
        r.ie[k] = w[6 + k];
        r.v[k] = std::bit_cast<float>(w[11 + k]);
        r.q[k] = std::bit_cast<float>(w[16 + k]);
        r.l[k] = std::bit_cast<float>(w[21 + k]);
    }
    return r;
}

void WPIPE() {
    (void)fio::open_direct(kPipeUnit, kPipeFile, fio::Status::Replace, kRecordWords * 4);
    fio::write_list(fio::kConsole, "WPIPE begins. Flow tracking recorded in $PIPE.BIN");
    const std::vector<PipeLinks> links = gather_links();
    for (int32_t n = 1; n <= node_count(); ++n) write_links(n, links[size_t(n)]);
    fio::write_list(fio::kConsole,
                    " No. of iteration for flowrate correction (variable ICONT)=", ICONT());
    float r1 = 0.0f;
    for (int32_t p = 1; p <= ICONT; ++p) {
        const float r = continuity_pass(links);
        if (DEBUG != 0) fio::write_list(fio::kConsole, " ITER=", p, " Continuity resid:", r);
        if (p == 1)
            r1 = 0.1f * r;
        else if (r <= r1)
            break;
    }
    (void)fio::close_unit(kPipeUnit);
}

// A walk deeper than any network path of the model goes round a loop of the flow again and
// again: its value is that of a partial walk, said once per run as a warning.
constexpr int32_t kMaxWalkLevels = 1000000;
void walk_too_deep(int32_t node, int32_t most) {
    static bool said = false;
    if (said) return;
    said = true;
    report_line(fio::fmt("(' WARNING: the characteristic of node',I7,' crosses more than',I8,"
                         "' elements in one time step; its value is that of the part walked.')",
                         node, most));
    report_line("    A shorter time step keeps the walk within the network.");
}

void INTERP(int32_t A, int32_t na, int32_t nb, float f, float& VALUE) {
    if (A < 3 || A > 6) return;
    const int32_t d = traced_kind(A);
    VALUE = f * node_value(3, d, na) + (1.0f - f) * node_value(3, d, nb);
}

void BWALK(int32_t A, int32_t n, float t0, float t, float& VALUE, int32_t& DEPTH) {
    struct Level {
        int32_t node;
        PipeLinks rec;
        float time;
        int32_t k; // connection being followed, from 0
        float sq, sqv;
    };
    // A foot many elements upstream (a long time step, short elements) walks as deep as the
    // path it follows; a fixed depth gave the value of a partial walk without a word.
    thread_local std::vector<Level> level(size_t(kMaxLevels) + 1);
    const int32_t most = std::max(kMaxLevels, kMaxWalkLevels);
    const int32_t d = traced_kind(A);
    auto enter = [](Level& l) {
        l.rec = read_pipe_links(l.node);
        l.k = 0;
        l.sq = l.sqv = 0.0f;
    };
    VALUE = 0.0f;
    DEPTH = 1;
    int32_t j = 1;
    level[1].node = n;
    level[1].time = t;
    enter(level[1]);
    for (;;) {
        if (size_t(j + 1) >= level.size()) level.resize(level.size() * 2);
        Level& L = level[j];
        bool down = false;
        while (L.k < L.rec.ncon) {
            const int32_t k = L.k;
            if (L.rec.v[k] <= 0.0f) { // only inflows count
                ++L.k;
                continue;
            }
            const float s = (L.time - t0) * L.rec.v[k];
            if (s <= L.rec.l[k]) { // the foot lies inside this element
                INTERP(A, L.node, L.rec.nb[k], 1.0f - s / L.rec.l[k], VALUE);
                L.sqv += L.rec.q[k] * VALUE;
                L.sq += L.rec.q[k];
                ++L.k;
                continue;
            }
            DEPTH = std::max(DEPTH, j + 1);
            if (j + 1 > most) {
                fio::write_line(kLogUnit, "");
                fio::write_fmt(kLogUnit, "(' RECURSION LEVEL EXCEEDS',I8,' IN NODE',I7)", most + 1,
                               L.node);
                walk_too_deep(L.node, most);
                return;
            }
            Level& next = level[j + 1];
            next.node = L.rec.nb[k];
            next.time = L.time - L.rec.l[k] / L.rec.v[k];
            enter(next);
            ++j;
            down = true;
            break;
        }
        if (down) continue;
        // The flow-weighted mix of the inflows, or the boundary value when none arrives.
        VALUE = L.sq != 0.0f ? L.sqv / L.sq : boundary_value_at(d, L.node, L.time);
        if (--j == 0) return;
        Level& up = level[j];
        up.sqv += up.rec.q[up.k] * VALUE;
        up.sq += up.rec.q[up.k];
        ++up.k;
    }
}

void BPIPE(int32_t A, int32_t& LEVEL) {
    open_pipe_file_for_reading();
    LEVEL = 0;
    const int32_t d = traced_kind(A);
    for (int32_t n = 1; n <= node_count(); ++n) {
        const int32_t i = dof_index(d, n);
        if (!i || IPU(i) < 0) continue;
        float value = 0.0f;
        int32_t depth = 0;
        BWALK(A, n, TIME - DT, TIME, value, depth);
        LEVEL = std::max(LEVEL, depth);
        V2(i) = value;
    }
    for (int32_t n = 1; n <= node_count(); ++n)
        if (const int32_t i = dof_index(d, n)) V3(i) = V2(i);
    (void)fio::close_unit(kPipeUnit);
}

void EQZCOL(int32_t IE, int32_t& COL, int32_t& KIND) {
    COL = 0;
    KIND = 0;
    if (IE < 1 || IE > element_count()) return; // a record of another mesh
    KIND = element_kind(IE);
    const bool network = KIND == kPIPE2D || KIND == kCSTR || KIND == kPUMP || KIND == kVALVE;
    COL = network ? epar_col(KIND, kEQZ) : 0;
}

void EQZEL(int32_t IE, float X, float DIN) {
    int32_t col = 0, kind = 0;
    EQZCOL(IE, col, kind);
    if (kind != kPIPE2D || col == 0) return;
    const float re = std::fabs(pipe_epar(IE, kERE)), w = std::fabs(pipe_epar(IE, kEVX));
    if (re <= 0.0f || w <= 0.0f) return;
    const int32_t m = mpgroup_of(IE);
    const float a = MPTAB(m, kMpKX) / (MPTAB(m, kMpDENS) * MPTAB(m, kMpCP));
    const float d = RCTAB(rcgroup_of(IE), kRcDD);
    const float pr = (w * d / re) / a;
    float gamma = 8.0f * w / d; // wall shear rate of laminar flow
    dof_variable(kTEMP) = pipe_epar(IE, kENU);
    TAU = pipe_epar(IE, kETAU);
    if (const int32_t f = MPFUN(m, kMpVISC)) {
        const float mu = MPTAB(m, kMpVISC) * CURFUN(f);
        if (mu > 0.0f) {
            const float g2 = TAU / mu;
            if (0.2f * gamma < g2 && g2 < 5.0f * gamma) {
                gamma = g2;
            } else {
                fio::write_list(kLogUnit, IE, " Too large gamma correction", g2 / gamma);
                fio::write_list(fio::kConsole, IE, " Too large gamma correction", g2 / gamma);
            }
        }
    }
    float thickness;
    if (re <= 2300.0f) {
        const float developed = d / 3.66f;
        const float grown = DIN * DIN * DIN + 5.79624f * a * X / gamma;
        thickness = std::pow(std::min(grown, developed * developed * developed), 0.333333f);
    } else {
        thickness = d / (0.023f * std::pow(re, 0.8f) * std::pow(pr, 0.4f));
    }
    EPAR(IE, col) = thickness;
}

void EQZ(int32_t& NITER) {
    open_pipe_file_for_reading();
    for (int32_t e = 1; e <= element_count(); ++e) {
        int32_t col = 0, kind = 0;
        EQZCOL(e, col, kind);
        if (col) EPAR(e, col) = 0.0f;
    }
    auto thickness = [](int32_t e, int32_t col) {
        return col && e >= 1 && e <= element_count() ? EPAR(e, col) : 0.0f;
    };
    NITER = 1;
    for (;;) {
        float r = 0.0f;
        for (int32_t n = 1; n <= node_count(); ++n) {
            const PipeLinks rec = read_pipe_links(n);
            if (rec.ncon == 1) {
                if (rec.v[0] < 0.0f) EQZEL(rec.ie[0], rec.l[0], 0.0f);
            } else if (rec.ncon == 2) {
                if (rec.v[0] < 0.0f && rec.v[1] < 0.0f) {
                    EQZEL(rec.ie[0], rec.l[0], 0.0f);
                    EQZEL(rec.ie[1], rec.l[1], 0.0f);
                } else if (!(rec.v[0] >= 0.0f && rec.v[1] >= 0.0f)) {
                    const int32_t in = rec.v[0] >= 0.0f ? 0 : 1, out = 1 - in;
                    int32_t col = 0, kind = 0;
                    EQZCOL(rec.ie[in], col, kind);
                    const float before = thickness(rec.ie[out], col);
                    EQZEL(rec.ie[out], rec.l[out], thickness(rec.ie[in], col));
                    r += std::fabs(thickness(rec.ie[out], col) - before);
                }
            } else if (rec.ncon >= 3) {
                for (int32_t k = 0; k < rec.ncon; ++k)
                    if (rec.v[k] < 0.0f) EQZEL(rec.ie[k], rec.l[k], 0.0f);
            }
        }
        if (r <= 1.0E-6f) break;
        if (++NITER > kMaxLevels) break;
    }
    (void)fio::close_unit(kPipeUnit);
}

} // namespace korvid::solver
