#!/usr/bin/python3
"""Same-mesh references of the lid-driven cavity at Re = 100 for the FLOW2D formulations,
computed independently of KORVID on the mesh kvd made.

Reads the model text the test wrote (see tests/e2e-examples/same_mesh.py, whose model reader,
shape functions and solver it uses) and solves on its 6-node triangles, in double precision
with a sparse direct solver, each formulation's own equations:

  penalty      mu (grad u, grad w) + lam (div u, div w) + rho (a.grad u, w) = 0, a the previous
               iterate (Picard from rest), iterated until the velocities change by less than
               1e-8 of their largest magnitude, or 3e-13 lam where that is more: the equations'
               own rounding leaves changes of about 5e-10 with lam 1E4, growing with lam to
               about 1e-6 with lam 1E7 (the penalty's terms exceed the viscous ones by lam / mu);
  dissipation  the second derivatives of the integral of 2 mu (exx^2 + eyy^2 + 2 exy^2) +
               lam (div v)^2 + (rho / 2)|v|^2 (least dissipation; linear);
  uvp          velocity and pressure on Taylor-Hood triangles (same_mesh.py's steady flow);
  kinetic      least kinetic energy under continuity, the pressure its multiplier, the
               coupling scaled by the time step (linear); also the residual of kvd's solution
               in these equations, |K x - F| / (|K| |x|), maximum norms over the free rows.

  psiomega     vorticity and stream function, the two orders of a node's equations (care=0, 1),
               convected by the element's mean velocity (Picard from rest).
  stream       the stream function alone on the nine-function cubic triangle (PS and its two
               derivatives at each corner), the rate-of-strain viscous term and the convection
               of the Laplacian by the linear interpolation of the nodal velocities PSY, -PSX of
               the previous iterate; implicit Euler steps of dt from rest with the kinetic term
               rho (grad psi, grad w), or with dt=0 the steady equations (Picard to round-off).

The rule is the symmetric 7-point one of degree 5 (gauss=7) or the 6-point one of degree 4.
Writes "field <kind> <name> <count>" blocks and "value <name> <value>" lines.
Usage: flow_re100_reference.py CASE MODEL.txt OUT.txt [mu=..] [rho=..] [lam=..] [gauss=..]
"""
import math
import os
import sys

import numpy as np
import scipy.sparse as sp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e-examples"))
import same_mesh as sm  # noqa: E402

OMG, PS, PSX, PSY = 13, 14, 15, 16

# The symmetric 7-point rule of degree 5: (L1, L2, weight), weights summing to 1.
_A = (6 - math.sqrt(15)) / 21
_B = (6 + math.sqrt(15)) / 21
_WA = (155 - math.sqrt(15)) / 1200
_WB = (155 + math.sqrt(15)) / 1200
RULE_7 = [(1 / 3, 1 / 3, 9 / 40),
          (_A, _A, _WA), (1 - 2 * _A, _A, _WA), (_A, 1 - 2 * _A, _WA),
          (_B, _B, _WB), (1 - 2 * _B, _B, _WB), (_B, 1 - 2 * _B, _WB)]


def points(xy, rule=RULE_7):
    for l1, l2, w in rule:
        N, dr, ds = sm.triangle_shapes(6, l1, l2)
        nx, ny, det = sm.mapped(xy, N, dr, ds)
        yield N, nx, ny, w * abs(det) / 2


def geometry(m, rule):
    """Connectivity and, element by element and point by point, N, dN/dx, dN/dy and the weight
    times the area, for the 6-node triangles of the model."""
    conn = np.array([nodes for *_, nodes in m.elements])
    if conn.ndim != 2 or conn.shape[1] != 6:
        raise SystemExit("the reference takes 6-node triangles only")
    geo = [list(points(m.xy[nodes], rule)) for nodes in conn]
    return (conn,) + tuple(np.array([[p[k] for p in e] for e in geo]) for k in range(4))


