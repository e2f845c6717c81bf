// SETCOM and the caption accessors: the catalogue's constant data and how it is read back.
#include "core/catalogue.hpp"

#include "core/group_columns.hpp"
#include "core/solution_methods.hpp"

namespace korvid::core {

namespace {

// The named kinds, then the slots without a kind.
#define KORVID_DOF_KIND_NAME(name, code, description) #name,
constexpr const char* kDofNames[kDofSlots] = {
    KORVID_DOF_KIND_ROWS(KORVID_DOF_KIND_NAME) "d25", "d26", "d27", "d28", "d29", "d30"};
#undef KORVID_DOF_KIND_NAME
static_assert(kNamedDofKinds == 24, "the unnamed slots begin at d25");

constexpr const char* kMpCaptions[kMpColumns] = {"KX-heat conductivity [W/m/K]",
                                                 "CP-heat capacity [J/kg/K]",
                                                 "DENSity [kg/m^3]",
                                                 "KAPPA-electr. conductivity [S/m]",
                                                 "EX-Young's elast. modulus [Pa]",
                                                 "MI-Poisson's constant [-]",
                                                 "VISCosity [Pa.s]",
                                                 "BETA-thermal vol.expansion [1/K]",
                                                 "DN-diffusion coef. [m^2/s]",
                                                 "HN-reaction enthalpy CN [J/kg]",
                                                 "AN-frequency factor",
                                                 "DD-diffusion coef. [m^2/s]",
                                                 "HD-reaction enthalpy CD [J/kg]",
                                                 "AD-frequency factor",
                                                 "DA-diffusion coef. [m^2/s]",
                                                 "HA-reaction enthalpy CA [J/kg]",
                                                 "AA-frequency factor",
                                                 "Alfa-therm.expansion wall [1/K]",
                                                 "TM-melting point [C]",
                                                 "HM-enthalpy of melting [J/kg]",
                                                 "KAPPAF-el.conduct.of fouling",
                                                 "KXF-heat conductiv.of fouling",
                                                 "KY-anizotropic heat cond.[W/m/K]",
                                                 "KZ-anizotropic heat cond.[W/m/K]",
                                                 "EY-anizotrop. elast. modulus [Pa]",
                                                 "EZ-anizotrop. elast. modulus [Pa]"};

constexpr const char* kRcCaptions[kRcColumns] = {"HH[m] -wall thickness",
                                                 "DD[m] -diameter",
                                                 "PE pressure external [Pa]",
                                                 "ALPHA [W/m^2/K]-heat trans.coef.",
                                                 "TE   -external temperature [C]",
                                                 "AREA [m^2]",
                                                 "PERIMeter [m]",
                                                 "VOLume internal [m^3]",
                                                 "RA   -surface roughness [m]",
                                                 "DUDY -intensity of el.field",
                                                 "JZ   -moment of inertia",
                                                 "ZETA -local resistance",
                                                 "PERM -wall permeability",
                                                 "KN   -mass transf.coef. CN",
                                                 "CEN  -external conc. CN",
                                                 "KD   -mass transf.coef. CD",
                                                 "CED  -external conc. CD",
                                                 "KA   -mass transf.coef. CA",
                                                 "CEA  -external conc. CA",
                                                 "KE   -external el.conduct",
                                                 "UE   -external voltage [V]",
                                                 "EPS  -porosity of packed bed",
                                                 "Db[m]-diameter of packing particles",
                                                 "R3 -aux for PUMP and HEXC",
                                                 "R4 -aux.for PUMP and HEXC",
                                                 "R5 -aux.for PUMP and HEXC",
                                                 "R6 -aux.for PUMP and HEXC",
                                                 "R7 -aux.for PUMP and HEXC",
                                                 "R8 -aux.for PUMP and HEXC",
                                                 "R9 -aux.for PUMP and HEXC"};

constexpr const char* kEgCaptions[kEgColumns] = {"Element NAME",
                                                 "TRANS-static(0) / transient(1)",
                                                 "GAUSS-number of Gauss-points",
                                                 "AXIS -Cart.(0)/Cylindr.(1)/pipe(2)",
                                                 "STRESS-Plane stress(0),strain(1)",
                                                 "TYPE or algorithm used",
                                                 "HYDRaulic.character.function",
                                                 "H-source function",
                                                 "H-sink function",
                                                 "Cn-source function",
                                                 "Cn-sink function",
                                                 "Cd-source function",
                                                 "Cd-sink function",
                                                 "Ca-source function",
                                                 "Ca-sink function",
                                                 "No.of parallel pipes",
                                                 "aux2",
                                                 "aux3",
                                                 "aux4",
                                                 "aux5"};

#define KORVID_ELEMENT_KIND_NAME(name, number, description) #name,
constexpr const char* kKindNames[kElementKinds] = {
    KORVID_ELEMENT_KIND_ROWS(KORVID_ELEMENT_KIND_NAME)};
#undef KORVID_ELEMENT_KIND_NAME

// Per-kind display lists; a list ends at its first 0 (no parameter number is 0).
constexpr int8_t kEgLists[kElementKinds][kEgColumns] = {
    {1, 2, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, // PIPE2D
    {1, 2, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, // PIPE3D
    {1, 2, 8},                                      // TRUSS2D
    {1, 2, 8},                                      // TRUSS3D
    {1, 2, 8},                                      // BEAM2D
    {1, 2, 8},                                      // BEAM3D
    {1, 2, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15},     // CSTR
    {1, 2, 6, 7, 8},                                // PUMP
    {1, 2, 7, 8},                                   // VALVE
    {1, 2},                                         // SHELLAX
    {1, 2, 6},                                      // HEXC
    {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15},  // PLANE2D
    {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15},  // FLOW2D
    {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15},  // FLOW3D
    {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15},  // USER
    {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15},  // MASS
    {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15},  // SOLID
    {1, 2},                                         // SPHERE
    {1, 2}};                                        // CYLINDER

constexpr int8_t kRcLists[kElementKinds][kRcColumns] = {
    {2, 9, 12, 1, 4, 5, 6, 7, 10, 3, 13, 14, 15, 16, 17, 18, 19, 22, 23}, // PIPE2D
    {2, 9, 12, 1, 4, 5, 6, 7, 10, 3},                                     // PIPE3D
    {4, 5, 6, 7},                                                         // TRUSS2D
    {4, 5, 6, 7},                                                         // TRUSS3D
    {4, 5, 6, 7, 11},                                                     // BEAM2D
    {4, 5, 6, 7, 11},                                                     // BEAM3D
    {2, 12, 4, 5, 8, 6, 7, 3},                                            // CSTR
    {3, 4, 5, 8, 6, 7, 2},                                                // PUMP
    {12, 2, 1, 3},                                                        // VALVE
    {1, 3},                                                               // SHELLAX
    {4, 6},                                                               // HEXC
    {1, 4, 5, 10, 20, 21},                                                // PLANE2D
    {1, 4, 5, 10, 20, 21},                                                // FLOW2D
    {1, 4, 5, 10, 20, 21},                                                // FLOW3D
    {1, 4, 5, 10, 20, 21},                                                // USER
    {1, 4, 5, 10, 20, 21},                                                // MASS
    {4, 5, 10},                                                           // SOLID
    {2},                                                                  // SPHERE
    {2, 1}};                                                              // CYLINDER

constexpr int8_t kMpLists[kElementKinds][kMpColumns] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 11, 14, 17, 18},                           // PIPE2D
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 11, 14, 17, 18},                           // PIPE3D
    {1, 2, 3, 4, 5, 18},                                                           // TRUSS2D
    {1, 2, 3, 4, 5, 18},                                                           // TRUSS3D
    {1, 2, 3, 4, 5, 18},                                                           // BEAM2D
    {1, 2, 3, 4, 5, 18},                                                           // BEAM3D
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 11, 14, 17, 18},                           // CSTR
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 11, 14, 17, 18},                           // PUMP
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 11, 14, 17, 18},                           // VALVE
    {5, 6},                                                                        // SHELLAX
    {1},                                                                           // HEXC
    {1, 2, 3, 4, 5, 6, 18, 19, 20, 9, 12, 15, 11, 14, 17, 21, 22, 23, 24, 25, 26}, // PLANE2D
    {1, 2, 3, 4, 7, 8, 19, 20, 9, 12, 15, 11, 14, 17, 21, 22, 23, 24},             // FLOW2D
    {1, 2, 3, 4, 7, 8, 9, 11},                                                     // FLOW3D
    {1, 2, 3, 4, 7, 8, 9, 11},                                                     // USER
    {1, 2, 3, 4, 7, 8, 9, 11},                                                     // MASS
    {1, 2, 3, 4, 5, 6, 18, 9, 11, 23, 24, 25, 26},                                 // SOLID
    {1, 2, 3, 4, 5, 7},                                                            // SPHERE
    {1, 2, 3, 4, 5, 7}};                                                           // CYLINDER

