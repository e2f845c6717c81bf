// What the foam models share: material constants, the split of the batter, the vapour-pressure
// law, the implicit heat step, bubble growth in a power-law batter, the time grid and the rows.
#pragma once
#include <cstdint>

namespace korvid::rtd::foam {

inline constexpr float kCs = 1500.0f;        // specific heat of the dry matter, J/(kg K)
inline constexpr float kCw = 4200.0f;        // of liquid water
inline constexpr float kCv = 2000.0f;        // of the vapour held in the foam
inline constexpr float kLambda = 0.7f;       // conductivity of the batter, W/(m K)
inline constexpr float kLatent = 2255000.0f; // J/kg
inline constexpr float kP0 = 4.81e10f;       // factor of the vapour-pressure law, Pa
inline constexpr float kRv = 461.9f;         // gas constant of water vapour, J/(kg K)
inline constexpr float kTw = 180.0f;         // plate temperature, C
inline constexpr float kRb = 0.5f;           // bound to free water
inline constexpr float kRhoS = 1648.0f;      // dry matter, kg/m3
inline constexpr float kRhoW = 1000.0f;      // water
inline constexpr float kPa = 100000.0f;      // ambient pressure, Pa
inline constexpr float kBubblesPerKg = 6975000.0f;
inline constexpr float kFlowIndex = 0.4f; // power-law batter
inline constexpr float kEk = 4960.0f;     // temperature coefficient of the consistency, K
inline constexpr float kKelvin = 273.15f;
inline constexpr float kPi = 3.141593f;

// The batter of mass M, water fraction omega and thickness H before it is heated.
struct Batter {
    float md = 0, mw = 0;  // dry and water mass
    float mf = 0, mbw = 0; // free and bound water
    float V0 = 0;          // unexpanded volume
    float G = 0;           // conductance plates-layer, W/K (from V0; kept while the batter grows)
    float C0 = 0;          // heat capacity before evaporation, J/K
    float Nb = 0;          // bubble count: trunc(n_b M), held as a real
};
Batter split(float H, float M, float omega);

// Saturation pressure of water at T (C), Pa, and its inverse.
float vapour_pressure(float T);
float saturation_temperature(float p);

// Backward-Euler step of C dT/dt = Gx (Tw - T) - L mdot over h, C and mdot held.
float heat_step(float T, float h, float Gx, float C, float mdot);

// Relative growth rate factor B of a bubble radius in the batter at T: R' = R exp(h B D^(1/n)).
float growth_factor(float K0, float T);

// Rows a run may fill: min(8192, trunc(tmax / DT)); -1 when DT or tmax is not positive (the
// run then writes nothing).
int32_t row_limit(float tmax);

// Writes result rows of FOAM and FOAMS into the chosen columns; a column outside 2..10 is not
// written. Row 1 is the initial state.
class ResultRows {
  public:
    ResultRows(int32_t colT, int32_t colP, int32_t colE, float T0);
    void add(float T, float pBar, float eps); // time from TIME
    int32_t rows() const { return row_; }

  private:
    void put(int32_t row, float T, float pBar, float eps);
    int32_t colT_, colP_, colE_;
    int32_t row_ = 0;
};

} // namespace korvid::rtd::foam
