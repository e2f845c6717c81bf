// Detector responses integrated over the mesh or over the detectors' view cones.
#include "tools/detector_integration.hpp"

#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/user_functions.hpp"
#include "felib/detector.hpp"
#include "felib/gauss.hpp"
#include "felib/shape_plane.hpp"
#include "felib/shape_solid.hpp"
#include "felib/transforms.hpp"
#include "platform/fio/units.hpp"
#include "tools/model_words.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace korvid::tools {

using namespace core;

namespace {

constexpr float kAngle20 = 0.3141593f; // 2 pi / 20
constexpr float kAngle60 = 0.1047198f; // 2 pi / 60

// Geometric nodes of an element: coordinates and source values.
struct Nodes {
    int32_t m = 0;
    float x[20], y[20], z[20], f[20];
};

bool gather(int32_t e, int32_t dof, Nodes& g) {
    g.m = std::clamp(std::abs(MUE(e)) - std::abs(MUX(e)), 0, kMaxNodesPerElement);
    for (int32_t k = 0; k < g.m; ++k) {
        const int32_t nd = std::abs(iue_at(LUE(e) + k + 1));
        if (nd < 1 || nd > kMaxNodes) return false;
        g.x[k] = XND(nd), g.y[k] = YND(nd), g.z[k] = ZND(nd);
        const int32_t i = dof_index(dof, nd);
        g.f[k] = i > 0 ? V3(i) : 0.0f;
    }
    return true;
}

void add(SourcePoints& p, float x, float y, float z, float w, float f) {
    p.x[p.n] = x, p.y[p.n] = y, p.z[p.n] = z, p.w[p.n] = w, p.f[p.n] = f;
    ++p.n;
}

void line_points(int32_t kind, int32_t axis, int32_t rc, const Nodes& g, SourcePoints& p) {
    if (g.m < 2) return;
    const float dx = g.x[1] - g.x[0], dy = g.y[1] - g.y[0], dz = g.z[1] - g.z[0];
    const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A line of no length holds no volume (its value along the axis would divide by 0).
    if (!(L > 0)) return;
    auto value = [&](float s) { return ((L - s) * g.f[0] + s * g.f[1]) / L; };
    if (axis == 0 || axis == 1) {
        const float rho = felib::RADEL(kind, L, rc);
        for (int32_t i = 1; i <= 10; ++i) {
            const float s = (float(i) - 0.5f) * L / 10;
            for (int32_t j = 1; j <= 10; ++j) {
                const float r = (float(j) - 0.5f) * rho / 10;
                const float w = (rho / 10) * (L / 10) * r * kAngle20;
                for (int32_t k = 1; k <= 20; ++k) {
                    const float th = (float(k) - 0.5f) * kAngle20;
                    float x, y, z;
                    felib::TKEZXYZ(1, g.x, g.y, g.z, s, r * std::cos(th), r * std::sin(th), x, y,
                                   z);
                    add(p, x, y, z, w, value(s));
                }
            }
        }
    } else if (axis >= 2 && axis <= 4) {
        float a = 0, b = 0;
        felib::RECTAB(RCTAB(rc, kRcDD), RCTAB(rc, kRcAREA), a, b);
        const float w = (L / 10) * (a / 12) * (b / 12);
        for (int32_t i = 1; i <= 10; ++i) {
            const float s = (float(i) - 0.5f) * L / 10;
            for (int32_t j = 1; j <= 12; ++j) {
                const float u = (float(j) - 0.5f) * a / 12 - a / 2;
                for (int32_t k = 1; k <= 12; ++k) {
                    const float v = (float(k) - 0.5f) * b / 12 - b / 2;
                    float x, y, z;
                    felib::TKEZXYZ(1, g.x, g.y, g.z, s, u, v, x, y, z);
                    add(p, x, y, z, w, value(s));
                }
            }
        }
    }
}

// Triangles of 3 or 6 nodes take the 7-point rule, every other area element the 2 x 2 rule:
// with its own shape functions for 4, 8 and 9 nodes, and for any other count with the bilinear
// map of its first four nodes, which are its corners.
void area_points(int32_t axis, int32_t rc, const Nodes& g, SourcePoints& p) {
    float r[16], s[16], wr[16], shf[20], dnx[20], dny[20];
    int32_t npts = 0;
    const bool triangle = g.m == 3 || g.m == 6;
    int32_t n = g.m; // the nodes the shape functions take
    if (triangle) {
        felib::TGAUS(7, npts, r, s, wr);
    } else {
        if (g.m < 4) return; // no corners to span an area
        if (g.m != 4 && g.m != 8 && g.m != 9) n = 4;
        int32_t order = 2;
        felib::QGAUS(order, npts, r, s, wr);
    }
    float xg[16], yg[16], fg[16], ag[16];
    for (int32_t q = 0; q < npts; ++q) {
        float det = 0;
        if (triangle)
            felib::FDFT(n, g.x, g.y, r[q], s[q], shf, dnx, dny, det);
        else
            felib::FDFQ(n, g.x, g.y, r[q], s[q], shf, dnx, dny, det);
        // The rule's weights times the measure sum to the element's area, whichever way round
        // its nodes run.
        ag[q] = wr[q] * std::fabs(det);
        xg[q] = yg[q] = fg[q] = 0;
        for (int32_t k = 0; k < n; ++k)
            xg[q] += shf[k] * g.x[k], yg[q] += shf[k] * g.y[k], fg[q] += shf[k] * g.f[k];
    }
    if (axis == 1) {
        for (int32_t k = 1; k <= 20; ++k) {
            const float phi = float(k) * kAngle20;
            for (int32_t q = 0; q < npts; ++q)
                add(p, xg[q], yg[q] * std::cos(phi), yg[q] * std::sin(phi),
                    ag[q] * yg[q] * kAngle20, fg[q]);
        }
    } else {
        const float H = RCTAB(rc, kRcHH);
        for (int32_t l = 1; l <= 20; ++l) {
            const float z = -H / 2 + (float(l) - 0.5f) * H / 20;
            for (int32_t q = 0; q < npts; ++q) add(p, xg[q], yg[q], z, ag[q] * H / 20, fg[q]);
        }
    }
}

// Tetrahedra (4 nodes) take the 4-point rule, every other solid the 2 x 2 x 2 rule: with its own
// shape functions for 8 and 20 nodes, and for any other count from 9 nodes on with the
// trilinear map of its first eight nodes, which are its corners. An 8-node solid is the brick
// that the meshers make and the solver takes: as a tetrahedron of its first four nodes it would
// hold no volume. Fewer nodes span no map.
void solid_points(const Nodes& g, SourcePoints& p) {
    float shf[20], dnx[20], dny[20], dnz[20];
    int32_t n = g.m; // the nodes the shape functions take
    auto point = [&](float w, float det) {
        float x = 0, y = 0, z = 0, f = 0;
        for (int32_t k = 0; k < n; ++k)
            x += shf[k] * g.x[k], y += shf[k] * g.y[k], z += shf[k] * g.z[k], f += shf[k] * g.f[k];
        add(p, x, y, z, w * std::fabs(det), f);
    };
    if (g.m == 4) {
        constexpr float a = 0.5854102f, b = 0.1381966f;
        const float rst[4][3] = {{a, b, b}, {b, a, b}, {b, b, a}, {b, b, b}};
        for (const auto& q : rst) {
            float det = 0;
            felib::FDFP(n, g.x, g.y, g.z, q[0], q[1], q[2], shf, dnx, dny, dnz, det);
            point(0.25f, det);
        }
    } else if (g.m >= 8) {
        if (g.m != 20) n = 8;
        constexpr float c = 0.57735f;
        for (int32_t q = 0; q < 8; ++q) {
            const float r = q & 4 ? c : -c, s = q & 2 ? c : -c, t = q & 1 ? c : -c;
            float det = 0;
            felib::FDFVL(n, g.x, g.y, g.z, r, s, t, shf, dnx, dny, dnz, det);
            point(1.0f, det);
        }
    }
}

// Detector d's data for its kernel evaluations.
struct Detector {
    bool valid = false;
    float F[3], B[3], aperture, wall, length;
};

Detector detector(int32_t d) {
    Detector t;
    if (d < 1 || d > felib::kDetectors) return t;
    t.valid = true;
    for (int32_t c = 0; c < 3; ++c) t.F[c] = DETTAB(d, 1 + c), t.B[c] = DETTAB(d, 4 + c);
    t.aperture = DETTAB(d, 7), t.wall = DETTAB(d, 10);
    const float dx = t.B[0] - t.F[0], dy = t.B[1] - t.F[1], dz = t.B[2] - t.F[2];
    t.length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return t;
}

struct Kernel {
    float attenuation;
    int32_t attenuation_function, method;
    // K of COLUNI at the point, the model's XX, YY, ZZ set to it first.
    float operator()(const Detector& t, float x, float y, float z, float R, float Z) const {
        XX = x, YY = y, ZZ = z;
        const float mu = attenuation * CURFUN(attenuation_function);
        return felib::COLUNI(method, Z, R, t.aperture, t.length, mu, t.wall, felib::kDetectorFace);
    }
};

// Sum over the view-cone grid of detector t of kernel times source function times volume.
float view_cone(const Detector& t, int32_t d, const Kernel& kernel, int32_t source) {
    float sum = 0;
    const float theta = DETTAB(d, 8) * 3.141593f / 180, dz = DETTAB(d, 9) / 100;
    const float XA[2] = {t.F[0], t.B[0]}, YA[2] = {t.F[1], t.B[1]}, ZA[2] = {t.F[2], t.B[2]};
    for (int32_t i = 1; i <= 100; ++i) {
        const float Z = (float(i) - 0.5f) * dz;
        const float dr = Z * std::tan(theta) / 30;
        for (int32_t k = 1; k <= 30; ++k) {
            const float R = (float(k) - 0.5f) * dr;
            const float w = dz * dr * R * kAngle60;
            for (int32_t m = 1; m <= 60; ++m) {
                float x, y, z;
                felib::TRZFXYZ(XA, YA, ZA, R, Z, float(m) * kAngle60, x, y, z);
                const float K = kernel(t, x, y, z, R, Z);
                sum += K * CURFUN(source) * w;
            }
        }
    }
    return sum;
}

} // namespace

