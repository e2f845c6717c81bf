// Prompt sets of the thick-walled tube and plate tension models: geometry and a model-type
// selector, then the constants of the chosen strain-energy model as dependent fields.
#include "core/model_area.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "prompter/rtd_model_prompts.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace korvid::prompter {

namespace {

// ---- the definitions -------------------------------------------------------------------------

// The field after the selector has no label until its model's fields are set.
constexpr std::array<FieldDef, 7> kEpipe{{{"measured outer R [m]"},
                                          {"initial inner ri [m]"},
                                          {"initial outer ro [m]"},
                                          {"axial stretch [-]"},
                                          {"opening angle alpha [deg]"},
                                          {"1-Fung,2-Holz,3-Gent"},
                                          {""}}};
// Twist and the stretch before load push the selector to field 8, so the model constants start at
// field 9 here, against field 7 in EPIPE and ELONEX. The field counts given in epiper_model depend
// on this.
constexpr std::array<FieldDef, 9> kEpiper{{{"measured outer R [m]"},
                                           {"twist [deg]"},
                                           {"initial inner ri [m]"},
                                           {"initial outer ro [m]"},
                                           {"axial stretch after load [-]"},
                                           {"axial stretch before load [-]"},
                                           {"opening angle alpha [deg]"},
                                           {"1-Fung (nd),4-Gent,5-Holz"},
                                           {""}}};
constexpr std::array<FieldDef, 7> kElonex{{{"Axial stretch [-]"},
                                           {"Transversal stretch [-]"},
                                           {"H-initial thickness [m]"},
                                           {"Width axial [m]"},
                                           {"Width transversal [m]"},
                                           {"Type (1-Fung bi,2-Fung uniax,3-..."},
                                           {""}}};

// The selector defaults are constants: the chosen model is not remembered.
void epipe_defaults(int32_t) {
    // Six values for seven labels: the last field gets its label and value only from epipe_model.
    const RememberedDefaults& m = remembered();
    set_values({m.TubeOuterRadiusMeasured, m.TubeInnerRadiusInitial, m.TubeOuterRadiusInitial,
                m.TubeStretchAxial, m.TubeOpeningAngle, 1.0f});
}
void epiper_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    // The order is that of the labels in kEpiper, with the twist second. The twist is taken from
    // the prompt table, while the other dimensions come from the remembered defaults.
    set_values({m.TubeOuterRadiusMeasured, prompt_table().TubeTwist, m.TubeInnerRadiusInitial,
                m.TubeOuterRadiusInitial, m.TubeStretchAxial, m.TubeStretchBeforeLoad,
                m.TubeOpeningAngle, 4.0f});
}
void elonex_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({m.PlateStretchAxial, m.PlateStretchTransversal, m.PlateThickness, m.PlateWidthAxial,
                m.PlateWidthTransversal, 1.0f});
}

// Shared by the hints of EPIPE and EPIPER, so a change of wording shows in both.
constexpr std::string_view kUnloaded =
    " Initial dimensions of unloaded aorta, as well as opening angle must be specified.";
constexpr std::string_view kSelectable = " Constitutive equation can be selected.";

