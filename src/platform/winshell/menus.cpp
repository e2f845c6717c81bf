// The menu bar as the program thread builds it; the GUI thread shows a copy of it.
#include "platform/winshell/shell_state.hpp"

#include <cctype>

namespace korvid::winshell {

using namespace detail;

namespace {

// The append and insert functions fill the first three fields by position, so their order matters.
// An empty text makes the item a separator, which cannot be picked.
struct Item {
    uint64_t id = 0;
    std::string text;
    MenuCallback callback;
    bool enabled = true, checked = false;
    int action = -1; // a ShellAction, else -1
};

struct Menu {
    std::string text;
    bool enabled = true;
    std::vector<Item> items;
};

// mu guards both the menus and the counter. Ids start at 1, leaving 0 for "not found" in
// menu_find, and are not used again, so an id still names the same item after positions have
// shifted.
struct Menus {
    std::mutex mu;
    std::vector<Menu> menus;
    uint64_t next_id = 1;
};

Menus& bar() {
    static Menus m;
    return m;
}

// Menu at a 1-based position, or nullptr (bar().mu held).
Menu* menu_at(int menu) {
    auto& v = bar().menus;
    return (menu >= 1 && size_t(menu) <= v.size()) ? &v[size_t(menu - 1)] : nullptr;
}

// The pointer leads into a vector: it holds only under the lock and until items or menus are added
// or removed. Item 0, which several callers use for the menu itself, gives nullptr here.
Item* item_at(int menu, int item) {
    Menu* m = menu_at(menu);
    return (m && item >= 1 && size_t(item) <= m->items.size()) ? &m->items[size_t(item - 1)]
                                                               : nullptr;
}

// Makes titles comparable: " &Save As" and "save as" both become "save as". Blanks inside the text
// stay.
std::string normal(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '&') out += char(std::tolower(static_cast<unsigned char>(c)));
    // For a text of blanks alone the search gives npos and everything is erased; the next line
    // then gets npos + 1, which is 0, and leaves the string empty.
    out.erase(0, out.find_first_not_of(" \t"));
    out.erase(out.find_last_not_of(" \t") + 1);
    return out;
}

// Runs a change under the lock and tells the GUI when it changed something.
template <class F> bool change(F&& f) {
    bool ok;
    {
        // The mutex is not recursive, so f must not call a function that locks it again, such as
        // menu_count.
        std::lock_guard lk(bar().mu);
        ok = f();
    }
    // Called after the lock is released, since the rebuild it may lead to takes the same lock in
    // menu_snapshot.
    if (ok) gui_menu_changed();
    return ok;
}

} // namespace

int menu_append(std::string_view text) {
    int pos = 0;
    change([&] {
        bar().menus.push_back(Menu{std::string(text), true, {}});
        pos = int(bar().menus.size());
        return true;
    });
    return pos;
}

int menu_append_item(int menu, std::string_view text, MenuCallback callback) {
    int pos = 0;
    change([&] {
        Menu* m = menu_at(menu);
        // A bad position leaves pos at 0, which the caller gets as failure, and the GUI is not
        // told.
        if (!m) return false;
        m->items.push_back(Item{bar().next_id++, std::string(text), std::move(callback)});
        pos = int(m->items.size());
        return true;
    });
    return pos;
}

int menu_append_action(int menu, std::string_view text, ShellAction action) {
    int pos = 0;
    change([&] {
        Menu* m = menu_at(menu);
        if (!m) return false;
        // A scripted pick arrives as an ordinary pick on the program thread.
        MenuCallback run = [action](bool) { run_on_gui([action] { gui_shell_action(action); }); };
        m->items.push_back(Item{bar().next_id++, std::string(text), std::move(run)});
        // With the action set, a click in the bar runs it directly on the GUI thread; the callback
        // serves picks that come by id.
        m->items.back().action = int(action);
        pos = int(m->items.size());
        return true;
    });
    return pos;
}

bool menu_insert_item(int menu, int item, std::string_view text, MenuCallback callback) {
    return change([&] {
        Menu* m = menu_at(menu);
        // One past the end is allowed: with three items, positions 1 to 4 are valid and 4 appends.
        if (!m || item < 1 || size_t(item) > m->items.size() + 1) return false;
        m->items.insert(m->items.begin() + (item - 1),
                        Item{bar().next_id++, std::string(text), std::move(callback)});
        return true;
    });
}

