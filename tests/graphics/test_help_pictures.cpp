// Help pictures in the picture window.
#include "curves_fixture.hpp"
#include "graphics/help_pictures.hpp"

#include <cstdint>
#include <fstream>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

// A w x h 24-bit bitmap of one colour.
void bitmap(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // Bitmap rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored in 12.
    // The 54 bytes in front are the 14-byte file header and the 40-byte info header.
    const int row = (w * 3 + 3) / 4 * 4, size = 54 + row * h;
    std::string d(size_t(size), '\0');
    // Writes the low byte first, as the format demands, whatever the byte order of the machine.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) d[size_t(at + i)] = char((v >> (8 * i)) & 255);
    };
    d[0] = 'B', d[1] = 'M';
    put32(2, uint32_t(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    d[26] = 1, d[28] = 24;
    put32(34, uint32_t(row * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(54 + y * row + x * 3);
            // Pixels are stored blue, green, red.
            d[p] = char(b), d[p + 1] = char(g), d[p + 2] = char(r);
        }
    std::ofstream(path, std::ios::binary) << d;
}

using HelpPictures = CurvesTest;

TEST_F(HelpPictures, PictureAtFiftyTenReplacedByTheNextOrCleared) {
    // An ofstream does not create folders, and the bitmaps would silently not be written.
    std::filesystem::create_directories("FILES");
    bitmap("FILES/$PUMP.BMP", 20, 10, 255, 0, 0);
    bitmap("FILES/$HUGE.BMP", 900, 700, 0, 0, 255);
    run_program([&] {
        open_picture_windows();
        DIAGRA("$PUMP.BMP     ");
        EXPECT_EQ(ws::focus(), 22);
        EXPECT_EQ(ws::active(), 20); // set-up 1 current again
        // DIAGRA leaves window 20 active, so the picture window is activated before its pixels are
        // read.
        ws::set_active(22);
        // The 20 x 10 picture covers columns 50 to 69 and rows 10 to 19. The four pixels lie just
        // inside and just outside two opposite corners.
        EXPECT_EQ(window_pixel(50, 10), ws::rgb(255, 0, 0));
        EXPECT_EQ(window_pixel(69, 19), ws::rgb(255, 0, 0));
        EXPECT_EQ(window_pixel(49, 10), ws::rgb(255, 255, 255));
        EXPECT_EQ(window_pixel(70, 20), ws::rgb(255, 255, 255));
        // A missing picture leaves the window cleared.
        DIAGRA("$NONE.BMP");
        ws::set_active(22);
        EXPECT_EQ(window_pixel(55, 15), ws::rgb(255, 255, 255));
        // A larger picture is cut at the window's edges.
        DIAGRA("$HUGE.BMP");
        ws::set_active(22);
        // From (50, 10) a 900 x 700 picture would reach column 949 and row 709.
        EXPECT_EQ(window_pixel(639, 479), ws::rgb(0, 0, 255));
        EXPECT_EQ(window_pixel(49, 479), ws::rgb(255, 255, 255));
    });
}

} // namespace
