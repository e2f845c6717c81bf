# The fit of bench-optima in SciPy: the impulse response of two parallel series of stirred tanks
# (N1 and N2 tanks, the fraction F of the flow through the first, ALFA the ratio of the two mean
# times, TM the mean time of the whole), fitted by least_squares to DATA.TXT.
#   python3 reference.py data   writes DATA.TXT: the response of the true parameters with noise
#   python3 reference.py load   reads the data only (the start-up the fit is counted above)
#   python3 reference.py fit    fits and prints the root mean square residual and the parameters
import sys
import numpy as np
from scipy.optimize import least_squares
from scipy.special import gammaln

TRUE = [2.0, 8.0, 0.4, 3.0, 10.0]
START = [2.5, 7.0, 0.5, 2.0, 12.0]
LOWER = [1.0, 1.0, 0.01, 0.1, 1.0]
UPPER = [20.0, 20.0, 0.99, 10.0, 100.0]


def response(t, n1, n2, f, alfa, tm):
    s = (1 - f) * alfa + f
    r = s / alfa
    th = t[1:] / tm
    e = np.zeros_like(t)
    e[1:] = ((f / tm) * np.exp(n1 * np.log(s * n1) - gammaln(n1)) * th ** (n1 - 1) *
             np.exp(-s * n1 * th) +
             ((1 - f) / tm) * np.exp(n2 * np.log(r * n2) - gammaln(n2)) * th ** (n2 - 1) *
             np.exp(-r * n2 * th))
    return e


if sys.argv[1] == "data":
    t = np.arange(400) * 0.125
    y = response(t, *TRUE) + 0.0005 * np.random.default_rng(11).standard_normal(t.size)
    with open("DATA.TXT", "w") as out:
        for a, b in zip(t, y):
            out.write(f"{a:.7e} {b:.7e}\n")
    sys.exit(0)
d = np.loadtxt("DATA.TXT", dtype=np.float32).astype(float)
if sys.argv[1] == "fit":
    fit = least_squares(lambda p: response(d[:, 0], *p) - d[:, 1], START, bounds=(LOWER, UPPER))
    print(np.sqrt(np.mean(fit.fun ** 2)), *fit.x)
