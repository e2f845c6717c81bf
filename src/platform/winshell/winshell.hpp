// Numbered text-and-graphics child windows, keys, mouse and menus, called from the program thread.
//
// The program thread owns all program state and calls these routines; the GUI thread owns the
// widgets only. Every routine is thread-safe. Drawing lands at once in the window's raster (one
// image per window, no antialiasing) and is repainted by the GUI thread in batches, so no call
// waits for the GUI thread. Text reaches the raster when the raster is next looked at or drawn
// on (a repaint, a saved picture, graphics): lines that scroll out of view before that are
// never drawn, and many scrolls are one move of the picture. Output and graphics routines act on
// the active window (set_active); keys come from whichever window has the focus (set_focus). This
// header includes no Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::winshell {

constexpr int kMaxUnit = 40; // child windows are units 1..40

// ---------------------------------------------------------------------------------------------
// Program entry

// Runs program_main on a program thread while this (the GUI) thread runs the event loop; returns
// program_main's result. Without a display (no DISPLAY/WAYLAND_DISPLAY and QT_QPA_PLATFORM
// unset) Qt's offscreen platform is used. Reads KORVID_INPUT (scripted input) and
// KORVID_SNAPSHOTS (windows saved when program_main ends); see docs/scripted-input.md.
// May be called again after it returned (tests): every window is closed in between.
int run(int argc, char** argv, std::function<int()> program_main);

// Ends program_main from anywhere on the program thread with the given result; the snapshots
// are still written. (A plain std::exit would skip them.)
[[noreturn]] void stop_program(int code);

// True on the thread that runs program_main.
bool on_program_thread();

// True where the windows reach a screen someone can see (not the offscreen platform of
// headless runs): drawing that only shows progress can be spared elsewhere.
bool display_seen();

// The pixels of the screen the windows are shown on; false (nothing set) where no screen is
// seen (the offscreen platform of headless runs).
bool screen_pixels(int& width, int& height);

// Runs fn on the GUI thread and waits for it (modal dialogs); runs it at once when called there.
void run_on_gui(const std::function<void()>& fn);

// Runs on the program thread whenever it is about to wait for the user: a key, a click, a
// menu pick or a dialog (scripted or not). kvd writes out there what it keeps buffered, so
// that its files are whole whenever it waits.
void set_wait_hook(std::function<void()> hook);
// Queues fn to the GUI thread without waiting.
void post_to_gui(std::function<void()> fn);

// ---------------------------------------------------------------------------------------------
// Colours: an RGB value is red + 256*green + 65536*blue; a colour index is one of the 16 entries
// of the fixed palette (0 black, 1 dark blue, ... 15 white).

using Rgb = uint32_t;
constexpr Rgb rgb(int r, int g, int b) {
    return Rgb(r & 255) | (Rgb(g & 255) << 8) | (Rgb(b & 255) << 16);
}
Rgb palette_rgb(int index);       // index taken modulo 16
int nearest_palette_index(Rgb c); // palette entry nearest in RGB distance

// ---------------------------------------------------------------------------------------------
// Child windows

struct WindowConfig {
    int pixel_width = 0; // drawing surface
    int pixel_height = 0;
    int text_cols = 0; // text cells of the surface (informative: the font decides the cells)
    int text_rows = 0;
    std::string face;    // window font face as the program names it ("Courier New", "Times", ...)
    int font_height = 0; // character cell height in pixels
    int font_width = 0;  // character cell width in pixels; 0: the face's own average width
    bool bold = false;
    bool italic = false;
    bool fixed_pitch = false;
};

// Opens unit 1..40 as a child window with this title, closing the unit's old window first; the
// new window has the default configuration (640 x 480 pixels, Courier New 16 x 8, white text on
// black). It becomes neither active nor focused. Returns false for a unit outside 1..40.
bool open_window(int unit, std::string_view title);
void close_window(int unit); // closing a unit that is not open is no error
bool window_open(int unit);
void set_window_title(int unit, std::string_view title);

// Position (column, row) inside the frame and visible size in text cells of the window's font.
void set_window_geometry(int unit, int col, int row, int rows, int cols);
// Applies a configuration. Returns false when a value had to be corrected; cfg then holds the
// corrected values, which the next call accepts. The raster is re-created (cleared) when its
// size changes.
bool set_window_config(int unit, WindowConfig& cfg);
bool get_window_config(int unit, WindowConfig& cfg);

void set_active(int unit); // window that receives output and graphics
int active();              // 0 when none
void set_focus(int unit);  // window brought to the front with the keyboard focus; also active
int focus();
void maximize_frame();

