// <problem>.OUT and <problem>.TEP of the double-precision and particle solvers.
#include "solver-variants/full_histories.hpp"

#include "core/catalogue.hpp"
#include "solver/element_data.hpp"
#include "solver/histories.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace korvid::solver_variants {

using namespace core;
using solver::check_histories;
using solver::kOutUnit;
using solver::kTepUnit;
using solver::open_history;

namespace {

int32_t node_count() { return std::clamp<int32_t>(ND, 0, kMaxNodes); }
int32_t element_count() { return std::clamp<int32_t>(NE, 0, kMaxElements); }
int32_t column_count(int32_t kind) {
    return kind >= 1 && kind <= kElementKinds ? std::clamp<int32_t>(NEPK(kind), 0, kEparColumns)
                                              : 0;
}

// The DOF block: the names of the stored kinds, then V3 per node in the slot order of JPU.
void dof_block() {
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    std::vector<std::string> names;
    for (int32_t s = 1; s <= nj; ++s) names.emplace_back(DOFNAME(JPU(s)).substr(0, 4));
    fio::write_fmt(kOutUnit, "(6X,20(7X,A4))", names);
    std::vector<float> v(size_t(nj), 0.0f);
    for (int32_t n = 1; n <= node_count(); ++n) {
        for (int32_t s = 1; s <= nj; ++s) v[size_t(s - 1)] = V3(kMaxNodes * (s - 1) + n);
        fio::write_fmt(kOutUnit, "(I6,20E11.3)", n, v);
    }
}

} // namespace

void open_full_histories(int32_t result_mode, std::string_view initial_time) {
    const std::string problem = ProblemName.trimmed();
    const bool fresh = result_mode < 2;
    solver::refuse_histories_beyond_disk(fresh);
    open_history(kOutUnit, problem + ".OUT", fresh, "] for resulting DOFs");
    if (fresh) {
        fio::write_fmt(kOutUnit, "(' SOLVE ',A,' ND=',I6)", ProblemName.view(), ND());
        std::string initial = "(";
        initial.append(initial_time).append(",F15.3,' (time, dtime) INITIAL')");
        fio::write_fmt(kOutUnit, initial, TIME(), DT());
        dof_block();
    }
    open_history(kTepUnit, problem + ".TEP", fresh, "] for resulting EPAram");
    if (fresh) fio::write_fmt(kTepUnit, "(' SOLVE ',A,' NE=',I6)", ProblemName.view(), NE());
    check_histories();
}

void write_full_step_blocks() {
    std::vector<float> p(7);
    for (int32_t k = 1; k <= 7; ++k) p[size_t(k - 1)] = solver::POWER(k);
    fio::write_fmt(kOutUnit,
                   "(E12.4,E15.2,7E10.3,' (time,dtime,PowerE,PowerF,PowerT,PowerC,PowerD,PowerA,"
                   "PowerS)')",
                   TIME(), DT(), p);
    dof_block();

    fio::write_fmt(kTepUnit, "(E12.4,E15.2,7E10.3,' (time, dtime, PowerE,...)')", TIME(), DT(), p);
    const int32_t k1 = element_count() >= 1 ? solver::element_kind(1) : 0;
    std::vector<std::string> names;
    for (int32_t c = 1; c <= column_count(k1); ++c) {
        const std::string_view q = epar_name(KEPN(k1, c));
        names.emplace_back(q.empty() ? std::string(4, ' ') : std::string(q.substr(0, 4)));
    }
    fio::write_fmt(kTepUnit, "(6X,20(7X,A4))", names);
    std::vector<float> v;
    for (int32_t e = 1; e <= element_count(); ++e) {
        v.assign(size_t(column_count(solver::element_kind(e))), 0.0f);
        for (size_t c = 0; c < v.size(); ++c) v[c] = EPAR(e, int32_t(c) + 1);
        fio::write_fmt(kTepUnit, "(I6,20E11.3)", e, v);
    }
    check_histories();
}

} // namespace korvid::solver_variants
