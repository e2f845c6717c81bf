// The compartment model: its words in the model data area, the model-file reader, the parameter
// table, the listing, the runner and the evaluation of a trial point for the optimisers.
#pragma once
#include "core/model_area.hpp"
#include "core/model_words_compartment.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"

#include <cstdint>

namespace korvid::rtd {

// ---- words of the active model ---------------------------------------------------------------

inline constexpr int32_t kMaxEquations = 200, kMaxPorts = 5, kMaxParameters = 20;
inline constexpr int32_t kModelTextLength = 8000, kLineTableEntries = 200;
inline constexpr int32_t kCodeAreaWords = 2000;

using core::INIPROGLEN; // INI code length (words)
using core::YV;
using core::words::ActiveModel;
using core::words::CM;
using core::words::CodeArea;
using core::words::DCM;
using core::words::IDENUM;
using core::words::LineCount;
using core::words::LineTable;
using core::words::METH;
using core::words::MODLEN;
using core::words::NEQ;
using core::words::NINP;
using core::words::NOUT;
using core::words::VINP;
using core::words::VOUT;
using core::words::XV;
static_assert(LineTable.size == kLineTableEntries && CodeArea.size == kCodeAreaWords);
static_assert(CM.size == kMaxEquations && DCM.size == kMaxEquations);
static_assert(VINP.size == kMaxPorts && XV.size == kMaxPorts && VOUT.size == kMaxPorts);
inline constexpr int32_t kModelVarUsed = 4813173, kModelVarEnd = 4813373;

// ---- the parameter table ---------------------------------------------------------------------

using core::words::IP;
using core::words::NP;
using core::words::PLOC;
using core::words::PMAX;
using core::words::PMIN;
using core::words::PTYPE;
using core::words::REGR;
using core::words::RELAX;
using core::words::RP;
static_assert(RP.size == kMaxParameters && IP.size == kMaxParameters);
using core::ParamName; // 12 characters each
using core::ParamText; // 48 characters each

// ---- settings read by the runner and the optimisers -----------------------------------------

using core::words::FAST;
using core::words::LambdaDown;
using core::words::LambdaUp;
using core::words::ScaleSwitch;

// ---- model file, parameter table, listing ---------------------------------------------------

// Reads and translates the MDT file of ModelFileList entry IMOD (".\FILES\" + its file name)
// on unit 3: text store, INI and MOD code, header, input and output columns, parameter table.
// False, with the model in the area as it was, when the file cannot be read or its text does
// not fit (said as a fault of the line).
bool READMOD(int32_t IMOD);

// Value of entry I: X real, N integer, IT its type (0 when I is not in 1..NP; X and N are then
// left unchanged, as for a type other than 1 or 2).
void GETPAR(int32_t I, float& X, int32_t& N, int32_t& IT);
// Stores X as the value of entry I (an integer entry rounds by truncating X + 0.5).
void PUTPAR(int32_t I, float X);
// Lists the table on unit IU.
void PALIST(int32_t IU);

// Writes the active model to the listing file (unit 9) and has its scheme drawn.
void MODLIST();
// The model an optimisation used: MODLIST for kinds 0..2, the file on unit 7 for kind 7.
void DMODLIST(int32_t KIND);

// A word of the area read as a real: as stored for type 1, converted from an integer otherwise.
float bound_value(int32_t word, int32_t type);
// x converted to INTEGER by truncation toward zero, saturating at the range ends.
int32_t truncate_int(float x);
// x rounded to the nearest INTEGER, halves away from zero, saturating.
int32_t round_int(float x);

// ---- runner ----------------------------------------------------------------------------------

// Runs the active model according to the command keyword: INIMOD initialises it, IMPULS,
// CONVOL and INTEGR integrate it over rows 1..STEP; any other keyword does nothing.
void _TELVAR();
// Initial state: TIME 0, inputs and outputs at time 0, CM and DCM zero, then the INI code.
void RPNINI();
// Right-hand sides at T: inputs (zero for FLAG 0) and measured outputs at T, then the MOD code.
void RPNMOD(float T, int32_t FLAG);
// One Euler or Runge-Kutta step of length H from T (T advances) with DCM evaluated at T.
void RUNGE(float& T, float H, int32_t FLAG);
// One run of kind 0 (impulse), 1 (stimulus, zero start) or 2 (stimulus, INI start).
void RUMODL(int32_t KIND);
// Row IROW of the time column and of every output column := T and YV.
void SAVEOUT(int32_t IROW, float T);

// The integration methods the runner takes: 0 Euler, 1..kMaxSubsteps Runge-Kutta substeps per
// row, -1..kFinestAccuracy the adaptive method with the accuracy 10**METH (a single-precision
// number). A count of substeps is bounded by the rows the observation matrix holds.
inline constexpr int32_t kMaxSubsteps = 8192, kFinestAccuracy = -37;
// True for a method the runner takes; else false, after the refusal in the message window, on
// the console window and in the listing file.
bool method_usable(int32_t meth);

// ---- evaluation of a trial point ------------------------------------------------------------

inline constexpr int32_t kMaxOptimised = 8;
inline constexpr int32_t kPairs = 5;
// Model columns of the compared rows, one column of 8192 rows per pair.
inline constexpr int32_t kPredictionWords = 8192 * kPairs;

// Writes P(1..N) into the words bound to the table entries IDX(1..N) and evaluates the model of
// that kind (0..2 the compartment model through the launcher, 3 and above the command file open
// on that unit).
void GMODEL(int32_t KIND, const float* P, const int32_t* IDX, int32_t N);
// Criterion F of the compared columns; when F <= FBEST the point P(1..NP) becomes the best one
// (FBEST, PBEST, YBEST). One report line on unit 35.
void SUMS(float& F, float& FBEST, int32_t NP, const float* P, float* PBEST, float* YM,
          float* YBEST);

// ---- services of the programs that link the library -----------------------------------------

// The TELVAR launcher of the command shell; by default the model runs in this process.
using Launcher = void (*)();
void set_telvar_launcher(Launcher launcher);
// The scheme drawing of the active model (identification number, its selecting digits K1 and
// K2, two integer and one real parameter value); by default nothing is drawn.
using SchemePlot = void (*)(int32_t idenum, int32_t k1, int32_t k2, int32_t n1, int32_t n2,
                            float x3);
void set_scheme_plot(SchemePlot plot);
SchemePlot scheme_plot();
// Draws a scheme through that hook (the tank-series commands draw theirs directly).
void plot_scheme(int32_t idenum, int32_t k1, int32_t k2, int32_t n1, int32_t n2, float x3);

} // namespace korvid::rtd
