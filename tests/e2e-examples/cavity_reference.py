#!/usr/bin/python3
"""Reference values of the lid-driven cavity example, computed independently of KORVID.

Steady Navier-Stokes flow in the unit square at Re = 1 (lid velocity 1 along y = 1) in
stream function and vorticity, second-order central differences on an n x n grid:
    laplace(psi) = -omega,   laplace(omega) = Re (psi_y omega_x - psi_x omega_y),
with Thom's wall vorticity omega_wall = -2 psi_next / h^2 (- 2 U / h on the lid) built into
one coupled sparse system; the convective velocities are lagged (Picard) until psi changes
by less than 1e-11. Prints the extremes of u = psi_y on x = 0.5 and of v = -psi_x on
y = 0.5 for two grids and their Richardson extrapolation. Needs python3-numpy, python3-scipy.
"""
import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla
from scipy.interpolate import CubicSpline


def solve(n, re=1.0):
    h = 1.0 / (n - 1)
    m = n - 2  # interior points per direction; unknown index k = j*m + i, i along x
    e = np.ones(m)
    eye = sp.identity(m)
    d2 = sp.diags([e[:-1], -2 * e, e[:-1]], [-1, 0, 1]) / h**2
    d1 = sp.diags([-e[:-1], e[:-1]], [-1, 1]) / (2 * h)
    lap = sp.kron(eye, d2) + sp.kron(d2, eye)
    ddx, ddy = sp.kron(eye, d1), sp.kron(d1, eye)
    i = np.tile(np.arange(m), m)
    j = np.repeat(np.arange(m), m)
    psi = np.zeros(m * m)
    for _ in range(200):
        u = ddy @ psi  # lagged velocities at the interior points (psi = 0 on every wall)
        v = -(ddx @ psi)
        conv = sp.diags(re * u) @ ddx + sp.diags(re * v) @ ddy
        # coefficient with which the wall value of omega enters the omega row of a point
        # next to the wall, and the wall vorticity -2 psi_self / h^2 (- 2 / h on the lid)
        wall = np.zeros(m * m)
        load = np.zeros(m * m)
        for side, coef in ((i == 0, 1 / h**2 + re * u / (2 * h)),
                           (i == m - 1, 1 / h**2 - re * u / (2 * h)),
                           (j == 0, 1 / h**2 + re * v / (2 * h)),
                           (j == m - 1, 1 / h**2 - re * v / (2 * h))):
            wall += np.where(side, coef, 0.0)
        lid = j == m - 1
        load[lid] = -(1 / h**2 - re * v[lid] / (2 * h)) * (-2.0 / h)
        a = sp.bmat([[lap, sp.identity(m * m)],
                     [sp.diags(wall * (-2 / h**2)), lap - conv]]).tocsr()
        rhs = np.concatenate([np.zeros(m * m), load])
        # psi and omega of one point side by side, ordered by minimum degree
        order = np.arange(2 * m * m).reshape(2, m * m).T.ravel()
        a = a[order][:, order].tocsc()
        lu = spla.splu(a, permc_spec="MMD_AT_PLUS_A", diag_pivot_thresh=0.0,
                       options={"SymmetricMode": True})
        new = lu.solve(rhs[order])
        new = new[np.argsort(order)][: m * m]
        change = np.abs(new - psi).max()
        psi = new
        if change < 1e-11:
            break
    full = np.zeros((n, n))
    full[1:-1, 1:-1] = psi.reshape(m, m)
    c = (n - 1) // 2
    y = np.linspace(0, 1, n)
    u_line = np.gradient(full[:, c], h, edge_order=2)
    u_line[0], u_line[-1] = 0.0, 1.0
    v_line = -np.gradient(full[c, :], h, edge_order=2)
    v_line[0] = v_line[-1] = 0.0

    def extreme(values, sign):
        k = int(np.argmax(sign * values))
        s = CubicSpline(y[k - 3 : k + 4], values[k - 3 : k + 4])
        fine = np.linspace(y[k - 1], y[k + 1], 2001)
        return sign * np.max(sign * s(fine))

    return extreme(u_line, -1), extreme(v_line, 1), extreme(v_line, -1)


if __name__ == "__main__":
    coarse = solve(129)
    fine = solve(257)
    for name, a, b in zip(("umin", "vmax", "vmin"), coarse, fine):
        print(f"{name}: n=129 {a:.5f}  n=257 {b:.5f}  extrapolated {(4 * b - a) / 3:.5f}")