def velocity_solve(m, conn, A11, A12, A21, A22):
    """The blocks (element, i, j) summed into the VX, VY equations of nodes i, j (unknowns
    interleaved, VX of node n at 2n) and solved with the prescribed velocities; both
    velocities interleaved."""
    nd = len(m.xy)
    index = np.empty((len(conn), 12), int)
    index[:, 0::2], index[:, 1::2] = 2 * conn, 2 * conn + 1
    Ae = np.zeros((len(conn), 12, 12))
    Ae[:, 0::2, 0::2], Ae[:, 0::2, 1::2] = A11, A12
    Ae[:, 1::2, 0::2], Ae[:, 1::2, 1::2] = A21, A22
    A = sp.csr_matrix((Ae.ravel(), (np.repeat(index, 12, axis=1).ravel(),
                                    np.tile(index, 12).ravel())), shape=(2 * nd, 2 * nd))
    fixed, values = np.zeros(2 * nd, bool), np.zeros(2 * nd)
    for kind, offset in ((sm.VX, 0), (sm.VY, 1)):
        f, v = m.prescribed(kind)
        fixed[offset::2], values[offset::2] = f, v
    return sm.solve_with(A, np.zeros(2 * nd), fixed, values)


def velocities(x):
    return {sm.VX: ("VX", x[0::2]), sm.VY: ("VY", x[1::2])}


def penalty(m, mu=0.01, rho=1.0, lam=1e4, gauss=7):
    """The steady Navier-Stokes equations by a penalty on the divergence, the convective
    velocity the previous iterate (Picard) from rest."""
    conn, N, NX, NY, dA = geometry(m, RULE_7 if gauss == 7 else sm.TRIANGLE_RULE_6)
    xx = np.einsum("eg,egi,egj->eij", dA, NX, NX)
    yy = np.einsum("eg,egi,egj->eij", dA, NY, NY)
    xy = np.einsum("eg,egi,egj->eij", dA, NX, NY)
    x = np.zeros(2 * len(m.xy))
    for it in range(1, 201):
        u, v = x[0::2][conn], x[1::2][conn]
        a = np.einsum("egi,ei->eg", N, u)[:, :, None] * NX + \
            np.einsum("egi,ei->eg", N, v)[:, :, None] * NY
        C = rho * np.einsum("eg,egi,egj->eij", dA, N, a)
        new = velocity_solve(m, conn, C + mu * (xx + yy) + lam * xx, lam * xy,
                             lam * xy.transpose(0, 2, 1), C + mu * (xx + yy) + lam * yy)
        change = np.abs(new - x).max()
        x = new
        if change < max(1e-8, 3e-13 * lam) * np.abs(x).max():
            break
    else:
        raise SystemExit("the Picard iteration did not settle")
    return velocities(x), {"iterations": it}


def dissipation(m, mu=0.01, rho=1.0, lam=1.0, gauss=6):
    """Least dissipation: the second derivatives of the integral of 2 mu (exx^2 + eyy^2 +
    2 exy^2) + lam (div v)^2 + (rho / 2)|v|^2; no convection, a linear system."""
    conn, N, NX, NY, dA = geometry(m, RULE_7 if gauss == 7 else sm.TRIANGLE_RULE_6)
    xx = np.einsum("eg,egi,egj->eij", dA, NX, NX)
    yy = np.einsum("eg,egi,egj->eij", dA, NY, NY)
    xy = np.einsum("eg,egi,egj->eij", dA, NX, NY)
    nn = np.einsum("eg,egi,egj->eij", dA, N, N)
    a = 4 * mu + 2 * lam
    yx = xy.transpose(0, 2, 1)
    x = velocity_solve(m, conn, a * xx + 2 * mu * yy + rho * nn, 2 * (mu * yx + lam * xy),
                       2 * (mu * xy + lam * yx), a * yy + 2 * mu * xx + rho * nn)
    return velocities(x), {}


def uvp(m, mu=0.01, rho=1.0):
    """Velocity and pressure on Taylor-Hood triangles, the 6-point rule, the convective term
    with streamline upwinding: same_mesh.py's steady flow."""
    u, v, p = sm.steady_flow(m, mu, rho)
    return {sm.VX: ("VX", u), sm.VY: ("VY", v)}, {}


