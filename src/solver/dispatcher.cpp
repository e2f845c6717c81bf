// ELMAT, the element dispatcher, and USEREL, the USER element.
#include "solver/dispatcher.hpp"

#include "core/element_access.hpp"
#include "solver/element_data.hpp"
#include "solver/element_registry.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <string>

namespace korvid::solver {

namespace {

bool is_any(int32_t kind, std::initializer_list<int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

RoutineChoice plain(const char* name) { return {CallForm::Plain, name}; }
RoutineChoice conc(const char* name) { return {CallForm::Concentration, name}; }

const char* flow2d_routine(int32_t type) {
    static const char* const names[10] = {"FLUVP",  "FLUVPP", "FLMIKE", "FLPENS", "FLMIDE",
                                          "FLPSIN", nullptr,  "FLCREE", "FLPSOM", "FLCARE"};
    return type >= 1 && type <= 10 ? names[type - 1] : nullptr;
}

void zero_contribution(int32_t NEQE, double* ESTIF, double* ERHS) {
    if (NEQE <= 0) return;
    std::fill_n(ESTIF, size_t(NEQE) * size_t(NEQE), 0.0);
    std::fill_n(ERHS, size_t(NEQE), 0.0);
}

[[noreturn]] void missing_routine(const char* name, int32_t IE, int32_t A) {
    fatal_stop(" ERROR element routine " + std::string(name) +
               " is not part of this program (element " + std::to_string(IE) + ", phase " +
               std::to_string(A) + ")");
}

int32_t g_element_in_work = 0;

} // namespace

int32_t element_in_work() { return g_element_in_work; }
ElementInWork::ElementInWork(int32_t ie) : outer_(g_element_in_work) { g_element_in_work = ie; }
ElementInWork::~ElementInWork() { g_element_in_work = outer_; }

RoutineChoice element_routine(int32_t phase, int32_t kind, int32_t type) {
    if (kind == kUSER) return {CallForm::User, "USEREL"};
    const int32_t hepi = HEPI;
    const bool network = is_any(kind, {kPIPE2D, kCSTR, kPUMP, kVALVE});
    const bool plane = kind == kPLANE2D || kind == kFLOW2D;
    switch (phase) {
    case 1:
        if (is_any(kind, {kPIPE2D, kTRUSS2D, kBEAM2D})) return plain("ELE1");
        if (plane) return plain("ELEC");
        if (kind == kSOLID) return plain("ELEC3D");
        break;
    case 2:
        if (network || kind == kHEXC) return plain(hepi == 1 ? "HPIPE" : "PIPE2");
        if (kind == kFLOW2D) {
            if (const char* name = flow2d_routine(type)) return plain(name);
        }
        // The creeping flow of the volume elements is one routine in every solver program:
        // an element that takes part in the phase must bring its equations.
        if (kind == kFLOW3D) return plain("FL3D");
        break;
    case 3:
        if (is_any(kind, {kPIPE2D, kCSTR, kPUMP, kHEXC}))
            return plain(hepi == 1 ? "HHEXC" : hepi == 2 ? "BHEXC" : "HEXC");
        if (kind == kTRUSS2D || kind == kBEAM2D) return plain("HEXC");
        if (plane) return plain(core::PHASE != 0 ? "HTHER" : hepi >= 2 ? "BTHER" : "THER");
        if (kind == kSOLID) return plain("THER3D");
        break;
    case 4:
    case 5:
    case 6:
        if (network) return conc(hepi == 1 ? "HRTD" : hepi == 2 ? "BRTD" : "RTD");
        if (plane) return conc(hepi >= 2 ? "BCONC" : "CONC2D");
        if (kind == kSOLID) return conc("CONC3D");
        break;
    case 7:
        if (is_any(kind, {kPIPE2D, kBEAM2D, kCSTR, kPUMP, kVALVE})) return plain("PIPE2D");
        if (kind == kPIPE3D || kind == kBEAM3D) return plain("PIPE3D");
        if (kind == kTRUSS2D) return plain("TRUS2D");
        if (kind == kSHELLAX) return plain("SHELAX");
        if (kind == kPLANE2D) return plain("ELAS2D");
        break;
    default:
        break;
    }
    return {};
}

void ELMAT(int32_t MODE, int32_t IE, int32_t A, int32_t NEQE, int32_t NNE, double* ESTIF,
           double* ERHS) {
    // The same group as EDOF takes, so the routine and the element's equations agree.
    const int32_t g = core::egroup_of(IE);
    const RoutineChoice r =
        element_routine(A, core::EGTAB(g, core::kEgEname), core::EGTAB(g, core::kEgType));
    const ElementInWork in_work(IE);
    switch (r.form) {
    case CallForm::None:
        // The solver assembles whatever the arrays hold: an element without a routine must not
        // bring the previous element's matrix or its own entry values of X into the system.
        if (MODE == 0) zero_contribution(NEQE, ESTIF, ERHS);
        return;
    case CallForm::User: {
        UserRoutine fn = find_user_element(r.name);
        (fn ? fn : USEREL)(MODE, A, IE, NEQE, NNE, ESTIF, ERHS);
        return;
    }
    case CallForm::Concentration: {
        ConcentrationRoutine fn = find_concentration_element(r.name);
        if (!fn) missing_routine(r.name, IE, A);
        fn(A, MODE, IE, NEQE, NNE, ESTIF, ERHS);
        return;
    }
    case CallForm::Plain: {
        ElementRoutine fn = find_element(r.name);
        if (!fn) missing_routine(r.name, IE, A);
        fn(MODE, IE, NEQE, NNE, ESTIF, ERHS);
        return;
    }
    }
}

void USEREL(int32_t MODE, int32_t A, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS) {
    (void)NNE;
    if (MODE != 0) return;
    // The inputs a user formulation would start from; the zero contribution uses none of them.
    float x[core::kMaxNodesPerElement] = {}, y[core::kMaxNodesPerElement] = {},
          z[core::kMaxNodesPerElement] = {}, dof[core::kMaxNodesPerElement] = {};
    core::GETXYZ(IE, x, y, z);
    const int32_t kind = A == 1 ? kVOLT : A == 2 ? kPRES : A == 3 ? kTEMP : 0;
    if (kind) core::GETDOF(IE, kind, dof);
    core::ElementParams params{};
    core::GETEPAR(IE, params);
    zero_contribution(NEQE, ESTIF, ERHS);
}

} // namespace korvid::solver
