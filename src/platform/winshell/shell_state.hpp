// Internal state of the window shell: the windows with their rasters and the current font.
#pragma once

#include "platform/winshell/picture.hpp"
#include "platform/winshell/winshell.hpp"

#include <QFont>
#include <QImage>
#include <QLine>
#include <QPen>
#include <QPainter>
#include <QRect>

#include <array>
#include <atomic>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::winshell::detail {

// A colour as the program set it: by palette index, or by RGB (index -1).
struct Colour {
    int index = 0;
    Rgb rgb = 0;
    static Colour of_index(int i) { return {((i % 16) + 16) % 16, palette_rgb(i)}; }
    static Colour of_rgb(Rgb c) { return {-1, c & 0xFFFFFFu}; }
    int nearest_index() const { return index >= 0 ? index : nearest_palette_index(rgb); }
};

inline QRgb to_qrgb(Rgb c) { return qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255); }
inline Rgb from_qrgb(QRgb c) { return rgb(qRed(c), qGreen(c), qBlue(c)); }

// The text rows of a window, all in one buffer, a row a stretch of it: a console that takes
// thousands of lines allocates nothing for each. A row that grows where another follows it
// moves to the end of the buffer; rows grow only up to the window's width, so what a move leaves
// behind stays small.
class TextLog {
  public:
    size_t size() const { return rows_.size(); }
    std::string_view operator[](size_t r) const {
        return {chars_.data() + rows_[r].at, rows_[r].len};
    }
    void clear() {
        chars_.clear();
        rows_.clear();
    }
    // Empty rows up to n rows.
    void extend(size_t n) {
        if (rows_.size() < n) rows_.resize(n, Row{chars_.size(), 0});
    }
    // Takes the lines at the start of text that end in a line end and are at most width long,
    // up to the first that is not, each a row: the first fills the last row, which is empty, and
    // an empty row follows the last. The characters taken (line ends included).
    size_t take_lines(std::string_view text, size_t width) {
        const size_t base = chars_.size();
        size_t at = 0;
        for (;;) {
            const void* nl = std::memchr(text.data() + at, '\n', text.size() - at);
            if (!nl) break;
            const size_t end = size_t(static_cast<const char*>(nl) - text.data());
            if (end - at > width) break;
            rows_.back() = {base + at, end - at};
            rows_.push_back({base + end + 1, 0});
            at = end + 1;
        }
        chars_.append(text.data(), at); // the line ends stay between the rows, in none
        return at;
    }
    // Writes run at a row and column (the row is lengthened with blanks to reach them), or as
    // many blanks where blank.
    void put(size_t row, size_t col, std::string_view run, bool blank) {
        extend(row + 1);
        Row& r = rows_[row];
        const size_t end = col + run.size();
        if (end > r.len) {
            if (r.at + r.len != chars_.size()) { // another row follows: move this one last
                const size_t at = chars_.size();
                chars_.resize(at + r.len);
                std::memcpy(chars_.data() + at, chars_.data() + r.at, r.len);
                r.at = at;
            }
            if (col >= r.len && !blank) {
                chars_.append(col - r.len, ' ');
                chars_.append(run);
                r.len = end;
                return;
            }
            chars_.append(end - r.len, ' ');
            r.len = end;
        }
        char* to = chars_.data() + r.at + col;
        if (blank)
            std::memset(to, ' ', run.size());
        else
            std::memcpy(to, run.data(), run.size());
    }

    // Rows as strings, for a range-for.
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string;
        const_iterator() = default;
        const_iterator(const TextLog* log, size_t r) : log_(log), r_(r) {}
        std::string operator*() const { return std::string((*log_)[r_]); }
        const_iterator& operator++() {
            ++r_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++r_;
            return was;
        }
        bool operator==(const const_iterator& o) const { return r_ == o.r_; }

      private:
        const TextLog* log_ = nullptr;
        size_t r_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, rows_.size()}; }

  private:
    struct Row {
        size_t at, len;
    };
    std::string chars_;
    std::vector<Row> rows_;
};

struct Window {
    int unit = 0;
    uint64_t serial = 0; // identifies this window (a re-opened unit gets a new one)
    std::string title;
    WindowConfig cfg;
    // Frame geometry in cells; a new window shows the whole of its new 640 x 480 picture.
    int col = 0, row = 0, rows = 30, cols = 80;

    // The drawing surface: a picture of size pixels, all of colour blank until it is first
    // drawn on or read (settle_text makes raster and painter then).
    QSize size;
    Rgb blank = 0;
    QImage raster;                     // Format_RGB32 once made, else null
    std::unique_ptr<QPainter> painter; // active on raster from then on

