// The element and node identification loops and their report lines.
#include "graphics/identification.hpp"

#include "core/capacities.hpp"
#include "core/catalogue.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/pumps.hpp"
#include "core/text_utils.hpp"
#include "core/unit_numbers.hpp"
#include "graphics/element_panels.hpp"
#include "graphics/identification_data.hpp"
#include "graphics/picking.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/picture_switching.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace korvid::graphics {

using namespace korvid::core;

namespace {

using core::units::kInfo;
using core::units::kListing;
using core::units::kStatusWindow;

using Lines = std::vector<std::string>;

// A formatted record group split at its record ends.
template <class... T> Lines rec(std::string_view format, const T&... args) {
    Lines out;
    const std::string s = fio::fmt(format, args...);
    size_t p = 0;
    for (;;) {
        const size_t e = s.find('\n', p);
        out.push_back(s.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos) break;
        p = e + 1;
    }
    return out;
}

void put(int32_t unit, const Lines& lines) {
    for (const std::string& l : lines) fio::write_line(unit, l);
}
void put_info_and_listing(const Lines& lines) {
    put(kInfo, lines);
    put(kListing, lines);
}

// Text of user function FT (1..9), blank for any other number.
std::string function_text(int32_t FT) {
    return FT >= 1 && FT <= 9 ? std::string(FunctionText.view(FT)) : std::string();
}

Lines chevron_line(const PickedElement& e) {
    return rec("(A,I6.4,A,G10.3,A,G9.2/A,G10.3,A,F5.1,A,I2,A,G9.2,A,G9.2)", " E", e.IE,
               " CHEVRON plate heat exchanger AREA=", e.rc(kRcAREA), " Alpha=", e.rc(kRcALPHA),
               " De=", e.rc(kRcDD), " Theta=", e.rc(kRcPE), " N_channels=", e.eg(kEgHydr),
               " Q1=", e.epar(1), " Q2=", e.epar(2));
}

Lines shell_tube_line(const PickedElement& e) {
    return rec("(A,I6.4,A,G12.2,A,G12.3/A,G12.3,A,G10.4,A,G9.2,A,G9.2,A,G9.2,A,G9.2)", " E", e.IE,
               " SHELL AND TUBE heat exchanger AREA=", e.rc(kRcAREA),
               "  DPs=", std::abs(e.P[0] - e.P[1]), "  DPt=", std::abs(e.P[2] - e.P[3]),
               " eps= ", e.rc(kRcUE), " Tsi=", e.T[0], " Tso=", e.T[1], " Tti=", e.T[3],
               " Tto=", e.T[2]);
}

Lines double_pipe_line(const PickedElement& e) {
    return rec("(A,I6.4,A,G10.3,A,G10.3,A,2G10.3/A,2G10.3,A,G9.2,A,4F8.2)", " E", e.IE,
               " TUBE heat ex. AREA=", e.rc(kRcAREA), " k=", e.epar(7), "  Q-power:", e.epar(1),
               e.epar(2), " NTU:", e.epar(3), e.epar(4), "     Rfoul:", e.epar(8),
               "    T:", e.epar(9), e.epar(10), e.epar(11), e.epar(12));
}

Lines cstr_line(const PickedElement& e) {
    return rec("(A,I8.4,A,G9.2,A,G10.3,A,G9.2,A,G9.2/A,G10.3,A,G10.3,A,F8.1)", " E", e.IE,
               " CSTR Volume=", e.rc(kRcVOL), " Flowrate=", e.result(kEQ), " D=", e.rc(kRcDD),
               " Cross sect.=", e.rc(kRcAREA), " Pressure drop=", e.P[0] - e.P[1],
               " Concentration=", e.C, " Temperature=", e.Tflow);
}

Lines database_pump_line(const PickedElement& e) {
    return rec("(A,I8.4,A,G9.2,A,G10.3,A,G10.3/A,G10.3,A,F8.1,A,I3)", " E", e.IE,
               " PUMP Volume=", e.rc(kRcVOL), " Flowrate=", e.result(kEQ),
               " DP=", std::abs(e.P[0] - e.P[1]), " Concentration=", e.C, " Temperature=", e.Tflow,
               " Selected from database as pump number", e.eg(kEgType));
}

Lines function_pump_line(const PickedElement& e) {
    const int32_t H = e.eg(kEgHydr);
    const int32_t FT = function_entry(H);
    Lines l = rec("(A,I8.4,A,G9.2,A,G10.3,A,G10.3,A)", " E", e.IE, " PUMP Volume=", e.rc(kRcVOL),
                  " Flowrate=", e.result(kEQ), "[m^3/s] DP=", std::abs(e.P[0] - e.P[1]), "[Pa]");
    const Lines second =
        FT > 0 ? rec("(A,G9.2,A,F8.1,A,A40)", " C=", e.C, " T=", e.Tflow,
                     " Pump characteristic Q=", std::string_view(function_text(FT)).substr(0, 40))
               : rec("(A,G10.3,A,F8.1,A,I3)", " Cn=", e.C, " Temp=", e.Tflow,
                     " Wrong index of function defining pump characteristic", H);
    l.insert(l.end(), second.begin(), second.end());
    return l;
}

Lines pipe_line(const PickedElement& e) {
    if (e.rc(kRcDUDY) == 0.0f)
        return rec("(A,I6.4,A,G9.2,A,G10.3,A,G9.2,A,G9.2/A,G9.2,A,G9.2,A,F5.1,A,F5.1,A,G9.2,A,"
                   "G9.2,A,G9.2)",
                   " E", e.IE, " PIPE D[m]=", e.rc(kRcDD), " Q[m^3/s]=", e.result(kEQ),
                   " BL[m]=", e.result(kEQZ), " Alpha=", e.rc(kRcALPHA), " dp=", e.P[0] - e.P[1],
                   " p=", e.Pmean, " Tm=", e.Tmean, " Tw=", e.result(kENU),
                   "  c=", (e.C1 + e.C2) / 2, " vel=", e.result(kEVX), " RFoul=", e.result(kEFOUL));
    return rec("(A,I6.4,A,G9.2,A,G10.3,A,G9.2,A,G9.2/A,G10.3,A,G10.3,A,2F5.1,A,G9.2,A,G9.2)", " E",
               e.IE, " PIPE De=", e.rc(kRcDD), " Q[m^3/s]=", e.result(kEQ),
               " Bound.layer=", e.result(kEQZ), " Alpha=", e.rc(kRcALPHA),
               " dp[Pa]=", e.P[0] - e.P[1], " p=", e.Pmean, " T[C]:", e.T[0], e.T[1],
               " dU/dy=", e.rc(kRcDUDY), " v[m/s]=", e.result(kEVX));
}

Lines other_line(const PickedElement& e) {
    return rec("(A,I6.4/A,A,A)", " E", e.IE, " Only specific information [EGROUP,...] for ",
               core::trim_right_copy(kind_name(e.kind)), " are available");
}

// What IMODE 0 (the summary) and 6 (the panel) show of one kind of element: the first row whose
// kind and condition hold. The summary shows the help picture, before the report line when
// `picture_first` and after it otherwise; the panel mode opens the panel in the picture's place,
// after the report line where `line_with_panel`.
struct KindReport {
    int32_t kind; // 0: any kind
    bool (*holds)(const PickedElement&);
    std::string_view picture; // empty: none
    bool picture_first;
    void (*drawing)(const PickedElement&); // after the picture, before the line
    Lines (*line)(const PickedElement&);
    bool line_with_panel;
    void (*panel)(const PickedElement&, int32_t&);
};

bool always(const PickedElement&) { return true; }
bool chevron(const PickedElement& e) { return e.eg(kEgType) == 11; }
bool shell_tube(const PickedElement& e) { return e.eg(kEgType) == 12; }
bool database_pump(const PickedElement& e) { return e.eg(kEgType) > 0; }
bool function_pump(const PickedElement& e) {
    return e.eg(kEgHydr) >= core::capacity::kFunctionFirst &&
           e.eg(kEgHydr) <= core::capacity::kFunctionLast;
}
void pipe_axis(const PickedElement& e) {
    if (e.eg(kEgAxis) > 0) call_GPIPE3(e.IE, e.eg(kEgAxis), 12, 1);
}

// clang-format off
constexpr KindReport kKindReports[] = {
    {kPIPE2D, always,        "$EIDPIPE.BMP", true,  pipe_axis, pipe_line,          true,  pipe_panel},
    {kPIPE3D, always,        "$EIDPIPE.BMP", true,  pipe_axis, pipe_line,          true,  pipe_panel},
    {kHEXC,   chevron,       "$EIDCHEV.BMP", false, nullptr,   chevron_line,       true,  chevron_panel},
    {kHEXC,   shell_tube,    "$EIDSTUB.BMP", false, nullptr,   shell_tube_line,    true,  shell_tube_panel},
    {kHEXC,   always,        "$EIDHE.BMP",   false, nullptr,   double_pipe_line,   true,  double_pipe_panel},
    {kCSTR,   always,        "$EIDCSTR.BMP", true,  nullptr,   cstr_line,          false, cstr_panel},
    {kPUMP,   database_pump, "",             false, nullptr,   database_pump_line, true,  centrifugal_pump_panel},
    {kPUMP,   function_pump, "$EIDPUMP.BMP", false, nullptr,   function_pump_line, true,  displacement_pump_panel},
    {kPUMP,   always,        "",             false, nullptr,   nullptr,            false, nullptr},
    {0,       always,        "",             false, nullptr,   other_line,         true,  nullptr},
};
// clang-format on

void kind_summary(const PickedElement& e, bool panel, int32_t& panel_status) {
    const auto row =
        std::find_if(std::begin(kKindReports), std::end(kKindReports), [&e](const KindReport& r) {
            return (r.kind == 0 || r.kind == e.kind) && r.holds(e);
        });
    const bool picture = !panel && !row->picture.empty();
    if (picture && row->picture_first) call_DIAGRA(row->picture);
    if (row->drawing) row->drawing(e);
    if (row->line && (!panel || row->line_with_panel)) put(kInfo, row->line(e));
    if (panel && row->panel) row->panel(e, panel_status);
    if (picture && !row->picture_first) call_DIAGRA(row->picture);
}

Lines group_header(const PickedElement& e, int32_t IMODE) {
    return rec(IMODE == 1 ? "(A,I6.4,A,I2,A,I1,A,I1,A,I1,A,A)" : "(A,I7.4,A,I2,A,I1,A,I1,A,I1,A,A)",
               " E", e.IE, " NUE=", e.NUE, " EGROUP=", e.IEG, " RCONST=", e.IRC, " MPROP=", e.IMP,
               " NAME=", kind_name(e.kind));
}

// The kind's display lists of group parameters: their lengths, their entries and the table
// widths, for IMODE 1 (E-group), 2 (real constants) and 3 (material properties).
struct KindList {
    int32_t (*count)(int32_t kind);
    int32_t (*entry)(int32_t kind, int32_t j);
    int32_t width;
};
constexpr KindList kKindLists[] = {
    {[](int32_t k) { return NEGK(k); }, [](int32_t k, int32_t j) { return LEGK(k, j); }, 20},
    {[](int32_t k) { return NRCK(k); }, [](int32_t k, int32_t j) { return LRCK(k, j); }, 30},
    {[](int32_t k) { return NMPK(k); }, [](int32_t k, int32_t j) { return LMPK(k, j); }, 26},
};

// Parameter numbers of the kind's display list `which` (1..3); 0 for an entry beyond the table.
std::vector<int32_t> kind_list(int32_t which, int32_t kind) {
    const KindList& l = kKindLists[which - 1];
    std::vector<int32_t> out;
    for (int32_t j = 1; j <= std::clamp(l.count(kind), 0, l.width); ++j) {
        const int32_t p = l.entry(kind, j);
        out.push_back(p >= 1 && p <= l.width ? p : 0);
    }
    return out;
}

void egroup_sources(const PickedElement& e) {
    bool any = false;
    for (int32_t p = kEgHydr; p <= kEgCaSink; ++p) any = any || e.eg(p) != 0;
    if (!any) {
        call_INFO21(0);
        return;
    }
    call_INFO21C();
    put(kStatusWindow, rec("(A,I2,A)", "  EGROUP", e.IEG, " Source terms defined by functions"));
    fio::write_line(kStatusWindow, " -------------------------------------------------------");
    for (int32_t p = kEgHydr; p <= kEgCaSink; ++p) {
        const int32_t F = e.eg(p);
        if (F == 0 || F < core::capacity::kFunctionFirst || F > core::capacity::kFunctionLast)
            continue;
        const int32_t FT = function_entry(F);
        const std::string text = FT > 0   ? function_text(FT).substr(0, 40)
                                 : FT < 0 ? "see table"
                                          : "UNDEFINED!!";
        put(kStatusWindow, rec("(2X,A8,A,A40)", eg_caption(p).substr(0, 8), " : ", text));
    }
}

void material_sources(const PickedElement& e) {
    const std::vector<int32_t> list = kind_list(3, e.kind);
    bool any = false;
    for (int32_t p : list) any = any || (p > 0 && MPFUN(e.IMP, p) != 0);
    if (!any) {
        call_INFO21(0);
        return;
    }
    call_INFO21C();
    fio::write_line(kStatusWindow, "  PROPERTY  function");
    fio::write_line(kStatusWindow, " -------------------------------------------------------");
    for (int32_t p : list) {
        if (p <= 0) continue;
        const int32_t F = MPFUN(e.IMP, p);
        if (F == 0 || F < core::capacity::kFunctionFirst || F > core::capacity::kFunctionLast)
            continue;
        const int32_t FT = function_entry(F);
        const std::string_view cap = mp_caption(p).substr(0, 8);
        if (FT > 0)
            put(kStatusWindow, rec("(2X,A8,A,E10.3,A,A40)", cap, " : ", e.mp(p), " * ",
                                   function_text(FT).substr(0, 40)));
        else
            put(kStatusWindow,
                rec(FT < 0 ? "(2X,A8,A,E10.3,' * table')" : "(2X,A8,A,E10.3,' * UNDEF!!')", cap,
                    " : ", e.mp(p)));
    }
}

std::string parameter_list(const PickedElement& e, int32_t IMODE) {
    std::string s;
    if (IMODE == 1) {
        s = " Parameters:";
        const std::vector<int32_t> list = kind_list(1, e.kind);
        const size_t n = std::min<size_t>(7, list.size());
        for (size_t j = 1; j < n; ++j) // entries 2..n
            if (list[j] > 0)
                s += fio::fmt("(2X,A4,A,I2)", eg_caption(list[j]).substr(0, 4), "=", e.eg(list[j]));
        return s;
    }
    const std::vector<int32_t> list = kind_list(IMODE, e.kind);
    const size_t n = std::min<size_t>(5, list.size());
    for (size_t j = 0; j < n; ++j) {
        const int32_t p = list[j];
        if (p <= 0) continue;
        const std::string_view cap = IMODE == 2 ? rc_caption(p) : mp_caption(p);
        s += fio::fmt("(1X,A5,A,G9.2)", cap.substr(0, 5), "=", IMODE == 2 ? e.rc(p) : e.mp(p));
    }
    return s;
}

void shell_tube_groups(const PickedElement& e, int32_t IMODE) {
    if (e.kind != kHEXC || e.eg(kEgType) != 12) return;
    if (IMODE == 2)
        put(kInfo, rec("(A,I6.4,A,I6.4,A,I6.4,A,G9.2,A,G9.2/A,G9.2,A,G9.2,A,G9.2,A,G9.2,A,G9.2,A,"
                       "G9.2)",
                       " E", e.IE, " SHELL AND TUBE heat exchanger Nt=", e.eg(kEgStress),
                       " Np=", e.eg(kEgHydr), " d2=", e.rc(kRcDD), " Ltc=", e.rc(kRcALPHA),
                       " tp=", e.rc(kRcZETA), " Ds=", e.rc(kRcAREA), " D1=", e.rc(kRcPERIM),
                       " hp=", e.rc(kRcCEN), " angle=", e.rc(kRcPE), " tt=", e.rc(kRcRA)));
    else
        put(kInfo, rec("(A,I6.4,A,I2/A,I2)", " E", e.IE,
                       " SHELL AND TUBE heat exchanger MPROP in shell =", e.eg(kEgGauss),
                       " MPROP in tubes =", e.eg(kEgAxis)));
}

// Short name of EPAR column c of the kind: characters 2 to 4 of its parameter's name.
std::string short_name(int32_t kind, int32_t c) {
    const std::string_view n = epar_column_name(kind, c);
    return n.size() >= 4 ? std::string(n.substr(1, 3)) : std::string(3, ' ');
}

void element_parameters(const PickedElement& e) {
    if (e.kind == kHEXC) {
        const auto stream = [&](int32_t q) {
            const int32_t c = epar_column(e.kind, q);
            return c >= 1 && c <= kEparColumns ? word_ref<int32_t>(EPAR.word(e.IE, c))
                                               : word_ref<int32_t>(EPAR.word(e.IE, 1));
        };
        std::string second;
        for (int32_t c = 7; c <= 11; ++c)
            second += fio::fmt("(1X,A3,A,G9.2)", short_name(e.kind, c), "=", e.epar(c));
        put_info_and_listing({fio::fmt("(A,I6.4,A,2I5)", " E", e.IE, " Last EPAR:", stream(kE1PIPE),
                                       stream(kE2PIPE)),
                              second});
        return;
    }
    std::string first = fio::fmt("(A,I6.4)", " E", e.IE), second;
    for (int32_t c = 1; c <= 5; ++c)
        first += fio::fmt("(1X,A3,A,G10.3)", short_name(e.kind, c), "=", e.epar(c));
    for (int32_t c = 6; c <= 11; ++c)
        second += fio::fmt("(1X,A3,A,G9.2)", short_name(e.kind, c), "=", e.epar(c));
    put_info_and_listing({first, second});
}

void node_distance(const PickedElement& e) {
    const auto coord = [](int32_t n, int32_t axis) -> float {
        if (n < 1 || n > kMaxNodes) return 0.0f;
        return axis == 0 ? XND(n) : axis == 1 ? YND(n) : ZND(n);
    };
    float s = 0;
    for (int32_t a = 0; a < 3; ++a) {
        const float d = coord(e.N[0], a) - coord(e.N[1], a);
        s += d * d;
    }
    put_info_and_listing(rec("(A,I6.4,A,2I5,A,G10.3)", " E", e.IE, " Distance between (", e.N[0],
                             e.N[1], ")=", std::sqrt(s)));
}

void group_report(const PickedElement& e, int32_t IMODE) {
    if (IMODE == 1) egroup_sources(e);
    if (IMODE == 3) material_sources(e);
    Lines l = group_header(e, IMODE);
    l.push_back(parameter_list(e, IMODE));
    put_info_and_listing(l);
    if (IMODE != 1) shell_tube_groups(e, IMODE);
}

using Report = void (*)(const PickedElement&, int32_t IMODE, int32_t& panel_status);

// The report of each IMODE, 0 to 6.
constexpr Report kReports[] = {
    [](const PickedElement& e, int32_t, int32_t& s) { kind_summary(e, false, s); },
    [](const PickedElement& e, int32_t m, int32_t&) { group_report(e, m); },
    [](const PickedElement& e, int32_t m, int32_t&) { group_report(e, m); },
    [](const PickedElement& e, int32_t m, int32_t&) { group_report(e, m); },
    [](const PickedElement& e, int32_t, int32_t&) { element_parameters(e); },
    [](const PickedElement& e, int32_t, int32_t&) { node_distance(e); },
    [](const PickedElement& e, int32_t, int32_t& s) { kind_summary(e, true, s); },
};

void report(const PickedElement& e, int32_t IMODE, int32_t& panel_status) {
    if (IMODE >= 0 && IMODE < int32_t(std::size(kReports))) kReports[IMODE](e, IMODE, panel_status);
}

std::string dof_text(int32_t k) { return std::string(dof_name(k)); }

void node_status_table(int32_t N) {
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    bool any = false;
    for (int32_t j = 1; j <= nj; ++j) any = any || node_status(JPU(j), N) != 0;
    if (!any) {
        call_INFO21(0);
        return;
    }
    call_INFO21C();
    fio::write_line(kStatusWindow, "  DOF   Status  Value/function");
    fio::write_line(kStatusWindow, " -------------------------------------------------------");
    for (int32_t j = 1; j <= nj; ++j) {
        const int32_t k = JPU(j);
        const int32_t S = node_status(k, N);
        if (S == 0 || S < core::capacity::kFunctionFirst || S > core::capacity::kFunctionLast)
            continue;
        const int32_t FT = function_entry(S);
        const float v1 = node_value(1, k, N);
        if (FT > 0)
            put(kStatusWindow, rec("(2X,A4,'  [',I3,'] : ',A40)", dof_text(k), S,
                                   function_text(FT).substr(0, 40)));
        else if (FT < 0)
            put(kStatusWindow, rec("(2X,A4,'  [',I3,'] : table')", dof_text(k), S));
        else
            put(kStatusWindow, rec("(2X,A4,'  [',I3,'] : ',A,E11.4)", dof_text(k), S,
                                   S < 0    ? "fixed value"
                                   : S > 20 ? "alpha      "
                                            : "nodal load ",
                                   v1));
    }
}

void node_line(int32_t N, int32_t ISET, int32_t IKIND) {
    const float X = XND(N), Y = YND(N), Z = ZND(N);
    const bool fixed = std::abs(X) > 0.009f && std::abs(Y) > 0.009f;
    std::string first = fio::fmt("(A,I5.4,A)", " Node", N, " XYZ:") +
                        fio::fmt(fixed ? "(3F8.4)" : "(3G10.2)", X, Y, Z) +
                        (fixed ? "   Zone " : " Zone ");
    first += fio::fmt("(I1,A,A4,A,I3.2,A,E11.4)", ISET, ": ", dof_text(IKIND), " status[",
                      node_status(IKIND, N), "] value=", node_value(ISET, IKIND, N));
    std::string second;
    const int32_t n = std::min<int32_t>(5, std::clamp<int32_t>(NJ, 0, kMaxActiveDof));
    for (int32_t j = 1; j <= n; ++j) {
        const int32_t k = JPU(j);
        second += fio::fmt("(1X,A4,I3.2,E9.2,A)", dof_text(k), node_status(k, N),
                           node_value(ISET, k, N), "|");
    }
    put_info_and_listing({first, second});
}

} // namespace

