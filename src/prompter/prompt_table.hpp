// The prompter's one table of the current command's fields, and the remembered last answers that
// the prompt sets offer as the defaults of their next prompt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::prompter {

inline constexpr int32_t kMaxFields = 46;
inline constexpr int32_t kLabelLength = 48;
inline constexpr int32_t kDefaultTextLength = 20;
inline constexpr int32_t kAnswerLength = 80;

// How a field may be answered with the mouse.
enum PickKind : int32_t {
    PickNone = 0,
    PickNode = 1,
    PickKeypoint = 2,
    PickCurve = 3,
    PickElement = 4,
    PickTimeCurveColumn = 5,
    PickTimeCurveRow = 6,
};

struct PromptField {
    std::array<char, kLabelLength> label;
    float value = 0.0f;
    int32_t pickKind = PickNone;
    int32_t pictureCode = 0;
    bool nameOrNumber = false;
    bool freeText = false;
    std::array<char, kDefaultTextLength> defaultText;

    PromptField() {
        label.fill(' ');
        defaultText.fill(' ');
    }
    bool is_text_field() const { return nameOrNumber || freeText; }
};

struct PromptTable {
    int32_t fieldCount = 0;
    int32_t firstDependentField = 2;
    int32_t currentField = 1;
    int32_t selectorValue = 0;
    bool interactive = true;
    std::array<PromptField, kMaxFields + 1> fields{}; // fields[1..46]; [0] unused
    std::array<char, kAnswerLength> answerLine{};
    int32_t integerDefault = 0;
    int32_t pickedNumber = 0;
    int32_t pickedCompanion = 0;
    int32_t pickState = 0;
    // The limits of the picture codes apply (off while a helical exchanger's fields, whose codes
    // stand on other fields than the ones they limit, are asked).
    bool pictureLimits = true;

    // Remembered answers that live in the table's own storage (start at 0).
    float ScaleXMin = 0, ScaleXMax = 0, ScaleYMin = 0, ScaleYMax = 0;
    int32_t GraphElementParameter = 0;
    float TubeTwist = 0;
    std::array<float, 9> LoadP{}; // LoadP[1..8]
    int32_t DivisionsX = 0, DivisionsY = 0;
    // Kind of the surface of the last MSF prompt that reached its dependent fields.
    int32_t MeshSurfaceKind = 0;

    PromptField& field(int32_t k) { return fields[size_t(k)]; }
    // Field k's label, blank-filled (or cut) to 48 characters.
    void set_label(int32_t k, std::string_view text);
    // Field k's text default, blank-filled (or cut) to 20 characters.
    void set_default_text(int32_t k, std::string_view text);
    std::string label_text(int32_t k) const;   // without trailing blanks
    std::string default_text(int32_t k) const; // without trailing blanks
    // Convenience for the definitions: label and default of field k in one call.
    void define(int32_t k, std::string_view label, float value);
};

// The one table of the running program.
PromptTable& prompt_table();

// The named remembered answers with their start values.
struct RememberedDefaults {
    float FoamThickness = 0.008f, FoamMass = 0.25f, FoamWaterFraction = 0.6f;
    float FoamInitialTemperature = 30.0f, FoamExpansion = 3.0f, FoamCrustAlpha = 0.0001f;
    float FoamPermeability = 2e-07f, FoamConsistency = 0.1f, FoamBubbleRadius = 2e-06f;
    float FoamTimeMax = 500.0f, FoamFinalPorosity = 0.7f, FoamEpsFactor = 1.1f;
    float FoamsPermeability = 1e-19f, FoamEpsExponent = 1.0f, FoamFlowExponent = 2.0f;
    float FoamFinalBubbleRadius = 0.002f, FoamTransitionTemperature = 110.0f;
    float PlateStretchAxial = 1.2f, PlateStretchTransversal = 1.0f, PlateThickness = 0.002f;
    float PlateWidthAxial = 0.05f, PlateWidthTransversal = 0.01f;
    float TubeOuterRadiusMeasured = 0.01f, TubeInnerRadiusInitial = 0.0079877f;
    float TubeOuterRadiusInitial = 0.009837f, TubeStretchAxial = 1.315f;
    float TubeStretchBeforeLoad = 1.0f, TubeOpeningAngle = 75.0f;
    std::array<float, 6> TubeMaterialParameter{0.0f, 30523.0f, 431.0f, 5.366f, 3.559f, -0.3172f};
    int32_t GmodParameterIndex = 1;
    float GmodParameterMin = 0.1f, GmodParameterMax = 1.0f;
    int32_t ModelKindOrUnit = 7;
    int32_t OptimiserIterations = 3;
    float AttachMaxDistance = 0.001f;
    float ViewRotationX = 0.0f, ViewRotationY = 0.0f, ViewRotationZ = 0.0f;
    int32_t MeshElementNodes = 3, MeshSmoothingIterations = 50;
    float MeshBoundaryAttractivity = 2.0f, MeshSizeControl = 1.0f;
    int32_t CurveElementNodes = 2;
    float GradingRatioX = 1.0f, GradingRatioY = 1.0f;
    int32_t SurfaceElementNodes = 4;
    int32_t PipeMaterialGroup = 1, PipeRCGroup = 1, ExchangerRCGroup = 2;
    int32_t PipeEGroup = 1, ExchangerEGroup = 2;
    int32_t CurrentDof = 1;
    int32_t ValueZone = 2;
    float PointX = 0.0f, PointY = 0.0f, PointZ = 0.0f;
    float DetectorAttenuation = 0.0f;
    int32_t DetectorAttenuationFunction = 0, DetectorAlgorithm = 1, DetectorCount = 1;
    int32_t FunctionIndex = 1;
    // CurveDefinitionValues[1..19].
    std::array<float, 20> CurveDefinitionValues{0.0f, -1.0f, 0.0f, 8.0f};
    int32_t SolveResultMode = 0;
    int32_t SourceCurve = 2, TargetCurve = 3, SecondSourceCurve = 4;
    float MixersFirstSeries = 2.0f, MixersSecondSeries = 2.0f, FlowRateRatio = 0.5f;
    float ResidenceTimeRatio = 1.0f, MeanResidenceTime = 1.0f;
    int32_t RegressionModel = 0, ColumnX = 2, ColumnX2 = 2, ColumnY = 3, PredictionColumn = 4;
    int32_t WeightColumn = 3, TcfftOperation = 4, ColumnE = 4;
    float TcfftSmoothing = 1.0f;
    int32_t TcfftAssumedMixers = 1;
    float TcfftModelWeight = 0.001f;
};

RememberedDefaults& remembered();

namespace testing {
// The table and the remembered answers as at program start.
void reset_prompter_state();
} // namespace testing

} // namespace korvid::prompter
