// bench-box: what a BOX costs the boxing program BRAXEL, run as a whole process on the model
// file kvd hands it: a 1 x 1 plate of 16 x 24 plane elements of thickness 0.1 whose first
// column and row are narrow (1/34.75 of the plate), so that BOX 0.3 makes 116 x 116 x 3 boxes
// and BOX 0.05 makes 696 x 696 x 20. Beside each run: the same number of bytes written to a
// file of the same folder in one sweep, the speed of the disk. Each figure is the median of the
// rounds.
#include "core/model_area.hpp"
#include "core/model_file.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace korvid;

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Runs the program in the folder with no input and its output thrown away; the wall time, or
// a negative time when it failed.
double run_in(const fs::path& folder, const std::string& program) {
    const std::string line =
        "cd '" + folder.string() + "' && '" + program + "' < /dev/null > /dev/null 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int status = std::system(line.c_str());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

// The same number of bytes in one sweep of 1 MB blocks, flushed to the file system.
double plain_write(const fs::path& file, uintmax_t bytes) {
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return -1;
    const std::vector<char> block(size_t(1) << 20, 0);
    for (uintmax_t done = 0; done < bytes;) {
        const size_t n = size_t(std::min<uintmax_t>(block.size(), bytes - done));
        if (std::fwrite(block.data(), 1, n, f) != n) break;
        done += n;
    }
    std::fclose(f);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    fs::remove(file);
    return wall;
}

// Coordinates 0..1 in n cells, the first 1/34.75 wide and the others alike.
std::vector<float> graded(int n) {
    const float first = 1.0f / 34.75f;
    std::vector<float> c{0.0f, first};
    for (int i = 2; i <= n; ++i) c.push_back(first + (1.0f - first) * float(i - 1) / float(n - 1));
    return c;
}

bool write_model(const fs::path& file, float ratio) {
    core::clear_area();
    core::EGTAB(1, 1) = 12; // PLANE2D, Cartesian
    core::NEG = 1;
    core::RCTAB(1, 1) = 0.1f;
    const std::vector<float> x = graded(16), y = graded(24);
    for (float yj : y)
        for (float xi : x) {
            const int32_t n = core::ND + 1;
            core::ND = n;
            core::XND(n) = xi, core::YND(n) = yj, core::ZND(n) = 0;
        }
    const int32_t row = int32_t(x.size());
    for (int32_t j = 0; j + 1 < int32_t(y.size()); ++j)
        for (int32_t i = 0; i + 1 < row; ++i) {
            const int32_t e = core::NE + 1, n = j * row + i + 1;
            core::NE = e;
            const int32_t nodes[4] = {n, n + 1, n + row + 1, n + row};
            int32_t at = core::LUE(e);
            for (int32_t m : nodes) core::IUE(++at) = m;
            core::LUE(e + 1) = at;
            core::MUE(e) = 4;
            core::IEGE(e) = 1, core::IRCE(e) = 1, core::IMPE(e) = 1;
        }
    core::setr(273, ratio); // BOXRATIO
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    core::WRITEBIN(f, 0);
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    if (rounds < 1) rounds = 1;
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    const std::string braxel = (bin / "BRAXEL").string();
    if (access(braxel.c_str(), X_OK) != 0) {
        std::printf("bench-box: BRAXEL not found beside %s\n", bin.c_str());
        return 1;
    }
    std::string tmpl = (fs::temp_directory_path() / "korvid-box-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::printf("bench-box: no temporary folder\n");
        return 1;
    }
    const fs::path root = tmpl;
    std::printf("BOX on 384 plane elements, BRAXEL as a whole process: median of %d rounds\n",
                rounds);
    std::printf("  %-10s %14s %12s %10s %10s %10s\n", "", "boxes", "file bytes", "BRAXEL s",
                "plain s", "MB/s");
    double fine = -1;
    for (float ratio : {0.3f, 0.05f}) {
        std::vector<double> braxel_s, plain_s;
        uintmax_t bytes = 0;
        bool failed = false;
        for (int r = 0; r < rounds && !failed; ++r) {
            fs::remove(root / "$BRAXEL.BIN");
            if (!write_model(root / "$KALVEN.BIN", ratio)) failed = true;
            const double t = failed ? -1 : run_in(root, braxel);
            std::error_code ec;
            bytes = fs::file_size(root / "$BRAXEL.BIN", ec);
            if (t < 0 || ec) {
                failed = true;
                break;
            }
            braxel_s.push_back(t);
            plain_s.push_back(plain_write(root / "PLAIN.BIN", bytes));
        }
        char label[16];
        std::snprintf(label, sizeof label, "BOX %.2f", double(ratio));
        if (failed) {
            std::printf("  %-10s BRAXEL failed\n", label);
            continue;
        }
        const double b = median(braxel_s), p = median(plain_s);
        std::printf("  %-10s %14ju %12ju %10.3f %10.3f %10.1f\n", label, bytes / 16, bytes, b, p,
                    b > 0 ? double(bytes) / b / 1.0e6 : 0.0);
        if (ratio < 0.1f) fine = b;
    }
    if (fine >= 0)
        std::printf(
            "  BOX 0.05 (about 9.7 million boxes): %.3f s   (goal: below 10 s, at the speed "
            "of the disk)\n",
            fine);
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