void element_points(int32_t e, int32_t dof, SourcePoints& p) {
    p.n = 0;
    Nodes g;
    if (!gather(e, dof, g)) return;
    const int32_t eg = egroup_of(e), rc = rcgroup_of(e);
    const int32_t kind = EGTAB(eg, kEgEname), axis = EGTAB(eg, kEgAxis);
    if (kind == kPIPE2D || kind == kPIPE3D || kind == kCSTR)
        line_points(kind, axis, rc, g, p);
    else if (kind == kPLANE2D || kind == kFLOW2D)
        area_points(axis, rc, g, p);
    else if (kind == kSOLID)
        solid_points(g, p);
}

void DETINT(int32_t mode, int32_t source, float attenuation, int32_t attenuation_function,
            int32_t method, int32_t count, const int32_t* numbers, int32_t step, float* responses) {
    std::fill(responses, responses + kListedDetectors, 0.0f);
    const int32_t n = std::clamp(count, 0, kListedDetectors);
    const Kernel kernel{attenuation, attenuation_function, method};
    if (mode == 1) {
        const auto points = std::make_unique<SourcePoints>();
        SourcePoints& p = *points;
        for (int32_t e = 1; e <= NE; ++e) {
            element_points(e, source, p);
            for (int32_t j = 0; j < n; ++j) {
                const int32_t d = numbers[j];
                I = d;
                const Detector t = detector(d);
                if (!t.valid) continue;
                float sum = responses[j];
                for (int32_t q = 0; q < p.n; ++q) {
                    float R, Z;
                    felib::TXYZRZ(t.F[0], t.F[1], t.F[2], t.B[0], t.B[1], t.B[2], p.x[q], p.y[q],
                                  p.z[q], R, Z);
                    sum += kernel(t, p.x[q], p.y[q], p.z[q], R, Z) * p.f[q] * p.w[q];
                }
                responses[j] = sum;
            }
            (void)fio::write_list(fio::kConsole, " Time step", step, " Processed element: ", e);
        }
        return;
    }
    for (int32_t j = 0; j < n; ++j) {
        const int32_t d = numbers[j];
        I = d;
        const Detector t = detector(d);
        if (t.valid) responses[j] = view_cone(t, d, kernel, source);
        (void)fio::write_list(fio::kConsole, " Time step", step, " detector", j + 1);
    }
}

} // namespace korvid::tools
