// The engineering calculators of kvd: one opening routine per calculator for the menu and the
// panels, the dialogs' event routines, and the registration of their dialog templates.
//
// Every opening routine takes one integer: the menu item's state for most (not used), a status
// for those that report back (0 when the dialog was closed with its button 1, -1 otherwise;
// left unwritten when the dialog resource is missing).
#pragma once

#include "platform/resdialogs/resdialogs.hpp"

#include <array>
#include <cstdint>

namespace korvid::calculators {

// Registers the templates of every calculator dialog, the heat-transfer calculator and the two
// tomography layouts included; kvd's start-up calls it through dialogs::register_every_dialog.
void register_calculator_dialogs();

// Pipe flow and pressure drop
void DPRES(int32_t& state);    // "Pressure drop in a pipe (Newtonian)", dialog 150
void DPORES(int32_t& state);   // "Flowrate in a pipe with porous filling", dialog 160
void DFLOW(int32_t& status);   // "Flowrate in a pipe (non-Newtonian)", dialog 157
void RZETA(int32_t& status);   // local-loss coefficients, dialog 152; result in CalcExchange
void RSTRESS(int32_t& status); // "Stresses in a pipe", dialog 153; reads CalcExchange
void DBRANCH(int32_t& status); // "Pressure drop in multiple branching", dialog 181
// Radiation and tracers
void DECAY(int32_t& state);     // "Time decay of a tracer", dialog 162
void DATTEN(int32_t& state);    // "Attenuation of radiation", dialog 163
void DBUILD(int32_t& state);    // "Build-up factor", dialog 171
void DACTIVITY(int32_t& state); // "Activity of source", dialog 185
void DAORTAG(int32_t& state);   // "Geometry of aorta", dialog 188
// Properties
void DELEC(int32_t& state);   // "Electric conductivities (temperature)", dialog 177
void DELEMIX(int32_t& state); // "Electric conductivities mixtures (...)", dialog 178
void DSOLID(int32_t& state);  // "Solids: Density,cp,k,...", dialog 175
void DGAS(int32_t& state);    // "Gases: Density,cp,k,viscosity (...)", dialog 176
void DGLY(int32_t& state);    // "Liquid mixtures and solutions: ...", dialog 174
void DTHERMO(int32_t& state); // "Liquids: Density,cp,k,viscosity,latent heat (...)", dialog 167

// The "&Correlations" menu items that open these calculators, with their opening routines.
struct CalculatorEntry {
    const char* menu_text;
    void (*open)(int32_t&);
};
extern const std::array<CalculatorEntry, 17> kCalculatorEntries;

// Event routines of the dialogs (dialog, control id, kind of event).
void WPRES(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WPORES(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WFLOW(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WZETA(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WSTRESS(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WBRANCH(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WDECAY(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WATTEN(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WBUILD(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WACTIVITY(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WAORTAG(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WELEC(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WELEMIX(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WSOLID(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WGAS(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WGLY(resdialogs::Dialog& d, int id, resdialogs::Event ev);
void WTHERMO(resdialogs::Dialog& d, int id, resdialogs::Event ev);

} // namespace korvid::calculators