// What the screen shows of a window as the layer laid it out: its picture, the part of it in
// view without scrolling, whether scroll bars show, and the window's frame in the frame
// window's work area (pixels), and whether it is in front. nullopt when the unit is not open or
// no GUI runs.
struct WindowView {
    int picture_width = 0, picture_height = 0;
    int shown_width = 0, shown_height = 0;
    bool h_scroll = false, v_scroll = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool in_front = false; // the window the user has in front
};
std::optional<WindowView> window_view(int unit);

// ---------------------------------------------------------------------------------------------
// Text on the window surface (active window unless a unit is named). Text positions are
// 1-based (row, column) in character cells. Text is opaque: each cell is painted in the
// background colour first. Writing below the last row scrolls the surface up by one row.

void set_text_color(int index);
void set_text_color_rgb(Rgb c);
int text_color(); // palette index (nearest one when an RGB colour is set)
void set_bk_color(int index);
void set_bk_color_rgb(Rgb c);
int bk_color(); // palette index (nearest one when an RGB colour is set)

enum class ClearArea { Window, Viewport };
// Window: whole surface in the background colour, text position (1,1), text log emptied.
void clear_screen(ClearArea area = ClearArea::Window);

void set_text_position(int row, int col);
void text_position(int& row, int& col);
// Text cells of the active window's surface, and the rows its text has scrolled up since it
// was opened or last cleared (a text position kept across writes moves up by as many rows).
void text_cells(int& rows, int& cols);
long text_scrolled();
// The text of a row in view (1-based) of the active window as it was written; "" for none.
std::string text_row(int row);
void out_text(std::string_view text); // at the text position, which advances; '\n' ends a line
// A formatted record to a unit's window: the text at the position, then (advance) a new line.
void write_text(int unit, std::string_view text, bool advance = true);
void set_wrap(bool on); // off: text beyond the last column is dropped
void set_text_cursor(int shape);
void show_cursor(bool on);

// Every line written to the unit since it was opened or last cleared, including those
// scrolled out of view, trailing blanks removed; text written in the background colour counts
// as blanks.
std::vector<std::string> window_text(int unit);
// The texts drawn as graphics on the unit's window since it or the viewport around them was
// last cleared, a line for each pixel row on which texts begin, top to bottom, the texts of a
// row left to right with a blank between them; a text drawn where another began replaces it.
std::vector<std::string> window_graphic_text(int unit);

// ---------------------------------------------------------------------------------------------
// Graphics on the active window. Pixel coordinates of drawing calls are viewport coordinates
// (origin at the viewport's upper-left corner, rows downwards); drawing is clipped to the
// viewport. World coordinates map the viewport onto a world window (doubles).

struct Point {
    int x = 0, y = 0;
};
struct PointD {
    double x = 0, y = 0;
};

void set_viewport(int x1, int y1, int x2, int y2); // window pixels, corners included
// Maps the viewport onto x1..x2, y1..y2; y_up puts y1 at the bottom row.
void set_world_window(bool y_up, double x1, double y1, double x2, double y2);
Point view_coord_w(double x, double y); // world point -> viewport pixel
Point view_coord(int x, int y);         // window pixel -> viewport pixel
PointD window_coord(int x, int y);      // viewport pixel -> world point

int set_color(int index); // returns the previous index, or -1 when it was an RGB colour
int color();              // palette index (nearest one when an RGB colour is set)
Rgb set_color_rgb(Rgb c); // returns the previous colour as RGB
Rgb color_rgb();
void set_line_style(uint16_t mask); // bit 15 first; 0xFFFF solid, 0x1111 dotted

void move_to(int x, int y);
void line_to(int x, int y);
void move_to_w(double x, double y);
void line_to_w(double x, double y);
Point position(); // current graphics position, viewport pixels
// Moves to pts[0] and draws lines through the others: move_to_w and line_to_w in one call.
void polyline_w(const PointD* pts, int n);
// polyline_w in palette colour index, the colour then set to the palette index color() gave
// before: color, set_color, polyline_w and set_color again in one call. The active unit.
int polyline_in_w(const PointD* pts, int n, int index);

void rectangle(bool fill, int x1, int y1, int x2, int y2);
void rectangle_w(bool fill, double x1, double y1, double x2, double y2);
void polygon(bool fill, const Point* pts, int n);
void polygon_w(bool fill, const PointD* pts, int n);
void ellipse(bool fill, int x1, int y1, int x2, int y2); // inside the bounding box
void ellipse_w(bool fill, double x1, double y1, double x2, double y2);

