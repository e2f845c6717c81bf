// The command overview, the first lines of a file, file lists, open units and file existence.
#include "shell/help_windows.hpp"

#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/dir_search.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/help_support.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <array>

namespace korvid::shell {

namespace {

namespace ws = korvid::winshell;
namespace fio = korvid::fio;

// clang-format off
constexpr std::string_view kCommandLines[] = {
    " NEW(clear database) F or M(interpret session file as a batch or macro) Q(quit program) UNDO(return back) RECORD(macro) ENDREC",
    " control: #LABEL xxxx, #GOTO xxxx, #LOOP xxxx N (repeat N-times up to label xxxx), #IF relation THEN, #ELSE, #ENDIF",
    " windows: SCALE(range of model window) CLS(clear model) ZOOMI(or ZI) ZOOMOUT(or ZO) U(up list window) D(down) PU(PgUp) PD(PgDn)",
    " export/import: WRITE,READ (or W,R text files) WRITEB,READBI (or WB,RB, database as a binary file), ROM (RTD data,time-concentr.)",
    " groups:    EGROUP(or EG, element group) MPROP (or MP,material properties) RCONST (or RC, real constants)",
    " functions: CURDEF(or CD, table of points) FUNDEF(or FD, expression) CURLIST FUNLIST (or CURL,FUNL, lists)",
    " geometry: ZDEF(default Z) PT(point by mouse) CR2PT(curve by 2 points) CR3PT, SF4PT(surface) SF8PT",
    "           SFCR(surface by 2 curves), CIRCLE,ARC (center and point), CRS (polyline), PMERGE (merge points and curves)",
    " listings (abbr.form PTL,CRL,...): PTLIST CRLIST SFLIST NDLIST(nodes and DOFs) NFLIST(forces and fixed DOF in nodes)",
    "           ELIST EPLIST(element parameters EPAR) MPLIST RCLIST EGLIST CLIST(Control parameters) DOFLIS(DOF range)",
    " activation: ACTNUM(numbering) INACTNUM ACTSET(element groups for meshing) GRIDON GRIDOF (grid for PT definition)",
    " plots (abbr.PTP,CRP,...): PTPLOT CRPLOT SFPLOT NDPLOT NFPLOT EPLOT PFPLOT(or METER-displays analog dial)",
    " graphs: GD1(DOF in 1D models) GD2(DOF contours in 2D models) GE1(element parameter) GE2(contours of element parameters)",
    "          GC(plot DOF along a curve) GRAFUN(plot function) GRATIM(time courses of picked DOFs) LOADT(load results from time)",
    " picking (abbr.NID,PID,EID,CID): NIDENT(nodes and DOFs) PIDENT(points) EIDENT(elements and parameters) CIDENT(curves) TCIDENT",
    " nodes: NMERGE(merge and compress nodes) ND(define node by mouse) E (define element directly)",
    " meshing:   MCR(mesh curve) MCRC MCR2(Heat Exchanger), MSF(mesh surface), MVL (mesh volume)",
    " forces, boundary, initial conditions: NFCR(DOF on a curve)  NFSF(on surface) NF(in node) NFPT(in point) INITIAL(condition)",
    " run: OPTION adjusts solution parameters, SOLVE start solution using external program (ELEC,FLOW,THER,CONC,STAT)",
};
constexpr std::string_view kVariableLines[] = {
    " auxilliary variables: A,B,...,Z",
    " current nodal values:XX,YY,ZZ,II,TIME /coords, second invariant, time/",
    " indices DOF:TEMP,UX,UY,UZ/disp./,RX,RY,RZ/rot/,VOLT,VX,VY,VZ/vel./,PRES,OMG/vorticity/,PS/stream/,PSX,PSX,CN,CD,CA,KT,EPS,FILM",
    " indices E-parameter:ENA,ENB,EMA,EMB,EQZ,EQ,ERE,ETAU,EFOUL,EDISS,ELAV,EII,ETX,ETY,ESXX,ESYY,ESXY,EMISE,EPOWER,ETMEAN,EVX,EVY",
    " indices E-type:PIPE2D,TRUSS2D,BEAM2D,CSTR,PUMP,VALVE,SHELLAX,HEXC,PLANE2D,FLOW2D,PSI,PLINK,MASS",
    " indices Flow methods:UVP,UVPP,MIKE/veloc.+pres./,PENS,MIDE/velocities/,PSIN,PSBL,CREE/stream f./,PSOM/stream f.+vorticity/",
    " number of entities: NPT,NCR,NSF,NVL /geometry/, NE,ND /element and nodes/, NEG,NRC,NMP /groups: element,real const,mat.prop./",
    " number of iterations for individual operations: ELEC,FLOW,THER,CONC,STAT /voltage,flow,thermal,concentration,stress analysis/",
    " switches,params: BUOY/buoyancy/,GX,GY/acceler./,LAMB/penalty/,OHMI/sources/,PIVT/mininum pivot/,UPW,RUPW/upwind switch,correct/",
    "     DT/time step/,STEP/no.of steps/, SCL/scale deformed/,TOL/distance/, HEPI/weight.resid.,enthalpy balance,charact./, RT/fouling/",
    " coordinates: XND(i),YND(i),ZND(i),XPT(i),YPT(i),ZPT(i)",
    " real constants: HH(i)-thickness,DD(i)-diam.,PE(i),ALPHA(i)-heat trans.,TE(i),AREA(i),PERIM(i)-perimeter,JZ(i)-inertia moment",
    "     VOL(i)-volume,RA(i)-roughness,DUDY(i)-elec.field, ZETA(i)-loss coef.,PERM(i)-permeability",
    " material: KX(i)-therm.cond.,CP(i),DENS(i),KAPPA(i)-el.cond.,EX(i)-Young,VISC(i),BETA(i)-therm.exp.,DN(i)-diffus.,HN(i)-enthalpy",
    "      AN(i),TM(i)-melting,HM(i)-latent heat.",
    " element group: ENAME(i),TRANS(i)-static/transient,GAUSS(i)-Gauss points,AXIS(i)-Cartesian/Cylindrical,STRESS(i)-stress/strain",
    " DEV(dof)-deviation,MEAN(dof)-mean abs.value of DOF,RNG(dof)-min/max values of DOF.",
    " LPU(i)-location of DOF,IPU(i)-status,JPU(i)-dof type",
    " nodal parameters: V1(i)-boundary cond.,V2(i)-solution,V3(i)-initial cond., element parameters: E1(i),E2(i),...,E5(i)",
    " Models and time curves: T1(i),C1(i),...,NGR(i), CM(i),DCM(i)-variab.,deriv., PM(i)-model parameters",
};
constexpr std::string_view kFunctionLines[] = {
    " SIN(x),COS(x),EXP(x),LOG(x),LGT(x),ABS(x),MIN(x1,x2,...),MAX(x1,x2,..),ATN(x),ERF(x),PLE(n,x),PLG(n,x),PTC(n,x),RND(0)",
    " DOF(dof,zone,x,y,z), EPA(param,x,y,z),  CVT(i,time), XVT(i,time), YVT(i,time)",
};
// clang-format on

constexpr std::string_view kListFont = "t'Courier'h14f";

// Pixel height of a window; the viewport becomes the whole window.
int whole_window(int unit) {
    ws::WindowConfig cfg;
    ws::get_window_config(unit, cfg);
    ws::set_viewport(0, 0, cfg.pixel_width - 1, cfg.pixel_height - 1);
    return cfg.pixel_height;
}

void lines_on(int bk, std::span<const std::string_view> lines) {
    ws::set_bk_color(bk);
    for (std::string_view line : lines) (void)fio::write_line(kMessages, line);
}

} // namespace

void HELP() {
    ws::set_active(kMessages);
    ws::set_bk_color(3);
    ws::clear_screen();
    const std::string_view heading[] = {" AVAILABLE COMMANDS: "};
    lines_on(1, heading);
    lines_on(3, kCommandLines);
    const int32_t externals = std::min<int32_t>(core::NEXTCMD, 10);
    if (externals > 0) {
        std::string line = " Externals:";
        for (int32_t i = 1; i <= externals; ++i) (line += ' ') += core::EXTKEY.view(i);
        (void)fio::write_line(kMessages, line);
    }
    const std::string_view variables[] = {
        " SYSTEM VARIABLES (use VARL,or LOC Variable for details)"};
    lines_on(1, variables);
    lines_on(3, kVariableLines);
    const std::string_view functions[] = {" FUNCTIONS: "};
    lines_on(1, functions);
    lines_on(3, kFunctionLines);
    ws::set_active(kConsole);
}

void SHOWBEG(int32_t UNIT) {
    std::array<char, 45> name;
    fio::FINQUIRE(UNIT, name);
    ws::set_active(kPictureWindow);
    ws::set_focus(kPictureWindow);
    const int h = whole_window(kPictureWindow);
    ws::set_bk_color(0);
    ws::clear_screen();
    const int previous = ws::text_color();
    ws::set_text_color(11);
    (void)fio::write_line(kPictureWindow, " This is beginning of [" + std::string(name.data(), 12) +
                                              "] unit=" + fio::fmt("(I2)", UNIT));
    int32_t shown = 0;
    if (fio::rewind(UNIT).ok()) {
        ws::set_font(kListFont);
        const int rows = h / 12 - 2;
        std::string line;
        for (int i = 1; i <= rows; ++i) {
            if (!fio::read_line(UNIT, line).ok()) break;
            ++shown;
            draw_text(0, 12 * i + 6, 11, fio::fmt("(I3)", i));
            draw_text(23, 12 * i + 6, 15, padded(line, 45));
        }
        (void)fio::rewind(UNIT);
    }
    ws::set_text_color(previous);
    if (shown == 0) (void)fio::write_line(kPictureWindow, " EMPTY FILE");
}

void SHOWFILE(int32_t UNIT, std::string_view MASK) {
    static std::array<std::string, 100> list;
    int32_t count = 0;
    SHOWF(MASK, list, int32_t(list.size()), count);
    if (count == 0) return;
    ws::set_active(UNIT);
    ws::set_bk_color(3);
    const int h = whole_window(UNIT);
    ws::clear_screen();
    ws::set_text_color(11);
    (void)fio::write_text(UNIT,
                          " Existing " + fio::fmt("(A8)", cmdline::trim_right(MASK)) + " files");
    ws::set_font(kListFont);
    int x = 5, row = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (++row >= h / 14 - 2) {
            row = 1;
            x += 100;
        }
        draw_text(x, 12 * row + 6, 15, list[size_t(i)]);
    }
}