def kinetic(m, dt=1.0):
    """Least kinetic energy under continuity: velocity rows 2 (N_i, v) - dt (p, grad N_i) = 0,
    pressure (linear on the corners) rows dt (M_k, div v) = 0; linear, the 6-point rule."""
    nd = len(m.xy)
    conn, N, NX, NY, dA = geometry(m, sm.TRIANGLE_RULE_6)
    corners = np.unique(conn[:, :3])
    pindex = np.full(nd, -1)
    pindex[corners] = 2 * nd + np.arange(len(corners))
    n = 2 * nd + len(corners)
    P = np.array([[l1, l2, 1 - l1 - l2] for l1, l2, _ in sm.TRIANGLE_RULE_6])
    A = 2 * np.einsum("eg,egi,egj->eij", dA, N, N)
    Bx = -dt * np.einsum("eg,egi,gk->eik", dA, NX, P)
    By = -dt * np.einsum("eg,egi,gk->eik", dA, NY, P)
    K = sm.Assembly(n)
    for e, nodes in enumerate(conn):
        index = np.concatenate([2 * nodes, 2 * nodes + 1, pindex[nodes[:3]]])
        Ke = np.zeros((15, 15))
        Ke[:6, :6] = Ke[6:12, 6:12] = A[e]
        Ke[:6, 12:], Ke[6:12, 12:] = Bx[e], By[e]
        Ke[12:, :6], Ke[12:, 6:12] = Bx[e].T, By[e].T
        K.add(index, Ke)
    fixed, values = np.zeros(n, bool), np.zeros(n)
    for kind, offset in ((sm.VX, 0), (sm.VY, 1)):
        f, v = m.prescribed(kind)
        fixed[offset : 2 * nd : 2], values[offset : 2 * nd : 2] = f, v
    f, v = m.prescribed(sm.PRES)
    fixed[pindex[corners]], values[pindex[corners]] = f[corners], v[corners]
    K = K.matrix()
    x = sm.solve_with(K, np.zeros(n), fixed, values)
    # The velocity of a closed cavity is poorly determined by these equations near the corner
    # that holds the pressure: two solutions of residuals near single-precision rounding differ
    # there by 0.06. What kvd's solution can be held to is its residual in them.
    kvd = np.concatenate([np.ravel(np.column_stack([m.dof[sm.VX][2], m.dof[sm.VY][2]])),
                          m.dof[sm.PRES][2][corners]])
    free = ~fixed
    r = (K @ kvd)[free]
    size = abs(K[free]).sum(axis=1).max() * np.abs(kvd).max()
    return velocities(x[: 2 * nd]), {"residual": np.abs(r).max() / size}


