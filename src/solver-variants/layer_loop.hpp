// Main programs of the heated-sample solver KALVENI and the staged-pressure solver KALVENW: one
// pressure field per time step over a moving layer mesh, with their shared time loop.
#pragma once

#include "felib/frontal.hpp"

#include <cstdint>
#include <string>

namespace korvid::solver_variants {

// What a layer program puts into the shared loop.
struct LayerProgram {
    const char* name = "";                        // KALVENI or KALVENW in its texts
    void (*read_settings)() = nullptr;            // its own command items
    std::string (*check)(int32_t mode) = nullptr; // "" when the model and settings can run
    void (*report)() = nullptr;                   // after the start line of the log, or none
    void (*setup)() = nullptr;                    // start set-up of result mode 0
    void (*begin_step)(int32_t n) = nullptr;      // before the prefront of step n
    int32_t (*passes)() = nullptr;                // solution passes of a step
    void (*after_loadin)() = nullptr;
    void (*move_nodes)() = nullptr;
    void (*edof)(int32_t, int32_t, int32_t&, int32_t*, int32_t&, int32_t*, int32_t*) = nullptr;
    void (*elmat)(int32_t, int32_t, int32_t, int32_t, int32_t, double*, double*) = nullptr;
};

// One run of a layer program in the current folder; exit code as the solver program's.
int run_layer(const LayerProgram& p);

int MAIN_KALVENI();
int MAIN_KALVENW();

} // namespace korvid::solver_variants
