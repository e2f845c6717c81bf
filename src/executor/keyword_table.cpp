// The executor's keyword table, its lookup and the registry of keyword bodies.
#include "executor/keyword_table.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace korvid::executor {
namespace {

using B = Body;

// In comparison order; a line holds the entries of one body, or a family of bodies that
// each have one entry.
// clang-format off
constexpr KeywordEntry kEntries[] = {
    {"#GOTO ", B::GOTO}, {"#LABEL", B::LABEL}, {"#LOOP ", B::LOOP}, {"#IF   ", B::IF},
    {"#ELSEI", B::ELSEI}, {"#ELSE ", B::ELSE}, {"#ENDIF", B::ENDIF},
    {"ANALYS", B::ANALYS}, {"K     ", B::ANALYS},
    {"ACTSET", B::ACTSET},
    {"ZDEF  ", B::ZDEF},
    {"PT    ", B::PT}, {"PTXYZ ", B::PT},
    {"PTCR2 ", B::PTCR2},
    {"ND    ", B::ND},
    {"CR2PT ", B::CR2PT}, {"C2P   ", B::CR2PT},
    {"CR3PT ", B::CR3PT}, {"C3P   ", B::CR3PT},
    {"CRNPT ", B::CRNPT}, {"CNP   ", B::CRNPT},
    {"CTR   ", B::CTR},
    {"CRN", B::CRN},
    {"CIRCLE", B::CIRCLE}, {"CIR   ", B::CIRCLE},
    {"ARC", B::ARC},
    {"SF4PT ", B::SF4PT}, {"S4P   ", B::SF4PT},
    {"SF8PT ", B::SF8PT}, {"S8P   ", B::SF8PT},
    {"SF3PT ", B::SF3PT}, {"S3P   ", B::SF3PT},
    {"SF6PT ", B::SF6PT}, {"S6P   ", B::SF6PT},
    {"SFCR  ", B::SFCR},
    {"VL8PT ", B::VL8PT}, {"V8P   ", B::VL8PT},
    {"SFEXTR", B::SFEXTR}, {"SFEX  ", B::SFEXTR},
    {"VLSF", B::VLSF},
    {"NDEL  ", B::NDEL},
    {"EDEL  ", B::EDEL},
    {"CRDEL ", B::CRDEL},
    {"SFDEL ", B::SFDEL},
    {"PTDEL ", B::PTDEL},
    {"MPROP ", B::MPROP}, {"MP    ", B::MPROP},
    {"EGROUP", B::EGROUP}, {"EG    ", B::EGROUP},
    {"RCONST", B::RCONST}, {"RC    ", B::RCONST},
    {"RCHEX", B::RCHEX},
    {"RCPUMP", B::RCPUMP},
    {"RCEPUM", B::RCEPUM},
    {"RCHEV", B::RCHEV},
    {"RCEHEV", B::RCEHEV},
    {"RCSTUB", B::RCSTUB},
    {"RCSTH", B::RCSTH},
    {"RCROSS", B::RCROSS},
    {"FUNDEF", B::FUNDEF}, {"FD    ", B::FUNDEF},
    {"CURDEF", B::CURDEF},
    {"FUNVAL", B::FUNVAL}, {"FV    ", B::FUNVAL},
    {"INTGCR", B::INTGCR}, {"IC    ", B::INTGCR},
    {"INTGSF", B::INTGSF}, {"IS    ", B::INTGSF},
    {"INTGEL", B::INTGEL}, {"INTEL ", B::INTGEL}, {"IE    ", B::INTGEL},
    {"EPIPER", B::EPIPER},
    {"EPIPE", B::EPIPE_},
    {"ELONEX", B::ELONEX},
    {"FOAM", B::FOAM},
    {"FOAMS", B::FOAMS},
    {"FOAMSE", B::FOAMSE},
    {"FOAMV", B::FOAMV},
    {"E     ", B::E},
    {"MVL   ", B::MVL},
    {"MSF   ", B::MSF},
    {"MCT   ", B::MCT}, {"MPT    ", B::MCT}, {"MND   ", B::MCT}, {"MRG   ", B::MCT},
    {"PPT   ", B::PPT},
    {"PARDEL", B::PARDEL},
    {"MCR   ", B::MCR}, {"MCRC  ", B::MCR},
    {"MCR2  ", B::MCR2},
    {"MCR4  ", B::MCR4},
    {"ATTACH", B::ATTACH},
    {"PMERGE", B::PMERGE},
    {"NMERGE", B::NMERGE},
    {"NMERGS", B::NMERGS},
    {"ERMOD ", B::ERMOD},
    {"ERMEL ", B::ERMEL},
    {"ERMSF ", B::ERMSF},
    {"NFCR  ", B::NFCR}, {"FCR   ", B::NFCR},
    {"NFCT  ", B::NFCT}, {"FCT   ", B::NFCT},
    {"NFSF  ", B::NFSF}, {"FSF   ", B::NFSF},
    {"NF    ", B::NF}, {"F     ", B::NF}, {"FND   ", B::NF},
    {"NFPT  ", B::NFPT}, {"FPT   ", B::NFPT},
    {"INITIA", B::INITIA}, {"INI   ", B::INITIA},
    {"INIKVD", B::INIKVD},
    {"MOFE  ", B::MOFE},
    {"LTN   ", B::LTN}, {"LOADTN", B::LTN}, {"LOADT ", B::LTN}, {"LT    ", B::LTN},
    {"CTN   ", B::CTN},
    {"LTE   ", B::LTE}, {"LOADTE", B::LTE},
    {"CTE   ", B::CTE},
    {"WRITEB", B::WRITEB},
    {"NAMEPR", B::NAMEPR}, {"NAME  ", B::NAMEPR},
    {"WRITE ", B::WRITE},
    {"OPEN  ", B::OPEN},
    {"MOP   ", B::MOP},
    {"CLOSE ", B::CLOSE},
    {"READB ", B::READB},
    {"REOMAT", B::REOMAT}, {"ROM   ", B::REOMAT},
    {"READTS", B::READTS}, {"RTS   ", B::READTS},
    {"READ  ", B::READ}, {"R     ", B::READ},
    {"OPTION", B::OPTION},
    {"ACCURA", B::ACCURA},
    {"SOLVE ", B::SOLVE}, {"DSOLVE", B::SOLVE}, {"PSOLVE", B::SOLVE},
    {"BOX   ", B::BOX},
    {"VALUE ", B::VALUE}, {"ASSIGN", B::VALUE},
    {"TRUSS ", B::TRUSS},
    {"TSTEP ", B::TSTEP}, {"T     ", B::TSTEP},
    {"TCLEAR", B::TCLEAR},
    {"RMODEL", B::RMODEL}, {"RM    ", B::RMODEL},
    {"METHOD", B::METHOD}, {"PARLAB", B::PARLAB}, {"PARLIM", B::PARLIM}, {"PARFIT", B::PARFIT},
    {"PARSET", B::PARSET}, {"WMODIF", B::WMODIF}, {"INPUT ", B::INPUT}, {"OUTPUT", B::OUTPUT},
    {"INIMOD", B::INIMOD},
    {"CONVOL", B::CONVOL}, {"IMPULS", B::CONVOL}, {"INTEGR", B::CONVOL},
    {"LINREG", B::LINREG}, {"NELREG", B::LINREG}, {"NLR2", B::LINREG}, {"TCREG", B::LINREG},
    {"LAGREG", B::LINREG},
    {"COMPAR", B::COMPAR}, {"PARDEF", B::PARDEF}, {"CRITER", B::CRITER}, {"TCDEV ", B::TCDEV},
    {"COPYTO", B::COPYTO}, {"CTO   ", B::COPYTO},
    {"TCSUB ", B::TCSUB}, {"SUB   ", B::TCSUB},
    {"MOMENT", B::MOMENT}, {"MOM   ", B::MOMENT},
    {"FMOM  ", B::FMOM}, {"NORM  ", B::NORM}, {"TMAX  ", B::TMAX}, {"TCNT  ", B::TCNT},
    {"TCDT  ", B::TCDT}, {"TCINT ", B::TCINT},
    {"IDMSER", B::IDMSER}, {"SERIE ", B::IDMSER},
    {"PASERI", B::PASERI},
    {"SMOOTH", B::SMOOTH}, {"TCSM  ", B::SMOOTH},
    {"TCJOIN", B::TCJOIN}, {"TAIL  ", B::TAIL}, {"TCBGR ", B::TCBGR}, {"TRCOR ", B::TRCOR},
    {"TCRND ", B::TCRND}, {"RND   ", B::TCRND},
    {"TCDEC", B::TCDEC}, {"TCLIP ", B::TCLIP},
    {"TCZERI", B::TCZERI}, {"TCZ   ", B::TCZERI},
    {"TCYSHF", B::TCYSHF}, {"TCXSHF", B::TCYSHF}, {"TCOSHF", B::TCYSHF},
    {"TCEND ", B::TCEND},
    {"TCFUN ", B::TCFUN}, {"TCF   ", B::TCFUN},
    {"TCFR  ", B::TCFR}, {"TCSET ", B::TCSET}, {"TCINP ", B::TCINP}, {"TCFFT ", B::TCFFT},
    {"SCALE ", B::SCALE},
    {"DETDEF", B::DETDEF},
    {"DETDOF", B::DETDOF}, {"DETFUN", B::DETDOF},
    {"INLET ", B::INLET}, {"WALL  ", B::INLET},
    {"FLUENF", B::FLUENF},
    {"FLUENT", B::FLUENT},
    {"UNIFIL", B::UNIFIL}, {"IMPORT", B::UNIFIL},
};

// Indexed by Body.
constexpr BodyInfo kBodyInfo[] = {
    {"#GOTO", "control lines of command files"},
    {"#LABEL", "control lines of command files"},
    {"#LOOP", "control lines of command files"},
    {"#IF", "control lines of command files"},
    {"#ELSEI", "control lines of command files"},
    {"#ELSE", "control lines of command files"},
    {"#ENDIF", "control lines of command files"},
    {"ANALYS", "analysis kind and active degrees of freedom"},
    {"ACTSET", "active E-, MP- or RC-group"},
    {"ZDEF", "Z coordinate of new points and nodes"},
    {"PT", "defines a point"},
    {"PTCR2", "points at the intersections of two curves"},
    {"ND", "appends a node"},
    {"CR2PT", "straight curve through 2 points"},
    {"CR3PT", "curve through 3 points"},
    {"CRNPT", "chain of straight curves through consecutive points"},
    {"CTR", "contour (list of curves)"},
    {"CRN", "division count and grading of a curve"},
    {"CIRCLE", "full circle of 3-point curves"},
    {"ARC", "arc of 3-point curves"},
    {"SF4PT", "surface through 4 corner points"},
    {"SF8PT", "surface through 8 points"},
    {"SF3PT", "surface through 3 corner points"},
    {"SF6PT", "surface through 6 points"},
    {"SFCR", "surface between two curves"},
    {"VL8PT", "volume through 8 points"},
    {"SFEXTR", "volume extruded from a surface"},
    {"VLSF", "volume between two surfaces"},
    {"NDEL", "deletes a range of nodes"},
    {"EDEL", "deletes a range of elements"},
    {"CRDEL", "deletes a range of curves"},
    {"SFDEL", "deletes a range of surfaces"},
    {"PTDEL", "deletes a range of points"},
    {"MPROP", "material properties of an MP-group"},
    {"EGROUP", "parameters of an E-group"},
    {"RCONST", "real constants of an RC-group"},
    {"RCHEX", "area and heat-transfer coefficient of an RC-group"},
    {"RCPUMP", "pump real constants from the pump database"},
    {"RCEPUM", "pump real constants for the groups of an element"},
    {"RCHEV", "chevron heat-exchanger groups"},
    {"RCEHEV", "chevron heat-exchanger constants for the groups of an element"},
    {"RCSTUB", "stub heat-exchanger groups"},
    {"RCSTH", "hairpin heat-exchanger groups"},
    {"RCROSS", "rectangular cross-section of an RC-group"},
    {"FUNDEF", "user function as an expression"},
    {"CURDEF", "user function as a table"},
    {"FUNVAL", "assigns a user function value to a variable"},
    {"INTGCR", "integral along a curve"},
    {"INTGSF", "integral over a surface"},
    {"INTGEL", "integral of a degree of freedom over elements"},
    {"EPIPER", "thick-walled tube model: inflation with twist"},
    {"EPIPE", "thick-walled tube model: inflation"},
    {"ELONEX", "tension test of a rectangular specimen"},
    {"FOAM", "foam-heating model"},
    {"FOAMS", "foam-heating model"},
    {"FOAMSE", "foam model constants from evaporation times"},
    {"FOAMV", "foam-heating model"},
    {"E", "defines an element by its nodes"},
    {"MVL", "meshes a volume"},
    {"MSF", "meshes a surface"},
    {"MCT", "mesh generation by a tool program"},
    {"PPT", "particles at keypoints"},
    {"PARDEL", "deletes particles"},
    {"MCR", "meshes a range of curves with line elements"},
    {"MCR2", "two pipes and the heat-exchanger elements between them"},
    {"MCR4", "heat-exchanger elements between pipes already on two curves"},
    {"ATTACH", "snaps nodes near a curve onto it"},
    {"PMERGE", "merges coincident points"},
    {"NMERGE", "merges coincident nodes of the whole model"},
    {"NMERGS", "merges coincident nodes inside a box"},
    {"ERMOD", "groups of the elements within a sphere or cube"},
    {"ERMEL", "groups of one element"},
    {"ERMSF", "groups of the elements on a surface"},
    {"NFCR", "DOF status and values along a curve"},
    {"NFCT", "DOF status and value along a contour"},
    {"NFSF", "DOF status and values over a surface"},
    {"NF", "DOF status and value at one node"},
    {"NFPT", "DOF status and value at the node nearest to a keypoint"},
    {"INITIA", "initial values of one DOF kind"},
    {"INIKVD", "clears the mesh and all DOF data"},
    {"MOFE", "mean DOF value of each element into an element parameter"},
    {"LTN", "loads nodal results of a time step from <problem>.OUT"},
    {"CTN", "time course of nodes from <problem>.OUT into the observation matrix"},
    {"LTE", "loads element results of a time step from <problem>.TEP"},
    {"CTE", "time course of elements from <problem>.TEP into the observation matrix"},
    {"WRITEB", "writes a binary model file"},
    {"NAMEPR", "problem name"},
    {"WRITE", "writes an ASCII model file"},
    {"OPEN", "opens a batch file on a unit"},
    {"MOP", "opens the model file run for the optimisers (unit 7)"},
    {"CLOSE", "closes a unit"},
    {"READB", "reads a binary model file"},
    {"REOMAT", "reads columns of a text table into the observation matrix"},
    {"READTS", "imports nodal values of one time step"},
    {"READ", "reads an ASCII model file"},
    {"OPTION", "analysis switches"},
    {"ACCURA", "residual tolerances"},
    {"SOLVE", "model check and solver run"},
    {"BOX", "runs the boxing program"},
    {"VALUE", "assigns one variable from the keyboard"},
    {"TRUSS", "Monte Carlo search of a plane truss"},
    {"TSTEP", "number of time steps and time step"},
    {"TCLEAR", "clears observation-matrix columns"},
    {"RMODEL", "reads a compartment-model file"},
    {"METHOD", "compartment model and parameters"},
    {"PARLAB", "compartment model and parameters"},
    {"PARLIM", "compartment model and parameters"},
    {"PARFIT", "compartment model and parameters"},
    {"PARSET", "compartment model and parameters"},
    {"WMODIF", "compartment model and parameters"},
    {"INPUT", "compartment model and parameters"},
    {"OUTPUT", "compartment model and parameters"},
    {"INIMOD", "compartment model and parameters"},
    {"CONVOL", "runs the compartment model"},
    {"LINREG", "regression by a regression program"},
    {"COMPAR", "comparison and criteria"},
    {"PARDEF", "comparison and criteria"},
    {"CRITER", "comparison and criteria"},
    {"TCDEV", "comparison and criteria"},
    {"COPYTO", "time curves"},
    {"TCSUB", "time curves"},
    {"MOMENT", "moments"},
    {"FMOM", "time curves"},
    {"NORM", "time curves"},
    {"TMAX", "time curves"},
    {"TCNT", "time curves"},
    {"TCDT", "time curves"},
    {"TCINT", "time curves"},
    {"IDMSER", "time curves"},
    {"PASERI", "time curves"},
    {"SMOOTH", "smoothing"},
    {"TCJOIN", "time curves"},
    {"TAIL", "time curves"},
    {"TCBGR", "time curves"},
    {"TRCOR", "time curves"},
    {"TCRND", "time curves"},
    {"TCDEC", "time curves"},
    {"TCLIP", "time curves"},
    {"TCZERI", "time curves"},
    {"TCYSHF", "shifts of time curves"},
    {"TCEND", "time curves"},
    {"TCFUN", "time-curve function"},
    {"TCFR", "time curves"},
    {"TCSET", "time curves"},
    {"TCINP", "time curves"},
    {"TCFFT", "time curves"},
    {"SCALE", "axis ranges and labels of the time-curve graph"},
    {"DETDEF", "geometry of one detector"},
    {"DETDOF", "detector responses by the detector programs"},
    {"INLET", "flow boundary conditions along a curve (inlet profile, wall)"},
    {"FLUENF", "writes a CFD journal script"},
    {"FLUENT", "writes a CFD journal script for time steps"},
    {"UNIFIL", "converts CFD results into the result file"},
};
// clang-format on
static_assert(std::size(kEntries) == kKeywordEntries);
static_assert(std::size(kBodyInfo) == kBodies);

std::array<BodyRoutine, kBodies> g_bodies{};

size_t index_of(Body body) { return static_cast<size_t>(body); }

} // namespace

