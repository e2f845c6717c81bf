// The run frame of the solver variants, on the model-file protocol of the solver program.
#include "solver-variants/variant_frame.hpp"

#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "platform/process/run_guard.hpp"
#include "solver/pump_notes.hpp"
#include "solver/run_control.hpp"
#include "solver/solver_main.hpp"

#include <string>

namespace korvid::solver_variants {

bool begin_run() {
    core::ENDC = solver::kEndcStarted;
    int32_t error = 0;
    if (solver::read_model_file(error) == solver::ModelFile::Read) {
        core::ENDC = 0;
        solver::take_function_failures();
        return true;
    }
    solver::close_run_units();
    return false;
}

bool key_stopped(bool announce, std::string_view program, int32_t step, int32_t steps) {
    if (announce) fio::write_list(fio::kConsole, " Key pressed checking...");
    const int key = process::poll_key();
    if (key < 0) return false;
    core::ENDC = key;
    process::report_stop(program, step, steps);
    return true;
}

void exit_texts(const char* console_name, const char* log_name) {
    solver::say_pump_drop_count();
    solver::residual_summary();
    fio::write_line(fio::kConsole,
                    std::string(" Exit from ") + console_name + ", writing $KALVEN.BIN");
    fio::write_line(solver::kLogUnit, "");
    fio::write_line(solver::kLogUnit, "");
    fio::write_line(solver::kLogUnit, std::string(" ") + log_name + " ends");
}

void end_run() {
    solver::write_model_file();
    solver::close_run_units();
}

} // namespace korvid::solver_variants

#include "felib/expression_services.hpp"
#include "solver/element_registry.hpp"
#include "structural/services.hpp"

namespace korvid::solver_variants {

int program_main(int argc, char** argv, int (*main_program)()) {
    process::set_arguments(argc, argv);
    felib::install_expression_services();
    structural::install_structural_services(structural::PinForm::Console);
    solver::install_elements();
    return main_program();
}

} // namespace korvid::solver_variants