bool menu_remove(int menu, int item) {
    return change([&] {
        Menu* m = menu_at(menu);
        if (!m) return false;
        // Item 0 stands for the whole menu; the menus after it move down one position.
        if (item == 0) {
            bar().menus.erase(bar().menus.begin() + (menu - 1));
            return true;
        }
        if (!item_at(menu, item)) return false;
        m->items.erase(m->items.begin() + (item - 1));
        return true;
    });
}

// The menu's flag is kept apart from its items' flags, so enabling the menu again brings back each
// item's own state. Setting the value it already has still counts as a change.
bool menu_set_enabled(int menu, int item, bool enabled) {
    return change([&] {
        if (item == 0) {
            Menu* m = menu_at(menu);
            return m ? (m->enabled = enabled, true) : false;
        }
        Item* i = item_at(menu, item);
        return i ? (i->enabled = enabled, true) : false;
    });
}

bool menu_set_checked(int menu, int item, bool checked) {
    return change([&] {
        Item* i = item_at(menu, item);
        return i ? (i->checked = checked, true) : false;
    });
}

// An empty text turns an item into a separator, but its id and callback stay, so a later text
// makes it pickable again.
bool menu_set_text(int menu, int item, std::string_view text) {
    return change([&] {
        if (item == 0) {
            Menu* m = menu_at(menu);
            return m ? (m->text = std::string(text), true) : false;
        }
        Item* i = item_at(menu, item);
        return i ? (i->text = std::string(text), true) : false;
    });
}

// next_id runs on, so a pick still waiting from the old menus cannot match a new item.
void menu_clear() {
    change([] {
        bar().menus.clear();
        return true;
    });
}

int menu_count() {
    std::lock_guard lk(bar().mu);
    return int(bar().menus.size());
}

int menu_item_count(int menu) {
    std::lock_guard lk(bar().mu);
    Menu* m = menu_at(menu);
    return m ? int(m->items.size()) : 0;
}

std::string menu_text(int menu, int item) {
    std::lock_guard lk(bar().mu);
    if (item == 0) {
        Menu* m = menu_at(menu);
        return m ? m->text : std::string();
    }
    Item* i = item_at(menu, item);
    return i ? i->text : std::string();
}

// An item counts as enabled only when its menu is too.
bool menu_enabled(int menu, int item) {
    std::lock_guard lk(bar().mu);
    Menu* m = menu_at(menu);
    if (!m) return false;
    if (item == 0) return m->enabled;
    Item* i = item_at(menu, item);
    return i && i->enabled && m->enabled;
}

namespace detail {

// Copies everything but the callbacks, so the GUI thread can build its widgets without holding the
// lock. An item's flag is its own here, not joined with its menu's.
std::vector<MenuView> menu_snapshot() {
    std::lock_guard lk(bar().mu);
    std::vector<MenuView> out;
    for (const Menu& m : bar().menus) {
        MenuView v{m.text, m.enabled, {}};
        for (const Item& i : m.items)
            v.items.push_back({i.id, i.text, i.enabled, i.checked, i.action});
        out.push_back(std::move(v));
    }
    return out;
}

// The item may have been removed or disabled since it was picked, so its state is checked anew.
// The callback is copied out so that it can run without the lock and change the menus itself. On
// false, cb and checked are left untouched.
bool menu_callback(uint64_t id, MenuCallback& cb, bool& checked) {
    std::lock_guard lk(bar().mu);
    for (const Menu& m : bar().menus)
        for (const Item& i : m.items)
            if (i.id == id) {
                if (!i.enabled || !m.enabled || i.text.empty()) return false;
                cb = i.callback;
                checked = i.checked;
                return true;
            }
    return false;
}

// A disabled item is found too, with enabled telling the difference. If two menus share a title,
// the search goes on to the second when the first lacks the item. When 0 is returned, enabled is
// not set.
uint64_t menu_find(std::string_view menu_text, std::string_view item_text, bool& enabled) {
    const std::string mt = normal(menu_text), it = normal(item_text);
    std::lock_guard lk(bar().mu);
    for (const Menu& m : bar().menus) {
        if (normal(m.text) != mt) continue;
        for (const Item& i : m.items)
            if (!i.text.empty() && normal(i.text) == it) {
                enabled = m.enabled && i.enabled;
                return i.id;
            }
    }
    return 0;
}

} // namespace detail

} // namespace korvid::winshell
