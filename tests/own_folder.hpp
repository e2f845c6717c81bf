// Folders of a test's own. Tests never work in the build tree, and never in a folder with a fixed
// name: two test programs, or two ctest runs side by side, would then share it. Every folder made
// here is new, in the system's temporary folder, and unique to the call that made it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvid::test {

// A new empty folder <temp>/korvid-<label>-XXXXXX.
inline std::filesystem::path make_own_folder(std::string_view label) {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / ("korvid-" + std::string(label) + "-XXXXXX"))
            .string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a folder like " + tmpl);
    return tmpl;
}

// A new folder of the test's own, optionally made the current folder, for the object's life;
// the folder and what it holds go at the end.
class OwnFolder {
  public:
    explicit OwnFolder(std::string_view label, bool make_current = true)
        : path_(make_own_folder(label)) {
        if (make_current) {
            old_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~OwnFolder() {
        std::error_code ec;
        if (!old_.empty()) std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_, old_;
};

// Where pictures that tests save for a person to look at go: <KORVID_TEST_PICTURES>/<label>
// when that variable names a folder (kept), else a folder of this process's own that goes when
// the process ends.
inline std::filesystem::path picture_folder(std::string_view label) {
    std::filesystem::path folder;
    if (const char* kept = std::getenv("KORVID_TEST_PICTURES"); kept && *kept) {
        folder = std::filesystem::path(kept) / label;
    } else {
        static const OwnFolder pictures("pictures", false);
        folder = pictures.path() / label;
    }
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace korvid::test
