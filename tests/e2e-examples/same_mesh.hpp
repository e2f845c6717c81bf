// A worked example checked against an independent finite-element solution on the very mesh kvd
// made: the model kvd solved is read back from $KALVEN.BIN and written as text, same_mesh.py
// solves the example's equations again on it in double precision, and kvd's nodal values and
// the values the example shows are compared with that solution. A closed form only bounds the
// discretisation error; this pins the discretisation itself.
#pragma once

#include "example_run.hpp"

#include "../same_mesh_model.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvid::examples {

class SameMeshRun : public ExampleRun {
  protected:
    // The backward error of the double-precision answer rounded once to REAL: one or two units
    // of single precision's rounding (2^-24), four at most (a plain single-precision elimination
    // leaves about 16).
    static constexpr double kBackwardError = 2.4e-7;

    // Solves `example` (a case of same_mesh.py) on the model kvd left behind and expects every
    // field the reference solved within field_tolerance of its largest magnitude at every node,
    // and every value the example shows within value_tolerance of the reference's (plus a unit of
    // its last printed digit). Skips, saying why, only where no python3 with NumPy and SciPy
    // exists.
    void expect_same_mesh(const std::string& example, double field_tolerance,
                          double value_tolerance) {
        const std::string python = test::python_with_numpy();
        if (python.empty()) {
            GTEST_SKIP() << "no python3 with NumPy and SciPy (scripts/install-deps installs "
                            "python3-numpy and python3-scipy): the independent solution on "
                            "kvd's mesh is not checked";
        }
        ASSERT_TRUE(test::write_model_text(path("$KALVEN.BIN"), path("model.txt")))
            << "$KALVEN.BIN cannot be read back\n"
            << log();
        test::SameMeshReference ref;
        ASSERT_TRUE(test::same_mesh_reference(python, dir_, example, "", ref))
            << text("reference.log");
        for (const auto& [kind, field] : ref.fields) expect_field(kind, field, field_tolerance);
        for (const auto& [name, v] : ref.values)
            EXPECT_NEAR(value(name), v, value_tolerance * std::abs(v) + last_digit(name))
                << example << ": the value " << name << " against the same-mesh solution";
        if (ref.residual >= 0) {
            EXPECT_LE(ref.residual, kBackwardError)
                << example << ": kvd's solution does not satisfy the same-mesh equations";
        }
        EXPECT_GT(ref.fields.size(), 0u) << "the reference solved no field";
    }

  private:
    // A unit of the last digit DISP printed for a name: 1E-6 for "0.073817", 1E-6 for
    // "-0.1524E-02".
    double last_digit(const std::string& name) const {
        std::istringstream listing(text(problem() + ".DBG"));
        std::string number;
        for (std::string l; std::getline(listing, l);)
            if (l.rfind(" " + name + " =", 0) == 0) number = l.substr(name.size() + 3);
        const size_t point = number.find('.');
        if (point == std::string::npos) return 1;
        const size_t e = number.find_first_of("Ee", point);
        const int decimals = int((e == std::string::npos ? number.size() : e) - point - 1);
        const int exponent = e == std::string::npos ? 0 : std::atoi(number.c_str() + e + 1);
        return std::pow(10.0, exponent - decimals);
    }

    // kvd's solution of DOF kind `kind` (V2) against the reference at every node it gives.
    void expect_field(int kind, const std::vector<double>& ref, double tolerance) const {
        const std::string name(core::DOFNAME(kind));
        const int32_t base = core::LPU(kind);
        ASSERT_GE(base, 0) << name << " is no active DOF kind of the model";
        ASSERT_EQ(ref.size(), size_t(core::ND)) << name;
        double scale = 0, worst = -1;
        size_t at = 0;
        for (double r : ref)
            if (std::isfinite(r)) scale = std::max(scale, std::abs(r));
        for (size_t i = 0; i < ref.size(); ++i) {
            if (!std::isfinite(ref[i])) continue;
            const double kvd = core::V2(base + int32_t(i) + 1);
            const double d = std::isfinite(kvd) ? std::abs(kvd - ref[i]) : HUGE_VAL;
            if (d > worst) worst = d, at = i;
        }
        ASSERT_GE(worst, 0) << name << ": the reference gives no node";
        EXPECT_LE(worst, tolerance * scale)
            << name << " differs most at node " << at + 1 << " (" << core::XND(int32_t(at) + 1)
            << ", " << core::YND(int32_t(at) + 1) << "): kvd " << core::V2(base + int32_t(at) + 1)
            << ", same-mesh solution " << ref[at] << "; largest magnitude " << scale;
    }
};

} // namespace korvid::examples
