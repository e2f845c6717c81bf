// The elimination engine shared by the frontal solvers: the front, the pivot choice, the
// elimination into the store and the back-substitution, in single or double precision.
#pragma once

#include "felib/frontal_pace.hpp"
#include "felib/frontal_store.hpp"
#include "felib/frontal_types.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace korvid::felib {

namespace detail {

// How one generation of the solver eliminates and what it says.
enum class PivotText { Fmfron, Fdfron, OldPivot, OldRatio };
struct FrontRules {
    int32_t capacity;   // front positions
    int32_t trigger;    // elimination starts when the front exceeds it
    bool use_ndelay;    // fully summed equations may wait up to NDELAY
    bool ratio_pivot;   // largest |diagonal| / row sum of |coefficients|, else |diagonal|
    bool refuse_equal;  // a ratio equal to PIVMIN is refused (else only below it)
    bool skip_small;    // coefficients below PIVMIN are skipped in the update
    bool pivot_to_last; // the pivot is exchanged with the last position, else later
                        // positions move up by one (and the store header names it)
    PivotText pivot_text;
    const char* front_full; // " Too small global matrix AG" and its earlier forms
    const char* zero_line;  // nullptr: no zero-line test
    // The front grows past `capacity` as the model needs and memory allows, the positions
    // between `trigger` and the capacity kept as the room of an element.
    bool grows = false;
};

// The rules of FMFRON and FDFRON, which differ only in the pivot message.
FrontRules current_rules(PivotText text);

// The equations of one element as the solver numbers them: node by node, DOF by DOF.
struct ElementEqs {
    bool active = false;
    int32_t nne = 0;
    int32_t neq = 0;
    int32_t leqe[kMaxElementEquations]; // signed global DOF: negative at the node's last appearance
    bool prescribed[kMaxElementEquations];
};

// Where the elements' equations and matrices come from.
class ElementSource {
  public:
    virtual ~ElementSource() = default;
    // Fills the element's equation list; a failure has written its message.
    virtual FrontStatus equations(int32_t ie, ElementEqs& e) = 0;
    // Calls the element routine; false when the element is not to be assembled after all.
    virtual bool element_matrix(int32_t mode, int32_t ie, ElementEqs& e, double* estif,
                                double* erhs) = 0;
    // The elements in the order the elimination takes them: how many of the ne there are, and
    // the number of the k-th (1 first).
    virtual int32_t count(int32_t ne) { return ne; }
    virtual int32_t element_at(int32_t k) { return k; }
};

// Checks and appends one equation for global DOF g of a node given as it stands in the
// connectivity; the bad-DOF and size failures write their message.
FrontStatus add_equation(ElementEqs& e, int32_t ie, int32_t node, int32_t g, const int32_t* kode,
                         int32_t ndof, const char* bad_dof);
FrontStatus element_too_large(int32_t ie);

// The last position of each node 1..nn among the first entries[ie] entries of the active
// elements, in element order, in one pass over the connectivity: last[n] is the 1-based
// position in KONEC, 0 when no active element uses node n.
void last_appearances(const int32_t* konec, const int32_t* ipoint, int32_t ne, int32_t nn,
                      const std::vector<char>& active, const std::vector<int32_t>& entries,
                      std::vector<int32_t>& last);

// The magnitude of a coefficient or of a signed DOF.
template <typename T> inline T mag(T v) { return v < 0 ? -v : v; }
// The store's 4-byte words a Real takes.
constexpr int32_t kWordsPerReal(bool dbl) { return dbl ? 2 : 1; }

// The elements as the EDOF and ELMAT call-backs of the solver programs give them.
class EdofSource final : public ElementSource {
  public:
    EdofSource(int32_t a, EdofFn edof, ElmatFn elmat, const int32_t* kode, int32_t ndof)
        : a_(a), edof_(edof), elmat_(elmat), kode_(kode), ndof_(ndof) {}
    FrontStatus equations(int32_t ie, ElementEqs& e) override;
    bool element_matrix(int32_t mode, int32_t ie, ElementEqs& e, double* estif,
                        double* erhs) override;

