// Tail correction: a tail model fitted to a range of rows replaces the response after a row.
#include "core/unit_numbers.hpp"
#include "platform/fio/units.hpp"
#include "rtd/responses.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::rtd {

namespace {
using core::units::kListing;
} // namespace

void FTAIL(const float* t, const float* y, int32_t i1, int32_t i2, float k, float& f, float& b,
           float& a) {
    double se = 0, see = 0, ste = 0, stee = 0, sy = 0, sye = 0, stye = 0;
    for (int32_t i = i1; i <= i2; ++i) {
        const double ti = t[i - 1], yi = y[i - 1];
        const double e = std::exp(-double(k) * ti);
        se += e;
        see += e * e;
        ste += ti * e;
        stee += ti * e * e;
        sy += yi;
        sye += yi * e;
        stye += ti * yi * e;
    }
    const double m = i2 - i1 + 1;
    const double d = se * se - m * see;
    f = static_cast<float>(d * stye - (sye * se - sy * see) * ste - (se * sy - m * sye) * stee);
    if (std::fabs(d) > 1e-20) {
        b = static_cast<float>((sye * se - sy * see) / d);
        a = static_cast<float>((se * sy - m * sye) / d);
    }
}

void TAIL(int32_t n, int32_t nmax, float* t, const float* y, float* r, int32_t kind, int32_t i1,
          int32_t i2, int32_t i3, float& b, float& a, float& k) {
    if (n <= 2 || !(t[n - 1] > t[0])) return;
    const float delta = (t[n - 1] - t[0]) / float(n - 1);
    for (int32_t i = n + 1; i <= nmax; ++i)
        if (!(t[i - 1] > t[i - 2])) t[i - 1] = t[i - 2] + delta;
    const int32_t ka = std::abs(kind);
    if (i1 > 0 && i2 > 0) {
        if (kind > 0) {
            float low = 1e10f;
            for (int32_t i = 0; i < n; ++i) low = std::min(low, y[i]);
            b = low - 0.0001f;
        } else {
            b = 0.0f;
        }
        float sx = 0, sxx = 0, sz = 0, sxz = 0;
        int32_t cnt = 0;
        for (int32_t i = i1; i <= i2; ++i) {
            const float ti = t[i - 1];
            if (!(ti > 0.0f)) continue;
            const float v = std::max(1e-10f, (y[i - 1] - b) * (y[i - 1] - b));
            float x = 0.0f, z = 0.0f;
            if (ka == 1) {
                x = ti;
                z = std::log(v);
            } else if (ka == 2) {
                x = ti;
                z = std::log(v / (ti * ti));
            } else if (ka == 3) {
                x = 1.0f / (ti * ti * ti);
                z = y[i - 1];
            } else {
                continue; // no model: the sums stay zero
            }
            sx += x;
            sxx += x * x;
            sz += z;
            sxz += x * z;
            ++cnt;
        }
        const float m = float(cnt);
        const float d = m * sxx - sx * sx;
        if (std::fabs(d) <= 1e-20f) return;
        const float icept = (sz * sxx - sxz * sx) / d;
        const float slope = (m * sxz - sz * sx) / d;
        a = icept;
        k = -slope;
        if (kind == 1) {
            k = std::fabs(k) / 2.0f;
            a = std::exp(icept / 2.0f);
            float klo = k / 20.0f, khi = 40.0f * k;
            float flo = 0.0f, fhi = 0.0f, bb = b, aa = a;
            FTAIL(t, y, i1, i2, klo, flo, bb, aa);
            FTAIL(t, y, i1, i2, khi, fhi, bb, aa);
            for (int32_t step = 0; step < 51 && flo * fhi <= 0.0f; ++step) {
                k = (klo + khi) / 2.0f;
                float fm = 0.0f;
                FTAIL(t, y, i1, i2, k, fm, b, a);
                if (fm * flo > 0.0f) {
                    klo = k;
                    flo = fm;
                } else {
                    khi = k;
                    fhi = fm;
                }
            }
            (void)fio::write_fmt(kListing, "(' Y(t)=',1PE10.3,' + ',E10.3,'*EXP(-',E10.3,'*t)')", b,
                                 a, k);
        } else if (kind == -1) {
            k = k / 2.0f;
            a = std::exp(icept / 2.0f);
            (void)fio::write_fmt(kListing, "(' Y(t)=',1PE10.3,'*EXP(-',E10.3,'*t)')", a, k);
        } else if (ka == 2) {
            k = k / 2.0f;
            a = std::exp(icept / 2.0f);
            (void)fio::write_fmt(kListing, "(' Y(t)=',1PE10.3,' + ',E10.3,'*t*EXP(-',E10.3,'*t)')",
                                 b, a, k);
        } else {
            b = icept;
            (void)fio::write_fmt(kListing, "(' Y(t)=',1PE10.3,' + ',E10.3,'/t^3')", b, -k);
        }
    }
    for (int32_t i = 1; i <= nmax; ++i) {
        const float ti = t[i - 1];
        if (i <= i3)
            r[i - 1] = y[i - 1] - b;
        else if (ka == 1)
            r[i - 1] = a * std::exp(-k * ti);
        else if (ka == 2)
            r[i - 1] = a * ti * std::exp(-k * ti);
        else if (ka == 3)
            r[i - 1] = -k / (ti * ti * ti);
    }
}

} // namespace korvid::rtd