std::span<const KeywordEntry> keyword_entries() { return kEntries; }

bool keyword_equal(std::string_view a, std::string_view b) {
    const size_t n = a.size() > b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char ca = i < a.size() ? a[i] : ' ';
        const char cb = i < b.size() ? b[i] : ' ';
        if (ca != cb) return false;
    }
    return true;
}

namespace {

// A keyword's six characters, blank-padded, as one number.
uint64_t packed(std::string_view six) {
    char c[8] = {' ', ' ', ' ', ' ', ' ', ' ', 0, 0};
    if (six.size() >= 6)
        std::memcpy(c, six.data(), 6); // a keyword's six characters, without a call
    else
        std::copy(six.begin(), six.end(), c);
    uint64_t v;
    std::memcpy(&v, c, sizeof v);
    return v;
}

// The entries by their packed six characters (equal ones in comparison order, so that the
// first is found first). An entry longer than six characters that is not blank beyond them
// can equal no keyword and is left out.
struct Packed {
    uint64_t key;
    const KeywordEntry* entry;
};
const std::vector<Packed>& packed_entries() {
    static const std::vector<Packed> index = [] {
        std::vector<Packed> v;
        for (const KeywordEntry& e : kEntries) {
            const std::string_view tail = e.literal.size() > 6 ? e.literal.substr(6) : "";
            if (tail.find_first_not_of(' ') == std::string_view::npos)
                v.push_back({packed(e.literal.substr(0, 6)), &e});
        }
        std::stable_sort(v.begin(), v.end(),
                         [](const Packed& a, const Packed& b) { return a.key < b.key; });
        return v;
    }();
    return index;
}

} // namespace

