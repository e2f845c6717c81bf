// The window library's menu operations over the window shell's menu bar. The shell appends top
// menus only, so the bar is mirrored here and a top-level insert re-appends the menus after it.
#include "menus/menu_port.hpp"

#include "menus/library_menus.hpp"

#include "cmdline/command_items.hpp"
#include "graphics/primitives.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/print.hpp"
#include "platform/winshell/winshell.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvid::menus {
namespace ws = korvid::winshell;

namespace {

struct MirrorItem {
    std::string text;
    int32_t flags = kEnabled;
    MenuRoutine routine;
    std::optional<ws::ShellAction> action; // the window shell's own command
};

struct MirrorMenu {
    std::string text;
    int32_t flags = kEnabled;
    std::vector<MirrorItem> items;
};

bool enabled(int32_t flags) { return (flags & kGreyed) == 0; }

ws::MenuCallback callback_of(const MenuRoutine& routine) {
    return [routine](bool checked) {
        bool flag = checked;
        if (routine) routine(flag);
    };
}

// Prints the active window (the library's "Print"); without a printer into a PDF file beside
// the model files, and says where.
void print_active_window(bool&) {
    const int unit = ws::active();
    if (unit <= 0) return;
    const ws::Printed p = ws::print_window(unit, "WINDOW" + std::to_string(unit) + ".PDF");
    if (!p.ok)
        console_line(" Window not printed" + (p.where.empty() ? "" : ": " + p.where));
    else if (p.to_pdf)
        console_line(" No printer: window printed into " + p.where);
    else
        console_line(" Window printed on " + p.where);
}

// Saves the window the last picture was drawn in beside the model files (the library's "Save"):
// the console has the focus and is the active window while the user reads a graph. Before any
// picture, the active window.
void save_active_window(bool&) {
    const int drawn = graphics::picture_unit();
    const int unit = drawn > 0 && ws::window_open(drawn) ? drawn : ws::active();
    if (unit <= 0) return;
    const std::string name = "WINDOW" + std::to_string(unit) + ".BMP";
    if (ws::save_window_image(unit, name)) console_line(" Window saved as " + name);
}

class WinshellPort final : public MenuPort {
  public:
    bool APPENDMENUQQ(int32_t menu, int32_t flags, std::string_view text,
                      MenuRoutine routine) override {
        MirrorMenu* m = at(menu);
        if (!m) return false;
        m->items.push_back({std::string(text), flags, std::move(routine)});
        return put_item(menu, m->items.back()) > 0;
    }

    bool INSERTMENUQQ(int32_t menu, int32_t item, int32_t flags, std::string_view text,
                      MenuRoutine routine) override {
        if (item == 0) {
            if (menu < 1 || size_t(menu) > bar_.size() + 1) return false;
            bar_.insert(bar_.begin() + (menu - 1), MirrorMenu{std::string(text), flags, {}});
            resync_from(menu);
            return true;
        }
        MirrorMenu* m = at(menu);
        if (!m || item < 1 || size_t(item) > m->items.size() + 1) return false;
        MirrorItem it{std::string(text), flags, std::move(routine)};
        const bool sep = (flags & kSeparator) != 0;
        if (!ws::menu_insert_item(menu, item, sep ? "" : it.text, callback_of(it.routine)))
            return false;
        ws::menu_set_enabled(menu, item, enabled(flags));
        m->items.insert(m->items.begin() + (item - 1), std::move(it));
        return true;
    }

    bool DELETEMENUQQ(int32_t menu, int32_t item) override {
        MirrorMenu* m = at(menu);
        if (!m) return false;
        if (item == 0) {
            bar_.erase(bar_.begin() + (menu - 1));
            return ws::menu_remove(menu, 0);
        }
        if (item < 1 || size_t(item) > m->items.size()) return false;
        m->items.erase(m->items.begin() + (item - 1));
        return ws::menu_remove(menu, item);
    }

