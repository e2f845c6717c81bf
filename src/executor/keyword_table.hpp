// Keyword table of the command executor: the entries in comparison order, the body each one
// runs with its one-line description, and the registry on which the bodies are hung.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace korvid::executor {

// One row per keyword body, in comparison order: the body's value, the literals of its entries
// (the first names the body, '#' dropped, so entries that run the same body share its value) and
// what the command does, for keyword help. The enum, the entries, the bodies' names and
// descriptions and both counts are made from these rows alone.
// clang-format off
#define KORVID_KEYWORD_ROWS(ROW) \
    ROW(GOTO, ("#GOTO "), "control lines of command files") \
    ROW(LABEL, ("#LABEL"), "control lines of command files") \
    ROW(LOOP, ("#LOOP "), "control lines of command files") \
    ROW(IF, ("#IF   "), "control lines of command files") \
    ROW(ELSEI, ("#ELSEI"), "control lines of command files") \
    ROW(ELSE, ("#ELSE "), "control lines of command files") \
    ROW(ENDIF, ("#ENDIF"), "control lines of command files") \
    ROW(ANALYS, ("ANALYS", "K     "), "analysis kind and active degrees of freedom") \
    ROW(ACTSET, ("ACTSET"), "active E-, MP- or RC-group") \
    ROW(ZDEF, ("ZDEF  "), "Z coordinate of new points and nodes") \
    ROW(PT, ("PT    ", "PTXYZ "), "defines a point") \
    ROW(PTCR2, ("PTCR2 "), "points at the intersections of two curves") \
    ROW(ND, ("ND    "), "appends a node") \
    ROW(CR2PT, ("CR2PT ", "C2P   "), "straight curve through 2 points") \
    ROW(CR3PT, ("CR3PT ", "C3P   "), "curve through 3 points") \
    ROW(CRNPT, ("CRNPT ", "CNP   "), "chain of straight curves through consecutive points") \
    ROW(CTR, ("CTR   "), "contour (list of curves)") \
    ROW(CRN, ("CRN"), "division count and grading of a curve") \
    ROW(CIRCLE, ("CIRCLE", "CIR   "), "full circle of 3-point curves") \
    ROW(ARC, ("ARC"), "arc of 3-point curves") \
    ROW(SF4PT, ("SF4PT ", "S4P   "), "surface through 4 corner points") \
    ROW(SF8PT, ("SF8PT ", "S8P   "), "surface through 8 points") \
    ROW(SF3PT, ("SF3PT ", "S3P   "), "surface through 3 corner points") \
    ROW(SF6PT, ("SF6PT ", "S6P   "), "surface through 6 points") \
    ROW(SFCR, ("SFCR  "), "surface between two curves") \
    ROW(VL8PT, ("VL8PT ", "V8P   "), "volume through 8 points") \
    ROW(SFEXTR, ("SFEXTR", "SFEX  "), "volume extruded from a surface") \
    ROW(VLSF, ("VLSF"), "volume between two surfaces") \
    ROW(NDEL, ("NDEL  "), "deletes a range of nodes") \
    ROW(EDEL, ("EDEL  "), "deletes a range of elements") \
    ROW(CRDEL, ("CRDEL "), "deletes a range of curves") \
    ROW(SFDEL, ("SFDEL "), "deletes a range of surfaces") \
    ROW(PTDEL, ("PTDEL "), "deletes a range of points") \
    ROW(MPROP, ("MPROP ", "MP    "), "material properties of an MP-group") \
    ROW(EGROUP, ("EGROUP", "EG    "), "parameters of an E-group") \
    ROW(RCONST, ("RCONST", "RC    "), "real constants of an RC-group") \
    ROW(RCHEX, ("RCHEX"), "area and heat-transfer coefficient of an RC-group") \
    ROW(RCPUMP, ("RCPUMP"), "pump real constants from the pump database") \
    ROW(RCEPUM, ("RCEPUM"), "pump real constants for the groups of an element") \
    ROW(RCHEV, ("RCHEV"), "chevron heat-exchanger groups") \
    ROW(RCEHEV, ("RCEHEV"), "chevron heat-exchanger constants for the groups of an element") \
    ROW(RCSTUB, ("RCSTUB"), "stub heat-exchanger groups") \
    ROW(RCSTH, ("RCSTH"), "hairpin heat-exchanger groups") \
    ROW(RCROSS, ("RCROSS"), "rectangular cross-section of an RC-group") \
    ROW(FUNDEF, ("FUNDEF", "FD    "), "user function as an expression") \
    ROW(CURDEF, ("CURDEF"), "user function as a table") \
    ROW(FUNVAL, ("FUNVAL", "FV    "), "assigns a user function value to a variable") \
    ROW(INTGCR, ("INTGCR", "IC    "), "integral along a curve") \
    ROW(INTGSF, ("INTGSF", "IS    "), "integral over a surface") \
    ROW(INTGEL, ("INTGEL", "INTEL ", "IE    "), "integral of a degree of freedom over elements") \
    ROW(EPIPER, ("EPIPER"), "thick-walled tube model: inflation with twist") \
    ROW(EPIPE_, ("EPIPE"), "thick-walled tube model: inflation") /* EPIPE: an errno macro */ \
    ROW(ELONEX, ("ELONEX"), "tension test of a rectangular specimen") \
    ROW(FOAM, ("FOAM"), "foam-heating model") \
    ROW(FOAMS, ("FOAMS"), "foam-heating model") \
    ROW(FOAMSE, ("FOAMSE"), "foam model constants from evaporation times") \
    ROW(FOAMV, ("FOAMV"), "foam-heating model") \
    ROW(E, ("E     "), "defines an element by its nodes") \
    ROW(MVL, ("MVL   "), "meshes a volume") \
    ROW(MSF, ("MSF   "), "meshes a surface") \
    ROW(MCT, ("MCT   ", "MPT    ", "MND   ", "MRG   "), "mesh generation by a tool program") \
    ROW(PPT, ("PPT   "), "particles at keypoints") \
    ROW(PARDEL, ("PARDEL"), "deletes particles") \
    ROW(MCR, ("MCR   ", "MCRC  "), "meshes a range of curves with line elements") \
    ROW(MCR2, ("MCR2  "), "two pipes and the heat-exchanger elements between them") \
    ROW(MCR4, ("MCR4  "), "heat-exchanger elements between pipes already on two curves") \
    ROW(ATTACH, ("ATTACH"), "snaps nodes near a curve onto it") \
    ROW(PMERGE, ("PMERGE"), "merges coincident points") \
    ROW(NMERGE, ("NMERGE"), "merges coincident nodes of the whole model") \
    ROW(NMERGS, ("NMERGS"), "merges coincident nodes inside a box") \
    ROW(ERMOD, ("ERMOD "), "groups of the elements within a sphere or cube") \
    ROW(ERMEL, ("ERMEL "), "groups of one element") \
    ROW(ERMSF, ("ERMSF "), "groups of the elements on a surface") \
    ROW(NFCR, ("NFCR  ", "FCR   "), "DOF status and values along a curve") \
    ROW(NFCT, ("NFCT  ", "FCT   "), "DOF status and value along a contour") \
    ROW(NFSF, ("NFSF  ", "FSF   "), "DOF status and values over a surface") \
    ROW(NF, ("NF    ", "F     ", "FND   "), "DOF status and value at one node") \
    ROW(NFPT, ("NFPT  ", "FPT   "), "DOF status and value at the node nearest to a keypoint") \
    ROW(INITIA, ("INITIA", "INI   "), "initial values of one DOF kind") \
    ROW(INIKVD, ("INIKVD"), "clears the mesh and all DOF data") \
    ROW(MOFE, ("MOFE  "), "mean DOF value of each element into an element parameter") \
    ROW(LTN, ("LTN   ", "LOADTN", "LOADT ", "LT    "), \
        "loads nodal results of a time step from <problem>.OUT") \
    ROW(CTN, ("CTN   "), "time course of nodes from <problem>.OUT into the observation matrix") \
    ROW(LTE, ("LTE   ", "LOADTE"), "loads element results of a time step from <problem>.TEP") \
    ROW(CTE, ("CTE   "), "time course of elements from <problem>.TEP into the observation matrix") \
    ROW(WRITEB, ("WRITEB"), "writes a binary model file") \
    ROW(NAMEPR, ("NAMEPR", "NAME  "), "problem name") \
    ROW(WRITE, ("WRITE "), "writes an ASCII model file") \
    ROW(OPEN, ("OPEN  "), "opens a batch file on a unit") \
    ROW(MOP, ("MOP   "), "opens the model file run for the optimisers (unit 7)") \
    ROW(CLOSE, ("CLOSE "), "closes a unit") \
    ROW(READB, ("READB "), "reads a binary model file") \
    ROW(REOMAT, ("REOMAT", "ROM   "), "reads columns of a text table into the observation matrix") \
    ROW(READTS, ("READTS", "RTS   "), "imports nodal values of one time step") \
    ROW(READ, ("READ  ", "R     "), "reads an ASCII model file") \
    ROW(OPTION, ("OPTION"), "analysis switches") \
    ROW(ACCURA, ("ACCURA"), "residual tolerances") \
    ROW(SOLVE, ("SOLVE ", "DSOLVE", "PSOLVE"), "model check and solver run") \
    ROW(BOX, ("BOX   "), "runs the boxing program") \
    ROW(VALUE, ("VALUE ", "ASSIGN"), "assigns one variable from the keyboard") \
    ROW(TRUSS, ("TRUSS "), "Monte Carlo search of a plane truss") \
    ROW(TSTEP, ("TSTEP ", "T     "), "number of time steps and time step") \
    ROW(TCLEAR, ("TCLEAR"), "clears observation-matrix columns") \
    ROW(RMODEL, ("RMODEL", "RM    "), "reads a compartment-model file") \
    ROW(METHOD, ("METHOD"), "compartment model and parameters") \
    ROW(PARLAB, ("PARLAB"), "compartment model and parameters") \
    ROW(PARLIM, ("PARLIM"), "compartment model and parameters") \
    ROW(PARFIT, ("PARFIT"), "compartment model and parameters") \
    ROW(PARSET, ("PARSET"), "compartment model and parameters") \
    ROW(WMODIF, ("WMODIF"), "compartment model and parameters") \
    ROW(INPUT, ("INPUT "), "compartment model and parameters") \
    ROW(OUTPUT, ("OUTPUT"), "compartment model and parameters") \
    ROW(INIMOD, ("INIMOD"), "compartment model and parameters") \
    ROW(CONVOL, ("CONVOL", "IMPULS", "INTEGR"), "runs the compartment model") \
    ROW(LINREG, ("LINREG", "NELREG", "NLR2", "TCREG", "LAGREG"), \
        "regression by a regression program") \
    ROW(COMPAR, ("COMPAR"), "comparison and criteria") \
    ROW(PARDEF, ("PARDEF"), "comparison and criteria") \
    ROW(CRITER, ("CRITER"), "comparison and criteria") \
    ROW(TCDEV, ("TCDEV "), "comparison and criteria") \
    ROW(COPYTO, ("COPYTO", "CTO   "), "time curves") \
    ROW(TCSUB, ("TCSUB ", "SUB   "), "time curves") \
    ROW(MOMENT, ("MOMENT", "MOM   "), "moments") \
    ROW(FMOM, ("FMOM  "), "time curves") \
    ROW(NORM, ("NORM  "), "time curves") \
    ROW(TMAX, ("TMAX  "), "time curves") \
    ROW(TCNT, ("TCNT  "), "time curves") \
    ROW(TCDT, ("TCDT  "), "time curves") \
    ROW(TCINT, ("TCINT "), "time curves") \
    ROW(IDMSER, ("IDMSER", "SERIE "), "time curves") \
    ROW(PASERI, ("PASERI"), "time curves") \
    ROW(SMOOTH, ("SMOOTH", "TCSM  "), "smoothing") \
    ROW(TCJOIN, ("TCJOIN"), "time curves") \
    ROW(TAIL, ("TAIL  "), "time curves") \
    ROW(TCBGR, ("TCBGR "), "time curves") \
    ROW(TRCOR, ("TRCOR "), "time curves") \
    ROW(TCRND, ("TCRND ", "RND   "), "time curves") \
    ROW(TCDEC, ("TCDEC"), "time curves") \
    ROW(TCLIP, ("TCLIP "), "time curves") \
    ROW(TCZERI, ("TCZERI", "TCZ   "), "time curves") \
    ROW(TCYSHF, ("TCYSHF", "TCXSHF", "TCOSHF"), "shifts of time curves") \
    ROW(TCEND, ("TCEND "), "time curves") \
    ROW(TCFUN, ("TCFUN ", "TCF   "), "time-curve function") \
    ROW(TCFR, ("TCFR  "), "time curves") \
    ROW(TCSET, ("TCSET "), "time curves") \
    ROW(TCINP, ("TCINP "), "time curves") \
    ROW(TCFFT, ("TCFFT "), "time curves") \
    ROW(SCALE, ("SCALE "), "axis ranges and labels of the time-curve graph") \
    ROW(DETDEF, ("DETDEF"), "geometry of one detector") \
    ROW(DETDOF, ("DETDOF", "DETFUN"), "detector responses by the detector programs") \
    ROW(INLET, ("INLET ", "WALL  "), \
        "flow boundary conditions along a curve (inlet profile, wall)") \
    ROW(FLUENF, ("FLUENF"), "writes a CFD journal script") \
    ROW(FLUENT, ("FLUENT"), "writes a CFD journal script for time steps") \
    ROW(UNIFIL, ("UNIFIL", "IMPORT"), "converts CFD results into the result file")