  private:
    int32_t a_;
    EdofFn edof_;
    ElmatFn elmat_;
    const int32_t* kode_;
    int32_t ndof_;
    int32_t nodes_[kMaxElementNodes];
    int32_t ndofn_[kMaxElementNodes];
    int32_t idof_[kMaxElementNodes * kMaxNodeDofs];
};

// The elements of one solve formed once, in their own order 1..NE, so that the element routines
// and what they do to the model happen in that order, and then given to the elimination in the
// order that keeps its front small (see elimination_order). Each equation is fully summed (its
// DOF negative) at its last appearance in that order, whatever the connectivity's marks say:
// a DOF that an element of another kind leaves out at a shared node is still eliminated.
class FormedSource final : public ElementSource {
  public:
    // Forms the elements 1..ne of src in mode 0 with X as it stands; a failure has written its
    // message and formed nothing.
    FrontStatus form(ElementSource& src, int32_t ne, const float* x);
    FrontStatus equations(int32_t ie, ElementEqs& e) override;
    bool element_matrix(int32_t mode, int32_t ie, ElementEqs& e, double* estif,
                        double* erhs) override;
    int32_t count(int32_t) override { return int32_t(seq_.size()); }
    int32_t element_at(int32_t k) override {
        cur_ = size_t(seq_[size_t(k - 1)]);
        // The order skips about the elements' arrays: what an element a few on needs is
        // fetched while this one is eliminated.
        if (size_t(k) + kAhead <= seq_.size()) {
            const size_t m = size_t(seq_[size_t(k) + kAhead - 1]);
            if (const int32_t n = neq_[m]; n > 0) {
                const double* a = estif_->data() + k0_[m];
                __builtin_prefetch(a);
                if (n * n > 8) __builtin_prefetch(a + 8);
                __builtin_prefetch(leqe_.data() + eq0_[m]);
                __builtin_prefetch(erhs_.data() + eq0_[m]);
                __builtin_prefetch(fixed_.data() + eq0_[m]);
            }
        }
        return ie_[cur_];
    }
    // The elements taken part, in the elimination's order: their number, equations and matrices.
    struct View {
        int32_t ie, neq;
        const int32_t* leqe;
        const char* fixed;
        const double* estif;
        const double* erhs;
    };
    std::vector<View> assembled() const;
    // Where the element matrices lie: a record of the solve may hold on to them, and the next
    // form() then puts the next solve's elsewhere.
    const std::shared_ptr<std::vector<double>>& matrices() const { return estif_; }
    int32_t own_front() const { return own_front_; }
    int32_t front() const { return front_; }
    int32_t unknowns() const { return unknowns_; }

  private:
    static constexpr size_t kAhead = 6;
    std::vector<int32_t> ie_; // element number of each one formed, in the elements' order
    std::vector<char> state_; // 0 not active, 1 active and not assembled, 2 assembled
    std::vector<int32_t> neq_;
    std::vector<int64_t> eq0_, k0_; // its first equation and first ESTIF entry
    std::vector<int32_t> leqe_;
    std::vector<char> fixed_;
    std::vector<int32_t> nne_;
    std::shared_ptr<std::vector<double>> estif_;
    std::vector<double> erhs_;
    std::vector<int32_t> seq_; // the formed elements in elimination order
    size_t cur_ = 0;
    int32_t own_front_ = 0, front_ = 0, unknowns_ = 0;
};

// What the last FormedSource::form gave the elimination: its assembled elements, their
// equations and the unknowns; a record of that solve is sized by them.
struct FormedTotals {
    size_t elements = 0, equations = 0, unknowns = 0;
};
const FormedTotals& last_formed_totals();

// What a solve keeps, when asked, to measure and refine its answer afterwards, or to eliminate
// the same equations again: the element equations as they were assembled (in double precision,
// as the element routines formed them), the right-hand side each solved equation started with
// and what the stored pivot rows do not tell of the elimination: the pivots, and the factors
// by which it reduced the other equations. While every element so far was symmetric those are,
// to the rounding of the elimination's precision, the pivot row's entries times the pivot, and
// are not kept; from the first unsymmetric element on they are. With the stored pivot rows they
// solve the same equations for another right-hand side.
struct FrontRecord {
    std::vector<int32_t> element_of; // the number of each assembled element
    std::vector<int32_t> neq;        // its equations
    std::vector<int32_t> leqe;       // their signed global DOFs as the solver numbered them
    std::vector<char> fixed;         // and whether each is prescribed
    // Each element's ESTIF, column after column, where the formed elements hold it: a record
    // shares them rather than keeping a copy (see hold).
    std::shared_ptr<const std::vector<double>> matrices;
    std::vector<const double*> estif;
    std::vector<double> erhs;        // each element's ERHS as it returned
    std::vector<std::pair<int32_t, float>> start; // X(g) of each solved DOF as it entered
    std::vector<double> pivots;                   // of each elimination, in order
    int64_t kept_from = -1; // the first elimination whose factors are kept (-1: none is)
    // An element is symmetric when its transposed entries differ by at most this much of its
    // largest diagonal: the rounding of the elimination's precision.
    double symmetric_to = 16.0 / (1 << 24);
    // Elimination `elimination` took factor times X(pivot) from X(target); a double-precision
    // elimination keeps its factors to double precision beside them (exact[i] for steps[i]).
    struct Step {
        int32_t elimination, target;
        float factor;
    };
    std::vector<Step> steps;
    std::vector<double> exact;
    std::vector<int32_t> first_step; // steps of elimination k: first_step[k] .. [k+1] - 1
    void clear();
    // Shares the matrices of the elements formed, whose elimination the record keeps.
    void hold(const FormedSource& formed);
    // Keeps element ie's equations (its matrix is the formed element's: see hold); `eliminated` eliminations were done before it.
    void element(int32_t ie, const ElementEqs& e, const double* estif, const double* erhs,
                 int64_t eliminated);
    // Orders the steps by elimination, keeping their order within one.
    void order_steps();
};

// The elements a FormedSource assembled, given again in the elimination's order, as an
// elimination that recorded them saw them: the equations another elimination of theirs takes
// from the elements as formed, with no copy of their matrices. The solve that eliminates them
// must start from the X the first one started from.
class AssembledSource final : public ElementSource {
  public:
    explicit AssembledSource(const FormedSource& formed) : els_(formed.assembled()) {}
    FrontStatus equations(int32_t ie, ElementEqs& e) override;
    bool element_matrix(int32_t mode, int32_t ie, ElementEqs& e, double* estif,
                        double* erhs) override;
    int32_t count(int32_t) override { return int32_t(els_.size()); }
    int32_t element_at(int32_t k) override { return els_[size_t(k - 1)].ie; }

