#!/usr/bin/python3
"""Independent finite-element solutions of the worked examples on the mesh kvd made.

The test writes the model kvd solved (read back from $KALVEN.BIN) as text: the nodes, the
elements with their E-, MP- and RC-group numbers and node lists, and for every active DOF kind
the status code, the user value V1 and the solution V2 of each node.
This script solves the example's equations again on exactly those nodes and elements, in double
precision with a sparse direct solver, from the governing equations and textbook finite-element
forms:

  conduction, electric potential, convection-diffusion:  Galerkin on the 4-node bilinear
      quadrilateral (2 x 2 Gauss points) and the 3- and 6-node triangles (the 6-point rule,
      exact for them), the convective term weighted with streamline upwinding
      (W = N + tau u.grad N, tau = (coth Pe - 1/Pe) h / (2 |u|), Pe = |u| h / (2 D), h the
      element's extent along the mean nodal velocity, no upwinding for Pe <= 0.01), Robin
      conditions on the sides that lie on the model's boundary, the theta scheme with the
      consistent capacity matrix;
  plane laminar flow: the Taylor-Hood triangle (quadratic velocity, linear pressure), the
      6-point degree-4 triangle rule, the steady Navier-Stokes equations with the Laplacian form
      of the viscous term, the convective term weighted as above (Pe = |u| h rho / (2 mu)),
      solved by Picard iteration to round-off;
  creeping plane flow by a penalty on the divergence: the 8-node quadrilateral, both terms with
      2 x 2 Gauss points;
  plane stress: the 8-node serendipity quadrilateral with 2 x 2 Gauss points at +-0.57735, the
      plane elasticity element's own rule;
  plane frame: the Euler-Bernoulli beam with axial stiffness (exact cubic element).

The status codes say which values are prescribed (negative: V1 times the user function of that
number, 1 where the example defines none) and which are nodal loads (1..10: V1 likewise); codes
above 20 mark transfer (Robin) nodes with the coefficient V1. Writes, for the test to compare:
  field <DOF kind> <name> <node count>   then the reference value of every node ("nan": none)
  value <name> <value>                   a value the example shows with DISP
  residual <eta>                         for a linear case, the backward error of kvd's solution
Usage: same_mesh.py EXAMPLE MODEL.txt OUT.txt [name=number ...], the numbers the case's own
parameters (a road test's conductivity, source, LAMBDA, the point it shows).
"""
import math
import sys

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

TEMP, UX, UY, RZ, VOLT, VX, VY, PRES, CN = 1, 2, 3, 7, 8, 9, 10, 12, 21


class Model:
    """The model as the test wrote it; node numbers 0-based."""

    def __init__(self, path):
        with open(path) as f:
            words = f.read().split()
        pos = 0

        def take(n):
            nonlocal pos
            pos += n
            return words[pos - n : pos]

        head, nd = take(2)
        assert head == "nodes", "model file: no node table"
        nd = int(nd)
        self.xy = np.array(take(2 * nd), dtype=float).reshape(nd, 2)
        head, ne = take(2)
        assert head == "elements", "model file: no element table"
        self.elements = []  # (E-group, MP group, RC group, node array)
        for _ in range(int(ne)):
            eg, mp, rc, count = map(int, take(4))
            self.elements.append((eg, mp, rc, np.array(take(count), dtype=int) - 1))
        self.dof = {}  # kind -> (code, V1, V2)
        while pos < len(words):
            head, kind = take(2)
            assert head == "dof", "model file: unknown table " + head
            table = np.array(take(3 * nd), dtype=float).reshape(nd, 3)
            self.dof[int(kind)] = (table[:, 0].astype(int), table[:, 1], table[:, 2])

    def node_at(self, x, y):
        """The node the example's loops pick: the nearest, within |dx| + |dy| < 1E-4."""
        d = np.abs(self.xy[:, 0] - x) + np.abs(self.xy[:, 1] - y)
        nearest = int(np.argmin(d))
        if d[nearest] >= 1e-4:
            raise SystemExit(f"no node at ({x}, {y})")
        return nearest

    def prescribed(self, kind, functions=None):
        """Mask and values of the prescribed DOFs of a kind (status code below 0)."""
        code, v1, _ = self.dof[kind]
        fixed = code < 0
        value = np.where(fixed, v1, 0.0)
        for c, fn in (functions or {}).items():
            at = code == c
            value[at] = v1[at] * fn(self.xy[at, 0], self.xy[at, 1])
        return fixed, value

    def loads(self, kind):
        """Nodal loads of a kind (status codes 1..10, functions undefined: V1 itself)."""
        code, v1, _ = self.dof[kind]
        return np.where((code >= 1) & (code <= 10), v1, 0.0)


