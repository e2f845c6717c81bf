// Frequency-domain operations on responses: frequency cut, deconvolution regularised towards a
// tank-series model, convolution, cross-correlation and filtration. Complex arrays hold real
// and imaginary part of each entry one after the other; all arrays are pointers to entry 1.
#pragma once
#include <cstdint>

namespace korvid::rtd {

inline constexpr int32_t kFftCapacity = 8192; // entries of each complex work array

// Erases the components K .. N/2 of a spectrum, K = N/2 (1 - level) + 1 (entry i is paired with
// entry N + 1 - i).
void FREQ(float* data, int32_t n, float level);

// The spectrum display that lets the user pick the smoothing level (kvd sets it; without one
// the level stays as given): kind, model tanks, model weight, mean time, spectrum C, scratch B,
// scratch column S, transform length, time step, level (in/out).
using SpectrumDisplay = void (*)(int32_t kind, int32_t tanks, float weight, float tm,
                                 const float* c, float* b, float* s, int32_t n, float dt,
                                 float& level);
void set_spectrum_display(SpectrumDisplay display);

// Kind 1 deconvolution E = Y/X, 2 convolution E*X, 3 cross-correlation of X and Y into result
// rows 1..ntc; report lines on unit 10.
void FFTDC(int32_t kind, int32_t ntc, int32_t nmax, float dt, float* x, float* y, float* result,
           float& level, int32_t nrows, float* a, float* b, float* c, float lambda, float& tm,
           int32_t tanks);
// The mean-time difference of the last successful normalisation of a deconvolution (0 before
// the first): what a deconvolution whose normalisation fails takes.
float last_normalised_mean_time();
// Spectrum of the unit-area density of n tanks in series with mean time tm, at entry i of a
// transform of length N.
void FRMOD(float* m, int32_t i, int32_t nn, float dt, int32_t n, float tm);
// Area normalisation (mode 0) of x and y with their mean times; other modes scale to the mean
// time difference.
void RSUNOR(int32_t mode, int32_t rows, float dt, float& dtout, const float* x, float* xout,
            const float* y, float* yout, float& tmx, float& tmy);
// The first m moments of f(1..rows) sampled with step dt.
void RU03MO(const float* f, int32_t rows, float dt, int32_t m, float* moments);
// Noise filtration of x into y: Wiener filter (level < 0), fixed cut, or the display's choice.
void FFTFILT(int32_t ntc, int32_t nmax, float dt, const float* x, float* y, float& level,
             int32_t nrows, float* w, float* c);

} // namespace korvid::rtd
