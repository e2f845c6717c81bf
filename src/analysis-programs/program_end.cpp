// The end of a failed analysis-program run.
#include "analysis-programs/program_end.hpp"

#include "platform/fio/units.hpp"

#include <cstdio>

namespace korvid::analysis {

int failed_run(std::string_view line, int code) {
    // What the program wrote on its console so far comes first.
    fio::flush_all();
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    std::fflush(stderr);
    return code;
}

} // namespace korvid::analysis