    // Text layer
    QFont text_font;
    int cell_w = 8, cell_h = 16, ascent = 12;
    int trow = 0, tcol = 0; // 0-based, visible rows
    Colour text = Colour::of_index(15);
    Colour bk = Colour::of_index(0);
    bool wrap = true;
    bool cursor = false;
    int cursor_shape = 0;
    TextLog log;                  // every text row since the last clear
    int log_top = 0;              // log row shown in visible row 0

    // Text written since the raster last caught up with the text layer (settle_text): runs by
    // log row, and the background each scroll since then brought in at the bottom. The raster
    // shows the text layer as it stood when log_top was settled_top. The runs' characters are
    // kept one after another in pending_chars.
    struct TextRun {
        int row; // log row
        int col;
        size_t at, len; // in pending_chars
        Rgb fg, bk;
    };
    std::vector<TextRun> pending;
    std::string pending_chars;
    std::vector<Rgb> scroll_fills;
    int settled_top = 0;
    bool text_scrolled = false; // the text scrolled since the window was last cleared whole
    bool fixed_cells = true; // a fixed-pitch face whose advance is the cell width
    bool font_ready = false; // text_font, ascent and fixed_cells are those of cfg

    // Graphics layer
    QRect viewport;
    bool world_set = false;
    bool y_up = false;
    double wx1 = 0, wy1 = 0, wx2 = 1, wy2 = 1;
    Colour fg = Colour::of_index(15);
    uint16_t style = 0xFFFF;
    PointD pos; // graphics position, viewport pixels (kept unrounded for far-away points)
    bool pen_dirty = true; // pen and brush of the painter must be set again
    int paint_mode = 0;    // 1 lines, 2 fills: what the painter's pen and brush are set for

    // Solid lines drawn since the picture was last drawn on otherwise or read: paint_raster
    // draws them then (draw_held_lines). A fit draws its model's curve at every run, hundreds of
    // polylines that a batch never shows. While lines are held the painter is put aside
    // (held_painter): a clear of the whole window, which then finds no painter, notes its
    // colour in blank over kHeldBlank, and the held lines go with it.
    struct LineRun {
        QRgb colour;
        QRect clip;
        int count; // lines, as one call of the painter draws them
        bool far;  // one side of held_far, else count of held_lines
    };
    std::vector<QLine> held_lines;
    std::vector<QLineF> held_far; // sides with an end far out, clipped
    std::vector<LineRun> held_runs;
    std::unique_ptr<QPainter> held_painter;
    Rgb held_blank = 0; // blank while no lines are held

    // Texts drawn as graphics, at their window pixel (the upper-left corner), since the window
    // or its viewport was last cleared; a text drawn at the place of another replaces it.
    std::map<std::pair<int, int>, std::string> gtext; // by (y, x)

    // What the picture is made of, for drawing it at sizes other than the raster's; and the
    // size a user gave the window's widget (empty while the program's layout holds), for which
    // snapshots draw it.
    Picture pic;
    QSize shown;
    uint64_t next_block = 1; // identifies the pixel rectangles saved from this window

    std::atomic<bool> repaint_posted{false};

    int text_rows() const { return std::max(1, size.height() / std::max(1, cell_h)); }
    int text_cols() const { return std::max(1, size.width() / std::max(1, cell_w)); }
};

// blank while lines are held and the window has not been cleared since: no colour.
constexpr Rgb kHeldBlank = 0xFF000000u;

struct State {
    std::mutex mu; // guards everything below and every raster
    std::array<std::shared_ptr<Window>, kMaxUnit + 1> win;
    int active = 0;
    int focus = 0;
    uint64_t next_serial = 1;
    // The graphics font as set_font chose it; the QFont is made when text is first measured or
    // drawn in it (graphics_font).
    struct FontChoice {
        std::string face;
        int height = 0, width = 0;
        bool bold = false, italic = false, underline = false;
    } gfont_choice;
    QFont gfont;
    bool gfont_set = false;  // a font has been chosen
    bool gfont_made = false; // gfont is the chosen one
    TextRole text_role = TextRole::Plain;
};

State& state();
// The window of a unit, or nullptr (state().mu held).
Window* window(int unit);
Window* active_window();

// Brings the raster up to date with the text written to the window, making it first where it
// is not made yet (state().mu held). Text output only records what it writes; whatever reads
// the raster or draws on it settles first.
void settle_text(Window& w);
// Forgets the text log and the text not yet drawn (the raster is cleared or re-created).
void drop_text(Window& w);
// Keeps a text drawn as graphics at a window pixel; forgets those inside a rectangle.
void record_graphic_text(Window& w, int x, int y, std::string_view text);
void forget_graphic_text(Window& w, const QRect& area);

