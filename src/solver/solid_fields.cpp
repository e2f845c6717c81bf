// THER3D, CONC3D and ELEC3D: temperature, concentrations and electric potential of SOLID
// elements (tetrahedra of 4 nodes, bricks of 8 and 20), with upwinded convection, sources,
// a theta time step and heat transfer on brick faces.
#include "core/particles.hpp"
#include "core/user_functions.hpp"
#include "felib/shape_solid.hpp"
#include "platform/fio/units.hpp"
#include "solver/field_elements.hpp"
#include "solver/field_support.hpp"
#include "solver/theta_method.hpp"
#include "solver/upwinding.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

// Largest node count, and also the column stride of every local matrix: entry (i, j) sits at i +
// N20 * j even for 4 or 8 nodes, and theta_assemble is handed the same stride.
constexpr int32_t N20 = 20;

// Brick faces as node positions: corners, then the midside nodes in the same order around.
constexpr int32_t kFaces[6][8] = {
    {1, 2, 3, 4, 9, 10, 11, 12},  {5, 6, 7, 8, 13, 14, 15, 16}, {1, 2, 6, 5, 9, 18, 13, 17},
    {2, 3, 7, 6, 10, 19, 14, 18}, {3, 4, 8, 7, 11, 20, 15, 19}, {4, 1, 5, 8, 12, 17, 16, 20},
};

// Progress on the console every thousandth element.
template <class... T> void progress(int32_t ie, std::string_view format, const T&... v) {
    if (ie % 1000 == 0) (void)fio::write_fmt(fio::kConsole, format, ie, v...);
}

// Heat transfer on the brick faces whose every node is a transfer node.
void transfer_faces(const Element& e, const Rule& rule, const bool* flag, const double* alpha,
                    double* K, double* F) {
    // Tetrahedra get no transfer terms, since kFaces describes bricks only.
    if (e.nne == 4) return;
    // An 8-node brick reads just the four corners that open each row of kFaces; a 20-node brick
    // reads the midside nodes as well.
    const int32_t nf = e.nne == 8 ? 4 : 8;
    const double te = rc_const(e, kRcTE);
    for (const auto& face : kFaces) {
        bool transfer = true;
        // The table counts nodes from 1 and the arrays from 0, hence the - 1. A single node
        // without a coefficient rules out the whole face.
        for (int32_t m = 0; m < nf; ++m) transfer = transfer && flag[face[m] - 1];
        if (!transfer) continue;
        double fx[8], fy[8], fz[8];
        for (int32_t m = 0; m < nf; ++m) {
            fx[m] = e.x[face[m] - 1];
            fy[m] = e.y[face[m] - 1];
            fz[m] = e.z[face[m] - 1];
        }
        for (int32_t a = 0; a < rule.per_dir; ++a)
            for (int32_t b = 0; b < rule.per_dir; ++b) {
                double N[8] = {}, dx[8] = {}, dy[8] = {}, dz[8] = {};
                double xp = 0.0, yp = 0.0, zp = 0.0, det = 0.0;
                felib::FDFQ3(nf, fx, fy, fz, rule.xg[a], rule.xg[b], xp, yp, zp, N, dx, dy, dz,
                             det);
                const double dA = det * rule.wg[a] * rule.wg[b];
                double al = 0.0;
                // The coefficient is interpolated from the nodes, so it may vary over the face.
                for (int32_t m = 0; m < nf; ++m) al += N[m] * alpha[face[m] - 1];
                for (int32_t m = 0; m < nf; ++m) {
                    const int32_t pm = face[m] - 1;
                    // The flux al * (TE - T) is split: the known TE part loads F, the part with
                    // the unknown T goes into K. With N = 0.25, al = 10, dA = 0.04 and TE = 300, F
                    // gains 30; the row of K gains 0.1 in total, which at T = 300 on all nodes
                    // balances it.
                    F[pm] += te * N[m] * al * dA;
                    for (int32_t q = 0; q < nf; ++q)
                        K[pm + N20 * (face[q] - 1)] += N[m] * N[q] * al * dA;
                }
            }
    }
}

