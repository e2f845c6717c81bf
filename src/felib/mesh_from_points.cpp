// Triangulation of a plane point set by an advancing front, diagonal swaps and overlap removal.
#include "felib/mesh_from_points.hpp"

#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvid::felib {

namespace {

// The choices below pick the best of many candidates, and a regular set of points (a grid)
// offers many that are equally good. Computed from coordinates rounded to single precision,
// equal costs and angles differ in their last digits, and which one wins would follow those
// digits: the same nodes at another unit of length would be triangulated otherwise, and a
// corner angle of exactly the limit would be filled at one size and left at another. A
// candidate replaces the one before only when it is better by more than kTie (relative), and
// the angle limits hold with kTie to spare, so that equal candidates are equal at any size;
// real differences of shape are far larger.
constexpr double kTie = 1.0 / 16384;

double dist2(const float* X, const float* Y, int32_t a, int32_t b) {
    const double dx = double(X[a - 1]) - X[b - 1], dy = double(Y[a - 1]) - Y[b - 1];
    return dx * dx + dy * dy;
}

bool better(double value, double best) { return value < best - kTie * std::fabs(best); }

int32_t* triangle(int32_t* TRI, int32_t t) { return TRI + 3 * (t - 1); }

void set_triangle(int32_t* TRI, int32_t t, int32_t a, int32_t b, int32_t c) {
    int32_t* p = triangle(TRI, t);
    p[0] = a, p[1] = b, p[2] = c;
}

// Front phase: grows triangles to the right of the front edges until no candidate is left.
// Returns the start point of the last pass.
int32_t advance_front(const float* X, const float* Y, int32_t N, float CONTROL, int32_t* TRI,
                      int32_t& NE, int32_t& NB, int32_t* NEXT, int32_t MAXT, int32_t S) {
    int32_t R = N - 2;
    // The points no triangle has taken yet (NEXT 0), in number order: the candidates are
    // looked at in that order, and late in the front most points are taken.
    std::vector<int32_t> free;
    for (int32_t j = 1; j <= N; ++j)
        if (NEXT[j - 1] == 0) free.push_back(j);
    for (;;) {
        double B = 1e10;
        int32_t bestA = 0, bestC = 0, bestP0 = 0, bestJ = 0;
        int32_t P0 = S;
        for (int32_t step = 0; step < NB; ++step) {
            const int32_t A = NEXT[P0 - 1], C = NEXT[A - 1], P3 = NEXT[C - 1];
            const double ax = X[A - 1], ay = Y[A - 1], cx = X[C - 1], cy = Y[C - 1];
            const double ex = cx - ax, ey = cy - ay, L = ex * ex + ey * ey;
            double E = 1e20;
            int32_t J = 0;
            // The free points and the front neighbours P0 and P3, in number order (the front
            // points are never free).
            int32_t extra[2] = {std::min(P0, P3), std::max(P0, P3)};
            const int extras = P0 == P3 ? 1 : 2;
            size_t fi = 0;
            int ei = 0;
            for (;;) {
                const int32_t f = fi < free.size() ? free[fi] : INT32_MAX;
                const int32_t x = ei < extras ? extra[ei] : INT32_MAX;
                if (f == INT32_MAX && x == INT32_MAX) break;
                const int32_t j = f < x ? free[fi++] : extra[ei++];
                if (j == A || j == C) continue;
                const double jx = X[j - 1] - ax, jy = Y[j - 1] - ay, DA = jx * jx + jy * jy;
                // Right of the directed edge A -> C or on its line; a point within a sliver's
                // width of the line counts as on it, at any size alike.
                const double cross = ex * jy - ey * jx;
                if (cross > 0 && cross * cross > kTie * kTie * L * DA) continue;
                const double kx = X[j - 1] - cx, ky = Y[j - 1] - cy, DC = kx * kx + ky * ky;
                const double Dmax = DA > DC ? DA : DC, Dmin = DA > DC ? DC : DA;
                // Twice the edge length away, the angle at the nearer end is above 75 degrees
                // (1 - cos at least 3/4): a point that cannot beat the best so far at that
                // angle is passed without working out its own.
                if (Dmin >= 4 * L && (0.75 + CONTROL) * Dmax >= E) continue;
                const double m =
                    Dmin <= 0 || L <= 0 ? 2.0 : 1 - (L + Dmin - Dmax) / (2 * std::sqrt(L * Dmin));
                const double cost = (m + CONTROL) * Dmax;
                if (m < 1.9 - kTie && better(cost, E) && (R > 0 || m <= 1.6 + kTie))
                    E = cost, J = j;
            }
            if (J != 0 && better(E, B)) B = E, bestA = A, bestC = C, bestP0 = P0, bestJ = J;
            P0 = A;
        }
        if (bestJ == 0) return S;
        if (NE >= MAXT) {
            fio::write_list(fio::kConsole, " MAX.ELEMENTS=", MAXT);
            return S;
        }
        const int32_t A = bestA, C = bestC, J = bestJ;
        set_triangle(TRI, ++NE, A, C, J);
        if (NEXT[J - 1] == 0) {
            NEXT[J - 1] = C, NEXT[A - 1] = J;
            ++NB, --R;
            free.erase(std::lower_bound(free.begin(), free.end(), J));
        } else if (J == bestP0) {
            NEXT[J - 1] = C, NEXT[A - 1] = -1;
            --NB;
        } else { // J is the point after C
            NEXT[A - 1] = J, NEXT[C - 1] = -1;
            --NB;
        }
        S = J;
    }
}

// Swap phase: the worst triangles exchange their longest side with a neighbour's diagonal
// when that does not make the worst measure worse.
void swap_diagonals(const float* X, const float* Y, int32_t N, int32_t* TRI, int32_t NE,
                    int32_t* FLAG) {
    for (int32_t t = 0; t < NE; ++t) FLAG[t] = 0;
    for (;;) {
        float W = 0;
        int32_t T = 0, s = 0;
        for (int32_t t = 1; t <= NE; ++t) {
            if (FLAG[t - 1]) continue;
            float m;
            int32_t side;
            ANMAX(X, Y, N, TRI, t, m, side);
            if (m > W * (1 + kTie) && m > 0) W = m, T = t, s = side;
        }
        if (T == 0) return;
        FLAG[T - 1] = 1;
        const int32_t i2 = s % 3 + 1, i3 = i2 % 3 + 1;
        const int32_t a = triangle(TRI, T)[s - 1], b = triangle(TRI, T)[i2 - 1],
                      c = triangle(TRI, T)[i3 - 1];
        int32_t U = 0, d = 0;
        for (int32_t u = 1; u <= NE && !U; ++u) {
            if (FLAG[u - 1]) continue;
            const int32_t* p = triangle(TRI, u);
            bool has_a = false, has_b = false;
            for (int k = 0; k < 3; ++k) has_a |= p[k] == a, has_b |= p[k] == b;
            if (!has_a || !has_b) continue;
            U = u;
            for (int k = 0; k < 3; ++k)
                if (p[k] != a && p[k] != b) d = p[k];
        }
        if (!U) continue;
        set_triangle(TRI, T, a, c, d);
        set_triangle(TRI, U, c, b, d);
        float mT, mU;
        int32_t side;
        ANMAX(X, Y, N, TRI, T, mT, side);
        ANMAX(X, Y, N, TRI, U, mU, side);
        if (mT > W * (1 + kTie) || mU > W * (1 + kTie)) {
            set_triangle(TRI, T, a, c, b);
            set_triangle(TRI, U, a, b, d);
        }
    }
}

// Overlap removal: deletes the triangle that crosses most others until none crosses another.
void remove_overlaps(const float* X, const float* Y, int32_t N, int32_t* TRI, int32_t& NE) {
    while (NE >= 2) {
        int32_t best = 0, T = 0;
        for (int32_t i = 1; i <= NE; ++i) {
            int32_t count = 0;
            for (int32_t k = 1; k <= NE; ++k) {
                if (k == i) continue;
                int32_t r;
                MCTRIN(i, k, TRI, NE, X, Y, N, r);
                count += r;
            }
            if (count > best) best = count, T = i;
        }
        if (T == 0) return;
        for (int32_t t = T; t < NE; ++t) {
            const int32_t* p = triangle(TRI, t + 1);
            set_triangle(TRI, t, p[0], p[1], p[2]);
        }
        --NE;
    }
}

} // namespace

