// Earlier generations of the frontal solver: DOFs from tables instead of a call-back, smaller
// fronts, the pivot left in place, and their own views of the store zone.
#include "felib/frontal.hpp"

#include "felib/frontal_engine.hpp"
#include "felib/frontal_store.hpp"
#include "felib/frontal_text.hpp"
#include "platform/fio/format.hpp"

#include <algorithm>
#include <vector>

namespace korvid::felib {

namespace {

using detail::ElementEqs;

constexpr StoreTexts kOldStoreTexts{" PRILIS MALA ZONA COMMON//",
                                    " CTENI Z PRILIS KRATKE ZONY IA//"};

// The node entries of an element; an NNODE entry of -3 stands for 4 entries where asked.
int32_t node_entries(int32_t nnode, bool minus3_is_4) {
    // This test has to precede the sign removal below: with the flag set -3 gives 4, without it 3,
    // while -8 gives 8 either way.
    if (minus3_is_4 && nnode == -3) return 4;
    return nnode < 0 ? -nnode : nnode;
}

bool in_kinds(int32_t kind, const int32_t* ksolv, int32_t nksolv) {
    for (int32_t k = 0; k < nksolv; ++k)
        if (ksolv[k] == kind) return true;
    return false;
}

// Both bounds are exclusive: a code of 999999 takes part, 1000000 and -1000000 do not. FEFRON and
// FFFRON filter their DOFs by this test, FTFRON by kind.
bool code_takes_part(int32_t code) { return code > -1000000 && code < 1000000; }

// What the earlier solvers are given to find an element's DOFs.
struct DofTables {
    // The kind settles which tables TableSource reads: KindBlocks computes DOF numbers from ksolv
    // and nn, the two others go through npdof and nndof. The solvers pass null for tables their
    // kind leaves unread, so a changed kind needs matching tables.
    enum Kind { NodeOffsets, KindBlocks, NodeOffsetsByKind } kind;
    const int32_t* kode;
    const int32_t* npdof;
    const int32_t* nndof;
    const int32_t* kdof;
    const int32_t* ksolv;
    int32_t nksolv;
    int32_t nn;
};

// Turns the connectivity and DOF tables into element equations for the front engine, and bridges
// its double-precision arrays to a single-precision call-back. It keeps bare pointers to the
// caller's arrays and a non-owning call-back reference, so it must not outlive the solver call
// that builds it.
class TableSource final : public detail::ElementSource {
  public:
    // ask_element: FTFRON's rules (the element routine may leave NNE below 1, and an NNODE
    // entry of -3 stands for 4 node entries).
    TableSource(const char* name, const DofTables& t, const int32_t* konec, const int32_t* ipoint,
                const int32_t* nnode, bool ask_element, ElmatOldFn elmat)
        : name_(name), t_(t), konec_(konec), ipoint_(ipoint), nnode_(nnode),
          ask_element_(ask_element), elmat_(elmat) {}

    FrontStatus equations(int32_t ie, ElementEqs& e) override {
        const int32_t entries = node_entries(nnode_[ie - 1], ask_element_);
        if (entries > kMaxElementNodes) return detail::element_too_large(ie);
        e.active = true;
        e.nne = entries;
        const int32_t* list = konec_ + ipoint_[ie - 1];
        for (int32_t j = 0; j < entries; ++j) {
            const int32_t node = list[j];
            // The tables are indexed by the magnitude, while the signed number goes on to
            // add_equation with its last-appearance mark.
            const int32_t m = node < 0 ? -node : node;
            if (t_.kind == DofTables::KindBlocks) {
                // Each kind has a block of nn consecutive DOF numbers: with nn = 100, kind 2 and
                // node 7 the number is 100 * 1 + 7 = 107.
                for (int32_t k = 0; k < t_.nksolv; ++k)
                    if (FrontStatus s = add(e, ie, node, t_.nn * (t_.ksolv[k] - 1) + m)) return s;
                continue;
            }
            if (m < 1) return bad_dof();
            // npdof is the number just before the node's first DOF: an entry of 12 with three DOFs
            // gives 13, 14 and 15. A node with no DOFs adds nothing.
            for (int32_t d = 1; d <= t_.nndof[m - 1]; ++d)
                if (FrontStatus s = add(e, ie, node, t_.npdof[m - 1] + d)) return s;
        }
        return kFrontSolved;
    }