// clang-format on

enum class Body : uint8_t {
#define KORVID_KEYWORD_BODY(body, literals, description) body,
    KORVID_KEYWORD_ROWS(KORVID_KEYWORD_BODY)
#undef KORVID_KEYWORD_BODY
};

namespace keyword_rows {
template <class... Literal> constexpr int32_t count(Literal...) { return sizeof...(Literal); }
} // namespace keyword_rows

// The number of entries, and of bodies.
// clang-format off
inline constexpr int32_t kKeywordEntries = 0
#define KORVID_KEYWORD_COUNT(body, literals, description) + keyword_rows::count literals
    KORVID_KEYWORD_ROWS(KORVID_KEYWORD_COUNT);
#undef KORVID_KEYWORD_COUNT
inline constexpr int32_t kBodies = 0
#define KORVID_KEYWORD_COUNT(body, literals, description) + 1
    KORVID_KEYWORD_ROWS(KORVID_KEYWORD_COUNT);
#undef KORVID_KEYWORD_COUNT
// clang-format on

// The literal as compared: blank-padded to 6 characters except CRN, ARC (3), VLSF, FOAM, NLR2
// (4), RCHEX, RCHEV, RCSTH, EPIPE, FOAMS, FOAMV, TCREG, TCDEC (5) and MPT (7).
struct KeywordEntry {
    std::string_view literal;
    Body body;
};