constexpr const char* kFlowNames[4] = {"PIPE", "UVP", "PSI", "FLUE"};

constexpr int32_t kDofMarkers[kDofSlots] = {6,  9,  8,  8,  9, 8, 8, 5, 9, 8, 8, 3, 2, 1, 19,
                                            18, 29, 28, 28, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr const char* kColumnKindNames[20] = {"Empty",   "Time",     "KVD",   "Experim.", "Xinput",
                                              "Youtput", "Regress.", "Sigma", "E-impuls", "Rxy",
                                              "data",    "data",     "data",  "data",     "data",
                                              "data",    "data",     "data",  "data",     "data"};

#define KORVID_EPAR_NAMED(name, code, caption, description) caption,
#define KORVID_EPAR_UNNAMED(name, code, caption) caption,
constexpr const char* kEparNamesText[kEparNames] = {
    KORVID_EPAR_CODE_ROWS(KORVID_EPAR_NAMED, KORVID_EPAR_UNNAMED)};
#undef KORVID_EPAR_NAMED
#undef KORVID_EPAR_UNNAMED

constexpr const char* kPhaseNames[7] = {"ELEC", "FLOW", "THER", "CONC", "COND", "CONA", "STAT"};

#define KORVID_SOLUTION_METHOD_NAME(name, code, description) #name,
constexpr const char* kMethodNames[] = {KORVID_SOLUTION_METHOD_ROWS(KORVID_SOLUTION_METHOD_NAME)};
#undef KORVID_SOLUTION_METHOD_NAME

// The element parameter held by each column: pipes and shells, the heat exchanger, continuum
// elements.
constexpr int8_t kPipeColumns[kEparColumns] = {kENA,   kENB,    kEMA,    kEMB,    kEQZ,
                                               kEMISE, kEQ,     kERE,    kETAU,   kEVX,
                                               kEFOUL, kEALPHA, kETMEAN, kEPOWER, kENU};
constexpr int8_t kHexcColumns[kEparColumns] = {kENA,   kENB,    kEMA,    kEMB,    kEQZ,
                                               kEMISE, kEQ,     kERE,    kETAU,   kEALPHA,
                                               kEFOUL, kETMEAN, kEPOWER, kE1PIPE, kE2PIPE};
constexpr int8_t kFieldColumns[kEparColumns] = {kEDISS, kELAV, kEII,   kETX,   kETY,
                                                kETZ,   kEVX,  kEVY,   kEVZ,   kESXX,
                                                kESYY,  kESXY, kEMISE, kEFOUL, kEPOWER};

template <typename V, size_t N> void set_texts(V list, const char* const (&texts)[N]) {
    static_assert(N == V::count);
    for (size_t i = 0; i < N; ++i) list.set(texts[i], int32_t(i) + 1);
}

// Writes a count array and its per-kind list table (places beyond the count are 0).
template <typename C, typename L, size_t W>
void set_lists(C counts, L lists, const int8_t (&data)[kElementKinds][W]) {
    static_assert(W == L::cols && L::rows == kElementKinds);
    for (int32_t k = 1; k <= kElementKinds; ++k) {
        int32_t n = 0;
        for (int32_t i = 1; i <= int32_t(W); ++i) {
            lists(k, i) = data[k - 1][i - 1];
            if (data[k - 1][i - 1] != 0) n = i;
        }
        counts(k) = n;
    }
}

template <typename V> std::string_view field(V list, int32_t i) {
    return i >= 1 && i <= V::count ? list.view(i) : std::string_view();
}

} // namespace

