#!/usr/bin/python3
"""Same-mesh references of the lid-driven cavity at Re = 100 for the flow formulations in
velocities alone, computed independently of KORVID on the mesh kvd made.

Reads the model text the test wrote (see tests/e2e-examples/same_mesh.py, whose model reader,
shape functions and solver it uses) and solves, in double precision with a sparse direct
solver, the steady Navier-Stokes equations by the penalty method on the 6-node triangles:

    mu (grad u, grad w) + lam (div u, div w) + rho (a.grad u, w) = 0

with a the previous iterate (Picard), every term with the degree-5 symmetric 7-point triangle
rule, iterated until the velocities change by less than 1e-8 of their largest magnitude (the
round-off of the solves with LAMBDA 1E4 leaves changes of about 5e-10).
Writes "field <kind> <name> <count>" blocks and "value iterations <n>".
Usage: flow_re100_reference.py penalty MODEL.txt OUT.txt [mu=..] [rho=..] [lam=..]
"""
import math
import os
import sys

import numpy as np
import scipy.sparse as sp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e-examples"))
import same_mesh as sm  # noqa: E402

# The symmetric 7-point rule of degree 5: (L1, L2, weight), weights summing to 1.
_A = (6 - math.sqrt(15)) / 21
_B = (6 + math.sqrt(15)) / 21
_WA = (155 - math.sqrt(15)) / 1200
_WB = (155 + math.sqrt(15)) / 1200
RULE_7 = [(1 / 3, 1 / 3, 9 / 40),
          (_A, _A, _WA), (1 - 2 * _A, _A, _WA), (_A, 1 - 2 * _A, _WA),
          (_B, _B, _WB), (1 - 2 * _B, _B, _WB), (_B, 1 - 2 * _B, _WB)]


def points(xy):
    for l1, l2, w in RULE_7:
        N, dr, ds = sm.triangle_shapes(6, l1, l2)
        nx, ny, det = sm.mapped(xy, N, dr, ds)
        yield N, nx, ny, w * abs(det) / 2


def penalty(m, mu=0.01, rho=1.0, lam=1e4):
    nd = len(m.xy)
    conn = np.array([nodes for *_, nodes in m.elements])
    if conn.ndim != 2 or conn.shape[1] != 6:
        raise SystemExit("the penalty reference takes 6-node triangles only")
    geo = [list(points(m.xy[nodes])) for nodes in conn]
    N, NX, NY, dA = (np.array([[p[k] for p in e] for e in geo]) for k in range(4))
    index = np.empty((len(conn), 12), int)
    index[:, 0::2], index[:, 1::2] = 2 * conn, 2 * conn + 1
    rows = np.repeat(index, 12, axis=1).ravel()
    cols = np.tile(index, 12).ravel()
    xx = np.einsum("eg,egi,egj->eij", dA, NX, NX)
    yy = np.einsum("eg,egi,egj->eij", dA, NY, NY)
    xy = np.einsum("eg,egi,egj->eij", dA, NX, NY)
    fixed, values = np.zeros(2 * nd, bool), np.zeros(2 * nd)
    for kind, offset in ((sm.VX, 0), (sm.VY, 1)):
        f, v = m.prescribed(kind)
        fixed[offset::2], values[offset::2] = f, v
    x = np.where(fixed, values, 0.0)
    for it in range(1, 201):
        u, v = x[0::2][conn], x[1::2][conn]
        a = np.einsum("egi,ei->eg", N, u)[:, :, None] * NX + \
            np.einsum("egi,ei->eg", N, v)[:, :, None] * NY
        C = rho * np.einsum("eg,egi,egj->eij", dA, N, a)
        Ae = np.zeros((len(conn), 12, 12))
        Ae[:, 0::2, 0::2] = C + mu * (xx + yy) + lam * xx
        Ae[:, 1::2, 1::2] = C + mu * (xx + yy) + lam * yy
        Ae[:, 0::2, 1::2] = lam * xy
        Ae[:, 1::2, 0::2] = lam * xy.transpose(0, 2, 1)
        A = sp.csr_matrix((Ae.ravel(), (rows, cols)), shape=(2 * nd, 2 * nd))
        new = sm.solve_with(A, np.zeros(2 * nd), fixed, values)
        change = np.abs(new - x).max()
        x = new
        if change < 1e-8 * np.abs(x).max():
            break
    else:
        raise SystemExit("the Picard iteration did not settle")
    return {sm.VX: ("VX", x[0::2]), sm.VY: ("VY", x[1::2])}, {"iterations": it}


CASES = {"penalty": penalty}


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in CASES:
        raise SystemExit("usage: flow_re100_reference.py {" + ",".join(CASES) +
                         "} MODEL.txt OUT.txt [name=number ...]")
    model = sm.Model(sys.argv[2])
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
