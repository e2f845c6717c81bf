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

// Back-substitution over the store, newest equation first. In the memory zone the triples are
// read where they lie, stepping back over each by its length words; at the end the store
// stands at its start, as after backing up over every record.
template <typename Real> FrontStatus FrontEngine<Real>::back_substitute() {
    const int32_t head_words = rules_.pivot_to_last ? 1 : 2;
    const int32_t wpr = kWordsPerReal(std::is_same_v<Real, double>);
    const auto bad_head = [&](int32_t nf, int32_t q) {
        return nf < 1 || nf > cap_ || q < 0 || q >= nf;
    };
    FrontZone& z = g_front_zone;
    if (z.IUNIT <= 0) {
        const int32_t* IA = z.IA;
        int64_t f = z.IFILL;
        for (int32_t k = nelim_; k > 0; --k) {
            // f is the length word after the PIVROW record, f3 the one after LFRONT, f2 the one
            // after the head and f1 the end of the triple before.
            if (f < 1 || f > z.words) return records_mismatch();
            const int64_t f3 = f - IA[f];
            if (f3 < 1 || f3 >= f) return records_mismatch();
            const int64_t f2 = f3 - IA[f3];
            if (f2 < 1 || f2 >= f3 || IA[f2] != head_words + 1) return records_mismatch();
            const int64_t f1 = f2 - IA[f2];
            const int32_t nf = IA[f1 + 1];
            const int32_t q = rules_.pivot_to_last ? nf - 1 : IA[f1 + 2] - 1;
            if (f1 < 1 || bad_head(nf, q) || IA[f3] != nf + 1 || IA[f] != nf * wpr + 1)
                return records_mismatch();
            // The triples lie back to back with similar sizes: fetch the one kAhead back
            // while this one is solved.
            constexpr int64_t kAhead = 3;
            const int64_t t = f - f1;
            for (int64_t w = std::max<int64_t>(f1 - kAhead * t, 1); w < f1 - (kAhead - 1) * t;
                 w += 16)
                __builtin_prefetch(&IA[w]);
            // A double row that starts on an odd word is read from a copy: it may be used in
            // place only where the zone's word is aligned for it.
            const int32_t* words = &IA[f3 + 1];
            const Real* row = pivrow_.data();
            if (reinterpret_cast<uintptr_t>(words) % alignof(Real) == 0)
                row = reinterpret_cast<const Real*>(words);
            else
                std::memcpy(pivrow_.data(), words, size_t(nf) * sizeof(Real));
            if (!solve_back(nf, q, &IA[f2 + 1], row)) return kFrontStoreFailed;
            f = f1;
        }
        z.IFILL = int32_t(f);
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
// back-substitution has checked entry by entry; only their frame is checked again. The sums
// of the way back are split four ways: a correction need not repeat the solve's rounding.
template <typename Real> bool FrontEngine<Real>::resolve(Real* y, const FrontRecord& rec) {
    FrontZone& z = g_front_zone;
    const int32_t wpr = kWordsPerReal(std::is_same_v<Real, double>);
    if (z.IUNIT > 0 || end_fill_ < 1 || !rules_.pivot_to_last ||
        rec.pivots.size() != size_t(nelim_) || rec.first_step.size() != size_t(nelim_) + 1)
        return false;
    int32_t* IA = z.IA;
    offsets_.resize(size_t(nelim_));
    // A pivot row of doubles lies in the zone's 4-byte words, not always on an 8-byte boundary:
    // it is read through a copy. Single-precision rows are read where they lie.
    std::vector<Real> aligned(std::is_same_v<Real, double> ? size_t(cap_) : 0);
    const auto row_at = [&](int64_t at, int32_t nf) -> const Real* {
        if constexpr (std::is_same_v<Real, double>) {
            std::memcpy(aligned.data(), &IA[at], size_t(nf) * sizeof(Real));
            return aligned.data();
        } else {
            (void)nf;
            return reinterpret_cast<const Real*>(&IA[at]);
        }
    };
    // The back-substitution is done with the LFRONT records: the first resolve turns their signed
    // DOF numbers into the indexes of X, which every later one reads as they are.
    const bool signed_dofs = !indexed_;
    int64_t f = 1;
    for (int32_t k = 0; k < nelim_; ++k) {
        const int32_t nf = f + 2 <= end_fill_ ? IA[f + 1] : 0;
        const int64_t next = f + 4 + int64_t(nf) * (1 + wpr);
        if (nf < 1 || nf > cap_ || next > end_fill_ || IA[f + 2] != 2 || IA[f + 3 + nf] != nf + 1 ||
            IA[next] != nf * wpr + 1) {
            end_fill_ = 0; // records half turned into indexes serve no resolve
            return records_mismatch(), false;
        }
        offsets_[size_t(k)] = f;
        int32_t* lf = &IA[f + 3];
        if (signed_dofs)
            for (int32_t r = 0; r < nf; ++r) lf[r] = mag(lf[r]) - 1;
        const Real* pr = row_at(f + 4 + nf, nf);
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
        f = next;
    }
    indexed_ = true;
    for (int32_t k = nelim_; k-- > 0;) {
        const int64_t o = offsets_[size_t(k)];
        // The records lie back to back: fetch the ones a few back while this one is solved.
        if (k >= 4) {
            const int64_t from = offsets_[size_t(k - 4)], to = offsets_[size_t(k - 3)];
            for (int64_t w = from; w < to; w += 16) __builtin_prefetch(&IA[w]);
        }
        const int32_t nf = IA[o + 1];
        const int32_t* lf = &IA[o + 3];
        const Real* pr = row_at(o + 4 + nf, nf);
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
