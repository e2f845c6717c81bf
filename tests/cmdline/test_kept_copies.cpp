// The copies kept of a command file before it is replaced: a copy is written where none is or
// over one whose work the file holds too, never over a copy with work of its own, a read-only
// copy or the command file in use.
#include "cmdline/kept_copies.hpp"

#include "../folder_test.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using korvid::cmdline::keep_copy;
using korvid::cmdline::keep_lines;
using Lines = std::vector<std::string>;

class KeptCopies : public korvid::test::FolderTest {
  protected:
    KeptCopies() : FolderTest("kept") {}
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string text(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(KeptCopies, NoCopyHoldingWorkOfItsOwnIsWrittenOver) {
    const struct {
        const char* what;
        std::string file, bak; // "" for a copy that is not there
        Lines replacing;
        bool kept;
        const char* name; // where the file's work is then, "" for nowhere
        std::string bak_after;
    } cases[] = {
        {"no copy yet", "C* x\nA:=1\n", "", {}, true, "P.SES.BAK", "C* x\nA:=1\n"},
        {"only comments: nothing to keep", "C* Opening P\n", "C* old\nA:=1\n", {}, false, "",
         "C* old\nA:=1\n"},
        {"the copy's work goes on in the file", "A:=1\nB:=2\n", "A:=1\n", {}, true, "P.SES.BAK",
         "A:=1\nB:=2\n"},
        {"a copy of another session stays", "X:=1\n", "A:=1\n", {}, true, "P.SES.BAK2",
         "A:=1\n"},
        {"the copy holds this work already", "C* today\nA:=1\n", "C* then\nA:=1\n", {}, true,
         "P.SES.BAK", "C* then\nA:=1\n"},
        {"cut to a line that holds its work", "A:=1\nB:=2\n", "", {"A:=1", "B:=2"}, false, "", ""},
        {"cut: the lines after it are kept", "A:=1\nB:=2\n", "", {"A:=1"}, true, "P.SES.BAK",
         "A:=1\nB:=2\n"},
    };
    for (const auto& c : cases) {
        for (const char* f : {"P.SES", "P.SES.BAK", "P.SES.BAK2"}) fs::remove(path(f));
        put("P.SES", c.file);
        if (!c.bak.empty()) put("P.SES.BAK", c.bak);
        const auto k = keep_copy(path("P.SES"), c.replacing);
        EXPECT_TRUE(k.error.empty()) << c.what << ": " << k.error;
        EXPECT_EQ(k.kept, c.kept) << c.what;
        EXPECT_EQ(k.name, c.name) << c.what;
        EXPECT_EQ(text("P.SES.BAK"), c.bak_after) << c.what;
        if (std::string(c.name) == "P.SES.BAK2") EXPECT_EQ(text("P.SES.BAK2"), c.file) << c.what;
    }
}

TEST_F(KeptCopies, ReadOnlyAndInUseCopiesKeepWhatTheyHold) {
    put("P.SES", "A:=1\nB:=2\n");
    put("P.SES.BAK", "A:=1\n");
    fs::permissions(path("P.SES.BAK"), fs::perms::owner_read);
    put("P.SES.BAK2", "A:=1\n");
    const std::string in_use[] = {path("P.SES.BAK2")};
    const auto k = keep_copy(path("P.SES"), {}, in_use);
    EXPECT_EQ(k.name, "P.SES.BAK3");
    EXPECT_EQ(text("P.SES.BAK"), "A:=1\n");
    EXPECT_EQ(text("P.SES.BAK2"), "A:=1\n");
    EXPECT_EQ(text("P.SES.BAK3"), "A:=1\nB:=2\n");
    fs::permissions(path("P.SES.BAK"), fs::perms::owner_all);

    // A file to run from its copy is copied even without work; a user's file counts its
    // comments as what it holds.
    put("E.SES", "C* only a comment\n");
    EXPECT_EQ(keep_copy(path("E.SES"), {}, {}, true).name, "E.SES.BAK");
    put("R.CMD", "C* my model\n");
    EXPECT_EQ(keep_lines(path("R.CMD")).name, "R.CMD.BAK");
    EXPECT_FALSE(keep_copy(path("NONE.SES")).kept);

    // A binary model: a copy where none is, the same bytes found again, other bytes kept apart.
    put("M.BIN", std::string("\0\1\2 \n", 5));
    EXPECT_EQ(korvid::cmdline::keep_bytes(path("M.BIN")).name, "M.BIN.BAK");
    EXPECT_EQ(korvid::cmdline::keep_bytes(path("M.BIN")).name, "M.BIN.BAK");
    put("M.BIN", std::string("\0\1\2  \n", 6));
    EXPECT_EQ(korvid::cmdline::keep_bytes(path("M.BIN")).name, "M.BIN.BAK2");
    EXPECT_EQ(text("M.BIN.BAK"), std::string("\0\1\2 \n", 5));
}

} // namespace
