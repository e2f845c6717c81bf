// The elements of a solve formed in their own order and given to the elimination in the order
// that keeps its front small.
#include "felib/elimination_order.hpp"
#include "felib/frontal_engine.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korvid::felib::detail {

namespace {
FormedTotals g_totals;
} // namespace

const FormedTotals& last_formed_totals() { return g_totals; }

FrontStatus FormedSource::form(ElementSource& src, int32_t ne, const float* x) {
    ie_.clear();
    state_.clear();
    neq_.clear();
    eq0_.clear();
    k0_.clear();
    leqe_.clear();
    fixed_.clear();
    nne_.clear();
    // The matrices a record of the last solve holds stay as they are for it.
    if (!estif_ || estif_.use_count() > 1)
        estif_ = std::make_shared<std::vector<double>>();
    else
        estif_->clear();
    std::vector<double>& mats = *estif_;
    erhs_.clear();
    seq_.clear();
    cur_ = 0;
    // Sized to the model once: grown element by element, every doubling would copy what was
    // formed into memory touched for the first time.
    const size_t elements = size_t(std::max(ne, 0));
    for (auto* v : {&ie_, &neq_, &nne_, &seq_}) v->reserve(elements);
    for (auto* v : {&eq0_, &k0_}) v->reserve(elements);
    state_.reserve(elements);
    bool sized = false;
    ElementEqs e;
    // Not cleared between elements, as the elimination's own arrays are not.
    static double estif[kMaxElementEquations * kMaxElementEquations];
    double erhs[kMaxElementEquations];
    for (int32_t ie = 1; ie <= ne; ++ie) {
        e.active = false;
        e.neq = 0;
        e.nne = 0;
        if (FrontStatus s = src.equations(ie, e)) return s;
        ie_.push_back(ie);
        eq0_.push_back(int64_t(leqe_.size()));
        k0_.push_back(int64_t(mats.size()));
        nne_.push_back(e.nne);
        if (!e.active) {
            state_.push_back(0);
            neq_.push_back(0);
            continue;
        }
        for (int32_t i = 0; i < e.neq; ++i) erhs[i] = double(x[mag(e.leqe[i]) - 1]);
        const bool assembled = src.element_matrix(0, ie, e, estif, erhs);
        if (!sized) {
            // The first element's equations stand for the others'; a larger one grows them.
            const size_t n = size_t(e.neq);
            leqe_.reserve(elements * n);
            fixed_.reserve(elements * n);
            erhs_.reserve(elements * n);
            mats.reserve(elements * n * n);
            sized = true;
        }
        state_.push_back(assembled ? 2 : 1);
        neq_.push_back(e.neq);
        leqe_.insert(leqe_.end(), e.leqe, e.leqe + e.neq);
        for (int32_t i = 0; i < e.neq; ++i) fixed_.push_back(e.prescribed[i] ? 1 : 0);
        mats.insert(mats.end(), estif, estif + size_t(e.neq) * size_t(e.neq));
        erhs_.insert(erhs_.end(), erhs, erhs + e.neq);
    }

    // The elimination order, from the free DOFs each assembled element joins.
    ElementGraph g;
    std::vector<int32_t> which; // formed element of each graph element
    which.reserve(ie_.size());
    g.start.reserve(ie_.size() + 1);
    g.vars.reserve(leqe_.size());
    for (size_t m = 0; m < ie_.size(); ++m) {
        if (state_[m] != 2) continue;
        which.push_back(int32_t(m));
        for (int32_t i = 0; i < neq_[m]; ++i) {
            if (fixed_[size_t(eq0_[m] + i)]) continue;
            const int32_t v = mag(leqe_[size_t(eq0_[m] + i)]) - 1;
            g.vars.push_back(v);
            g.nvars = std::max(g.nvars, v + 1);
        }
        g.start.push_back(int64_t(g.vars.size()));
    }
    const EliminationOrder o = elimination_order(g);
    own_front_ = o.own_front;
    front_ = o.front;
    if (o.order.empty()) {
        seq_.resize(ie_.size());
        for (size_t m = 0; m < ie_.size(); ++m) seq_[m] = int32_t(m);
    } else {
        for (int32_t k : o.order) seq_.push_back(which[size_t(k)]);
    }

    // Each free DOF fully summed at its last appearance in that order.
    std::vector<int64_t> last(size_t(g.nvars), -1);
    for (int32_t m : seq_) {
        if (state_[size_t(m)] != 2) continue;
        for (int32_t i = 0; i < neq_[size_t(m)]; ++i) {
            const int64_t at = eq0_[size_t(m)] + i;
            if (fixed_[size_t(at)]) continue;
            leqe_[size_t(at)] = mag(leqe_[size_t(at)]);
            last[size_t(leqe_[size_t(at)] - 1)] = at;
        }
    }
    unknowns_ = 0;
    for (int64_t at : last)
        if (at >= 0) leqe_[size_t(at)] = -leqe_[size_t(at)], ++unknowns_;
    g_totals = {};
    for (size_t m = 0; m < ie_.size(); ++m) {
        if (state_[m] != 2) continue;
        const size_t n = size_t(neq_[m]);
        ++g_totals.elements;
        g_totals.equations += n;
    }
    g_totals.unknowns = size_t(unknowns_);
    note_order(*this);
    return kFrontSolved;
}

FrontStatus FormedSource::equations(int32_t ie, ElementEqs& e) {
    const size_t m = cur_;
    e.active = ie_[m] == ie && state_[m] != 0;
    if (!e.active) return kFrontSolved;
    e.neq = neq_[m];
    e.nne = nne_[m];
    for (int32_t i = 0; i < e.neq; ++i) {
        e.leqe[i] = leqe_[size_t(eq0_[m] + i)];
        e.prescribed[i] = fixed_[size_t(eq0_[m] + i)] != 0;
    }
    return kFrontSolved;
}

bool FormedSource::element_matrix(int32_t, int32_t, ElementEqs& e, double* estif, double* erhs) {
    const size_t m = cur_;
    const size_t n = size_t(e.neq);
    std::copy_n(estif_->data() + k0_[m], n * n, estif);
    std::copy_n(&erhs_[size_t(eq0_[m])], n, erhs);
    return state_[m] == 2;
}

std::vector<FormedSource::View> FormedSource::assembled() const {
    std::vector<View> v;
    for (int32_t m : seq_) {
        if (state_[size_t(m)] != 2) continue;
        const size_t q = size_t(m);
        v.push_back({ie_[q], neq_[q], leqe_.data() + eq0_[q], fixed_.data() + eq0_[q],
                     estif_->data() + k0_[q], erhs_.data() + eq0_[q]});
    }
    return v;
}

} // namespace korvid::felib::detail
