// Fonts: Windows face names mapped to installed faces, font descriptors, graphics text.
#include "platform/winshell/shell_state.hpp"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace korvid::winshell {

using namespace detail;

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(uchar(c)));
    return out;
}

// The faces the program names, answered by installed ones: the Liberation faces are
// metric-compatible with Arial, Courier New and Times New Roman, so measured layouts match.
QString installed_face(std::string_view face) {
    static const std::map<std::string, const char*> map = {{"arial", "Liberation Sans"},
                                                           {"helvetica", "Liberation Sans"},
                                                           {"ms sans serif", "Liberation Sans"},
                                                           {"small fonts", "Liberation Sans"},
                                                           {"tahoma", "Liberation Sans"},
                                                           {"verdana", "Liberation Sans"},
                                                           {"system", "Liberation Sans"},
                                                           {"courier new", "Liberation Mono"},
                                                           {"courier", "Liberation Mono"},
                                                           {"modern", "Liberation Mono"},
                                                           {"fixedsys", "Liberation Mono"},
                                                           {"terminal", "Liberation Mono"},
                                                           {"lucida console", "Liberation Mono"},
                                                           {"times new roman", "Liberation Serif"},
                                                           {"times", "Liberation Serif"},
                                                           {"seriff", "Liberation Serif"},
                                                           {"ms serif", "Liberation Serif"},
                                                           {"algerian", "Liberation Serif"},
                                                           {"symbol", "DejaVu Sans"}};
    std::string key = lower(face);
    key.erase(0, key.find_first_not_of(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    auto it = map.find(key);
    return it != map.end() ? QString(it->second) : QString("DejaVu Sans");
}

// Pixel size giving a font of this family the wanted cell height (ascent + descent).
int pixel_size_for(const QFont& base, int cell_height) {
    static std::mutex mu;
    static std::map<QString, double> ratio; // cell height per pixel of em, by family
    std::lock_guard lk(mu);
    const QString fam = base.families().value(0);
    auto it = ratio.find(fam);
    if (it == ratio.end()) {
        QFont f = base;
        f.setPixelSize(200);
        it = ratio.emplace(fam, std::max(0.5, QFontMetricsF(f).height() / 200.0)).first;
    }
    return std::max(1, int(std::lround(cell_height / it->second)));
}

} // namespace

namespace detail {

QFont make_font(std::string_view face, int cell_height, int char_width, bool bold, bool italic,
                bool underline) {
    QFont f;
    f.setFamilies({installed_face(face), QStringLiteral("DejaVu Sans")});
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setHintingPreference(QFont::PreferFullHinting); // whole-pixel advances on a pixel raster
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setPixelSize(pixel_size_for(f, std::max(1, cell_height)));
    if (char_width > 0) {
        // A requested character width compresses or widens the face to that width.
        double avg = QFontMetricsF(f).averageCharWidth();
        if (avg > 0) f.setStretch(std::clamp(int(std::lround(char_width * 100.0 / avg)), 1, 4000));
    }
    return f;
}

const QFont& graphics_font() {
    State& st = state();
    if (!st.gfont_made) {
        const State::FontChoice& c = st.gfont_choice;
        st.gfont = make_font(c.face, c.height, c.width, c.bold, c.italic, c.underline);
        st.gfont_made = true;
    }
    return st.gfont;
}

} // namespace detail

namespace {

// The font a descriptor chooses; nullopt when it names no usable height.
std::optional<State::FontChoice> font_choice(std::string_view d) {
    std::string face = "Arial";
    int height = 0, width = 0;
    bool bold = false, italic = false, underline = false;
    auto number = [&](size_t& i) {
        int v = 0;
        bool any = false;
        while (i + 1 < d.size() && std::isdigit(uchar(d[i + 1]))) {
            v = std::min(100000, v * 10 + (d[++i] - '0'));
            any = true;
        }
        return any ? v : -1;
    };
    for (size_t i = 0; i < d.size(); ++i) {
        switch (std::tolower(uchar(d[i]))) {
        case 't':
            if (i + 1 < d.size() && d[i + 1] == '\'') {
                size_t end = d.find('\'', i + 2);
                if (end == std::string_view::npos) end = d.size();
                face = std::string(d.substr(i + 2, end - i - 2));
                i = end;
            }
            break;
        case 'h':
            height = number(i);
            break;
        case 'w':
            width = number(i);
            break;
        case 'n':
            number(i);
            break;
        case 'e':
            bold = true;
            break;
        case 'i':
            italic = true;
            break;
        case 'u':
            underline = true;
            break;
        default:
            break; // b (best fit), f, p, v, r: every face is answered by a scalable one
        }
    }
    if (height <= 0 || height > 1000) return std::nullopt;
    return State::FontChoice{face, height, std::max(0, width), bold, italic, underline};
}

bool same_choice(const State::FontChoice& a, const State::FontChoice& b) {
    return a.face == b.face && a.height == b.height && a.width == b.width && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline;
}

// The advances of the texts drawn in the current graphics font (state().mu held): a window is
// drawn again and again with the same texts (the listing at every command, scale labels), and
// measuring a text shapes it as drawing it does.
int advance_in_current_font(const QFontMetrics& fm, const QString& s, std::string_view text) {
    static State::FontChoice font;
    static std::unordered_map<std::string, int> advances;
    const State::FontChoice& now = state().gfont_choice;
    constexpr size_t kMostTexts = 4096;
    if (!same_choice(font, now) || advances.size() >= kMostTexts) {
        font = now;
        advances.clear();
    }
    const auto [at, added] = advances.try_emplace(std::string(text), 0);
    if (added) at->second = fm.horizontalAdvance(s);
    return at->second;
}

} // namespace

int set_font(std::string_view d) {
    std::optional<State::FontChoice> choice = font_choice(d);
    if (!choice) return -1;
    // The face is looked up when text is measured or drawn in it: the font set-ups of a start
    // name fonts that a short batch never writes in, and the first lookup of a face reads the
    // whole font configuration.
    std::lock_guard lk(state().mu);
    state().gfont_choice = std::move(*choice);
    state().gfont_set = true;
    state().gfont_made = false;
    return 0;
}

bool measure_font(std::string_view d, std::string_view text, int& height, int& extent) {
    const std::optional<State::FontChoice> choice = font_choice(d);
    if (!choice) return false;
    std::lock_guard lk(state().mu);
    const bool current = state().gfont_set && same_choice(*choice, state().gfont_choice);
    const QFont font = current ? graphics_font()
                               : make_font(choice->face, choice->height, choice->width,
                                           choice->bold, choice->italic, choice->underline);
    const QFontMetrics fm(font);
    height = fm.height();
    extent = fm.horizontalAdvance(QString::fromLatin1(text.data(), qsizetype(text.size())));
    return true;
}

int font_height() {
    std::lock_guard lk(state().mu);
    return state().gfont_set ? QFontMetrics(graphics_font()).height() : 0;
}

int text_extent(std::string_view text) {
    std::lock_guard lk(state().mu);
    if (!state().gfont_set) return 0;
    return QFontMetrics(graphics_font())
        .horizontalAdvance(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void out_gtext(std::string_view text) {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w || !state().gfont_set || text.empty()) return; // no font selected: nothing is drawn
    settle_text(*w);
    const QString s = QString::fromLatin1(text.data(), qsizetype(text.size()));
    QPainter& p = *w->painter;
    const QFont& font = graphics_font();
    p.setFont(font);
    p.setPen(QColor(to_qrgb(w->fg.rgb)));
    QFontMetrics fm(font);
    const int x = int(std::floor(std::clamp(w->pos.x, -1e6, 1e6) + 0.5));
    const int y = int(std::floor(std::clamp(w->pos.y, -1e6, 1e6) + 0.5));
    p.drawText(QPoint(w->viewport.left() + x, w->viewport.top() + y + fm.ascent()), s);
    record_graphic_text(*w, w->viewport.left() + x, w->viewport.top() + y, text);
    const int advance = advance_in_current_font(fm, s, text);
    w->pic.text(s, font, QPointF(w->viewport.left() + x, w->viewport.top() + y), advance,
                fm.height(), to_qrgb(w->fg.rgb), w->viewport, state().text_role);
    w->pos.x = x + advance;
    w->pos.y = y;
    w->pen_dirty = true;
    request_repaint(*w);
}

void set_text_role(TextRole role) {
    std::lock_guard lk(state().mu);
    const bool caption = role == TextRole::Caption;
    if (caption != (state().text_role == TextRole::Caption))
        if (Window* w = active_window()) w->pic.begin_caption(caption);
    state().text_role = role;
}

} // namespace korvid::winshell
