// Files written whole: the new content goes to a temporary file in the same folder, which takes
// the file's place only once everything was written and reached the disk. A write that fails, a
// program that stops or is killed half-way, leaves the file exactly as it was. A file handed from
// one program to the next takes its place the same way but is not waited for on the disk: its
// reader gets it whole from the system at once, and no user keeps it.
#pragma once
#include "platform/fio/io_status.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace korvid::fio {

class WholeFile {
  public:
    WholeFile() = default;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&& other) noexcept;
    ~WholeFile(); // discards what was not committed

    enum class Reach { Disk, HandedOver };

    // Starts the new content of `path` (created when missing). keep_old: the new content
    // begins as a copy of the old and the stream stands at its end. The stream is open for
    // reading and writing. HandedOver: commit puts the content in place without waiting for
    // the disk, and nothing written is sent on its way before (see send_to_disk).
    [[nodiscard]] IoStatus open(const std::string& path, bool keep_old, Reach reach = Reach::Disk);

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

    // The content as it stands now is whole (a time step's records are all in it): a signal
    // that ends the program at once puts this much of it in the file's place
    // (place_whole_at_once). False when the content can no longer be so kept (a failed write).
    bool mark_whole();

    // Counts bytes just written to the stream: every few megabytes what was written goes on its
    // way to the disk while the program goes on, and commit waits for the rest only.
    void wrote(size_t bytes) {
        unsent_ += bytes;
        if (unsent_ >= kSendEvery) send_written();
    }

  private:
    static constexpr size_t kSendEvery = size_t(1) << 20;
    void send_written();

    std::FILE* f_ = nullptr;
    std::unique_ptr<char[]> buffer_; // the stream's, outlives it
    std::string path_;               // the file the content is for (symbolic links followed)
    std::string temp_;               // the named temporary file, empty for a nameless one
    int failed_errno_ = 0;
    Reach reach_ = Reach::Disk;
    size_t unsent_ = 0; // bytes written since what was written was last sent
    off_t sent_ = 0;    // the file's bytes before this have been sent to the disk
    int whole_slot_ = -1; // its place among the files place_whole_at_once puts in place
};

// Puts every file whose content was marked whole (WholeFile::mark_whole) in its place, cut at
// the last mark, and says how many it placed. Only async-signal-safe calls: it is for the
// handler of a signal that ends the program at once, which then ends.
int place_whole_at_once();

// Starts the disk's writing of a regular file's bytes from `from` to where the stream stands,
// which it flushes, without waiting for it; `from` moves there. Nothing for other streams (the
// bytes reach the disk in any case when the file is synchronised), nor for the stream of a file
// being handed over.
void send_to_disk(std::FILE* f, off_t& from);

// Whether `path` names a file that one program writes for another to read at once (see
// WholeFile::Reach): the model exchanged with the programs kvd starts.
bool is_handed_over(std::string_view path);

// Files that a program we start may replace, kept as they are now, so that they can be put back
// when its run is rejected. A kept file is held by a second, hidden name beside it (a hard link,
// else a copy): programs replace such files whole, by renaming a new file over them, never in
// place, so the second name holds the old content at no cost whatever the file's size.
class KeptFiles {
  public:
    KeptFiles() = default;
    KeptFiles(const KeptFiles&) = delete;
    KeptFiles& operator=(const KeptFiles&) = delete;
    ~KeptFiles(); // release()

    // Keeps the file `name` (looked up in the current folder without regard to case) as it is
    // now; one that does not exist is remembered as absent.
    [[nodiscard]] IoStatus keep(std::string_view name);
    // Puts every kept file back as it was, and removes again one that was absent; the message
    // names a file that could not be put back. Nothing stays kept.
    [[nodiscard]] IoStatus put_back();
    // The files stay as they are now; the second names go.
    void release();

  private:
    struct Entry {
        std::string name;   // as given
        std::string path;   // where it was found; empty when absent
        std::string second; // the second name; empty when absent
    };
    std::vector<Entry> entries_;
};

} // namespace korvid::fio
