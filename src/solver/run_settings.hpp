// Named run settings of a solve and the DOF kinds and EPAR quantities the solver refers to.
#pragma once

#include "core/dof_kinds.hpp"
#include "core/element_kinds.hpp"
#include "core/epar_codes.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_point_values.hpp"
#include "core/model_words_ralg.hpp"
#include "core/model_words_user_scalars.hpp"

namespace korvid::solver {

// Integer run settings, IALG(k) at word 201 + k.
using core::words::BUOY;
using core::words::CONV;
using core::words::DEBUG;
using core::words::HEPI;
using core::words::ICONT;
using core::words::NDELAYW;
using core::words::NSGAP;
using core::words::OHMI;
using core::words::PHASEFUN;
using core::words::PHASEIT; // PHASEIT(k) = IALG(20 + k), the iteration count of phase k = 1..7
using core::words::RT;
using core::words::UPW;
using core::words::VOLFLOW;

// Real run settings, RALG(k) at word 251 + k; POWER(k) of phase k = 1..7 is RALG(38 + k).
using core::words::BL;
using core::words::DEMAX; // DEMIN..PEMAX: the ranges of De/D and Pe met by the run's elements
using core::words::DEMIN;
using core::words::GX;
using core::words::GY;
using core::words::LAMBDA;
using core::words::PEMAX;
using core::words::PEMIN;
using core::words::PIVOT;
using core::words::POWER;
using core::words::POWERE;
using core::words::POWERF;
using core::words::PSWALL;
using core::words::RUPW;
using core::words::TAUD;
using core::words::THETA;
using core::words::TOL;
using core::words::TREF;

// User-function variables: TAU (second name of word 5) and the integer user variable I.
using core::words::I;
using core::words::TAU;

// The DOF variable of kind d that user functions read.
using core::dof_variable;

// DOF kinds.
using namespace core::dof_kinds;

// Element kinds.
using namespace core::element_kinds;

// Element parameters (EPAR quantity codes).
using namespace core::epar_codes;

// Material properties, real constants and E-group parameters by column.
using namespace core::group_columns;

} // namespace korvid::solver
