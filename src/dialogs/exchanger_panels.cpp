// DCHEV, DSTUB, DEPIPE and DIACSTR: heat-exchanger and stirred-tank panels, read back on any close.
#include "core/model_area.hpp"
#include "dialogs/element_panels.hpp"
#include "dialogs/panel_fields.hpp"

#include <array>
#include <vector>

namespace korvid::dialogs {

namespace {

using panel::Field;
using FK = panel::FieldKind;
using panel::field;

// Describes four dialogs as tables of fields and runs them over the caller's working copies of an
// element's values. A table row ties a control id to a caption, a Fortran format and the member
// that holds the value, so one list serves both the layout at registration and the filling and
// reading of a run. The tables are built at first use and then shared between
// register_exchanger_panels and the four panel functions. DIACSTR adds a step of its own for the
// RC group.
constexpr int kRcGroups = core::kMaxRcGroups;

// Element, E-group and RC group, then the two streams' nodes.
template <class V>
void add_exchanger_ids(std::vector<Field<V>>& t, std::array<int, 3> ids, std::array<int, 4> nodes) {
    // V must have element, egroup, rcgroup and node1 to node4 under these very names, or the
    // template does not compile.
    t.push_back(field<V>(ids[0], FK::Static, "Element number=", "(I4)", &V::element));
    t.push_back(field<V>(ids[1], FK::Static, "EGROUP:", "(I4)", &V::egroup));
    t.push_back(field<V>(ids[2], FK::Static, "RCONST:", "(I4)", &V::rcgroup));
    t.push_back(field<V>(nodes[0], FK::Static, "connects nodes:", "(I4)", &V::node1));
    t.push_back(field<V>(nodes[1], FK::Static, "", "(I4)", &V::node2));
    t.push_back(field<V>(nodes[2], FK::Static, "connects nodes:", "(I4)", &V::node3));
    t.push_back(field<V>(nodes[3], FK::Static, "", "(I4)", &V::node4));
}

} // namespace

// The lambda runs once, at the first call, and the vector lives until the program ends, so the
// reference stays valid. Several members carry something other than their name suggests: PERIM the
// width, VOL the height, PE the chevron angle, HYDR the number of channels. Go by the caption when
// changing a row.
const std::vector<Field<ChevronValues>>& chevron_fields() {
    using V = ChevronValues;
    static const std::vector<Field<V>> f = [] {
        std::vector<Field<V>> t;
        // Taken by position: element, E-group, RC group, then two nodes per stream. The
        // double-pipe table uses 1601, 1145 and 1612 to 1615 as well, so an id has to be unique
        // within its dialog, not across dialogs.
        add_exchanger_ids(t, {1836, 1601, 1145}, {1612, 1613, 1614, 1615});
        t.push_back(panel::section<V>("INPUTS"));
        t.push_back(field<V>(1602, FK::Edit, "Stream 1 MPROP=", "(I4)", &V::gauss));
        t.push_back(field<V>(1605, FK::Edit, "Stream 2 MPROP=", "(I4)", &V::axis));
        t.push_back(field<V>(1608, FK::Edit, "No.of parallel channels=", "(I4)", &V::HYDR));
        t.push_back(field<V>(1609, FK::Edit, "chevron angle=", "(F6.0)", &V::PE));
        t.push_back(field<V>(1610, FK::Edit, "Distance of plates [m]=", "(F7.4)", &V::DD));
        t.push_back(field<V>(1146, FK::Edit, "plate thickness=", "(F7.4)", &V::HH));
        // By the caption, an entry of 0 asks for the surface to be calculated; nothing in this
        // panel does so.
        t.push_back(field<V>(1156, FK::Edit, "Surface [m^2] (0-calculate)", "(F7.3)", &V::AREA));
        t.push_back(field<V>(1617, FK::Edit, "plate conduct.=", "(F6.1)", &V::ALPHA));
        t.push_back(field<V>(1618, FK::Edit, "Width [m]=", "(F8.3)", &V::PERIM));
        t.push_back(field<V>(1619, FK::Edit, "Height [m]=", "(F8.3)", &V::VOL));
        t.push_back(panel::section<V>("RESULTS"));
        t.push_back(field<V>(1622, FK::Static, "HE duty-thermal power [W]=", "(F8.0)", &V::ep12));
        t.push_back(field<V>(1625, FK::Static, "effectivity =", "(F6.3)", &V::ep11));
        t.push_back(field<V>(1620, FK::Static, "Stream 1 pressure drop [Pa]=", "(F8.0)", &V::dp1));
        t.push_back(field<V>(1621, FK::Static, "W1 [W/K] =", "(F8.0)", &V::ep9));
        t.push_back(field<V>(1623, FK::Static, "Stream 2 pressure drop [Pa]=", "(F8.0)", &V::dp2));
        t.push_back(field<V>(1624, FK::Static, "W2 [W/K] =", "(F8.0)", &V::ep10));
        return t;
    }();
    return f;
}

// Built once, as in chevron_fields. Here TRANS holds the passes, STRESS the tubes, HYDR the
// baffles, AREA the dimension Ds and PERIM the dimension D1.
const std::vector<Field<ShellTubeValues>>& shell_tube_fields() {
    using V = ShellTubeValues;
    static const std::vector<Field<V>> f = [] {
        std::vector<Field<V>> t;
        add_exchanger_ids(t, {1837, 1626, 1627}, {1630, 1631, 1632, 1633});
        // Shown fills the field but keeps it out of the read-back, so a number typed over it does
        // not reach gauss or axis.
        t.push_back(field<V>(1628, FK::Shown, "Shell stream MPROP=", "(I4)", &V::gauss));
        t.push_back(field<V>(1629, FK::Shown, "Tube stream MPROP=", "(I4)", &V::axis));
        t.push_back(panel::section<V>("GEOMETRY all dimensions are in [m]"));
        // The spacing and the roughness (1016) need different formats: a spacing of 0.032 shows as
        // 0.0320 in F7.4, but a roughness of 0.00002 would show there as 0.0000, while E10.3 gives
        // 0.200E-04.
        t.push_back(field<V>(1014, FK::Edit, "tube spacing=", "(F7.4)", &V::RA_spacing));
        t.push_back(field<V>(1005, FK::Edit, "stp =", "(E10.3)", &V::DUDY));
        t.push_back(field<V>(1010, FK::Edit, "st=", "(E10.3)", &V::HH));
        t.push_back(field<V>(1006, FK::Edit, "baffle distance tp=", "(F7.3)", &V::ZETA));
        t.push_back(field<V>(1009, FK::Edit, "sps=", "(E10.3)", &V::JZ));
        t.push_back(field<V>(1000, FK::Edit, "d2=", "(F7.4)", &V::DD));
        t.push_back(field<V>(1004, FK::Edit, "tube ltc=", "(F7.3)", &V::PERM));
        t.push_back(field<V>(1003, FK::Edit, "hp=", "(F7.3)", &V::CEN));
        t.push_back(field<V>(1001, FK::Edit, "D1=", "(F7.3)", &V::PERIM));
        t.push_back(field<V>(1015, FK::Edit, "Layout angle=", "(F6.0)", &V::PE));
        t.push_back(field<V>(1007, FK::Edit, "sp=", "(E10.3)", &V::KN));
        t.push_back(field<V>(1002, FK::Edit, "Ds=", "(F7.3)", &V::AREA));
        t.push_back(field<V>(1012, FK::Edit, "No.of passes=", "(I4)", &V::TRANS));
        t.push_back(field<V>(1011, FK::Edit, "tubes=", "(I4)", &V::STRESS));
        t.push_back(field<V>(1013, FK::Edit, "baffles=", "(I4)", &V::HYDR));
        t.push_back(field<V>(1016, FK::Edit, "Wall roughess [m]=", "(E10.3)", &V::RA_roughness));
        t.push_back(field<V>(1017, FK::Edit, "conductivity [W/m/Km]=", "(F6.1)", &V::ALPHA));
        t.push_back(panel::section<V>("RESULTS"));
        // F9.0 has room for eight digits and the point, F8.0 for seven: 12500000 W fits here but
        // would not fit the chevron panel's duty field.
        t.push_back(field<V>(1634, FK::Static, "HE duty-thermal power [W]=", "(F9.0)", &V::EPOWER));
        t.push_back(field<V>(1635, FK::Static, "effectivity =", "(F6.3)", &V::ep11));
        t.push_back(
            field<V>(1636, FK::Static, "Shell stream 1 pressure drop [Pa]=", "(F8.0)", &V::dp1));
        t.push_back(field<V>(1638, FK::Static, "W1 [W/K] =", "(F9.0)", &V::ep9));
        t.push_back(
            field<V>(1637, FK::Static, "Tube stream 2 pressure drop [Pa]=", "(F8.0)", &V::dp2));
        t.push_back(field<V>(1639, FK::Static, "W2 [W/K] =", "(F9.0)", &V::ep10));
        return t;
    }();
    return f;
}

namespace {

// One stream of the double-pipe exchanger: its controls and its members.
struct StreamControls {
    // Filled by position from the brace lists in double_pipe_fields. An id given twice would leave
    // two rows sharing one control number.
    int mprop, node_a, node_b, pipe, dens, visc, cp, kx, dd, area, perim, alpha, heat, dudy, flow,
        power, etau, efoul, eqz;
};
// Member pointers let add_stream bind the same row to DENS1 for one stream and DENS2 for the
// other. The integers come first, so heat stands fifth here but thirteenth in StreamControls.
// Exchanging an integer and a float pointer does not compile; exchanging two floats does, and puts
// a value under the wrong caption.
struct StreamMembers {
    int32_t DoublePipeValues::*mprop, DoublePipeValues::*node_a, DoublePipeValues::*node_b,
        DoublePipeValues::*pipe, DoublePipeValues::*heat;
    float DoublePipeValues::*dens, DoublePipeValues::*visc, DoublePipeValues::*cp,
        DoublePipeValues::*kx, DoublePipeValues::*dd, DoublePipeValues::*area,
        DoublePipeValues::*perim, DoublePipeValues::*alpha, DoublePipeValues::*dudy,
        DoublePipeValues::*flow, DoublePipeValues::*power, DoublePipeValues::*etau,
        DoublePipeValues::*efoul, DoublePipeValues::*eqz;
};

// A new row needs a place in both structs and in the brace lists of both streams. A list left one
// entry short still compiles: its last id becomes 0, or its last member pointer null.
void add_stream(std::vector<Field<DoublePipeValues>>& t, const char* caption,
                const StreamControls& c, const StreamMembers& m) {
    using V = DoublePipeValues;
    t.push_back(panel::section<V>(caption));
    t.push_back(field<V>(c.mprop, FK::Shown, "MPROP=", "(I4)", m.mprop));
    t.push_back(field<V>(c.node_a, FK::Static, "connects nodes:", "(I4)", m.node_a));
    t.push_back(field<V>(c.node_b, FK::Static, "", "(I4)", m.node_b));
    t.push_back(field<V>(c.pipe, FK::Static, "Element PIPE2D number=", "(I5)", m.pipe));
    t.push_back(field<V>(c.dens, FK::Edit, "Rho [kg/m^3]=", "(F8.0)", m.dens));
    t.push_back(field<V>(c.visc, FK::Edit, "Visosity [Pa.s]=", "(F8.4)", m.visc));
    t.push_back(field<V>(c.cp, FK::Edit, "cp [J/kg/K]=", "(F8.0)", m.cp));
    t.push_back(field<V>(c.kx, FK::Edit, "Lambda [W/m/K]=", "(F8.1)", m.kx));
    t.push_back(field<V>(c.dd, FK::Edit, "diamet. De [m]=", "(F8.5)", m.dd));
    t.push_back(field<V>(c.area, FK::Edit, "cross.sect.A[m^2]=", "(F8.5)", m.area));
    t.push_back(field<V>(c.perim, FK::Edit, "Perimeter [m]=", "(F8.5)", m.perim));
    t.push_back(field<V>(c.alpha, FK::Edit, "Alpha[W/m^2/K]=", "(F8.1)", m.alpha));
    t.push_back(field<V>(c.heat, FK::Edit, "Int.source funct", "(I3)", m.heat));
    t.push_back(field<V>(c.dudy, FK::Edit, "E-transversal[V/m]=", "(E10.3)", m.dudy));
    t.push_back(field<V>(c.flow, FK::Static, "Flow[m^3/s]=", "(F8.0)", m.flow));
    t.push_back(field<V>(c.power, FK::Static, "Power [W]=", "(F8.0)", m.power));
    t.push_back(field<V>(c.etau, FK::Static, "TauW [Pa]=", "(F8.2)", m.etau));
    t.push_back(field<V>(c.efoul, FK::Static, "Fouling [m]=", "(F8.5)", m.efoul));
    t.push_back(field<V>(c.eqz, FK::Static, "Thermal boundary layer [m]=", "(F8.5)", m.eqz));
}

} // namespace

// Does without add_exchanger_ids because the nodes stand under their stream's heading here, next
// to the number of the stream's pipe element.
const std::vector<Field<DoublePipeValues>>& double_pipe_fields() {
    using V = DoublePipeValues;
    static const std::vector<Field<V>> f = [] {
        std::vector<Field<V>> t;
        t.push_back(field<V>(1796, FK::Static, "Element number=", "(I4)", &V::element));
        t.push_back(field<V>(1601, FK::Static, "EGROUP:", "(I4)", &V::egroup));
        t.push_back(field<V>(1145, FK::Static, "RCONST:", "(I4)", &V::rcgroup));
        // AREA and ALPHA belong to the exchanger as a whole; AREA1, AREA2, ALPHA1 and ALPHA2 below
        // are the streams' own values.
        t.push_back(field<V>(1671, FK::Edit, "Heat Exch. Area [m]=", "(F7.3)", &V::AREA));
        t.push_back(field<V>(1672, FK::Edit, "lamda/h-plate[W/m^2/K]=", "(F6.1)", &V::ALPHA));
        // The first list follows StreamControls, the second StreamMembers: 1640 goes with DENS1,
        // 1648 with HEAT1 and the last id, 1670, with EQZ1.
        add_stream(t, "Stream 1",
                   {1602, 1612, 1613, 1652, 1640, 1641, 1642, 1643, 1644, 1645, 1646, 1647, 1648,
                    1649, 1650, 1651, 1653, 1654, 1670},
                   {&V::m1, &V::node1, &V::node2, &V::pipe1, &V::HEAT1, &V::DENS1, &V::VISC1,
                    &V::CP1, &V::KX1, &V::DD1, &V::AREA1, &V::PERIM1, &V::ALPHA1, &V::DUDY1,
                    &V::EQ1, &V::power1, &V::ETAU1, &V::EFOUL1, &V::EQZ1});
        // The ids are no fixed step from those of stream 1: the density goes from 1640 to 1655,
        // but MPROP from 1602 to 1605, so they are written out.
        add_stream(t, "Stream 2",
                   {1605, 1614, 1615, 1667, 1655, 1656, 1657, 1658, 1659, 1660, 1661, 1662, 1663,
                    1664, 1665, 1666, 1668, 1669, 1673},
                   {&V::m2, &V::node3, &V::node4, &V::pipe2, &V::HEAT2, &V::DENS2, &V::VISC2,
                    &V::CP2, &V::KX2, &V::DD2, &V::AREA2, &V::PERIM2, &V::ALPHA2, &V::DUDY2,
                    &V::EQ2, &V::power2, &V::ETAU2, &V::EFOUL2, &V::EQZ2});
        return t;
    }();
    return f;
}

// A tank has one pair of nodes and its own fluid values, so the rows are listed here without the
// shared helpers.
const std::vector<Field<StirredTankValues>>& stirred_tank_fields() {
    using V = StirredTankValues;
    static const std::vector<Field<V>> f = [] {
        std::vector<Field<V>> t;
        t.push_back(field<V>(1925, FK::Static, "Element number=", "(I4)", &V::element));
        t.push_back(field<V>(1928, FK::Static, "EGROUP:", "(I4)", &V::egroup));
        // Read back apart (see DIACSTR).
        t.push_back(field<V>(1929, FK::Shown, "RCONST:", "(I4)", &V::rcgroup));
        t.push_back(field<V>(1930, FK::Static, "MPROP:", "(I4)", &V::mpgroup));
        t.push_back(field<V>(1926, FK::Static, "connects nodes:", "(I4)", &V::node1));
        t.push_back(field<V>(1927, FK::Static, "", "(I4)", &V::node2));
        t.push_back(panel::section<V>("Geometry of CSTR"));
        t.push_back(field<V>(1935, FK::Edit, "diam.inlet [m]=", "(F8.5)", &V::DD));
        t.push_back(field<V>(1936, FK::Edit, "cross.section [m^2]=", "(F8.5)", &V::AREA));
        t.push_back(field<V>(1937, FK::Edit, "volume [m^3]=", "(F8.5)", &V::VOL));
        t.push_back(panel::section<V>("Fluid properties"));
        t.push_back(field<V>(1931, FK::Edit, "Rho [kg/m^3]=", "(F8.0)", &V::density));
        t.push_back(field<V>(1933, FK::Edit, "Visosity [Pa.s]=", "(F8.4)", &V::viscosity));
        t.push_back(field<V>(1932, FK::Edit, "cp [J/kg/K]=", "(F8.0)", &V::heat_capacity));
        t.push_back(field<V>(1934, FK::Edit, "Lambda [W/m/K]=", "(F8.2)", &V::heat_conductivity));
        t.push_back(panel::section<V>("Results"));
        t.push_back(field<V>(1938, FK::Static, "flowrate [m^3/s]=", "(F8.5)", &V::EQ));
        t.push_back(field<V>(1939, FK::Static, "pressure drop [Pa]=", "(E10.3)", &V::dp));
        t.push_back(field<V>(1940, FK::Static, "mean temp. [C]=", "(F8.1)", &V::T));
        t.push_back(field<V>(1941, FK::Static, "concentration = ", "(E10.3)", &V::CN));
        return t;
    }();
    return f;
}

// The table covers the whole panel, so both hooks are empty. The first gets a dialog it may
// change, the second a const one, which makes the second the place for extra reading, as in
// DIACSTR.
void DCHEV(int32_t& status, ChevronValues& v) {
    panel::run_panel<ChevronValues>(
        status, v, kChevronPanel, "CHEVRON", chevron_fields(), true, [](rd::Dialog&) {},
        [](const rd::Dialog&) {});
}

void DSTUB(int32_t& status, ShellTubeValues& v) {
    panel::run_panel<ShellTubeValues>(
        status, v, kShellTubePanel, "SHELL&TUBE", shell_tube_fields(), true, [](rd::Dialog&) {},
        [](const rd::Dialog&) {});
}

// The exchanger and both streams come back in the one record; pipe1 and pipe2 tell which elements
// the stream values belong to.
void DEPIPE(int32_t& status, DoublePipeValues& v) {
    panel::run_panel<DoublePipeValues>(
        status, v, kDoublePipePanel, "HEPIPE", double_pipe_fields(), true, [](rd::Dialog&) {},
        [](const rd::Dialog&) {});
}

// The RC group is taken under a condition, so the table leaves it out of the read-back and the
// second hook reads it. The hook captures v by reference and thus writes straight into the
// caller's record.
void DIACSTR(int32_t& status, StirredTankValues& v) {
    panel::run_panel<StirredTankValues>(
        status, v, kStirredTankPanel, "IDD_CSTR", stirred_tank_fields(), true, [](rd::Dialog&) {},
        [&](const rd::Dialog& d) {
            // The id must match the RCONST row of stirred_tank_fields.
            const int32_t r = leading_int(d.text(1929), 200);
            // There is no lower bound on purpose of the caller's rule: with a limit of 15, an
            // entry of 7 gives 7, 16 keeps the former group, and 0 or -2 passes through as the
            // sign to store nothing.
            if (r <= kRcGroups) v.rcgroup = r;
        });
}

// Registers the same tables the panel functions run on, so a row added to a table reaches layout,
// filling and read-back together.
void register_exchanger_panels() {
    panel::register_panel(kChevronPanel, "HEAT EXCHANGER chevron (Esc or Enter close dialog)",
                          panel::items<ChevronValues>(chevron_fields()), true);
    panel::register_panel(kShellTubePanel, "SHELL & TUBE (press Esc or Enter to close the dialog)",
                          panel::items<ShellTubeValues>(shell_tube_fields()), true);
    panel::register_panel(kDoublePipePanel, "HEAT EXCHANGER - double pipe (close by Esc or Enter)",
                          panel::items<DoublePipeValues>(double_pipe_fields()), false);
    panel::register_panel(kStirredTankPanel, "CSTR continuously stirred tank reactor",
                          panel::items<StirredTankValues>(stirred_tank_fields()), false, "OK",
                          "Cancel");
}

} // namespace korvid::dialogs