# ----------------------------------------------------------------------------------------------
# Shape functions and integration rules

QUAD_NODES = np.array([[-1, -1], [1, -1], [1, 1], [-1, 1], [0, -1], [1, 0], [0, 1], [-1, 0]], float)


def quad_shapes(n, r, s):
    """Values and local derivatives of the 4-node bilinear or 8-node serendipity quadrilateral
    (corners counter-clockwise, then the midpoints of sides 1-2, 2-3, 3-4, 4-1)."""
    ri, si = QUAD_NODES[:n, 0], QUAD_NODES[:n, 1]
    if n == 4:
        return ((1 + r * ri) * (1 + s * si) / 4, ri * (1 + s * si) / 4, si * (1 + r * ri) / 4)
    N, dr, ds = np.zeros(8), np.zeros(8), np.zeros(8)
    for i in range(8):
        a, b = r * ri[i], s * si[i]
        if i < 4:
            N[i] = (1 + a) * (1 + b) * (a + b - 1) / 4
            dr[i] = ri[i] * (1 + b) * (2 * a + b) / 4
            ds[i] = si[i] * (1 + a) * (2 * b + a) / 4
        elif ri[i] == 0:
            N[i] = (1 + b) * (1 - r * r) / 2
            dr[i] = -(1 + b) * r
            ds[i] = si[i] * (1 - r * r) / 2
        else:
            N[i] = (1 + a) * (1 - s * s) / 2
            dr[i] = ri[i] * (1 - s * s) / 2
            ds[i] = -(1 + a) * s
    return N, dr, ds


def triangle_shapes(n, l1, l2):
    """Values and derivatives with respect to (L1, L2) of the 3-node linear or 6-node quadratic
    triangle (corners at L1 = 1, L2 = 1, L3 = 1, then the midpoints of sides 1-2, 2-3, 3-1)."""
    L = np.array([l1, l2, 1 - l1 - l2])
    dL = np.array([[1, 0], [0, 1], [-1, -1]], float)  # d(L1, L2, L3)/d(l1, l2)
    if n == 3:
        return L, dL[:, 0], dL[:, 1]
    N = np.zeros(6)
    d = np.zeros((6, 2))
    for i in range(3):
        j = (i + 1) % 3
        N[i] = (2 * L[i] - 1) * L[i]
        d[i] = (4 * L[i] - 1) * dL[i]
        N[i + 3] = 4 * L[i] * L[j]
        d[i + 3] = 4 * (L[i] * dL[j] + L[j] * dL[i])
    return N, d[:, 0], d[:, 1]


def quad_rule(n):
    """n x n Gauss-Legendre points (r, s, weight) on the square [-1, 1]^2."""
    x, w = np.polynomial.legendre.leggauss(n)
    return [(x[i], x[j], w[i] * w[j]) for i in range(n) for j in range(n)]


# Dunavant's symmetric 6-point rule of degree 4 on the triangle: points (L1, L2), weights
# normalised to 1 (the integral is the sum of weight x f x area).
_A1, _B1, _W1 = 0.816847572980459, 0.091576213509771, 0.109951743655322
_A2, _B2, _W2 = 0.108103018168070, 0.445948490915965, 0.223381589678011
TRIANGLE_RULE_6 = [(_A1, _B1, _W1), (_B1, _A1, _W1), (_B1, _B1, _W1),
                   (_A2, _B2, _W2), (_B2, _A2, _W2), (_B2, _B2, _W2)]


def mapped(xy, N, dr, ds):
    """Global derivatives and the signed Jacobian determinant of the isoparametric map."""
    xr, yr = dr @ xy[:, 0], dr @ xy[:, 1]
    xs, ys = ds @ xy[:, 0], ds @ xy[:, 1]
    det = xr * ys - xs * yr
    return (ys * dr - yr * ds) / det, (xr * ds - xs * dr) / det, det


