// The cases of the verification matrix: for a pair, the command files of three meshes, each of
// which shows E, the error of kvd's answer against a solution known apart, and the order at
// which E falls as the mesh is halved (0: the answer is exact on every mesh, E within the
// tolerance).
#pragma once

#include "verification_matrix.hpp"

#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace korvid::matrix {

struct Case {
    std::string reference; // the solution known apart
    std::function<std::string(int32_t level)> commands; // level 1, 2, 3: the mesh halved
    double order = 0;      // E falls as h^order; 0: exact
    double tolerance = 0;  // exact: E below it; an order: within it
    std::string said;      // a line the listing must hold (what the run says of the pair)
};

inline bool is_line_kind(int32_t k) {
    return k == kTRUSS2D || k == kTRUSS3D || k == kBEAM2D || k == kBEAM3D || k == kSHELLAX;
}

namespace detail {

inline std::string num(double v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

// The DOF kind and its name in the command language of a scalar phase.
struct Scalar {
    int32_t dof;
    const char* name;
};
inline Scalar scalar_of(int32_t phase) {
    switch (phase) {
    case 1:
        return {8, "VOLT"};
    case 3:
        return {1, "TEMP"};
    case 4:
        return {21, "CN"};
    case 5:
        return {22, "CD"};
    default:
        return {23, "CA"};
    }
}

// An MPROP line of material group 1 for a field kind: the conductivities, diffusivities, heat
// capacity and density 1, no latent heat, a melting point far above the fields; the others 0.
// (The property names of the assignments are not all free: DD names a pipe's diameter.)
inline std::string mprop_line(int32_t kind) {
    // Property numbers in the order MPROP takes them, and the value given to each.
    static const int32_t plane[] = {1, 2, 3, 4, 5, 6, 18, 19, 20, 9, 12, 15, 11, 14, 17};
    static const int32_t flow[] = {1, 2, 3, 4, 7, 8, 19, 20, 9, 12, 15, 11, 14, 17};
    static const int32_t solid[] = {1, 2, 3, 4, 5, 6, 18, 9, 11};
    const int32_t* list = kind == kPLANE2D ? plane : kind == kFLOW2D ? flow : solid;
    const size_t n = kind == kPLANE2D ? std::size(plane)
                     : kind == kFLOW2D ? std::size(flow)
                                       : std::size(solid);
    std::string line = "MPROP 1," + std::to_string(kind);
    for (size_t i = 0; i < n; ++i) {
        const int32_t q = list[i];
        const bool one = q == 1 || q == 2 || q == 3 || q == 4 || q == 7 || q == 9 || q == 12 ||
                         q == 15;
        line += q == 19 ? ",100,0" : one ? ",1,0" : ",0,0";
    }
    return line + "\n";
}

// Whether the field of a pair convects: by characteristics (HEPI 2) only TEMP and CN, in a
// transient group; a steady one, and CD and CA, have no convection at all (and the run says so).
inline bool convects(const Pair& p) {
    return p.conv == 1 && (p.hepi < 2 || (p.trans == 1 && p.phase <= 4));
}

// The field of a plane scalar case on x in [0, 1], y (the radius with AXIS 1) in [1, 2]: it
// solves -div(k grad T) + u dT/dx = 0 with k = 1 and u = 2 where the field convects:
// e^x cos(y - 3/2), ln y about the axis, and (e^(2x) - 1) / (e^2 - 1), which convection adds;
// none below 0, where a concentration is not.
inline std::string plane_field(const Pair& p) {
    std::string f;
    if (convects(p)) f = "(EXP(2*XND(I))-1)/(EXP(2)-1)";
    if (p.axis == 1)
        f += (f.empty() ? "" : "+") + std::string("LOG(YND(I))");
    else if (!convects(p))
        f = "EXP(XND(I))*COS(YND(I)-1.5)";
    return f;
}

// A plane scalar field on 4-node quadrilaterals of 4, 8 and 16 divisions a side, held at the
// field on the whole boundary (and, transient, started from it: 20 steps of 0.1 take it to its
// steady state); E is the largest difference at the nodes.
inline Case plane_scalar(const Pair& p) {
    const Scalar s = scalar_of(p.phase);
    Case c;
    c.reference = convects(p) ? "the exponential profile of convection and diffusion"
                              : p.axis == 1 ? "ln r about the axis" : "the harmonic e^x cos y";
    // Bilinear elements: h^2 between the nodes; characteristics along a time step that falls
    // with the mesh: h.
    c.order = p.hepi >= 2 && convects(p) ? 1 : 2;
    c.tolerance = 0.3;
    // Convection asked for and not given by characteristics is said.
    if (p.conv == 1 && !convects(p))
        c.said = p.phase >= 5 ? "convects by characteristics TEMP and CN only"
                              : "convects by characteristics over a time step: steady element";
    c.commands = [p, s](int32_t level) {
        const int32_t n = 2 << level; // 4, 8, 16
        std::string cmd = "ANALYS 2\nEGROUP 1," + std::to_string(p.kind) + "," +
                          std::to_string(p.trans) + ",0," + std::to_string(p.axis) + "," +
                          std::to_string(p.type) + "\n";
        cmd += mprop_line(p.kind);
        if (p.phase_change >= 0) cmd += "PHASE:=" + std::to_string(p.phase_change) + "\n";
        if (p.hepi >= 2) cmd += "HEPI:=" + std::to_string(p.hepi) + "\n";
        if (p.conv == 1) cmd += "CONV:=1\nUPW:=1\n";
        cmd += "PT 1,0,1\nPT 2,1,1\nPT 3,1,2\nPT 4,0,2\nSF4PT 1,1,2,3,4\nMSF 1," +
               std::to_string(n) + "," + std::to_string(n) + ",1,1,4,0\n";
        const std::string f = plane_field(p);
        cmd += "I:=0\n#LOOP SET ND\nI:=I+1\nF:=" + f + "\n";
        cmd += "V3(LPU(" + std::string(s.name) + ")+I):=F\nV2(LPU(" + s.name + ")+I):=F\n";
        if (p.conv == 1) cmd += "V3(LPU(VX)+I):=2\nV2(LPU(VX)+I):=2\nV1(LPU(VX)+I):=2\n";
        cmd += "B:=MIN(XND(I),1-XND(I),YND(I)-1,2-YND(I))\n#IF B<1E-5\nNF I," +
               std::to_string(s.dof) + ",-1,F\n#ENDIF\n#LABEL SET\n";
        if (p.hepi >= 2) cmd += "BOX 0.3\n";
        std::string its; // the iteration counts of phases 1 to 6
        for (int32_t k = 1; k <= 6; ++k) its += k == p.phase ? ",10" : ",0";
        // Characteristics convect along the time step: it falls with the mesh (DT 0.4 h/0.25,
        // up to time 4); the others take 20 steps of 0.1 to the steady state.
        const bool traced = p.hepi >= 2 && p.conv == 1;
        const std::string steps = traced ? std::to_string(10 * n) + "," + num(0.4 / n) : "20,0.1";
        cmd += p.trans == 1 ? "SOLVE 0," + steps + ",0" + its + "\n" : "SOLVE 0,1,0,0" + its + "\n";
        cmd += "E:=0\nI:=0\n#LOOP ERR ND\nI:=I+1\nF:=" + f + "\nE:=MAX(E,ABS(V2(LPU(" +
               s.name + ")+I)-F))\n#LABEL ERR\nDISP E\n";
        return cmd;
    };
    return c;
}

} // namespace detail

// The pairs the matrix checks through tests of their own, each against a solution known apart
// on the mesh it names: a routine and the tests (suite and name, in the tests' sources) that
// hold it. These are checked on one mesh, not three.
struct Reference {
    const char* routine;
    const char* tests;
};
inline const Reference* reference_for(const Pair& p) {
    static const Reference kReferences[] = {
        {"FLUVP", "FlowRe100.EachFormulationSettlesOnItsOwnSameMeshSolution "
                  "FlowRoad.AZeroTimeStepSolvesTheSteadyChannel"},
        {"FLUVPP", "FlowRe100.EachFormulationSettlesOnItsOwnSameMeshSolution "
                   "FlowRoad.AZeroTimeStepSolvesTheSteadyChannel"},
        {"FLMIKE", "FlowRe100.EachFormulationSettlesOnItsOwnSameMeshSolution"},
        {"FLPENS", "PenaltyBound.AWarningWheneverTheErrorIsLargeAndItsFigureBoundsIt "
                   "CombinationRows.AxisymmetricPenaltyFlowHoldsPoiseuillesProfile"},
        {"FLMIDE", "FlowRoad.AxisymmetricTrianglesWithNoGaussOrderCarryPoiseuilleFlow"},
        {"FLPSIN", "FlowRoad.AZeroTimeStepSolvesTheSteadyStreamFunction"},
        {"FLCREE", "FlowRe100.EachFormulationSettlesOnItsOwnSameMeshSolution"},
        {"FLPSOM", "FlowRe100.EachFormulationSettlesOnItsOwnSameMeshSolution"},
        {"FLCARE", "FlowRe100.EachFormulationSettlesOnItsOwnSameMeshSolution"},
        {"FL3D", "FlowRoad.PenaltyFlowInVolumesIsRightOrWarnedWithABound "
                 "FlowRoad.VolumeElementsOfTheDefaultTypeSolveCreepingFlow"},
        {"PIPE2", "NetworkExamples.PumpRunsAtTheOperatingPointOfTheNetwork "
                  "CombinationRows.PumpIterationsThatDoNotSettleFailTheRun"},
        {"HPIPE", "PipeMethodRoad.DoublePipeExchangerGivesTheEffectivenessOfItsNtu"},
        {"HEXC", "NetworkExamples.CounterFlowExchangerHasTheEffectivenessOfItsNtu "
                 "NetworkThermal.PipeCoolsAlongTheFlowExponentially"},
        {"HHEXC", "PipeMethodRoad.DoublePipeExchangerGivesTheEffectivenessOfItsNtu "
                  "PipeMethodRoad.AdiabaticPipeKeepsItsInletTemperature"},
        {"BHEXC", "PipeMethodRoad.CharacteristicsExchangerAtLongStepsIsRightOrWarnedWithABound"},
        {"RTD", "NetworkThermal.ConcentrationElementCoefficients"},
        {"HRTD", "Enthalpy.FoulingAndConcentrationVariants"},
        {"BRTD", "CharacteristicsElements.DispersingPipe"},
        {"THER3D", "CapacityFamily.BrickHeatSolves Solids.ConductionPatchTestReproducesLinearTemperature"},
        {"ELEC3D", "Solids.JoulePowerBetweenPlates"},
        {"CONC3D", "Solids.ConcentrationSourceIntegratesToVolume"},
        {"ELE1", "NetworkThermal.LineConductor"},
        {"ELAS2D", "StressElements.PlaneElasticityPatch CapacityFamily.PlaneStressOfEightNodeElementsSolves "
                   "CombinationRows.AnElementNumberedClockwiseCountsAsTheOtherWay"},
        {"PIPE2D", "KalvenRun.CantileverFramePhysicsAndHistories SolveReferences.CantileverHasTheSameMeshDeflection"},
        {"PIPE3D", "StressElements.SpaceCantileverDeflections"},
        {"TRUS2D", "StressElements.TwoBarTrussApex"},
        {"SHELAX", "StressElements.ShellCylinderUnderPressure"},
        {"USEREL", "Dispatcher.CallFormsPassTheirArguments"},
    };
    for (const Reference& r : kReferences)
        if (p.routine == r.routine) return &r;
    return nullptr;
}

// Pairs whose case shows a fault not mended yet: the pair and what the case found.
inline const char* open_fault(const Pair& p) {
    if ((p.routine == "BTHER" || p.routine == "BCONC") && p.axis == 1 && p.trans == 1 &&
        p.conv == 1 && p.phase <= 4)
        return "characteristics about the axis: E 5.0E-2, 2.1E-2, 2.4E-2 (order 1.3, then none)";
    return nullptr;
}

// The case of a pair; none where the matrix has none.
inline std::optional<Case> case_for(const Pair& p) {
    if (open_fault(p)) return std::nullopt;
    const std::string& r = p.routine;
    if (plane_kind(p.kind) && (r == "ELEC" || r == "THER" || r == "HTHER" || r == "CONC2D" ||
                               r == "BTHER" || r == "BCONC"))
        return detail::plane_scalar(p);
    return std::nullopt;
}

} // namespace korvid::matrix
