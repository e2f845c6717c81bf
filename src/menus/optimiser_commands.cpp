// Optimiser and compartment-model commands: the four fits of the parameter table, the model
// prediction for a range of one parameter, the optimisation model file run by MOR, and the
// compartment model read by RMODEL. Only RMODEL records its line.
#include "cmdline/command_files.hpp"
#include "core/model_area.hpp"
#include "menus/handler_state.hpp"
#include "menus/list_commands.hpp"
#include "menus/list_commands_support.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <array>

namespace korvid::menus {

using namespace korvid::core;
using namespace lists;

namespace {

constexpr int32_t kOptimisationFileUnit = 7;

enum class Method { Marquardt, Simplex, Soma, Random };

struct Memory {
    int32_t status = 0;
    int32_t selected = 0, iterations = 0;
};
std::array<Memory, 4> g_memory{};
int32_t g_gmod_status = 0, g_rmodel_status = 0;
// The current values of the selected entries, in selection order (OptimiserRequest).
std::array<float, rtd::kMaxParameters> g_values{};

// The entries marked for regression, in table order, into VarIndex; one console line each.
int32_t select_entries() {
    auto& list = handler_state().VarIndex;
    int32_t n = 0;
    const int32_t entries = std::clamp(rtd::NP(), 0, rtd::kMaxParameters);
    for (int32_t i = 1; i <= entries; ++i) {
        if (rtd::REGR(i) < 1) continue;
        float& value = g_values[size_t(n)];
        value = 0.0f;
        int32_t ivalue = 0, type = 0;
        rtd::GETPAR(i, value, ivalue, type);
        list[size_t(n)] = i;
        ++n;
        fio::write_fmt(kConsoleUnit, "(I3,2X,A,E10.3)", n, ParamName.view(i), value);
    }
    return n;
}

void run_fit(Method method, std::string_view key) {
    Memory& m = g_memory[size_t(method)];
    if (prompt(1, key, m.status) != 0) return;
    handler_state().HKEY = ItemInt(1);
    int32_t nstep = 0, specimens = 0;
    float s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    switch (method) {
    case Method::Marquardt:
        IALG(17) = ItemInt(3);
        RALG(36) = ItemReal(4);
        RALG(37) = ItemReal(5);
        break;
    case Method::Simplex:
        nstep = ItemInt(3);
        s1 = ItemReal(4), s2 = ItemReal(5), s3 = ItemReal(6);
        break;
    case Method::Soma:
        specimens = ItemInt(3);
        s1 = ItemReal(4), s2 = ItemReal(5), s3 = ItemReal(6), s4 = ItemReal(7);
        break;
    case Method::Random:
        break;
    }
    list_services().parameter_dialog(m.status);
    m.iterations = ItemInt(2);
    m.selected = select_entries();
    if (m.status != 0) return;
    const int32_t kind = handler_state().HKEY;
    const std::span<const int32_t> entries(handler_state().VarIndex.data(), size_t(m.selected));
    ListServices& s = list_services();
    switch (method) {
    case Method::Marquardt:
        s.OPTIMA(kind, entries, m.iterations, rtd::SCOMP());
        break;
    case Method::Simplex:
        s.NELDER(kind, entries, m.iterations, nstep, s1, s2, s3, rtd::SCOMP());
        break;
    case Method::Soma:
        s.SOMA(kind, entries, m.iterations, rtd::SCOMP(), specimens, s1, s2, s3, s4);
        break;
    case Method::Random:
        s.RANDM(kind, entries, m.iterations, rtd::SCOMP());
        break;
    }
    rtd::PALIST(kListingUnit);
}

} // namespace

void ROPTIMA(bool&) { run_fit(Method::Marquardt, "OPTIMA"); }
void RNELDER(bool&) { run_fit(Method::Simplex, "NELDER"); }
void RSOMA(bool&) { run_fit(Method::Soma, "SOMA"); }
void RANDOP(bool&) { run_fit(Method::Random, "RANDOM"); }

void RGMOD(bool&) {
    prompt(1, "GMOD", g_gmod_status);
    const int32_t kind = ItemInt(1), entry = ItemInt(2), changes = ItemInt(5);
    const int32_t column = ItemInt(6), colour = ItemInt(7);
    const float pmin = ItemReal(3), pmax = ItemReal(4);
    if (column >= 2 && column <= 10 && entry >= 1 && entry <= rtd::NP() && g_gmod_status == 0)
        list_services().model_prediction(kind, entry, pmin, pmax, changes, column, colour);
    else
        fio::write_line(kConsoleUnit, " GMOD-incorrect parameter");
}

void RMOR(bool&) {
    fio::write_line(kConsoleUnit, " Running session file opened on unit 7");
    shell::COMFIL(kOptimisationFileUnit, kListingUnit, true);
}

void RRMODEL(bool&) {
    if (ItemCount() <= 0) {
        g_rmodel_status = -1;
        list_services().model_dialog(g_rmodel_status);
        if (g_rmodel_status != 0) return;
    }
    shell::WRITEL("RMODEL");
    MenuMode = 2;
}

void reset_optimiser_commands() {
    g_memory = {};
    g_gmod_status = g_rmodel_status = 0;
    g_values = {};
}

} // namespace korvid::menus