void ANMAX(const float* X, const float* Y, int32_t N, const int32_t* TRI, int32_t IE,
           float& MEASURE, int32_t& SIDE) {
    (void)N;
    const int32_t* p = TRI + 3 * (IE - 1);
    double D[3];
    for (int k = 0; k < 3; ++k) D[k] = dist2(X, Y, p[k], p[(k + 1) % 3]);
    double longest = 0;
    SIDE = 0;
    for (int k = 0; k < 3; ++k)
        if (D[k] > longest * (1 + kTie) && D[k] > 0) longest = D[k], SIDE = k + 1;
    if (SIDE == 0) { // all three points coincide
        MEASURE = 2.0f;
        SIDE = 1;
        return;
    }
    const double P = SIDE == 1 ? D[1] : D[0], Q = SIDE == 3 ? D[1] : D[2];
    MEASURE = P > 0 && Q > 0 ? float(1 - (P + Q - D[SIDE - 1]) / (2 * std::sqrt(P * Q))) : 2.0f;
}

void MCTRIN(int32_t IE1, int32_t IE2, const int32_t* TRI, int32_t NE, const float* X,
            const float* Y, int32_t N, int32_t& RESULT) {
    (void)NE, (void)N;
    RESULT = 0;
    const int32_t* t1 = TRI + 3 * (IE1 - 1);
    const int32_t* t2 = TRI + 3 * (IE2 - 1);
    for (int i = 0; i < 3; ++i) {
        const double p1x = X[t1[i] - 1], p1y = Y[t1[i] - 1];
        const double p2x = X[t1[(i + 1) % 3] - 1], p2y = Y[t1[(i + 1) % 3] - 1];
        for (int k = 0; k < 3; ++k) {
            const double q1x = X[t2[k] - 1], q1y = Y[t2[k] - 1];
            const double q2x = X[t2[(k + 1) % 3] - 1], q2y = Y[t2[(k + 1) % 3] - 1];
            const double D = (p2x - p1x) * (q1y - q2y) - (p2y - p1y) * (q1x - q2x);
            // Parallel within 1e-10 of the sides' lengths' product: the same at any size.
            const double lp = (p2x - p1x) * (p2x - p1x) + (p2y - p1y) * (p2y - p1y);
            const double lq = (q1x - q2x) * (q1x - q2x) + (q1y - q2y) * (q1y - q2y);
            if (D * D <= 1e-20 * lp * lq) continue;
            const double s = ((q1x - p1x) * (q1y - q2y) - (q1y - p1y) * (q1x - q2x)) / D;
            const double t = ((p2x - p1x) * (q1y - p1y) - (p2y - p1y) * (q1x - p1x)) / D;
            if (0.001 < s && s < 0.9999 && 0.001 < t && t < 0.9999) {
                RESULT = 1;
                return;
            }
        }
    }
}

