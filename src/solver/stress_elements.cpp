// Stress-phase element routines: frames and pipes in space and in the plane, plane trusses,
// axisymmetric shells and plane elasticity.
#include "solver/stress_elements.hpp"

#include "felib/shape_plane.hpp"
#include "solver/element_data.hpp"
#include "solver/element_registry.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::solver {

using namespace core;

namespace {

// Column-stored square matrix entry (i, j), 1-based.
struct Mat {
    double* a;
    int32_t ld;
    double& operator()(int32_t i, int32_t j) const { return a[(i - 1) + ld * (j - 1)]; }
};

void zero(double* ESTIF, double* ERHS, int32_t NEQE) {
    if (NEQE <= 0) return;
    std::fill_n(ESTIF, size_t(NEQE) * size_t(NEQE), 0.0);
    std::fill_n(ERHS, size_t(NEQE), 0.0);
}

// Copies the upper triangle of an n x n matrix onto the lower one.
void mirror_upper(Mat k, int32_t n) {
    for (int32_t j = 1; j <= n; ++j)
        for (int32_t i = j + 1; i <= n; ++i) k(i, j) = k(j, i);
}

// Transpose of the n x n matrix t into tt.
void transpose(const double* t, double* tt, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) tt[j + n * i] = t[i + n * j];
}

struct Coords {
    double x = 0, y = 0, z = 0;
};
Coords coords(int32_t n) {
    if (n < 1) return {};
    return {XND(n), YND(n), ZND(n)};
}

// End nodes and coordinates of a two-node element that has `expected` equations; an element
// with another layout contributes nothing (zeros in mode 0) and gives false.
struct Ends {
    int32_t n1, n2;
    Coords p1, p2;
};
bool two_node_element(int32_t expected, int32_t MODE, int32_t IE, int32_t NEQE, double* ESTIF,
                      double* ERHS, Ends& ends) {
    if (NEQE != expected) {
        if (MODE == 0) zero(ESTIF, ERHS, NEQE);
        return false;
    }
    ends.n1 = element_node(IE, 1);
    ends.n2 = element_node(IE, 2);
    ends.p1 = coords(ends.n1);
    ends.p2 = coords(ends.n2);
    return true;
}

// Material and real constants of a stress element.
struct Section {
    double E, nu, alpha;          // EX, MI, Alfa
    double t, D, q, te, area, jz; // HH, DD, PE, TE, AREA, JZ
};
Section section_data(int32_t ie) {
    const int32_t m = mpgroup_of(ie), r = rcgroup_of(ie);
    return {MPTAB(m, kMpEX), MPTAB(m, kMpMI), MPTAB(m, kMpALFA), RCTAB(r, kRcHH), RCTAB(r, kRcDD),
            RCTAB(r, kRcPE), RCTAB(r, kRcTE), RCTAB(r, kRcAREA), RCTAB(r, kRcJZ)};
}

double tube_area(double D, double t) { return 3.14158 * D * t; }
double tube_inertia(double D, double t) {
    const double o = D + 2.0 * t;
    return 3.14159 * (o * o * o * o - D * D * D * D) * 0.015625;
}

// Area and second moment of a frame member: a PIPE section is the thin-walled tube (with
// substitutes for a missing wall or diameter), other members take AREA and JZ.
void frame_section(int32_t ie, bool pipe, Section& s, double& A, double& I) {
    if (pipe) {
        if (s.t <= 1.0E-6) {
            fio::write_fmt(kLogUnit, "(' ERROR wall thickness too small in el.',I4)", ie);
            s.t = 0.001;
        }
        if (s.D <= 1.0E-6) {
            fio::write_fmt(kLogUnit, "(' ERROR diam.of pipe too small in el.',I4)", ie);
            s.D = 0.001;
        }
        A = tube_area(s.D, s.t);
        I = tube_inertia(s.D, s.t);
        return;
    }
    A = std::fabs(s.area);
    if (A == 0.0) {
        fio::write_fmt(kLogUnit, "(' ERROR zero cross-section in element',I4)", ie);
        A = tube_area(s.D, s.t);
    }
    I = s.jz;
    if (s.jz <= 1.0E-10) I = tube_inertia(s.D, s.t);
}

