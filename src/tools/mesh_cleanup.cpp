// Valence clean-up of the contour mesh: interior points with three or four neighbours are
// removed and their area re-covered, then the interior points are relaxed.
#include "felib/mesh_orientation.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::tools {

void NEIGHB(const PlaneMesh& m, Adjacency& a) {
    a.rows.assign(size_t(m.n), {});
    a.elements.assign(size_t(m.n), {0, 0, 0, 0});
    // Triangles in list order for every point at once: each row still sees them in that order.
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t i = m.corner(t, k);
            if (i < 1 || i > m.n) continue;
            std::vector<int32_t>& row = a.rows[size_t(i - 1)];
            for (int32_t other : {m.corner(t, k % 3 + 1), m.corner(t, (k + 1) % 3 + 1)})
                if (std::find(row.begin(), row.end(), other) == row.end()) row.push_back(other);
            for (int32_t& e : a.elements[size_t(i - 1)])
                if (e == 0) {
                    e = t;
                    break;
                }
        }
}

void DELEN(PlaneMesh& m, std::vector<char>& tri_flag, std::vector<char>& point_flag) {
    int32_t kept = 0;
    for (int32_t t = 1; t <= m.nt; ++t) {
        if (tri_flag[size_t(t)]) continue;
        ++kept;
        for (int32_t k = 1; k <= 3; ++k) m.corner(kept, k) = m.corner(t, k);
    }
    std::fill(tri_flag.begin(), tri_flag.end(), 0);
    m.nt = kept;
    // New number of every old point: lowered by one for each removed point at or below it.
    std::vector<int32_t> lower(size_t(m.n) + 1, 0);
    int32_t removed = 0, left = 0;
    for (int32_t p = 1; p <= m.n; ++p) {
        if (point_flag[size_t(p)]) {
            ++removed;
        } else {
            ++left;
            m.x[size_t(left - 1)] = m.x[size_t(p - 1)];
            m.y[size_t(left - 1)] = m.y[size_t(p - 1)];
            m.mark[size_t(left - 1)] = m.mark[size_t(p - 1)];
        }
        lower[size_t(p)] = removed;
    }
    std::fill(point_flag.begin(), point_flag.end(), 0);
    m.n = left;
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) {
            int32_t& c = m.corner(t, k);
            if (c >= 1 && c < int32_t(lower.size())) c -= lower[size_t(c)];
        }
}

namespace {

struct Pass {
    PlaneMesh& m;
    Adjacency a;
    std::vector<char> tri_flag, point_flag, touched;
    int32_t handled = 0;
    bool failed = false;

    explicit Pass(PlaneMesh& mesh) : m(mesh) {
        NEIGHB(m, a);
        tri_flag.assign(size_t(m.nt) + 1, 0);
        point_flag.assign(size_t(m.n) + 1, 0);
        touched.assign(size_t(m.nt) + 1, 0);
    }

    // The point's first `count` triangles. A point whose triangles an earlier point of this
    // pass already changed is left to the next pass, whose adjacency describes the mesh as it
    // is then; the original walk handled it on stale rows and could overlap triangles.
    bool usable(int32_t i, int32_t count) {
        const auto& e = a.elements[size_t(i - 1)];
        for (int32_t k = 0; k < count; ++k)
            if (e[size_t(k)] <= 0) {
                log_node(i, count);
                (void)fio::write_line(kLogUnit, " ERROR zero index of neighbour el.");
                failed = true;
                return false;
            }
        for (int32_t k = 0; k < count; ++k)
            if (touched[size_t(e[size_t(k)])]) return false;
        return true;
    }
    void log_node(int32_t i, int32_t count) {
        const auto& e = a.elements[size_t(i - 1)];
        if (count == 3)
            (void)fio::write_fmt(kLogUnit, "(' CTMESM-node',I4,' and connected elements',3I4)", i,
                                 e[0], e[1], e[2]);
        else
            (void)fio::write_fmt(kLogUnit, "(' CTMESM-node',I4,' and connected elements',4I4)", i,
                                 e[0], e[1], e[2], e[3]);
    }
    void rewrite(int32_t t, int32_t p, int32_t q, int32_t r) {
        m.corner(t, 1) = p, m.corner(t, 2) = q, m.corner(t, 3) = r;
    }

    // Three neighbours: the first two triangles go, the third spans the neighbours.
    void remove_three(int32_t i) {
        const auto& e = a.elements[size_t(i - 1)];
        const auto& row = a.row(i);
        log_node(i, 3);
        for (int32_t k = 0; k < 3; ++k) tri_flag[size_t(e[size_t(k)])] = 1;
        for (int32_t k = 0; k < 3; ++k) touched[size_t(e[size_t(k)])] = 1;
        point_flag[size_t(i)] = 1;
        rewrite(e[2], row[0], row[1], row[2]);
        tri_flag[size_t(e[2])] = 0;
        ++handled;
    }