def element_points(xy, quad_points=None):
    """(N, dN/dx, dN/dy, x, y, integration weight) at the points of the element's rule: 2 x 2
    Gauss points on a quadrilateral (at +-quad_points with weights 1 where given), the 6-point
    rule on a triangle."""
    n = len(xy)
    if n in (4, 8):
        rule = quad_rule(2) if quad_points is None else \
            [(a, b, 1.0) for a in (-quad_points, quad_points) for b in (-quad_points, quad_points)]
        for r, s, w in rule:
            N, dr, ds = quad_shapes(n, r, s)
            nx, ny, det = mapped(xy, N, dr, ds)
            if det <= 0:
                raise SystemExit("a quadrilateral whose nodes do not run counter-clockwise")
            yield N, nx, ny, N @ xy[:, 0], N @ xy[:, 1], w * det
    elif n in (3, 6):
        for l1, l2, w in TRIANGLE_RULE_6:
            N, dr, ds = triangle_shapes(n, l1, l2)
            nx, ny, det = mapped(xy, N, dr, ds)
            yield N, nx, ny, N @ xy[:, 0], N @ xy[:, 1], w * abs(det) / 2
    else:
        raise SystemExit(f"no element of {n} nodes here")


def streamline_tau(xy, u, v, diffusivity):
    """Upwind parameter of an element (upwind factor 1): h its extent along the mean nodal
    velocity, signed."""
    ub, vb = np.mean(u), np.mean(v)
    speed = math.hypot(ub, vb)
    dx, dy = np.ptp(xy[:, 0]), np.ptp(xy[:, 1])
    h = (ub * dx + vb * dy) / speed if speed > 0 else math.hypot(dx, dy)
    pe = speed * h / (2 * diffusivity)
    if pe <= 0.01:
        return 0.0
    pe = min(pe, 50.0)
    return (1 / math.tanh(pe) - 1 / pe) * h / (2 * speed)


LAST_SYSTEM = {}


def solve_with(K, F, fixed, values):
    """K x = F with the prescribed entries of x given; the free ones solved for."""
    K = sp.csr_matrix(K)
    LAST_SYSTEM.update(K=K, F=F, free=~fixed)
    free = ~fixed
    x = np.where(fixed, values, 0.0)
    rhs = F[free] - K[free][:, fixed] @ x[fixed]
    x[free] = spla.spsolve(sp.csc_matrix(K[free][:, free]), rhs)
    return x


class Assembly:
    """Element matrices summed into one sparse matrix (entries in coordinate form)."""

    def __init__(self, n):
        self.n, self.rows, self.cols, self.vals = n, [], [], []

    def add(self, index, block):
        self.rows.append(np.repeat(index, len(index)))
        self.cols.append(np.tile(index, len(index)))
        self.vals.append(block.ravel())

    def matrix(self):
        if not self.vals:
            return sp.csr_matrix((self.n, self.n))
        return sp.csr_matrix((np.concatenate(self.vals),
                              (np.concatenate(self.rows), np.concatenate(self.cols))),
                             shape=(self.n, self.n))


# ----------------------------------------------------------------------------------------------
# Scalar fields: -div(k grad T) + c u.grad T = S, capacity c dT/dt, thickness t (the radius y
# for axisymmetric elements)

def scalar_matrices(m, conductivity, axisym=False, source=0.0, capacity=1.0, velocity=None):
    """Conduction-convection matrix K, capacity matrix C and load F over all elements.
    conductivity(MP group) gives k; velocity, when given, is the nodal (u, v)."""
    nd = len(m.xy)
    K, C = Assembly(nd), Assembly(nd)
    F = np.zeros(nd)
    for _, mp, _, nodes in m.elements:
        xy = m.xy[nodes]
        k = conductivity(mp)
        tau = 0.0
        if velocity is not None:
            ue, ve = velocity[0][nodes], velocity[1][nodes]
            tau = streamline_tau(xy, ue, ve, k / capacity)
        Ke = np.zeros((len(nodes), len(nodes)))
        Ce = np.zeros_like(Ke)
        Fe = np.zeros(len(nodes))
        for N, nx, ny, _, y, w in element_points(xy):
            dv = w * (y if axisym else 1.0)
            W = N
            Ke += dv * k * (np.outer(nx, nx) + np.outer(ny, ny))
            if velocity is not None:
                u, v = N @ ue, N @ ve
                W = N + tau * (u * nx + v * ny)
                Ke += dv * capacity * np.outer(W, u * nx + v * ny)
            Ce += dv * capacity * np.outer(N, N)
            Fe += dv * source * W
        K.add(nodes, Ke)
        C.add(nodes, Ce)
        F[nodes] += Fe
    return K.matrix(), C.matrix(), F


