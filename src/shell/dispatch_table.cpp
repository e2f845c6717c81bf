// The dispatch table of kvd's main loop and its lookup and handler registry.
#include "shell/dispatch_table.hpp"

#include "executor/keyword_table.hpp"

#include <array>

namespace korvid::shell {
namespace {

// Turns a literal table of keyword rows into lookup arrays while compiling, then finds the group
// of a typed keyword and calls the routine registered for it. Constant expressions split the rows'
// forms into one flat array, number the distinct routines in order of first use, and build groups
// whose spans point into that array. A lookup walks the groups in row order and gives back a
// group, whose routine slot indexes the handler array. That array is the one piece of state that
// changes at run time: set_handler must have filled a slot before run_handler can call anything
// through it.
struct Row {
    ActionKind kind;
    LoopAction loop;
    // Empty for loop rows. The emptiness, not the kind, is what keeps a row out of the routine
    // numbering further down.
    std::string_view routine;
    HandlerFlag flag;
    std::string_view description;
    // No blank may trail the last form: word_count would count one form more than the splitting
    // loop in kForms produces, and the slices of the later groups would shift.
    std::string_view forms; // separated by single blanks
};

// The empty routine name leads to slot -1 in kGroups, so handler_of gives nullptr for these groups
// and run_handler returns before it looks at the flag. WorkFlag is only a filler here.
constexpr Row loop(LoopAction action, std::string_view what, std::string_view forms) {
    return {ActionKind::Loop, action, {}, HandlerFlag::WorkFlag, what, forms};
}
// The flag is left out by rows whose routine takes the loop's own work flag. The two RTCPXY rows
// pass False and True instead, so one routine serves two groups and tells them apart by its
// argument.
constexpr Row handler(std::string_view routine, std::string_view forms,
                      HandlerFlag flag = HandlerFlag::WorkFlag) {
    return {ActionKind::Handler, LoopAction::None, routine, flag, {}, forms};
}
// Viewer routines are numbered together with the handlers, so set_handler accepts their names and
// run_handler calls them in the same way. Only the kind tells a caller that the group is a viewer.
constexpr Row viewer(std::string_view routine, std::string_view forms) {
    return {ActionKind::Viewer, LoopAction::None, routine, HandlerFlag::WorkFlag, {}, forms};
}

using enum LoopAction;

// In the order of testing.
// clang-format off
constexpr Row kRows[] = {
    loop(NewProblem, "new problem", "N NEWPRO NEW RESET START"),
    handler("RSETWIN", "SETWIN"),
    handler("RCMD", "CMD"),
    handler("RINIKVD", "INIKVD"),
    handler("RTRANSE", "TRANSE"),
    handler("RDISPC", "DISPC"),
    handler("RFI", "F"),
    handler("RFILE", "FILE FDLG"),
    loop(OpenPrompted, "OPEN through the prompter", "OPEN"),
    handler("ROPEN", "MOP MOPEN"),
    handler("RMOR", "MOR MORUN"),
    handler("RCLOSE", "CLOSE"),
    handler("RUNDO", "UNDO BACK ZPET"),
    handler("RSAVE", "SAVE"),
    handler("RMAC", "M"),
    handler("RMACRO", "MACRO"),
    handler("RRECORD", "RECORD REC"),
    handler("RENDREC", "ENDREC"),
    loop(ControlLine, "control line, recorded and executed", "#GOTO"),
    loop(ControlLine, "control line, recorded and executed", "#LABEL"),
    loop(ControlLine, "control line, recorded and executed", "#LOOP"),
    // Only six characters count: #ELSEIF is #ELSEI, as in a command file.
    loop(ControlLine, "control line, recorded and executed", "#IF #ELSEI"),
    loop(ControlLine, "control line, recorded and executed", "#ELSE"),
    loop(ControlLine, "control line, recorded and executed", "#ENDIF"),
    loop(ListingUpLines, "listing window up by n lines", "U"),
    loop(ListingUpPage, "listing window up by 15 lines", "PU PGUP"),
    loop(ListingDownLines, "listing window down by n lines", "D"),
    loop(ListingDownPage, "listing window down by 15 lines", "PD PGDN"),
    loop(Remark, "remark into the listing file", "REM"),
    loop(HelpOnItem, "help on item 1", "H HELP ?"),
    loop(HelpSearch, "search of the help text", "SEARCH"),
    handler("RSTATUS", "S STATUS SHOW"),
    loop(LocateVariable, "locate a variable", "L LOC WHERE VAR VARIAB"),
    loop(SetVariable, "set a variable", "VALUE ASSIGN"),
    handler("RFUNVAL", "FUNVAL FV VALFUN"),
    loop(BackgroundColour, "background colour", "BKCOLO"),
    handler("RANALYS", "K ANALYS ANAL AN"),
    handler("RACTNUM", "A ACTNUM NUMIN NUM"),
    handler("RINACTNUM", "B INACTN NUMOUT"),
    handler("RACTSET", "G ACTSET SETGRP ACTGRP GROUP"),
    handler("RNDEL", "NDEL NDDEL"),
    handler("REDEL", "EDEL"),
    handler("RCRDEL", "CRDEL"),
    handler("RSFDEL", "SFDEL"),
    handler("RPTDEL", "PTDEL"),
    handler("RZDEF", "Z ZD ZDEF"),
    handler("RPT", "P PT POINT BOD"),
    handler("RPTXYZ", "PXYZ PTXYZ"),
    handler("RCRS", "CRSPOL CRS POLYLI CRPOLY CARA"),
    handler("RNODE", "ND NODE UZEL"),
    handler("RCR2PT", "C CR2PT C2P CRLINE CURVE KRIVKA"),
    handler("RCR3PT", "CR3PT C3P"),
    handler("RCRNPT", "CRNPT CNP"),
    handler("RCIRCLE", "CIRCLE CIR KRUH"),
    handler("RARC", "ARC"),
    handler("RSF4PT", "SF4PT S4P SURFAC PLOCHA"),
    handler("RSF8PT", "SF8PT S8P"),
    handler("RSF3PT", "SF3PT S3P"),
    handler("RSF6PT", "SF6PT S6P"),
    handler("RSFCR", "SFCR"),
    handler("RPTCR2", "PTCRIN PTCR2 PCI"),
    handler("RVL8PT", "VL8PT V8P OBJEM"),
    handler("RSFEXTR", "SFEXTR SFEX"),
    handler("RVLSF", "VLSF"),
    handler("RCTR", "CTR CT"),
    handler("RCRN", "CRN"),
    handler("RDIST", "DIST"),
    handler("RMP", "MPROP MP MATERI"),
    handler("REG", "EGROUP EG"),
    handler("RRC", "RCONST RC"),
    handler("RRCPUMP", "RCPUMP RCP"),
    handler("RRCEPUM", "RCEPUM RCEP"),
    handler("RRCHEX", "RCHEX RCHE"),
    handler("RRCHEV", "RCHEV RCHEVR"),
    handler("RRCEHEV", "RCEHEV"),
    handler("RRCSTUB", "RCSTUB RCST"),
    handler("RRCSTH", "RCSTH"),
    handler("RRCESTU", "RCESTU RCEST"),
    handler("RRCESTH", "RCESTH"),
    handler("RRCROSS", "RCROSS RCR"),
    handler("RFUNDEF", "FUNDEF FDEF FD DF FUNKCE"),
    handler("RCURDEF", "CURDEF CDEF CD DC TABLE TAB"),
    handler("RINTGCR", "INTGCR ICR IC"),
    handler("RINTGSF", "INTGSF ISF IS"),
    handler("RINTGEL", "INTGEL INTEL IE"),
    handler("RELEMENT", "E ELEMEN"),
    handler("RMVL", "MVL M_VL MESHVL SITV"),
    handler("RMSF", "MSF M_SF MESHSF SITS"),
    handler("RMCT", "MCT M_CT"),
    handler("RMRG", "MRG M_RG"),
    handler("RMPT", "MPT"),
    handler("RMND", "MND"),
    handler("RMCR", "MCR MCRC M_CR MESHCR SITC"),
    handler("RMCR24", "MCR2 MCRPH MCR24"),
    handler("RMCR4", "MCR4 MCRHEX MCH"),
    handler("RPARTIC", "PPT PARTIC"),
    handler("RPARDEL", "PDEL PARDEL"),
    handler("RNMERGE", "NMERGE NM SLOUCI"),
    handler("RNMERGS", "NMERGS SMERGE"),
    handler("RPMERGE", "PMERGE PM"),
    handler("RERMSF", "ERMSF"),
    handler("RERMOD", "ERMOD"),
    handler("RERMEL", "ERMEL"),
    handler("RNFCR", "NFCR FCR BOUND PODMIN"),
    handler("RNFCT", "NFCT FCT"),
    handler("RNFSF", "NFSF FSF SOURCE"),
    handler("RNF", "NF FN NDF FND"),
    handler("RNFPT", "NFPT FPT FP PF PTF"),
    handler("RINLET", "INLET VSTUP"),
    handler("RWALL", "WALL STENA"),
    handler("RINITIA", "I INITIA INI NULUJ"),
    handler("RMOFE", "MOFE"),
    handler("RATTACH", "NDTOCR ATTACH"),
    loop(OptionPrompted, "OPTION through the prompter", "OPTION ATRANE APIPE"),
    handler("RACCURA", "ACCURA EPS"),
    handler("RSOLVE", "SOLVE THERMA CREEP PIPE HEXC CONC SHELLA "
                      "TRANEQ TRANEC CONTHE POCITE RESENI"),
    handler("RSOLVED", "DSOLVE SOLVED"),
    handler("RPSOLVE", "PSOLVE SOLVEP"),
    handler("RTRUSS", "TRUSS TRUS"),
    handler("RBOX", "BOX BOXING"),
    viewer("MOBXOPED", "MOPED NOTEPA"),
    viewer("RUNEXCEL", "EXCEL"),
    handler("RTSTEP", "T TIMES TSTEP DT CAS"),
    handler("RTMAX", "TMAX"),
    handler("RRMODEL", "RMODEL RM MODEL"),
    handler("RPARDEF", "PARDEF PARD PADEF PAD PDEF"),
    handler("RPARLAB", "PARLAB PARHED"),
    handler("RPARLIM", "PARLIM PARL PALIM PLIM"),
    handler("RPARFIT", "PARFIT PARREG PARF PAF"),
    handler("RPARSET", "PARSET PARS PASET PAS PSET"),
    handler("RMETHOD", "METHOD MET RUNGE"),
    handler("RINPUT", "INPUT INP STIMUL VZRUCH"),
    handler("ROUTPUT", "O OUTPUT OUT OUTLET RESPON ODEZVA"),
    loop(InimodDirect, "INIMOD without prompts", "INIMOD IMOD IM"),
    handler("RCONVOL", "CONVOL CON"),
    handler("RIMPULS", "IMPULS IMP"),
    handler("RINTEGR", "INTEGR"),
    handler("RAORTA", "EPIPE AORTA"),
    handler("RAORTAR", "EPIPER"),
    handler("RELONEX", "ELONEX"),
    handler("RGMOD", "GMOD"),
    handler("RFOAM", "FOAM"),
    handler("RFOAMS", "FOAMS"),
    handler("RFOAMSE", "FOAMSE"),
    handler("RFOAMV", "FOAMV"),
    handler("RLINREG", "LINREG LR"),
    handler("RLAGREG", "LAGREG LGRR"),
    handler("RNELREG", "NELREG NLR NLRG"),
    handler("RNLR2", "NLR2"),
    handler("ROPTIMA", "OPTIMA OPT MINSSQ MARQUA"),
    handler("RSOMA", "SOMA GENETI"),
    handler("RANDOP", "RANDOM"),
    handler("RNELDER", "NELDER SIMPLE"),
    handler("RCOMPAR", "COMPAR TCOMP TCOM POROVN"),
    handler("RCRITER", "CRITER TCRIT TCRI"),
    handler("RWMODIF", "WMODIF WMOD"),
    handler("RTCDEV", "TCDEV TCDELT ODCHYL"),
    handler("RCOPYTO", "COPYTO COTO TCO"),
    handler("RTCSUB", "TCSUB SUBTRA SUB"),
    handler("RMOMENT", "MOMENT MOM"),
    handler("RFMOMENT", "FMOM"),
    handler("RTCLIST", "J TCL TCLIST"),
    handler("RTCLEAR", "TCLEAR"),
    handler("RRNORM", "NORM NOR"),
    handler("RTCDT", "TCDT TCT"),
    handler("RTCNT", "TCNT TCN"),
    handler("RTCINT", "TCINT TCINTG"),
    handler("RIDMSER", "IDMSER IDM SERIE"),
    handler("RPASERI", "PASERI PASER SERIE2"),
    handler("RTCEDIT", "TCEDIT TED TCE"),
    handler("RTCSET", "TCSET SETC STC TCTYPE TCS"),
    handler("RTCINPUT", "TCINP TCI INTC INPUTC"),
    handler("RTCFUN", "TCFUN TCF FUNTC"),
    handler("RTCFUNR", "TCFR"),
    handler("RSMOOTH", "SMOOTH SM TCSMOO TCSM SPLINE"),
    handler("RJOIN", "TCJOIN TCJ UNION COMPOS"),
    handler("RTAIL", "TAIL CHVOST"),
    handler("RTCREG", "TCREG TCR"),
    handler("RBGR", "TCBGR BGR POZADI"),
    handler("RRCOR", "TRCOR"),
    handler("RRND", "TCRND RND RAND SUM"),
    handler("RTCDEC", "TCDEC"),
    handler("RCLIP", "TCLIP CLIP"),
    handler("RTCRANGE", "TCEND TCRANG"),
    handler("RTCSHIFT", "TCYSHF SHIFT CS"),
    handler("RTSHIFT", "TCXSHF TSHIFT TS"),
    handler("RTCOSHF", "TCOSHF TCOS OS"),
    handler("RTCZERI", "TCZERI TCZ TCZERO TCZER"),
    handler("RFFT", "TCFFT FFT FT"),
    handler("RDETLIS", "DETLIS DETL"),
    handler("RMODLIS", "MODLIS MODL ML"),
    handler("RPALIST", "PALIS PL"),
    handler("RBOXTES", "BOXTES INTERP"),
    handler("RDAXIS", "GTD"),
    handler("RGTC", "GTC GXY"),
    handler("RGTF", "GTF"),
    handler("RGTL", "GTL"),
    handler("RTCPLOT", "TCPLOT TCP"),
    handler("RTCPXY", "TCPXY XY", HandlerFlag::False),
    handler("RTCPXY", "TCPXYM XYM", HandlerFlag::True),
    handler("RLOADTN", "LOADTN LTN LT LOADT CTICAS"),
    handler("RLOADTE", "LOADTE LTE"),
    handler("RNAME", "NAMEPR NAME"),
    handler("RUNIFIL", "UNIFIL IMPORT"),
    handler("RWRITE", "WRITE W"),
    handler("RWRITEB", "WRITEB WB"),
    handler("RREADBI", "READBI READB RB"),
    handler("RREOMAT", "REOMAT ROM"),
    handler("RREAD", "READ R RTC RNOD READTC READCO"),
    handler("RREADTS", "READTS RTS"),
    handler("RFLUENF", "FLUENF"),
    handler("RFLUENT", "FLUENT"),
    handler("RWINDOW", "WINDOW OKNO"),
    handler("RVIEW", "VIEW V3D POHLED"),
    handler("RGD2", "GRAPH GD2 G2 D2 GRAF2 VRSTEV"),
    handler("RGVEL", "GVEL GV"),
    handler("RSTREAM", "STREAM GS"),
    handler("RSTREAMN", "GSN"),
    handler("RGD1", "GD1 G1 D1 GRAF1"),
    handler("RGE1", "GRAPS GE1 E1"),
    handler("RGE2", "GE2 E2"),
    handler("RGCR", "GCR GC GDCR GDC"),
    handler("RGFSF", "GD3 GFSF"),
    handler("RGFCR", "GFCR GCF GFC"),
    handler("RGRATE", "GTE"),
    handler("RGRATN", "GRATIM GT GTIM GTIME GTN"),
    handler("RGRACTE", "CTE"),
    handler("RGRACTN", "CTN"),
    handler("RGRACTTN", "CTTN"),
    handler("RGRAFUN", "GRAFUN GF"),
    handler("RTGRID", "TGRID"),
    handler("RAGRID", "AGRID"),
    handler("RPTPLOT", "PTPLOT PTP"),
    handler("RPTPG", "PTPG"),
    handler("RNDPLOT", "NDPLOT NDP"),
    handler("RSFPLOT", "SFPLOT SFP"),
    handler("RVLPLOT", "VLPLOT VLP"),
    handler("RCRPLOT", "CRPLOT CRP"),
    handler("RCRPG", "CRPG"),
    handler("RCTPLOT", "CTPLOT CTP"),
    handler("RDETPLOT", "DETPLO DPL DETPL"),
    handler("REPLOT", "EPLOT EP"),
    handler("RDEFPLOT", "DEFPLO"),
    handler("RNFPLOT", "NFPLOT NFP"),
    handler("RPFPLOT", "PFPLOT PFP DIAL METER"),
    handler("RPID", "PIDENT PID PICKP PTPICK"),
    handler("RNID", "NIDENT NID PICKN NDPICK"),
    handler("REID", "EIDENT EID PICKE EPICK"),
    handler("RCID", "CIDENT CID PICKC CRPICK"),
    handler("RTID", "TIDENT TID PICKT TCPICK"),
    handler("RCLS", "CLS MAZ"),
    handler("RSCALE", "X SCALE MERITK"),
    handler("RLABEL", "LA"),
    handler("RWINSET", "WS"),
    handler("RZOOMI", "ZOOMI ZI DETAIL LUPA"),
    handler("RZOOMOUT", "ZOOMOU ZOOMO ZO"),
    handler("RMAGNIF", "MAGNIF MA MG"),
    handler("RGRIDON", "GRIDON GRID GON MRIZKA"),
    handler("RGRIDOF", "GRIDOF GOF"),
    handler("RMPLIST", "MPLIST MPL"),
    handler("RRCLIST", "RCLIST RCL"),
    handler("REGLIST", "EGLIST EGL"),
    handler("RELIST", "ELIST EL"),
    handler("REPLIST", "EPLIST EPL"),
    handler("RNDLIST", "NDLIST NDL NLIST Y"),
    handler("RPTLIST", "PTLIST PTL PLIST"),
    handler("RSFLIST", "SFLIST SFL SLIST"),
    handler("RVLLIST", "VLLIST VLL VLIST"),
    handler("RCRLIST", "CRLIST CRL"),
    handler("RCTLIST", "CTLIST CTL"),
    handler("RNCT", "NCONTO NC"),
    handler("RPTIN", "PTIN"),
    handler("RNFLIST", "NFLIST NFL FLIST"),
    handler("RDOFLIST", "DOFLIS DOFL RANGE"),
    handler("RCURLIST", "CURLIS CURL"),
    handler("RFUNLIST", "FUNLIS FUNL"),
    handler("RCHECK", "CLIST CL SETTIN ENABLE"),
    handler("RVARLIST", "V VARLIS VARL"),
    handler("RDETDEF", "DETDEF DD"),
    handler("RDETDOF", "DETDOF DETD"),
    handler("RDETFUN", "DETFUN DETF"),
    loop(EndProgram, "end of the program", "Q EXIT QUIT KONEC"),
};
// clang-format on
static_assert(std::size(kRows) == kDispatchGroups);

// Counts the blanks and adds one for the last word: "PU PGUP" has one blank and gives 2. Empty
// text gives 0, not 1.
constexpr int32_t word_count(std::string_view text) {
    int32_t n = text.empty() ? 0 : 1;
    for (char c : text) n += c == ' ';
    return n;
}

// Sums the forms of all rows, so that the size constant of the header can be checked against the
// table before kForms is laid out with it.
constexpr int32_t total_forms() {
    int32_t n = 0;
    for (const Row& r : kRows) n += word_count(r.forms);
    return n;
}
// Adding or removing a keyword form means changing kDispatchForms in the header as well. Too large
// a constant would otherwise leave unused empty views at the end of kForms.
static_assert(total_forms() == kDispatchForms);

// Flat store of the forms in row order, so the forms of one row lie side by side and a group can
// refer to them with a span. The views point into the string literals of kRows; no text is copied.
constexpr auto kForms = [] {
    std::array<std::string_view, kDispatchForms> forms{};
    size_t at = 0;
    for (const Row& r : kRows) {
        std::string_view rest = r.forms;
        while (!rest.empty()) {
            // For "PU PGUP" the first pass finds the blank at 2, stores "PU" and leaves "PGUP".
            // The second finds none, stores the whole remainder and leaves nothing, which ends the
            // loop.
            size_t blank = rest.find(' ');
            forms[at++] = rest.substr(0, blank);
            // The npos case has to be taken apart: npos + 1 wraps round to 0, so substr would give
            // the same word again and the loop would not end.
            rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        }
    }
    return forms;
}();

// Row index of the first use of routine among the rows ahead of `before`, or -1. The row at
// `before` itself is not looked at, so calling it with a row's own index and getting -1 means that
// this row is the first to name its routine.
constexpr int32_t first_use(std::string_view routine, size_t before) {
    for (size_t i = 0; i < before; ++i)
        if (kRows[i].routine == routine) return static_cast<int32_t>(i);
    return -1;
}

// Number of distinct routine names, needed as a constant because it sizes both kRoutines and the
// handler array. RTCPXY stands in two rows and is counted once.
constexpr int32_t kRoutineCount = [] {
    int32_t n = 0;
    // Loop rows are passed over by their empty name; without that test they would together count
    // as one more routine, with no name.
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (!kRows[i].routine.empty() && first_use(kRows[i].routine, i) < 0) ++n;
    return n;
}();

// A routine's position in this array is its slot. The condition must stay the same as in
// kRoutineCount, so that exactly as many names are stored as the array has places.
constexpr auto kRoutines = [] {
    std::array<std::string_view, kRoutineCount> names{};
    size_t n = 0;
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (!kRows[i].routine.empty() && first_use(kRows[i].routine, i) < 0)
            names[n++] = kRows[i].routine;
    return names;
}();

// Linear search by exact, case-sensitive comparison; -1 for a name that no row holds. It serves
// both the building of kGroups at compile time and set_handler at run time, so both agree on the
// numbering.
constexpr int32_t slot_of(std::string_view routine) {
    for (size_t i = 0; i < kRoutines.size(); ++i)
        if (kRoutines[i] == routine) return static_cast<int32_t>(i);
    return -1;
}

// The finished table that the public functions hand out. It joins each row with its 1-based id,
// its routine slot and its slice of kForms.
constexpr auto kGroups = [] {
    std::array<DispatchGroup, kDispatchGroups> groups{};
    // Start of the current row's forms in kForms. This running offset is right only because kForms
    // was filled in the same row order.
    size_t at = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Row& r = kRows[i];
        const auto n = static_cast<size_t>(word_count(r.forms));
        // Ids come from the row position, so the first row has id 1 and the last has 282.
        // Inserting or moving a row renumbers the groups behind it, and any caller that keeps ids
        // as plain numbers would then reach another group.
        groups[i] = {static_cast<int32_t>(i + 1),
                     r.kind,
                     r.loop,
                     r.routine,
                     r.routine.empty() ? -1 : slot_of(r.routine),
                     r.flag,
                     r.description,
                     std::span<const std::string_view>(kForms.data() + at, n)};
        // The first row has five forms, so the second group's span begins at kForms[5], which is
        // SETWIN. That row has one form, so the third begins at index 6, CMD.
        at += n;
    }
    return groups;
}();

// One entry per routine; filled as the handlers come into being.
std::array<Handler, kRoutineCount> g_handlers{};

} // namespace

