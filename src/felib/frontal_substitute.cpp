// The way back over the store: the solve's own back-substitution, and the same equations
// solved again for another right-hand side from the stored pivot rows and a record.
#include "felib/frontal_engine.hpp"

#include "felib/frontal_store.hpp"
#include "felib/frontal_text.hpp"
#include "platform/fio/format.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace korvid::felib::detail {

namespace {

// The store gave back records that cannot be the ones written.
FrontStatus records_mismatch() {
    console_error(fio::listed(" READ failed - front store records do not match"));
    return kFrontStoreFailed;
}

} // namespace

// Solves the pivot variable of one stored equation from the variables eliminated after it:
// the terms are subtracted in the stored order, the pivot's own entry left out.
template <typename Real>
bool FrontEngine<Real>::solve_back(int32_t nf, int32_t q, const int32_t* lf, const Real* pr) {
    if (k_->back_row(lf, pr, nf, q, xw_, uint32_t(pos_.size()) - 1, terms_.data())) return true;
    records_mismatch();
    return false;
}

// Back-substitution over the store, newest equation first. In the memory zone the equations are
// walked where they lie, each with its front's DOF numbers given whole; at the end the store
// stands at its start, as after backing up over every record.
template <typename Real> FrontStatus FrontEngine<Real>::back_substitute() {
    const int32_t head_words = rules_.pivot_to_last ? 1 : 2;
    const int32_t wpr = kWordsPerReal(std::is_same_v<Real, double>);
    const auto bad_head = [&](int32_t nf, int32_t q) {
        return nf < 1 || nf > cap_ || q < 0 || q >= nf;
    };
    FrontZone& z = store_.zone();
    if (z.IUNIT <= 0) {
        if (nelim_ == 0) return kFrontSolved;
        EliminationWalk& w = walk_;
        if (!w.last()) return records_mismatch();
        for (int32_t k = nelim_; k > 0; --k) {
            if (k < nelim_ && !w.back()) return records_mismatch();
            const int32_t nf = w.nf();
            const int32_t q = rules_.pivot_to_last ? nf - 1 : w.head(1) - 1;
            if (w.head_words() != head_words || bad_head(nf, q)) return records_mismatch();
            // The equations lie back to back with similar sizes: fetch the one a few back
            // while this one is solved.
            constexpr int64_t kAhead = 3;
            const int32_t* at = w.at();
            const int64_t t = w.words();
            if (at - kAhead * t > z.IA)
                for (const int32_t* p = at - kAhead * t; p < at - (kAhead - 1) * t; p += 16)
                    __builtin_prefetch(p);
            if (!solve_back(nf, q, w.lfront(), static_cast<const Real*>(w.row())))
                return kFrontStoreFailed;
        }
        if (w.back()) return records_mismatch();
        store_.to_start();
        return kFrontSolved;
    }
    for (int32_t k = nelim_; k > 0; --k) {
        int32_t head[2] = {0, 0};
        if (!store_.back(3) || !store_.read(head_words, head)) return kFrontStoreFailed;
        const int32_t nf = head[0];
        const int32_t q = rules_.pivot_to_last ? nf - 1 : head[1] - 1;
        if (bad_head(nf, q)) return records_mismatch();
        if (!store_.read(nf, lfront_.data()) || !store_.read(nf * wpr, pivrow_.data()) ||
            !store_.back(3) || !solve_back(nf, q, lfront_.data(), pivrow_.data()))
            return kFrontStoreFailed;
    }
    return kFrontSolved;
}

// Forward over the store: each stored pivot row solves its pivot's value and reduces the other
// equations of its front, by the row's entries times the pivot (the factors of a symmetric
// matrix) or by the kept factors; then back over it. The records are those the solve's own
// back-substitution has checked entry by entry. The sums of the way back are split four ways: a
// correction need not repeat the solve's rounding.
template <typename Real> bool FrontEngine<Real>::resolve(Real* y, const FrontRecord& rec) {
    if (store_.zone().IUNIT > 0 || solved_ == 0 || solved_ != zone_generation() ||
        !rules_.pivot_to_last || rec.pivots.size() != size_t(nelim_) ||
        rec.first_step.size() != size_t(nelim_) + 1)
        return false;
    if (nelim_ == 0) return true;
    EliminationWalk& w = walk_;
    for (int32_t k = 0; k < nelim_; ++k) {
        if (!(k == 0 ? w.first() : w.next())) return records_mismatch(), false;
        const int32_t nf = w.nf();
        const int32_t* lf = w.index();
        const Real* pr = static_cast<const Real*>(w.row());
        Real& yg = y[lf[nf - 1]];
        const Real t = yg;
        yg = t / Real(rec.pivots[size_t(k)]);
        if (rec.kept_from < 0 || k < rec.kept_from) {
            // The front's DOFs are distinct: a machine vector at a time, loads before stores.
            k_->forward_row(y, lf, pr, nf - 1, t);
        } else {
            for (int32_t i = rec.first_step[size_t(k)]; i < rec.first_step[size_t(k) + 1]; ++i) {
                const FrontRecord::Step& st = rec.steps[size_t(i)];
                if constexpr (std::is_same_v<Real, double>)
                    y[st.target - 1] -= rec.exact[size_t(i)] * yg;
                else
                    y[st.target - 1] -= st.factor * yg;
            }
        }
    }
    for (int32_t k = nelim_; k-- > 0;) {
        if (k < nelim_ - 1 && !w.back()) return records_mismatch(), false;
        // The records lie back to back: fetch the ones a few back while this one is solved.
        const int32_t* at = w.at();
        const int64_t t = w.words();
        if (at - 4 * t > store_.zone().IA)
            for (const int32_t* p = at - 4 * t; p < at - 3 * t; p += 16) __builtin_prefetch(p);
        const int32_t nf = w.nf();
        const int32_t* lf = w.index();
        const Real* pr = static_cast<const Real*>(w.row());
        Real s[4] = {0, 0, 0, 0};
        k_->back_dot(y, lf, pr, nf - 1, s);
        Real& yg = y[lf[nf - 1]];
        yg = ((s[0] + s[1]) + (s[2] + s[3])) + yg;
    }
    return true;
}

#define KORVID_SUBSTITUTE(Real)                                                                    \
    template FrontStatus FrontEngine<Real>::back_substitute();                                     \
    template bool FrontEngine<Real>::solve_back(int32_t, int32_t, const int32_t*, const Real*);    \
    template bool FrontEngine<Real>::resolve(Real*, const FrontRecord&);
KORVID_SUBSTITUTE(float)
KORVID_SUBSTITUTE(double)
#undef KORVID_SUBSTITUTE

} // namespace korvid::felib::detail