def element_sides(nodes):
    """The sides of a plane element as (end, end, midside or None): triangles of 3 or 6 nodes,
    quadrilaterals of 4 or 8 (corners counter-clockwise, then the midpoints of the sides)."""
    n = len(nodes)
    corners = 3 if n in (3, 6) else 4
    for i in range(corners):
        mid = nodes[corners + i] if n > corners else None
        yield nodes[i], nodes[(i + 1) % corners], mid


def robin_edges(m, kind, outside):
    """alpha (T - outside) on the element sides on the model's boundary (no other element has
    them) whose nodes are all transfer nodes (status code above 20, coefficient V1, which the
    edge interpolates) or held ones (below 0: a convecting face ends at a held corner, which
    takes the mean coefficient of the side's transfer nodes), one transfer node at least,
    thickness 1: matrix and load. The three-point Gauss rule, exact here."""
    code, v1, _ = m.dof[kind]
    nd = len(m.xy)
    count = {}
    for _, _, _, nodes in m.elements:
        for a, b, _ in element_sides(nodes):
            key = (min(a, b), max(a, b))
            count[key] = count.get(key, 0) + 1
    K = Assembly(nd)
    F = np.zeros(nd)
    g, gw = np.polynomial.legendre.leggauss(3)
    for _, _, _, nodes in m.elements:
        for a, b, mid in element_sides(nodes):
            side = [a, b] + ([mid] if mid is not None else [])
            transfer = [n for n in side if code[n] > 20]
            if count[(min(a, b), max(a, b))] != 1 or not transfer:
                continue
            if any(0 <= code[n] <= 20 for n in side):
                continue
            coeff = np.array([v1[n] if code[n] > 20 else np.mean(v1[transfer]) for n in side])
            side = np.array(side)
            Ke, Fe = np.zeros((len(side), len(side))), np.zeros(len(side))
            for s, w in zip(g, gw):
                if mid is None:
                    N, dN = np.array([(1 - s) / 2, (1 + s) / 2]), np.array([-0.5, 0.5])
                else:
                    N = np.array([-s * (1 - s) / 2, s * (1 + s) / 2, 1 - s * s])
                    dN = np.array([s - 0.5, s + 0.5, -2 * s])
                dl = w * np.linalg.norm(dN @ m.xy[side]) * (N @ coeff)
                Ke += dl * np.outer(N, N)
                Fe += dl * outside * N
            K.add(side, Ke)
            F[side] += Fe
    return K.matrix(), F


def gradient_at_centre(m, element, values):
    """(dT/dx, dT/dy) of a quadrilateral at its centre."""
    nodes = m.elements[element][3]
    N, dr, ds = quad_shapes(len(nodes), 0.0, 0.0)
    nx, ny, _ = mapped(m.xy[nodes], N, dr, ds)
    return nx @ values[nodes], ny @ values[nodes]


def heat_plane(m, k=1.0, source=1.0, outside=None, x=0.5, y=0.5):
    # k = 1, Q = 1 (function 1, sources on), the edges held at 0. A solve of the road's own
    # gives its conductivity, source, the outside temperature of its transfer edges and the
    # point it shows.
    K, _, F = scalar_matrices(m, lambda mp: k, source=source)
    if outside is not None:
        Kr, Fr = robin_edges(m, TEMP, outside)
        K, F = K + Kr, F + Fr
    T = solve_with(K, F, *m.prescribed(TEMP))
    return {TEMP: ("TEMP", T)}, {"T": T[m.node_at(x, y)]}