def psiomega(m, mu=0.01, rho=1.0, care=0.0, gauss=7):
    """Vorticity OMG and stream function PS on 6-node triangles, steady, no upwinding: the
    transport rows mu (grad N_i, grad OMG) + rho (N_i, a.grad OMG) = 0, a the element's mean
    velocity (dPS/dy, -dPS/dx) of the previous iterate (Picard from rest), and the kinematic
    rows (N_i, OMG) + (grad N_i, grad PS) = 0. A node's OMG row carries the transport equation
    and its PS row the kinematic one (care=0), or the other way round (care=1); the row of a
    prescribed DOF is dropped, so the order decides which equation holds where only PS is
    prescribed. Iterated until OMG and PS change by less than 1e-10 of their largest
    magnitudes."""
    conn, N, NX, NY, dA = geometry(m, RULE_7 if gauss == 7 else sm.TRIANGLE_RULE_6)
    nd = len(m.xy)
    G = np.einsum("eg,egi,egj->eij", dA, NX, NX) + np.einsum("eg,egi,egj->eij", dA, NY, NY)
    NN = np.einsum("eg,egi,egj->eij", dA, N, N)
    area = dA.sum(axis=1)
    index = np.empty((len(conn), 12), int)
    index[:, 0::2], index[:, 1::2] = 2 * conn, 2 * conn + 1
    rows, cols = np.repeat(index, 12, axis=1).ravel(), np.tile(index, 12).ravel()
    fixed, values = np.zeros(2 * nd, bool), np.zeros(2 * nd)
    for kind, offset in ((OMG, 0), (PS, 1)):
        f, v = m.prescribed(kind)
        fixed[offset::2], values[offset::2] = f, v
    t, k = (1, 0) if care else (0, 1)  # row offsets of the transport and kinematic equations
    x = np.zeros(2 * nd)
    for it in range(1, 301):
        psi = x[1::2][conn]
        U = np.einsum("eg,egi,ei->e", dA, NY, psi) / area
        V = -np.einsum("eg,egi,ei->e", dA, NX, psi) / area
        c = U[:, None, None] * NX + V[:, None, None] * NY
        MA = mu * G + rho * np.einsum("eg,egi,egj->eij", dA, N, c)
        Ae = np.zeros((len(conn), 12, 12))
        Ae[:, t::2, 0::2] = MA
        Ae[:, k::2, 0::2], Ae[:, k::2, 1::2] = NN, G
        A = sp.csr_matrix((Ae.ravel(), (rows, cols)), shape=(2 * nd, 2 * nd))
        new = sm.solve_with(A, np.zeros(2 * nd), fixed, values)
        change = max(np.abs(new[j::2] - x[j::2]).max() / max(np.abs(new[j::2]).max(), 1e-30)
                     for j in (0, 1))
        x = new
        if change < 1e-10:
            break
    else:
        raise SystemExit("the Picard iteration did not settle")
    return {OMG: ("OMG", x[0::2]), PS: ("PS", x[1::2])}, {"iterations": it}


# ----------------------------------------------------------------------------------------------
# The nine-function cubic triangle: per corner i (j, k the other two, P = L1 L2 L3) the value
# function L_i^2 (3 - 2 L_i) + 2 P and the derivative functions (X_j - X_i)(L_i^2 L_j + P/2) +
# (X_k - X_i)(L_i^2 L_k + P/2) and the same with Y. Held as polynomials in the area coordinates
# (exponent triple -> coefficient) and differentiated exactly; the area coordinates being linear
# in x and y, the chain rule with their constant gradients gives the x, y derivatives.

def _poly_add(*terms):
    out = {}
    for coef, poly in terms:
        for e, c in poly.items():
            out[e] = out.get(e, 0.0) + coef * c
    return out


def _mono(e):
    return {tuple(e): 1.0}


def _poly_diff(poly, a):
    out = {}
    for e, c in poly.items():
        if e[a]:
            f = list(e)
            f[a] -= 1
            out[tuple(f)] = out.get(tuple(f), 0.0) + c * e[a]
    return out


def _poly_at(poly, L):
    return sum(c * L[0] ** e[0] * L[1] ** e[1] * L[2] ** e[2] for e, c in poly.items())


def cubic_polys(xy):
    """The nine functions of the triangle with corners xy (3 x 2), as polynomials in L1, L2, L3,
    ordered value, x-derivative, y-derivative of corners 1, 2, 3."""
    P = _mono((1, 1, 1))
    polys = []
    for i in range(3):
        j, k = (i + 1) % 3, (i + 2) % 3
        sq = [0, 0, 0]
        sq[i] = 2
        cu = [0, 0, 0]
        cu[i] = 3
        sqj, sqk = list(sq), list(sq)
        sqj[j] += 1
        sqk[k] += 1
        polys.append(_poly_add((3.0, _mono(sq)), (-2.0, _mono(cu)), (2.0, P)))
        for d in (0, 1):
            polys.append(_poly_add((xy[j, d] - xy[i, d], _mono(sqj)), ((xy[j, d] - xy[i, d]) / 2, P),
                                   (xy[k, d] - xy[i, d], _mono(sqk)), ((xy[k, d] - xy[i, d]) / 2, P)))
    return polys


