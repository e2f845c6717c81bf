// The analysis programs' outputs and the end of their runs.
#include "analysis-programs/program_frame.hpp"

#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "platform/memory/memory_room.hpp"
#include "platform/process/process.hpp"

#include <csignal>
#include <new>
#include <cstdio>
#include <set>
#include <string>

namespace korvid::analysis {

namespace {

std::set<int> g_open;         // units that hold an output being written
std::set<std::string> g_said; // failures said, each once
bool g_failed = false;

void output_not_written(const std::string& message) {
    g_failed = true;
    if (g_said.insert(message).second) (void)failed_run(" ERROR: " + message, kRunGaveUp);
}

} // namespace

int32_t item_int(int32_t k, std::string& refusal) {
    const int32_t v = core::ItemInt(k);
    if (v >= -kItemRange && v <= kItemRange) return v;
    if (refusal.empty())
        refusal = fio::fmt("(' ERROR: item',I3,' of the command holds',I12,', outside',I9,"
                           "' to',I8,': the model file is damaged')",
                           k, v, -kItemRange, kItemRange);
    return 0;
}

int failed_run(std::string_view line, int code) {
    // What the program wrote on its console so far comes first.
    fio::flush_all();
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    std::fflush(stderr);
    return code;
}

bool open_output(int unit, std::string_view name, OutputKind kind) {
    (void)close_output(unit);
    const fio::IoStatus st = kind == OutputKind::Text
                                 ? fio::open_text(unit, name, fio::Status::Rewrite)
                                 : fio::open_binary(unit, name, fio::Status::Rewrite);
    if (!st.ok()) {
        output_not_written(st.message);
        return false;
    }
    g_open.insert(unit);
    return true;
}

bool close_output(int unit) {
    if (g_open.erase(unit) == 0) return true; // no output of ours is open there
    const fio::IoStatus st = fio::close_unit(unit);
    if (st.ok()) return true;
    output_not_written(st.message);
    return false;
}

bool output_failed() { return g_failed; }

int run_analysis_program(int argc, char** argv, int (*job)()) {
    process::set_arguments(argc, argv);
    std::signal(SIGXFSZ, SIG_IGN);
    int code;
    try {
        code = job();
    } catch (const std::bad_alloc&) {
        // Memory the job cannot have stops it by name; its outputs keep what they held.
        code = failed_run(memory::out_of_memory_line(process::program_name()) +
                              " Its files keep what they held.",
                          core::kExitOutOfMemory);
    }
    const std::set<int> left = g_open;
    for (int unit : left) {
        if (code == core::kExitWritten) {
            (void)close_output(unit);
        } else {
            g_open.erase(unit);
            (void)fio::close_unit(unit, true);
        }
    }
    fio::flush_all();
    fio::close_all_files();
    if (code == core::kExitWritten && g_failed) code = kRunGaveUp;
    return code;
}

} // namespace korvid::analysis