def heat_axisym(m):
    # k = 1, axisymmetric (the radius is y); the faces held at 100 and 0.
    K, _, F = scalar_matrices(m, lambda mp: 1.0, axisym=True)
    T = solve_with(K, F, *m.prescribed(TEMP))
    # The example's heat flow per metre: -2 pi k r dT/dr at the centre of element 1.
    _, dTdy = gradient_at_centre(m, 0, T)
    return {TEMP: ("TEMP", T)}, {"T": T[m.node_at(0, 0.15)],
                                 "Q": -2 * 3.14159265 * 1.0 * 0.1025 * dTdy}


def heat_layers(m):
    # MP group 1: k = 1, group 2: k = 0.2; the face x = 0.3 gives heat to TE = 20 through the
    # transfer coefficient of its nodes.
    K, _, F = scalar_matrices(m, lambda mp: {1: 1.0, 2: 0.2}[mp])
    Kr, Fr = robin_edges(m, TEMP, outside=20.0)
    T = solve_with(K + Kr, F + Fr, *m.prescribed(TEMP))
    return {TEMP: ("TEMP", T)}, {"A": T[m.node_at(0.1, 0)], "S": T[m.node_at(0.3, 0)]}


def heat_transient(m):
    # k = 1, rho c = 1; from 0 with the face x = 0 held at 1 from t = 0; six runs to t = 0.2 s.
    K, C, _ = scalar_matrices(m, lambda mp: 1.0)
    fixed, held = m.prescribed(TEMP)
    back = m.node_at(1, 0)
    values = {}
    for name, theta, dt, steps in (("A", 1, 0.01, 20), ("B", 1, 0.005, 40), ("C", 1, 0.0025, 80),
                                   ("D", 0.5, 0.02, 10), ("E", 0.5, 0.01, 20),
                                   ("F", 0.5, 0.005, 40)):
        T = np.where(fixed, held, 0.0)
        lhs = (C + theta * dt * K).tocsr()
        rhs = (C - (1 - theta) * dt * K).tocsr()
        for _ in range(steps):
            T = solve_with(lhs, rhs @ T, fixed, held)
        values[name] = T[back]
    return {TEMP: ("TEMP", T)}, values


def electric(m):
    # kappa = 2 S/m, depth HH = 0.5 m; the plates at 0 and 10 V. The Joule power is the
    # integral of kappa |grad V|^2 over the layer.
    K, _, F = scalar_matrices(m, lambda mp: 2.0)
    V = solve_with(K, F, *m.prescribed(VOLT))
    power = 0.0
    for _, _, _, nodes in m.elements:
        for _, nx, ny, _, _, w in element_points(m.xy[nodes]):
            power += w * 0.5 * 2.0 * ((nx @ V[nodes]) ** 2 + (ny @ V[nodes]) ** 2)
    return {VOLT: ("VOLT", V)}, {"P": power}


def concentration(m):
    # D = 0.01, plug flow u = 1, v = 0 (the initial values of VX); the inlet holds V1 times
    # function -2, the step of YY; upwinding on with factor 1 (the run settings kvd starts with).
    nd = len(m.xy)
    K, _, F = scalar_matrices(m, lambda mp: 0.01, velocity=(np.ones(nd), np.zeros(nd)))
    step = {-2: lambda x, y: (y < -1e-6) + 0.5 * (np.abs(y) < 1e-6)}
    c = solve_with(K, F, *m.prescribed(CN, step))
    return {CN: ("CN", c)}, {"A": c[m.node_at(1, -0.1)], "B": c[m.node_at(1, 0)],
                             "C": c[m.node_at(1, 0.1)]}


# ----------------------------------------------------------------------------------------------
# Plane laminar flow: -mu lap u + rho u.grad u + grad p = 0, div u = 0, Taylor-Hood triangles

