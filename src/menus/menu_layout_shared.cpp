// Menu layout of the items added to File and View and of the menus of both layouts: Functions,
// R-responses, R-graphs, R-models/optim, R-CT/detectors and Correlations.
#include "menus/menu_layout.hpp"

namespace korvid::menus {
namespace {

using namespace layout;

// clang-format off
constexpr MenuEntry kFile[] = {
    idle("NEW-open new problem and session file"),
    item("UNDO-interpret current session file up to specified step", "RRUNDO"),
    separator("--------BATCH processing"),
    item("FILE-batch processing of a command file (graphics suppressed)", "RRFI"),
    item("MACRO-interpret a command file (loops suppressed)", "RRMAC"),
    separator("--------CREATE MACRO"),
    item("RECORD-start recording macro into a file", "RRRECORD"),
    item("ENDREC&-stop recording macro and close the macro file", "RRENDREC"),
    separator("--------System KORVID files"),
    item("S&AVE as- the current session file", "RRSAVE"),
    item("CMD-reread setup file (necessary if changed by adding a new RTD model)", "RRCMD"),
    item("READ &Binary database of KORVID", "RRREADBI"),
    item("WRITE B&inary database of KORVID", "RRWRITEB"),
    separator("--------Text files"),
    item("REA&D-ASCII file (KVD-database, observation points, Fluent, Cosmos)", "RRREAD"),
    item("&WRITE-ASCII file (KVD-database, observation points)", "RRWRITE"),
    item("R&OM-read responses from a text file into Matrix of Observation Points", "RRREOMAT"),
    separator("--------Export FLUENT"),
    item("F&LUENT-export journal file for simulation time steps after injection", "RRFLUENT"),
    item("FLUENF-export &journal file for simulation of injection", "RRFLUENF"),
    separator("--------Import FLUENT"),
    item("UNIFIL-con&version of results from FLUENT to OUT-file", "RRUNIFIL"),
    item("READTS-read result from the time step NNNNN&.RES", "RRREADTS"),
};

constexpr MenuEntry kView[] = {
    item("CLS-clear screen", "RRCLS"),
    item("VIEW-set projection for 3D geometry", "RRVIEW"),
    item("WINDOW-selection for the countour graphs (Model/View)", "RRWINDOW"),
    item("S&TATUS window and menu for KVD or RTD analysis", "RRSTATUS"),
    separator("--------SCALE Model window"),
    item("SC&ALE-set range of X,Y axis", "RRSCALE"),
    item("ZI-zoom_in (window MODEL)", "RRZOOMI"),
    item("Z&O-zoom_out (window MODEL)", "RRZOOMOUT"),
    item("MA-magnify scale", "RRMAGNIF"),
    separator("--------SCALE Model window"),
    item("GRID_ON- KVD geometry", "RRGRIDON"),
    item("GRID_OFF-KVD geometry", "RRGRIDOF"),
    separator("--------Auxiliary"),
    item("LAbel written into the window MODEL located by mouse", "RRLABEL"),
};

constexpr MenuEntry kFunctions[] = {
    dialog("FU&NLIST-list and modify user functions (dialog panel)", "DFUNCT"),
    dialog("CURLIST-functions defined by table (dialog panel)", "DTABLE"),
    item("FUNDEF-define user function as an expression", "RRFUNDEF"),
    item("CURDEF-function defined by table X,Y", "RRCURDEF"),
    separator("----------WRITE to DBG-file"),
    item("FUNLIST-list functions into DBG file", "RRFUNLIST"),
    item("CURLIST-list tabelated functions into DBG file", "RRCURLIST"),
    separator("----------GRAPHS"),
    item("GRAFUN-graph of a user defined function", "RRGRAFUN"),
    item("GF&CR-graph of user defined function along a curve", "RRGFCR"),
    item("GF&SF-graph of user defined function on a surface", "RRGFSF"),
    separator("---------INTEGRALS"),
    item("ICR-integral of a function along a curve", "RRINTGCR"),
    item("IS&F-integral of a function along a surface", "RRINTGSF"),
    item("IEL-integral of DOF*function over elements", "RRINTGEL"),
    separator("----------AUXILIARY (written into DBG-file)"),
    item("VARLIST-list of UDF variables", "RRVARLIST"),
    item("VARKVD-value of selected variable in KORVID database", "RRDISPC"),
    item("TRANSE-display metacode RPN of the last translated expression", "RRTRANSE"),
    item("FUNVAL-evaluate selected user defined function", "RRFUNVAL"),
};

constexpr MenuEntry kResponses[] = {
    item("T-reset MOP (Matrix Observation Points): no steps, time step", "RRTSTEP"),
    item("TMAX-redefine maximum time (redefine no.of steps)", "RRTMAX"),
    item("TCDT-recalculate MOP to a new time step (tmax-preserved)", "RRTCDT"),
    item("TCNT-recalculate MOP to a new no.of steps (tmax-preserved)", "RRTCNT"),
    item("TCLEAR-delete selected columns of MOP", "RRTCLEAR"),
    item("TCLIST-list  MOP on screen", "RRTCLIST"),
    item("TCSET-set headers of columns", "RRTCSET"),
    separator("------MODIFY RESPONSES"),
    item("TCRND-randomise response", "RRRND"),
    item("TCFUN-define column by a function", "RRTCFUN"),
    item("TCFUNR-define range of rows by a function", "RRTCFUNR"),
    item("TCE Edit a time curve using mouse", "RRTCEDIT"),
    item("TCI Input response data from keyboard", "RRTCINPUT"),
    viewer("NOTEPAD-external text editor of MOP", "MOBXOPED"),
    viewer("EXCEL-spread sheet of MOP", "RUNEXCEL"),
    separator("------COMPARISON"),
    item("COMPARison of responses - define range of rows", "RRCOMPAR"),
    item("CRITERion for comparison (norm of differences)", "RRCRITER"),
    item("TCDEV calculates deviation of responses", "RRTCDEV"),
    separator("------MOMENTS"),
    item("MOMents calculation", "RRMOMENT"),
    item("FMOMents with tail shifting (for cross-correlation)", "RRFMOMENT"),
    item("NORMalise response to area or mean time", "RRRNORM"),
    item("TCINTG-integrate response", "RRTCINT"),
    separator("------CORRECTIONS"),
    item("SMOOTHing a part of response (median/Savitzky Golay)", "RRSMOOTH"),
    item("TAIL-correction (exponential/hyperbolic)", "RRTAIL"),
    item("TCBGR-raising background correction", "RRBGR"),
    item("TDECAY-tracer decay correction", "RRTCDEC"),
    item("TRCOR-RC correction (finite volume of detector)", "RRRCOR"),
    item("TCR-nonlinear regression a part of response", "RRTCREG"),
    item("WMODIF-change weights of observation points", "RRWMODIF"),
    item("TCSUB-subtract a response", "RRTCSUB"),
    item("TCJOIN-patch a part of response", "RRJOIN"),
    item("TCLIP-negative values replaced by zeroes", "RRCLIP"),
    item("TCZ-fill zeroes into a part of a response", "RRTCZERI"),
    separator("------SHIFTING"),
    item("CS-vertical shift", "RRTCSHIFT"),
    item("TS-horizontal shift", "RRTSHIFT"),
    item("TCS-vertical and horizontal shift to a new origin", "RRTCOSHF"),
    item("TCOPY-copy column of MOP", "RRCOPYTO"),
    item("TCEND-new time range", "RRTCRANGE"),
    separator("------BLACK BOX PROCESSING"),
    item("FFT-convolution,deconvolution,correlation,filtration", "RRFFT"),
};

constexpr MenuEntry kGraphs[] = {
    item("GT&C response (time in the first column of MOP)", "RRGTC"),
    item("GT&D log or semilog graphs of responses", "RRDAXIS"),
    item("GT&F integral F(t) distribution", "RRGTF"),
    item("GT&L intensity function Lambda(t)", "RRGTL"),
    item("TCPLOT plot a curve using lines/points", "RRTCPLOT"),
    item("TCPXY any columns of MOP can be selected as X/Y axis", "RRTCPXY"),
    separator("-----REGRESSION"),
    item("&TID - pick time curve (response ID, moments and points are displayed)", "RRTID"),
};

constexpr MenuEntry kModels[] = {
    heading("------IMPULSE RESPONSES"),
    item("IDMSER-impulse response of series of tanks", "RRIDMSER"),
    item("PASERI-impulse response of parallel series", "RRPASERI"),
    separator("-----REGRESSION"),
    item("REG-time curve nonlinear regression (range selected by mouse)", "RRTCREG"),
    item("LINREG-linear polynomial regression", "RRLINREG"),
    item("LAGREG-Laguerre functions regression", "RRLAGREG"),
    item("NELREG-nonlinear regression (automatic model selection)", "RRNELREG"),
    item("NLR2-multiple regression (automatic model selection)", "RRNLR2"),
    viewer("LIST-NELREG/LINREG/LAGREG results", "RUNREG"),
    viewer("LIST-NELREG2 results", "RUNREG2"),
    separator("-----compartment model"),
    item("RM-read compartment model (MDT-file selected fro menu)", "RRRMODEL"),
    item("MODLIS-list active compartment model", "RRMODLIS"),
    item("CONVOL-response of compartment model to a stimulus function", "RRCONVOL"),
    item("IMPULS-impulse response of the compartment model", "RRIMPULS"),
    item("INTEGR-general response for nonzero initial conditions", "RRINTEGR"),
    item("INPUTs of compartment model (columns of MOP)", "RRINPUT"),
    item("OUTPUTs of compartment model (columns of MOP)", "RROUTPUT"),
    item("METHOD-of dif.equations integration (Runge Kutta,accuracy)", "RRMETHOD"),
    separator("--------parameters of models"),
    item("PARDEF-allocate parameters of optimised model (variables names)", "RRPARDEF"),
    item("PARLIM-set range of parameters", "RRPARLIM"),
    item("PARSET-change parameters", "RRPARSET"),
    item("PARFIT-select optimised parameters and identification method", "RRPARFIT"),
    item("PALIST-list parameters", "RRPALIST"),
    separator("--------model defined as a batch file"),
    item("OPEN-model file for optimisation as a batch (geo-file)", "RROPEN"),
    item("CLOSE-model file for optimisation", "RRCLOSE"),
    item("MOR run opened model file for optimisation (geo-file)", "RRMOR"),
    item("COMPARison of responses - define range of rows", "RRCOMPAR"),
    item("CRITERion for comparison (norm of differences)", "RRCRITER"),
    separator("--------optimisation"),
    item("OPTIMA-optimisation of model by Marquardt Levenberg method", "RROPTIMA"),
    item("NELDER-optimisation of model by NELDER-MEAD method", "RRNELDER"),
    item("SOMA-optimisation of model using memetic method (stochastic)", "RRSOMA"),
    item("RANDOM-search of optimised parameters", "RRANDOP"),
    item("GMOD-plot model prediction and sensitivity of selected param.", "RRGMOD"),
};

constexpr MenuEntry kDetectors[] = {
    calculator("Circular cross-section (dialog-analytical tomography)", "DTOMC"),
    calculator("Rectangular cross-section (dialog-analytical tomography)", "DTOMR"),
    idle("Column scanning"),
    item("DETDEF-define collimated detector of gamma radiation", "RRDETDEF"),
    item("DETDOF-detector response integrating DOF values", "RRDETDOF"),
    item("DETFUN-detector response integrating defined function", "RRDETFUN"),
    item("DETLIS-list detectors", "RRDETLIS"),
    item("DETPLOT-plot detectors", "RRDETPLOT"),
};

constexpr MenuEntry kCorrelations[] = {
    calculator("Heat transfer coefficient (outer surface of 1D elements)", "RALFA"),
    calculator("Pressure drop in a pipe (Newtonian)", "DPRES"),
    calculator("Flowrate in a pipe (non-Newtonian)", "DFLOW"),
    calculator("Flowrate in a pipe with porous filling", "DPORES"),
    calculator("ZETA-local loss coefficients of pressure in singularities of pipes", "RZETA"),
    calculator("Stresses in a pipe", "RSTRESS"),
    item("Pressure in elastic pipe (models: Fung,Bilinear,...)", "RRAORTA"),
    item("Pressure in TWISTED pipe (models: Fung,Bilinear,...)", "RRAORTAR"),
    calculator("Geometry of aorta", "DAORTAG"),
    item("Tensile stress experiment (models: Fung,Bilinear,...)", "RRELONEX"),
    calculator("Pressure drop in multiple branching", "DBRANCH"),
    separator("-------------properties"),
    calculator("Liquids: Density,cp,k,viscosity,latent heat (temperature dependency)",
               "DTHERMO"),
    calculator("Liquid mixtures and solutions: Density,viscosity (mass fraction, temperature)",
               "DGLY"),
    calculator("Gases: Density,cp,k,viscosity (temperature dependency)", "DGAS"),
    calculator("Solids: Density,cp,k,latent heat,Young modulus, Poisson constant (temperature)",
               "DSOLID"),
    calculator("Electric conductivities (temperature)", "DELEC"),
    calculator("Electric conductivities mixtures (mass fraction, temperature)", "DELEMIX"),
    separator("-------------radiation"),
    calculator("Time decay of a tracer", "DECAY"),
    calculator("Attenuation of radiation", "DATTEN"),
    calculator("Build-up factor", "DBUILD"),
    calculator("Activity of source", "DACTIVITY"),
};

constexpr MenuTable kShared[] = {
    {kFunctionsMenu, "Fu&nctions", kFunctions},
    {kResponsesMenu, "R-responses", kResponses},
    {kGraphsMenu, "R-gr&aphs", kGraphs},
    {kModelsMenu, "R-models/&optim", kModels},
    {kDetectorsMenu, "R-CT/&detectors", kDetectors},
    {kCorrelationsMenu, "&Correlations", kCorrelations},
};
// clang-format on

} // namespace

std::span<const MenuEntry> file_items() { return kFile; }
std::span<const MenuEntry> view_items() { return kView; }
std::span<const MenuTable> shared_menus() { return kShared; }

const MenuTable* menu_table(int32_t logical) {
    for (auto tables : {shared_menus(), finite_element_menus()})
        for (const MenuTable& t : tables)
            if (t.logical == logical) return &t;
    return nullptr;
}

} // namespace korvid::menus
