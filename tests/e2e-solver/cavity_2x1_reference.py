#!/usr/bin/python3
"""Reference value of the penalty-flow test, computed independently of KORVID.

Steady Navier-Stokes flow in the rectangle 0 <= x <= 2, 0 <= y <= 1 at Re = 1 (density and
viscosity 1, lid velocity 1 along y = 1, the other walls standing), in stream function and
vorticity with second-order central differences on a grid of spacing h:
    laplace(psi) = -omega,   laplace(omega) = Re (psi_y omega_x - psi_x omega_y),
with Thom's wall vorticity omega_wall = -2 psi_next / h^2 (- 2 U / h on the lid) built into
one coupled sparse system; the convective velocities are lagged (Picard) until psi changes by
less than 1e-11. Prints VX = psi_y at (1, 0.75) for two grids and their Richardson
extrapolation. Needs python3-numpy, python3-scipy.
"""
import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla


def solve(ny, re=1.0):
    h = 1.0 / (ny - 1)
    nx = 2 * (ny - 1) + 1
    mx, my = nx - 2, ny - 2  # interior points; unknown index k = j*mx + i, i along x
    ex, ey = np.ones(mx), np.ones(my)
    d2x = sp.diags([ex[:-1], -2 * ex, ex[:-1]], [-1, 0, 1]) / h**2
    d2y = sp.diags([ey[:-1], -2 * ey, ey[:-1]], [-1, 0, 1]) / h**2
    d1x = sp.diags([-ex[:-1], ex[:-1]], [-1, 1]) / (2 * h)
    d1y = sp.diags([-ey[:-1], ey[:-1]], [-1, 1]) / (2 * h)
    ix, iy = sp.identity(mx), sp.identity(my)
    lap = sp.kron(iy, d2x) + sp.kron(d2y, ix)
    ddx, ddy = sp.kron(iy, d1x), sp.kron(d1y, ix)
    n = mx * my
    i = np.tile(np.arange(mx), my)
    j = np.repeat(np.arange(my), mx)
    psi = np.zeros(n)
    for _ in range(200):
        u = ddy @ psi  # lagged velocities at the interior points (psi = 0 on every wall)
        v = -(ddx @ psi)
        conv = sp.diags(re * u) @ ddx + sp.diags(re * v) @ ddy
        # coefficient with which the wall value of omega enters the omega row of a point
        # next to the wall, and the wall vorticity -2 psi_self / h^2 (- 2 / h on the lid)
        wall = np.zeros(n)
        load = np.zeros(n)
        for side, coef in ((i == 0, 1 / h**2 + re * u / (2 * h)),
                           (i == mx - 1, 1 / h**2 - re * u / (2 * h)),
                           (j == 0, 1 / h**2 + re * v / (2 * h)),
                           (j == my - 1, 1 / h**2 - re * v / (2 * h))):
            wall += np.where(side, coef, 0.0)
        lid = j == my - 1
        load[lid] = -(1 / h**2 - re * v[lid] / (2 * h)) * (-2.0 / h)
        a = sp.bmat([[lap, sp.identity(n)],
                     [sp.diags(wall * (-2 / h**2)), lap - conv]]).tocsr()
        rhs = np.concatenate([np.zeros(n), load])
        order = np.arange(2 * n).reshape(2, n).T.ravel()
        a = a[order][:, order].tocsc()
        lu = spla.splu(a, permc_spec="MMD_AT_PLUS_A", diag_pivot_thresh=0.0,
                       options={"SymmetricMode": True})
        new = lu.solve(rhs[order])
        new = new[np.argsort(order)][:n]
        change = np.abs(new - psi).max()
        psi = new
        if change < 1e-11:
            break
    full = np.zeros((ny, nx))
    full[1:-1, 1:-1] = psi.reshape(my, mx)
    c = (nx - 1) // 2  # x = 1
    r = 3 * (ny - 1) // 4  # y = 0.75
    return (full[r + 1, c] - full[r - 1, c]) / (2 * h)


if __name__ == "__main__":
    coarse = solve(129)
    fine = solve(257)
    print(f"VX(1, 0.75): n=129 {coarse:.5f}  n=257 {fine:.5f}  "
          f"extrapolated {(4 * fine - coarse) / 3:.5f}")
