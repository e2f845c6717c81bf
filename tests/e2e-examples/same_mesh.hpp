// A worked example checked against an independent finite-element solution on the very mesh kvd
// made: the model kvd solved is read back from $KALVEN.BIN and written as text, same_mesh.py
// solves the example's equations again on it in double precision, and kvd's nodal values and
// the values the example shows are compared with that solution. A closed form only bounds the
// discretisation error; this pins the discretisation itself.
#pragma once

#include "example_run.hpp"

#include "../read_model_file.hpp"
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
    // The backward error a single-precision elimination leaves, about 16 units of its rounding
    // (2^-24): rounding the solution to REAL alone gives one or two.
    static constexpr double kBackwardError = 1e-6;

    // Solves `example` (a case of same_mesh.py) on the model kvd left behind and expects every
    // field the reference solved within field_tolerance of its largest magnitude at every node,
    // and every value the example shows within value_tolerance of the reference's (plus a unit of
    // its last printed digit). Skips, saying why, only where no python3 with NumPy and SciPy
    // exists.
    void expect_same_mesh(const std::string& example, double field_tolerance,
                          double value_tolerance) {
        const std::string python = python_with_numpy();
        if (python.empty()) {
            GTEST_SKIP() << "no python3 with NumPy and SciPy (scripts/install-deps installs "
                            "python3-numpy and python3-scipy): the independent solution on "
                            "kvd's mesh is not checked";
        }
        ASSERT_TRUE(write_model_text()) << "$KALVEN.BIN cannot be read back\n" << log();
        const std::string cmd = "cd '" + dir_.string() + "' && '" + python + "' '" +
                                KORVID_SOURCE_DIR "/tests/e2e-examples/same_mesh.py' " + example +
                                " model.txt reference.txt > reference.log 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << text("reference.log");
        std::istringstream in(text("reference.txt"));
        int fields = 0;
        for (std::string word; in >> word;) {
            if (word == "field") {
                int kind = 0, n = 0;
                std::string name;
                in >> kind >> name >> n;
                std::vector<double> ref(size_t(std::max(n, 0)));
                for (double& v : ref) {
                    std::string number; // strtod, since ">>" takes no "nan"
                    ASSERT_TRUE(in >> number) << "reference.txt ends inside field " << name;
                    v = std::strtod(number.c_str(), nullptr);
                }
                expect_field(kind, name, ref, field_tolerance);
                ++fields;
            } else if (word == "value") {
                std::string name;
                double ref = 0;
                in >> name >> ref;
                EXPECT_NEAR(value(name), ref, value_tolerance * std::abs(ref) + last_digit(name))
                    << example << ": the value " << name << " against the same-mesh solution";
            } else if (word == "residual") {
                double eta = 0;
                in >> eta;
                EXPECT_LE(eta, kBackwardError)
                    << example << ": kvd's solution does not satisfy the same-mesh equations";
            } else {
                FAIL() << "reference.txt: unknown record " << word;
            }
        }
        EXPECT_GT(fields, 0) << "the reference solved no field";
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

    // The first interpreter that has NumPy and SciPy: Debian's, else the one on the path.
    static std::string python_with_numpy() {
        for (const char* p : {"/usr/bin/python3", "python3"}) {
            const std::string cmd =
                std::string("'") + p + "' -c 'import numpy, scipy' > /dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0) return p;
        }
        return "";
    }

    // The model kvd read back after its last solver run, as same_mesh.py reads it: the nodes,
    // the elements with their groups, and for every active DOF kind its status code, user value
    // (V1) and solution (V2) at each node.
    bool write_model_text() const {
        if (!test::read_model_file(path("$KALVEN.BIN"))) return false;
        std::ofstream out(path("model.txt"));
        char line[160];
        out << "nodes " << core::ND << "\n";
        for (int32_t n = 1; n <= core::ND; ++n) {
            std::snprintf(line, sizeof line, "%.9g %.9g\n", double(core::XND(n)),
                          double(core::YND(n)));
            out << line;
        }
        out << "elements " << core::NE << "\n";
        for (int32_t e = 1; e <= core::NE; ++e) {
            const int32_t count = std::abs(core::MUE(e));
            out << core::IEGE(e) << ' ' << core::IMPE(e) << ' ' << core::IRCE(e) << ' ' << count;
            for (int32_t i = 1; i <= count; ++i)
                out << ' ' << std::abs(core::IUE(core::LUE(e) + i));
            out << "\n";
        }
        for (int32_t j = 1; j <= core::NJ; ++j) {
            const int32_t kind = core::JPU(j), base = core::LPU(kind);
            out << "dof " << kind << "\n";
            for (int32_t n = 1; n <= core::ND; ++n) {
                std::snprintf(line, sizeof line, "%d %.9g %.9g\n", core::IPU(base + n),
                              double(core::V1(base + n)), double(core::V2(base + n)));
                out << line;
            }
        }
        return bool(out);
    }

    // kvd's solution of DOF kind `kind` (V2) against the reference at every node it gives.
    void expect_field(int kind, const std::string& name, const std::vector<double>& ref,
                      double tolerance) const {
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
