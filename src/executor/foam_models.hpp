// The foam models that the FOAM, FOAMS, FOAMV and FOAMSE commands call (RTD analysis library).
#pragma once
#include "rtd/foam_models.hpp"