    // The earlier element call-backs form their equations in single precision.
    bool element_matrix(int32_t mode, int32_t ie, ElementEqs& e, double* estif,
                        double* erhs) override {
        // The call-back may change this count, so it gets a copy and e.nne stays as the
        // connectivity gave it.
        int32_t nne = e.nne;
        const size_t n = size_t(e.neq);
        std::copy_n(erhs, n, erhs_);
        elmat_(mode, ie, e.neq, nne, estif_, erhs_);
        std::copy_n(estif_, n * n, estif);
        std::copy_n(erhs_, n, erhs);
        // Only FTFRON sets ask_element_, so an NNE of 0 gives false there and has no effect in the
        // two other solvers.
        return !ask_element_ || nne >= 1;
    }

  private:
    FrontStatus bad_dof() const {
        detail::console_error(
            fio::listed(std::string(" ERROR in ") + name_ + " (wrong index of DOF)"));
        return kFrontBadDof;
    }
    FrontStatus add(ElementEqs& e, int32_t ie, int32_t node, int32_t g) {
        if (g < 1) return bad_dof();
        bool part = t_.kind == DofTables::NodeOffsetsByKind
                        ? in_kinds(t_.kdof[g - 1], t_.ksolv, t_.nksolv)
                        : code_takes_part(t_.kode[g - 1]);
        // A DOF left out is no error: kFrontSolved is 0, so the status tests in equations() let
        // the walk go on.
        if (!part) return kFrontSolved;
        return detail::add_equation(e, ie, node, g, t_.kode, 0, "");
    }

