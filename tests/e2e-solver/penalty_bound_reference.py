#!/usr/bin/python3
"""The incompressible creeping flow on the cells of the mesh kvd made, against which the test
judges kvd's penalty solution and the figure of its warning.

Reads the model text the test wrote (same_mesh.py's format: nodes, elements, and per DOF kind
the status code, V1 and V2 of every node). Solves the Stokes equations (viscosity mu, the
Laplacian form of the viscous term, natural outflow where a boundary velocity is free) by the
Taylor-Hood elements on the very cells: the 9-node biquadratic quadrilateral (an 8- or 4-node
cell gets its missing midpoints and centre) or the 6-node quadratic triangle (a 3-node cell gets
its midpoints), each with the continuous linear / bilinear pressure on the corners; 3 x 3 Gauss
points on quadrilaterals, Dunavant's 6-point rule on triangles. The velocity prescribed at the
model's nodes is held; an added boundary midpoint takes the mean of its side's ends (the trace
the model's own elements give there).

Writes `value NAME number` lines:
  RMS    root mean square over the model's nodes of |kvd's velocity - the reference's|
  MAX    the largest such difference
  SCALE  the largest prescribed speed
  U      kvd's VX at (x, y), REF its reference value
Usage: penalty_bound_reference.py MODEL.txt OUT.txt [mu=1] [x=1] [y=0.75]
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e-examples"))
from same_mesh import (VX, VY, TRIANGLE_RULE_6, Assembly, Model, mapped, quad_rule,  # noqa: E402
                       quad_shapes, solve_with, triangle_shapes)


def q9_shapes(r, s):
    """The 9-node Lagrange quadrilateral: corners counter-clockwise, the midpoints of sides
    1-2, 2-3, 3-4, 4-1, the centre."""
    def line(t):  # at -1, 1, 0
        return (np.array([t * (t - 1) / 2, t * (t + 1) / 2, 1 - t * t]),
                np.array([t - 0.5, t + 0.5, -2 * t]))
    lr, dr_ = line(r)
    ls, ds_ = line(s)
    at = [(0, 0), (1, 0), (1, 1), (0, 1), (2, 0), (1, 2), (2, 1), (0, 2), (2, 2)]
    return (np.array([lr[a] * ls[b] for a, b in at]), np.array([dr_[a] * ls[b] for a, b in at]),
            np.array([lr[a] * ds_[b] for a, b in at]))


def taylor_hood_cells(m):
    """Velocity cells (9-node quadrilaterals, 6-node triangles) over the model's elements, with
    the added nodes: coordinates, and for each added node the model nodes it lies between."""
    xy = [tuple(p) for p in m.xy]
    between = {}  # added node -> the model nodes whose mean it is on the boundary
    side_node = {}

    def midpoint(a, b):
        key = (min(a, b), max(a, b))
        if key not in side_node:
            side_node[key] = len(xy)
            xy.append(tuple((m.xy[a] + m.xy[b]) / 2))
            between[side_node[key]] = key
        return side_node[key]

    cells = []
    for *_, nodes in m.elements:
        nodes = [int(k) for k in nodes]
        n = len(nodes)
        corners = nodes[:4] if n in (4, 8) else nodes[:3]
        k = len(corners)
        if n in (4, 3):
            mids = [midpoint(corners[i], corners[(i + 1) % k]) for i in range(k)]
        else:
            mids = nodes[k:2 * k]
        cell = corners + mids
        if k == 4:
            N, _, _ = quad_shapes(n, 0.0, 0.0)
            xy.append(tuple(N @ m.xy[nodes]))
            cell.append(len(xy) - 1)
        cells.append(np.array(cell))
    return np.array(xy), cells, between


def stokes(m, mu):
    xy, cells, between = taylor_hood_cells(m)
    nv = len(xy)
    corners = sorted({int(c) for cell in cells for c in cell[:(4 if len(cell) == 9 else 3)]})
    pnum = {c: i for i, c in enumerate(corners)}
    size = 2 * nv + len(corners)
    A = Assembly(size)
    for cell in cells:
        n = len(cell)
        k = 4 if n == 9 else 3
        index = np.concatenate([np.ravel(np.column_stack([2 * cell, 2 * cell + 1])),
                                2 * nv + np.array([pnum[int(c)] for c in cell[:k]])])
        Ae = np.zeros((2 * n + k, 2 * n + k))
        rule = quad_rule(3) if n == 9 else [(a, b, w / 2) for a, b, w in TRIANGLE_RULE_6]
        for r, s, w in rule:
            N, dr, ds = q9_shapes(r, s) if n == 9 else triangle_shapes(6, r, s)
            nx, ny, det = mapped(xy[cell], N, dr, ds)
            w *= abs(det)
            P = quad_shapes(4, r, s)[0] if n == 9 else triangle_shapes(3, r, s)[0]
            viscous = mu * (np.outer(nx, nx) + np.outer(ny, ny))
            Ae[0:2 * n:2, 0:2 * n:2] += w * viscous
            Ae[1:2 * n:2, 1:2 * n:2] += w * viscous
            Ae[0:2 * n:2, 2 * n:] -= w * np.outer(nx, P)
            Ae[1:2 * n:2, 2 * n:] -= w * np.outer(ny, P)
            Ae[2 * n:, 0:2 * n:2] -= w * np.outer(P, nx)
            Ae[2 * n:, 1:2 * n:2] -= w * np.outer(P, ny)
        A.add(index, Ae)
    fixed = np.zeros(size, bool)
    values = np.zeros(size)
    for kind, offset in ((VX, 0), (VY, 1)):
        f, v = m.prescribed(kind)
        fixed[offset:2 * len(m.xy):2] = f
        values[offset:2 * len(m.xy):2] = v
    # An added midpoint on a side both of whose ends are held: the mean of theirs, if the side
    # lies on the boundary (one cell has it).
    use = {}
    for cell in cells:
        k = 4 if len(cell) == 9 else 3
        for i in range(k):
            key = (min(cell[i], cell[(i + 1) % k]), max(cell[i], cell[(i + 1) % k]))
            use[key] = use.get(key, 0) + 1
    for node, (a, b) in between.items():
        if use.get((a, b), 0) != 1:
            continue
        for offset in (0, 1):
            if fixed[2 * a + offset] and fixed[2 * b + offset]:
                fixed[2 * node + offset] = True
                values[2 * node + offset] = (values[2 * a + offset] + values[2 * b + offset]) / 2
    # Enclosed flow (no free boundary velocity): the pressure is held at one corner.
    boundary = {k for k, c in use.items() if c == 1}
    free_boundary = any(not (fixed[2 * e] and fixed[2 * e + 1]) for key in boundary for e in key)
    if not free_boundary:
        fixed[2 * nv] = True
    x = solve_with(A.matrix(), np.zeros(size), fixed, values)
    return x[0:2 * len(m.xy):2], x[1:2 * len(m.xy):2]


def main():
    model = Model(sys.argv[1])
    options = {k: float(v) for k, v in (a.split("=", 1) for a in sys.argv[3:])}
    u, v = stokes(model, options.get("mu", 1.0))
    ku, kv = model.dof[VX][2], model.dof[VY][2]
    diff = np.hypot(ku - u, kv - v)
    fx, px = model.prescribed(VX)
    fy, py = model.prescribed(VY)
    held = fx | fy
    scale = np.hypot(px, py)[held].max() if held.any() else 0.0
    at = model.node_at(options.get("x", 1.0), options.get("y", 0.75))
    with open(sys.argv[2], "w") as out:
        out.write(f"value RMS {np.sqrt(np.mean(diff ** 2)):.12g}\n")
        out.write(f"value MAX {diff.max():.12g}\n")
        out.write(f"value SCALE {scale:.12g}\n")
        out.write(f"value U {ku[at]:.12g}\nvalue REF {u[at]:.12g}\n")


if __name__ == "__main__":
    main()
