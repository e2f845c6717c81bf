// The built-in dictionary entries in entry order, and the word descriptions.
#include "core/builtin_names.hpp"

#include "core/builtin_functions.hpp"
#include "core/dof_kinds.hpp"
#include "core/element_kinds.hpp"
#include "core/epar_codes.hpp"
#include "core/model_area.hpp"
#include "core/solution_methods.hpp"

namespace korvid::core {

// The bound is left to the entries, so that a row too many or too few does not build.
// The rows the macros make stand among the entries, where a formatter would indent them.
// clang-format off
const BuiltinName kBuiltinNames[] = {
    {"TIME", 1, 1, "current time (transient analysis)"},
    {"XX", 1, 2, "current coordinate (set before funct.evaluation)"},
    {"YY", 1, 3, ""},
    {"ZZ", 1, 4, ""},
    {"II", 1, 5, "second invariant of rate od deformation"},
    {"TAU", 1, 5, "second invariant of rate od deformation"},
    {"DP", 1, 3, ""},
    {"RE", 1, 4, ""},
    {"DE", 1, 5, "second invariant of rate od deformation"},
    {"HE", 1, 6, ""},
    // The DOF kinds, the element kinds and the element parameters that have a name: each name's
    // word holds its code.
#define KORVID_DOF_KIND_ENTRY(name, code, description)                                             \
    {#name, 1, kDofCodeWords - 1 + code, description},
    KORVID_DOF_KIND_ROWS(KORVID_DOF_KIND_ENTRY)
#undef KORVID_DOF_KIND_ENTRY
    {"A", 1, 41, "user variables A,B,...H-real, I,J,...N-integer"},
    {"B", 1, 42, "user variable B-real (can be used for anything)"},
    {"C", 1, 43, "user variable C-real (can be used for anything)"},
    {"D", 1, 44, "user variable D-real (can be used for anything)"},
    {"E", 1, 45, "user variable E-real (can be used for anything)"},
    {"F", 1, 46, "user variable F-real (can be used for anything)"},
    {"G", 1, 47, "user variable G-real (can be used for anything)"},
    {"H", 1, 48, "user variable H-real (can be used for anything)"},
    {"I", 2, 49, "user variable I-integer (can be used for anything)"},
    {"J", 1, 50, "user variable J-integer (can be used for anything)"},
    {"K", 1, 51, "user variable K-integer (can be used for anything)"},
    {"L", 1, 52, "user variable L-integer (can be used for anything)"},
    {"M", 1, 53, "user variable M-integer (can be used for anything)"},
    {"N", 1, 54, "user variable N-integer (can be used for anything)"},
    {"O", 1, 55, "user variable O-real (can be used for anything)"},
    {"P", 1, 56, "user variable P-real (can be used for anything)"},
    {"Q", 1, 57, "user variable Q-real (can be used for anything)"},
    {"R", 1, 58, "user variable R-real (can be used for anything)"},
    {"S", 1, 59, "user variable S-real (can be used for anything)"},
    {"T", 1, 60, "user variable T-real (can be used for anything)"},
    {"U", 1, 61, "user variable U-real (can be used for anything)"},
    {"V", 1, 62, "user variable V-real (can be used for anything)"},
    {"W", 1, 63, "user variable W-real (can be used for anything)"},
    {"X", 1, 64, "user variable X-real (can be used for anything)"},
    {"Y", 1, 65, "user variable Y-real (can be used for anything)"},
    {"Z", 1, 66, "user variable Z-real (can be used for anything)"},
#define KORVID_ELEMENT_KIND_ENTRY(name, number, description)                                       \
    {#name, 1, kKindCodeWords - 1 + number, description},
    KORVID_ELEMENT_KIND_ROWS(KORVID_ELEMENT_KIND_ENTRY)
#undef KORVID_ELEMENT_KIND_ENTRY
#define KORVID_EPAR_NAMED_ENTRY(name, code, caption, description)                                  \
    {#name, 1, kEparCodeWords - 1 + code, description},
#define KORVID_EPAR_UNNAMED_ENTRY(name, code, caption)
    KORVID_EPAR_CODE_ROWS(KORVID_EPAR_NAMED_ENTRY, KORVID_EPAR_UNNAMED_ENTRY)
#undef KORVID_EPAR_NAMED_ENTRY
#undef KORVID_EPAR_UNNAMED_ENTRY
#define KORVID_SOLUTION_METHOD_ENTRY(name, code, description)                                    \
    {#name, 1, kMethodCodeWords - 1 + code, description},
    KORVID_SOLUTION_METHOD_ROWS(KORVID_SOLUTION_METHOD_ENTRY)
#undef KORVID_SOLUTION_METHOD_ENTRY
    {"NPART", 2, 135, ""},
    {"NPT", 2, 151, "number of points created by PT command (geometry)"},
    {"NCR", 2, 152, "number of curves created by using CR2PT,CR3PT"},
    {"NSF", 2, 153, "number of surfaces created from points or curves"},
    {"NVL", 2, 154, "number of volumes (volumes are not supported yet)"},
    {"NE", 2, 156, "number of finite elements (created by MCR,MSF,...)"},
    {"ND", 2, 157, "number of nodes (created by MCR,MSF,... or by ND)"},
    {"STEP", 2, 200, "number of time steps"},
    {"DT", 1, 201, "time step [s]"},
    {"NEG", 2, 302, "number of E-groups (defined by EG command)"},
    {"NRC", 2, 303, "number of RC-groups (defined by RC command)"},
    {"NMP", 2, 304, "number of MPROP-groups (defined by MP command)"},
    {"IALG", 4, 202, "switches (MASS-matrix,CONVECTion,BUOYANCY,SOURCe)"},
    {"RALG", 3, 252, "GX-gravity acceleration (effects natural convec.)"},
    {"CONV", 2, 203, "convective terms respected"},
    {"BUOY", 2, 204, "buoyancy (1-density, 2-Boussinesque"},
    {"OHMI", 2, 205, "source terms respected"},
    {"UPW", 2, 206, "upwind enabled"},
    {"HEPI", 2, 210, "=0 MWR, =1 enthalpy balance, >1 characteristics"},
    {"PHASE", 2, 211, ""},
    {"VOLFLOW", 2, 212, ""},
    {"FAST", 2, 213, "executing RTD model in main program"},
    {"NINTG", 2, 209, "number of integration points along curve"},
    {"RT", 2, 207, "Fouling model"},
    {"DEBUG", 2, 214, ""},
    {"ICONT", 2, 215, ""},
    {"NSGAP", 2, 221, ""},
    {"ELEC", 2, 222, "max.iterations ELEC (2D voltage)"},
    {"THER", 2, 224, "max.iterations THER (2D thermal)"},
    {"CONC", 2, 225, "max.iterations CONC (2D concentration)"},
    {"FLOW", 2, 223, "max.iterations FLOW (Navier Stokes)"},
    {"STATIC", 2, 228, "max.iterations STAT (stress analysis)"},
    {"GX", 1, 252, "GX-gravity acceleration (effects natural convec.)"},
    {"GY", 1, 253, ""},
    {"RUPW", 1, 256, "upwind correction (a value between 0 and 1)"},
    {"SCL", 1, 259, "scale factor for displacement (graphics)"},
    {"LAMBDA", 1, 260, "LAMBDA-penalty factor (should be 10**7 or so)"},
    {"PIVOT", 1, 257, "minimum of pivot (frontal method); default 1e-6"},
    {"TOL", 1, 261, "minimum distance of points or nodes for merging"},
    {"RELFAKT", 1, 258, "Underrelaxation factor (iterations loops)"},
    {"INTEGRAL", 1, 274, "result of integration"},
    {"THETA", 1, 275, "0-explicit,0.5-Crank Nicholson,1-implicit"},
    {"PSWALL", 1, 276, "value of stream function at wall (for WALL)"},
    {"SUMDEV", 1, 272, "sum od deviations"},
    {"POWERF", 1, 291, ""},
    {"POWERE", 1, 290, ""},
    {"TAUD", 1, 282, "characteristic time (axial dispersion)"},
    {"BL", 1, 289, "thermal boundary layer rediction coef."},
    {"TREF", 1, 255, "reference temperature"},
    {"XND", 3, 1003779, "nodal coordinates X"},
    {"YND", 3, 1043779, "nodal coordinates Y"},
    {"ZND", 3, 1083779, ""},
    {"IPU", 4, 1123845, "IPU(lpu(i)+j) status of DOF (<0 fixed, >0 load)"},
    {"JPU", 4, 1123779, "JPU(i) type of DOF (1-TEMP,2-UX,...)"},
    {"LPU", 4, 1123815, ""},
    {"V1", 3, 1843845, "V1(lpu(j)+i) DOF -j- of i-th node (input values)"},
    {"V2", 3, 2563845, "V2(lpu(j)+i) DOF -j- of i-th node (results)"},
    {"V3", 3, 3283845, ""},
    {"E1", 3, 283779, "first parameter of i-th element (postproc.result)"},
    {"E2", 3, 323779, "second parameter of i-th element (postproc.result)"},
    {"E3", 3, 363779, "third parameter of i-th element (postproc.result)"},
    {"E4", 3, 403779, "fourth parameter of i-th element (postproc.result)"},
    {"E5", 3, 443779, "fifth parameter of i-th element (postproc.result)"},
    {"E6", 3, 483779, ""},
    {"ENAME", 4, 742, ""},
    {"TRANS", 4, 750, "EGROUP   Static/Transient algorithms"},
    {"GAUSS", 4, 758, "EGROUP   number of Gauss Points"},
    {"AXIS", 4, 766, "EGROUP   Cartesian/Cylindrical coord.syst. assumed"},
    {"STRESS", 4, 774, ""},
    {"TYPE", 4, 782, ""},
    {"HYDR", 4, 790, "hydraulic characteristic function"},
    {"HEAT", 4, 798, "heat source function"},
    {"HSINK", 4, 806, "heat sink function"},
    {"CNSRC", 4, 814, "Cn source function"},
    {"CNSINK", 4, 822, "Cn sink function"},
    {"CDSRC", 4, 830, "Cd source function"},
    {"CDSINK", 4, 838, "Cd sink function"},
    {"CASRC", 4, 846, "Ca source function"},
    {"CASINK", 4, 854, "Ca sink function"},
    {"HH", 3, 1472, "RCONST   H [m]  thickness of a plate"},
    {"DD", 3, 1487, "RCONST   D [m] diameter of a pipe"},
    {"PE", 3, 1502, "RCONST   Inner pressure [Pa] applied to a shell"},
    {"ALPHA", 3, 1517, "RCONST   [W/m^2/K] heat transfer coeffient"},
    {"TE", 3, 1532, "RCONST   Te [C] ambient temperature"},
    {"AREA", 3, 1547, "RCONST   [m^2] -usually heat transfer surface"},
    {"PERIM", 3, 1562, "RCONST   Perimeter [m] of a cross section"},
    {"JZ", 3, 1622, ""},
    {"VOL", 3, 1577, "RCONST   Volume"},
    {"RA", 3, 1592, "RCONST   wall rougness"},
    {"DUDY", 3, 1607, "RCONST   transversal intensity of el.field"},
    {"ZETA", 3, 1637, "RCONST   local loss coefficient"},
    {"PERM", 3, 1652, "RCONST   permeability of wall"},
    {"ALPHAE", 3, 1757, "RCONST   electric conductivity of wall"},
    {"UE", 3, 1772, "RCONST   external voltage"},
    {"KX", 3, 2416, "MPROP    Kx [W/m/K] heat conductivity"},
    {"CP", 3, 2421, "MPROP    Cp [J/kg/K] heat capacity"},
    {"DENS", 3, 2426, "MPROP    Rho [kg/m^3] density"},
    {"KAPPA", 3, 2431, "MPROP    Kappa [S/m] electrical conductivity"},
    {"EX", 3, 2436, "MPROP    E [Pa] (Young modulus)"},
    {"MI", 3, 2441, "MPROP    Mi (Poisson constant)"},
    {"VISC", 3, 2446, "MPROP    Viscosity [Pa.s]"},
    {"BETA", 3, 2451, "MPROP    Beta [1/K] thermal expansion"},
    {"DN", 3, 2456, "MPROP    Dn [m^2/s] diffusion coeffient"},
    {"HN", 3, 2461, "MPROP    En activation energy (Arrhenius)"},
    {"AN", 3, 2466, "MPROP    An frequency factor dc/dt=An*exp(En/RT)*c"},
    {"TM", 3, 2506, "MPROP    Tm [C] melting point temperature"},
    {"HM", 3, 2511, "MPROP    Hm [J/kg] enthalpy of melting"},
    {"KAPPAF", 3, 2516, "MPROP    [S/m] conduct.of fouling layer"},
    {"KXF", 3, 2521, "MPROP    [W/m/K] therm.cond.of fouling layer"},
    {"RNG", 3, 4808477, "DOF-Minimum values of all DOFs (command RANGE)"},
    {"DEV", 3, 4808537, "Abs.values of DOF differences (iterat.termination)"},
    {"MEAN", 3, 4808567, "Mean values of DOF's (calculated by RANGE)"},
    {"XPT", 3, 4803857, "point coordinate x"},
    {"YPT", 3, 4804157, "point coordinate y"},
    {"ZPT", 3, 4804457, ""},
    {"CM", 3, 4813374, "C(i) concentration in i-th vessel (lump.par.model)"},
    {"DCM", 3, 4813574, "DC(i) time derivative of C(i) "},
    {"RP", 3, 4813800, "lumped model parameters"},
    {"IP", 4, 4813800, "lumped model parameters"},
    {"PMIN", 3, 4813840, "lumped model parameters lower bounds"},
    {"PMAX", 3, 4813860, "lumped model parameters upper bounds"},
    {"PLOC", 4, 4813880, "association of parameter PM to a variable in KVD"},
    {"REGR", 4, 4813920, "regression parameter identification (=1)"},
    {"NP", 2, 4813799, "number of lumped model parameters PM(1),..."},
    {"METH", 2, 4813775, "solution of eqs. by 0-Euler,1-Runge Kutta"},
    {"NEQ", 2, 4813776, "number of equations and unknowns cm(1),...cm(neq)"},
    {"NMOD", 2, 4896986, "number of interpreted models defined in ext.files"},
    {"NINP", 2, 4813777, "number of stimulus functions xvt(i,t) for a model"},
    {"VINP", 4, 4813778, "index of curve describing i-th stimulus xvt(i,t)"},
    {"XV", 3, 4813783, "actual value of i-th stimulus functions xv(i)"},
    {"NOUT", 2, 4813788, "number of recorded responses yvt(i,t) of model"},
    {"VOUT", 4, 4813789, "index of curve describing i-th response yvt(i,t)"},
    {"YV", 3, 4813794, "actual value of i-th response functions yv(i)"},
    {"NT", 2, 4814435, "number of points of a curve (no.of time steps)"},
    {"C1", 3, 4814436, "time values of curve (nodal history,experiment...)"},
    {"C2", 3, 4822628, "values of curve (nodal history, experiment,...)"},
    {"C3", 3, 4830820, ""},
    {"C4", 3, 4839012, ""},
    {"C5", 3, 4847204, ""},
    {"C6", 3, 4855396, ""},
    {"C7", 3, 4863588, ""},
    {"C8", 3, 4871780, ""},
    {"C9", 3, 4879972, ""},
    {"C10", 3, 4888164, ""},
    {"NTC", 2, 4814435, "number of points of a curve (no.of time steps)"},
    {"ITC", 4, 4896356, "correponding node(1),exper.(2),inlet(3),outlet(4)"},
    {"QTC", 4, 4896366, "time course: 1-KVD,2-experiment,3-inlet,4-outlet"},
    {"KCOMP", 2, 4896376, "criterion for TC comparison 0-sum,...4-integral..."},
    {"SCOMP", 1, 4896377, "norm of TC differences"},
    {"NCOMP", 2, 4896378, "number of pairs of compared TC curves"},
    {"ICOMP", 4, 4896379, "indices of compared curves..."},
#define KORVID_BUILTIN_FUNCTION_ENTRY(name, number, least, most) {#name, kFunction, number, ""},
    KORVID_BUILTIN_FUNCTION_ROWS(KORVID_BUILTIN_FUNCTION_ENTRY)
#undef KORVID_BUILTIN_FUNCTION_ENTRY
    {"ENDC", 2, 4907742, ""},
};
// clang-format on

namespace {

struct WordText {
    int32_t word;
    const char* text;
};

// Words that begin no named entry; they are reached through elements of other arrays.
constexpr WordText kUnnamedWords[] = {
    {161, "1-PIPE,2-UVP,3-PSI"},
    {262, "Residuals ELEC,THER,CONC,..."},
    {2546, "MPROP    Kx -index of function multiplying Kx"},
    {2676, "Connect: IUE(lue(i)+j) j-th node of i-th element"},
    {162676, "LUE(i)  pointer to i-th element connectivity"},
    {202677, "MUE(i)  number of i-th element nodes"},
    {883779, "E-GROUP index of an element"},
    {923779, "RC-GROUP index of an element "},
    {963779, "MPROP-GROUP index of an element"},
    {4804757, "nearest NODE to a point"},
    {4808997, "number of functions (var.propert.,bound.cond...)"},
    {4810807, "number of tables (var.properties.,bound.cond...)"},
    {4813820, "lumped model parameters relaxation factor WM(1),.."},
};

} // namespace

std::string_view word_description(int32_t w) {
    for (const BuiltinName& b : kBuiltinNames)
        if (b.kind != kFunction && b.value == w && b.description[0] != 0) return b.description;
    for (const WordText& t : kUnnamedWords)
        if (t.word == w) return t.text;
    return {};
}

} // namespace korvid::core
