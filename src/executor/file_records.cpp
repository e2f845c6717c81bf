// Shared pieces of the text model-file readers and writers.
#include "executor/file_records.hpp"

#include "core/messages.hpp"
#include "core/model_area.hpp"

namespace korvid::executor::file_io {

void console_line(std::string_view text) { (void)fio::write_line(kConsole, text); }

void console_open(std::string_view text) { (void)fio::write_text(kConsole, text); }

std::string job_name() { return std::string(core::ProblemName.view()); }

std::string job_line() {
    std::string line(1, ' ');
    line.append(core::ProblemName.view());
    return line;
}

bool skip_lines(int32_t unit, int32_t n) {
    std::string line;
    for (int32_t k = 0; k < n; ++k)
        if (!fio::read_line(unit, line).ok()) return false;
    return true;
}

void format_message(std::string_view text) { core::message(core::kMsgInfo, text); }

void capacity_message(std::string_view what, int32_t limit) {
    (void)fio::write_list(kConsole, " MAX." + std::string(what) + "=", limit);
}

fio::IoStatus FileLines::next(std::string& record) {
    fio::IoStatus st = fio::read_line(unit_, record);
    if (st.ok()) ++line_;
    return st;
}

bool FileLines::skip(int32_t n) {
    std::string line;
    for (int32_t k = 0; k < n; ++k)
        if (!next(line).ok()) return false;
    return true;
}

std::string FileLines::file() const {
    const std::string path = fio::unit_name(unit_);
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void WordSnapshot::add(int32_t first, int32_t last) {
    Range r{first, {}};
    r.words.reserve(size_t(last - first + 1));
    for (int32_t w = first; w <= last; ++w) r.words.push_back(core::geti(w));
    ranges_.push_back(std::move(r));
}

void WordSnapshot::restore() const {
    for (const Range& r : ranges_)
        for (size_t k = 0; k < r.words.size(); ++k) core::seti(r.first + int32_t(k), r.words[k]);
}

} // namespace korvid::executor::file_io
