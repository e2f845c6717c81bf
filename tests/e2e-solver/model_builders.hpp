// Whole runs of the console solvers on models built in the test: the model written straight into
// the model area as kvd's reset leaves it, saved to $KALVEN.BIN in a temporary folder, solved
// there by the program and read back; and the text of the logs and histories it left.
#pragma once

#include "../platform/fio/temp_folder.hpp"
#include "../read_model_file.hpp"
#include "cmdline/model_reset.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/process/process.hpp"
#include "solver/run_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace korvid::e2e {

using namespace korvid::core;

// The lines of a text file.
inline std::vector<std::string> read_lines(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// How many of `lines` hold `part`.
inline int count_containing(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

// The numbers of a line, up to the first that is not one.
inline std::vector<float> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<float> v;
    for (float x; in >> x;) v.push_back(x);
    return v;
}

// Cells 0 .. n-1, the order a wall numbered across gives.
inline std::vector<int32_t> cells_in_order(int32_t n) {
    std::vector<int32_t> c(static_cast<size_t>(n));
    std::iota(c.begin(), c.end(), 0);
    return c;
}

class ModelRun : public TempFolder {
  protected:
    void TearDown() override {
        TempFolder::TearDown();
        clear_area();
    }

    // kvd's model after NEW with the pipe analysis kind (TEMP, PRES, ..., UX..RZ, VX..VZ), the
    // problem name and the SOLVE items, phases 1 to 5 off. `stress` sets IALG(27) (the stress
    // passes); without it the word stays as the reset left it.
    static void new_model(const char* problem, int32_t steps, float dt, int32_t mode,
                          std::optional<int32_t> stress = std::nullopt) {
        clear_area();
        AnalysisKind = 1;
        cmdline::INIT();
        ProblemName.set(problem);
        ENDC = 99999;
        ItemReal(1) = 0.0f;
        ItemInt(2) = steps;
        ItemReal(3) = dt;
        ItemInt(4) = mode;
        for (int32_t i = 5; i <= 9; ++i) ItemInt(i) = 0;
        if (stress) IALG(27) = *stress;
    }
    static void node(int32_t n, float x, float y, float z = 0.0f) {
        XND(n) = x;
        YND(n) = y;
        ZND(n) = z;
        ND = std::max<int32_t>(ND, n);
    }
    // Element NE + 1 on `nodes`; its number. Its group, material and section words are set to
    // those given, and where 0 is given (no such number exists) stay as the reset left them.
    static int32_t element(const std::vector<int32_t>& nodes, int32_t group = 0,
                           int32_t material = 0, int32_t section = 0) {
        const int32_t e = NE + 1;
        int32_t i = LUE(e);
        for (int32_t n : nodes) IUE(++i) = n;
        LUE(e + 1) = i;
        MUE(e) = int32_t(nodes.size());
        if (group) IEGE(e) = group;
        if (material) IMPE(e) = material;
        if (section) IRCE(e) = section;
        NE = e;
        return e;
    }
    static int32_t dof(int32_t kind, int32_t n) { return dof_index(kind, n); }
    // A fixed DOF at value `v`.
    static void hold(int32_t kind, int32_t n, float v = 0.0f) {
        IPU(dof(kind, n)) = -1;
        V1(dof(kind, n)) = v;
    }
    // A DOF loaded by `v`.
    static void load(int32_t kind, int32_t n, float v) {
        IPU(dof(kind, n)) = 1;
        V1(dof(kind, n)) = v;
    }

    static void write_model(int32_t form = 0) {
        std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
        ASSERT_NE(f, nullptr);
        WRITEBIN(f, form);
        std::fclose(f);
    }
    // Runs the program `exe` here with `keys` on its standard input; its exit code. Its console
    // output goes to console.txt, its standard error (the stop messages kvd reads) to errors.txt.
    static int run_program(const char* exe, const std::string& keys = "") {
        const std::string feed = keys.empty() ? "" : "printf '" + keys + "' | ";
        const std::string input = keys.empty() ? " < /dev/null" : "";
        return process::run_command(feed + "'" + exe + "'" + input +
                                    " > console.txt 2> errors.txt");
    }
    // The model file read back into a cleared area; READBIN's error (-99: no file).
    static int32_t read_back() { return test::read_model_file_error("$KALVEN.BIN"); }

    // A cantilever of two BEAM2D members of length 1 along x from node 1 (kCantileverLength in
    // all), clamped there and loaded across at node 3; one stress pass. Its elements are in
    // `group` (0: none given).
    static constexpr float kCantileverE = 2.0E11f, kCantileverI = 1.0E-6f, kCantileverLoad = 100.0f,
                           kCantileverLength = 2.0f;
    static void cantilever_of_two_beams(int32_t steps, int32_t mode, int32_t group) {
        new_model("BEAM", steps, 1.0f, mode, 1);
        EGTAB(1, kEgEname) = solver::kBEAM2D;
        MPTAB(1, 5) = kCantileverE;
        RCTAB(1, 6) = 0.01f;         // AREA
        RCTAB(1, 11) = kCantileverI; // JZ
        for (int32_t n = 1; n <= 3; ++n) node(n, float(n - 1), 0);
        element({1, 2}, group);
        element({2, 3}, group);
        for (int32_t d : {solver::kUX, solver::kUY, solver::kRZ}) hold(d, 1);
        load(solver::kUY, 3, kCantileverLoad);
    }

    // A plane wall of nx x ny unit cells of 4-node elements, TEMP held at 100 at x = 0 and 40
    // at x = nx: TEMP = 100 - 60 x / nx everywhere. Elements in the order `cells` gives (cell c
    // at column c % nx, row c / nx), in `group` (0: none given); the nodes numbered row by row,
    // or at random when `node_seed` is not 0.
    static void plane_wall(int32_t nx, int32_t ny, const std::vector<int32_t>& cells,
                           unsigned node_seed, int32_t group = 0) {
        std::vector<int32_t> id(size_t((nx + 1) * (ny + 1)));
        std::iota(id.begin(), id.end(), 1);
        if (node_seed) {
            std::mt19937 rng(node_seed);
            std::shuffle(id.begin(), id.end(), rng);
        }
        const auto at = [&](int32_t i, int32_t j) { return id[size_t(j * (nx + 1) + i)]; };
        for (int32_t j = 0; j <= ny; ++j)
            for (int32_t i = 0; i <= nx; ++i) node(at(i, j), float(i), float(j));
        for (int32_t c : cells) {
            const int32_t i = c % nx, j = c / nx;
            element({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, group);
        }
        for (int32_t j = 0; j <= ny; ++j) {
            hold(solver::kTEMP, at(0, j), 100.0f);
            hold(solver::kTEMP, at(nx, j), 40.0f);
        }
    }
};

} // namespace korvid::e2e
