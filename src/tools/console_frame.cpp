// The console program frame: start and end steps, key check and fatal stops.
#include "tools/console_frame.hpp"

#include "core/model_file.hpp"
#include "core/run_status.hpp"
#include "felib/expression_services.hpp"
#include "platform/fio/units.hpp"
#include "platform/memory/memory_room.hpp"
#include "platform/process/process.hpp"
#include "structural/services.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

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

// The units of the logs opened with open_log, still to be put in place.
std::vector<int32_t> g_logs;
// A stop on a file that could not be written keeps the old logs too (the run wrote nothing);
// a stop on the job's data puts the logs, with its message, in their place.
bool g_stop_keeps_logs = false;

// Puts every log in place; the first failure's status (the others are tried all the same).
fio::IoStatus commit_logs() {
    fio::IoStatus first;
    for (int32_t unit : g_logs)
        if (fio::IoStatus st = fio::close_unit(unit); !st.ok() && first.ok()) first = st;
    g_logs.clear();
    return first;
}

} // namespace

void open_log(int32_t unit, std::string_view name) {
    const fio::IoStatus st = fio::open_text(unit, name, fio::Status::Rewrite);
    if (!st.ok()) {
        (void)fio::write_line(fio::kConsole, " ERROR: " + st.message);
        g_stop_keeps_logs = true;
        fatal_stop();
    }
    g_logs.push_back(unit);
}

int32_t item_int(int32_t k) {
    const int32_t v = core::ItemInt(k);
    if (const std::string fault = core::item_range_fault(k, v); !fault.empty()) {
        (void)fio::write_line(fio::kConsole, fault);
        fatal_stop();
    }
    return v;
}

bool read_model() {
    core::ENDC = -1;
    if (!fio::open_binary(kModelBin, kModelFile, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        to_standard_error(" ERROR: $KALVEN.BIN cannot be opened");
        return false;
    }
    int32_t error = 0;
    std::string why;
    core::READBIN(kModelBin, error, &why);
    (void)fio::close_unit(kModelBin);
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
    fio::IoStatus st = fio::open_binary(kModelBin, kModelFile, fio::Status::Rewrite);
    // A full disk or a file-size limit shows while the model is written out; the logs go in
    // place only after that, and the model last, so that no log tells of a model kvd gets
    // back when the model could not be written.
    if (st.ok() && !core::WRITEBIN(kModelBin, 0)) st = fio::close_unit(kModelBin);
    if (st.ok()) st = commit_logs();
    if (st.ok()) st = fio::close_unit(kModelBin);
    if (st.ok()) return;
    (void)fio::write_line(fio::kConsole, " ERROR: " + st.message);
    g_stop_keeps_logs = true;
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
    g_stop_keeps_logs = false;
    try {
        job();
    } catch (const FatalStop&) {
        code = kExitFatal;
        // The stop's message is the last line the program wrote (on its console or its log).
        to_standard_error(fio::last_record());
        // The logs, whole with the stop's message, take their place (unless the stop was a file
        // that could not be written); the model and every other file the job was writing whole
        // keep what they held.
        if (g_stop_keeps_logs)
            g_logs.clear();
        else if (const fio::IoStatus st = commit_logs(); !st.ok())
            to_standard_error(" ERROR: " + st.message);
        fio::drop_whole_files();
    } catch (const std::bad_alloc&) {
        // Memory the job cannot have stops it by name; nothing of it takes a file's place.
        to_standard_error(memory::out_of_memory_line(process::program_name()) +
                          " The model and the logs keep what they held.");
        g_logs.clear();
        fio::drop_whole_files();
        fio::close_all_files();
        return core::kExitOutOfMemory;
    }
    fio::flush_all();
    if (const fio::IoStatus st = commit_logs(); !st.ok()) {
        // A program that ends without writing the model back still fails with its log.
        to_standard_error(" ERROR: " + st.message);
        fio::drop_whole_files();
        code = kExitFatal;
    }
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