// Equivalent axial nodal loads of the free thermal expansion and, for a pipe, of the axial
// contraction that the pressure causes through the Poisson ratio: into the axial entries a1
// (node 1) and a2 (node 2) of the local load vector. A heated member pushes its ends apart.
// Temperatures are those the thermal phase computed in this step, measured from the stress-free
// temperature TE; without a thermal phase the nodes have no computed temperature and the
// member carries no thermal load.
void axial_loads(const Section& s, bool pipe, double A, double temp1, double temp2, double pres1,
                 double pres2, double& a1, double& a2) {
    a1 = a2 = 0.0;
    if (PHASEIT(3) >= 1) {
        a1 = -(temp1 - s.te) * s.alpha * A * s.E;
        a2 = (temp2 - s.te) * s.alpha * A * s.E;
    }
    if (pipe && s.t > 0.0) {
        a1 = a1 + s.nu * pres1 * s.D * A / (2.0 * s.t);
        a2 = a2 - s.nu * pres2 * s.D * A / (2.0 * s.t);
    }
}

// The global matrix and load of a frame: W = K T, ESTIF = T' W, ERHS = T' F.
void to_global(int32_t n, const double* t, double* ESTIF, double* ERHS, const double* f,
               double* w) {
    double tt[144], k[144];
    std::copy_n(ESTIF, n * n, k);
    transpose(t, tt, n);
    MXMUL(k, t, w, n, n, n);
    MXMUL(tt, w, ESTIF, n, n, n);
    MXMUL(tt, f, ERHS, n, n, 1);
}

// End forces at node 1 of a frame: ERHS := the displacements in V2 (kinds[] of node 1, then of
// node 2), R = W u, F(k) := R(k) - F(k) for node 1's n / 2 entries: the force the node exerts
// on the member is the elastic force less the member's own equivalent load.
void end_forces(int32_t n, const int32_t* kinds, int32_t n1, int32_t n2, const double* W,
                double* ERHS, double* F) {
    const int32_t h = n / 2;
    for (int32_t j = 0; j < h; ++j) {
        ERHS[j] = node_value(2, kinds[j], n1);
        ERHS[h + j] = node_value(2, kinds[j], n2);
    }
    double r[12];
    MXMUL(W, ERHS, r, n, n, 1);
    for (int32_t j = 0; j < h; ++j) F[j] = r[j] - F[j];
}

void zero_length(const char* name, int32_t MODE, int32_t IE, int32_t NEQE, double* ESTIF,
                 double* ERHS) {
    fio::write_list(kLogUnit, std::string(" ERROR ") + name + " element", IE,
                    " is of a zero length");
    // Nothing of another element may reach the system through the arrays.
    if (MODE == 0) zero(ESTIF, ERHS, NEQE);
}

// Material matrix factors of plane stress (0) or plane strain (1); false for other switches.
bool elasticity(int32_t stress, double E, double nu, double& a, double& n, double& f) {
    if (stress == 0) {
        a = E / (1.0 - nu * nu);
        n = nu;
        f = (1.0 - nu) * 0.5;
        return true;
    }
    if (stress == 1) {
        a = (1.0 - nu) * E / ((1.0 + nu) * (1.0 - 2.0 * nu));
        n = nu / (1.0 - nu);
        f = (1.0 - 2.0 * nu) / ((1.0 - nu) * 2.0);
        return true;
    }
    return false;
}

// Adds w Bt D B for the nodes' derivatives b = dN/dx, c = dN/dy.
void add_btdb(Mat k, int32_t nne, const double* b, const double* c, double a, double n, double f,
              double w) {
    for (int32_t i = 1; i <= nne; ++i) {
        const double bi = b[i - 1], ci = c[i - 1];
        for (int32_t j = 1; j <= nne; ++j) {
            const double bj = b[j - 1], cj = c[j - 1];
            k(2 * i - 1, 2 * j - 1) += a * (bi * bj + f * ci * cj) * w;
            k(2 * i, 2 * j) += a * (ci * cj + f * bi * bj) * w;
            k(2 * i - 1, 2 * j) += a * (n * bi * cj + f * ci * bj) * w;
            k(2 * i, 2 * j - 1) += a * (n * ci * bj + f * bi * cj) * w;
        }
    }
}

