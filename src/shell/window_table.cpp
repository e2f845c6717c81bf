// The window table of the running kvd and the opener that reads it.
#include "shell/window_table.hpp"
#include "core/unit_numbers.hpp"

#include "graphics/child_windows.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/line_reading.hpp"

#include <array>
#include <memory>

namespace korvid::shell {

namespace {

using core::units::kConsole;
ConsoleTranscript g_transcript = nullptr;

// A window as a file unit: lines written to the unit appear in the window, and a read of the
// unit takes a line from the line editor in that window.
class WindowSink final : public fio::TextSink {
  public:
    explicit WindowSink(int32_t window) : window_(window) {}
    void write(std::string_view text, bool end_line) override {
        winshell::write_text(window_, text, end_line);
        if (window_ == kConsole && g_transcript) g_transcript(text, end_line);
    }
    bool read_line(std::string& line) override {
        std::array<char, 200> buffer;
        int32_t status = 0;
        GMFEDLC(window_, buffer, status);
        // Esc ends the read as the end of a file would: a question asked in the window (a
        // number to give) is left with nothing read, rather than asked again line after line.
        if (status == -1) return false;
        const std::string_view typed(buffer.data(), buffer.size());
        line = std::string(typed.substr(0, typed.find_last_not_of(' ') + 1));
        return true;
    }
    std::string name() const override { return "USER"; }

  private:
    int32_t window_;
};

} // namespace

void set_console_transcript(ConsoleTranscript transcript) { g_transcript = transcript; }

void bind_window_unit(int32_t unit, int32_t window) {
    if (!fio::is_open(unit)) fio::bind(unit, std::make_shared<WindowSink>(window));
}

WindowTable& window_table() {
    static WindowTable table;
    return table;
}

void open_table_window(int32_t unit, int32_t mode) {
    if (unit < 1 || unit > kWindowRows) return;
    open_table_window(unit, mode, window_table().row(unit).title);
}

void open_table_window(int32_t unit, int32_t mode, std::string_view title) {
    if (unit < 1 || unit > kWindowRows) return;
    const WindowRow& r = window_table().row(unit);
    graphics::WOPENH(unit, title, r.x, r.y, r.pixel_width, r.pixel_height, r.text_rows, r.text_cols,
                     r.font_kind, r.font_height, r.cursor, r.style, r.text_rgb[0], r.text_rgb[1],
                     r.text_rgb[2], r.back_rgb[0], r.back_rgb[1], r.back_rgb[2], mode);
    if (unit <= winshell::kMaxUnit) bind_window_unit(unit, unit);
}

} // namespace korvid::shell