def steady_flow(m, mu=1.0, rho=1.0):
    nd = len(m.xy)
    conn = np.array([nodes for *_, nodes in m.elements])
    if conn.ndim != 2 or conn.shape[1] != 6:
        raise SystemExit("the flow reference takes 6-node triangles only")
    corners = np.unique(conn[:, :3])
    pindex = np.full(nd, -1)
    pindex[corners] = 2 * nd + np.arange(len(corners))
    n = 2 * nd + len(corners)
    fixed, values = np.zeros(n, bool), np.zeros(n)
    for kind, offset in ((VX, 0), (VY, 1)):
        f, v = m.prescribed(kind)
        fixed[offset : 2 * nd : 2], values[offset : 2 * nd : 2] = f, v
    f, v = m.prescribed(PRES)
    fixed[pindex[corners]], values[pindex[corners]] = f[corners], v[corners]
    # The geometry at the rule's points, element by element (e, point, node); it stays.
    points = [list(element_points(m.xy[nodes])) for nodes in conn]
    N, NX, NY = (np.array([[p[k] for p in e] for e in points]) for k in range(3))
    dA = np.array([[p[5] for p in e] for e in points])
    P = np.array([[l1, l2, 1 - l1 - l2] for l1, l2, _ in TRIANGLE_RULE_6])
    Bx = -np.einsum("eg,egi,gk->eik", dA, NX, P)
    By = -np.einsum("eg,egi,gk->eik", dA, NY, P)
    viscous = mu * np.einsum("eg,egi,egj->eij", dA, NX, NX) + \
        mu * np.einsum("eg,egi,egj->eij", dA, NY, NY)
    # Entry positions of one element's blocks: VX-VX, VY-VY, VX-P, VY-P and their transposes.
    vx, vy, pr = 2 * conn, 2 * conn + 1, pindex[conn[:, :3]]

    def pairs(a, b):
        return (np.repeat(a, b.shape[1], axis=1).ravel(), np.tile(b, a.shape[1]).ravel())

    rows, cols = zip(pairs(vx, vx), pairs(vy, vy), pairs(vx, pr), pairs(vy, pr), pairs(pr, vx),
                     pairs(pr, vy))
    rows, cols = np.concatenate(rows), np.concatenate(cols)
    coupling = np.concatenate([Bx.ravel(), By.ravel(), Bx.transpose(0, 2, 1).ravel(),
                               By.transpose(0, 2, 1).ravel()])
    x = np.where(fixed, values, 0.0)
    for _ in range(100):
        u, v = x[0 : 2 * nd : 2][conn], x[1 : 2 * nd : 2][conn]
        tau = np.array([streamline_tau(m.xy[nodes], ue, ve, mu / rho)
                        for nodes, ue, ve in zip(conn, u, v)])
        c = np.einsum("egi,ei->eg", N, u)[:, :, None] * NX + \
            np.einsum("egi,ei->eg", N, v)[:, :, None] * NY
        W = rho * (N + tau[:, None, None] * c)
        Ae = (viscous + np.einsum("eg,egi,egj->eij", dA, W, c)).ravel()
        A = sp.csr_matrix((np.concatenate([Ae, Ae, coupling]), (rows, cols)), shape=(n, n))
        new = solve_with(A, np.zeros(n), fixed, values)
        change = np.abs(new - x).max()
        x = new
        if change < 1e-13 * np.abs(x).max():
            break
    else:
        raise SystemExit("the Picard iteration did not settle")
    p = np.full(nd, np.nan)
    p[corners] = x[pindex[corners]]
    # Between corners the pressure is linear: the midpoint has the mean of its two corners.
    for nodes in conn:
        for i in range(3):
            p[nodes[i + 3]] = 0.5 * (p[nodes[i]] + p[nodes[(i + 1) % 3]])
    return x[0 : 2 * nd : 2], x[1 : 2 * nd : 2], p


def flow_channel(m):
    u, v, p = steady_flow(m)
    fields = {VX: ("VX", u), VY: ("VY", v), PRES: ("PRES", p)}
    return fields, {"U": u[m.node_at(3, 0.5)], "P": p[m.node_at(2, 0.5)] - p[m.node_at(3, 0.5)]}


def flow_cavity(m):
    u, v, p = steady_flow(m)
    fields = {VX: ("VX", u), VY: ("VY", v), PRES: ("PRES", p)}
    mid_x = np.abs(m.xy[:, 0] - 0.5) < 1e-4
    mid_y = np.abs(m.xy[:, 1] - 0.5) < 1e-4
    return fields, {"U": min(1.0, u[mid_x].min()), "A": max(-1.0, v[mid_y].max()),
                    "B": min(1.0, v[mid_y].min())}


