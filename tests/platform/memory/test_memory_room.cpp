// The memory a run may take is the least of the machine's free memory, the process's limits
// and its control groups': each bound, set in a child process or in a made group tree, wins
// where it is the least, and is named.
#include "../../address_sanitizer.hpp"
#include "platform/memory/large_pages.hpp"
#include "platform/memory/memory_room.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvid::memory::detail {
double group_room(const std::string& prefix, std::string* bound);
}

namespace {

namespace fs = std::filesystem;
using namespace korvid::memory;

// Runs body in a child under the limit and gives back what it wrote into a pipe.
template <class Body> std::string in_child(int resource, rlim_t bytes, Body body) {
    int p[2];
    if (::pipe(p) != 0) return "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        rlimit r{bytes, bytes};
        if (::setrlimit(resource, &r) != 0) ::_exit(3);
        const std::string out = body();
        (void)!::write(p[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(p[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    ::close(p[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed";
}

TEST(MemoryRoom, AProcessLimitBoundsTheRoomAndIsNamed) {
    if (korvid::test::kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory leaves no room under an address-space limit";
    std::mt19937 rng(62);
    for (int trial = 0; trial < 4; ++trial) {
        const bool data = trial % 2 == 1;
        const rlim_t mb = std::uniform_int_distribution<rlim_t>(200, 900)(rng);
        SCOPED_TRACE(std::string(data ? "ulimit -d " : "ulimit -v ") + std::to_string(mb) + " MB");
        const std::string said = in_child(data ? RLIMIT_DATA : RLIMIT_AS, mb << 20, [] {
            const Room r = memory_room();
            return std::to_string(r.bytes) + "|" + r.bound;
        });
        const size_t bar = said.find('|');
        ASSERT_NE(bar, std::string::npos) << said;
        const double bytes = std::stod(said.substr(0, bar));
        // Less than the limit (the process uses some of it), and most of it.
        EXPECT_LT(bytes, double(mb << 20));
        EXPECT_GT(bytes, double(mb << 20) - 150.0 * 1048576.0);
        EXPECT_NE(said.find(data ? "(ulimit -d " : "(ulimit -v "), std::string::npos) << said;
        EXPECT_NE(said.find(std::to_string(mb << 10) + ")"), std::string::npos) << said;
    }
}

// A zone grown under a limit keeps its words, and a zone beyond the limit is refused, the old
// one as it was.
TEST(MemoryRoom, AZoneGrowsWithoutACopyWithinTheLimit) {
    if (korvid::test::kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory leaves no room under an address-space limit";
    const std::string said = in_child(RLIMIT_AS, rlim_t(600) << 20, [] {
        const size_t small = size_t(100) << 20, big = size_t(400) << 20;
        auto* z = static_cast<int32_t*>(acquire_zone(small));
        if (!z) return std::string("no first zone");
        for (size_t i = 0; i < small / 4; i += 4096) z[i] = int32_t(i);
        // Twice the zone at once would pass the limit; grown in place it does not.
        auto* g = static_cast<int32_t*>(grow_zone(z, small, big));
        if (!g) return std::string("not grown");
        for (size_t i = 0; i < small / 4; i += 4096)
            if (g[i] != int32_t(i)) return std::string("lost a word");
        if (g[big / 4 - 1] != 0) return std::string("new words not zero");
        if (grow_zone(g, big, size_t(2) << 30) != nullptr) return std::string("grown past");
        g[5] = 7;
        return std::string(g[5] == 7 ? "ok" : "old zone lost");
    });
    EXPECT_EQ(said, "ok");
}

// A made group tree: v2 and v1 layouts, the least of a group and its ancestors wins; a group
// without a limit ("max", v1's largest number) bounds nothing.
TEST(MemoryRoom, TheControlGroupsLeastRoomWins) {
    const fs::path root = fs::temp_directory_path() / ("korvid-cg-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto put = [&](const fs::path& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    struct Case {
        const char* what;
        std::string cgroup, mountinfo;
        std::vector<std::pair<std::string, std::string>> files;
        double room; // MB; -1 none
        const char* named;
    } cases[] = {
        {"v2, the group's own limit",
         "0::/jobs/run7\n",
         "30 20 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
         {{"sys/fs/cgroup/jobs/run7/memory.max", "524288000\n"},
          {"sys/fs/cgroup/jobs/run7/memory.current", "104857600\n"},
          {"sys/fs/cgroup/jobs/memory.max", "max\n"}},
         400,
         "memory.max"},
        {"v2, a parent's limit is less",
         "0::/jobs/run7\n",
         "30 20 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
         {{"sys/fs/cgroup/jobs/run7/memory.max", "max\n"},
          {"sys/fs/cgroup/jobs/memory.max", "314572800\n"},
          {"sys/fs/cgroup/jobs/memory.current", "209715200\n"}},
         100,
         "memory.max"},
        {"v1, the memory controller's mount",
         "4:memory:/process_api/a1\n3:cpu:/\n",
         "40 36 0:36 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n",
         {{"sys/fs/cgroup/memory/process_api/a1/memory.limit_in_bytes", "262144000\n"},
          {"sys/fs/cgroup/memory/process_api/a1/memory.usage_in_bytes", "52428800\n"},
          {"sys/fs/cgroup/memory/process_api/memory.limit_in_bytes",
           "9223372036854771712\n"}},
         200,
         "memory.limit_in_bytes"},
        {"no limit anywhere",
         "0::/\n",
         "30 20 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
         {{"sys/fs/cgroup/memory.max", "max\n"}},
         -1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        put("proc/self/cgroup", c.cgroup);
        put("proc/self/mountinfo", c.mountinfo);
        for (const auto& [file, text] : c.files) put(file, text);
        std::string bound;
        const double room = korvid::memory::detail::group_room(root.string(), &bound);
        if (c.room < 0) {
            EXPECT_LT(room, 0) << bound;
            continue;
        }
        EXPECT_NEAR(room / 1048576.0, c.room, 1e-6);
        EXPECT_NE(bound.find(c.named), std::string::npos) << bound;
    }
    fs::remove_all(root);
}

TEST(MemoryRoom, TheNeedIsSaidAgainstTheRoom) {
    const Room r{300.0 * 1048576.0, "the process's limit"};
    EXPECT_EQ(need_against_room(1234.4 * 1048576.0, r),
              "about 1,234 MB needed, 300 MB to be had (the process's limit)");
    EXPECT_EQ(megabytes(1000), "1 MB");
    EXPECT_EQ(megabytes(0), "0 MB");
}

} // namespace
