// What the frontal solvers and their elimination engine share: the call-backs, the element
// limits, the outcome of a solve and what the last solve did.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace korvid::felib {

// Non-owning reference to a call-back: a plain function or a lambda that outlives the call.
template <typename Sig> class FnRef;
template <typename R, typename... A> class FnRef<R(A...)> {
  public:
    FnRef(R (*fn)(A...))
        : obj_(reinterpret_cast<void*>(fn)),
          call_([](void* o, A... a) -> R { return reinterpret_cast<R (*)(A...)>(o)(a...); }) {}
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, FnRef> && !std::is_pointer_v<D> &&
                                          !std::is_function_v<std::remove_reference_t<F>>>>
    FnRef(F&& f)
        : obj_(const_cast<void*>(static_cast<const void*>(__builtin_addressof(f)))),
          call_([](void* o, A... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(a...);
          }) {}
    R operator()(A... a) const { return call_(obj_, a...); }

  private:
    void* obj_;
    R (*call_)(void*, A...);
};

inline constexpr int32_t kMaxElementNodes = 20;
inline constexpr int32_t kMaxNodeDofs = 6;
inline constexpr int32_t kMaxElementEquations = 24;
// Front positions of FMFRON and FDFRON before the front grows; elimination starts when the front
// exceeds it less the room of the largest element.
inline constexpr int32_t kFrontCapacity = 500;

// EDOF(IE, A, NNE, NODES, IACT, NDOFN, IDOF): the degrees of freedom of element IE in phase A.
// nodes[20] are the node numbers as they stand in the connectivity (negative at a node's last
// appearance), ndofn[20] the DOF count of each node position and idof the IDOF(20,6) array,
// IDOF(n,k) = idof[(n-1) + 20*(k-1)]. IACT > 0 when the element takes part in phase A.
using EdofFn = FnRef<void(int32_t ie, int32_t a, int32_t& nne, int32_t* nodes, int32_t& iact,
                          int32_t* ndofn, int32_t* idof)>;

// ELMAT(MODE, IE, A, NEQE, NNE, ESTIF, ERHS): the element dispatcher. ESTIF(i,j) =
// estif[(i-1) + neqe*(j-1)] is the coefficient of element variable j in element equation i; it
// is not cleared before the call. erhs holds X of the element's DOFs on entry and, in mode 0,
// the element's right-hand side on return. The element equations are formed in double
// precision: they are the equations the model means, which a single-precision elimination
// takes rounded once and its refinement solves to the digits they hold.
using ElmatFn = FnRef<void(int32_t mode, int32_t ie, int32_t a, int32_t neqe, int32_t nne,
                           double* estif, double* erhs)>;

// Element call-back of the earlier solvers (no phase; NNE may be changed by the call-back: below
// 1 means the element takes no part, where the solver asks), in single precision.
using ElmatOldFn =
    FnRef<void(int32_t mode, int32_t ie, int32_t neqe, int32_t& nne, float* estif, float* erhs)>;

// Outcome of a solver call. On anything but kFrontSolved no back-substitution is done and X is
// left exactly as it was on entry; the message has been written.
enum FrontStatus : int32_t {
    kFrontSolved = 0,
    kFrontBadDof = 1,      // a global DOF number below 1 (or above the caller's bound)
    kFrontElementSize = 2, // more than 20 nodes, 6 DOFs per node or 24 equations
    kFrontFull = 3,        // the front would exceed its capacity
    kFrontZeroLine = 4,    // a fully summed equation with all coefficients zero
    kFrontPivot = 5,       // no acceptable pivot among the fully summed equations
    kFrontStoreFull = 6,   // the front store refused an eliminated equation
    kFrontStoreFailed = 7, // the store could not be read back or its file failed
};

// What the last solver call did: equations eliminated, largest front, store words used; after
// a refused pivot, the fully summed equations there were to choose from (none: the front was
// full of equations that later elements still add to).
struct FrontInfo {
    int32_t eliminated = 0;
    int32_t max_front = 0;
    int64_t store_words = 0;
    int32_t candidates = 0;
    int64_t store_capacity = 0; // words the store of that solve can hold
    int64_t updates = 0;        // multiply-adds of its eliminations: (front - 1)^2 each
    int32_t front_capacity = 0; // front positions there were
    int32_t best_front = 0;     // the front the elimination order reaches (0: not ordered)
    int32_t own_front = 0;      // and the elements' own order
    int32_t unknowns = 0;       // free DOFs of the elements taken part
    int64_t store_needed = 0;   // after a refused store: about the words the solve needs
    int32_t coefficient_bytes = 4; // bytes of one stored coefficient: 8 for the double solve
    std::string store_bound;       // after a refused store: what bounds its capacity
    // After a refused store: about the bytes of memory the store needs in its zone, and those
    // the zone could have (0: the store was bounded in words, not by memory).
    double store_bytes_needed = 0, store_bytes_room = 0;
    bool front_grows = false;      // the front grows as the model needs, as memory allows
    // After a full front that could not grow: the bytes its growth needed, and the memory a run
    // could still take then.
    double front_bytes_needed = 0, front_bytes_room = 0;
};
FrontInfo last_front_info();

} // namespace korvid::felib