// Mode 0 of THER3D (thermal) and CONC3D (phase a).
void assemble(const Element& e, bool thermal, int32_t a, const ElementSystem& sys) {
    const int32_t n = e.nne;
    const ConcPhase ph = conc_phase(a);
    const int32_t dof = thermal ? kTEMP : ph.dof;
    double Tc[N20], old[N20], Vp[N20], vx[N20], vy[N20], vz[N20], alpha[N20] = {};
    bool flag[N20] = {};
    for (int32_t i = 0; i < n; ++i) {
        const int32_t nd = e.node[i];
        // The thermal phase takes the temperature from set 4, the relaxed iterate, so that its
        // properties follow the iterations; concentrations take it from set 3, the accepted
        // values. The time step below starts from set 3 in both cases.
        Tc[i] = nodal(thermal ? 4 : 3, kTEMP, nd);
        old[i] = nodal(3, dof, nd);
        // A negative old concentration, say -0.002 from an undershoot, would be carried on by the
        // time step, so it enters as 0. Temperatures may be negative and are left alone.
        if (!thermal && old[i] < 0.0) old[i] = 0.0;
        Vp[i] = nodal(3, kVOLT, nd);
        vx[i] = nodal(3, kVX, nd);
        vy[i] = nodal(3, kVY, nd);
        vz[i] = nodal(3, kVZ, nd);
        if (thermal) flag[i] = transfer_coefficient(kTEMP, nd, alpha[i]);
    }
    // Rate functions can read the concentrations through these model words. They are set once per
    // element, to its means, whereas TEMP is renewed at every integration point.
    if (!thermal) {
        double c[N20];
        const int32_t kinds[3] = {kCN, kCD, kCA};
        double means[3];
        for (int32_t k = 0; k < 3; ++k) {
            for (int32_t i = 0; i < n; ++i) c[i] = nodal(4, kinds[k], e.node[i]);
            means[k] = mean_of(c, n);
        }
        CN = means[0], CD = means[1], CA = means[2];
    }
    const double mean[3] = {mean_of(vx, n), mean_of(vy, n), mean_of(vz, n)};
    const double ext[3] = {extent_of(e.x, n), extent_of(e.y, n), extent_of(e.z, n)};
    // Direction and length for the upwinding come once per element from the mean velocity; the
    // convection terms use the velocity interpolated at each point.
    const Streamline sl = streamline(mean, ext, 3);

    const int32_t heat = eg_param(e, kEgHeat);
    const int32_t src = eg_param(e, ph.source), sink = eg_param(e, ph.sink);
    double K[N20 * N20] = {}, C[N20 * N20] = {}, F[N20] = {};
    Rule rule;
    solid_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        solid_shape(n, e.x, e.y, e.z, rule.r[g], rule.s[g], rule.t[g], sh);
        const double dV = sh.det * rule.w[g];
        // Must precede the material and CURFUN calls below: properties and sources given by
        // functions may read TEMP and would otherwise see the previous point's temperature.
        TEMP = dot(sh.N, Tc, n);
        const double up = dot(sh.N, vx, n), vp = dot(sh.N, vy, n), wp = dot(sh.N, vz, n);
        double diff, capacity, kr = 0.0, S = 0.0;
        if (thermal) {
            const double x = dot(sh.N, e.x, n), y = dot(sh.N, e.y, n), z = dot(sh.N, e.z, n);
            // The sign of the field does not matter here, because only its square is used.
            const double ex = dot(sh.Nx, Vp, n), ey = dot(sh.Ny, Vp, n), ez = dot(sh.Nz, Vp, n);
            double kx = material(e, core::kMpKX), cp = material(e, core::kMpCP);
            double dens = material(e, core::kMpDENS), kappa = material(e, core::kMpKAPPA);
            double visc = 0.0;
            // Replaces the element's properties where the point lies inside a particle, so it has
            // to run after they are looked up and before diff, capacity and S are formed from
            // them.
            particle_material(x, y, z, visc, dens, cp, kx, kappa);
            diff = kx;
            capacity = dens * cp;
            // Joule heat per volume: kappa = 2 with a potential gradient of (3, 4, 0) gives 2 * 25
            // = 50.
            S = kappa * (ex * ex + ey * ey + ez * ez);
            if (heat != 0) S += core::CURFUN(heat);
        } else {
            diff = material(e, ph.diff);
            kr = material(e, ph.react);
            // A capacity of 1 lets concentrations share the convection and time terms written for
            // heat.
            capacity = 1.0;
        }
        // While tau stays 0, W equals N and the weighting is plain Galerkin. The first argument
        // below is the cell Peclet number: speed 0.1, h 0.02, capacity 1000 and diff 0.5 give 2.
        double tau = 0.0;
        if (CONV != 0 && UPW != 0)
            tau = upwind_tau(sl.speed * sl.h * capacity / (2.0 * diff), sl, 0.01, false);
        // The sink function adds to the material's reaction rate, so it is a rate per unit of
        // concentration, not an amount: 0.2 and 0.3 make s = 0.5.
        const double s = (!thermal && sink != 0) ? kr + core::CURFUN(sink) : kr;
        const double q = (!thermal && src != 0) ? core::CURFUN(src) : 0.0;
        double W[N20];
        for (int32_t i = 0; i < n; ++i)
            W[i] = sh.N[i] + tau * (up * sh.Nx[i] + vp * sh.Ny[i] + wp * sh.Nz[i]);
        for (int32_t i = 0; i < n; ++i) {
            // OHMI switches the whole of S, the heat function included, not just the Joule part.
            if (thermal && OHMI != 0) F[i] += W[i] * dV * S;
            if (!thermal) F[i] += q * sh.N[i] * dV;
            for (int32_t j = 0; j < n; ++j) {
                const int32_t ij = i + N20 * j;
                K[ij] +=
                    diff * dV * (sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j] + sh.Nz[i] * sh.Nz[j]);
                // This term makes K unsymmetric, as i carries the weight and j the gradient.
                if (CONV != 0)
                    K[ij] += capacity * dV * W[i] * (up * sh.Nx[j] + vp * sh.Ny[j] + wp * sh.Nz[j]);
                // The loss is proportional to the unknown concentration, so it belongs in the
                // matrix and not in F.
                if (!thermal && OHMI != 0) K[ij] += s * dV * W[i] * sh.N[j];
                C[ij] += capacity * dV * sh.N[i] * sh.N[j];
            }
        }
    }
    // Added before theta_assemble, so that the face terms go through the time scheme together with
    // the volume terms.
    if (thermal) transfer_faces(e, rule, flag, alpha, K, F);
    theta_assemble(eg_param(e, core::kEgTrans), n, N20, K, C, F, old, sys);
}

