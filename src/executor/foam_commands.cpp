// FOAM, FOAMS, FOAMV and FOAMSE: the command items mapped to the foam-heating models.
#include "executor/foam_models.hpp"
#include "executor/keyword_table.hpp"
#include "executor/model_domains.hpp"
#include "executor/runs_bodies.hpp"
#include "executor/checked_items.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "rtd/mop.hpp"
#include "rtd/refusals.hpp"

namespace korvid::executor {


namespace {

float R(int32_t k) { return item_value(k); }

// FOAM and FOAMS share their item places; the routines lower the mass they are given, so they
// get a copy and the command items stay as typed.
template <auto Model> void foam_model(std::string_view, int32_t) {
    // 0 and 1 name no quantity's column and leave it out, as the command says; a number beyond
    // the matrix names nothing.
    for (int32_t k = 16; k <= 18; ++k)
        if (!rtd::column_item(k, item_whole(k), 0, rtd::kMopColumns)) return;
    core::DT = R(1);
    float mass = R(3);
    Model(R(11), R(2), mass, R(4), R(5), R(6), R(7), R(8), R(9), R(10), R(12), R(13), R(14), R(15),
          item_whole(16), item_whole(17), item_whole(18));
}

void foamv(std::string_view, int32_t) {
    core::DT = R(1);
    rtd::FOAMIIV(R(12), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9), R(10), R(11), R(13), R(14),
                 R(15));
}

// The estimate needs a plateau with a vapour overpressure below the plate's temperature: an item
// outside its domain, or a result that is no number, refuses the line and nothing is printed.
void foamse(std::string_view, int32_t) {
    float k = 0.0f, psi = 0.0f, a1 = 0.0f, a3 = 0.0f;
    rtd::FOAMEST(R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9), R(10), k, psi, a1, a3);
    if (!results_fit({{"K", k}, {"PSI", psi}, {"A1", a1}, {"A3", a3}}, "; nothing is printed"))
        return;
    (void)fio::write_fmt(cmdline::kListingUnit,
                         "('K=',E10.3,' PSI=',E10.3,' A1=',F6.3,' A3=',F6.3)", k, psi, a1, a3);
    (void)fio::write_fmt(cmdline::kConsoleUnit,
                         "('K=',E10.3,' PSI=',E10.3,' A1=',F6.3,' A3=',E10.3)", k, psi, a1, a3);
}

} // namespace

void install_foam_bodies() {
    set_body(Body::FOAM, foam_model<rtd::FOAMINT>);
    set_body(Body::FOAMS, foam_model<rtd::FOAMIS>);
    set_body(Body::FOAMV, foamv);
    set_body(Body::FOAMSE, foamse);
}

} // namespace korvid::executor
