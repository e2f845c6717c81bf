// The installer of the run, model-file, compartment-model, regression, time-curve, detector,
// tube, foam and flow-boundary bodies, and the state the curve plots share.
#include "executor/runs_bodies.hpp"

#include "executor/plot_requests.hpp"
#include "executor/tcmodify.hpp"

#include "cmdline/launchers.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/responses.hpp"

namespace korvid::executor {

namespace {
CurvePlot g_last_plot;
}

CurveRange& curve_range() {
    static CurveRange range;
    return range;
}

const CurvePlot& last_curve_plot() { return g_last_plot; }

void plot_curve(int32_t c, int32_t first, int32_t last) {
    g_last_plot = {c, first, last};
    request_plot("GMFSWC", 1, 2);
    request_plot("GMFPL", c, last);
}

void install_runs_bodies() {
    install_tube_bodies();
    install_foam_bodies();
    install_model_file_bodies();
    install_run_bodies();
    install_compartment_bodies();
    install_regression_bodies();
    install_time_curve_bodies();
    install_detector_bodies();
    install_cfd_bodies();
    cmdline::LauncherServices& s = cmdline::launcher_services();
    s.checkres = [] { request_plot("CHECKRES"); };
    s.telvar_in_process = rtd::_TELVAR;
    // The optimisers evaluate the compartment model through the launcher, as the commands do.
    rtd::set_telvar_launcher(cmdline::TELVAR);
    // Column names in the expressions of TCFUN and TCFR address the row being evaluated.
    set_tcmodify([](char* line) { (void)rtd::TCMODIFY(line); });
}

} // namespace korvid::executor