// Electrical conductivity at a point of the element: its material's, or a particle's when the
// point lies inside one.
double conductivity_at(const Element& e, const Shape& sh) {
    // The caller sets TEMP for the point first, since the conductivity may depend on it. The
    // zeroed properties only fill the argument list; kappa alone is kept.
    const int32_t n = e.nne;
    double kappa = material(e, core::kMpKAPPA), visc = 0.0, dens = 0.0, cp = 0.0, kx = 0.0;
    particle_material(dot(sh.N, e.x, n), dot(sh.N, e.y, n), dot(sh.N, e.z, n), visc, dens, cp, kx,
                      kappa);
    return kappa;
}

// Heat that the element's sources produce with the solved temperatures, as the element
// assembles them (none while OHMI is 0); the model word TEMP stays as it was.
double solid_source_heat(const Element& e, const double* T) {
    if (OHMI == 0) return 0.0;
    const int32_t n = e.nne, heat = eg_param(e, kEgHeat);
    double Vp[N20];
    for (int32_t i = 0; i < n; ++i) Vp[i] = nodal(3, kVOLT, e.node[i]);
    const double saved = TEMP;
    double q = 0.0;
    Rule rule;
    solid_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        solid_shape(n, e.x, e.y, e.z, rule.r[g], rule.s[g], rule.t[g], sh);
        TEMP = dot(sh.N, T, n);
        const double ex = dot(sh.Nx, Vp, n), ey = dot(sh.Ny, Vp, n), ez = dot(sh.Nz, Vp, n);
        const double kappa = conductivity_at(e, sh);
        double S = kappa * (ex * ex + ey * ey + ez * ez);
        if (heat != 0) S += core::CURFUN(heat);
        q += S * sh.det * rule.w[g];
    }
    TEMP = saved;
    return q;
}

