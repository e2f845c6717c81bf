// The table of which items of which command are remembered, and the step that applies it.
#include "prompter/remembered_defaults.hpp"

#include "core/model_area.hpp"
#include "prompter/prompt_sets.hpp"
#include "prompter/prompt_table.hpp"

#include <initializer_list>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// When a row applies, beyond its name.
enum class When {
    // The name alone decides. TCFFT has such a row besides its four operation rows, so two of its
    // rows apply to one command.
    Always,
    RotationView, // integer 1 is 0
    QuadSurface,  // MeshSurfaceKind 4 or 8
    TriSurface,   // MeshSurfaceKind 3 or 6
    FftDivide,    // integer 1 is 1
    FftConvolve,  // integer 1 is 2
    FftCorrelate, // integer 1 is 3
    // Takes 0, negative values and everything from 4 up, so exactly one of the four FFT cases
    // holds for a given integer 1.
    FftFilter,    // any other integer 1
};

// Item `item` goes to an INTEGER value (from the item's integer value) or a REAL value (from its
// real value).
struct Store {
    int32_t item;
    // A store has one of the two pointers set and the other null; the loop in
    // store_remembered_defaults tests both, and the one that is set decides which reading of the
    // item is taken.
    int32_t* integer;
    float* real;
};
// The address of v is kept in the table for the rest of the run, so v has to be long-lived shared
// state, not a local or a temporary copy.
Store I(int32_t item, int32_t& v) { return {item, &v, nullptr}; }
Store R(int32_t item, float& v) { return {item, nullptr, &v}; }

// A name may stand in several rows. The rows are tried independently and in table order, so a
// later row can add to what an earlier one stored.
struct Row {
    std::vector<std::string_view> names;
    When when;
    std::vector<Store> stores;
};

// Evaluated at each store and not when the table is built, because the first item and the mesh
// surface kind change from command to command while the rows stay the same.
bool applies(When w) {
    const int32_t op = ItemInt(1);
    const int32_t kind = prompt_table().MeshSurfaceKind;
    switch (w) {
    case When::Always:
        return true;
    case When::RotationView:
        return op == 0;
    case When::QuadSurface:
        return kind == 4 || kind == 8;
    case When::TriSurface:
        return kind == 3 || kind == 6;
    case When::FftDivide:
        return op == 1;
    case When::FftConvolve:
        return op == 2;
    case When::FftCorrelate:
        return op == 3;
    case When::FftFilter:
        return op < 1 || op > 3;
    }
    // Reached only by a value outside the enumeration; such a row would store nothing.
    return false;
}