// Strain (eps_x, eps_y, gamma_xy) of nodal displacements u, v with derivatives b, c.
void add_strain(int32_t nne, const double* b, const double* c, const double* u, const double* v,
                double* eps) {
    for (int32_t i = 0; i < nne; ++i) {
        eps[0] += b[i] * u[i];
        eps[1] += c[i] * v[i];
        eps[2] += c[i] * u[i] + b[i] * v[i];
    }
}

constexpr double kGauss2 = 0.57735;

} // namespace

void MXMUL(const double* A, const double* B, double* C, int32_t N, int32_t K, int32_t M) {
    if (N <= 0) return;
    for (int32_t j = 0; j < M; ++j)
        for (int32_t i = 0; i < N; ++i) {
            double s = 0.0;
            for (int32_t l = 0; l < K; ++l) s += double(A[i + N * l]) * double(B[l + K * j]);
            C[i + N * j] = double(s);
        }
}

void PIPE3D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    (void)NNE;
    Ends ends;
    if (!two_node_element(12, MODE, IE, NEQE, ESTIF, ERHS, ends)) return;
    const int32_t n1 = ends.n1, n2 = ends.n2;
    const Coords p1 = ends.p1, p2 = ends.p2;
    const double L = std::sqrt((p1.y - p2.y) * (p1.y - p2.y) + (p1.x - p2.x) * (p1.x - p2.x) +
                               (p1.z - p2.z) * (p1.z - p2.z));
    if (!(L > 0.0)) return zero_length("PIPE3D", MODE, IE, NEQE, ESTIF, ERHS);
    const double cx = (p2.x - p1.x) / L, cy = (p2.y - p1.y) / L, cz = (p2.z - p1.z) / L;
    const double w = std::sqrt(cx * cx + cz * cz);

    // Rotation: the same 3 x 3 block on the four diagonal blocks; local = T global.
    double R[3][3];
    if (w != 0.0) {
        const double r[3][3] = {
            {cx, cy, cz}, {-cx * cy / w, w, -cy * cz / w}, {-cz / w, 0, cx / w}};
        std::copy(&r[0][0], &r[0][0] + 9, &R[0][0]);
    } else { // a member parallel to the Y axis
        const double r[3][3] = {{0, cy, 0}, {-cy, 0, 0}, {0, 0, 1}};
        std::copy(&r[0][0], &r[0][0] + 9, &R[0][0]);
    }
    double T[144] = {};
    const Mat t{T, 12};
    for (int32_t b = 0; b < 4; ++b)
        for (int32_t i = 1; i <= 3; ++i)
            for (int32_t j = 1; j <= 3; ++j) t(3 * b + i, 3 * b + j) = R[i - 1][j - 1];

    const bool pipe = element_kind(IE) == kPIPE3D;
    Section s = section_data(IE);
    double A = 0, I = 0;
    frame_section(IE, pipe, s, A, I);
    const double G = s.E / ((s.nu + 1.0) * 2.0), J = 2.0 * I;

    const double temp1 = node_value(3, kTEMP, n1), temp2 = node_value(3, kTEMP, n2);
    const double pres1 = node_value(3, kPRES, n1), pres2 = node_value(3, kPRES, n2);
    double F[12] = {};
    axial_loads(s, pipe, A, temp1, temp2, pres1, pres2, F[0], F[6]);
    F[1] = F[7] = -0.5 * s.q * L;

    zero(ESTIF, ERHS, NEQE);
    const Mat k{ESTIF, 12};
    const double a = s.E * A / L, kt = G * J / L;
    const double b1 = s.E * I / L, b2 = s.E * I / (L * L), b3 = s.E * I / (L * L * L);
    k(1, 1) = a, k(1, 7) = -a, k(7, 7) = a;
    k(2, 2) = 12 * b3, k(2, 6) = 6 * b2, k(2, 8) = -12 * b3, k(2, 12) = 6 * b2;
    k(6, 6) = 4 * b1, k(6, 8) = -6 * b2, k(6, 12) = 2 * b1;
    k(8, 8) = 12 * b3, k(8, 12) = -6 * b2, k(12, 12) = 4 * b1;
    k(3, 3) = 12 * b3, k(3, 5) = -6 * b2, k(3, 9) = -12 * b3, k(3, 11) = -6 * b2;
    k(5, 5) = 4 * b1, k(5, 9) = 6 * b2, k(5, 11) = 2 * b1;
    k(9, 9) = 12 * b3, k(9, 11) = 6 * b2, k(11, 11) = 4 * b1;
    k(4, 4) = kt, k(4, 10) = -kt, k(10, 10) = kt;
    mirror_upper(k, 12);
    double W[144];
    to_global(12, T, ESTIF, ERHS, F, W);
    if (MODE == 0) return;

    // End forces at node 1: N, Qy, Qz, Mt, My, Mz.
    static const int32_t kinds[6] = {kUX, kUY, kUZ, kRX, kRY, kRZ};
    end_forces(12, kinds, n1, n2, W, ERHS, F);
    const double Mb = std::sqrt(F[4] * F[4] + F[5] * F[5]);
    const double Q = std::sqrt(F[1] * F[1] + F[2] * F[2]);
    const double Mt = F[3];
    const int32_t kind = element_kind(IE);
    put_epar(IE, kind, kENA, F[0]);
    put_epar(IE, kind, kEMA, Mb);
    put_epar(IE, kind, kEMB, Mt);
    put_epar(IE, kind, kEQZ, Q);
    if (!pipe) return;
    const double Aw = s.D * 3.141 * s.t;
    const double taum = 2.0 * Mt / (3.141 * s.D * s.D * s.t);
    const double tauq = Q / Aw;
    const double st = (pres1 + pres2) * s.D / (4.0 * s.t);
    const double sx = std::fabs(Mb * s.D / (2.0 * I)) + std::fabs(F[0] / Aw);
    fio::write_list(fio::kConsole, " TAUM,TAUQ,ST,SX", taum, tauq, st, sx);
    put_epar(IE, kind, kENB, st);
    put_epar(IE, kind, kEMISE,
             std::sqrt(0.5 * (sx * sx + st * st + (st - sx) * (st - sx) +
                              6.0 * (taum * taum + tauq * tauq))));
}