struct BodyInfo {
    std::string_view name;        // the first entry, trailing blanks dropped
    std::string_view description; // what the command does, for keyword help
};

// All entries in comparison order.
std::span<const KeywordEntry> keyword_entries();

// Equality of two texts with the shorter padded with blanks, as fixed-length texts compare.
bool keyword_equal(std::string_view a, std::string_view b);

// The first entry equal to the 6-character keyword (a longer text is cut to six); an entry is a
// whole word, never a prefix. nullptr sends the line to the fall-through.
const KeywordEntry* find_keyword(std::string_view keyword);

BodyInfo body_info(Body body);
inline std::string_view body_name(Body body) { return body_info(body).name; }
inline std::string_view body_description(Body body) { return body_info(body).description; }

// A body receives the command line as the executor prepared it and the unit it came from (the
// control lines reposition that unit); the items are in the command items.
using BodyRoutine = void (*)(std::string_view line, int32_t unit);
void set_body(Body body, BodyRoutine fn);
// nullptr until the body is registered.
BodyRoutine body_routine(Body body);
inline bool has_body(Body body) { return body_routine(body) != nullptr; }
// Runs the body; false when none is registered, so the caller can report it by name.
bool run_body(Body body, std::string_view line, int32_t unit);
// Forgets every registered body.
void clear_bodies();

} // namespace korvid::executor