// Builds the rows on the first call and returns the same ones afterwards. They hold pointers into
// the remembered values, the prompt table and the time step, so those objects must keep their
// addresses; replacing their contents is fine, moving them is not.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = [] {
        RememberedDefaults& m = remembered();
        PromptTable& t = prompt_table();
        // The three foam commands store their first item straight into the model's time step, not
        // into a copy kept for prompting.
        float& dt = DT();
        // CURDEF's item 1 is stored twice: its integer value becomes the function index and its
        // real value goes to CurveDefinitionValues[1]. Items 2 to 19 go to the element with their
        // own number.
        std::vector<Store> curdef{I(1, m.FunctionIndex)};
        for (int32_t j = 1; j <= 19; ++j)
            curdef.push_back(R(j, m.CurveDefinitionValues[size_t(j)]));
        // Items 4 to 11 fill LoadP[1] to LoadP[8], as j - 3 gives 1 for item 4 and 8 for item 11.
        // Item 3 is not remembered. NF, NFPT and NFCR write the first of these elements too, so
        // the load commands share their values.
        std::vector<Store> nfsf{I(2, m.CurrentDof)};
        for (int32_t j = 4; j <= 11; ++j) nfsf.push_back(R(j, t.LoadP[size_t(j - 3)]));
        // EPIPE's items 7 to 11 and EPIPER's items 9 to 13 land in the same elements 1 to 5, so
        // material values given to one command are remembered for the other as well.
        auto& tm = m.TubeMaterialParameter;
        // Item numbers follow each command's own field order, so a change in a prompt's fields
        // needs the same change here. One variable may serve many commands: CurrentDof is item 1
        // of DETDOF, item 2 of NF and item 4 of NFPLOT. The order also varies within a command:
        // TCFFT operation 1 has ColumnY at item 3 and ColumnE at item 4, operation 2 the reverse.
        // MSF has rows for surface kinds 4 or 8 and 3 or 6; with another kind it stores nothing.
        return std::vector<Row>{
            {{"ATTACH"}, When::Always, {R(2, m.AttachMaxDistance)}},
            {{"VIEW"},
             When::RotationView,
             {R(2, m.ViewRotationX), R(3, m.ViewRotationY), R(4, m.ViewRotationZ)}},
            {{"DETDOF"},
             When::Always,
             {I(1, m.CurrentDof), R(2, m.DetectorAttenuation), I(3, m.DetectorAttenuationFunction),
              I(4, m.DetectorAlgorithm), I(5, m.DetectorCount)}},
            {{"DETFUN"},
             When::Always,
             {I(1, m.FunctionIndex), R(2, m.DetectorAttenuation),
              I(3, m.DetectorAttenuationFunction), I(4, m.DetectorAlgorithm),
              I(5, m.DetectorCount)}},
            {{"OPEN", "CLOSE"}, When::Always, {I(1, m.ModelKindOrUnit)}},
            {{"GMOD"},
             When::Always,
             {I(1, m.ModelKindOrUnit), I(2, m.GmodParameterIndex), R(3, m.GmodParameterMin),
              R(4, m.GmodParameterMax), I(6, m.PredictionColumn)}},
            {{"SOLVE"}, When::Always, {I(4, m.SolveResultMode)}},
            {{"SCALE"},
             When::Always,
             {R(1, t.ScaleXMin), R(2, t.ScaleXMax), R(3, t.ScaleYMin), R(4, t.ScaleYMax)}},
            {{"NFPLOT"}, When::Always, {I(4, m.CurrentDof)}},
            {{"GE"}, When::Always, {I(1, t.GraphElementParameter)}},
            {{"GPIPE", "GRAPH"}, When::Always, {I(2, m.ValueZone)}},
            {{"BOXTES"},
             When::Always,
             {R(1, m.PointX), R(2, m.PointY), R(3, m.PointZ), I(4, m.CurrentDof),
              I(5, m.ValueZone)}},
            {{"PTXYZ"}, When::Always, {R(2, m.PointX), R(3, m.PointY), R(4, m.PointZ)}},
            {{"MCR"},
             When::Always,
             {I(2, t.DivisionsX), R(3, m.GradingRatioX), I(4, m.CurveElementNodes),
              I(5, m.PipeRCGroup)}},
            // MRG's items are those VOSKAM reads; MCT has five, the first five of them.
            {{"MRG"},
             When::Always,
             {I(4, m.MeshElementNodes), I(6, m.MeshSmoothingIterations),
              R(8, m.MeshBoundaryAttractivity), R(9, m.MeshSizeControl)}},
            {{"MCT"}, When::Always, {I(4, m.MeshElementNodes)}},
            {{"MCR2"},
             When::Always,
             {I(3, t.DivisionsX), I(4, m.PipeMaterialGroup), I(6, m.PipeRCGroup),
              I(8, m.ExchangerRCGroup), I(9, m.PipeEGroup), I(10, m.ExchangerEGroup)}},
            {{"MCR4"}, When::Always, {I(3, m.ExchangerRCGroup), I(4, m.ExchangerEGroup)}},
            {{"MSF"},
             When::QuadSurface,
             {I(2, t.DivisionsX), R(4, m.GradingRatioX), I(6, m.SurfaceElementNodes)}},
            {{"MSF"},
             When::TriSurface,
             {I(2, t.DivisionsX), R(3, m.GradingRatioX), I(4, m.SurfaceElementNodes)}},
            {{"NFCR"},
             When::Always,
             {I(2, m.CurrentDof), R(4, t.LoadP[1]), R(5, t.LoadP[2]), R(6, t.LoadP[3])}},
            {{"NFSF"}, When::Always, nfsf},
            {{"NF", "NFPT"}, When::Always, {I(2, m.CurrentDof), R(4, t.LoadP[1])}},
            {{"NID", "PFPLOT", "GCR"}, When::Always, {I(2, m.CurrentDof)}},
            {{"INITIA"}, When::Always, {I(1, m.CurrentDof), I(2, m.FunctionIndex)}},
            {{"FUNDEF"}, When::Always, {I(1, m.FunctionIndex)}},
            {{"CURDEF"}, When::Always, curdef},
            {{"MOMENT"}, When::Always, {I(1, m.SourceCurve)}},
            {{"IDMSER"},
             When::Always,
             {I(1, m.SourceCurve), R(2, m.MixersFirstSeries), R(3, m.MeanResidenceTime)}},
            {{"PASERI"},
             When::Always,
             {I(1, m.SourceCurve), R(2, m.MixersFirstSeries), R(3, m.MixersSecondSeries),
              R(4, m.FlowRateRatio), R(5, m.ResidenceTimeRatio), R(6, m.MeanResidenceTime)}},
            {{"TAIL", "NORM", "TCBGR", "COPYTO", "TCRND", "SMOOTH", "TCYSHF", "TCREG"},
             When::Always,
             {I(1, m.SourceCurve), I(2, m.TargetCurve)}},
            {{"TCP", "TFL"}, When::Always, {I(1, m.SourceCurve)}},
            {{"TCJOIN", "TCSUB"},
             When::Always,
             {I(1, m.SourceCurve), I(2, m.TargetCurve), I(3, m.SecondSourceCurve)}},
            {{"LINREG", "NELREG", "LAGREG"},
             When::Always,
             {I(1, m.RegressionModel), I(2, m.ColumnX), I(3, m.ColumnY), I(4, m.PredictionColumn),
              I(5, m.WeightColumn)}},
            {{"NLR2"},
             When::Always,
             {I(1, m.RegressionModel), I(2, m.ColumnX), I(3, m.ColumnX2), I(4, m.ColumnY),
              I(5, m.PredictionColumn), I(6, m.WeightColumn)}},
            {{"OPTIMA", "SOMA", "NELDER"},
             When::Always,
             {I(1, m.ModelKindOrUnit), I(2, m.OptimiserIterations)}},
            {{"TCFFT"}, When::Always, {I(1, m.TcfftOperation), I(2, m.ColumnX)}},
            {{"TCFFT"},
             When::FftDivide,
             {I(3, m.ColumnY), I(4, m.ColumnE), R(5, m.TcfftSmoothing), I(6, m.TcfftAssumedMixers),
              R(7, m.TcfftModelWeight)}},
            {{"TCFFT"},
             When::FftConvolve,
             {I(3, m.ColumnE), I(4, m.ColumnY), R(5, m.TcfftSmoothing)}},
            {{"TCFFT"},
             When::FftCorrelate,
             {I(3, m.ColumnY), I(4, m.ColumnE), R(5, m.TcfftSmoothing)}},
            {{"TCFFT"}, When::FftFilter, {I(3, m.ColumnE), R(4, m.TcfftSmoothing)}},
            {{"EPIPE"},
             When::Always,
             {R(1, m.TubeOuterRadiusMeasured), R(2, m.TubeInnerRadiusInitial),
              R(3, m.TubeOuterRadiusInitial), R(4, m.TubeStretchAxial), R(5, m.TubeOpeningAngle),
              R(7, tm[1]), R(8, tm[2]), R(9, tm[3]), R(10, tm[4]), R(11, tm[5])}},
            {{"EPIPER"},
             When::Always,
             {R(1, m.TubeOuterRadiusMeasured), R(2, t.TubeTwist), R(3, m.TubeInnerRadiusInitial),
              R(4, m.TubeOuterRadiusInitial), R(5, m.TubeStretchAxial),
              R(6, m.TubeStretchBeforeLoad), R(7, m.TubeOpeningAngle), R(9, tm[1]), R(10, tm[2]),
              R(11, tm[3]), R(12, tm[4]), R(13, tm[5])}},
            {{"ELONEX"},
             When::Always,
             {R(1, m.PlateStretchAxial), R(2, m.PlateStretchTransversal), R(3, m.PlateThickness),
              R(4, m.PlateWidthAxial), R(5, m.PlateWidthTransversal)}},
            {{"FOAM"},
             When::Always,
             {R(1, dt), R(2, m.FoamThickness), R(3, m.FoamMass), R(4, m.FoamWaterFraction),
              R(5, m.FoamInitialTemperature), R(6, m.FoamExpansion), R(7, m.FoamCrustAlpha),
              R(8, m.FoamPermeability), R(9, m.FoamConsistency), R(10, m.FoamBubbleRadius),
              R(11, m.FoamTimeMax)}},
            {{"FOAMS"},
             When::Always,
             {R(1, dt), R(2, m.FoamThickness), R(3, m.FoamMass), R(4, m.FoamWaterFraction),
              R(5, m.FoamInitialTemperature), R(6, m.FoamFinalPorosity), R(7, m.FoamEpsFactor),
              R(8, m.FoamsPermeability), R(9, m.FoamEpsExponent), R(10, m.FoamFlowExponent),
              R(11, m.FoamTimeMax)}},
            {{"FOAMV"},
             When::Always,
             {R(1, dt), R(2, m.FoamThickness), R(3, m.FoamMass), R(4, m.FoamWaterFraction),
              R(5, m.FoamCrustAlpha), R(6, m.FoamPermeability), R(7, m.FoamConsistency),
              R(8, m.FoamBubbleRadius), R(9, m.FoamFinalBubbleRadius), R(10, m.FoamFinalPorosity),
              R(11, m.FoamTransitionTemperature), R(12, m.FoamTimeMax)}},
        };
    }();
    return rows;
}

} // namespace