// Runs f on the active window under the lock, its raster settled; nothing when no window is
// active.
template <class F> void with_active(F&& f) {
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) {
        settle_text(*w);
        f(*w);
    }
}
// The same for the state of the window that leaves the raster alone (text and graphics
// colours, positions, viewport, world window): the raster is neither settled nor made.
template <class F> void with_active_text(F&& f) {
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) f(*w);
}

// The picture of a window drawn for a widget of the given size: at the largest one scale at
// which it fits, but not below the picture's least scale (the image is then larger than size),
// centred. k gets the scale. The window's raster, settled, where the list cannot draw it
// (broken) - scaled to the size at one scale then.
// Where texts is given, it gets the ink boxes of the texts drawn, with their roles.
QImage picture_for(const Window& w, QSize size, double* k = nullptr,
                   std::vector<std::pair<QRect, TextRole>>* texts = nullptr);
// The picture of a window as its snapshots and printouts have it: as its widget shows it where
// the user sized the window, else at its own pixels (or the least size its texts need).
QImage window_picture(Window& w);

// Viewport pixel of the window -> world point through its world window.
PointD world_point(const Window& w, int x, int y);

// A new picture of the configured size in the background colour; its raster and painter are
// made when it is first drawn on (paint_raster).
void make_raster(Window& w);
void paint_raster(Window& w);
// Draws the lines held on a picture (or its clear, when the window was cleared since) and
// gives the painter back.
void draw_held_lines(Window& w);
// An RGB32 image of w x h pixels in a zone of its own: a window's raster is megabytes that are
// filled at once, which large pages give in a few faults instead of one per 4 KB. One smaller
// than a large page is an ordinary image.
QImage zone_image(int w, int h);
// Cell metrics from the window's configuration; the text font, its ascent and pitch follow
// (load_text_font) when text is drawn, or at once where the font must size the cells.
void apply_text_font(Window& w);
void load_text_font(Window& w);
// Marks the window for a repaint by the GUI thread (at most one request in flight).
void request_repaint(Window& w);

// The graphics font chosen by set_font, made now if it is not yet (state().mu held).
const QFont& graphics_font();
// Fonts: a QFont for a face named by the program, sized to a cell height in pixels.
QFont make_font(std::string_view face, int cell_height, int char_width, bool bold, bool italic,
                bool underline);

// GUI side (app.cpp): mirrors of window changes, all queued to the GUI thread.
bool gui_running();
// The frame and the child windows' widgets exist: changes are mirrored to them.
bool gui_awake();
void gui_window_opened(const std::shared_ptr<Window>& w);
void gui_window_closed(uint64_t serial);
void gui_window_changed(const std::shared_ptr<Window>& w); // title, geometry, raster size
void gui_focus(uint64_t serial);
void gui_maximize();
void gui_menu_changed();
// Carries out a command of the shell itself (GUI thread).
void gui_shell_action(ShellAction action);
// Text output of the program waits while the output is paused (text_output.cpp).
void set_output_paused(bool on);
void gui_reset(); // drop every window (end of run)

// Input side (input.cpp), called from the GUI thread.
void push_key_bytes(const std::string& bytes);
void push_click(int unit, int x, int y, int keystate);
void push_move(int unit, int x, int y, int keystate);
void push_pick(uint64_t item_id);
void input_closing();
bool input_wants_moves();
// What the program thread waits for (any thread): the command prompt (a key or a menu pick),
// a key (a question, a key pressed to go on), a click, or nothing; prompts gets how many waits
// at the prompt have begun.
enum class InputWait { None, Prompt, Key, Mouse };
InputWait input_wait(uint64_t* prompts = nullptr);
void input_reset(bool scripted, const std::string& script_text, bool interactive);
// The program thread is about to wait for the user: the wait hook runs.
void before_wait();

// Menu model (menus.cpp).
struct MenuItemView {
    uint64_t id = 0;
    std::string text;
    bool enabled = true, checked = false;
    int action = -1; // a ShellAction, else -1
};
struct MenuView {
    std::string text;
    bool enabled = true;
    std::vector<MenuItemView> items;
};
std::vector<MenuView> menu_snapshot();
// Looks up an item for running its pick: false when it is gone or greyed.
bool menu_callback(uint64_t id, MenuCallback& cb, bool& checked);
// Finds an item by the texts of its menu and itself ('&' ignored, case-insensitive); 0 if none.
uint64_t menu_find(std::string_view menu_text, std::string_view item_text, bool& enabled);

} // namespace korvid::winshell::detail
