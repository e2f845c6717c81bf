// Printing a window from the window library's File menu, on a machine without a printer or a
// display: the picture goes into a PDF file beside the problem's files, and kvd says where.
#include "kvd_folder.hpp"

#include <cstdint>
#include <regex>
#include <string>

namespace {

using korvid::e2e::KvdFolder;
using KvdPrint = KvdFolder;

// Width and height of a PNG picture, from its header.
std::pair<uint32_t, uint32_t> png_size(const std::string& png) {
    const auto be32 = [&png](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    };
    return png.size() < 24 ? std::pair<uint32_t, uint32_t>{0, 0} : std::pair{be32(16), be32(20)};
}

TEST_F(KvdPrint, WithoutAPrinterTheActiveWindowIsPrintedIntoAPdfFile) {
    ASSERT_EQ(kvd("T", "key ENTER\nline PT 1,0,0,0;\nmenu File/Print active window as a bitmap\n"
                       "line Q\nkey y\n"),
              0)
        << text("kvd.log");
    const std::string where = (dir_ / "WINDOW10.PDF").string();
    EXPECT_TRUE(holds("snap/10.txt", "No printer: window printed into " + where))
        << text("snap/10.txt");
    const std::string pdf = text("WINDOW10.PDF");
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    // The console's picture, pixel for pixel, on a landscape page.
    const auto [w, h] = png_size(text("snap/10.png"));
    ASSERT_GT(w, h);
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
    EXPECT_NE(pdf.find("/Width " + std::to_string(w) + "\n"), std::string::npos);
    EXPECT_NE(pdf.find("/Height " + std::to_string(h) + "\n"), std::string::npos);
    std::smatch box;
    ASSERT_TRUE(
        std::regex_search(pdf, box, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
    EXPECT_GT(std::stod(box[1]), std::stod(box[2])); // landscape, whatever the paper size
}

} // namespace