// Fills, in the current colour, the 4-connected region around the point whose pixels differ
// from the boundary colour, within the viewport. False (nothing done) when the start pixel has
// the boundary colour or lies outside the viewport.
bool flood_fill(int x, int y, int boundary_index);
bool flood_fill_w(double x, double y, int boundary_index);
bool flood_fill_rgb(int x, int y, Rgb boundary);

void set_pixel(int x, int y); // current colour
void set_pixel_rgb(int x, int y, Rgb c);
Rgb get_pixel_rgb(int x, int y); // 0 outside the window

// A saved rectangle of pixels (get_image) and how it is put back.
struct PixelBlock {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // row by row, 0x00RRGGBB
    uint64_t id = 0; // the rectangle saved (a picture drawn at another size puts back its own)
};
enum class PutAction { Copy, Xor, And, Or };
PixelBlock get_image(int x1, int y1, int x2, int y2); // viewport pixels, corners included
void put_image(int x, int y, const PixelBlock& block, PutAction action = PutAction::Copy);
// Draws an image file (BMP, PNG) with its upper-left corner at the viewport pixel; 0, or -1
// when the file cannot be read.
int load_image(const std::string& path, int x, int y);

// Graphics text. The font descriptor is a list of options: t'face' (face name), hN (cell height
// in pixels), wN (character width), e (bold), i (italic), u (underline), b (best fit), f / p
// (fixed / proportional); for example "t'Courier New'h12b". Windows faces are mapped to the
// installed metric-compatible ones (docs/scripted-input.md). Returns 0, or -1 when the
// descriptor has no usable height (the previous font stays).
int set_font(std::string_view descriptor);
int font_height();                      // cell height of the current font, measured, pixels
int text_extent(std::string_view text); // width of the text in the current font, pixels
// The cell height of the font a descriptor chooses and the width of the text in it, the current
// font left as it is; false (nothing measured) when the descriptor has no usable height.
bool measure_font(std::string_view descriptor, std::string_view text, int& height, int& extent);
// Draws text with its upper-left corner at the graphics position in the current colour on a
// transparent background; the position moves past the text.
void out_gtext(std::string_view text);
// What the texts drawn from now on are to the picture's layout where it is drawn smaller than
// its raster. Plain texts keep their places. A label (an axis's scale labels) gives way: it is
// left out rather than printed over another text, or cut by the window's edge. A caption (an
// axis's caption) keeps inside the area kept readable for it: where that area is drawn too
// small for it, it is left out rather than printed over the lines beside it.
enum class TextRole : uint8_t { Plain, Label, Caption };
void set_text_role(TextRole role);

// A triangle of the active window coloured pixel by pixel by the value interpolated between
// its corners (viewport pixels, unrounded), the colour of value v being
// colour_of(trunc((v - vmin) * (ic2 - ic1) / (vmax - vmin) + ic1)): the pixels set between
// begin_shade and end_shade are that triangle's on the raster, and where the picture is drawn
// at another size the triangle is coloured again for the pixels there.
void begin_shade(const PointD corners[3], const float values[3], float vmin, float vmax, int ic1,
                 int ic2, uint32_t (*colour_of)(int32_t code));
void end_shade();
// What is drawn in the rectangle (viewport pixels) can be read only where it shows at least
// min_width x min_height pixels: the picture is never drawn smaller than that (a window too
// small for it scrolls).
void keep_readable(double x1, double y1, double x2, double y2, double min_width,
                   double min_height);

// Saves the unit's surface as PNG or BMP (by the name's extension; PNG otherwise): its picture
// as its window shows it where the user has sized the window, else at its own pixels.
bool save_window_image(int unit, const std::string& path);
// The same, the picture drawn for a window of width x height pixels (at one scale, centred).
bool save_window_image(int unit, const std::string& path, int width, int height);
// Saves every open window as <folder>/<unit>.png, and as <folder>/<unit>.txt its text log
// followed by its graphics texts.
bool save_snapshots(const std::string& folder);

// ---------------------------------------------------------------------------------------------
// Keys. The raw stream gives one byte per call: characters as themselves, control keys as
// their control character (Enter 13, Esc 27, Backspace 8, Tab 9), other keys as 0 followed by
// their scan code (F1 0,59 ... F10 0,68; Up 0,72; Down 0,80; Left 0,75; Right 0,77; Home 0,71;
// End 0,79; PgUp 0,73; PgDn 0,81; Ins 0,82; Del 0,83).

int read_char();  // blocks for the next byte
bool peek_char(); // a typed key is waiting (scripted keys are given only to blocking reads)