    const char* name_;
    DofTables t_;
    const int32_t* konec_;
    const int32_t* ipoint_;
    const int32_t* nnode_;
    bool ask_element_;
    ElmatOldFn elmat_;
    float estif_[kMaxElementEquations * kMaxElementEquations];
    float erhs_[kMaxElementEquations];
};

// Marks each node's last appearance among the active elements and reports the nodes that no
// active element uses, every one of them.
void mark_last(int32_t* konec, const int32_t* ipoint, int32_t ne, int32_t nn,
               const std::vector<char>& active, const std::vector<int32_t>& entries) {
    static std::vector<int32_t> last;
    detail::last_appearances(konec, ipoint, ne, nn, active, entries, last);
    for (int32_t n = 1; n <= nn; ++n) {
        // last holds one-based positions in konec, 0 for an unused node: a 9 for node 5 stores -5
        // in konec[8].
        if (last[size_t(n)] > 0)
            konec[last[size_t(n)] - 1] = -n;
        else
            detail::console_warning(
                fio::listed(" UZEL", n, " NENI DEFINOVAN V MATICI KONEKTIVITY"));
    }
}

detail::FrontRules old_rules(int32_t capacity, bool ndelay, bool ratio) {
    // The trigger leaves room for one largest element: 200 positions give 176, and 500 give 476.
    // The ratio flag also selects the pivot message and whether a zero line has a text of its own.
    return {.capacity = capacity,
            .trigger = capacity - kMaxElementEquations,
            .use_ndelay = ndelay,
            .ratio_pivot = ratio,
            .refuse_equal = false,
            .skip_small = false,
            .pivot_to_last = false,
            .pivot_text = ratio ? detail::PivotText::OldRatio : detail::PivotText::OldPivot,
            .front_full = " PRILIS MALA MATICE AG",
            .zero_line = ratio ? " ALL ELEMENTS OF ASSEMBLED LINE ARE ZERO" : nullptr};
}

} // namespace

void FEFRIN(int32_t* konec, const int32_t* ipoint, const int32_t* nnode, int32_t ne, int32_t nn) {
    std::vector<char> active(size_t(ne > 0 ? ne : 0) + 1, 1);
    std::vector<int32_t> entries(active.size(), 0);
    // Here -3 counts as 3 entries, as it does when FEFRON and FFFRON read the list; a different
    // count would put the last-appearance marks on other entries.
    for (int32_t ie = 1; ie <= ne; ++ie) entries[size_t(ie)] = node_entries(nnode[ie - 1], false);
    mark_last(konec, ipoint, ne, nn, active, entries);
}

// Prepares the connectivity for one set of kinds: clears old marks, asks the element routine
// whether each element takes part, then marks last appearances among those that do. The marks
// depend on ksolv, so a changed set needs a new call before FTFRON.
void FTFRIN(const int32_t* ksolv, int32_t nksolv, const int32_t* kdof, const int32_t* npdof,
            const int32_t* nndof, int32_t* konec, const int32_t* ipoint, const int32_t* nnode,
            int32_t ne, int32_t nn, ElmatOldFn elmat) {
    std::vector<char> active(size_t(ne > 0 ? ne : 0) + 1, 0);
    std::vector<int32_t> entries(active.size(), 0);
    float estif[kMaxElementEquations * kMaxElementEquations];
    float erhs[kMaxElementEquations];
    for (int32_t ie = 1; ie <= ne; ++ie) {
        const int32_t count = node_entries(nnode[ie - 1], true);
        int32_t* list = konec + ipoint[ie - 1];
        int32_t ndofs = 0;
        for (int32_t j = 0; j < count; ++j) {
            // Removes marks left by an earlier call, which may sit on appearances that are no
            // longer the last.
            if (list[j] < 0) list[j] = -list[j];
            const int32_t m = list[j];
            if (m < 1) continue;
            for (int32_t d = 1; d <= nndof[m - 1]; ++d) {
                const int32_t g = npdof[m - 1] + d;
                if (g >= 1 && in_kinds(kdof[g - 1], ksolv, nksolv)) ++ndofs;
            }
        }
        int32_t nne = count;
        // In this mode -1 call the answer is read from nne alone; estif and erhs go in unset and
        // their contents are not used afterwards.
        elmat(-1, ie, ndofs, nne, estif, erhs);
        active[size_t(ie)] = nne >= 1;
        entries[size_t(ie)] = count;
    }
    mark_last(konec, ipoint, ne, nn, active, entries);
}

FrontStatus FEFRON(int32_t mode, const int32_t* kode, const int32_t* npdof, const int32_t* nndof,
                   float* x, const int32_t* konec, const int32_t* ipoint, const int32_t* nnode,
                   int32_t ne, float pivmin, int32_t nunit, ElmatOldFn elmat) {
    // Store and engine are static, so they are built on the first call and kept; the store comes
    // first because the engine is constructed from it.
    static FrontStore store(100'000, kOldStoreTexts);
    static detail::FrontEngine<float> engine(old_rules(200, false, false), store);
    TableSource src("FEFRON", {DofTables::NodeOffsets, kode, npdof, nndof, nullptr, nullptr, 0, 0},
                    konec, ipoint, nnode, false, elmat);
    return engine.solve(mode, src, x, ne, pivmin, 0, nunit);
}

FrontStatus FFFRON(int32_t mode, const int32_t* ksolv, int32_t nksolv, const int32_t* kode,
                   float* x, int32_t nn, const int32_t* konec, const int32_t* ipoint,
                   const int32_t* nnode, int32_t ne, float pivmin, int32_t ndelay, int32_t nunit,
                   ElmatOldFn elmat) {
    static FrontStore store(1'000'000, kOldStoreTexts);
    // The front has 200 positions as in FEFRON, but here the caller's ndelay is in use.
    static detail::FrontEngine<float> engine(old_rules(200, true, false), store);
    TableSource src("FFFRON",
                    {DofTables::KindBlocks, kode, nullptr, nullptr, nullptr, ksolv, nksolv, nn},
                    konec, ipoint, nnode, false, elmat);
    return engine.solve(mode, src, x, ne, pivmin, ndelay, nunit);
}

FrontStatus FTFRON(int32_t mode, const int32_t* ksolv, int32_t nksolv, const int32_t* kode,
                   const int32_t* kdof, const int32_t* npdof, const int32_t* nndof, float* x,
                   const int32_t* konec, const int32_t* ipoint, const int32_t* nnode, int32_t ne,
                   float pivmin, int32_t ndelay, int32_t nunit, ElmatOldFn elmat) {
    static FrontStore store(kFrontZoneWords, kOldStoreTexts);
    // Of the three solvers this one has the largest front and the ratio pivot choice. Its source
    // also asks the call-back about participation and counts node entries as FTFRIN does.
    static detail::FrontEngine<float> engine(old_rules(500, true, true), store);
    TableSource src("FTFRON",
                    {DofTables::NodeOffsetsByKind, kode, npdof, nndof, kdof, ksolv, nksolv, 0},
                    konec, ipoint, nnode, true, elmat);
    return engine.solve(mode, src, x, ne, pivmin, ndelay, nunit);
}

} // namespace korvid::felib
