// The console program frame: start and end steps, key check and fatal stops.
#include "tools/console_frame.hpp"

#include "core/model_file.hpp"
#include "core/run_status.hpp"
#include "felib/expression_services.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "structural/services.hpp"
#include "tools/programs.hpp"

#include <cstdio>
#include <string>

namespace korvid::tools {

void start_console_program(int argc, char** argv) {
    process::set_arguments(argc, argv);
    felib::install_expression_services();
    structural::install_structural_services(structural::PinForm::Console);
}

void fatal_stop() { throw FatalStop(); }

namespace {

// kvd reads a program's own error from its standard error; the console stays as the program's
// texts say.
void to_standard_error(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    std::fflush(stderr);
}

} // namespace

bool read_model() {
    core::ENDC = -1;
    if (!fio::open_binary(kModelUnit, kModelFile, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        to_standard_error(" ERROR: $KALVEN.BIN cannot be opened");
        return false;
    }
    int32_t error = 0;
    std::string why;
    core::READBIN(kModelUnit, error, &why);
    (void)fio::close_unit(kModelUnit);
    if (error != 0) {
        to_standard_error(" ERROR reading $KALVEN.BIN: " + why);
        return false;
    }
    core::ENDC = 0;
    return true;
}

void console_lines(std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) (void)fio::write_line(fio::kConsole, l);
}

void write_model_back() {
    fio::IoStatus st = fio::open_binary(kModelUnit, kModelFile, fio::Status::Rewrite);
    if (st.ok()) {
        (void)core::WRITEBIN(kModelUnit, 0);
        st = fio::close_unit(kModelUnit);
    }
    if (st.ok()) return;
    (void)fio::write_line(fio::kConsole, " ERROR: " + st.message);
    fatal_stop();
}

bool key_pressed() {
    const int key = process::poll_key();
    if (key < 0) return false;
    core::ENDC = key & 0xFF;
    return true;
}

int run_job(const std::function<void()>& job) {
    int code = kExitWritten;
    try {
        job();
    } catch (const FatalStop&) {
        code = kExitFatal;
        // The stop's message is the last line the program wrote (on its console or its log).
        to_standard_error(fio::last_record());
        // Files the job was writing whole keep what they held.
        fio::drop_whole_files();
    }
    fio::flush_all();
    fio::close_all_files();
    return code;
}

int run_program(std::initializer_list<std::string_view> start_lines,
                const std::function<void()>& job) {
    if (!read_model()) return kExitNotRead;
    console_lines(start_lines);
    return run_job(job);
}

void console_and_log(std::string_view line) {
    (void)fio::write_line(fio::kConsole, line);
    (void)fio::write_line(kLogUnit, line);
}

} // namespace korvid::tools
