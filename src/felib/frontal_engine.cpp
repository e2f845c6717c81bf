// The elimination: the front, its equations brought up to date, the pivot choice and the
// elimination into the store.
#include "felib/frontal_engine.hpp"

#include "felib/frontal_kernels.hpp"
#include "felib/frontal_store.hpp"
#include "felib/frontal_text.hpp"
#include "platform/fio/format.hpp"
#include "platform/memory/large_pages.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace korvid::felib {

namespace {
FrontInfo g_info;
} // namespace

FrontInfo last_front_info() { return g_info; }

namespace detail {

void note_order(const FormedSource& formed) {
    g_info.best_front = formed.front();
    g_info.own_front = formed.own_front();
    g_info.unknowns = formed.unknowns();
}

FrontRules current_rules(PivotText text) {
    return {.capacity = kFrontCapacity,
            .trigger = kFrontCapacity - kMaxElementEquations,
            .use_ndelay = true,
            .ratio_pivot = true,
            .refuse_equal = true,
            .skip_small = true,
            .pivot_to_last = true,
            .pivot_text = text,
            .front_full = " Too small global matrix AG",
            .zero_line = " All elements of assembled line are ZERO",
            .grows = true};
}

FrontStatus element_too_large(int32_t ie) {
    console_error(fio::listed(" ERROR in FMFRON: element", ie,
                              " has more than 20 nodes, 6 DOFs per node or 24 equations"));
    return kFrontElementSize;
}

FrontStatus add_equation(ElementEqs& e, int32_t ie, int32_t node, int32_t g, const int32_t* kode,
                         int32_t ndof, const char* bad_dof) {
    if (g < 1 || (ndof > 0 && g > ndof)) {
        console_error(fio::listed(bad_dof));
        return kFrontBadDof;
    }
    if (e.neq == kMaxElementEquations) return element_too_large(ie);
    e.leqe[e.neq] = node < 0 ? -g : g;
    e.prescribed[e.neq] = kode[g - 1] < 0;
    ++e.neq;
    return kFrontSolved;
}

namespace {

constexpr int64_t round_up(int64_t v, int64_t m) { return (v + m - 1) / m * m; }

} // namespace

template <typename Real>
FrontEngine<Real>::FrontEngine(const FrontRules& rules, FrontStore& store)
    : rules_(rules), store_(store), cap_(rules.capacity), trigger_(rules.trigger) {
    // Rows and columns a whole number of cache lines apart but not a power of two, so that
    // walking across them does not keep hitting the same cache sets.
    const size_t cap = size_t(rules.capacity);
    ld_ = round_up(rules.capacity, 16) + 16;
    ldt_ = ld_;
    const size_t n = size_t(ld_) * cap;
    // Fresh zero pages: the front touches only the slots a model uses.
    ag_ = static_cast<Real*>(memory::acquire_zone(2 * n * sizeof(Real)));
    if (!ag_) throw std::bad_alloc();
    tl_ = ag_ + n;
    order_.assign(cap, 0);
    lslot_.assign(cap, 0);
    lane_.assign(cap, -1);
    lane_slot_.assign(cap, 0);
    posof_.assign(cap, 0);
    order_rest_.assign(cap, 0);
    lpos_.assign(cap, 0);
    done_.assign(cap, 0);
    free_.reserve(cap);
    wpv_.assign(kWindow * size_t(ld_), Real(0));
    cf_.assign(size_t(ldt_), Real(0));
    keep_.assign(size_t(ldt_), 0);
    sums_.assign(size_t(ldt_), Real(0));
    lfront_.assign(cap, 0);
    pivrow_.assign(cap, Real(0));
    terms_.assign(cap + 16, Real(0));
    loce_.assign(kMaxElementEquations, 0);
    pos_.assign(1, 0);
    work_.resize(cap);
}

template <typename Real> FrontEngine<Real>::~FrontEngine() {
    memory::release_zone(ag_, 2 * size_t(ld_) * size_t(cap_) * sizeof(Real));
}

// Half as many positions again, brought over with the equations in them, where memory allows:
// the window is flushed first, so that no elimination is pending on the old arrays.
template <typename Real> bool FrontEngine<Real>::grow() {
    if (!rules_.grows) return false;
    const int64_t want = int64_t(cap_) + cap_ / 2;
    const int64_t ld = round_up(want, 16) + 16;
    const double bytes = 2.0 * double(ld) * double(want) * sizeof(Real);
    // What a refusal says: the front it needed, in bytes, and the memory there was.
    front_bytes_needed_ = bytes;
    front_bytes_room_ = memory_bytes_free();
    if (want > (int64_t(1) << 20) || bytes > 0.5 * front_bytes_room_) return false;
    flush();
    Real* ag = static_cast<Real*>(memory::acquire_zone(size_t(bytes)));
    if (!ag) return false;
    Real* tl = ag + size_t(ld) * size_t(want);
    for (int32_t c = 0; c < nslots_; ++c)
        std::memcpy(ag + c * ld, ag_ + c * ld_, size_t(nslots_) * sizeof(Real));
    const size_t lanes = size_t(round_up(nlanes_, kLaneBlock));
    for (int32_t r = 0; r < nslots_; ++r)
        std::memcpy(tl + r * ld, tl_ + r * ldt_, lanes * sizeof(Real));
    memory::release_zone(ag_, 2 * size_t(ld_) * size_t(cap_) * sizeof(Real));
    ag_ = ag;
    tl_ = tl;
    ld_ = ldt_ = ld;
    const size_t cap = size_t(want);
    order_.resize(cap, 0);
    lslot_.resize(cap, 0);
    lane_.resize(cap, -1);
    lane_slot_.resize(cap, 0);
    posof_.resize(cap, 0);
    order_rest_.resize(cap, 0);
    lpos_.resize(cap, 0);
    sums_valid_ = false;
    done_.resize(cap, 0);
    wpv_.assign(kWindow * size_t(ld_), Real(0));
    cf_.assign(size_t(ldt_), Real(0));
    keep_.assign(size_t(ldt_), 0);
    sums_.assign(size_t(ldt_), Real(0));
    lfront_.resize(cap, 0);
    pivrow_.resize(cap, Real(0));
    terms_.resize(cap + 16, Real(0));
    work_.resize(cap);
    std::vector<int32_t> added;
    for (int32_t s = int32_t(want); s-- > cap_;) added.push_back(s);
    free_.insert(free_.begin(), added.begin(), added.end());
    trigger_ += int32_t(want) - cap_;
    cap_ = int32_t(want);
    return true;
}

template <typename Real> void FrontEngine<Real>::grow_dofs(int32_t g) {
    size_t n = pos_.size();
    while (n <= size_t(g)) n *= 2;
    pos_.resize(n, 0);
    if constexpr (std::is_same_v<Real, double>) {
        xd_.resize(n, 0.0);
        loaded_.resize(n, 0);
        xw_ = xd_.data();
    }
}

template <typename Real> FrontStatus FrontEngine<Real>::fail(FrontStatus s, float* x) {
    if constexpr (std::is_same_v<Real, float>) {
        for (size_t k = journal_.size(); k-- > 0;) x[journal_[k].first - 1] = journal_[k].second;
        journal_.clear();
    } else {
        (void)x;
        for (int32_t g : touched_) loaded_[size_t(g)] = 0;
        touched_.clear();
    }
    g_info.eliminated = nelim_;
    g_info.max_front = max_front_;
    g_info.store_words = store_.words_used();
    g_info.store_capacity = store_.capacity();
    g_info.updates = updates_;
    g_info.front_capacity = cap_;
    g_info.store_needed = 0;
    g_info.store_bytes_needed = g_info.store_bytes_room = 0;
    g_info.coefficient_bytes = int32_t(sizeof(Real));
    g_info.store_bound.clear();
    g_info.front_grows = rules_.grows;
    g_info.front_bytes_needed = s == kFrontFull ? front_bytes_needed_ : 0;
    g_info.front_bytes_room = s == kFrontFull ? front_bytes_room_ : 0;
    if (s == kFrontStoreFull) {
        g_info.store_bound = store_.bound();
        // The equations still to come take about what those eliminated took each; refused
        // before there are enough of them to tell, a record of the order's front each (its
        // positions and its coefficients).
        const int64_t at = store_.refused_at();
        const int64_t words_per = kWordsPerReal(std::is_same_v<Real, double>) + 1;
        const int64_t by_front = int64_t(g_info.unknowns) * (words_per * g_info.best_front + 5);
        const bool measured = nelim_ >= 16 && g_info.unknowns > nelim_;
        g_info.store_needed =
            std::max(at, measured ? at / nelim_ * g_info.unknowns : std::max(at, by_front));
        g_info.store_capacity = store_.held_at_refusal();
        // In memory the zone holds each equation's coefficients and the few changes of its DOF
        // numbers: the bytes a word of the records took there, or, before there are enough of
        // them to tell, its coefficients' share of the record.
        const double per_word = measured && store_.bytes_at_refusal() > 0
                                    ? store_.bytes_at_refusal() / double(std::max<int64_t>(at, 1))
                                    : 4.0 * double(words_per - 1) / double(words_per);
        g_info.store_bytes_needed = double(g_info.store_needed) * per_word;
        g_info.store_bytes_room = store_.room_at_refusal();
    }
    return s;
}

template <typename Real> FrontStatus FrontEngine<Real>::place(const ElementEqs& e, float* x) {
    for (int32_t i = 0; i < e.neq; ++i) {
        if (e.prescribed[i]) continue;
        const int32_t g = mag(e.leqe[i]);
        int32_t s = pos_[size_t(g)] - 1;
        if (s < 0) {
            if (nfront_ == cap_ && !grow()) {
                console_error(fio::listed(rules_.front_full));
                return kFrontFull;
            }
            if (free_.empty()) flush();
            s = free_.back();
            free_.pop_back();
            pos_[size_t(g)] = s + 1;
            order_[size_t(nfront_)] = s;
            posof_[size_t(s)] = nfront_++;
            lane_[size_t(s)] = -1;
            done_[size_t(s)] = base_ + nwin_;
            if (s >= nslots_) nslots_ = s + 1;
            if (nfront_ > max_front_) max_front_ = nfront_;
            if constexpr (std::is_same_v<Real, float>) journal_.emplace_back(g, x[g - 1]);
            if (rec_) rec_->start.emplace_back(g, x[g - 1]);
        }
        loce_[size_t(i)] = s;
        lslot_[size_t(s)] = e.leqe[i];
        lpos_[size_t(posof_[size_t(s)])] = e.leqe[i];
        written_.push_back(posof_[size_t(s)]);
    }
    (void)x;
    return kFrontSolved;
}

// The element equations are taken rounded once to the elimination's precision.
template <typename Real>
void FrontEngine<Real>::assemble(const ElementEqs& e, const double* estif, const double* erhs) {
    const int32_t n = e.neq;
    sums_valid_ = false;
    for (int32_t i = 0; i < n; ++i) {
        if (e.prescribed[i]) continue;
        Real& xg = xw_[mag(e.leqe[i]) - 1];
        const int32_t si = loce_[size_t(i)];
        const int32_t l = lane_[size_t(si)];
        xg += Real(erhs[i]);
        for (int32_t j = 0; j < n; ++j) {
            Real k = Real(estif[i + n * j]);
            if (e.prescribed[j])
                xg -= k * xw_[mag(e.leqe[j]) - 1];
            else if (l < 0)
                ag_[si * ld_ + loce_[size_t(j)]] += k;
            else
                tl_[loce_[size_t(j)] * ldt_ + l] += k;
        }
    }
}

// After an element: its fully summed equations become candidates, and an equation that an
// element showed again not fully summed goes back.
template <typename Real> void FrontEngine<Real>::settle(const ElementEqs& e) {
    // The element's new candidates are moved into their lanes together, a row at a time, so
    // that each row of the lanes is reached once for all of them.
    int32_t moving[kMaxElementEquations];
    int32_t n = 0;
    for (int32_t i = 0; i < e.neq; ++i) {
        if (e.prescribed[i]) continue;
        const int32_t s = loce_[size_t(i)];
        if (lslot_[size_t(s)] < 0 && lane_[size_t(s)] < 0) {
            lane_[size_t(s)] = nlanes_++;
            lane_slot_[size_t(lane_[size_t(s)])] = s;
            moving[n++] = s;
        } else if (lslot_[size_t(s)] > 0 && lane_[size_t(s)] >= 0) {
            to_lanes(moving, n);
            n = 0;
            from_lane(s);
        }
    }
    to_lanes(moving, n);
}

// Columns of ag_ into the lanes given them.
template <typename Real> void FrontEngine<Real>::to_lanes(const int32_t* slots, int32_t n) {
    if (n == 0) return;
    sums_valid_ = false;
    if (n == 1) {
        const int32_t s = slots[0];
        Real* col = ag_ + s * ld_;
        Real* to = tl_ + lane_[size_t(s)];
#pragma GCC unroll 4
        for (int32_t r = 0; r < nslots_; ++r) to[r * ldt_] = col[r];
        std::memset(col, 0, size_t(nslots_) * sizeof(Real));
        return;
    }
    const Real* col[kMaxElementEquations];
    int32_t lane[kMaxElementEquations];
    for (int32_t k = 0; k < n; ++k)
        col[k] = ag_ + slots[k] * ld_, lane[k] = lane_[size_t(slots[k])];
    for (int32_t r = 0; r < nslots_; ++r) {
        Real* row = tl_ + r * ldt_;
        for (int32_t k = 0; k < n; ++k) row[lane[k]] = col[k][r];
    }
    for (int32_t k = 0; k < n; ++k)
        std::memset(ag_ + slots[k] * ld_, 0, size_t(nslots_) * sizeof(Real));
}

template <typename Real> void FrontEngine<Real>::from_lane(int32_t s) {
    const int32_t l = lane_[size_t(s)];
    Real* col = ag_ + s * ld_;
    const Real* from = tl_ + l;
#pragma GCC unroll 4
    for (int32_t r = 0; r < nslots_; ++r) col[r] = from[r * ldt_];
    drop_lane(l);
    lane_[size_t(s)] = -1;
    done_[size_t(s)] = base_ + nwin_;
}

// Frees lane l: the last lane moves into it.
template <typename Real> void FrontEngine<Real>::drop_lane(int32_t l) {
    sums_valid_ = false;
    const int32_t last = --nlanes_;
    Real* to = tl_ + l;
    Real* from = tl_ + last;
    if (l != last) {
#pragma GCC unroll 4
        for (int32_t r = 0; r < nslots_; ++r) to[r * ldt_] = from[r * ldt_], from[r * ldt_] = 0;
        lane_slot_[size_t(l)] = lane_slot_[size_t(last)];
        lane_[size_t(lane_slot_[size_t(l)])] = l;
    } else {
#pragma GCC unroll 4
        for (int32_t r = 0; r < nslots_; ++r) from[r * ldt_] = 0;
    }
}

// Bringing an equation up to date replays on its column the eliminations of the window it
// has not had: first its entries in the pivot rows one after another, since they give the
// factors (and the right-hand side takes each elimination), then the rest of the column with
// all factors in one pass; the pivot rows end cleared. Every step on the front is a fused
// multiply-add, as in the kernels; the right-hand side takes a rounded product and a rounded
// difference, as the substitution that replays it on another right-hand side does.
template <typename Real> int32_t FrontEngine<Real>::factors(int32_t s, Lag& lag) {
    const int32_t first = int32_t(done_[size_t(s)] - base_);
    const Real* col = ag_ + s * ld_;
    int32_t na = 0;
    Real& xg = xw_[mag(lslot_[size_t(s)]) - 1];
    for (int32_t j = first; j < nwin_; ++j) {
        const int32_t pr = wps_[j];
        Real cf = col[pr];
        for (int32_t a = 0; a < na; ++a) cf = std::fma(-lag.cf[a], lag.pv[a][pr], cf);
        if (rules_.skip_small && !(mag(cf) >= pivmin_)) continue;
        xg -= cf * wxpiv_[j];
        note(base_ + j, s, cf);
        lag.pv[na] = &wpv_[size_t(j) * size_t(ld_)];
        lag.cf[na++] = cf;
    }
    lag.first = first;
    lag.n = na;
    return na;
}

template <typename Real> void FrontEngine<Real>::apply(int32_t s, const Lag& lag) {
    if (lag.n > 0) k_->steps[lag.n](ag_ + s * ld_, rows(), lag.pv, lag.cf, 1);
    finish(s, lag.first);
}

// Once the window's eliminations from the first one on are applied to a column, its entries in
// their pivot rows are cleared.
template <typename Real> void FrontEngine<Real>::finish(int32_t s, int32_t first) {
    Real* col = ag_ + s * ld_;
    for (int32_t j = first; j < nwin_; ++j) col[wps_[j]] = 0;
    done_[size_t(s)] = base_ + nwin_;
}

template <typename Real> void FrontEngine<Real>::bring_up(int32_t s) {
    if (done_[size_t(s)] - base_ >= nwin_) return;
    Lag lag;
    factors(s, lag);
    apply(s, lag);
}

// Brings every equation up to date and starts a new window, finding the factors of
// kFactorColumns equations at a time; the columns then take their eliminations together (see
// update_columns), on several threads where the front is wide.
template <typename Real> void FrontEngine<Real>::flush() {
    constexpr int32_t K = kFactorColumns, W = kWindow;
    Real* col[K];
    Real* x[K];
    int32_t first[K], slot[K];
    Real cf[W * K];
    Bits<Real> skip[W * K];
    Real dummy_x = 0;
    const Real* wp[W];
    for (int32_t j = 0; j < W; ++j) wp[j] = &wpv_[size_t(j) * size_t(ld_)];
    int32_t n = 0, nwork = 0;
    for (int32_t p = 0; p <= nfront_; ++p) {
        if (p < nfront_) {
            const int32_t s = order_[size_t(p)];
            if (lane_[size_t(s)] >= 0 || done_[size_t(s)] - base_ >= nwin_) continue;
            slot[n] = s;
            col[n] = ag_ + s * ld_;
            x[n] = &xw_[mag(lslot_[size_t(s)]) - 1];
            first[n++] = int32_t(done_[size_t(s)] - base_);
        }
        if (n < K && (p < nfront_ || n == 0)) continue;
        for (int32_t k = n; k < K; ++k) col[k] = col[0], x[k] = &dummy_x, first[k] = nwin_;
        uint32_t full = k_->factors(
            {col, first, wps_, nwin_, wpv_.data(), ld_, wxpiv_, pivmin_, rules_.skip_small},
            {x, cf, skip});
        if (rec_ && rec_->kept_from >= 0 && base_ + nwin_ > rec_->kept_from)
            for (int32_t k = 0; k < n; ++k)
                for (int32_t j = first[k]; j < nwin_; ++j)
                    if (!skip[j * K + k]) note(base_ + j, slot[k], cf[j * K + k]);
        if (nwin_ < W) full = 0;
        for (int32_t k = 0; k < n; ++k) {
            ColumnWork<Real>& w = work_[size_t(nwork++)];
            w.col = col[k];
            w.slot = slot[k];
            w.first = first[k];
            if (full >> k & 1) { // every elimination of the window
                w.n = W;
                w.pv = wp;
                for (int32_t j = 0; j < W; ++j) w.cf[j] = cf[j * K + k];
            } else {
                w.n = 0;
                w.pv = w.own;
                for (int32_t j = first[k]; j < nwin_; ++j) {
                    if (skip[j * K + k]) continue;
                    w.own[w.n] = wp[j];
                    w.cf[w.n++] = cf[j * K + k];
                }
            }
            done_[size_t(slot[k])] = base_ + nwin_;
        }
        n = 0;
    }
    update_columns(work_.data(), nwork, rows(), wps_, nwin_);
    base_ += nwin_;
    nwin_ = 0;
    for (int32_t s : freed_) free_.push_back(s);
    freed_.clear();
}

template <typename Real>
FrontStatus FrontEngine<Real>::choose_pivot(int32_t ie, Real pivmin, int32_t& q) {
    Real best = 0;
    Real pivot = 0;
    q = -1;
    if (rules_.ratio_pivot) {
        if (!sums_valid_) k_->sums(tl_, ldt_, order_.data(), nfront_, nlanes_, sums_.data());
        for (int32_t l = 0; l < nlanes_; ++l) {
            if (sums_[size_t(l)] <= 0) {
                console_error(fio::listed(rules_.zero_line));
                return kFrontZeroLine;
            }
        }
    }
    // The largest value wins, and of equal ones the earliest position, as when the candidates
    // are taken in position order and only a strictly larger value replaces the best.
    for (int32_t l = 0; l < nlanes_; ++l) {
        const int32_t s = lane_slot_[size_t(l)];
        const Real d = mag(tl_[s * ldt_ + l]);
        const Real v = rules_.ratio_pivot ? d / sums_[size_t(l)] : d;
        const int32_t p = posof_[size_t(s)];
        if (v > best || (v == best && q >= 0 && p < q)) best = v, q = p;
    }
    if (q >= 0 && !rules_.ratio_pivot) {
        const int32_t s = order_[size_t(q)];
        pivot = tl_[s * ldt_ + lane_[size_t(s)]];
    }
    bool refused = q < 0 || (rules_.refuse_equal ? !(best > pivmin) : best < pivmin);
    if (!refused) return kFrontSolved;
    g_info.candidates = nlanes_;
    switch (rules_.pivot_text) {
    case PivotText::Fmfron:
        console_error(fio::fmt("(' Element',I6,' rel.pivot(',E10.3,')<',E10.3)", ie, best, pivmin));
        break;
    case PivotText::Fdfron:
        console_error(fio::fmt("(' IE=',I6,' rel.pivot(',E10.3,') <',E10.3)", ie, best, pivmin));
        break;
    case PivotText::OldPivot:
        console_error(fio::listed(" PIVOT", pivot, " MENSI NEZ", pivmin));
        break;
    case PivotText::OldRatio:
        console_error(fio::listed(" rel_PIVOT", best, " < ", pivmin));
        break;
    }
    return kFrontPivot;
}

template <typename Real>
FrontStatus FrontEngine<Real>::eliminate(int32_t q, Real pivmin, bool again) {
    const int32_t nf = nfront_;
    int32_t L = q; // position of the pivot when it leaves the front
    if (rules_.pivot_to_last) {
        L = nf - 1;
        std::swap(order_[size_t(q)], order_[size_t(L)]);
        std::swap(lpos_[size_t(q)], lpos_[size_t(L)]);
        written_.push_back(q);
        written_.push_back(L);
        posof_[size_t(order_[size_t(q)])] = q;
        posof_[size_t(order_[size_t(L)])] = L;
    }
    const int32_t ps = order_[size_t(L)];
    const int32_t pl = lane_[size_t(ps)];
    const int32_t g = mag(lslot_[size_t(ps)]);
    const Real P = tl_[ps * ldt_ + pl];
    Real* pv = &wpv_[size_t(nwin_) * size_t(ld_)];
    // The pivot's lane leaves as its row is taken: the last lane moves into it.
    const int32_t last = --nlanes_;
    Real* out = tl_ + pl;
    Real* in = tl_ + last;
    if (pl != last) {
#pragma GCC unroll 4
        for (int32_t r = 0; r < nslots_; ++r) {
            pv[r] = out[r * ldt_];
            out[r * ldt_] = in[r * ldt_];
            in[r * ldt_] = 0;
        }
    } else {
#pragma GCC unroll 4
        for (int32_t r = 0; r < nslots_; ++r) pv[r] = out[r * ldt_], out[r * ldt_] = 0;
    }
    k_->divide(pv, nslots_, P);
    if (pl != last) {
        lane_slot_[size_t(pl)] = lane_slot_[size_t(last)];
        lane_[size_t(lane_slot_[size_t(pl)])] = pl;
    }
    pv[ps] = 0;
    xw_[g - 1] = xw_[g - 1] / P;
    if (rec_) rec_->pivots.push_back(double(P));
    const Real xpiv = xw_[g - 1];
    wps_[nwin_] = ps;
    wxpiv_[nwin_] = xpiv;
    ++nwin_;
    lane_[size_t(ps)] = -1;
    Real* prow = tl_ + ps * ldt_;

    // The candidates take the elimination now, and where another choice follows before the next
    // element, their sums for it are taken on the way; the pivot row is cleared in every
    // equation.
    const int32_t nl = nlanes_;
    const int32_t nl16 = int32_t(round_up(nl, kLaneBlock));
    bool any_skip = false;
    for (int32_t l = 0; l < nl; ++l) {
        const Real cf = prow[l];
        const bool skip = rules_.skip_small && !(mag(cf) >= pivmin);
        any_skip |= skip;
        cf_[size_t(l)] = cf;
        keep_[size_t(l)] = skip ? ~Bits<Real>(0) : 0;
        if (!skip) xw_[mag(lslot_[size_t(lane_slot_[size_t(l)])]) - 1] -= cf * xpiv;
    }
    if (rec_ && rec_->kept_from >= 0)
        for (int32_t l = 0; l < nl; ++l)
            if (!keep_[size_t(l)]) note(nelim_, lane_slot_[size_t(l)], cf_[size_t(l)]);
    for (int32_t l = nl; l < nl16; ++l) cf_[size_t(l)] = 0, keep_[size_t(l)] = ~Bits<Real>(0);
    const Bits<Real>* keep = any_skip ? keep_.data() : nullptr;
    if (again) {
        // The rows by position: the pivot's own row last or, where it stays where it stands,
        // the rows after it following it.
        const int32_t* rows_in = order_.data();
        if (L != nf - 1) {
            std::copy_n(order_.data(), L, order_rest_.data());
            std::copy_n(order_.data() + L + 1, nf - 1 - L, order_rest_.data() + L);
            rows_in = order_rest_.data();
        }
        k_->lane_step({tl_, ldt_, rows_in, nf - 1, nl, cf_.data(), keep, pv, sums_.data()});
        sums_valid_ = true;
    } else {
        k_->lane_step({tl_, ldt_, nullptr, nslots_, nl, cf_.data(), keep, pv, nullptr});
        sums_valid_ = false;
    }
    std::memset(prow, 0, size_t(nl16) * sizeof(Real));

    // The records: the front size (and the pivot's position), LFRONT from its list by
    // position, and PIVROW gathered by position into the room the store gives it.
    ++nelim_;
    updates_ += int64_t(nf - 1) * (nf - 1);
    int32_t head[2] = {nf, L + 1};
    const int32_t wpr = kWordsPerReal(std::is_same_v<Real, double>);
    Real* pr =
        static_cast<Real*>(store_.elimination(rules_.pivot_to_last ? 1 : 2, head, nf, lpos_.data(),
                                              wpr, written_.data(), int32_t(written_.size())));
    written_.clear();
    if (pr) {
        k_->gather(reinterpret_cast<Bits<Real>*>(pr), reinterpret_cast<const Bits<Real>*>(pv),
                   order_.data(), nf);
        pr[L] = 1;
    }
    if (!pr || !store_.commit())
        return store_.zone().IUNIT > 0 ? kFrontStoreFailed : kFrontStoreFull;

    pos_[size_t(g)] = 0;
    lslot_[size_t(ps)] = 0;
    freed_.push_back(ps);
    if (!rules_.pivot_to_last) {
        std::memmove(&order_[size_t(L)], &order_[size_t(L + 1)],
                     size_t(nf - 1 - L) * sizeof(int32_t));
        std::memmove(&lpos_[size_t(L)], &lpos_[size_t(L + 1)],
                     size_t(nf - 1 - L) * sizeof(int32_t));
        for (int32_t p = L; p < nf - 1; ++p) posof_[size_t(order_[size_t(p)])] = p;
    }
    --nfront_;
    if (nwin_ == kWindow) flush();
    return kFrontSolved;
}

template <typename Real> void FrontEngine<Real>::reset() {
    sums_valid_ = false;
    written_.clear();
    // An earlier call that failed may have left equations in the front.
    for (int32_t p = 0; p < nfront_; ++p) {
        const int32_t s = order_[size_t(p)];
        pos_[size_t(mag(lslot_[size_t(s)]))] = 0;
        lslot_[size_t(s)] = 0;
    }
    for (int32_t s = 0; s < nslots_; ++s) lane_[size_t(s)] = -1;
    std::memset(ag_, 0, size_t(nslots_ * ld_) * sizeof(Real));
    std::memset(tl_, 0, size_t(nslots_ * ldt_) * sizeof(Real));
    std::fill(wpv_.begin(), wpv_.end(), Real(0));
    nslots_ = 0;
    nlanes_ = 0;
    free_.clear();
    freed_.clear();
    for (int32_t s = cap_; s-- > 0;) free_.push_back(s);
    nfront_ = 0;
    nelim_ = 0;
    max_front_ = 0;
    updates_ = 0;
    base_ = 0;
    nwin_ = 0;
    solved_ = 0;
    journal_.clear();
    touched_.clear();
}

template <typename Real> void FrontEngine<Real>::give_back() {
    reset();
    memory::zero_range(ag_, 2 * size_t(ld_) * size_t(cap_) * sizeof(Real));
    std::vector<int32_t>(1, 0).swap(pos_);
    std::vector<Real>().swap(xd_);
    std::vector<char>().swap(loaded_);
    std::vector<int32_t>().swap(touched_);
    std::vector<std::pair<int32_t, float>>().swap(journal_);
    xw_ = nullptr;
}

template <typename Real>
FrontStatus FrontEngine<Real>::solve(int32_t mode, ElementSource& src, float* x, int32_t ne,
                                     float pivmin_f, int32_t ndelay, int32_t nunit) {
    constexpr bool kDouble = std::is_same_v<Real, double>;
    const Real pivmin = Real(pivmin_f);
    pivmin_ = pivmin;
    k_ = &front_kernels<Real>();
    g_info.candidates = 0;
    clear_last_error();
    store_.zone().IUNIT = nunit;
    reset();
    if constexpr (kDouble) {
        xw_ = xd_.data();
    } else {
        xw_ = x;
    }
    if (!store_.open()) return fail(kFrontStoreFailed, x);

    ElementEqs e;
    double estif[kMaxElementEquations * kMaxElementEquations];
    double erhs[kMaxElementEquations];
    if (rec_) rec_->symmetric_to = kDouble ? 16.0 / (int64_t(1) << 53) : 16.0 / (1 << 24);
    const int32_t nseq = src.count(ne);
    for (int32_t k = 1; k <= nseq; ++k) {
        const int32_t ie = src.element_at(k);
        e.active = false;
        e.neq = 0;
        e.nne = 0;
        if (FrontStatus s = src.equations(ie, e)) return fail(s, x);
        bool assemble_it = e.active;
        if (!e.active && mode != 0) continue;
        if (e.active) {
            for (int32_t i = 0; i < e.neq; ++i) {
                const int32_t g = mag(e.leqe[i]);
                if (size_t(g) >= pos_.size()) grow_dofs(g);
                if constexpr (kDouble) {
                    if (mode == 0 && !loaded_[size_t(g)]) {
                        xd_[size_t(g - 1)] = double(x[g - 1]);
                        loaded_[size_t(g)] = 1;
                        touched_.push_back(g);
                    }
                }
                // The element sees its equations as they stand after every elimination.
                const int32_t s = pos_[size_t(g)] - 1;
                if (s >= 0 && lane_[size_t(s)] < 0) bring_up(s);
                if constexpr (kDouble)
                    erhs[i] = mode == 0 ? double(float(xd_[size_t(g - 1)])) : double(x[g - 1]);
                else
                    erhs[i] = double(x[g - 1]);
            }
            assemble_it = src.element_matrix(mode, ie, e, estif, erhs);
            if (mode != 0) continue;
        }
        if (assemble_it) {
            if (FrontStatus s = place(e, x)) return fail(s, x);
            assemble(e, estif, erhs);
            settle(e);
            if (rec_) rec_->element(ie, e, estif, erhs, nelim_);
        }
        // Elimination test; NSUM is counted once per element.
        int32_t nsum = 0;
        for (int32_t l = 0; l < nlanes_; ++l)
            if (tl_[lane_slot_[size_t(l)] * ldt_ + l] != 0) ++nsum;
        const bool last = k == nseq;
        while ((last && nfront_ > 0) || (!last && nfront_ > trigger_) ||
               (rules_.use_ndelay && !last && nsum > ndelay)) {
            // A full front with no equation yet fully summed takes the next element's
            // equations into positions of its own.
            if (!last && nlanes_ == 0 && rules_.grows) break;
            --nsum;
            int32_t q = -1;
            if (FrontStatus s = choose_pivot(ie, pivmin, q)) return fail(s, x);
            // Whether another choice follows this elimination before the next element.
            const bool again = (last && nfront_ > 1) || (!last && nfront_ - 1 > trigger_) ||
                               (rules_.use_ndelay && !last && nsum > ndelay);
            if (FrontStatus s = eliminate(q, pivmin, again)) return fail(s, x);
        }
    }
    g_info.eliminated = nelim_;
    g_info.max_front = max_front_;
    g_info.store_words = store_.words_used();
    g_info.store_capacity = store_.capacity();
    g_info.updates = updates_;
    g_info.front_capacity = cap_;
    if (mode != 0) return kFrontSolved;
    if (FrontStatus s = back_substitute()) return fail(s, x);
    solved_ = store_.zone().IUNIT > 0 ? 0 : zone_generation();
    if constexpr (kDouble) {
        for (int32_t g : touched_) {
            x[g - 1] = float(xd_[size_t(g - 1)]);
            loaded_[size_t(g)] = 0;
        }
        touched_.clear();
    } else {
        journal_.clear();
    }
    return kFrontSolved;
}

// Elimination k (0 first) reduced the equation of slot s by the factor cf times its solved pivot
// value: kept from the first unsymmetric element on, for the answer's refinement.
template <typename Real> void FrontEngine<Real>::note(int64_t k, int32_t s, Real cf) {
    if (rec_ && rec_->kept_from >= 0 && k >= rec_->kept_from) {
        rec_->steps.push_back({int32_t(k), mag(lslot_[size_t(s)]), float(cf)});
        if constexpr (std::is_same_v<Real, double>) rec_->exact.push_back(cf);
    }
}

template class FrontEngine<float>;
template class FrontEngine<double>;

} // namespace detail
} // namespace korvid::felib
