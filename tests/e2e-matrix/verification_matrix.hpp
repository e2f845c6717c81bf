// The verification matrix: every element routine the dispatcher takes, crossed with the options
// the element kinds are given (AXIS, TRANS, convection, the phase-change method, the flow
// formulation TYPE, the pipe method HEPI), as pairs; and for each pair the case that checks it
// against a solution known apart from the code.
#pragma once

#include "core/element_kinds.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "solver/dispatcher.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace korvid::matrix {

using namespace core::element_kinds;

// One pair: an element kind in a phase with the options it is given, and the routine the
// dispatcher takes for it. -1: the option does not apply to the pair.
struct Pair {
    int32_t phase = 0, kind = 0;
    int32_t type = 0;          // the E-group's TYPE: the flow formulation, an exchanger's form
    int32_t hepi = 0;          // the pipe method
    int32_t phase_change = -1; // PHASE: 0 none, 1 enthalpy, 2 the apparent capacities (2 to 5)
    int32_t axis = -1;         // AXIS of a plane element
    int32_t trans = -1;        // TRANS: 1 transient
    int32_t conv = -1;         // CONV (and UPW with it): convection of a field
    std::string routine;

    std::string key() const {
        static const char* const kNames[] = {
            "",       "PIPE2D", "PIPE3D", "TRUSS2D", "TRUSS3D", "BEAM2D", "BEAM3D",
            "CSTR",   "PUMP",   "VALVE",  "SHELLAX", "HEXC",    "PLANE2D", "FLOW2D",
            "FLOW3D", "USER",   "MASS",   "SOLID",   "SPHERE",  "CYLINDER"};
        std::string k = routine + " " + (kind >= 1 && kind <= 19 ? kNames[kind] : "?") +
                        " phase " + std::to_string(phase);
        if (type != 0) k += " TYPE " + std::to_string(type);
        if (phase_change >= 0) k += phase_change == 2 ? " PHASE 2-5" : " PHASE " + std::to_string(phase_change);
        if (axis >= 0) k += " AXIS " + std::to_string(axis);
        if (trans >= 0) k += " TRANS " + std::to_string(trans);
        if (conv >= 0) k += " CONV " + std::to_string(conv);
        return k;
    }
};

inline bool plane_kind(int32_t k) { return k == kPLANE2D || k == kFLOW2D; }
inline bool network_kind(int32_t k) {
    return k == kPIPE2D || k == kCSTR || k == kPUMP || k == kVALVE || k == kPIPE3D;
}

// The formulations TYPE takes for a kind in a phase; {0} where it picks none.
inline std::vector<int32_t> types_of(int32_t kind, int32_t phase) {
    if (kind == kFLOW2D && phase == 2) return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    if (kind == kHEXC) return {0, 11, 12, 13};
    return {0};
}

// The routine for a pair, with HEPI and PHASE set in the model as the pair gives them.
inline std::string routine_of(int32_t phase, int32_t kind, int32_t type, int32_t hepi,
                              int32_t phase_change) {
    core::words::HEPI = hepi;
    core::PHASE = phase_change < 0 ? 0 : phase_change;
    const solver::RoutineChoice r = solver::element_routine(phase, kind, type);
    core::words::HEPI = 0;
    core::PHASE = 0;
    return r.form == solver::CallForm::None ? std::string() : std::string(r.name);
}

// Every pair the dispatcher takes: the options a routine does not read fold into one pair (HEPI
// picks the routine, PHASE only matters to the phase-change element).
inline std::vector<Pair> dispatcher_pairs() {
    std::vector<Pair> pairs;
    std::set<std::string> seen;
    for (int32_t phase = 1; phase <= 7; ++phase)
        for (int32_t kind = 1; kind <= core::kElementKinds; ++kind)
            for (int32_t type : types_of(kind, phase))
                for (int32_t hepi : {0, 1, 2})
                    for (int32_t pc : {0, 1, 2}) {
                        const bool thermal_plane = plane_kind(kind) && phase == 3;
                        if (!thermal_plane && pc != 0) continue;
                        Pair p;
                        p.phase = phase, p.kind = kind, p.type = type, p.hepi = hepi;
                        p.routine = routine_of(phase, kind, type, hepi, thermal_plane ? pc : 0);
                        if (p.routine.empty()) continue;
                        if (p.routine == "HTHER") p.phase_change = pc;
                        const std::vector<int32_t> axes =
                            plane_kind(kind) ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{-1};
                        const std::vector<int32_t> transient =
                            phase <= 6 ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{-1};
                        const bool convects = plane_kind(kind) && (phase >= 2 && phase <= 6);
                        const std::vector<int32_t> conv =
                            convects ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{-1};
                        for (int32_t a : axes)
                            for (int32_t t : transient)
                                for (int32_t c : conv) {
                                    Pair q = p;
                                    q.axis = a, q.trans = t, q.conv = c;
                                    const std::string k = q.key();
                                    if (seen.insert(k).second) pairs.push_back(q);
                                }
                    }
    return pairs;
}

} // namespace korvid::matrix