# ----------------------------------------------------------------------------------------------
# Plane stress and plane frames

def plane_stress(m, E, nu, quad_points):
    """The plane-stress displacements (unit thickness) and, per element, its DOFs and the mean
    strain matrix of its Gauss points."""
    nd = len(m.xy)
    D = E / (1 - nu * nu) * np.array([[1, nu, 0], [nu, 1, 0], [0, 0, (1 - nu) / 2]])
    K = Assembly(2 * nd)
    strain_of = []
    for *_, nodes in m.elements:
        xy = m.xy[nodes]
        index = np.ravel(np.column_stack([2 * nodes, 2 * nodes + 1]))
        Ke = np.zeros((len(index), len(index)))
        Bs = []
        for _, nx, ny, _, _, w in element_points(xy, quad_points):
            B = np.zeros((3, len(index)))
            B[0, 0::2], B[1, 1::2] = nx, ny
            B[2, 0::2], B[2, 1::2] = ny, nx
            Ke += w * B.T @ D @ B
            Bs.append(B)
        K.add(index, Ke)
        strain_of.append((index, sum(Bs) / len(Bs)))  # the mean strain of the Gauss points
    fixed, values = np.zeros(2 * nd, bool), np.zeros(2 * nd)
    F = np.zeros(2 * nd)
    for kind, offset in ((UX, 0), (UY, 1)):
        f, v = m.prescribed(kind)
        fixed[offset::2], values[offset::2] = f, v
        F[offset::2] = m.loads(kind)
    return solve_with(K.matrix(), F, fixed, values), D, strain_of


# The plane elasticity element integrates at +-0.57735 (not 1/sqrt(3)), weights 1.
ELASTICITY_POINTS = 0.57735


def stress_beam(m, E=1e6, nu=0.3):
    d, D, strain_of = plane_stress(m, E, nu, ELASTICITY_POINTS)
    sxx = max((D @ (B @ d[index]))[0] for index, B in strain_of)
    return ({UX: ("UX", d[0::2]), UY: ("UY", d[1::2])},
            {"D": d[1::2][m.node_at(10, 0)], "S": sxx})


def cantilever(m, E=2e5, nu=0.25, x=10.0, y=0.5):
    # Plane stress, clamped along x = 0, a nodal load at its free end; the deflection shown.
    d, _, _ = plane_stress(m, E, nu, ELASTICITY_POINTS)
    return {UX: ("UX", d[0::2]), UY: ("UY", d[1::2])}, {"D": d[1::2][m.node_at(x, y)]}


def penalty_flow(m, lam=1e7, mu=1.0, x=1.0, y=0.75):
    """Creeping plane flow by the penalty formulation: the Laplacian form of the viscous term
    and lam (div u)(div v), both with the element's 2 x 2 Gauss rule (the 8-node elements'
    reduced integration of the penalty); VX shown at (x, y)."""
    nd = len(m.xy)
    A = Assembly(2 * nd)
    for *_, nodes in m.elements:
        xy = m.xy[nodes]
        index = np.ravel(np.column_stack([2 * nodes, 2 * nodes + 1]))
        Ae = np.zeros((len(index), len(index)))
        for _, nx, ny, _, _, w in element_points(xy):
            viscous = mu * (np.outer(nx, nx) + np.outer(ny, ny))
            Ae[0::2, 0::2] += w * (viscous + lam * np.outer(nx, nx))
            Ae[1::2, 1::2] += w * (viscous + lam * np.outer(ny, ny))
            Ae[0::2, 1::2] += w * lam * np.outer(nx, ny)
            Ae[1::2, 0::2] += w * lam * np.outer(ny, nx)
        A.add(index, Ae)
    fixed, values = np.zeros(2 * nd, bool), np.zeros(2 * nd)
    for kind, offset in ((VX, 0), (VY, 1)):
        f, v = m.prescribed(kind)
        fixed[offset::2], values[offset::2] = f, v
    u = solve_with(A.matrix(), np.zeros(2 * nd), fixed, values)
    return {VX: ("VX", u[0::2]), VY: ("VY", u[1::2])}, {"U": u[0::2][m.node_at(x, y)]}