void EIDINF(int32_t IMODE) {
    int32_t key = 1;
    float a = 0, b = 0, c = 0, d = 0;
    GMFSWC(1, 1, a, b, c, d);
    int32_t IE = 0;
    int32_t panel_status = 0; // a panel that cannot open leaves the previous pick's status
    while (key == 1) {
        EIDENT(IE, key);
        if (key != 1) break;
        if (IE < 1 || IE > NE) continue;
        PickedElement e;
        if (!gather_element(IE, e)) return;
        if (e.kind == kPUMP && e.eg(kEgType) > 0)
            PLOTCHAR(e.IRC, e.IEG);
        else
            message(kMsgInfo, "Element identification. Use Right click to quit.");
        report(e, IMODE, panel_status);
    }
    call_INFO21(0);
    call_HELP();
}

void NIDINF(int32_t ISET, int32_t IKIND) {
    int32_t key = 1;
    float a = 0, b = 0, c = 0, d = 0;
    GMFSWC(1, 1, a, b, c, d);
    int32_t N = 0;
    while (key == 1) {
        NIDENT(N, key);
        message(kMsgInfo, "Node identification by Left_Click. Ctrl+Left_Click hidden node. "
                          "Shift+Left_Click from keyboard.      Use Right_Click to quit.");
        if (N < 1 || N > ND || N > kMaxNodes) continue;
        node_status_table(N);
        node_line(N, ISET, IKIND);
    }
    call_INFO21(0);
    call_HELP();
}

} // namespace korvid::graphics
