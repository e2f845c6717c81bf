// The programs of this build as another user (the tests that run them as nobody) can start them:
// the build folder itself where that user can reach it, else links to them (copies where the
// file system has no links) in a folder of the test that the user can reach. A clone in a private
// folder (mktemp -d, mode 0700) keeps every other user out of its build.
#pragma once

#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvid::test {

// The exit status of a child that could not become the user it was to run as.
inline constexpr int kNotBecome = 255;

// Runs `body` as `user` (its group the user's own, no other) in a child of this process, which
// holds the test's state as it stands: the child's exit status is what body returns (0 to
// 254), kNotBecome where the child could not become the user, -1 where there was no child.
template <class Body> int in_child_as(uid_t user, Body&& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(kNotBecome);
        const int code = body();
        std::fflush(nullptr);
        ::_exit(code & 0xff);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The words that run the command after them as `user`, as in_child_as does.
inline std::string as_user_words(uid_t user) {
    const std::string id = std::to_string(user);
    return "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups";
}

// Whether `user` may start the program at `path` (checked as that user, in a child).
inline bool user_may_start(uid_t user, const std::filesystem::path& path) {
    return in_child_as(user, [&] { return ::access(path.c_str(), X_OK) == 0 ? 0 : 1; }) == 0;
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