void GFILNAM(std::string_view MASK, std::span<std::string> LIST, int32_t CAPACITY, int32_t START,
             int32_t& COUNT) {
    const int32_t capacity = std::min<int32_t>(CAPACITY, int32_t(LIST.size()));
    COUNT = std::clamp(START, 0, std::max(capacity, 0));
    fio::DirSearch search(MASK);
    const bool in_files = MASK.substr(0, 2) == ".\\";
    std::string name;
    while (COUNT < capacity && search.next(name)) {
        std::string entry =
            padded(in_files ? ".\\FILES\\" + padded(name, 12) : name, kFileNameLength);
        core::TLWC(kFileNameLength, entry.data(), entry.data());
        LIST[size_t(COUNT++)] = entry;
    }
}

void SFILNAM(std::span<std::string> LIST, int32_t CAPACITY, int32_t COUNT) {
    const int32_t n = std::min({COUNT, CAPACITY, int32_t(LIST.size())});
    const auto key = [&](int32_t i) { return padded(LIST[size_t(i)], 3); };
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int32_t i = 0; i + 1 < n; ++i) {
            if (key(i) > key(i + 1)) {
                std::swap(LIST[size_t(i)], LIST[size_t(i + 1)]);
                exchanged = true;
            }
        }
    }
}