// Reads the items through ItemInt and ItemReal, so it has to be called while the items of cmd are
// still the current ones. MSF's rows also depend on the surface kind held in the prompt table at
// that moment.
void store_remembered_defaults(std::string_view cmd) {
    const std::string_view name = set_name(cmd);
    // The loop does not stop at the first match, since a name can have several rows. TCFFT with
    // integer 1 equal to 2 passes the common row, which stores the operation and ColumnX, and then
    // the convolution row, which stores items 3 to 5 in ColumnE, ColumnY and the smoothing.
    for (const Row& row : table()) {
        bool named = false;
        // Whole names are compared, so MCR does not take the rows of MCR2 or MCR4.
        for (std::string_view n : row.names) named = named || n == name;
        // Both tests are needed: integer 1 means something different in each command, and a
        // condition makes sense only together with the name in its row.
        if (!named || !applies(row.when)) continue;
        for (const Store& s : row.stores) {
            if (s.integer) *s.integer = ItemInt(s.item);
            if (s.real) *s.real = ItemReal(s.item);
        }
    }
}

// A name is listed once for each row it stands in, so TCFFT comes out five times and MSF twice; a
// caller that needs distinct names has to drop the repeats. The views refer to string literals and
// stay valid after the vector is gone.
std::vector<std::string_view> remembering_commands() {
    std::vector<std::string_view> out;
    for (const Row& row : table())
        for (std::string_view n : row.names) out.push_back(n);
    return out;
}

} // namespace korvid::prompter