void PIPE2D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    (void)NNE;
    fio::write_list(fio::kConsole, " BEAM 2D IE=", IE, " NL=", NEQE);
    Ends ends;
    if (!two_node_element(6, MODE, IE, NEQE, ESTIF, ERHS, ends)) return;
    const int32_t n1 = ends.n1, n2 = ends.n2;
    const Coords p1 = ends.p1, p2 = ends.p2;
    const double L = std::sqrt((p1.y - p2.y) * (p1.y - p2.y) + (p1.x - p2.x) * (p1.x - p2.x));
    if (!(L > 0.0)) return zero_length("PIPE2D", MODE, IE, NEQE, ESTIF, ERHS);
    const double c = (p2.x - p1.x) / L, sn = (p2.y - p1.y) / L;
    double T[36] = {};
    const Mat t{T, 6};
    for (int32_t b = 0; b < 2; ++b) {
        t(3 * b + 1, 3 * b + 1) = c, t(3 * b + 1, 3 * b + 2) = sn;
        t(3 * b + 2, 3 * b + 1) = -sn, t(3 * b + 2, 3 * b + 2) = c;
        t(3 * b + 3, 3 * b + 3) = 1;
    }

    const int32_t kind = element_kind(IE);
    const bool pipe = kind == kPIPE2D;
    Section s = section_data(IE);
    double A = 0, I = 0;
    frame_section(IE, pipe, s, A, I);
    const double pres1 = node_value(3, kPRES, n1), pres2 = node_value(3, kPRES, n2);
    double F[6] = {};
    if (kind == kCSTR || kind == kPUMP) {
        // Vessels and pumps as stiff members without loads.
        if (A <= 0.0) A = s.D > 0.0 ? s.D * s.D * 3.141 * 0.25 : L * L;
        if (s.E <= 0.0) s.E = 2.0E11;
        if (I <= 0.0) I = 1.0;
        fio::write_fmt(kLogUnit, "(10X,'PUMP-BEAM Area=',E10.3,' E=',E10.3,' Jz=',E10.3)", A, s.E,
                       I);
    } else {
        axial_loads(s, pipe, A, node_value(3, kTEMP, n1), node_value(3, kTEMP, n2), pres1, pres2,
                    F[0], F[3]);
        F[1] = F[4] = -0.5 * s.q * L;
    }

    zero(ESTIF, ERHS, NEQE);
    const Mat k{ESTIF, 6};
    const double a = s.E * A / L;
    const double b1 = s.E * I / L, b2 = s.E * I / (L * L), b3 = s.E * I / (L * L * L);
    k(1, 1) = a, k(1, 4) = -a, k(4, 4) = a;
    k(2, 2) = 12 * b3, k(2, 3) = 6 * b2, k(2, 5) = -12 * b3, k(2, 6) = 6 * b2;
    k(3, 3) = 4 * b1, k(3, 5) = -6 * b2, k(3, 6) = 2 * b1;
    k(5, 5) = 12 * b3, k(5, 6) = -6 * b2, k(6, 6) = 4 * b1;
    mirror_upper(k, 6);
    double W[36];
    to_global(6, T, ESTIF, ERHS, F, W);
    if (MODE == 0) return;

    static const int32_t kinds[3] = {kUX, kUY, kRZ};
    end_forces(6, kinds, n1, n2, W, ERHS, F);
    fio::write_list(fio::kConsole, " BEFORE EPAR...");
    put_epar(IE, kind, kENA, F[0]);
    put_epar(IE, kind, kEQZ, F[1]);
    put_epar(IE, kind, kEMA, F[2]);
    if (!pipe) return;
    const double Aw = s.D * 3.141 * s.t;
    const double tau = F[1] / Aw;
    const double sb = std::fabs(F[2] * s.D / (2.0 * I));
    const double sx = std::fabs(F[0] / Aw) + sb;
    const double sh = (pres1 + pres2) * s.D / (4.0 * s.t);
    put_epar(IE, kind, kENB, sh);
    put_epar(IE, kind, kEMISE,
             std::sqrt(0.5 * (sx * sx + sh * sh + (sh - sx) * (sh - sx) + 6.0 * tau * tau)));
}

