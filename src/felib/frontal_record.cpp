// What a solve keeps to measure, refine or repeat its answer, and the elements it kept given
// again.
#include "felib/frontal_engine.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korvid::felib::detail {

// Empties the record but keeps the vectors' capacity, and leaves symmetric_to as set. A kept_from
// of -1 means that no unsymmetric element has been met.
void FrontRecord::clear() {
    element_of.clear();
    neq.clear();
    leqe.clear();
    fixed.clear();
    matrices.reset();
    estif.clear();
    erhs.clear();
    start.clear();
    pivots.clear();
    kept_from = -1;
    steps.clear();
    exact.clear();
    first_step.clear();
}

// A stable counting sort by elimination, after which elimination k's steps lie in first_step[k] ..
// first_step[k + 1] - 1. With two pivots and steps of eliminations 1, 0, 1, first_step becomes {0,
// 1, 3} and the steps move to places 1, 0, 2. Each step's elimination must be below pivots.size().
void FrontRecord::order_steps() {
    const size_t n = pivots.size();
    first_step.assign(n + 1, 0);
    for (const Step& s : steps) ++first_step[size_t(s.elimination) + 1];
    for (size_t k = 0; k < n; ++k) first_step[k + 1] += first_step[k];
    std::vector<Step> ordered(steps.size());
    std::vector<double> ordered_exact(exact.size());
    // The next free place of each elimination, a copy because first_step must keep the starts.
    std::vector<int32_t> at(first_step.begin(), first_step.end() - 1);
    for (size_t i = 0; i < steps.size(); ++i) {
        const size_t to = size_t(at[size_t(steps[i].elimination)]++);
        ordered[to] = steps[i];
        if (!exact.empty()) ordered_exact[to] = exact[i];
    }
    steps.swap(ordered);
    exact.swap(ordered_exact);
}

// Appends one element and tests its matrix for symmetry until the first that fails; k itself is
// not stored, so hold() must supply the matrices before a residual is computed.
void FrontRecord::element(int32_t ie, const ElementEqs& e, const double* k, const double* f,
                          int64_t eliminated) {
    const int32_t n = e.neq;
    if (element_of.empty()) {
        // Sized once to what the elements just formed hold, so that the record does not grow
        // by copies into memory touched for the first time.
        const FormedTotals& t = last_formed_totals();
        element_of.reserve(t.elements);
        neq.reserve(t.elements);
        leqe.reserve(t.equations);
        fixed.reserve(t.equations);
        erhs.reserve(t.equations);
        start.reserve(t.unknowns);
        pivots.reserve(t.unknowns);
    }
    element_of.push_back(ie);
    neq.push_back(n);
    // No offsets are kept: readers find an element's entries by summing neq, so these three arrays
    // must grow together.
    leqe.insert(leqe.end(), e.leqe, e.leqe + n);
    fixed.insert(fixed.end(), e.prescribed, e.prescribed + n);
    erhs.insert(erhs.end(), f, f + n);
    if (kept_from >= 0) return;
    // Symmetric to the rounding of the elimination's own arithmetic, on its largest diagonal.
    double scale = 0;
    for (int32_t i = 0; i < n; ++i)
        if (!e.prescribed[i]) scale = std::max(scale, mag(k[i + size_t(n) * i]));
    // The test is negated so that a NaN difference counts as unsymmetric. The outer condition is
    // needed because the break leaves only the inner loop.
    for (int32_t i = 0; i < n && kept_from < 0; ++i) {
        if (e.prescribed[i]) continue;
        for (int32_t j = i + 1; j < n; ++j)
            if (!e.prescribed[j] &&
                !(mag(k[i + size_t(n) * j] - k[j + size_t(n) * i]) <= symmetric_to * scale)) {
                kept_from = eliminated;
                break;
            }
    }
}

// Must see the elements in the order they were recorded, since estif[m] is read with neq[m].
void FrontRecord::hold(const FormedSource& formed) {
    matrices = formed.matrices();
    estif.clear();
    for (const FormedSource::View& v : formed.assembled()) estif.push_back(v.estif);
}

// Leaves next_ where it is, so an element not assembled is merely inactive: with 3 and 7
// assembled, asking for 5 still leaves 7 waiting.
FrontStatus AssembledSource::equations(int32_t ie, ElementEqs& e) {
    e.active = next_ < els_.size() && els_[next_].ie == ie;
    if (!e.active) return kFrontSolved;
    const FormedSource::View& v = els_[next_];
    e.neq = v.neq;
    e.nne = 0;
    for (int32_t i = 0; i < e.neq; ++i) {
        e.leqe[i] = v.leqe[i];
        e.prescribed[i] = v.fixed[i] != 0;
    }
    return kFrontSolved;
}

// Relies on equations() having just found this element active: next_ is not checked here, and
// advancing it moves on to the next element.
bool AssembledSource::element_matrix(int32_t, int32_t, ElementEqs& e, double* estif,
                                     double* erhs) {
    const FormedSource::View& v = els_[next_];
    const size_t n = size_t(e.neq);
    std::copy_n(v.estif, n * n, estif);
    std::copy_n(v.erhs, n, erhs);
    ++next_;
    return true;
}

} // namespace korvid::felib::detail