  private:
    std::vector<FormedSource::View> els_;
    size_t next_ = 0; // the next element
};

template <typename Real> class FrontEngine {
  public:
    FrontEngine(const FrontRules& rules, FrontStore& store);
    ~FrontEngine();
    FrontEngine(const FrontEngine&) = delete;
    FrontEngine& operator=(const FrontEngine&) = delete;

    FrontStatus solve(int32_t mode, ElementSource& src, float* x, int32_t ne, float pivmin,
                      int32_t ndelay, int32_t nunit);

    // After a solve in mode 0 (double precision): the solution before its rounding to X, by
    // global DOF (g - 1), for the DOFs the solve reached.
    const std::vector<Real>& unrounded() const { return xd_; }

    // Keeps what the next solves do in `rec` (nullptr: nothing is kept).
    void keep(FrontRecord* rec) { rec_ = rec; }
    // After a solve in mode 0 with its store in memory and a record kept: the same equations
    // solved for the right-hand side y (y[g-1] for global DOF g, at least dof_bound() entries),
    // in place, from the stored pivot rows and the record (steps ordered). False when the store
    // cannot be read back (its message written).
    bool resolve(Real* y, const FrontRecord& rec);
    int32_t dof_bound() const { return int32_t(pos_.size()); }
    int32_t capacity() const { return cap_; }
    // Between solves: the memory the last one filled goes back (the front's pages, the tables by
    // DOF, what a resolve reads), and no resolve of it can follow.
    void give_back();

  private:
    FrontStatus fail(FrontStatus s, float* x);
    bool grow();
    void reset();
    void grow_dofs(int32_t g);
    FrontStatus place(const ElementEqs& e, float* x);
    void assemble(const ElementEqs& e, const double* estif, const double* erhs);
    void settle(const ElementEqs& e);
    FrontStatus choose_pivot(int32_t ie, Real pivmin, int32_t& q);
    // Eliminates at position q; `again`: another pivot is chosen before the next element.
    FrontStatus eliminate(int32_t q, Real pivmin, bool again);
    FrontStatus back_substitute();
    bool solve_back(int32_t nf, int32_t q, const int32_t* lf, const Real* pr);
    struct Lag {           // the eliminations an equation takes when brought up to date
        int32_t first = 0; // the first window elimination it had not had
        int32_t n = 0;     // factors that apply (small ones are skipped)
        const Real* pv[kWindow];
        Real cf[kWindow];
    };
    // The rows the window's kernels take: the slots in use and the zero rows after them up to
    // a whole number of vectors, so that no kernel needs a loop for the last few. The zero rows
    // stay zero: the pivot rows are zero there too.
    int32_t rows() const {
        return int32_t(((int64_t(nslots_) + kLaneBlock - 1) / kLaneBlock) * kLaneBlock);
    }
    int32_t factors(int32_t s, Lag& lag);
    void apply(int32_t s, const Lag& lag);
    void finish(int32_t s, int32_t first);
    void bring_up(int32_t s);
    void flush();
    void to_lanes(const int32_t* slots, int32_t n);
    void from_lane(int32_t s);
    void drop_lane(int32_t l);
    void note(int64_t k, int32_t s, Real cf);

    // The front is kept in fixed physical slots: an equation keeps its slot from entering the
    // front until it is eliminated, and order_ gives the slot at each front position. Positions
    // decide everything the results depend on (sums, ties, records); slots only where the
    // numbers live, so that moving a position costs nothing.
    //
    // Equations that are not fully summed live in the columns of ag_ and may lag up to kWindow
    // eliminations behind: an equation is brought up to date, replaying the eliminations it
    // missed in their order with the same rounded operations, when an element reaches it or
    // the window is full, so that each pass over a column applies several eliminations (and
    // columns that take the whole window are updated several at a time). The slots of the
    // window's pivots are not given out again before the window is flushed.
    // Fully summed equations, the pivot candidates, live in the lanes of tl_ (slot-major,
    // lane-minor) and are always up to date, so that their update and their row sums run as
    // vectors across the candidates while each sum still adds in position order.
    FrontRules rules_;
    FrontStore& store_;
    int32_t cap_;     // front positions the arrays hold now
    int32_t trigger_; // elimination starts when the front exceeds it
    const FrontKernels<Real>* k_ = nullptr;
    int64_t ld_;  // ag_: coefficient of slot r's variable in slot c's equation at c*ld_+r
    int64_t ldt_; // tl_: the same for the equation in lane l at r*ldt_+l
    Real* ag_;
    Real* tl_;
    int32_t nfront_ = 0; // front positions in use
    int32_t nslots_ = 0; // slots 0..nslots_-1 may be in use in this call
    int32_t nlanes_ = 0; // lanes in use
    int32_t nelim_ = 0;
    int32_t max_front_ = 0;
    int64_t updates_ = 0;        // multiply-adds of the eliminations, (front - 1)^2 each
    Real* xw_ = nullptr;         // right-hand side and solution by global DOF: X(g) = xw_[g-1]
    std::vector<int32_t> order_; // slot of each front position
    std::vector<int32_t> posof_; // front position of each slot in use
    std::vector<int32_t> lpos_;  // LFRONT by position, as the store holds it
    std::vector<int32_t> written_; // positions of lpos_ written since the last elimination
    std::vector<int32_t> lslot_; // signed global DOF of each slot (LFRONT by slot)
    std::vector<int32_t> lane_;  // lane of each slot, -1 in ag_
    std::vector<int32_t> lane_slot_;
    std::vector<int64_t> done_;  // eliminations applied to each slot's column in ag_
    std::vector<int32_t> free_;  // free slots, the next one last
    std::vector<int32_t> freed_; // slots of the window's pivots, free after the window
    Real pivmin_ = 0;
    int64_t base_ = 0;      // eliminations before the window
    int32_t nwin_ = 0;      // eliminations in the window
    int32_t wps_[kWindow];  // pivot slot of each window elimination
    Real wxpiv_[kWindow];   // its solved right-hand side
    std::vector<Real> wpv_; // its pivot row by slot, kWindow rows of ld_
    std::vector<Real> cf_, sums_;
    bool sums_valid_ = false;       // sums_ are those of the lanes as they stand
    std::vector<int32_t> order_rest_; // the positions an elimination leaves, where not all before it
    std::vector<ColumnWork<Real>> work_; // the columns' share of a flush
    std::vector<Bits<Real>> keep_;
    std::vector<int32_t> lfront_; // the LFRONT and PIVROW records read back from a file
    std::vector<Real> pivrow_;
    std::vector<Real> terms_;     // the products of one back-substitution step
    std::vector<int32_t> loce_;
    std::vector<int32_t> pos_; // slot + 1 of each global DOF in the front, else 0
    // Single precision works in X itself and keeps X's entries as they were when each DOF
    // entered the front; double precision works in a copy loaded on first reach.
    std::vector<std::pair<int32_t, float>> journal_;
    std::vector<Real> xd_;
    std::vector<char> loaded_;
    std::vector<int32_t> touched_;
    FrontRecord* rec_ = nullptr;
    double front_bytes_needed_ = 0, front_bytes_room_ = 0; // of the last growth asked
    uint64_t solved_ = 0; // the zone's generation after a complete solve in memory, else 0
    EliminationWalk walk_;
};

// Says what the elimination order of the next solve reaches, for its listing and its limits.
void note_order(const FormedSource& formed);

// The engines of FMFRON and FDFRON, one each per program: FDFRON's on the store of
// double_front_store().
template <typename Real> FrontEngine<Real>& current_engine();

// FMFRON in single (float) or double precision.
template <typename Real>
FrontStatus solve_current(int32_t mode, int32_t a, EdofFn edof, const int32_t* kode, float* x,
                          int32_t ne, float pivmin, int32_t ndelay, int32_t nunit, ElmatFn elmat,
                          int32_t ndof);

extern template class FrontEngine<float>;
extern template class FrontEngine<double>;

} // namespace detail
} // namespace korvid::felib