def cubic_shapes(xys, Ls):
    """N, Nx, Ny, Nxx, Nyy, Nxy (elements x points x 6 x 9) of the triangles with corners xys
    (elements x 3 x 2) at the area coordinates Ls (points x 3), and their areas."""
    polys = [cubic_polys(xy) for xy in xys]
    monos = sorted({e for ps in polys for p in ps for e in p})
    C = np.array([[[p.get(e, 0.0) for e in monos] for p in ps] for ps in polys])
    # Each monomial's value, gradient and Hessian in L at each point.
    d1 = [[_poly_diff(_mono(e), a) for a in range(3)] for e in monos]
    val = np.array([[_poly_at(_mono(e), L) for e in monos] for L in Ls])
    grd = np.array([[[_poly_at(d, L) for d in de] for de in d1] for L in Ls])
    hes = np.array([[[[_poly_at(_poly_diff(d, b), L) for b in range(3)] for d in de] for de in d1]
                    for L in Ls])
    M = np.concatenate([xys.transpose(0, 2, 1), np.ones((len(xys), 1, 3))], axis=1)
    G = np.linalg.inv(M)[:, :, :2]  # dL_a/dx, dL_a/dy of each element
    out = np.empty((len(xys), len(Ls), 6, 9))
    out[:, :, 0] = np.einsum("enm,gm->egn", C, val)
    out[:, :, 1:3] = np.einsum("enm,gma,ead->egdn", C, grd, G, optimize=True)
    second = np.einsum("enm,gmab,ead,ebf->egdfn", C, hes, G, G, optimize=True)
    out[:, :, 3], out[:, :, 4], out[:, :, 5] = second[:, :, 0, 0], second[:, :, 1, 1], second[:, :, 0, 1]
    return out, np.abs(np.linalg.det(M)) / 2


def check_cubic(xy):
    """The functions' defining properties on one triangle: at each corner the value function of
    that corner is 1 and the rest 0, the derivative functions have value 0 and the unit gradient
    of their own direction at their own corner, 0 elsewhere."""
    corners = cubic_shapes(xy[None], np.eye(3))[0][0]
    for c in range(3):
        S = corners[c]
        want = np.zeros((3, 9))
        for d in range(3):
            want[d, 3 * c + d] = 1.0
        if np.abs(S[:3] - want).max() > 1e-9:
            raise SystemExit("the cubic triangle's functions miss their corner values")
    # and they hold every quadratic: its values and derivatives at the corners reproduce it,
    # with its second derivatives, anywhere in the triangle.
    f = lambda x, y: np.array([1 + 2 * x - y + x * x - 3 * x * y + 0.5 * y * y,
                               2 + 2 * x - 3 * y, -1 - 3 * x + y, 2.0, 1.0, -3.0])
    P = np.concatenate([f(*p)[:3] for p in xy])
    Ls = np.array([(0.2, 0.3, 0.5), (0.6, 0.1, 0.3)])
    for L, S in zip(Ls, cubic_shapes(xy[None], Ls)[0][0]):
        if np.abs(S @ P - f(*(L @ xy))).max() > 1e-9:
            raise SystemExit("the cubic triangle's functions miss a quadratic")


