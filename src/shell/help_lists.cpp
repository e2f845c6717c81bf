// One-line help texts from the program's vocabulary and the pictures of the problem types.
#include "shell/help_lists.hpp"

#include "core/builtin_names.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/help_support.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korvid::shell {

namespace {

namespace ws = korvid::winshell;

// In the order of search: the first name that occurs in a command wins (MCR2 before MCR).
// clang-format off
constexpr CommandHelp kCommandHelp[] = {
    {"ANALYS", "set generated DOF structure"},
    {"ACTSET", "activate groups EG,RC,MP"},
    {"SFEXTR", "volume by surface extrusion"},
    {"VARLIS", "list system variables"},
    {"MODLIS", "active model listing"},
    {"EGROUP", "element group properties"},
    {"RCONST", "real constants of elements"},
    {"RCPUMP", "pump from a database"},
    {"RCSTUB", "RC for shell and tube HE"},
    {"RCEHEV", "RC change of existing CHEVRON"},
    {"RCEPUM", "RC change of existing PUMP"},
    {"RCROSS", "Diam.of rectangular cross-sect"},
    {"FUNDEF", "dependent properties or B.C."},
    {"CURDEF", "define a table (properties)"},
    {"INITIA", "initial conditions for KVD"},
    {"INIKVD", "zeroing KVD database"},
    {"OPTION", "set switches for SOLVE"},
    {"RMODEL", "read RTD model definition"},
    {"CRITER", "criterion of TC matching"},
    {"COMPAR", "calculate differences of TCs"},
    {"WMODIF", "modify weights for optimisation"},
    {"LINREG", "linear polynomial regression"},
    {"NELREG", "nonlinear regression y=f(x,A)"},
    {"PARDEF", "definition of model params"},
    {"PARLIM", "model parameters bounds"},
    {"PARSET", "model parameters setting"},
    {"PARFIT", "parameter optimisation setting"},
    {"IDMSER", "series of ideal mixers"},
    {"PASERI", "two parallel series of mixers"},
    {"METHOD", "solution of dif.eq. by Euler/RK"},
    {"STIMUL", "stimulus functions of a model"},
    {"OUTPUT", "recorded responses of a model"},
    {"FUNVAL", "assign value of function to variab."},
    {"IMPULS", "run solver of model"},
    {"CONVOL", "response of model to X(t)"},
    {"MOMENT", "moments of a time curve"},
    {"TCZERI", "fill initial zeroes to a TC"},
    {"TCLEAR", "zeroing selected columns of MOP"},
    {"SMOOTH", "local smoothing of a time curve"},
    {"COPYTO", "copy a time curve"},
    {"NEWPRO", "close old, open new problem"},
    {"ACTNUM", "activate numbering of entities"},
    {"INACTN", "Inactivate numbering of entities"},
    {"STATUS", "set type of status window"},
    {"RECORD", "start recording macro"},
    {"ENDREC", "close macro recording file"},
    {"GRAFUN", "graph of function (properties)"},
    {"BOXING", "Cartesian boxing"},
    {"SEARCH", "string. Look at source program"},
    {"INTGSF", "integrate a function on surface"},
    {"INTGCR", "integrate a function on curve"},
    {"INTGEL", "integrate DOF over elements"},
    {"ELEMEN", "define an element from nodes"},
    {"CRSPOL", "polyline with arcs using mouse"},
    {"FLUENT", "script file for tracer injection"},
    {"FLUENF", "script file for FLUENT flow solut."},
    {"READTS", "results from FLUENT (CN,VX,...)"},
    {"UNIFIL", "compose FLUENT-res file into OUT-f"},
    {"DETDEF", "define collimated detector"},
    {"DETPLO", "redraw collimated detectors"},
    {"DETLIS", "list detectors X,Y,Z,aperture,..."},
    {"DETFUN", "detector response (in view angle)"},
    {"DETDOF", "detector response (all elements)"},
    {"DEFPLO", "plot deformed construction"},
    {"LOADTN", "read time step from OUT-file"},
    {"LOADTE", "read time step from TEP-file"},
    {"TRANSE", "information about command interpret"},
    {"TRUSS", "structural analysis of trusses (MC)"},
    {"TIMES", "set time step and number of steps"},
    {"TCINP", "input TC point from keyboard"},
    {"TCINT", "Integrate a time curve"},
    {"TCYSH", "shift a time curve"},
    {"TCXSH", "time shift"},
    {"TCPXY", "graph x,y (any columns for x)"},
    {"TCBGR", "background raise correction"},
    {"TCRND", "randomise a time curve"},
    {"TCLIP", "suppress negative values"},
    {"TCEND", "specify maximum time"},
    {"TCSET", "type of time curve"},
    {"TCDEV", "deviation of TC pairs"},
    {"TCFUN", "ci=f(c1,c2,...,c10)"},
    {"TCREG", "regression a part of TC"},
    {"TCJOIN", "join two time curves"},
    {"TCSUB", "subtract two time curves"},
    {"WHILE", "WHILE relation DO [block]"},
    {"MACRO", "run macro file"},
    {"#LOOP", "#LOOP label n-times"},
    {"#GOTO", "#GOTO label"},
    {"#LABEL", "addres for LOOP,GOTO"},
    {"#IF", "#IF relace #ELSEIF #ENDIF"},
    {"GRAPH", "2D contours of a DOF"},
    {"GTIME", "time history of a DOF"},
    {"CLOSE", "close an opened file"},
    {"IDENT", "entity picking by mouse"},
    {"CR2PT", "curve defined by two points"},
    {"PTCR2", "points as intersection of 2 CR"},
    {"GROUP", "activate a group EG,RC,MP"},
    {"MPROP", "material properties"},
    {"RCHEV", "RC for a plate HE (chevron)"},
    {"RCHEX", "RC for heat exchanger"},
    {"ERMSF", "Change EG,RC,MP on a surface"},
    {"ERMOD", "Change EG,RC,MP inside a box"},
    {"METER", "display DOF values in points"},
    {"MERGE", "nodes merging"},
    {"SOLVE", "run ELEC,FLOW,THER,CONC,STRESS"},
    {"WRITE", "write data into a file"},
    {"PALIS", "list model parameters"},
    {"OPTIM", "optimisation of a model"},
    {"INLET", "velocities and PS at inlet"},
    {"ERMEL", "change Eg,Rc,Mp of element"},
    {"WALL", "velocities and PS at wall"},
    {"READ", "read data from a file"},
    {"PLOT", "plot a selected entity"},
    {"IMOD", "run RTD model initialization"},
    {"MOFE", "move DOF into element parameters"},
    {"SFCR", "surface created from 2 curves"},
    {"UNDO", "repeat shortened Session file"},
    {"SAVE", "save Session file"},
    {"VIEW", "rotate view point"},
    {"VLSF", "volume from 2 opposite surfaces"},
    {"MCR2", "mesh curves by PIPE+Heat Exhanger"},
    {"MCR4", "mesh Heat Exchangers on 2 curves"},
    {"NFCR", "DOF or force on a curve"},
    {"NFSF", "DOF or force on a surface"},
    {"LIST", "list selected entity"},
    {"SOMA", "memetic optimisation"},
    {"NLR2", "nonlinear regression y=f(x1,x2,A)"},
    {"NORM", "normalize a time curve"},
    {"TCDT", "transform to a const.step DT"},
    {"TCOS", "new origin of a time curve"},
    {"NODE", "define a new node"},
    {"FILE", "run session file"},
    {"OPEN", "open file for a model"},
    {"EXIT", "quit KORVID"},
    {"HELP", "string. Look for SECTION in source"},
    {"GFCR", "Graph of Function along a curve"},
    {"GFSF", "Contours of function on a surface"},
    {"GVEL", "Velocities Vx,Vy by arrows"},
    {"TAIL", "tail extrapolation"},
    {"DISP", "display values (error in argument?)"},
    {"PGUP", "Page Up in window LIST"},
    {"PGDN", "Page Down in window LIST"},
    {"FFT", "Fourier filter,convol.,corel."},
    {"NDF", "force or DOF in a node"},
    {"PTF", "force or DOF in a point"},
    {"RUN", "execute an external program"},
    {"ROM", "read observation points data"},
    {"MSF", "mesh surface"},
    {"MCR", "mesh curve"},
    {"MVL", "mesh volume"},
    {"ARC", "define curve as a circular arc"},
    {"TCE", "edit time a curve using mouse"},
    {"LOC", "information about system variables"},
    {"GTC", "graph of multiple time curves"},
    {"GTD", "logarithmic graphs of time curves"},
    {"GTE", "time history of element parameter"},
    {"GD1", "1D graph of a DOF using colours"},
    {"GE2", "2D contours of element parameter"},
    {"GE1", "1D plot of element parameter"},
    {"GCR", "Graph of a DOF along selected CR"},
    {"DEL", "Delete specified entity"},
    {"LTE", "Load element parameters for time t"},
    {"EPS", "Prescribed accuracy PRES,TEMP,..."},
    {"FOR", "FOR i=i1,i2 DO [block]"},
    {"IF", "IF relation THEN [block]"},
};
// clang-format on
static_assert(std::size(kCommandHelp) == kCommandHelpRows);

// Checks the help table while compiling: descriptions no longer than the fixed field that COMHELP
// returns, names of at most six characters.
constexpr bool descriptions_fit() {
    for (const CommandHelp& c : kCommandHelp)
        if (c.description.size() > size_t(kCommandDescriptionLength) || c.name.size() > 6)
            return false;
    return true;
}
// Without this check a description that is too long would still compile, and COMHELP's resize
// would cut off its end unnoticed.
static_assert(descriptions_fit());

// Kind tags of the dictionary entries, 9 characters each.
constexpr std::array<std::string_view, 5> kKindTags = {" real    ", " int     ", "(i) real ",
                                                       "(i) int  ", " funct.  "};

// Indexed by problem type less one: type 1 is $SOLHEX.BMP, type 6 is $SOLFLOW.BMP. The range 1 to
// 6 is written out in problem_picture and OBR, so a change in the number of pictures has to be
// made there too.
constexpr std::array<std::string_view, 6> kProblemPictures = {
    "$SOLHEX.BMP", "$SOLPIPE.BMP", "$PCHAR1.BMP", "$SOLPLAN.BMP", "$PCHAR2.BMP", "$SOLFLOW.BMP"};

// Copies text into a fixed field, blank-filled or cut.
void fill_field(std::span<char> field, std::string_view text) {
    // The smaller length keeps both the read and the write in bounds. A text of 10 characters in a
    // field of 12 is copied whole and followed by two blanks; in a field of 8 its last two
    // characters are lost.
    const size_t n = std::min(field.size(), text.size());
    std::copy_n(text.data(), n, field.data());
    // Blanks run to the end of the field and no terminating zero is written, so a reader must go
    // by the field's length.
    std::fill(field.begin() + std::ptrdiff_t(n), field.end(), ' ');
}

// Display used until another is set. The window is cleared before the file is looked up, so a
// missing picture leaves it empty, without a message.
void plain_picture(std::string_view name) {
    ws::set_active(22);
    ws::set_focus(22);
    ws::set_bk_color(15);
    ws::clear_screen();
    // The name is trimmed on the right because blanks left from a fixed-length field would become
    // part of the path and the file would not be found.
    if (auto path = korvid::fio::find_existing("FILES/" + std::string(cmdline::trim_right(name))))
        ws::load_image(*path, 50, 10);
    // Comes after the picture is loaded, and only when setup 1 holds a positive IUNIT.
    if (graphics::setup(1).IUNIT > 0) graphics::GMFSW(1);
}

// Never null: it starts as plain_picture, and set_picture_display puts that back when given
// nullptr. OBR relies on this and calls it without a test.
PictureDisplay g_display = plain_picture;

} // namespace

