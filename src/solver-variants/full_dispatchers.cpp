// ELMATD and ELMATP: the solver program's dispatch table with the variants' own differences.
#include "solver-variants/full_dispatchers.hpp"

#include "core/element_groups.hpp"
#include "solver/dispatcher.hpp"
#include "solver/element_registry.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <string>

namespace korvid::solver_variants {

using solver::CallForm;
using solver::RoutineChoice;

RoutineChoice routine_d(int32_t phase, int32_t kind, int32_t type) {
    using namespace solver;
    if (phase == 7 &&
        (kind == kPIPE3D || kind == kBEAM3D || kind == kCSTR || kind == kPUMP || kind == kVALVE))
        return {};
    return element_routine(phase, kind, type);
}

RoutineChoice routine_p(int32_t phase, int32_t kind, int32_t type) {
    return solver::element_routine(phase, kind, type);
}

void call_routine(const RoutineChoice& r, int32_t MODE, int32_t IE, int32_t K, int32_t NEQE,
                  int32_t NNE, double* ESTIF, double* ERHS) {
    auto missing = [&] {
        solver::fatal_stop(" ERROR element routine " + std::string(r.name) +
                           " is not part of this program (element " + std::to_string(IE) +
                           ", phase " + std::to_string(K) + ")");
    };
    const solver::ElementInWork in_work(IE);
    switch (r.form) {
    case CallForm::None:
        // The solver assembles what the arrays hold: nothing of the previous element may stay.
        if (MODE == 0 && NEQE > 0) {
            std::fill_n(ESTIF, size_t(NEQE) * size_t(NEQE), 0.0);
            std::fill_n(ERHS, size_t(NEQE), 0.0);
        }
        return;
    case CallForm::User: {
        solver::UserRoutine fn = solver::find_user_element(r.name);
        (fn ? fn : solver::USEREL)(MODE, K, IE, NEQE, NNE, ESTIF, ERHS);
        return;
    }
    case CallForm::Concentration:
        if (solver::ConcentrationRoutine fn = solver::find_concentration_element(r.name))
            return fn(K, MODE, IE, NEQE, NNE, ESTIF, ERHS);
        missing();
        return;
    case CallForm::Plain:
        if (solver::ElementRoutine fn = solver::find_element(r.name))
            return fn(MODE, IE, NEQE, NNE, ESTIF, ERHS);
        missing();
        return;
    }
}

namespace {
// The element's kind and flow formulation from the group EDOF also takes.
void kind_and_type(int32_t IE, int32_t& kind, int32_t& type) {
    const int32_t g = core::egroup_of(IE);
    kind = core::EGTAB(g, core::kEgEname);
    type = core::EGTAB(g, core::kEgType);
}
} // namespace

void ELMATD(int32_t MODE, int32_t IE, int32_t K, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS) {
    int32_t kind = 0, type = 0;
    kind_and_type(IE, kind, type);
    call_routine(routine_d(K, kind, type), MODE, IE, K, NEQE, NNE, ESTIF, ERHS);
}

void ELMATP(int32_t MODE, int32_t IE, int32_t K, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS) {
    int32_t kind = 0, type = 0;
    kind_and_type(IE, kind, type);
    call_routine(routine_p(K, kind, type), MODE, IE, K, NEQE, NNE, ESTIF, ERHS);
}

} // namespace korvid::solver_variants