void TRUS2D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    (void)NNE;
    Ends ends;
    if (!two_node_element(4, MODE, IE, NEQE, ESTIF, ERHS, ends)) return;
    const int32_t n1 = ends.n1, n2 = ends.n2;
    const Coords p1 = ends.p1, p2 = ends.p2;
    const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
    const double l02 = dx * dx + dy * dy, l0 = std::sqrt(l02);
    const Section s = section_data(IE);
    double A = std::fabs(s.area);
    if (A == 0.0) A = s.D * s.D * 3.14159 * 0.25;
    const double du = double(node_value(4, kUX, n2)) - node_value(4, kUX, n1);
    const double dv = double(node_value(4, kUY, n2)) - node_value(4, kUY, n1);
    const double DX = dx + du, DY = dy + dv;
    const double L = std::sqrt(DX * DX + DY * DY);
    if (!(l0 > 0.0) || !(L > 0.0)) return zero_length("TRUS2D", MODE, IE, NEQE, ESTIF, ERHS);
    const double c = double(DX / L), sn = double(DY / L);
    const double e = double((dx * du + dy * dv) / l02);
    const double gx = double((dx + 0.5 * du - 0.5 * dx * e) / l02);
    const double gy = double((dy + 0.5 * dv - 0.5 * dy * e) / l02);
    if (MODE != 0) {
        put_epar(IE, element_kind(IE), kENA, double(s.E * (L - l0) / l0));
        return;
    }
    const double ae = A * s.E;
    const double kxc = gx * c * ae, kyc = gy * c * ae, kxs = gx * sn * ae, kys = gy * sn * ae;
    const double rows[4][4] = {{kxc, kyc, -kxc, -kyc},
                               {kxs, kys, -kxs, -kys},
                               {-kxc, -kyc, kxc, kyc},
                               {-kxs, -kys, kxs, kys}};
    const Mat k{ESTIF, 4};
    for (int32_t i = 1; i <= 4; ++i)
        for (int32_t j = 1; j <= 4; ++j) k(i, j) = rows[i - 1][j - 1];
    std::fill_n(ERHS, 4, 0.0);
}