void SHOWF(std::string_view MASK, std::span<std::string> LIST, int32_t CAPACITY, int32_t& COUNT) {
    GFILNAM(MASK, LIST, CAPACITY, 0, COUNT);
    if (COUNT > 0) SFILNAM(LIST, CAPACITY, COUNT);
}

void SHOWF2(std::string_view MASK1, std::string_view MASK2, std::span<std::string> LIST,
            int32_t CAPACITY, int32_t& COUNT) {
    int32_t first = 0;
    GFILNAM(MASK1, LIST, CAPACITY, 0, first);
    GFILNAM(MASK2, LIST, CAPACITY, first, COUNT);
    if (COUNT > 0) SFILNAM(LIST, CAPACITY, COUNT);
}

void SHOWUNIT(int32_t UNIT) {
    (void)fio::write_text(UNIT, " Opened:");
    const int previous = ws::text_color();
    ws::set_text_color(11);
    for (int32_t u = 1; u <= 50; ++u) {
        if (!fio::is_open(u)) continue;
        std::string name = fio::unit_name(u);
        const size_t cut = name.find_last_of("/\\");
        if (cut != std::string::npos) name.erase(0, cut + 1);
        if (!name.empty()) {
            core::TUPC(1, name.data(), name.data());
            core::TLWC(int32_t(name.size()) - 1, name.data() + 1, name.data() + 1);
        }
        (void)fio::write_text(UNIT,
                              fio::fmt("(I3)", u) + "-" + std::string(cmdline::trim_right(name)));
    }
    (void)fio::write_line(UNIT, "");
    ws::set_text_color(previous);
}

void FILEXIST(std::string_view NAME, bool& EXISTS) {
    fio::DirSearch search(NAME);
    EXISTS = !search.names().empty();
}

} // namespace korvid::shell
