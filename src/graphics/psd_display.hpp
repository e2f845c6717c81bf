// The power spectrum display of the FFT operations: PSD.TXT, the cumulative power and the
// amplitude spectrum, and the smoothing level picked by mouse clicks on the spectrum.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Writes the power spectrum of C (N complex entries, time step DT) to PSD.TXT, draws it, and
// lets the user pick cut-off components until a right click; LEVEL receives the last pick's
// smoothing level (unchanged without a pick). KIND 1 deconvolution (the tank-series model of
// NTANK tanks, weight WEIGHT and mean time TM drawn beside each pick), 2 convolution,
// 3 correlation, any other a filtration. B is scratch of N entries, S a scratch column of N rows.
// The signature is that of rtd::SpectrumDisplay: kvd installs it with set_spectrum_display.
void PSD(int32_t KIND, int32_t NTANK, float WEIGHT, float TM, const float* C, float* B, float* S,
         int32_t N, float DT, float& LEVEL);

} // namespace korvid::graphics