    // Four neighbours: the quadrilateral around the point is split by the diagonal that does
    // not touch h, the neighbour with the most neighbours.
    void remove_four(int32_t i) {
        const auto& e = a.elements[size_t(i - 1)];
        const auto& row = a.row(i);
        int32_t h = 0;
        size_t most = 0;
        for (int32_t p : row)
            if (a.row(p).size() > most) most = a.row(p).size(), h = p;
        int32_t with_h[4], nw = 0, others[4], no = 0;
        for (int32_t p : row) {
            if (p == h) continue;
            others[no++] = p;
            const auto& r = a.row(p);
            if (std::find(r.begin(), r.end(), h) != r.end()) with_h[nw++] = p;
        }
        // h joined to all three others leaves no diagonal free of it: the point stays.
        if (nw != 2 || no != 3) return;
        // Around a concave quadrilateral the diagonal runs outside it, and the two triangles
        // would overlap: the point stays unless h and the neighbour opposite it lie on either
        // side of the diagonal.
        int32_t opposite = 0;
        for (int32_t k = 0; k < no; ++k)
            if (others[k] != with_h[0] && others[k] != with_h[1]) opposite = others[k];
        const auto side = [&](int32_t p) {
            return felib::orientation(m.px(with_h[0]), m.py(with_h[0]), m.px(with_h[1]),
                                      m.py(with_h[1]), m.px(p), m.py(p));
        };
        if (side(h) * side(opposite) >= 0) return;
        log_node(i, 4);
        for (int32_t k = 0; k < 4; ++k) tri_flag[size_t(e[size_t(k)])] = 1;
        for (int32_t k = 0; k < 4; ++k) touched[size_t(e[size_t(k)])] = 1;
        point_flag[size_t(i)] = 1;
        tri_flag[size_t(e[0])] = 0, tri_flag[size_t(e[1])] = 0;
        rewrite(e[0], h, with_h[0], with_h[1]);
        rewrite(e[1], others[0], others[1], others[2]);
        ++handled;
    }

    void run(int32_t valence) {
        for (int32_t i = m.nb + 1; i <= m.n && !failed; ++i) {
            if (int32_t(a.row(i).size()) != valence || !usable(i, valence)) continue;
            if (valence == 3)
                remove_three(i);
            else
                remove_four(i);
        }
        DELEN(m, tri_flag, point_flag);
    }
};

void log_loop(int32_t valence, int32_t pass, const PlaneMesh& m) {
    (void)fio::write_fmt(kLogUnit,
                         valence == 3 ? "(' CTMESM-3Loop',I2,' ND=',I4,' NE=',I4,' NB=',I4)"
                                      : "(' CTMESM-4Loop',I2,' ND=',I4,' NE=',I4,' NB=',I4)",
                         pass, m.n, m.nt, m.nb);
}

void log_purge(const PlaneMesh& m) {
    (void)fio::write_fmt(kLogUnit, "(' CTMESM-purge, NODES ND=',I4,' NE=',I4)", m.n, m.nt);
}

// Weighted mean of the neighbours of point i, weight w for points 1..fixed and 1 for the
// others; false when the weights sum to zero (the point then stays where it is).
bool neighbour_mean(const PlaneMesh& m, const std::vector<int32_t>& row, int32_t fixed, float w,
                    float& mx, float& my) {
    float sx = 0, sy = 0, sw = 0;
    for (int32_t p : row) {
        const float wp = p <= fixed ? w : 1.0f;
        sx += wp * m.px(p), sy += wp * m.py(p), sw += wp;
    }
    if (sw == 0.0f) return false;
    mx = sx / sw, my = sy / sw;
    return true;
}

// The triangles at each point.
std::vector<std::vector<int32_t>> triangles_at(const PlaneMesh& m) {
    std::vector<std::vector<int32_t>> at(size_t(m.n) + 1);
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t p = m.corner(t, k);
            if (p >= 1 && p <= m.n) at[size_t(p)].push_back(t);
        }
    return at;
}

// The least corner angle, in degrees, of triangle t with point i at (x, y); its largest in
// `largest` when given.
double least_angle(const PlaneMesh& m, int32_t t, int32_t i, double x, double y,
                   double* largest = nullptr) {
    double px[3], py[3];
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t p = m.corner(t, k + 1);
        px[k] = p == i ? x : m.px(p), py[k] = p == i ? y : m.py(p);
    }
    double least = 180, most = 0;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t a = (k + 2) % 3, b = (k + 1) % 3;
        const double ux = px[a] - px[k], uy = py[a] - py[k], vx = px[b] - px[k], vy = py[b] - py[k];
        const double angle = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
        least = std::min(least, angle), most = std::max(most, angle);
    }
    if (largest) *largest = most * (180.0 / 3.14159265358979323846);
    return least * (180.0 / 3.14159265358979323846);
}