void SHELAX(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    (void)NNE;
    Ends ends;
    if (!two_node_element(6, MODE, IE, NEQE, ESTIF, ERHS, ends)) return;
    const int32_t n1 = ends.n1, n2 = ends.n2;
    const Coords p1 = ends.p1, p2 = ends.p2;
    const Section sec = section_data(IE);
    const double E = sec.E, nu = sec.nu, t = sec.t, p = sec.q;
    const double C = E * t / (1.0 - nu * nu), Cn = nu * C;
    const double Db = t * t * C / 12.0, Dn = nu * Db;
    const double Gs = 5.0 * E * t / (12.0 * (1.0 + nu));
    const double L = std::sqrt((p1.y - p2.y) * (p1.y - p2.y) + (p1.x - p2.x) * (p1.x - p2.x));
    const double r = (p1.y + p2.y) / 2.0;
    // A ring of no length or of no radius has no stiffness to give.
    if (!(L > 0.0) || r == 0.0) return zero_length("SHELAX", MODE, IE, NEQE, ESTIF, ERHS);
    const double c = (p2.x - p1.x) / L, s = (p2.y - p1.y) / L;

    if (MODE == 0) {
        zero(ESTIF, ERHS, NEQE);
        const Mat k{ESTIF, 6};
        const double P = C * c * c + Gs * s * s, Q = s * s * C + c * c * Gs;
        const double m = (C - Gs) * s, n = L * Cn / (2.0 * r), h = Gs * L / 4.0;
        k(1, 1) = k(4, 4) = P * r / L;
        k(1, 4) = -P * r / L;
        k(1, 2) = (m - n) * c * r / L;
        k(2, 4) = -(m - n) * c * r / L;
        k(4, 5) = (m + n) * c * r / L;
        k(1, 5) = -(m + n) * c * r / L;
        k(1, 3) = k(1, 6) = -r * s * Gs / 2.0;
        k(3, 4) = k(4, 6) = r * s * Gs / 2.0;
        k(2, 3) = k(2, 6) = c * r * Gs / 2.0;
        k(3, 5) = k(5, 6) = -c * r * Gs / 2.0;
        const double ring = L * C / (4.0 * r * r);
        k(2, 2) = (Q / L + ring - s * Cn / r) * r;
        k(5, 5) = (Q / L + ring + s * Cn / r) * r;
        k(2, 5) = L * C / (4.0 * r) - r * Q / L;
        const double bend = s * s * L * Db / (4.0 * r * r);
        k(3, 3) = (Db / L + h + bend - s * Dn / r) * r;
        k(6, 6) = (Db / L + h + bend + s * Dn / r) * r;
        k(3, 6) = (bend - Db / L + h) * r;
        mirror_upper(k, 6);
        const double f = p * L * 0.125;
        ERHS[0] = -f * s * (3.0 * p1.y + p2.y);
        ERHS[1] = f * c * (3.0 * p1.y + p2.y);
        ERHS[3] = -f * s * (p1.y + 3.0 * p2.y);
        ERHS[4] = f * c * (p1.y + 3.0 * p2.y);
        return;
    }
    auto u = [&](int32_t kind, int32_t n) { return node_value(2, kind, n); };
    const double du = u(kUX, n2) - u(kUX, n1), dv = u(kUY, n2) - u(kUY, n1);
    const double sv = u(kUY, n1) + u(kUY, n2);
    const double dr = u(kRZ, n2) - u(kRZ, n1), sr = u(kRZ, n1) + u(kRZ, n2);
    const int32_t kind = element_kind(IE);
    put_epar(IE, kind, kENA, c * C * du / L + s * C * dv / L + Cn * sv / (2.0 * r));
    put_epar(IE, kind, kENB, C * sv / (2.0 * r) + c * Cn * du / L + s * Cn * dv / L);
    put_epar(IE, kind, kEMA, s * Dn * sr / (2.0 * r) + Db * dr / L);
    put_epar(IE, kind, kEMB, s * Db * sr / (2.0 * r) + Dn * dr / L);
    put_epar(IE, kind, kEQZ, s * Gs * du / L + c * Gs * dv / L + Gs * sr * 0.5);
}

