// Dialog of the aorta geometry calculator and its file "FILES/$AORTAG.DAT".
#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/kept_state.hpp"
#include "core/unit_numbers.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"

namespace korvid::calculators {

using fio::fmt;

AortaGeometry aorta_geometry;

namespace {
using core::units::kDataFile;
constexpr const char* kAortaFile = "FILES/$AORTAG.DAT";
constexpr size_t kText = 50;
} // namespace

void register_aorta_dialog() {
    Layout l;
    l.group(rd::kNoId, "Volume", 5, 3, 195, 68);
    l.labelled_edit(10, 14, 100, "Height of ring [mm] =", kAortaHeight, 80);
    l.labelled_edit(10, 28, 100, "Density [g/ml] =", kAortaDensity, 80);
    l.labelled_edit(10, 42, 100, "Mass [g]             =", kAortaMass, 80);
    l.labelled_edit(10, 56, 100, "Volume [ml]=", kAortaVolume, 80);
    l.group(rd::kNoId, "Measured geometry ", 5, 75, 195, 70);
    l.label(10, 85, 185, "Outer radius of unloaded but closed ring [mm]");
    l.edit(kAortaRadius, 112, 95, 80);
    l.labelled_edit(10, 111, 100, "Opening angle THETA [deg]", kAortaAngle, 80);
    l.labelled_edit(10, 127, 100, "Wall thickness (closed ring)", kAortaWall, 80);
    l.group(rd::kNoId, "Results", 5, 149, 325, 36);
    l.value(2071, 10, 159, 290);
    l.value(2072, 10, 171, 290);
    l.note(210, 8, 120, 60,
           "The ring cut open radially: THETA is the angle from the axis "
           "through the middle of the ring wall to one cut end.");
    l.ok_cancel(215, 125);
    register_layout(188, "Aorta-geometry", 335, 190, std::move(l));
}

void DAORTAG(int32_t&) {
    AortaGeometry& g = aorta_geometry;
    const auto result = run_dialog(188, "", [&](rd::Dialog& d) {
        if (fio::open_text(kDataFile, kAortaFile, fio::Status::Unknown).ok()) {
            read_aorta_file(kDataFile, g);
            (void)fio::close_unit(kDataFile);
        }
        put_text(d, kAortaHeight, shown("(5X,F10.4)", g.H), 20);
        put_text(d, kAortaDensity, shown("(5X,F10.4)", g.RHO), 20);
        put_text(d, kAortaMass, shown("(5X,F10.4)", g.M), 20);
        put_text(d, kAortaRadius, shown("(5X,F10.4)", g.RO), 20);
        put_text(d, kAortaAngle, shown("(5X,F10.1)", g.THETA), 20);
        put_text(d, kAortaVolume, shown("(5X,F10.3)", g.VOL), 20);
        put_text(d, kAortaWall, shown("(5X,F10.4)", g.WT), 20);
        bind(d,
             {kAortaHeight, kAortaDensity, kAortaMass, kAortaRadius, kAortaAngle, kAortaVolume,
              kAortaWall},
             rd::Event::EditChanged, WAORTAG);
        return true;
    });
    if (result != rd::kOk) return;
    const bool saved = fio::open_text(kDataFile, kAortaFile, fio::Status::Replace).ok() &&
                       write_aorta_file(kDataFile, g);
    (void)fio::close_unit(kDataFile);
    if (!saved) (void)fio::write_list(fio::kConsole, "Geometry not saved:", kAortaFile);
}

void WAORTAG(rd::Dialog& d, int id, rd::Event) {
    AortaGeometry& g = aorta_geometry;
    g.H = field_real(d, kAortaHeight, 50);
    g.RHO = field_real(d, kAortaDensity, 50);
    g.M = field_real(d, kAortaMass, 50);
    g.VOL = field_real(d, kAortaVolume, 50);
    g.RO = field_real(d, kAortaRadius, 50);
    g.THETA = field_real(d, kAortaAngle, 50);
    g.WT = field_real(d, kAortaWall, 50);
    const AortaUpdate u = aorta_event(g, id);
    if (u.volume) put_text(d, kAortaVolume, shown("(5X,E12.5)", g.VOL), kText);
    if (u.density) put_text(d, kAortaDensity, shown("(5X,E12.5)", g.RHO), kText);
    if (!u.opened) {
        put_text(d, 2071, " Undefined", kText);
        put_text(d, 2072, " Undefined", kText);
        return;
    }
    put_text(d, 2071, shown("(' H*=',F12.4,' [mm] thickness (opened ring)')", g.H_STAR), kText);
    if (u.radius)
        put_text(d, 2072, shown("(' ro*=',F12.4,' [mm] outer radius (opened ring)')", g.RO_STAR),
                 kText);
    else
        put_text(d, 2072, " Undefined", kText);
}

} // namespace korvid::calculators