def stress_frame(m, E=2.1e11, A=0.01, I=8.333e-6):
    nd = len(m.xy)
    K = Assembly(3 * nd)
    members = []
    for *_, nodes in m.elements:
        (x1, y1), (x2, y2) = m.xy[nodes[0]], m.xy[nodes[1]]
        L = math.hypot(x2 - x1, y2 - y1)
        c, s = (x2 - x1) / L, (y2 - y1) / L
        a, b1, b2, b3 = E * A / L, E * I / L, E * I / L**2, E * I / L**3
        k = np.array([[a, 0, 0, -a, 0, 0],
                      [0, 12 * b3, 6 * b2, 0, -12 * b3, 6 * b2],
                      [0, 6 * b2, 4 * b1, 0, -6 * b2, 2 * b1],
                      [-a, 0, 0, a, 0, 0],
                      [0, -12 * b3, -6 * b2, 0, 12 * b3, -6 * b2],
                      [0, 6 * b2, 2 * b1, 0, -6 * b2, 4 * b1]])
        R = np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])
        T = np.block([[R, np.zeros((3, 3))], [np.zeros((3, 3)), R]])
        index = np.ravel(np.column_stack([3 * nodes[:2], 3 * nodes[:2] + 1, 3 * nodes[:2] + 2]))
        K.add(index, T.T @ k @ T)
        members.append((index, k @ T))
    fixed, values = np.zeros(3 * nd, bool), np.zeros(3 * nd)
    F = np.zeros(3 * nd)
    for kind, offset in ((UX, 0), (UY, 1), (RZ, 2)):
        f, v = m.prescribed(kind)
        fixed[offset::3], values[offset::3] = f, v
        F[offset::3] = m.loads(kind)
    d = solve_with(K.matrix(), F, fixed, values)
    tip = np.flatnonzero(np.abs(m.xy[:, 0] - 2) < 1e-4)[0]
    index, kT = members[0]
    moment = (kT @ d[index])[2]  # end moment of element 1 at its first node
    return ({UX: ("UX", d[0::3]), UY: ("UY", d[1::3]), RZ: ("RZ", d[2::3])},
            {"D": d[1::3][tip], "M": moment})


CASES = {f.__name__: f for f in (heat_plane, heat_axisym, heat_layers, heat_transient, electric,
                                 concentration, flow_channel, flow_cavity, stress_beam,
                                 stress_frame, cantilever, penalty_flow)}


# The cases solved by one linear system, whose unknowns are the fields' values node by node.
LINEAR = ("heat_plane", "heat_axisym", "heat_layers", "electric", "concentration", "stress_beam",
          "stress_frame", "cantilever", "penalty_flow")


def backward_error(m, fields):
    """How far kvd's solution is from satisfying the reference's equations, relative to their
    size: |K x - F| / (|K| |x| + |F|) over the free rows, maximum norms. A solution that
    rounding alone separates from the reference's has a few units of single precision here
    however ill-conditioned K is; another discretisation has far more."""
    x = np.ravel(np.column_stack([m.dof[kind][2] for kind in fields]))
    K, F, free = LAST_SYSTEM["K"], LAST_SYSTEM["F"], LAST_SYSTEM["free"]
    r = (K @ x - F)[free]
    size = abs(K[free]).sum(axis=1).max() * np.abs(x).max() + np.abs(F[free]).max()
    return np.abs(r).max() / size


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in CASES:
        raise SystemExit("usage: same_mesh.py {" + ",".join(CASES) + "} MODEL.txt OUT.txt "
                         "[name=number ...]")
    model = Model(sys.argv[2])
    options = dict(a.split("=", 1) for a in sys.argv[4:])
    fields, values = CASES[sys.argv[1]](model, **{k: float(v) for k, v in options.items()})
    with open(sys.argv[3], "w") as out:
        if sys.argv[1] in LINEAR:
            out.write(f"residual {backward_error(model, fields):.6g}\n")
        for kind, (name, field) in fields.items():
            out.write(f"field {kind} {name} {len(field)}\n")
            out.write("\n".join(f"{v:.12g}" for v in field) + "\n")
        for name, v in values.items():
            out.write(f"value {name} {v:.12g}\n")


if __name__ == "__main__":
    main()