// One key with its code: characters 32..255 as themselves, control characters 200 + code
// (Backspace 208, Tab 209, Enter 213, Esc 227), two-byte keys 200 + scan code (F1 259 ...
// F10 268, Up 272). ch is the last byte read.
struct Key {
    unsigned char ch = 0;
    int code = 0;
};
constexpr int kMenuEnded = 999;
Key read_key();
bool peek_key();
// As read_key, but a menu pick queued while waiting runs here, on the calling thread, and then
// ends the wait with {' ', 999}. A pick never runs inside another pick's callback: there this
// behaves as read_key and the pick waits in the queue.
Key read_key_or_menu();

// Keys for a program that the program thread has started and waits for, as the user presses
// them while it runs: take_program_keys never waits and gives the bytes of the keys typed in
// the windows since it was last called, or with scripted input those of the "key" lines that
// come next (a "line" is typed at this program's own prompt, after the run, and stops them).
// give_back_program_keys takes back, when that program has ended, the last bytes of these that
// it did not read; they are read afterwards as if never taken (a key it read half of is
// dropped).
std::string take_program_keys();
void give_back_program_keys(const std::string& unread);

// Mouse. Mask bits: 1 left button down, 8 right button down, 64 move. Key state bits: 1 left,
// 2 right, 4 Shift, 8 Ctrl, 16 middle.
enum MouseMask : int { kLeftDown = 1, kRightDown = 8, kMouseMove = 64 };
struct MouseEvent {
    int unit = 0;
    int x = 0, y = 0;      // window pixel
    double wx = 0, wy = 0; // world point through the window's viewport and world window
    int keystate = 0;
    bool cancelled = false; // no input can come: keystate is 2 (a right click)
};
// Blocks until an event of the mask happens in the active window.
MouseEvent wait_mouse(int mask);

// Input state for the program: scripted (KORVID_INPUT) or interactive; exhausted when no input
// can come any more (the script has run out, or no display and no script, or the frame window
// was closed). Once exhausted every key read gives Esc and every mouse wait a cancelled event.
bool input_scripted();
bool input_exhausted();
// The next "dialog <answers>" line of the script when it is the next input; nullopt otherwise
// (the dialog then runs for the user, or is cancelled when input is exhausted).
std::optional<std::string> take_dialog_answer();

void beep(int frequency_hz, int duration_ms);

// ---------------------------------------------------------------------------------------------
// Menu bar. Menus and items are addressed by position, 1-based (item 0 is the menu itself);
// inserting or removing moves the later ones. An item with an empty text is a separator. A pick
// is queued to the program thread and runs in read_key_or_menu, with the item's check mark.

using MenuCallback = std::function<void(bool checked)>;
int menu_append(std::string_view text); // a new top menu; returns its position
int menu_append_item(int menu, std::string_view text, MenuCallback callback);

// Commands of the window shell itself. Picked by the user they act at once on the GUI thread,
// also while the program is busy, on the windows and the clipboard only; a scripted pick runs
// them when the program reads its next key.
enum class ShellAction {
    Copy,  // the text and picture of the window in front to the clipboard
    Paste, // the clipboard's text typed as keys
    Pause, // the program waits at its next line of text until Resume (not with a script)
    Resume,
    Cascade,    // the windows overlapping, each title bar in view
    Tile,       // the windows side by side, filling the frame
    WindowList, // one item per open window, numbered; the one picked comes to the front
};
int menu_append_action(int menu, std::string_view text, ShellAction action);
bool output_paused();
bool menu_insert_item(int menu, int item, std::string_view text, MenuCallback callback);
bool menu_remove(int menu, int item); // item 0 removes the whole menu
bool menu_set_enabled(int menu, int item, bool enabled);
bool menu_set_checked(int menu, int item, bool checked);
bool menu_set_text(int menu, int item, std::string_view text);
void menu_clear();
int menu_count();
int menu_item_count(int menu);
std::string menu_text(int menu, int item);
bool menu_enabled(int menu, int item);

// ---------------------------------------------------------------------------------------------
// Hooks for tests of programs built on the layer (call before run()).
namespace testing {
// Replaces KORVID_INPUT with this script text.
void set_script(std::string_view text);
// Takes input from the GUI even without a display (for tests that post GUI events).
void set_interactive(bool on);
// Queue GUI events as the toolkit would deliver them (any thread).
void post_key_event(int unit, int qt_key, int qt_modifiers, std::string_view text);
void post_click(int unit, int x, int y, int keystate);
void trigger_menu(int menu, int item);
// The titles of the items a menu shows when it opens (the window list expanded), separators
// as empty texts.
std::vector<std::string> shown_menu(int menu);
// Sets the clipboard's text, and reads it (GUI thread behind the scenes).
void set_clipboard_text(std::string_view text);
std::string clipboard_text();
} // namespace testing

} // namespace korvid::winshell
