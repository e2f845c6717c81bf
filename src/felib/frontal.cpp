#include "felib/frontal.hpp"
#include "platform/memory/memory_room.hpp"

#include "felib/frontal_engine.hpp"
#include "felib/frontal_store.hpp"
#include "felib/frontal_text.hpp"
#include "platform/fio/format.hpp"

#include <string>
#include <vector>

namespace korvid::felib {

namespace detail {

FrontStatus EdofSource::equations(int32_t ie, ElementEqs& e) {
    int32_t nne = 0, iact = 0;
    edof_(ie, a_, nne, nodes_, iact, ndofn_, idof_);
    e.active = iact > 0;
    if (!e.active) return kFrontSolved;
    if (nne > kMaxElementNodes) return element_too_large(ie);
    e.nne = nne;
    for (int32_t n = 0; n < nne; ++n) {
        if (ndofn_[n] > kMaxNodeDofs) return element_too_large(ie);
        for (int32_t k = 0; k < ndofn_[n]; ++k) {
            FrontStatus s =
                add_equation(e, ie, nodes_[n], idof_[n + kMaxElementNodes * k], kode_, ndof_,
                             " ERROR in FMFRON caused by EDOF (wrong index of DOF)");
            if (s) return s;
        }
    }
    return kFrontSolved;
}

bool EdofSource::element_matrix(int32_t mode, int32_t ie, ElementEqs& e, double* estif,
                                double* erhs) {
    elmat_(mode, ie, a_, e.neq, e.nne, estif, erhs);
    return true;
}

void last_appearances(const int32_t* konec, const int32_t* ipoint, int32_t ne, int32_t nn,
                      const std::vector<char>& active, const std::vector<int32_t>& entries,
                      std::vector<int32_t>& last) {
    last.assign(size_t(nn > 0 ? nn : 0) + 1, 0);
    for (int32_t ie = 1; ie <= ne; ++ie) {
        if (!active[size_t(ie)]) continue;
        const int32_t first = ipoint[ie - 1];
        for (int32_t j = 0; j < entries[size_t(ie)]; ++j) {
            int32_t v = konec[first + j];
            int32_t m = v < 0 ? -v : v;
            if (m >= 1 && m <= nn) last[size_t(m)] = first + j + 1;
        }
    }
}

} // namespace detail

void FMFRIN(int32_t a, EdofFn edof, int32_t* konec, const int32_t* ipoint, const int32_t* nnode,
            int32_t ne, int32_t nn) {
    static std::vector<char> active;
    static std::vector<int32_t> entries, last;
    int32_t nodes[kMaxElementNodes], ndofn[kMaxElementNodes];
    int32_t idof[kMaxElementNodes * kMaxNodeDofs];
    active.assign(size_t(ne > 0 ? ne : 0) + 1, 0);
    entries.assign(active.size(), 0);
    for (int32_t ie = 1; ie <= ne; ++ie) {
        int32_t nne = 0, iact = 0;
        edof(ie, a, nne, nodes, iact, ndofn, idof);
        int32_t* list = konec + ipoint[ie - 1];
        for (int32_t j = 0; j < nne && j < kMaxElementNodes; ++j)
            if (list[j] < 0) list[j] = -list[j];
        active[size_t(ie)] = iact > 0;
        entries[size_t(ie)] = nnode[ie - 1] < 0 ? -nnode[ie - 1] : nnode[ie - 1];
    }
    detail::last_appearances(konec, ipoint, ne, nn, active, entries, last);
    int32_t reported = 0;
    for (int32_t n = 1; n <= nn; ++n) {
        if (last[size_t(n)] > 0) {
            konec[last[size_t(n)] - 1] = -n;
        } else if (reported < 4) {
            detail::console_warning(fio::listed(" Node", n, " not used in this problem"));
            if (++reported == 4)
                detail::console_warning("  ... (probably FLOW phase with SOLID elements)");
        }
    }
}

namespace detail {

template <typename Real> FrontEngine<Real>& current_engine() {
    static FrontEngine<Real> engine(
        current_rules(std::is_same_v<Real, float> ? PivotText::Fmfron : PivotText::Fdfron),
        std::is_same_v<Real, float> ? front_store() : double_front_store());
    return engine;
}
template FrontEngine<float>& current_engine<float>();
template FrontEngine<double>& current_engine<double>();

template <typename Real>
FrontStatus solve_current(int32_t mode, int32_t a, EdofFn edof, const int32_t* kode, float* x,
                          int32_t ne, float pivmin, int32_t ndelay, int32_t nunit, ElmatFn elmat,
                          int32_t ndof) {
    EdofSource src(a, edof, elmat, kode, ndof);
    if (mode != 0) return current_engine<Real>().solve(mode, src, x, ne, pivmin, ndelay, nunit);
    static FormedSource formed;
    if (FrontStatus s = formed.form(src, ne, x)) return s;
    return current_engine<Real>().solve(mode, formed, x, ne, pivmin, ndelay, nunit);
}
template FrontStatus solve_current<float>(int32_t, int32_t, EdofFn, const int32_t*, float*, int32_t,
                                          float, int32_t, int32_t, ElmatFn, int32_t);
template FrontStatus solve_current<double>(int32_t, int32_t, EdofFn, const int32_t*, float*,
                                           int32_t, float, int32_t, int32_t, ElmatFn, int32_t);

} // namespace detail

FrontStatus FMFRON(int32_t mode, int32_t a, EdofFn edof, const int32_t* kode, float* x, int32_t ne,
                   float pivmin, int32_t ndelay, int32_t nunit, ElmatFn elmat, int32_t ndof) {
    return detail::solve_current<float>(mode, a, edof, kode, x, ne, pivmin, ndelay, nunit, elmat,
                                        ndof);
}

std::string last_front_error() { return detail::last_error(); }

std::string front_failure_advice(FrontStatus status) {
    switch (status) {
    case kFrontFull: {
        const FrontInfo i = last_front_info();
        if (i.front_grows) {
            // A front that grows stops only where memory does not give it the room.
            const std::string best = i.best_front > 0 ? " (the best element order reaches " +
                                                            std::to_string(i.best_front) + ")"
                                                      : std::string();
            const std::string bytes =
                i.front_bytes_needed > 0
                    ? " (about " + memory::megabytes(i.front_bytes_needed) + " for " +
                          std::to_string(i.front_capacity + i.front_capacity / 2) +
                          ", with " + memory::megabytes(i.front_bytes_room) + " to be had)"
                    : std::string();
            return " Front of " + std::to_string(i.front_capacity + 1) +
                   " equations needed, memory holds " + std::to_string(i.front_capacity) + best +
                   bytes + ": " + memory::memory_room().bound +
                   "; free memory, or coarsen the mesh.";
        }
        return " Front capacity of 500 equations reached: number the elements across the narrow"
               " side, or coarsen.";
    }
    case kFrontPivot:
        if (last_front_info().candidates == 0)
            return " Front capacity of 476 equations reached: number the elements across the"
                   " narrow side, or coarsen.";
        return " No unique solution (a zero pivot): hold a fixed or transfer DOF on every part of"
               " the model.";
    case kFrontZeroLine:
        return " An equation has no coefficients: check the material data of its elements.";
    case kFrontStoreFull: {
        const FrontInfo i = last_front_info();
        const auto mb = [](double bytes) { return memory::megabytes(bytes); };
        // Bounded in words, the store is said in the bytes its records take on the page;
        // bounded by memory, in the bytes of memory its zone needs and could have.
        const bool by_memory = i.store_bytes_room > 0;
        const double needed = by_memory ? i.store_bytes_needed : double(i.store_needed) * 4.0;
        const double held = by_memory ? i.store_bytes_room : double(i.store_capacity) * 4.0;
        const std::string line = " Store of about " + std::to_string(i.store_needed) + " words (" +
                                 mb(needed) + ") needed, memory holds " +
                                 std::to_string(i.store_capacity) + " (" + mb(held) + "): " +
                                 i.store_bound + ".";
        // Which other road would fit is not known before it is taken (a single-precision
        // elimination may have to be done again in double precision): none is offered.
        if (i.store_bound.rfind("free memory", 0) == 0)
            return line + " Free memory, or coarsen the mesh.";
        return line + " Raise that bound, or coarsen the mesh.";
    }
    default:
        return {};
    }
}

} // namespace korvid::felib
