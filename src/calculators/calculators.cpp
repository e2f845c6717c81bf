// Registration of the calculator dialogs and the start values of what the calculators keep.
#include "calculators/calculators.hpp"

#include "calculators/calc_exchange.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/heat_transfer_calculator.hpp"
#include "calculators/kept_state.hpp"
#include "calculators/tomography_circular.hpp"
#include "calculators/tomography_rectangular.hpp"

namespace korvid::calculators {

void register_calculator_dialogs() {
    register_pipe_dialogs();
    register_fitting_dialogs();
    register_branch_dialog();
    register_radiation_dialogs();
    register_aorta_dialog();
    register_conductivity_dialogs();
    register_solid_dialog();
    register_fluid_dialogs();
    register_heat_transfer_dialog();
    register_tomography_circular_dialog();
    register_tomography_rectangular_dialog();
}

const std::array<CalculatorEntry, 17> kCalculatorEntries = {{
    {"Pressure drop in a pipe (Newtonian)", DPRES},
    {"Flowrate in a pipe with porous filling", DPORES},
    {"Flowrate in a pipe (non-Newtonian)", DFLOW},
    {"ZETA-local loss coefficients of pressure in singularities of pipes", RZETA},
    {"Stresses in a pipe", RSTRESS},
    {"Pressure drop in multiple branching", DBRANCH},
    {"Time decay of a tracer", DECAY},
    {"Attenuation of radiation", DATTEN},
    {"Build-up factor", DBUILD},
    {"Activity of source", DACTIVITY},
    {"Geometry of aorta", DAORTAG},
    {"Electric conductivities (temperature)", DELEC},
    {"Electric conductivities mixtures (mass fraction, temperature)", DELEMIX},
    {"Solids: Density,cp,k,latent heat,Young modulus, Poisson constant (temperature)", DSOLID},
    {"Gases: Density,cp,k,viscosity (temperature dependency)", DGAS},
    {"Liquid mixtures and solutions: Density,viscosity (mass fraction, temperature)", DGLY},
    {"Liquids: Density,cp,k,viscosity,latent heat (temperature dependency)", DTHERMO},
}};

void reset_kept_state() {
    CalcExchange = {};
    yield_flow_kept = {};
    zeta_fitting = Fitting::None;
    branch_data = {};
    atten_kept = {};
    build_kept = {};
    aorta_geometry = {};
    elec_kept = {};
    elemix_kept = {};
    solid_kept = {};
    gas_kept = {};
    solution_kept = {};
    thermo_kept = {};
}

} // namespace korvid::calculators
