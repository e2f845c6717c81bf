// A temporary problem folder in which a tool program runs on a model written by the test.
#pragma once
#include "../folder_test.hpp"
#include "../read_model_file.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace korvid::tools::e2e {

namespace fs = std::filesystem;

class ToolRun : public korvid::test::FolderTest {
  protected:
    ToolRun() : FolderTest("tools") {}
    void SetUp() override {
        FolderTest::SetUp();
        core::clear_area();
        core::ENDC = 99999;
    }

    fs::path path(const std::string& name) const { return dir_ / name; }
    // The model area as it is now, in the compact form kvd writes.
    void write_model() const {
        std::FILE* f = std::fopen(path("$KALVEN.BIN").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        core::WRITEBIN(f, 0);
        std::fclose(f);
    }
    // Runs the program in the folder with `keys` waiting on its input; its exit code. Its console
    // goes to console.txt, its standard error (the stop messages kvd reads) to errors.txt.
    // `shell`: commands the shell runs first (a limit on the size of files, say).
    int run(const std::string& program, const std::string& keys = "",
            const std::string& shell = "") const {
        put("keys.txt", keys);
        const std::string cmd = "cd '" + dir_.string() + "' && " + shell + " '" +
                                std::string(KORVID_BIN_DIR) + "/" + program +
                                "' < keys.txt > console.txt 2> errors.txt";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    // The program run on the model as it is now, three ways in which what it writes cannot be
    // written: under a file-size limit (the signal that would end it ignored, as kvd's shell
    // may), with its log read-only, and with $KALVEN.BIN read-only (mode bits, which hold for
    // root too). Each run fails with the file named on standard error, and the model file and
    // the old log stay as they were, whole and with their modes.
    void expect_failed_writes_keep_files(const std::string& program, const std::string& log) {
        write_model();
        const std::string model = text("$KALVEN.BIN"), old = " the log of an earlier run\n";
        const struct {
            const char* how;
            const char* shell;
            const char* read_only;
        } ways[] = {{"a file-size limit", "trap '' XFSZ; ulimit -f 64;", nullptr},
                    {"a read-only log", "", "log"},
                    {"a read-only model file", "", "$KALVEN.BIN"}};
        for (const auto& w : ways) {
            put("$KALVEN.BIN", model);
            put(log, old);
            const fs::path locked = path(w.read_only && std::string(w.read_only) == "log" ? log
                                         : w.read_only ? w.read_only
                                                       : "none");
            if (w.read_only) fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
            const std::string what = program + " with " + w.how;
            EXPECT_NE(run(program, "", w.shell), 0) << what << "\n" << text("console.txt");
            EXPECT_TRUE(has("errors.txt", "cannot write")) << what << "\n" << text("errors.txt");
            EXPECT_TRUE(text("$KALVEN.BIN") == model) << what;
            EXPECT_EQ(text(log), old) << what;
            if (w.read_only) {
                EXPECT_EQ(fs::status(locked).permissions(),
                          fs::perms::owner_read | fs::perms::group_read)
                    << what;
                fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
            }
            for (const auto& e : fs::directory_iterator(dir_))
                EXPECT_NE(e.path().filename().string().front(), '.') << what << ": " << e.path();
        }
    }
    // Reads the model file back into the area; false when it cannot be read.
    bool read_model() const { return test::read_model_file(path("$KALVEN.BIN").string()); }
    std::string text(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool has(const std::string& name, const std::string& part) const {
        return text(name).find(part) != std::string::npos;
    }
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
};

// Sets the command keyword and the items (REAL value and its INTEGER form) kvd stores.
inline void command(const char* keyword, std::initializer_list<float> items) {
    core::Keyword.set(keyword);
    int32_t k = 0;
    for (float v : items) {
        ++k;
        core::ItemReal(k) = v;
        core::ItemInt(k) = std::fabs(v) > 1.0e6f ? 0 : int32_t(std::floor(v + 0.5f));
    }
    core::ItemCount = k;
}

inline int32_t add_node(float x, float y, float z = 0) {
    const int32_t n = core::ND + 1;
    core::ND = n;
    core::XND(n) = x, core::YND(n) = y, core::ZND(n) = z;
    return n;
}

inline int32_t add_element(std::initializer_list<int32_t> nodes, int32_t eg = 1) {
    const int32_t e = core::NE + 1;
    core::NE = e;
    int32_t i = core::LUE(e);
    for (int32_t n : nodes) core::IUE(++i) = n;
    core::LUE(e + 1) = i;
    core::MUE(e) = int32_t(nodes.size());
    core::IEGE(e) = eg, core::IRCE(e) = 1, core::IMPE(e) = 1;
    return e;
}

// Four FLOW2D quads of thickness 0.1 tiling [0,2] x [0,2]; element (i, j) covers
// [i-1, i] x [j-1, j] and is numbered (j - 1) 2 + i; the BOX command with its box ratio, stored
// as kvd stores it (0: the program takes its own).
inline void two_by_two(float ratio = 0.0f) {
    core::EGTAB(1, 1) = 13;
    core::NEG = 1;
    core::RCTAB(1, 1) = 0.1f;
    for (int32_t j = 0; j <= 2; ++j)
        for (int32_t i = 0; i <= 2; ++i) add_node(float(i), float(j));
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t n = 3 * j + i + 1;
            add_element({n, n + 1, n + 4, n + 3});
        }
    command("BOX", {ratio});
    core::setr(273, ratio); // BOXRATIO
}

// A square contour of side 1 from key points 1..4.
inline void square_contour() {
    const float p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    core::NPT = 4, core::NCR = 4, core::NCONT = 1, core::NCONTC(1) = 4;
    for (int32_t i = 1; i <= 4; ++i) {
        core::XPT(i) = p[i - 1][0], core::YPT(i) = p[i - 1][1];
        core::ICR(1, i) = i, core::ICR(2, i) = i % 4 + 1, core::NCRP(i) = 2;
        core::ICRCT(i, 1) = i;
    }
    core::setr(261, 0.001f); // TOL
}

} // namespace korvid::tools::e2e