// Heat produced and the temperature gradient at the element centre.
void ther3d_post(const Element& e) {
    double T[N20];
    // Set 2 is the solution the solver has just written, not the relaxed iterate that assembly
    // used.
    for (int32_t i = 0; i < e.nne; ++i) T[i] = nodal(2, kTEMP, e.node[i]);
    // Each element adds its share, so the total is right only if POWERT is reset before the pass
    // over the elements.
    POWERT = POWERT + solid_source_heat(e, T);
    Shape sh;
    // 0.3333 as stored, not 1/3.
    const double c = e.nne == 4 ? 0.3333 : 0.0;
    solid_shape(e.nne, e.x, e.y, e.z, c, c, c, sh);
    put_epar(e, kETX, dot(sh.Nx, T, e.nne), true, true);
    put_epar(e, kETY, dot(sh.Ny, T, e.nne), true, true);
    put_epar(e, kETZ, dot(sh.Nz, T, e.nne), true, true);
}

} // namespace

void THER3D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    if (MODE == 0)
        progress(IE, "(' Element',I6,' NL=',I2,' S/T=',I1,' Gauss=',I1,' Source=',I1)", NEQE,
                 eg_param(e, core::kEgTrans), eg_param(e, core::kEgGauss), eg_param(e, kEgHeat));
    // An element of unsupported shape must still hand zeros to the solver in assembly, or whatever
    // the arrays held would be added to the system.
    if (!solid_form(e.nne)) {
        if (MODE == 0) sys.clear();
        return;
    }
    if (MODE == 0)
        assemble(e, true, 0, sys);
    else
        ther3d_post(e);
}

void CONC3D(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS) {
    // Concentrations have no postprocessing: any other mode leaves the arrays untouched.
    if (MODE != 0) return;
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    progress(IE, "(' Element',I6,' NL=',I2,' S/T=',I1,' Gauss=',I1)", NEQE,
             eg_param(e, core::kEgTrans), eg_param(e, core::kEgGauss));
    if (!solid_form(e.nne))
        sys.clear();
    else
        assemble(e, false, A, sys);
}

// Assembles the conduction matrix in mode 0 and sums the dissipated power in positive modes, with
// one integration loop for both so that they use the same conductivity. Temperatures are
// interpolated into TEMP at each point before the conductivity is taken there. Negative modes do
// nothing.
void ELEC3D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE < 0) return;
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    progress(IE, "(' Element',I6,' NL=',I2,' Gauss=',I1)", NEQE, eg_param(e, core::kEgGauss));
    // sys.add accumulates straight into the element matrix, so it is cleared first; doing this
    // before the shape check makes an unsupported element contribute zeros.
    if (MODE == 0) sys.clear();
    if (!solid_form(e.nne)) return;
    const int32_t n = e.nne;
    double T[N20], V[N20];
    for (int32_t i = 0; i < n; ++i) {
        // The potential is solved before the temperature within a time step, so the conductivity
        // follows the temperatures accepted earlier.
        T[i] = nodal(3, kTEMP, e.node[i]);
        V[i] = nodal(4, kVOLT, e.node[i]);
    }
    double power = 0.0;
    Rule rule;
    solid_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        solid_shape(n, e.x, e.y, e.z, rule.r[g], rule.s[g], rule.t[g], sh);
        TEMP = dot(sh.N, T, n);
        const double kappa = conductivity_at(e, sh);
        const double wk = sh.det * rule.w[g] * kappa;
        if (MODE == 0) {
            // Row and column numbers of sys.add start at 1, unlike the local arrays.
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < n; ++j)
                    sys.add(i + 1, j + 1,
                            wk * (sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j] + sh.Nz[i] * sh.Nz[j]));
        } else {
            const double ex = dot(sh.Nx, V, n), ey = dot(sh.Ny, V, n), ez = dot(sh.Nz, V, n);
            // wk already holds the conductivity and the volume weight: wk = 0.5 with a gradient of
            // (2, 0, 0) adds 2.
            power += wk * (ex * ex + ey * ey + ez * ez);
        }
    }
    if (MODE > 0) POWERE = POWERE + power;
}

} // namespace korvid::solver