// The span refers to static constant data, so it and the pointers to groups given out below stay
// valid for the whole run.
std::span<const DispatchGroup> dispatch_groups() { return kGroups; }

const DispatchGroup* dispatch_group(int32_t id) {
    if (id < 1 || id > kDispatchGroups) return nullptr;
    // Ids start at 1 and the array at 0, so id 1 reads element 0. The range test above has to come
    // first, as id 0 would turn into a huge index here.
    return &kGroups[static_cast<size_t>(id - 1)];
}

// The index of a name in this span equals the routine_slot of the groups that name it.
std::span<const std::string_view> routine_names() { return kRoutines; }

// Tries the forms one by one in row order and stops at the first that matches. If one form stood
// in two rows, the earlier row would take it and the later one would not be reached by that word.
const DispatchGroup* find_dispatch_group(std::string_view keyword) {
    // Longer words count by their first six characters: VARIABLE becomes VARIAB and reaches the
    // group that locates a variable. A shorter keyword passes whole, since substr stops at the end
    // of the text. This is why the table spells long words cut, as in NOTEPA or BKCOLO.
    const std::string_view key = keyword.substr(0, 6);
    for (const DispatchGroup& g : kGroups)
        for (std::string_view form : g.forms)
            if (executor::keyword_equal(key, form)) return &g;
    return nullptr;
}

