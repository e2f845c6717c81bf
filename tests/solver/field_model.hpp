// Small meshes in the model data area for the field and flow element tests, solved with the
// frontal solver and the element-to-DOF routine as the solver program uses them.
#pragma once

#include "core/catalogue.hpp"
#include "core/element_dofs.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "felib/frontal.hpp"
#include "solver/field_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace korvid::solver::testing {

using namespace korvid::solver::fields;
using RoutineFn = std::function<void(int32_t mode, int32_t ie, int32_t neqe, int32_t nne,
                                     double* estif, double* erhs)>;

// Element shapes of the rectangle meshes; the triangles' cells split along the diagonal from
// their lower left corner, or (R) from their lower right one.
enum class Mesh { T3, Q4, T6, Q8, Q9, T3R, T6R };

class FieldModel : public ::testing::Test {
  protected:
    void SetUp() override {
        core::clear_area();
        core::SETCOM();
        core::LUE(1) = 0;
        RUPW = 1.0f;
        THETA = 1.0f;
        core::DT = 1.0f;
        PEMIN = 1.0e10f;
        PEMAX = -1.0e10f;
    }

    // DOF kinds active in slot order.
    static void activate(std::initializer_list<int32_t> kinds) {
        for (int32_t k = 1; k <= core::kDofSlots; ++k) core::LPU(k) = -1;
        int32_t s = 0;
        for (int32_t k : kinds) {
            core::JPU(++s) = k;
            core::LPU(k) = (s - 1) * core::kMaxNodes;
        }
        core::NJ = s;
    }

    // E-group 1 of kind 12 (PLANE2D) by default; RC and MP group 1.
    static void egroup(int32_t kind, int32_t trans = 0, int32_t gauss = 2, int32_t axis = 0,
                       int32_t type = 0) {
        core::EGTAB(1, core::kEgEname) = kind;
        core::EGTAB(1, core::kEgTrans) = trans;
        core::EGTAB(1, core::kEgGauss) = gauss;
        core::EGTAB(1, core::kEgAxis) = axis;
        core::EGTAB(1, core::kEgType) = type;
    }
    static void mp(int32_t p, float v) { core::MPTAB(1, p) = v; }
    static void rc(int32_t c, float v) { core::RCTAB(1, c) = v; }

    static int32_t add_node(float x, float y, float z = 0.0f) {
        const int32_t n = core::ND + 1;
        core::ND = n;
        core::XND(n) = x;
        core::YND(n) = y;
        core::ZND(n) = z;
        return n;
    }
    static int32_t add_element(const std::vector<int32_t>& nodes, int32_t sign = 1,
                               int32_t internal = 0) {
        const int32_t e = core::NE + 1;
        core::NE = e;
        int32_t i = core::LUE(e);
        for (int32_t n : nodes) core::IUE(++i) = n;
        core::LUE(e + 1) = i;
        core::MUE(e) = sign * int32_t(nodes.size());
        core::MUX(e) = internal;
        core::IEGE(e) = core::IRCE(e) = core::IMPE(e) = 1;
        return e;
    }

