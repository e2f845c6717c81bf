// Files written whole: the new content goes to a temporary file in the same folder, which takes
// the file's place only once everything was written and reached the disk. A write that fails, a
// program that stops or is killed half-way, leaves the file exactly as it was.
#pragma once
#include "platform/fio/io_status.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace korvid::fio {

class WholeFile {
  public:
    WholeFile() = default;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&& other) noexcept;
    ~WholeFile(); // discards what was not committed

    // Starts the new content of `path` (created when missing). keep_old: the new content
    // begins as a copy of the old and the stream stands at its end. The stream is open for
    // reading and writing.
    [[nodiscard]] IoStatus open(const std::string& path, bool keep_old);

    std::FILE* stream() const { return f_; }
    bool is_open() const { return f_ != nullptr; }
    const std::string& path() const { return path_; }

    // Puts the new content in the file's place after checking that every write went through
    // and the data reached the disk; on failure the file keeps its old content and the message
    // names the file and the reason. The stream is closed either way.
    [[nodiscard]] IoStatus commit();
    // Drops the new content; the file keeps its old content.
    void discard();

    // Marks the content as unusable (a write reported an error the stream may not remember).
    void mark_failed(int error_number);

  private:
    std::FILE* f_ = nullptr;
    std::unique_ptr<char[]> buffer_; // the stream's, outlives it
    std::string path_; // the file the content is for (symbolic links followed)
    std::string temp_; // the named temporary file, empty for a nameless one
    int failed_errno_ = 0;
};

} // namespace korvid::fio