// Registers by routine name, not by group, so one call serves all groups that share the routine,
// as both RTCPXY groups do. A second call for the same name replaces the first handler, and a null
// fn empties the slot again.
bool set_handler(std::string_view routine, Handler fn) {
    const int32_t slot = slot_of(routine);
    // An unknown name, a misspelt one for instance, changes nothing and is reported only through
    // the result, so the caller has to look at it.
    if (slot < 0) return false;
    g_handlers[static_cast<size_t>(slot)] = fn;
    return true;
}

// Only the slot stored in the group is used, so a copy of a group works as well as the table's own
// entry. A default-made DispatchGroup has slot -1 and gives nullptr; the upper bound keeps a slot
// set by hand inside the array.
Handler handler_of(const DispatchGroup& group) {
    if (group.routine_slot < 0 || group.routine_slot >= kRoutineCount) return nullptr;
    return g_handlers[static_cast<size_t>(group.routine_slot)];
}

// The result tells whether a routine was called, not whether its command succeeded. False covers
// loop groups as well as routines not yet registered, and work_flag is then unchanged.
bool run_handler(const DispatchGroup& group, bool& work_flag) {
    const Handler fn = handler_of(group);
    if (fn == nullptr) return false;
    if (group.flag == HandlerFlag::WorkFlag) {
        // The caller's own variable is passed, so what the routine writes into it is seen by the
        // main loop afterwards.
        fn(work_flag);
    } else {
        // A handler takes a reference it may write to, so the fixed value needs a variable of its
        // own. TCPXY passes false and TCPXYM true; whatever the routine stores there is dropped
        // after the call.
        bool fixed = group.flag == HandlerFlag::True;
        fn(fixed);
    }
    return true;
}

// Empties the slots but leaves the numbering alone, so handlers can be registered again by the
// same names.
void clear_handlers() { g_handlers.fill(nullptr); }

} // namespace korvid::shell
