// Frontal equation solvers: element equations assembled and eliminated in one pass over the
// elements, eliminated equations kept in the front store and solved back at the end.
#pragma once

#include "felib/frontal_types.hpp"

#include <cstdint>
#include <string>

namespace korvid::felib {

// The message the last failed solver call wrote ("" after a success), and one line that tells
// the user what can be done about a failure of that status.
std::string last_front_error();
std::string front_failure_advice(FrontStatus status);

// Arrays follow the solver programs' model: KONEC(k) = konec[k-1]; element IE's nodes are
// KONEC(IPOINT(IE)+1) on, IPOINT(IE) = ipoint[IE-1]; NNODE(IE) = nnode[IE-1]; X(g) = x[g-1] and
// KODE(g) = kode[g-1] for a global DOF number g.

// Prefront of phase A: marks each node's last appearance among the elements active in the phase
// negative in the connectivity (earlier marks of the elements' first NNE entries are cleared).
void FMFRIN(int32_t a, EdofFn edof, int32_t* konec, const int32_t* ipoint, const int32_t* nnode,
            int32_t ne, int32_t nn);

// Mode 0: assembles and eliminates the elements 1..NE in order and solves; X returns the
// solution for the free DOFs of the active elements. Other modes only call ELMAT once per
// active element. PIVMIN is the relative-pivot threshold and the coefficient skip threshold;
// NDELAY the fully summed equations that may wait before elimination; NUNIT > 0 puts the store
// on that unit's sequential file (see bind_front_unit), else in memory. A positive ndof also
// refuses DOF numbers above it.
[[nodiscard]] FrontStatus FMFRON(int32_t mode, int32_t a, EdofFn edof, const int32_t* kode,
                                 float* x, int32_t ne, float pivmin, int32_t ndelay, int32_t nunit,
                                 ElmatFn elmat, int32_t ndof = 0);

// FMFRON with the front, the pivot rows and the right-hand side in double precision; X stays
// single precision and is written only after a complete solution.
[[nodiscard]] FrontStatus FDFRON(int32_t mode, int32_t a, EdofFn edof, const int32_t* kode,
                                 float* x, int32_t ne, float pivmin, int32_t ndelay, int32_t nunit,
                                 ElmatFn elmat, int32_t ndof = 0);

// What a measured solve reached. The residual is that of the assembled double-precision
// element equations at the answer before its rounding to single precision, relative to the size
// of the equations' terms: the largest |b - A x| over the largest |b| + |A| |x|, about one unit
// of double precision's last place for the best answer it can hold. A correction is the
// estimate of the error of the answer it corrects, relative to the largest solved value.
struct FrontAccuracy {
    double residual = 0;           // of the answer returned
    double initial_error = 0;      // of the elimination's answer (0 when not refined)
    double error = 0;              // estimated relative error of the answer returned
    int32_t steps = 0;             // corrections applied
    bool eliminated_again = false; // the single-precision factors could not converge: the
                                   // answer is that of a double-precision elimination
    double moved = 0;              // how far the rounding of the element equations to double
                                   // precision may move a double-precision answer
    double bound = 0;              // a bound of the answer's relative error: twice the estimate, or
                                   // `moved` where that is more
    bool owed = true;              // the answer has digits (its bound is below 1)
    bool sensitive = false;        // its bound is over 1 %
    bool kept = false;             // solved with the factors of the last elimination, whose
                                   // element matrices and equations were the same to the bit
    bool double_from_start = false; // eliminated in double precision from the start, as the
                                    // solve before it asked alike was in the end
                                    // (eliminated_again holds too, and initial_error is that
                                    // solve's single precision's error)
};

enum class FrontPrecision { Single, Double };

// Mode 0 with the store in memory, then the answer measured against the double-precision
// element equations and refined. Single: FMFRON's elimination, refined with its own factors
// (residual in double, correction in single) while the corrections shrink, to an estimated
// error of 1E-10 of the answer; where those factors cannot get there, the same equations are
// eliminated again by FDFRON's engine. Double: FDFRON's elimination. A double-precision answer
// is refined with its own factors and a residual summed in extended precision, which also
// measures how far it may be off. X gets the refined answer rounded once. A failed solve is as
// in FMFRON and measures nothing.
// Solves asked alike whose element matrices and equations repeat, bit for bit (the steps of a
// transient run whose matrix does not change), are not all eliminated: once an elimination has
// found the matrices of the solve before again, the next one keeps its factors, and the solves
// after it give the elements' right-hand sides the elimination's own operations with those
// factors, which gives the answer a new elimination would, then the same refinement. The first
// element found different has the solve eliminate, with the elements formed so far.
// KORVID_FRONT_REUSE=0 in the environment has every solve eliminate.
[[nodiscard]] FrontStatus solve_measured(FrontPrecision precision, int32_t a, EdofFn edof,
                                         const int32_t* kode, float* x, int32_t ne, float pivmin,
                                         int32_t ndelay, ElmatFn elmat, int32_t ndof,
                                         FrontAccuracy& accuracy);

// Earlier generations, kept as library routines. Node n owns the DOFs NPDOF(n)+1 ..
// NPDOF(n)+NNDOF(n) (npdof[n-1], nndof[n-1]); KDOF(g) = kdof[g-1] is the kind of DOF g and
// KSOLV(1..NKSOLV) the kinds solved.
void FEFRIN(int32_t* konec, const int32_t* ipoint, const int32_t* nnode, int32_t ne, int32_t nn);
[[nodiscard]] FrontStatus FEFRON(int32_t mode, const int32_t* kode, const int32_t* npdof,
                                 const int32_t* nndof, float* x, const int32_t* konec,
                                 const int32_t* ipoint, const int32_t* nnode, int32_t ne,
                                 float pivmin, int32_t nunit, ElmatOldFn elmat);
[[nodiscard]] FrontStatus FFFRON(int32_t mode, const int32_t* ksolv, int32_t nksolv,
                                 const int32_t* kode, float* x, int32_t nn, const int32_t* konec,
                                 const int32_t* ipoint, const int32_t* nnode, int32_t ne,
                                 float pivmin, int32_t ndelay, int32_t nunit, ElmatOldFn elmat);
void FTFRIN(const int32_t* ksolv, int32_t nksolv, const int32_t* kdof, const int32_t* npdof,
            const int32_t* nndof, int32_t* konec, const int32_t* ipoint, const int32_t* nnode,
            int32_t ne, int32_t nn, ElmatOldFn elmat);
[[nodiscard]] FrontStatus FTFRON(int32_t mode, const int32_t* ksolv, int32_t nksolv,
                                 const int32_t* kode, const int32_t* kdof, const int32_t* npdof,
                                 const int32_t* nndof, float* x, const int32_t* konec,
                                 const int32_t* ipoint, const int32_t* nnode, int32_t ne,
                                 float pivmin, int32_t ndelay, int32_t nunit, ElmatOldFn elmat);

} // namespace korvid::felib
