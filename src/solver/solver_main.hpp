// KALVEN's main program: reads the model file, runs the time steps through the enabled analysis
// phases with the frontal solver, writes the result histories and the model file back. The phase
// frame and the run steps here serve the solver variants as well.
#pragma once

#include <cstdint>
#include <vector>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace korvid::solver {

// Runs one solve in the current folder. Exit code: 0 when the model was written back (all
// steps done or a key stop), 1 when the model file could not be opened or read.
int KALVEN();

// What the start of a run finds in the model: the elimination threshold and the network and
// characteristics steps that the elements present and the pipe method call for.
struct RunPlan {
    int32_t ndelay = 0;
    bool pipes = false;  // PIPE2D elements present
    bool bpipe = false;  // backtracking of the network
    bool bconve = false; // characteristics step of the plane elements
};
RunPlan plan_run();

// One analysis phase k with at most nit iterations: loads, the network and characteristics
// steps of the first iteration, assembly and elimination, relaxation into V4 and the residual
// test, the solution into V3, post-processing and, after the flow phase of a network, the flow
// tracking and the boundary layer. Journals its records; a failed solve stops the run.
void run_phase(int32_t k, int32_t nit, const RunPlan& plan);

// DOF kinds of phase k (1..7) in order and the RALG slot of the tolerance of each; the thermal
// phase carries HT after TEMP when PHASE is 1. count 0 for any other k.
struct PhaseDofs {
    int32_t count = 0;
    int32_t kind[12] = {};
    int32_t tol_slot[12] = {};
};
PhaseDofs phase_dofs(int32_t k);

// What sets one solver program's phases apart; the rest of a phase is the same in each (see
// run_phase_frame).
struct PhaseFrame {
    PhaseDofs dofs; // of the phase
    // The frontal solver's name in the journal, and one pass of it over the phase in mode 0
    // (elimination), 1 (post-processing) or 2 (flow post-processing).
    const char* solver = "FMFRON";
    std::function<void(int32_t mode)> front;
    // Runs `work` (the elimination) and returns its run time in seconds.
    float (*timed)(const std::function<void()>& work) = nullptr;
    // The FMFRIN line: the phase, the number of equations and the DOF names.
    const char* start_format = "";
    // One DOF's residual in the record of an unconverged iteration, and what ends that record.
    const char* residual_format = "";
    const char* residual_end = "";
    // Enthalpies from the initial temperatures in the first thermal iteration (PHASE 1).
    bool enthalpies = true;
    // The journal line after the backtracking file of the network is written.
    const char* bpipe_line = "";
};

// Phase k with at most nit iterations, as every solver program runs it: loads, the network and
// characteristics steps of the first iteration, elimination, relaxation into V4 and the residual
// test, the solution into V3, post-processing and, after the flow phase of a network, the flow
// tracking and the boundary layer.
void run_phase_frame(const PhaseFrame& f, int32_t k, int32_t nit, const RunPlan& plan);

// Steady steps that solve two or more phases by turns settle only as the steps go on: each
// phase is solved with the fields of the others from the step before. The watch keeps the
// fields of the phases before each step; at the end of the run, when the last step still changed
// a field by more than its phase's tolerance (the change relative to the field, as the
// iterations measure it), the console, the log and standard error get a warning with that
// change and, when the changes fall, the distance to the settled fields they point to.
// Transient runs, runs of one phase and runs whose phases read only what the phases before them
// solve (which settle in one step) are not watched.
class StepSettling {
  public:
    // Whether the run is watched: steady (DT 0, or no element transient) with two phases or more.
    void start();
    void before_step();
    void after_step();
    void finish() const;

  private:
    bool watched_ = false;
    std::vector<int32_t> kinds_, slots_;
    std::vector<float> before_;
    std::vector<double> last_, previous_;
    std::vector<bool> whole_; // the field started the last step from zero
    int32_t steps_ = 0;
};

// A solution or a result that is not a finite number of single precision cannot be
// an answer: the run stops (fatal_stop), before anything of it reaches a history or the model,
// naming the phase, the DOF kind and the node (the element for a result) and the time step.
// `solved` checks the phase's DOF kinds in V2 at every node, `results` the phase's power and
// the elements' result columns after its post-processing. begin_time_step (or
// set_current_step, in a program with a step loop of its own) tells them the step.
void refuse_non_finite_solution(int32_t k);
void refuse_non_finite_results(int32_t k);
void set_current_step(int32_t s);
// From now on a user function that cannot be evaluated (a root of a negative number) stops the
// run, naming the function, the element and the use of it, or the node whose loads it gives:
// its value would be taken as 1.
void take_function_failures();

// The run settings of the model's items: TIME, STEP and DT (refused when they cannot run) and
// the iteration counts of phases 1 to 5. Returns the result mode.
int32_t read_run_items();
// The log file's head of a run of `program` and the model check under it.
void log_run_start(std::string_view program);
// The time advanced by DT and the journal's head of time step s.
void begin_time_step(int32_t s);
// Result mode 0: console " Clear" with `shown` in I3 and " columns of EPAR"; the listed-column
// table is cleared, and so are the EPAR columns in use of every element of an E-group but, with
// keep_pipe_numbers, those holding the two pipe numbers of a heat exchanger.
void clear_element_parameters(int32_t shown, bool keep_pipe_numbers);
// The relaxation store V4 from the initial values V3 of these DOF kinds.
void seed_relaxation(std::initializer_list<int32_t> kinds);

// Node enthalpies HT in V3 from the V3 temperatures for the phase-change model, element by
// element with the material of each (a node keeps the value of the last element holding it).
void BPHASE();

} // namespace korvid::solver