const KeywordEntry* find_keyword(std::string_view keyword) {
    const uint64_t key = packed(keyword.substr(0, 6));
    // A command file's loop asks for its few keywords again and again: the last answers are
    // kept by the thread that asked (the table never changes).
    struct Answer {
        uint64_t key = 0;
        const KeywordEntry* entry = nullptr;
    };
    thread_local std::array<Answer, 16> answers{};
    Answer& a = answers[(key * 0x9E3779B97F4A7C15ull) >> 60];
    if (a.key == key && key != 0) return a.entry;
    const std::vector<Packed>& v = packed_entries();
    const auto at = std::lower_bound(v.begin(), v.end(), key,
                                     [](const Packed& p, uint64_t k) { return p.key < k; });
    a = {key, at != v.end() && at->key == key ? at->entry : nullptr};
    return a.entry;
}

BodyInfo body_info(Body body) {
    const size_t i = index_of(body);
    return i < std::size(kBodyInfo) ? kBodyInfo[i] : BodyInfo{};
}

void set_body(Body body, BodyRoutine fn) {
    if (index_of(body) < g_bodies.size()) g_bodies[index_of(body)] = fn;
}

BodyRoutine body_routine(Body body) {
    return index_of(body) < g_bodies.size() ? g_bodies[index_of(body)] : nullptr;
}

bool run_body(Body body, std::string_view line, int32_t unit) {
    const BodyRoutine fn = body_routine(body);
    if (fn == nullptr) return false;
    fn(line, unit);
    return true;
}

void clear_bodies() { g_bodies.fill(nullptr); }

} // namespace korvid::executor