// Below this least angle a smoothing move may not bring a triangle that had more, nor above
// this largest one a triangle that had less.
constexpr double kSmoothingFloor = 15.0, kSmoothingCeiling = 135.0;

// Moves point i to (x, y) unless a triangle at it would turn over or go flat there: relaxing
// towards the neighbours' mean can carry a point past the side of a concave ring of neighbours
// (next to a re-entrant corner), and the mesh would fold over itself. Next to a thin fin the
// mean lies almost on a side: a move that makes the flattest of the point's triangles flatter
// than it was, and flatter than the floor, is not made either, nor one that makes the bluntest
// blunter than it was and than the ceiling.
void move_keeping_turns(PlaneMesh& m, const std::vector<int32_t>& tris, int32_t i, float x,
                        float y) {
    double before = 180, after = 180, blunt_before = 0, blunt_after = 0;
    for (int32_t t : tris) {
        double px[3], py[3], qx[3], qy[3];
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t p = m.corner(t, k + 1);
            px[k] = qx[k] = m.px(p), py[k] = qy[k] = m.py(p);
            if (p == i) qx[k] = x, qy[k] = y;
        }
        const int turn0 = felib::orientation(px[0], py[0], px[1], py[1], px[2], py[2]);
        const int turn1 = felib::orientation(qx[0], qy[0], qx[1], qy[1], qx[2], qy[2]);
        if (turn1 == 0 || turn1 != turn0) return;
        double b0, b1;
        before = std::min(before, least_angle(m, t, i, m.px(i), m.py(i), &b0));
        after = std::min(after, least_angle(m, t, i, x, y, &b1));
        blunt_before = std::max(blunt_before, b0), blunt_after = std::max(blunt_after, b1);
    }
    if (after < before && after < kSmoothingFloor) return;
    if (blunt_after > blunt_before && blunt_after > kSmoothingCeiling) return;
    m.x[size_t(i - 1)] = x, m.y[size_t(i - 1)] = y;
}

} // namespace

bool CTMESM(PlaneMesh& m, float wbnd, int32_t sweeps) {
    Adjacency last;
    for (int32_t valence : {3, 4}) {
        for (int32_t pass = 1;; ++pass) {
            log_loop(valence, pass, m);
            Pass p(m);
            p.run(valence);
            if (p.failed) return false;
            log_purge(m);
            if (p.handled == 0) {
                last = std::move(p.a);
                break;
            }
        }
    }
    const auto at = triangles_at(m);
    for (int32_t s = 1; s <= sweeps; ++s)
        for (int32_t i = m.nb + 1; i <= m.n; ++i) {
            float mx, my;
            const auto& row = last.row(i);
            if (row.empty() || !neighbour_mean(m, row, m.nb, wbnd, mx, my)) continue;
            move_keeping_turns(m, at[size_t(i)], i, 0.8f * m.x[size_t(i - 1)] + 0.2f * mx,
                               0.8f * m.y[size_t(i - 1)] + 0.2f * my);
        }
    return true;
}

void NEIGHU(const PlaneMesh& m, std::vector<std::vector<int32_t>>& rows) {
    rows.assign(size_t(m.n), {});
    const size_t room = m.n > 0 ? size_t(90000 / m.n) : 0;
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t i = m.corner(t, k);
            if (i < 1 || i > m.n) continue;
            std::vector<int32_t>& row = rows[size_t(i - 1)];
            for (int32_t other : {m.corner(t, k % 3 + 1), m.corner(t, (k + 1) % 3 + 1)})
                if (row.size() < room && std::find(row.begin(), row.end(), other) == row.end())
                    row.push_back(other);
        }
}

void CTSMOOT(PlaneMesh& m, int32_t fixed, float wbnd, int32_t sweeps) {
    std::vector<std::vector<int32_t>> rows;
    NEIGHU(m, rows);
    const auto at = triangles_at(m);
    for (int32_t s = 1; s <= sweeps; ++s)
        for (int32_t i = fixed + 1; i <= m.n; ++i) {
            float mx, my;
            const auto& row = rows[size_t(i - 1)];
            // Points that refinement put on the boundary stay on it, and so do those it put on
            // the sides of a sharp corner's fan, whose triangles keep the corner's shape.
            if (m.mark[size_t(i - 1)] == kBoundaryMark || in_fan(m, m.px(i), m.py(i), 0)) continue;
            if (row.size() <= 5 || !neighbour_mean(m, row, fixed, wbnd, mx, my)) continue;
            move_keeping_turns(m, at[size_t(i)], i, 0.4f * m.x[size_t(i - 1)] + 0.6f * mx,
                               0.4f * m.y[size_t(i - 1)] + 0.6f * my);
        }
}

} // namespace korvid::tools