void ELAS2D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    const Section sec = section_data(IE);
    double a = 0, n = 0, f = 0;
    const int32_t stress = EGTAB(egroup_of(IE), kEgStress);
    // Neither plane stress nor plane strain, or not the element's two DOFs per node.
    if (!elasticity(stress, sec.E, sec.nu, a, n, f) || NNE < 1 || NNE > 8 || NEQE != 2 * NNE) {
        if (MODE == 0) zero(ESTIF, ERHS, NEQE);
        return;
    }
    double X[8] = {}, Y[8] = {};
    for (int32_t i = 1; i <= NNE; ++i) {
        const Coords p = coords(element_node(IE, i));
        X[i - 1] = p.x;
        Y[i - 1] = p.y;
    }
    // Derivatives b = dN/dx, c = dN/dy of the triangle, or at the Gauss points of the
    // quadrilaterals, with their weights.
    double b[4][8] = {}, c[4][8] = {}, wt[4] = {};
    int32_t points = 0;
    if (NNE == 3) {
        const double det = X[0] * (Y[1] - Y[2]) + X[1] * (Y[2] - Y[0]) + X[2] * (Y[0] - Y[1]);
        b[0][0] = (Y[1] - Y[2]) / det, c[0][0] = (X[2] - X[1]) / det;
        b[0][1] = (Y[2] - Y[0]) / det, c[0][1] = (X[0] - X[2]) / det;
        b[0][2] = (Y[0] - Y[1]) / det, c[0][2] = (X[1] - X[0]) / det;
        wt[0] = std::fabs(det) / 2.0; // numbered clockwise, its area is still positive
        points = 1;
    } else if (NNE == 4 || NNE == 8) {
        double shf[9];
        for (double xi : {-kGauss2, kGauss2})
            for (double eta : {-kGauss2, kGauss2}) {
                double det = 0.0;
                felib::FDFQ(NNE, X, Y, xi, eta, shf, b[points], c[points], det);
                wt[points++] = std::fabs(det);
            }
    }

    if (MODE == 0) {
        zero(ESTIF, ERHS, NEQE);
        for (int32_t g = 0; g < points; ++g)
            add_btdb(Mat{ESTIF, NEQE}, NNE, b[g], c[g], a, n, f, wt[g]);
        return;
    }
    double u[8], v[8];
    for (int32_t i = 0; i < NNE; ++i) {
        u[i] = ERHS[2 * i];
        v[i] = ERHS[2 * i + 1];
    }
    double eps[3] = {};
    for (int32_t g = 0; g < points; ++g) add_strain(NNE, b[g], c[g], u, v, eps);
    if (points > 1)
        for (double& e : eps) e /= double(points);
    const double D[9] = {a, a * n, 0, a * n, a, 0, 0, 0, a * f};
    double sig[3];
    MXMUL(D, eps, sig, 3, 3, 1);
    const int32_t kind = element_kind(IE);
    put_epar(IE, kind, kESXX, sig[0]);
    put_epar(IE, kind, kESYY, sig[1]);
    put_epar(IE, kind, kESXY, sig[2]);
    put_epar(IE, kind, kEMISE,
             std::sqrt((sig[0] - sig[1]) * (sig[0] - sig[1]) + sig[1] * sig[1] + sig[0] * sig[0] +
                       6.0 * sig[2] * sig[2]) /
                 3.0);
}

void install_structural_elements() {
    register_element("PIPE3D", PIPE3D);
    register_element("PIPE2D", PIPE2D);
    register_element("TRUS2D", TRUS2D);
    register_element("SHELAX", SHELAX);
    register_element("ELAS2D", ELAS2D);
}

} // namespace korvid::solver
