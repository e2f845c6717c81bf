// The pictures as the build makes them: every picture name the programs load has a source, every
// source renders to a BMP the window layer reads, at the size its place needs, and shows
// something. The names are gathered from the program sources and the shipped data files, so a
// new name without a picture fails here.
#include "../folder_test.hpp"
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KORVID_SOURCE_DIR;

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trim_right(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
    return s;
}

// A picture file name as a program hands it over ("$MPDENS.BMP"), without "$" and extension;
// "" when it is not such a name.
std::string picture_name(const std::string& file) {
    static const std::regex re(R"(\$([A-Za-z0-9_]+)\.[Bb][Mm][Pp])");
    std::smatch m;
    return std::regex_match(file, m, re) ? m[1].str() : std::string();
}

// A file name as a program asks for it, and where it is named.
struct Named {
    std::string file, where;
};
// By picture name in upper case (or the whole file name when it is not a picture name).
using Names = std::map<std::string, Named>;

void add(Names& names, const std::string& file, const std::string& where) {
    const std::string name = picture_name(file);
    names.emplace(upper(name.empty() ? file : name), Named{file, where});
}

// Every "$NAME.BMP" written in the program sources and the data files.
void scan_texts(Names& names) {
    static const std::regex re(R"(\$[A-Za-z0-9_]+\.BMP)", std::regex::icase);
    for (const fs::path& top : {kSource / "src", kSource / "data" / "FILES"})
        for (const auto& e : fs::recursive_directory_iterator(top)) {
            if (!e.is_regular_file()) continue;
            const std::string text = read(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
                add(names, it->str(), fs::relative(e.path(), kSource).string());
        }
}

// The names as the readers take them from fixed-width fields: the pump database's second field
// (12 characters) and a model file's first line (12 characters from its first "$"). A name cut
// by the width is no longer a picture name and fails below.
void scan_fields(Names& names) {
    const fs::path files = kSource / "data" / "FILES";
    static const std::regex pump_record(R"(^\s*\S+\s+'([^']*)')");
    std::istringstream pumps(read(files / "$PUMPS.TXT"));
    for (std::string line; std::getline(pumps, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, pump_record)) continue;
        add(names, trim_right(m[1].str().substr(0, 12)), "$PUMPS.TXT");
    }
    for (const auto& e : fs::directory_iterator(files)) {
        if (upper(e.path().extension().string()) != ".MDT") continue;
        std::istringstream in(read(e.path()));
        std::string first;
        std::getline(in, first);
        const size_t p = first.find('$');
        if (p == std::string::npos) continue;
        add(names, trim_right(first.substr(p, 12)), e.path().filename().string() + " line 1");
    }
}

// Names no program text holds: the picture a user's model or session file may name in its first
// line, which the file dialog shows.
const std::set<std::string> kForUsersFiles = {"MODEL"};

struct Size {
    int w, h;
};

// The size a picture must have where the programs place it: dialog frames, the pump chart and the
// compartment-model schemes (above the parameter list) have a fixed place; the problem-type
// pictures keep the size they were made with; every other picture is shown in the picture window
// from (50, 10).
Size size_for(const std::string& name, const std::set<std::string>& pumps) {
    static const std::map<std::string, Size> fixed = {
        {"DALPHA", {84, 359}},   {"TOMOC", {188, 205}},   {"TOMOR", {188, 205}},
        {"MDTNAME", {641, 573}}, {"SOLFLOW", {360, 300}}, {"SOLHEX", {360, 300}},
        {"SOLPIPE", {360, 300}}, {"SOLPLAN", {360, 300}}, {"PCHAR1", {360, 300}},
        {"PCHAR2", {360, 300}},  {"COOLING", {440, 185}}, {"WAFFLE", {440, 185}},
        {"NOTDEF", {440, 185}}};
    if (auto it = fixed.find(name); it != fixed.end()) return it->second;
    if (pumps.count(name)) return {280, 150};
    return {360, 280};
}

// Share of the picture's middle (a tenth off each side, clear of the title band) that is not
// white: a frame, a title and a caption alone stay far below the bound.
double ink_in_middle(const QImage& img) {
    const int x0 = img.width() / 10, x1 = img.width() - x0, y0 = img.height() / 10,
              y1 = img.height() - y0;
    long ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) ++ink;
    return double(ink) / double(long(x1 - x0) * (y1 - y0));
}

class Pictures : public korvid::test::FolderTest {
  protected:
    Pictures() : FolderTest("pictures") {}
};

TEST_F(Pictures, EveryNameTheProgramsLoadHasAPictureThatShowsSomething) {
    const std::string cmd = std::string("'" RENDER_PICTURES "' '") +
                            (kSource / "data" / "pictures").string() + "' --out '" + dir_.string() +
                            "' > '" + (dir_ / "render.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << read(dir_ / "render.log");

    Names loaded;
    scan_texts(loaded);
    scan_fields(loaded);
    ASSERT_GT(loaded.size(), 100u); // the scan found the program texts

    std::set<std::string> pumps;
    {
        Names p;
        scan_fields(p);
        for (const auto& [name, named] : p)
            if (named.where == "$PUMPS.TXT") pumps.insert(name);
    }

    // Sources by upper-case name; the programs look files up without regard to case.
    std::map<std::string, std::string> sources;
    for (const auto& e : fs::directory_iterator(kSource / "data" / "pictures")) {
        if (e.path().extension() != ".svg") continue;
        const std::string stem = e.path().stem().string();
        EXPECT_TRUE(sources.emplace(upper(stem), stem).second)
            << stem << ".svg differs from another source in letter case only";
    }

    for (const auto& [name, named] : loaded)
        EXPECT_TRUE(sources.count(name))
            << "no picture for " << named.file << ", named in " << named.where;

    for (const auto& [key, stem] : sources) {
        SCOPED_TRACE(stem + ".svg");
        EXPECT_TRUE(loaded.count(key) || kForUsersFiles.count(key))
            << "no program loads $" << stem << ".BMP";
        const fs::path bmp = dir_ / ("$" + stem + ".BMP");
        const std::string bytes = read(bmp);
        ASSERT_GE(bytes.size(), 54u) << "not rendered";
        // An uncompressed BMP of 8 or 24 bits per pixel: what every BMP reader takes.
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        const int bits = uint8_t(bytes[28]) | uint8_t(bytes[29]) << 8;
        EXPECT_TRUE(bits == 8 || bits == 24) << bits << " bits per pixel";
        EXPECT_EQ(uint8_t(bytes[30]) | uint8_t(bytes[31]) | uint8_t(bytes[32]) | uint8_t(bytes[33]),
                  0)
            << "compressed";
        const QImage img(QString::fromStdString(bmp.string()), "BMP");
        ASSERT_FALSE(img.isNull()) << "the BMP does not load";
        const Size want = size_for(key, pumps);
        EXPECT_EQ(img.width(), want.w);
        EXPECT_EQ(img.height(), want.h);
        EXPECT_GT(ink_in_middle(img), 0.05) << "blank";
    }
}

} // namespace