void SETCOM() {
    set_texts(DOFNAM, kDofNames);
    set_texts(MPCAP, kMpCaptions);
    set_texts(RCCAP, kRcCaptions);
    set_texts(EGCAP, kEgCaptions);
    set_texts(KINDNAM, kKindNames);
    set_lists(NEGK, LEGK, kEgLists);
    set_lists(NRCK, LRCK, kRcLists);
    set_lists(NMPK, LMPK, kMpLists);
    set_texts(FLOWNAM, kFlowNames);
    for (int32_t s = 1; s <= kDofSlots; ++s) MRKDOF(s) = kDofMarkers[s - 1];
    set_texts(COLKNAM, kColumnKindNames);
    set_texts(EPNAM, kEparNamesText);
    set_texts(PHASNAM, kPhaseNames);
    set_texts(TYPNAM, kMethodNames);
    for (int32_t i = 1; i <= ParamName.count; ++i) ParamName.set("_", i);
    for (int32_t i = 1; i <= ParamText.count; ++i) ParamText.set("_", i);
    for (int32_t k = 1; k <= kElementKinds; ++k) NEPK(k) = kEparColumns;
    for (int32_t k = 1; k <= kElementKinds; ++k) {
        const int8_t* layout = k <= kSHELLAX ? kPipeColumns
                               : k == kHEXC  ? kHexcColumns
                                             : kFieldColumns;
        for (int32_t c = 1; c <= kEparColumns; ++c) KEPN(k, c) = layout[c - 1];
    }
    for (int32_t k = 1; k <= kElementKinds; ++k)
        for (int32_t n = 1; n <= kEparNames; ++n) {
            KNEP(k, n) = -1;
            for (int32_t c = 1; c <= NEPK(k); ++c)
                if (KEPN(k, c) == n) KNEP(k, n) = c;
        }
}

std::string_view dof_name(int32_t slot) { return field(DOFNAM, slot); }
std::string_view kind_name(int32_t kind) { return field(KINDNAM, kind); }
std::string_view eg_caption(int32_t j) { return field(EGCAP, j); }
std::string_view rc_caption(int32_t j) { return field(RCCAP, j); }
std::string_view mp_caption(int32_t j) { return field(MPCAP, j); }
std::string_view analysis_name(int32_t kind) { return field(FLOWNAM, kind); }
std::string_view epar_name(int32_t n) { return field(EPNAM, n); }
std::string_view phase_name(int32_t phase) { return field(PHASNAM, phase); }
std::string_view column_kind_name(int32_t q) { return field(COLKNAM, q + 1); }
std::string_view method_name(int32_t m) { return field(TYPNAM, m); }

int32_t epar_column(int32_t kind, int32_t n) {
    if (kind < 1 || kind > kElementKinds || n < 1 || n > kEparNames) return -1;
    return KNEP(kind, n);
}

std::string_view epar_column_name(int32_t kind, int32_t c) {
    if (kind < 1 || kind > kElementKinds || c < 1 || c > kEparColumns) return {};
    return epar_name(KEPN(kind, c));
}

} // namespace korvid::core