// The rows come in search order, which carries meaning: a name that is part of a longer one must
// stand behind it.
std::span<const CommandHelp> command_help_table() { return kCommandHelp; }

// Looks for a table name anywhere inside COMMAND, not just at its start, so NMERGE is explained by
// the MERGE row and MCR24 by MCR2. The comparison is case-sensitive. When nothing matches, N is 0
// and DESCR keeps its old content, so N has to be tested before DESCR is used.
void COMHELP(std::string_view COMMAND, std::span<char> DESCR, int32_t& N) {
    N = 0;
    for (const CommandHelp& c : kCommandHelp) {
        if (COMMAND.find(c.name) == std::string_view::npos) continue;
        std::string field(c.description);
        // Pads the text to the fixed length. fill_field then fits it to the caller's field,
        // cutting it if DESCR is shorter.
        field.resize(size_t(kCommandDescriptionLength), ' ');
        fill_field(DESCR, field);
        // The fixed length with its trailing blanks, not the length of the text: "mesh curve" has
        // 10 characters, yet N is the same as for every other row. It also does not shrink when
        // DESCR is shorter.
        N = kCommandDescriptionLength;
        return;
    }
}

// Builds a line from the name of dictionary entry K and the tag of its kind, and gives the entry's
// word in WORD. K counts from 1; outside the dictionary WORD is 0 and LINE is not touched.
void VARHELP(int32_t K, std::span<char> LINE, int32_t& WORD) {
    WORD = 0;
    const core::Dictionary& d = core::NameTable;
    if (K < 1 || K > d.NNAMES) return;
    // VARDEF holds a pair for each name, first the word and then the kind. For K = 3 these are
    // elements 4 and 5. The range test above must come first, or the index could fall outside the
    // entries in use.
    const int32_t kind = d.VARDEF[2 * (K - 1) + 1];
    // Kinds run from 1 to 5. Another value gets nine blanks, as wide as the tags, so the line
    // keeps its length.
    const std::string_view tag = kind >= 1 && kind <= 5 ? kKindTags[size_t(kind - 1)] : "         ";
    fill_field(LINE, std::string(d.name(K)) + std::string(tag));
    // A function, kind 5, gets its tag but no word, so WORD stays 0 for it although the entry
    // exists.
    if (kind >= 1 && kind <= 4) WORD = d.VARDEF[2 * (K - 1)];
}

// FOUND is 0 both for an invalid word and for a valid one without a description. LINE is then
// filled with blanks, whereas VARHELP leaves its line as it was.
void KVDHELP(int32_t WORD, std::span<char> LINE, int32_t& FOUND) {
    // The word is tested before its description is asked for, so word_description is not called
    // with an invalid number.
    const std::string_view text = core::valid_word(WORD) ? core::word_description(WORD) : "";
    FOUND = text.empty() ? 0 : 1;
    fill_field(LINE, text);
}

// Gives a view of a constant name, or an empty view for a type outside 1 to 6.
std::string_view problem_picture(int32_t K) {
    return K >= 1 && K <= 6 ? kProblemPictures[size_t(K - 1)] : std::string_view{};
}

void OBR(int32_t K) {
    // Without the range test, the default display would be called with an empty name and would
    // clear the window for nothing.
    if (K >= 1 && K <= 6) g_display(problem_picture(K));
}

// Takes effect from the next OBR call; nothing is redrawn here.
void set_picture_display(PictureDisplay display) { g_display = display ? display : plain_picture; }

} // namespace korvid::shell
