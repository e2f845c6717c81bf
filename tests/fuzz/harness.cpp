// The shared set-up of the fuzz targets.
#include "harness.hpp"

#include "core/dictionary.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/procedure_interp.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace korvid::fuzz {

namespace fs = std::filesystem;

namespace {

// Drops what the programs write; with KORVID_FUZZ_SHOW set it goes to standard error, to see
// what an input did.
class Discard final : public fio::TextSink {
  public:
    void write(std::string_view text, bool end_line) override {
        if (!show_) return;
        std::fwrite(text.data(), 1, text.size(), stderr);
        if (end_line) std::fputc('\n', stderr);
    }

  private:
    bool show_ = std::getenv("KORVID_FUZZ_SHOW") != nullptr;
};

void discard_line(std::string_view text);

fs::path& folder() {
    static fs::path f;
    return f;
}

void remove_folder() {
    std::error_code ec;
    if (!folder().empty()) fs::remove_all(folder(), ec);
}

void make_folder() {
    std::string tmpl = (fs::temp_directory_path() / "korvid-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    folder() = tmpl;
    fs::current_path(folder());
    // A program start looks in the current folder, beside the fuzz target and along PATH:
    // the folder holds only the input's files, the targets' names are longer than a RUN
    // statement can spell, and PATH leads nowhere else.
    setenv("PATH", folder().c_str(), 1);
    std::atexit(remove_folder);
}

} // namespace

void fresh_start() {
    if (folder().empty()) make_folder();
    fio::close_all_files();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder(), ec))
        fs::remove_all(e.path(), ec);
    fs::current_path(folder());
    for (int32_t unit : {fio::kConsole, 9, 10}) discard(unit);
    core::set_message_hook([](int, std::string_view text) { discard_line(text); });
    core::set_unit_writer([](int32_t, std::string_view text) { discard_line(text); });
    core::clear_area();
    core::reset_dictionary();
}

namespace {

const std::shared_ptr<Discard>& sink() {
    static const auto s = std::make_shared<Discard>();
    return s;
}

void discard_line(std::string_view text) { sink()->write(text, true); }

} // namespace

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        out.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

void discard(int32_t unit) { fio::bind(unit, sink()); }

void put(const std::string& name, std::string_view bytes) {
    const fs::path p(name);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

bool open_for_reading(int32_t unit, const std::string& name) {
    return fio::open_text(unit, name, fio::Status::Old, fio::Access::ReadOnly).ok();
}

bool holds_loop(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("WHIL") != std::string::npos || upper.find("FOR") != std::string::npos;
}

} // namespace korvid::fuzz
