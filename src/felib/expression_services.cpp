// The element library's routines behind the expression language's model functions.
#include "felib/expression_services.hpp"

#include "core/builtin_functions.hpp"
#include "felib/box_values.hpp"
#include "felib/detector.hpp"
#include "felib/integrals.hpp"
#include "felib/obs_value.hpp"
#include "felib/ray_paths.hpp"

namespace korvid::felib {

void install_expression_services() {
    core::ModelServices& s = core::model_services();
    s.CVAL = CVAL;
    s.DOFINT = DOFINT;
    s.EPAINT = EPAINT;
    s.BOXFAULT = box_fault;
    s.DETCOL = DETCOL_function;
    s.ATILEN = ATILEN_function;
    s.ATRLEN = ATRLEN;
    s.CURLEN = CURLEN;
}

} // namespace korvid::felib