void KVDPT(const float* X, const float* Y, int32_t N, float CONTROL, int32_t* TRI, int32_t& NE,
           int32_t* IBOUND, int32_t& NB, int32_t* NEXT, int32_t MAXT) {
    if (N < 3) return;
    double cx = 0, cy = 0;
    for (int32_t p = 0; p < N; ++p) NEXT[p] = 0, cx += X[p], cy += Y[p];
    cx /= N, cy /= N;
    int32_t K1 = 0, K2 = 0;
    double best = 1e10;
    for (int32_t p = 1; p <= N; ++p) {
        const double dx = X[p - 1] - cx, dy = Y[p - 1] - cy;
        if (better(dx * dx + dy * dy, best)) best = dx * dx + dy * dy, K1 = p;
    }
    best = 1e10;
    // Without a first point (coordinates too far apart for the search) there is nothing to
    // measure the second from.
    for (int32_t p = 1; p <= N && K1 != 0; ++p)
        if (p != K1 && better(dist2(X, Y, p, K1), best)) best = dist2(X, Y, p, K1), K2 = p;
    NE = 0;
    NB = 2;
    if (K1 == 0 || K2 == 0) { // no front
        NB = 0;
        return;
    }
    NEXT[K1 - 1] = K2, NEXT[K2 - 1] = K1;
    const int32_t S = advance_front(X, Y, N, CONTROL, TRI, NE, NB, NEXT, MAXT < 0 ? 0 : MAXT, K1);
    int32_t p = S;
    for (int32_t k = 0; k < NB; ++k) IBOUND[k] = p, p = NEXT[p - 1];
    swap_diagonals(X, Y, N, TRI, NE, NEXT);
    remove_overlaps(X, Y, N, TRI, NE);
}

} // namespace korvid::felib