    bool MODIFYMENUFLAGSQQ(int32_t menu, int32_t item, int32_t flags) override {
        MirrorMenu* m = at(menu);
        if (!m) return false;
        if (item == 0) {
            m->flags = flags;
        } else {
            if (item < 1 || size_t(item) > m->items.size()) return false;
            // A separator stays a line whatever its flags become.
            int32_t& f = m->items[size_t(item - 1)].flags;
            f = flags | (f & kSeparator);
        }
        return ws::menu_set_enabled(menu, item, enabled(flags));
    }

    bool MODIFYMENUSTRINGQQ(int32_t menu, int32_t item, std::string_view text) override {
        MirrorMenu* m = at(menu);
        if (!m) return false;
        if (item == 0) {
            m->text = text;
        } else {
            if (item < 1 || size_t(item) > m->items.size()) return false;
            m->items[size_t(item - 1)].text = text;
        }
        return ws::menu_set_text(menu, item, text);
    }

    void ensure_library_menus() override {
        bar_.clear();
        ws::menu_clear();
        for (std::string_view title : {"&File", "&Edit", "&View", "&State", "&Window", "&Help"})
            bar_.push_back(MirrorMenu{std::string(title), kEnabled, {}});
        // The library prints and saves the active window.
        bar_[0].items.push_back({"&Print", kEnabled, print_active_window});
        bar_[0].items.push_back({"&Save", kEnabled, save_active_window});
        const std::pair<int, std::vector<LibraryItem>> own[] = {{2, edit_menu_items()},
                                                                {4, state_menu_items()},
                                                                {5, window_menu_items()},
                                                                {6, help_menu_items()}};
        for (const auto& [menu, items] : own)
            for (const LibraryItem& i : items)
                bar_[size_t(menu - 1)].items.push_back(
                    {i.text, i.text.empty() ? kSeparator : kEnabled, i.routine, i.action});
        resync_from(1);
    }

    bool pick(int32_t menu, int32_t item) {
        MirrorMenu* m = at(menu);
        if (!m || item < 1 || size_t(item) > m->items.size() || !enabled(m->flags)) return false;
        const MirrorItem& it = m->items[size_t(item - 1)];
        if (!enabled(it.flags) || (it.flags & kSeparator) || !it.routine) return false;
        const MenuRoutine routine = it.routine; // the routine may change the bar
        bool flag = false;
        routine(flag);
        return true;
    }

  private:
    MirrorMenu* at(int32_t menu) {
        return menu >= 1 && size_t(menu) <= bar_.size() ? &bar_[size_t(menu - 1)] : nullptr;
    }

    int put_item(int32_t menu, const MirrorItem& it) {
        const bool sep = (it.flags & kSeparator) != 0;
        const int n = it.action
                          ? ws::menu_append_action(menu, it.text, *it.action)
                          : ws::menu_append_item(menu, sep ? "" : it.text, callback_of(it.routine));
        if (n > 0 && !enabled(it.flags)) ws::menu_set_enabled(menu, n, false);
        return n;
    }

    // The shell's bar from position p on is rebuilt from the mirror.
    void resync_from(int32_t p) {
        while (ws::menu_count() >= p) ws::menu_remove(p, 0);
        for (size_t i = size_t(p - 1); i < bar_.size(); ++i) {
            const int pos = ws::menu_append(bar_[i].text);
            if (!enabled(bar_[i].flags)) ws::menu_set_enabled(pos, 0, false);
            for (const MirrorItem& it : bar_[i].items) put_item(pos, it);
        }
    }

    std::vector<MirrorMenu> bar_;
};

WinshellPort& shell_port() {
    static WinshellPort p;
    return p;
}

MenuPort* g_port = nullptr;

} // namespace

MenuPort& winshell_menu_port() { return shell_port(); }

MenuPort& menu_port() { return g_port ? *g_port : shell_port(); }

void set_menu_port(MenuPort* port) { g_port = port; }

bool pick_menu_item(int32_t menu, int32_t item) { return shell_port().pick(menu, item); }

} // namespace korvid::menus
