// The model file of a solver run, journalled records and the stop on a fatal error.
#include "solver/run_control.hpp"

#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "core/run_status.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvid::solver {

namespace {
FatalStopHook g_hook = nullptr;

// kvd reads a program's own error from its standard error.
void to_standard_error(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    std::fflush(stderr);
}
} // namespace

void set_fatal_stop_hook(FatalStopHook hook) { g_hook = hook; }

void journal(std::string_view record) {
    fio::write_line(fio::kConsole, record);
    fio::write_line(kLogUnit, record);
}

ModelFile read_model_file(int32_t& error) {
    error = 0;
    if (!fio::open_binary(kModelUnit, kModelFile, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        to_standard_error(" ERROR: $KALVEN.BIN cannot be opened");
        return ModelFile::CannotOpen;
    }
    std::string why;
    core::READBIN(kModelUnit, error, &why);
    if (error == 0) return ModelFile::Read;
    const std::string line =
        fio::fmt("(' ERROR reading $KALVEN.BIN (code',I9,'), the file is left as it was.')", error);
    fio::write_line(fio::kConsole, line);
    fio::write_line(fio::kConsole, " " + why);
    to_standard_error(line);
    to_standard_error(" " + why);
    return ModelFile::Unreadable;
}

// The model is written out before the histories are put in place, and itself put in place after
// them: a model that cannot be written (a full disk) stops the run with the histories as they
// were, so the histories never hold a run whose model kvd refuses.
void write_model_file() {
    fio::IoStatus st = fio::open_binary(kModelUnit, kModelFile, fio::Status::Rewrite);
    if (st.ok() && !core::WRITEBIN(kModelUnit, 0)) st = fio::close_unit(kModelUnit);
    if (!st.ok()) fatal_stop(" ERROR: " + st.message);
    for (int u : {kOutUnit, kTepUnit})
        if (st = fio::close_unit(u); !st.ok()) fatal_stop(" ERROR: " + st.message);
    if (st = fio::close_unit(kModelUnit); !st.ok()) fatal_stop(" ERROR: " + st.message);
}

void close_run_units() {
    for (int u : {kOutUnit, kTepUnit, kLogUnit, kModelUnit, kBoxUnit}) (void)fio::close_unit(u);
}

void fatal_stop(std::string_view message, StopNote where) {
    if (where == StopNote::Both || where == StopNote::Console)
        fio::write_line(fio::kConsole, message);
    if (where == StopNote::Both || where == StopNote::Log) fio::write_line(kLogUnit, message);
    to_standard_error(message);
    if (g_hook) g_hook(message);
    fio::write_line(kLogUnit, " KALVEN stopped; $KALVEN.BIN keeps the model it was given");
    // Nothing of a failed run replaces a file: the histories and the model file keep what they
    // held before the run.
    fio::drop_whole_files();
    close_run_units();
    std::exit(core::kExitSolverFailed);
}

} // namespace korvid::solver
