// The programs of this build as another user (the tests that run them as nobody) can start them:
// the build folder itself where that user can reach it, else links to them (copies where the
// file system has no links) in a folder of the test that the user can reach. A clone in a private
// folder (mktemp -d, mode 0700) keeps every other user out of its build.
#pragma once

#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvid::test {

// Whether `user` may start the program at `path` (checked as that user, in a child).
inline bool user_may_start(uid_t user, const std::filesystem::path& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(2);
        ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The folder from which `user` starts `programs` of the folder `bin` (and the FILES beside
// them, which the programs read): `bin` where the user can reach them, else `into` (a folder of
// the test's own in the system's temporary folder, opened to all here) holding links to them.
// Empty where neither serves; `why` then says why, for the test's skip.
inline std::filesystem::path programs_for_user(uid_t user, const std::filesystem::path& bin,
                                               const std::filesystem::path& into,
                                               const std::vector<std::string>& programs,
                                               std::string& why) {
    namespace fs = std::filesystem;
    bool reach = true;
    for (const std::string& p : programs) reach = reach && user_may_start(user, bin / p);
    if (reach) return bin;
    std::error_code ec;
    for (const std::string& p : programs) {
        fs::create_hard_link(bin / p, into / p, ec);
        if (ec) fs::copy_file(bin / p, into / p, fs::copy_options::overwrite_existing, ec);
        if (ec) break;
    }
    if (!ec && fs::exists(bin / "FILES")) {
        fs::copy(bin / "FILES", into / "FILES",
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        if (ec) {
            fs::remove_all(into / "FILES", ec);
            fs::copy(bin / "FILES", into / "FILES", fs::copy_options::recursive, ec);
        }
    }
    if (!ec)
        for (const auto& e : fs::recursive_directory_iterator(into, ec))
            if (e.is_directory()) fs::permissions(e.path(), fs::perms(0755), ec);
    if (!ec) fs::permissions(into, fs::perms(0755), ec);
    bool copied = !ec;
    for (const std::string& p : programs) copied = copied && user_may_start(user, into / p);
    if (copied) return into;
    why = "user " + std::to_string(user) + " can reach neither the programs in " + bin.string() +
          " nor copies of them in " + into.string();
    return {};
}

} // namespace korvid::test
