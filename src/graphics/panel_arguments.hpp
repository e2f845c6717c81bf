// What the identification hands its element panels, as one table per panel: each argument's
// position (the status is argument 1), the member of the panel's values it carries, and whether
// the panel returns it. The identification packs the element's values into the arguments by
// this table and unpacks them after the panel; the links to the dialogs read the same table the
// other way. A panel's positions are written here and nowhere else.
#pragma once

#include "core/model_area.hpp"

#include <cstdint>
#include <span>

namespace korvid::graphics {

// Identification shared by the panels: element, its groups and its nodes.
struct PanelIds {
    int32_t element = 0, egroup = 0, rcgroup = 0, mpgroup = 0, node1 = 0, node2 = 0;
};

// Fluid properties of the element's MP group.
struct PanelFluid {
    float density = 0, viscosity = 0, heat_capacity = 0, heat_conductivity = 0;
};

// The centrifugal pump: coefficients a..f, dpmin, dpmax are real constants 22 to 28 of the RC
// group; Q, p1, p2 (PRES at the nodes) and T (their mean TEMP) are results.
struct PumpCentrifugalValues : PanelIds, PanelFluid {
    float a = 0, b = 0, c = 0, e = 0, f = 0, dpmin = 0, dpmax = 0;
    float Q = 0, p1 = 0, p2 = 0, T = 0;
};

// The positive-displacement pump: the characteristic is user function `function` (HYDR of the
// E-group).
struct PumpDisplacementValues : PanelIds, PanelFluid {
    int32_t function = 0;
    float diameter = 0, volume = 0;
    float Q = 0, p1 = 0, p2 = 0, T = 0;
};

// The 44 values of a PIPE2D or PIPE3D element (the fluid properties DENS, VISC, CP and KX in
// PanelFluid).
struct PipeValues : PanelIds, PanelFluid {
    int32_t heat = 0, parallel = 0;
    float DD = 0, EQ = 0, EQZ = 0, ALPHA = 0, ZETA = 0, pressure = 0, fluid_temperature = 0,
          wall_temperature = 0, TE = 0, EVX = 0, ERE = 0, ETAU = 0, EFOUL = 0, DUDY = 0, AREA = 0,
          PERIM = 0, HH = 0, RA = 0;
    float expansion = 0, EX = 0, MI = 0, PERM = 0, ENA = 0, ENB = 0, EMA = 0, EMB = 0,
          tangential_stress = 0, EMISE = 0, EPS = 0, Db = 0;
    int32_t kind = 0; // not used
};

// A heat exchanger's identification: stream 1 runs from node 1 to 2, stream 2 from 3 to 4.
struct ExchangerIds {
    int32_t element = 0, egroup = 0, rcgroup = 0, node1 = 0, node2 = 0, node3 = 0, node4 = 0;
};

// The chevron plate exchanger (HEXC, TYPE 11). gauss and axis are the streams' MP groups;
// ep9..ep12 are element parameters; dp1 = |p1-p2|, dp2 = |p3-p4|.
struct ChevronValues : ExchangerIds {
    int32_t gauss = 0, axis = 0, HYDR = 0;
    float PE = 0, AREA = 0, ALPHA = 0, DD = 0, PERIM = 0, VOL = 0, HH = 0;
    float ep11 = 0, ep12 = 0, ep9 = 0, ep10 = 0, dp1 = 0, dp2 = 0;
};

// The shell-and-tube exchanger (HEXC, TYPE 12). The one constant RA is handed over twice:
// RA_spacing ("tube spacing=") and RA_roughness ("Wall roughess [m]="); the roughness is stored
// first and the spacing last, so the spacing is what RA keeps.
struct ShellTubeValues : ExchangerIds {
    int32_t gauss = 0, axis = 0, STRESS = 0, HYDR = 0, TRANS = 0;
    float DUDY = 0, HH = 0, ZETA = 0, JZ = 0, PERIM = 0, DD = 0, AREA = 0, PERM = 0, CEN = 0,
          KN = 0, RA_spacing = 0, PE = 0, RA_roughness = 0, ALPHA = 0;
    float ep11 = 0, EPOWER = 0, ep9 = 0, ep10 = 0, dp1 = 0, dp2 = 0;
};

// The double-pipe exchanger (HEXC, other TYPE): the exchanger's AREA and ALPHA, and per stream
// k = 1, 2 its PIPE2D element, that element's MP group and groups' values and results; power1,
// power2 are element parameters 1 and 2 of the exchanger, EQ1, EQ2 parameters 9 and 10.
struct DoublePipeValues : ExchangerIds {
    int32_t m1 = 0, m2 = 0, pipe1 = 0, pipe2 = 0, HEAT1 = 0, HEAT2 = 0;
    float AREA = 0, ALPHA = 0;
    float DENS1 = 0, DENS2 = 0, VISC1 = 0, VISC2 = 0, CP1 = 0, CP2 = 0, KX1 = 0, KX2 = 0;
    float DD1 = 0, DD2 = 0, AREA1 = 0, AREA2 = 0, PERIM1 = 0, PERIM2 = 0, ALPHA1 = 0, ALPHA2 = 0;
    float DUDY1 = 0, DUDY2 = 0, ETAU1 = 0, ETAU2 = 0, EFOUL1 = 0, EFOUL2 = 0, EQZ1 = 0, EQZ2 = 0;
    float power1 = 0, power2 = 0, EQ1 = 0, EQ2 = 0;
};

// The stirred tank: dp = p1 - p2 with its sign; CN and T at node 1 (node 2 when EQ < 0).
struct StirredTankValues : PanelIds, PanelFluid {
    float DD = 0, AREA = 0, VOL = 0, EQ = 0, dp = 0, CN = 0, T = 0;
};

// Whether the panel gives an argument back: what it gives back goes into the argument again.
enum class Way : bool { Shown, Returned };

// Argument k carries the INTEGER member i or the REAL member r of the values V.
template <class V> struct PanelArgument {
    int32_t k = 0;
    int32_t V::*i = nullptr;
    float V::*r = nullptr;
    bool returned = false;
    constexpr PanelArgument(int32_t k, int32_t V::*m, Way w)
        : k(k), i(m), returned(w == Way::Returned) {}
    constexpr PanelArgument(int32_t k, float V::*m, Way w)
        : k(k), r(m), returned(w == Way::Returned) {}
};

// A panel's arguments: `count` of them, the status included, and a row for each of 2..count.
template <class V> struct PanelArguments {
    const char* panel;
    int32_t count;
    std::span<const PanelArgument<V>> rows;
};

// The values into their arguments (args[k] is argument k), all of them or the returned ones.
template <class V>
void hand_over(const PanelArguments<V>& t, const V& v, std::span<core::Word> args,
               bool returned_only = false) {
    for (const PanelArgument<V>& a : t.rows) {
        if (returned_only && !a.returned) continue;
        if (a.i) args[size_t(a.k)].i = v.*a.i;
        if (a.r) args[size_t(a.k)].r = v.*a.r;
    }
}

// Every argument into its member.
template <class V>
void take_over(const PanelArguments<V>& t, std::span<const core::Word> args, V& v) {
    for (const PanelArgument<V>& a : t.rows) {
        if (a.i) v.*a.i = args[size_t(a.k)].i;
        if (a.r) v.*a.r = args[size_t(a.k)].r;
    }
}

namespace panel_rows {

inline constexpr Way kShown = Way::Shown, kBack = Way::Returned;

using C = PumpCentrifugalValues;
// The coefficients are the model's own words: what the panel leaves in them stands.
inline constexpr PanelArgument<C> kCentrifugal[] = {
    {2, &C::element, kShown},
    {3, &C::egroup, kShown},
    {4, &C::rcgroup, kShown},
    {5, &C::mpgroup, kShown},
    {6, &C::node1, kShown},
    {7, &C::node2, kShown},
    {8, &C::a, kBack},
    {9, &C::b, kBack},
    {10, &C::c, kBack},
    {11, &C::e, kBack},
    {12, &C::f, kBack},
    {13, &C::dpmin, kBack},
    {14, &C::dpmax, kBack},
    {15, &C::Q, kShown},
    {16, &C::p1, kShown},
    {17, &C::p2, kShown},
    {18, &C::T, kShown},
    {19, &C::density, kBack},
    {20, &C::viscosity, kBack},
    {21, &C::heat_capacity, kBack},
    {22, &C::heat_conductivity, kBack},
};

using D = PumpDisplacementValues;
inline constexpr PanelArgument<D> kDisplacement[] = {
    {2, &D::element, kShown},
    {3, &D::egroup, kShown},
    {4, &D::rcgroup, kShown},
    {5, &D::mpgroup, kShown},
    {6, &D::node1, kShown},
    {7, &D::node2, kShown},
    {8, &D::function, kBack},
    {9, &D::diameter, kBack},
    {10, &D::volume, kBack},
    {11, &D::Q, kShown},
    {12, &D::p1, kShown},
    {13, &D::p2, kShown},
    {14, &D::T, kShown},
    {15, &D::density, kBack},
    {16, &D::viscosity, kBack},
    {17, &D::heat_capacity, kBack},
    {18, &D::heat_conductivity, kBack},
};

using P = PipeValues;
// The RC group comes back as the panel took it: a typed 1..15, else the one handed over.
inline constexpr PanelArgument<P> kPipe[] = {
    {2, &P::element, kShown},
    {3, &P::egroup, kShown},
    {4, &P::rcgroup, kBack},
    {5, &P::mpgroup, kShown},
    {6, &P::node1, kShown},
    {7, &P::node2, kShown},
    {8, &P::heat, kBack},
    {9, &P::parallel, kBack},
    {10, &P::DD, kBack},
    {11, &P::EQ, kShown},
    {12, &P::EQZ, kShown},
    {13, &P::ALPHA, kBack},
    {14, &P::ZETA, kBack},
    {15, &P::pressure, kShown},
    {16, &P::fluid_temperature, kShown},
    {17, &P::wall_temperature, kShown},
    {18, &P::TE, kBack},
    {19, &P::EVX, kShown},
    {20, &P::ERE, kShown},
    {21, &P::ETAU, kShown},
    {22, &P::EFOUL, kShown},
    {23, &P::DUDY, kBack},
    {24, &P::AREA, kBack},
    {25, &P::PERIM, kBack},
    {26, &P::HH, kBack},
    {27, &P::RA, kBack},
    {28, &P::density, kBack},
    {29, &P::viscosity, kBack},
    {30, &P::heat_capacity, kBack},
    {31, &P::heat_conductivity, kBack},
    {32, &P::expansion, kShown},
    {33, &P::EX, kShown},
    {34, &P::MI, kShown},
    {35, &P::PERM, kBack},
    {36, &P::ENA, kShown},
    {37, &P::ENB, kShown},
    {38, &P::EMA, kShown},
    {39, &P::EMB, kShown},
    {40, &P::tangential_stress, kShown},
    {41, &P::EMISE, kShown},
    {42, &P::EPS, kBack},
    {43, &P::Db, kBack},
    {44, &P::kind, kShown},
};

using H = ChevronValues;
// The streams' MP groups come back into the identification's copies, which it does not store.
inline constexpr PanelArgument<H> kChevron[] = {
    {2, &H::element, kShown}, {3, &H::egroup, kShown}, {4, &H::rcgroup, kShown},
    {5, &H::gauss, kBack},    {6, &H::axis, kBack},    {7, &H::node1, kShown},
    {8, &H::node2, kShown},   {9, &H::node3, kShown},  {10, &H::node4, kShown},
    {11, &H::HYDR, kBack},    {12, &H::PE, kBack},     {13, &H::AREA, kBack},
    {14, &H::ALPHA, kBack},   {15, &H::DD, kBack},     {16, &H::PERIM, kBack},
    {17, &H::VOL, kBack},     {18, &H::HH, kBack},     {19, &H::ep11, kShown},
    {20, &H::ep12, kShown},   {21, &H::ep9, kShown},   {22, &H::ep10, kShown},
    {23, &H::dp1, kShown},    {24, &H::dp2, kShown},
};

using S = ShellTubeValues;
inline constexpr PanelArgument<S> kShellTube[] = {
    {2, &S::element, kShown},      {3, &S::egroup, kShown},     {4, &S::rcgroup, kShown},
    {5, &S::gauss, kShown},        {6, &S::axis, kShown},       {7, &S::node1, kShown},
    {8, &S::node2, kShown},        {9, &S::node3, kShown},      {10, &S::node4, kShown},
    {11, &S::DUDY, kBack},         {12, &S::HH, kBack},         {13, &S::ZETA, kBack},
    {14, &S::JZ, kBack},           {15, &S::PERIM, kBack},      {16, &S::DD, kBack},
    {17, &S::AREA, kBack},         {18, &S::PERM, kBack},       {19, &S::CEN, kBack},
    {20, &S::KN, kBack},           {21, &S::RA_spacing, kBack}, {22, &S::STRESS, kBack},
    {23, &S::HYDR, kBack},         {24, &S::TRANS, kBack},      {25, &S::PE, kBack},
    {26, &S::RA_roughness, kBack}, {27, &S::ALPHA, kBack},      {28, &S::ep11, kShown},
    {29, &S::EPOWER, kShown},      {30, &S::ep9, kShown},       {31, &S::ep10, kShown},
    {32, &S::dp1, kShown},         {33, &S::dp2, kShown},
};

using E = DoublePipeValues;
// The streams' MP groups count as returned; the panel only shows them, so they come back as
// handed over. From argument 13 on the streams alternate: stream 1, stream 2.
inline constexpr PanelArgument<E> kDoublePipe[] = {
    {2, &E::element, kShown}, {3, &E::egroup, kShown},  {4, &E::rcgroup, kShown},
    {5, &E::m1, kBack},       {6, &E::m2, kBack},       {7, &E::node1, kShown},
    {8, &E::node2, kShown},   {9, &E::node3, kShown},   {10, &E::node4, kShown},
    {11, &E::AREA, kBack},    {12, &E::ALPHA, kBack},   {13, &E::pipe1, kShown},
    {14, &E::pipe2, kShown},  {15, &E::DENS1, kBack},   {16, &E::DENS2, kBack},
    {17, &E::VISC1, kBack},   {18, &E::VISC2, kBack},   {19, &E::CP1, kBack},
    {20, &E::CP2, kBack},     {21, &E::KX1, kBack},     {22, &E::KX2, kBack},
    {23, &E::DD1, kBack},     {24, &E::DD2, kBack},     {25, &E::AREA1, kBack},
    {26, &E::AREA2, kBack},   {27, &E::PERIM1, kBack},  {28, &E::PERIM2, kBack},
    {29, &E::ALPHA1, kBack},  {30, &E::ALPHA2, kBack},  {31, &E::HEAT1, kBack},
    {32, &E::HEAT2, kBack},   {33, &E::DUDY1, kBack},   {34, &E::DUDY2, kBack},
    {35, &E::ETAU1, kShown},  {36, &E::ETAU2, kShown},  {37, &E::EFOUL1, kShown},
    {38, &E::EFOUL2, kShown}, {39, &E::EQZ1, kShown},   {40, &E::EQZ2, kShown},
    {41, &E::power1, kShown}, {42, &E::power2, kShown}, {43, &E::EQ1, kShown},
    {44, &E::EQ2, kShown},
};

using T = StirredTankValues;
// The RC group comes back as typed when 15 or less (0 or less tells the identification to store
// nothing), else as handed over.
inline constexpr PanelArgument<T> kStirredTank[] = {
    {2, &T::element, kShown},
    {3, &T::egroup, kShown},
    {4, &T::rcgroup, kBack},
    {5, &T::mpgroup, kShown},
    {6, &T::node1, kShown},
    {7, &T::node2, kShown},
    {8, &T::DD, kBack},
    {9, &T::AREA, kBack},
    {10, &T::VOL, kBack},
    {11, &T::EQ, kShown},
    {12, &T::dp, kShown},
    {13, &T::CN, kShown},
    {14, &T::T, kShown},
    {15, &T::density, kBack},
    {16, &T::viscosity, kBack},
    {17, &T::heat_capacity, kBack},
    {18, &T::heat_conductivity, kBack},
};

} // namespace panel_rows

inline constexpr PanelArguments<PumpCentrifugalValues> kCentrifugalArguments{
    "DIAPUMC", 22, panel_rows::kCentrifugal};
inline constexpr PanelArguments<PumpDisplacementValues> kDisplacementArguments{
    "DIAPUMD", 18, panel_rows::kDisplacement};
inline constexpr PanelArguments<PipeValues> kPipeArguments{"DIAPIPE", 44, panel_rows::kPipe};
inline constexpr PanelArguments<ChevronValues> kChevronArguments{"DCHEV", 24, panel_rows::kChevron};
inline constexpr PanelArguments<ShellTubeValues> kShellTubeArguments{"DSTUB", 33,
                                                                     panel_rows::kShellTube};
inline constexpr PanelArguments<DoublePipeValues> kDoublePipeArguments{"DEPIPE", 44,
                                                                       panel_rows::kDoublePipe};
inline constexpr PanelArguments<StirredTankValues> kStirredTankArguments{"DIACSTR", 18,
                                                                         panel_rows::kStirredTank};

} // namespace korvid::graphics