DefinitionEnd epipe_context(int32_t) {
    hint(" Calculation of internal pressure (transmural pressure) given measured outer radius "
         "of aorta.");
    hint(kUnloaded);
    hint(kSelectable);
    hint(" 1-Fung C1,C2,B1,B2,B3, 2-Holzapfel C1,k1,k2,(sin beta)^2,");
    hint(" 3-NeoHook+Gent C,Jm,Mju,beta");
    prompter_services().DIAGRA("$EPIPE.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd epiper_context(int32_t) {
    hint(" Calculation of pressure, load and moment given measured outer radius of aorta and "
         "twist.");
    hint(kUnloaded);
    hint(kSelectable);
    hint(" 4-Gent2, 5-Holzapfel2");
    // The same picture as for EPIPE; only the hints tell the two commands apart.
    prompter_services().DIAGRA("$EPIPE.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd elonex_context(int32_t) {
    hint(" Calculation of axial and transversal forces at sides of rectangular plate.");
    hint("");
    hint(" Constitutive equation and type of loading can be selected.");
    hint(" 1-Fung C1,C2,B1,B2,B3, 2-Uniaxial load, 3-Uniaxial 90degs");
    hint(" 4-Holz C1,k1,k2,(sin beta)^2, 5-uniaxial, 6-uniax. 90degs");
    hint(" 7-Gent 8-Uniaxial load, 9-Uniaxial 90degs");
    prompter_services().DIAGRA("$ELONEX.BMP");
    return DefinitionEnd::Prompt;
}

// ---- the dependent fields --------------------------------------------------------------------

struct ModelField {
    // A view, not a copy: the labels passed to model_fields are string literals, which outlive the
    // temporary list.
    std::string_view label;
    float value;
};

// The remembered model constant j (1..5), stored from the fields after the selector of EPIPE
// and EPIPER.
float P(int32_t j) { return remembered().TubeMaterialParameter[size_t(j)]; }
// Limits only from above: 0.95 becomes 0.9, while a negative value passes unchanged. ELONEX uses
// this one, EPIPE and EPIPER the one below.
float at_most_09(float v) { return std::min(v, 0.9f); }
// Keeps an offered squared sine between 0 and 0.9: -0.2 gives 0, 0.5 stays, 12 gives 0.9. The
// limits matter because the models share the remembered constants, so the value may have been
// entered as something else.
float within_0_09(float v) { return std::max(std::min(v, 0.9f), 0.0f); }
// Raises a stretch limit to at least 1.1, so a constant that is still 0 is not offered as it is.
float at_least_11(float v) { return std::max(v, 1.1f); }

// The chosen model's fields from the first dependent field on, then its line on the console.
void model_fields(int32_t count, std::initializer_list<ModelField> fields, std::string_view line) {
    // The count is the number of the last field, not the length of the list: it must equal the
    // first dependent field plus the length less one. Six fields from field 7 give 12. Too small a
    // count would leave defined fields outside the table, too large a one would take in fields not
    // defined here.
    PromptTable& t = prompt_table();
    t.fieldCount = count;
    int32_t k = t.firstDependentField;
    for (const ModelField& f : fields) t.define(k++, f.label, f.value);
    hint(line);
}

constexpr std::string_view kHolzapfelLine = " Holzapfel 4-param.model C,k1,k2,beta.";

// The model whose constants are asked: the one the command line holds, typed with it or just
// answered. The selector field's own default would offer another model's constants for a model
// typed on the line, which the command then reads as its own.
int32_t chosen_model() { return korvid::core::ItemInt(prompt_table().firstDependentField - 1); }

void fung() {
    // The count 12 fits only a selector in field 6, as in EPIPE and ELONEX. From field 9, where
    // the constants of EPIPER begin, the same six fields would end at 14.
    model_fields(
        12,
        {{"c1", P(1)}, {"c2", P(2)}, {"b1", P(3)}, {"b2", P(4)}, {"b3", P(5)}, {"n-integ", 100.0f}},
        " FUNG 5-param.model c1,c2,b1,b2,b3.");
}
// The caller gives the count because the constants start at different fields: 11 for EPIPE and
// ELONEX, 13 for EPIPER. It also passes the squared sine already limited and its own integration
// default, 100 or 20.
void holzapfel(int32_t count, float beta, float integration) {
    model_fields(count,
                 {{"C", P(1)},
                  {"k1", P(2)},
                  {"k2", P(3)},
                  {"(SIN beta)**2", beta},
                  {"n-integ", integration}},
                 kHolzapfelLine);
}

StepEnd elonex_model(int32_t&) {
    // The types come in threes, one material under three kinds of loading, and the constants
    // depend on the material alone: type 5 asks for the same fields as type 4. Zero and negative
    // numbers fall into the Fung group, and numbers above 9 install nothing.
    const int32_t s = chosen_model();
    if (s <= 3) {
        fung();
    } else if (s <= 6) {
        // P(4) has a different meaning in each model. After a Fung tube with b2 = 12 it would be
        // offered here as a squared sine of 12; the limit turns that into 0.9.
        holzapfel(11, at_most_09(P(4)), 100.0f);
    } else if (s <= 9) {
        model_fields(11,
                     {{"c", P(1)},
                      {"mju", P(2)},
                      {"Jm (max.stretch)", P(3)},
                      {"(SIN beta)**2", at_most_09(P(4))},
                      {"ITER", 100.0f}},
                     " Gent 4-param.model C,mju,Jm,beta.");
    }
    return StepEnd::Continue;
}

StepEnd epipe_model(int32_t&) {
    // A number without a case leaves the fields as they stand and still continues.
    switch (chosen_model()) {
    case 1:
        fung();
        break;
    case 2:
        holzapfel(11, within_0_09(P(4)), 100.0f);
        break;
    case 3:
        // This form has no integration field, so its four constants end at field 10 and not at 11.
        model_fields(10,
                     {{"C (Hook)", P(1)},
                      {"mju", P(2)},
                      {"Jm (max.stretch)", P(3)},
                      {"(SIN beta)**2", within_0_09(P(4))}},
                     " Gent+Hook-Drask 4-param.model C,mju,Jm,beta.");
        break;
    default:
        break;
    }
    return StepEnd::Continue;
}

// The Gent forms read the constants in another order than EPIPER stores them.
StepEnd epiper_model(int32_t&) {
    switch (chosen_model()) {
    case 3:
        // P(2) is passed over because this form does not ask for Jm; the form of case 4 does, and
        // so ends one field later, at 14.
        model_fields(13,
                     {{"C (Hook)", P(4)},
                      {"mju", P(1)},
                      {"Jf (anisotropic)", at_least_11(P(3))},
                      {"(SIN beta)**2", within_0_09(P(5))},
                      {"n-integ", 20.0f}},
                     " Gent+Hook 4-param C,mju,Jf,beta.");
        break;
    case 4:
        model_fields(14,
                     {{"C (Hook)", P(4)},
                      {"mju", P(1)},
                      {"Jm (max.stretch iso)", at_least_11(P(2))},
                      {"Jf (anisotropic)", at_least_11(P(3))},
                      {"(SIN beta)**2", within_0_09(P(5))},
                      {"n-integ", 20.0f}},
                     " Gent+Hook 5-param C,mju,Jm,Jf,beta.");
        break;
    case 5:
        // Here the squared sine is P(4), whereas the two Gent forms above take it from P(5).
        holzapfel(13, within_0_09(P(4)), 20.0f);
        break;
    default:
        break;
    }
    return StepEnd::Continue;
}

// The second member is the number of the unlabelled field after the selector: 7, 9 and 7. A field
// added before the selector moves it, and with it the counts in the model functions.
const FieldTable kEpipeSet{kEpipe, 7, epipe_defaults, epipe_context};
const FieldTable kEpiperSet{kEpiper, 9, epiper_defaults, epiper_context};
const FieldTable kElonexSet{kElonex, 7, elonex_defaults, elonex_context};

const PromptSet kSets[] = {
    {"EPIPE", &kEpipeSet},
    {"EPIPER", &kEpiperSet},
    {"ELONEX", &kElonexSet},
};

// The names must be spelt as in kSets, since the name is what ties a step to its prompt set.
const DependentSet kSteps[] = {
    {"ELONEX", elonex_model},
    {"EPIPE", epipe_model},
    {"EPIPER", epiper_model},
};

} // namespace

std::span<const PromptSet> tube_model_sets() { return kSets; }
std::span<const DependentSet> tube_model_steps() { return kSteps; }

} // namespace korvid::prompter