    // Rectangle [0,lx] x [y0,y0+ly] in nx x ny cells; returns nothing, the lattice keeps the
    // node of each half-cell point (i, j) on the (2nx+1) x (2ny+1) grid.
    void rectangle(Mesh m, int32_t nx, int32_t ny, float lx, float ly, float y0 = 0.0f) {
        nx_ = nx, ny_ = ny;
        lattice_.clear();
        auto at = [&](int32_t i, int32_t j) {
            auto key = std::make_pair(i, j);
            auto it = lattice_.find(key);
            if (it != lattice_.end()) return it->second;
            const int32_t n =
                add_node(lx * float(i) / float(2 * nx), y0 + ly * float(j) / float(2 * ny));
            lattice_[key] = n;
            return n;
        };
        for (int32_t cj = 0; cj < ny; ++cj)
            for (int32_t ci = 0; ci < nx; ++ci) {
                const int32_t i = 2 * ci, j = 2 * cj;
                const int32_t a = at(i, j), b = at(i + 2, j), c = at(i + 2, j + 2),
                              d = at(i, j + 2);
                switch (m) {
                case Mesh::Q4:
                    add_element({a, b, c, d});
                    break;
                case Mesh::Q8:
                    add_element({a, b, c, d, at(i + 1, j), at(i + 2, j + 1), at(i + 1, j + 2),
                                 at(i, j + 1)});
                    break;
                case Mesh::Q9:
                    add_element({a, b, c, d, at(i + 1, j), at(i + 2, j + 1), at(i + 1, j + 2),
                                 at(i, j + 1), at(i + 1, j + 1)});
                    break;
                case Mesh::T3:
                    add_element({a, b, c});
                    add_element({a, c, d});
                    break;
                case Mesh::T6:
                    add_element({a, b, c, at(i + 1, j), at(i + 2, j + 1), at(i + 1, j + 1)});
                    add_element({a, c, d, at(i + 1, j + 1), at(i + 1, j + 2), at(i, j + 1)});
                    break;
                case Mesh::T3R:
                    add_element({a, b, d});
                    add_element({b, c, d});
                    break;
                case Mesh::T6R:
                    add_element({a, b, d, at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                    add_element({b, c, d, at(i + 2, j + 1), at(i + 1, j + 2), at(i + 1, j + 1)});
                    break;
                }
            }
    }
    // Node of lattice point (i, j), 0 when the mesh has none there.
    int32_t lattice(int32_t i, int32_t j) const {
        auto it = lattice_.find({i, j});
        return it == lattice_.end() ? 0 : it->second;
    }
    int32_t lattice_nx() const { return 2 * nx_; }
    int32_t lattice_ny() const { return 2 * ny_; }

    // Prescribes DOF kind k at node n: status -1 and the value in V2.
    static void fix(int32_t k, int32_t n, float v) {
        const int32_t i = core::dof_index(k, n);
        core::IPU(i) = -1;
        core::V2(i) = v;
    }
    // Status code and V1 value (a boundary coefficient for codes above 20).
    static void code(int32_t k, int32_t n, int32_t c, float v1) {
        const int32_t i = core::dof_index(k, n);
        core::IPU(i) = c;
        core::V1(i) = v1;
    }
    static float& value(int32_t set, int32_t k, int32_t n) {
        return core::value_set(set, core::dof_index(k, n));
    }
    // Value set `to` := set `from` for kind k at every node.
    static void copy(int32_t from, int32_t to, int32_t k) {
        for (int32_t n = 1; n <= core::ND; ++n) value(to, k, n) = value(from, k, n);
    }

    // Assembles and solves phase a into V2 (mode 0), or runs a post-processing pass.
    static felib::FrontStatus run(int32_t mode, int32_t a, const RoutineFn& routine) {
        auto elmat = [&](int32_t md, int32_t ie, int32_t, int32_t neqe, int32_t nne, double* es,
                         double* er) { routine(md, ie, neqe, nne, es, er); };
        if (mode == 0)
            felib::FMFRIN(a, core::EDOF, &core::IUE(1), &core::LUE(1), &core::MUE(1), core::NE,
                          core::ND);
        return felib::FMFRON(mode, a, core::EDOF, &core::IPU(1), &core::V2(1), core::NE, 1.0e-7f, 0,
                             0, elmat);
    }
    // As the solver program's load step leaves it: free DOFs start without a load.
    static void solve(int32_t a, const RoutineFn& routine) {
        for (int32_t k = 1; k <= core::kDofSlots; ++k)
            for (int32_t n = 1; n <= core::ND; ++n)
                if (const int32_t i = core::dof_index(k, n); i && core::IPU(i) >= 0)
                    core::V2(i) = 0.0f;
        ASSERT_EQ(run(0, a, routine), felib::kFrontSolved);
    }

  private:
    std::map<std::pair<int32_t, int32_t>, int32_t> lattice_;
    int32_t nx_ = 0, ny_ = 0;
};

// Element routine of the concentration form bound to its phase.
inline RoutineFn with_phase(int32_t a, void (*fn)(int32_t, int32_t, int32_t, int32_t, int32_t,
                                                  double*, double*)) {
    return [a, fn](int32_t md, int32_t ie, int32_t neqe, int32_t nne, double* es, double* er) {
        fn(a, md, ie, neqe, nne, es, er);
    };
}

} // namespace korvid::solver::testing
