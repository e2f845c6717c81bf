// The places file a program under test keeps (KORVID_PLACES): its windows, menus, child windows
// and the texts of its pictures on the screen, read back for the real-display tests, which
// drive the program there with the X server's keys and clicks and measure the screenshot.
#pragma once

#include <QImage>
#include <QRect>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvid::test::places {

struct Top {
    QRect rect;
    bool active = false, modal = false;
    std::string cls, name, title;
};
struct BarItem {
    QRect rect;
    bool enabled = false;
    std::string text;
};
struct Item {
    QRect rect;
    bool enabled = false, active = false;
    char kind = 'a'; // a: an action, s: a separator, m: a submenu
    std::string text;
};
struct Menu {
    QRect rect;
    std::string name, title;
    std::vector<Item> items;
};
struct Sub {
    QRect frame, view, canvas;
    unsigned blank = 0; // the viewport's own colour, 0xrrggbb
    bool active = false;
    int unit = 0, picture = 0, cell = 0; // picture: 0 text, 1 a picture, 2 one drawn for its window
    std::string title;
};
struct Text {
    int unit = 0;
    QRect rect;
    std::string role;
};

struct Places {
    bool read = false;
    std::string wait; // none, prompt, key, mouse ("" for a program without the window shell)
    unsigned long long prompts = 0; // the waits at the prompt begun
    std::string focus;
    std::vector<Top> tops;
    std::vector<BarItem> bar;
    std::vector<Menu> menus;
    QRect area;            // where the child windows are shown
    std::vector<Sub> subs; // bottom first
    std::vector<Text> texts;

    const Top* main(const std::string& cls = "QMainWindow") const {
        for (const Top& t : tops)
            if (t.cls == cls) return &t;
        return nullptr;
    }
    // A window besides the main windows (a dialog, a message box).
    const Top* dialog() const {
        for (const Top& t : tops)
            if (t.cls != "QMainWindow" && t.cls != "MainWindow" && t.rect.width() > 1) return &t;
        return nullptr;
    }
    const Sub* sub(int unit) const {
        for (const Sub& s : subs)
            if (s.unit == unit) return &s;
        return nullptr;
    }
};

inline QRect rect_of(std::istringstream& in) {
    int x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    return QRect(x, y, w, h);
}

inline std::string after_bar(const std::string& line) {
    const size_t at = line.find(" | ");
    return at == std::string::npos ? std::string() : line.substr(at + 3);
}

inline Places read_places(const std::string& path) {
    Places p;
    std::ifstream f(path);
    if (!f) return p;
    p.read = true;
    for (std::string line; std::getline(f, line);) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "wait") {
            in >> p.wait >> p.prompts;
        } else if (kind == "focus") {
            std::getline(in, p.focus);
        } else if (kind == "top") {
            Top t;
            t.rect = rect_of(in);
            in >> t.active >> t.modal >> t.cls >> t.name;
            t.title = after_bar(line);
            p.tops.push_back(t);
        } else if (kind == "bar") {
            BarItem b;
            b.rect = rect_of(in);
            in >> b.enabled;
            b.text = after_bar(line);
            p.bar.push_back(b);
        } else if (kind == "menu") {
            Menu m;
            m.rect = rect_of(in);
            in >> m.name;
            m.title = after_bar(line);
            p.menus.push_back(m);
        } else if (kind == "item" && !p.menus.empty()) {
            Item i;
            i.rect = rect_of(in);
            in >> i.enabled >> i.active >> i.kind;
            i.text = after_bar(line);
            p.menus.back().items.push_back(i);
        } else if (kind == "area") {
            p.area = rect_of(in);
        } else if (kind == "sub") {
            Sub s;
            s.frame = rect_of(in);
            s.view = rect_of(in);
            s.canvas = rect_of(in);
            std::string blank;
            in >> blank >> s.active >> s.unit >> s.picture >> s.cell;
            s.blank = unsigned(std::stoul(blank.empty() ? "0" : blank, nullptr, 16));
            s.title = after_bar(line);
            p.subs.push_back(s);
        } else if (kind == "text") {
            Text t;
            in >> t.unit;
            t.rect = rect_of(in);
            in >> t.role;
            p.texts.push_back(t);
        }
    }
    return p;
}

// What of a child window shows: its viewport less what the windows in front of it cover and what
// lies beyond the frame's work area (the part of the screen given).
inline std::vector<QRect> shown_parts(const Places& p, size_t sub, const QRect& within) {
    std::vector<QRect> parts{p.subs[sub].view & within};
    for (size_t above = sub + 1; above < p.subs.size(); ++above) {
        const QRect cover = p.subs[above].frame;
        std::vector<QRect> next;
        for (const QRect& r : parts) {
            if (!r.intersects(cover)) {
                next.push_back(r);
                continue;
            }
            const QRect c = r & cover;
            if (c.top() > r.top()) next.emplace_back(QPoint(r.left(), r.top()), QPoint(r.right(), c.top() - 1));
            if (c.bottom() < r.bottom())
                next.emplace_back(QPoint(r.left(), c.bottom() + 1), QPoint(r.right(), r.bottom()));
            if (c.left() > r.left())
                next.emplace_back(QPoint(r.left(), c.top()), QPoint(c.left() - 1, c.bottom()));
            if (c.right() < r.right())
                next.emplace_back(QPoint(c.right() + 1, c.top()), QPoint(r.right(), c.bottom()));
        }
        parts = std::move(next);
    }
    std::vector<QRect> out;
    for (const QRect& r : parts)
        if (r.width() > 0 && r.height() > 0) out.push_back(r);
    return out;
}

} // namespace korvid::test::places