def stream(m, mu=0.01, rho=1.0, dt=0.0, steps=1):
    """The stream function alone on the cubic triangles (3-node elements, PS, PSX, PSY at each
    node): per element and point of the 7-point rule, with c_i = u Nx_i + v Ny_i,
      A_ij = mu [(Nxx_i - Nyy_i)(Nxx_j - Nyy_j) + 4 Nxy_i Nxy_j] + rho c_i (Nxx_j + Nyy_j),
      B_ij = rho (Nx_i Nx_j + Ny_i Ny_j),
    u, v the linear interpolation of the nodal velocities PSY, -PSX of the previous iterate
    (Picard); each step (dt A + B) P = B P0 from rest, or A P = 0 with dt=0. Iterated until the
    three fields change by less than 1e-11 of their largest magnitudes."""
    conn = np.array([nodes for *_, nodes in m.elements])
    if conn.ndim != 2 or conn.shape[1] != 3:
        raise SystemExit("the reference takes 3-node triangles only")
    check_cubic(m.xy[conn[0]])
    ne, nd = len(conn), len(m.xy)
    Lq = np.array([(l1, l2, 1 - l1 - l2) for l1, l2, _ in RULE_7])
    W = np.array([w for *_, w in RULE_7])
    S, area = cubic_shapes(m.xy[conn], Lq)
    dA = area[:, None] * W
    N, NX, NY, NXX, NYY, NXY = (S[:, :, r] for r in range(6))
    V = mu * (np.einsum("eg,egi,egj->eij", dA, NXX - NYY, NXX - NYY) +
              4 * np.einsum("eg,egi,egj->eij", dA, NXY, NXY))
    B = rho * (np.einsum("eg,egi,egj->eij", dA, NX, NX) + np.einsum("eg,egi,egj->eij", dA, NY, NY))
    index = (3 * conn[:, :, None] + np.arange(3)).reshape(ne, 9)
    rows, cols = np.repeat(index, 9, axis=1).ravel(), np.tile(index, 9).ravel()
    fixed, values = np.zeros(3 * nd, bool), np.zeros(3 * nd)
    for kind, offset in ((PS, 0), (PSX, 1), (PSY, 2)):
        f, v = m.prescribed(kind)
        fixed[offset::3], values[offset::3] = f, v
    x = np.zeros(3 * nd)
    total = 0
    for _ in range(max(int(steps), 1)):
        old = x.copy()
        for it in range(1, 301):
            u, v = x[2::3][conn] @ Lq.T, -x[1::3][conn] @ Lq.T
            c = u[:, :, None] * NX + v[:, :, None] * NY
            A = V + rho * np.matmul((dA[:, :, None] * c).transpose(0, 2, 1), NXX + NYY)
            if dt > 0:
                Ke, Fe = dt * A + B, np.matmul(B, old[index][:, :, None])[:, :, 0]
            else:
                Ke, Fe = A, np.zeros((ne, 9))
            K = sp.csr_matrix((Ke.ravel(), (rows, cols)), shape=(3 * nd, 3 * nd))
            F = np.bincount(index.ravel(), Fe.ravel(), minlength=3 * nd)
            new = sm.solve_with(K, F, fixed, values)
            change = max(np.abs(new[j::3] - x[j::3]).max() / max(np.abs(new[j::3]).max(), 1e-30)
                         for j in range(3))
            x = new
            if change < 1e-11:
                break
        else:
            raise SystemExit("the Picard iteration did not settle")
        total += it
    return ({PS: ("PS", x[0::3]), PSX: ("PSX", x[1::3]), PSY: ("PSY", x[2::3])},
            {"iterations": total})


CASES = {"penalty": penalty, "dissipation": dissipation, "uvp": uvp, "kinetic": kinetic,
         "psiomega": psiomega, "stream": stream}


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in CASES:
        raise SystemExit("usage: flow_re100_reference.py {" + ",".join(CASES) +
                         "} MODEL.txt OUT.txt [name=number ...]")
    model = sm.Model(sys.argv[2])
    # The coordinates kvd computes with are single-precision numbers; the text holds each to
    # nine digits, whose nearest double is up to 3E-10 away from it. The penalty solution with
    # lam 1E7 moves by 1E-2 with such a shift: the mid-side nodes of the single-precision mesh
    # lie up to 1E-7 off their sides, so the divergence on the slightly curved elements is not
    # linear and the penalty holds it at every point of the rule, with a weight of lam times the
    # square of that curvature. Rounded back, they are the very numbers kvd uses.
    model.xy = model.xy.astype(np.float32).astype(np.float64)
    options = {k: float(v) for k, v in (a.split("=", 1) for a in sys.argv[4:])}
    fields, values = CASES[sys.argv[1]](model, **options)
    with open(sys.argv[3], "w") as out:
        for kind, (name, field) in fields.items():
            out.write(f"field {kind} {name} {len(field)}\n")
            out.write("\n".join(f"{v:.12g}" for v in field) + "\n")
        for name, v in values.items():
            out.write(f"value {name} {v:.12g}\n")


if __name__ == "__main__":
    main()
