// Dialogs of the radiation calculators: tracer decay, attenuation by a layer, build-up factor
// and the activity a tracer experiment needs.
#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/kept_state.hpp"
#include "calculators/radiation/radiation.hpp"
#include "graphics/axes.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/format.hpp"

namespace korvid::calculators {

using K = rd::ControlKind;
using fio::fmt;

// Each event reaches the handler in a separate call that carries only the identifier of one
// control, so the chosen energy and material are kept here between calls. The two dialogs need
// separate states because a material is a row number in a different table for each, kAbsorbers or
// kBuildupMaterials. Neither DATTEN nor DBUILD resets them.
SourceMaterialKept atten_kept;
SourceMaterialKept build_kept;

namespace {

// The activity dialog does not use this length; it reads and shows its numbers with 22.
constexpr size_t kLine = 40; // the radiation dialogs' texts and lines

void fill_nuclides(rd::Dialog& d, int id) {
    // The callback takes item numbers that start at 1, hence k - 1 into the table.
    fill_list(d, id, int(kNuclides.size()),
              [](int k) { return std::string(kNuclides[k - 1].name); });
}

// Takes the source or the material from the list that raised the event.
void choose(rd::Dialog& d, int id, int source_list, int material_list, SourceMaterialKept& kept,
            const std::function<int(std::string_view)>& material_row) {
    // An identifier that is neither list, such as an edit field or a plot button, changes nothing
    // here, so the caller goes on with the choice from earlier events. The energy is stored
    // without a test; callers check that it is above 0 before they use it.
    if (id == source_list) kept.energy = energy_by_name(d.text(source_list), kLine);
    if (id == material_list) {
        // Rows count from 1. A text that matches no row leaves the former material in place.
        const int row = material_row(d.text(material_list));
        if (row > 0) kept.material = row;
    }
}

// A curve of a material coefficient against energy in the graphs window.
void plot_curve(std::string_view ycap, float xmin, float xmax, float ymin, float ymax, int n,
                const float* x, const float* y) {
    show_graphs();
    // The ranges are taken as given and not fitted to the data. The setup comes before the axes
    // and the curve, which are drawn in its coordinates.
    graphics::GMFSTW(2, 1, kStatusWindow, 2, 14, "E [MeV]", ycap, 0, 1, 0, 1, xmin, xmax, ymin,
                     ymax);
    graphics::GMFAXE(2, 3, 15);
    graphics::GMFPL(n, x, y, 12);
    graphics::GMFSW(1);
    show_console();
}

void source_material_lists(Layout& l, int source, int material, int material_rows) {
    l.label(5, 30, 170, "Source                       Material");
    l.add(K::ComboSimple, source, "", 5, 40, 80, 104);
    // The height grows with the list: 10 materials give 116, 5 give 66.
    l.add(K::ComboSimple, material, "", 90, 40, 80, 16 + 10 * material_rows);
}

} // namespace

// This only describes the controls; handlers are attached each time a dialog is run. The
// identifiers are plain numbers repeated in the handlers below, so a number changed here must be
// changed there too. Each block builds its own Layout because registration moves it away.
void register_radiation_dialogs() {
    {
        Layout l;
        l.note(5, 4, 250, 18,
               "Relative activity decrease of a tracer (selected from list) is "
               "calculated at specified time");
        l.add(K::ComboSimple, 1856, "", 5, 26, 80, 100);
        l.labelled_edit(95, 28, 40, "days    =", 1811, 60);
        l.labelled_edit(95, 42, 40, "hours   =", 1812, 60);
        l.labelled_edit(95, 56, 40, "minutes=", 1813, 60);
        // The half-life line stands above the relative activity, though its identifier is the
        // higher one.
        l.value(1858, 95, 76, 160);
        l.value(1857, 95, 90, 160);
        l.ok_cancel(95, 108);
        l.note(5, 130, 250, 18,
               "Half-lives from a textbook on the analysis and diagnostics of "
               "industrial processes.");
        register_layout(162, "Time decay of isotope", 260, 150, std::move(l));
    }
    {
        Layout l;
        l.note(5, 4, 330, 18,
               "Select source of radiation and material from the lists. After selecting "
               "thickness of material  the relative energy passing through material  will be "
               "calculated.");
        source_material_lists(l, 1807, 1808, 10);
        // Identifiers need to be distinct only within one dialog: 1811 is the thickness here and
        // the days in dialog 162, and 1858 is the passing percentage here and the half-life there.
        l.labelled_edit(180, 42, 56, "Thickness [m]=", 1811, 70);
        l.value(1859, 180, 62, 155);
        l.value(1858, 180, 76, 155, "..................");
        l.button(1875, "PLOT", 180, 94, 50);
        l.ok_cancel(180, 126);
        l.note(5, 150, 330, 18,
               "Evaluated by interpolation from database NIST (mass attenuation as "
               "a function of energy)");
        register_layout(163, "Attenuation by a layer of material", 340, 170, std::move(l));
    }
    {
        Layout l;
        // By this formula r = 0 gives B = 1, no build-up, and a = 1, b = 0, r = 2 give B = 3.
        l.label(5, 4, 330,
                "Build-up factor of a point source behind a layer:   B(PTI) = 1 + "
                "a*r*exp(b*r)");
        source_material_lists(l, 1883, 1884, 5);
        l.labelled_edit(180, 42, 90, "r MFP (mean free paths)=", 1880, 60);
        l.value(1881, 180, 62, 155);
        l.value(1879, 180, 76, 155, "..................");
        l.button(1882, "PLOT a", 180, 94, 50);
        l.button(1885, "PLOT b", 236, 94, 50);
        l.ok_cancel(180, 126);
        l.note(5, 150, 330, 18,
               "Coefficients a, b from a journal article of 1965 on the build-up "
               "of gamma radiation.");
        register_layout(171, "Build up factor", 340, 170, std::move(l));
    }
    {
        Layout l;
        l.note(5, 4, 370, 26,
               "Calculate ACTIVITY [Bq] of injected tracer knowing  RTD characteristic of "
               "system and characteristics of detector (calibration factor).  Activity is "
               "calculated so that required accuracy would be achieved at a selected rate of "
               "sampling.");
        // The group boxes take kNoId since no handler addresses them.
        l.group(rd::kNoId, "Detector efficiency", 5, 42, 370, 36);
        l.labelled_edit(10, 52, 200,
                        "The calibration factor of detector must be estimated  k=", 2031, 60);
        l.label(274, 54, 60, "[m^3/(Bq.s)]");
        l.label(10, 66, 360,
                "Detector efficiency k depends upon the buildup factor fd "
                "(k=V.fe.fe.fa.fd.fb]");
        l.button(2032, "Auxilliary (buidup)", 300, 64, 70, 12);
        l.labelled_edit(10, 84, 40, "b [m]=", 2033, 50);
        l.labelled_edit(10, 98, 40, "d [m]=", 2034, 50);
        l.labelled_edit(10, 112, 40, "r [m]=", 2035, 50);
        l.labelled_edit(10, 126, 40, "t [m]=", 2036, 50);
        l.labelled_edit(10, 140, 40, "Q [m^3/s]=", 2037, 50);
        l.group(rd::kNoId, "Attenuation wall, media", 110, 80, 130, 56);
        l.labelled_edit(115, 92, 40, "mr [1/m]=", 2041, 50);
        l.labelled_edit(115, 106, 40, "mt [1/m]=", 2042, 50);
        // In this dialog 1875 opens the attenuation dialog, while in dialog 163 it is the PLOT
        // button. Each dialog has its own handler, so the two meanings do not meet.
        l.button(1875, "Auxilliary", 115, 120, 60, 12);
        l.note(250, 84, 125, 44,
               "Activity injected at the inlet; the outlet pipe (radius r, "
               "wall t, flow Q) is viewed over a length 2b by a collimated "
               "detector at distance d.");
        l.labelled_edit(110, 142, 90, "Mean residence time [s]=", 2029, 50);
        l.group(rd::kNoId, "The following data serve for calculating necessary count rate", 5, 160,
                370, 78);
        l.labelled_edit(10, 172, 125, "Sampling time step [s]=", 2038, 50);
        l.labelled_edit(10, 186, 125, "Required accuracy [%]=", 2039, 50);
        l.labelled_edit(10, 200, 125, "Background count rate [cps]  =", 2040, 50);
        l.labelled_edit(10, 214, 125, "Counting time for background [s]=", 2043, 50);
        l.labelled_value(195, 186, 120, "Calculated net count rate [cps]=", 2045, 50);
        l.label(10, 246, 130, "Result - activity  of tracer [Bq]");
        // The text stays until an estimate comes out with an activity.
        l.value(2028, 140, 245, 80, " not defined");
        l.ok_cancel(260, 244);
        register_layout(185, "Activity estimate", 380, 264, std::move(l));
    }
}

void DECAY(int32_t&) {
    run_dialog(162, "IDD_DECAY", [](rd::Dialog& d) {
        fill_nuclides(d, 1856);
        d.on(1856, rd::Event::SelectionChanged, WDECAY);
        // The list and the three time fields share one handler, which reads all of them again, so
        // it need not know which one changed.
        bind(d, {1811, 1812, 1813}, rd::Event::EditChanged, WDECAY);
        return true;
    });
}

void WDECAY(rd::Dialog& d, int, rd::Event) {
    const float half_life = half_life_by_name(d.text(1856), kLine);
    // Written before the time is looked at, so the half-life appears as soon as a nuclide is
    // chosen.
    put_text(d, 1858, shown("('T1/2=',F10.1,' hours')", half_life), kLine);
    // The three fields add up to hours: 1 day, 12 hours and 30 minutes give 24 + 12 + 0.5 = 36.5.
    const float hours =
        field_real(d, 1811) * 24.0f + field_real(d, 1812) + field_real(d, 1813) / 60.0f;
    // Without a positive time the activity line is left as it was.
    if (hours > 0)
        put_text(d, 1857,
                 shown("('Relative activity',F10.1,' %')", relative_activity(hours, half_life)),
                 kLine);
}

void DATTEN(int32_t&) {
    run_dialog(163, "IDD_ATTEN", [](rd::Dialog& d) {
        fill_nuclides(d, 1807);
        fill_list(d, 1808, int(kAbsorbers.size()),
                  [](int k) { return std::string(kAbsorbers[k - 1].name); });
        // Lists, thickness field and button all lead to WATTEN, which tells them apart by
        // identifier.
        bind(d, {1807, 1808}, rd::Event::SelectionChanged, WATTEN);
        d.on(1811, rd::Event::EditChanged, WATTEN);
        return d.on(1875, rd::Event::Clicked, WATTEN);
    });
}

void WATTEN(rd::Dialog& d, int id, rd::Event) {
    SourceMaterialKept& kept = atten_kept;
    choose(d, id, 1807, 1808, kept, [](std::string_view text) {
        return find_row(kAbsorbers, text, kLine, [](const Absorber& a) { return a.name; });
    });
    // The kept row is checked against the table before it is used as an index; without a chosen
    // material the button draws nothing.
    if (id == 1875 && kept.material >= 1 && kept.material <= int(kAbsorbers.size())) {
        float y[kAttenEnergies];
        // Materials and energies are numbered from 1, the array from 0.
        for (int j = 1; j <= kAttenEnergies; ++j) y[j - 1] = mass_attenuation_at(kept.material, j);
        // The ordinate ends at the value for the first tabulated energy, so the scale follows the
        // material.
        plot_curve("a/rho [cm^2/g]", 0.1f, 2.0f, 0, y[0], kAttenEnergies, kAttenEnergy.data(), y);
    }
    // Reached after each event, a plot included, so the results are worked out again from the kept
    // choice and the present thickness.
    const float x = field_real(d, 1811);
    // Written as the negation of what must hold, so that a NaN is turned away as well. Until all
    // three values are there, the result lines stay as they are.
    if (!(kept.material > 0 && x > 0 && kept.energy > 0)) return;
    const float mu = linear_attenuation(kept.material, kept.energy);
    put_text(d, 1859, shown("('Linear atten.coef.',E10.3,' [1/m]')", mu), kLine);
    // The coefficient is in 1/m and the thickness in m, so their product has no unit.
    put_text(d, 1858, shown("('Relative attenuation',F10.1,' %')", passing_percent(mu, x)), kLine);
}

// Also called by WACTIVITY, which opens this dialog on top of the activity dialog.
void DBUILD(int32_t&) {
    run_dialog(171, "IDD_DIALOG_BUILD", [](rd::Dialog& d) {
        fill_nuclides(d, 1883);
        fill_names(d, 1884, kBuildupMaterials);
        bind(d, {1883, 1884}, rd::Event::SelectionChanged, WBUILD);
        d.on(1880, rd::Event::EditChanged, WBUILD);
        bind(d, {1882, 1885}, rd::Event::Clicked, WBUILD);
        return true;
    });
}

void WBUILD(rd::Dialog& d, int id, rd::Event) {
    SourceMaterialKept& kept = build_kept;
    choose(d, id, 1883, 1884, kept, [](std::string_view text) {
        return find_row(kBuildupMaterials, text, kLine, [](std::string_view s) { return s; });
    });
    if ((id == 1882 || id == 1885) && kept.material >= 1 &&
        kept.material <= int(kBuildupMaterials.size())) {
        // One loop serves both buttons; the identifier picks the coefficient that fills y.
        float y[kBuildupEnergies];
        for (int j = 1; j <= kBuildupEnergies; ++j)
            y[j - 1] = id == 1882 ? buildup_a_at(kept.material, j) : buildup_b_at(kept.material, j);
        // The scales are fixed and differ: a is drawn from 0 to 2, while the one for b starts at
        // -0.1 to leave room for negative values.
        if (id == 1882)
            plot_curve("a [-]", 0, 3.0f, 0, 2.0f, kBuildupEnergies, kBuildupEnergy.data(), y);
        else
            plot_curve("b [-]", 0, 3.0f, -0.1f, 0.2f, kBuildupEnergies, kBuildupEnergy.data(), y);
    }
    const float r = field_real(d, 1880);
    if (!(kept.material > 0 && r > 0 && kept.energy > 0)) return;
    // Both are filled through references by buildup_coefficients and then used for the text and
    // for the factor.
    float a = 0, b = 0;
    buildup_coefficients(kept.material, kept.energy, a, b);
    put_text(d, 1881, shown("('a=',F10.3,'   b=',F10.3)", a, b), kLine);
    put_text(d, 1879, shown("('Buid up factor Bpti=',F10.3)", buildup_factor(a, b, r)), kLine);
}

namespace {
// The activity dialog's inputs: field, initial text, the value it sets.
struct ActivityField {
    int id;
    const char* initial;
    // A pointer to member names the input without naming an object, so one constant table can
    // serve the fresh ActivityInputs of each event.
    float ActivityInputs::*value;
};
// Both the initial texts and the reading of the fields run over this table. A new input needs a
// row here and an edit field with the same identifier in dialog 185.
constexpr ActivityField kActivityFields[] = {
    {2031, "1", &ActivityInputs::k},         {2033, "0.02", &ActivityInputs::b},
    {2034, "0.1", &ActivityInputs::d},       {2035, "0.05", &ActivityInputs::r},
    {2036, "0.005", &ActivityInputs::t},     {2041, "11.7", &ActivityInputs::mr},
    {2042, "70", &ActivityInputs::mt},       {2037, "0.001", &ActivityInputs::q},
    {2029, "1000", &ActivityInputs::tau},    {2038, "10", &ActivityInputs::dt},
    {2039, "10", &ActivityInputs::accuracy}, {2040, "100", &ActivityInputs::nb},
    {2043, "600", &ActivityInputs::tb},
};
} // namespace

void DACTIVITY(int32_t&) {
    run_dialog(185, "IDD_ACTIVITY", [](rd::Dialog& d) {
        for (const ActivityField& f : kActivityFields) {
            d.set_text(f.id, f.initial);
            d.on(f.id, rd::Event::EditChanged, WACTIVITY);
        }
        bind(d, {2032, 1875}, rd::Event::Clicked, WACTIVITY);
        return true;
    });
}

void WACTIVITY(rd::Dialog& d, int id, rd::Event) {
    int32_t dummy = 0;
    // The auxiliary dialogs run inside this handler and it returns straight after them. What they
    // show is not copied into the mr, mt or k fields; the user enters it, and that edit brings the
    // new estimate.
    if (id == 2032) return DBUILD(dummy);
    if (id == 1875) return DATTEN(dummy);
    ActivityInputs in;
    // All inputs are read on each edit, so the estimate never mixes new values with ones
    // remembered from an earlier event.
    for (const ActivityField& f : kActivityFields) in.*f.value = field_real(d, f.id, 22);
    const ActivityEstimate e = estimate_activity(in);
    // An invalid set of inputs leaves both results as they were.
    if (!e.valid) return;
    put_text(d, 2045, shown("(F11.3)", e.rate), 22);
    // The count rate can be known when the activity is not, so it is shown first and on its own.
    if (e.has_activity) put_text(d, 2028, shown("(E11.3)", e.activity), 22);
}

} // namespace korvid::calculators
