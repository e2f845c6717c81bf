// Keys, mouse events, menu picks and dialog answers for the program thread, typed or scripted.
#include "platform/winshell/input_script.hpp"
#include "platform/winshell/shell_state.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <utility>

namespace korvid::winshell {

using namespace detail;

namespace {

struct RealMouse {
    int unit, x, y, keystate;
    bool move;
};

struct Input {
    std::mutex mu;
    std::condition_variable cv;
    bool scripted = false;
    bool closed = false;    // the frame window was closed
    bool no_source = false; // no display and no script
    std::deque<ScriptEvent> script;
    size_t key_pos = 0;
    std::deque<unsigned char> keys;
    std::deque<RealMouse> mouse;
    std::deque<uint64_t> picks;
    int mouse_mask = 0; // the mask of a mouse wait in progress, else 0
    bool mouse_cancelled = false; // Esc pressed during that wait
    bool in_pick = false;
    std::string program_keys;  // taken for a running program since it started
    int program_keys_line = 0; // the script line of the first of them
    // What the program thread waits for now: what a person sees as the prompt, a question,
    // a pick of the mouse, or nothing (it works).
    std::atomic<InputWait> waiting{InputWait::None};
    std::atomic<uint64_t> prompts{0}; // waits at the prompt begun
};

Input& in() {
    static Input s;
    return s;
}

// The wait of the program thread, for as long as it lasts.
struct Waiting {
    explicit Waiting(InputWait w) : was(in().waiting.exchange(w)) {
        if (w == InputWait::Prompt) ++in().prompts;
    }
    ~Waiting() { in().waiting = was; }
    InputWait was;
};

void warn(const ScriptEvent& ev, const char* what) {
    std::fprintf(stderr, "KORVID_INPUT line %d: %s\n", ev.line, what);
}

const char* kind_name(ScriptEvent::Kind k) {
    switch (k) {
    case ScriptEvent::Keys:
        return "keys";
    case ScriptEvent::Click:
        return "a click";
    case ScriptEvent::Menu:
        return "a menu pick";
    case ScriptEvent::Dialog:
        return "dialog answers";
    }
    return "";
}

bool exhausted(const Input& s) { return s.scripted ? s.script.empty() : (s.closed || s.no_source); }

std::function<void()>& wait_hook() {
    static std::function<void()> hook;
    return hook;
}

// The next key byte, or (allow_pick) a menu pick to run: then returns -1 with cb and checked
// set. Scripted input the program cannot take while it reads a key (a click, dialog answers, a
// pick while picks cannot run) is skipped with a warning, as the real window would ignore it.
int next_byte(std::unique_lock<std::mutex>& lk, bool allow_pick, MenuCallback& cb, bool& checked) {
    Input& s = in();
    for (;;) {
        if (s.scripted) {
            if (s.script.empty()) return 27;
            ScriptEvent& ev = s.script.front();
            if (ev.kind == ScriptEvent::Keys) {
                int b = static_cast<unsigned char>(ev.bytes[s.key_pos++]);
                if (s.key_pos >= ev.bytes.size()) {
                    s.script.pop_front();
                    s.key_pos = 0;
                }
                return b;
            }
            ScriptEvent e = std::move(ev);
            s.script.pop_front();
            if (e.kind != ScriptEvent::Menu) {
                warn(e, e.kind == ScriptEvent::Click
                            ? "a click while the program reads a key: skipped"
                            : "dialog answers while no dialog is open: skipped");
                continue;
            }
            if (!allow_pick) {
                warn(e, "a menu pick while a menu command runs or keys are read directly: skipped");
                continue;
            }
            bool enabled = false;
            uint64_t id = 0;
            for (const auto& [menu, item] : e.menu_readings)
                if ((id = menu_find(menu, item, enabled)) != 0) break;
            if (!id)
                warn(e, "no such menu item: skipped");
            else if (!enabled)
                warn(e, "the menu item is greyed: skipped");
            else if (menu_callback(id, cb, checked))
                return -1;
            continue;
        }
        if (allow_pick && !s.picks.empty()) {
            uint64_t id = s.picks.front();
            s.picks.pop_front();
            if (menu_callback(id, cb, checked)) return -1;
            continue;
        }
        if (!s.keys.empty()) {
            int b = s.keys.front();
            s.keys.pop_front();
            return b;
        }
        if (exhausted(s)) return 27;
        s.cv.wait(lk);
    }
}

// The key code of a first byte and, for 0, the byte after it (read by next()).
template <class Next> Key decode(int first, Next&& next) {
    Key k;
    k.ch = static_cast<unsigned char>(first);
    k.code = first;
    int second = 0;
    if (first == 0) {
        second = next();
        k.ch = static_cast<unsigned char>(second);
    }
    if (k.code <= 31) k.code = std::max(k.code, second) + 200;
    return k;
}

MouseEvent finish_mouse(int unit, int x, int y, int keystate, bool cancelled) {
    MouseEvent m;
    m.unit = unit;
    m.x = x;
    m.y = y;
    m.keystate = keystate;
    m.cancelled = cancelled;
    std::lock_guard lk(state().mu);
    if (Window* w = window(unit)) {
        PointD p = world_point(*w, x - w->viewport.left(), y - w->viewport.top());
        m.wx = p.x;
        m.wy = p.y;
    }
    return m;
}

bool button_in_mask(int keystate, int mask) {
    return ((keystate & 1) && (mask & kLeftDown)) || ((keystate & 2) && (mask & kRightDown));
}

} // namespace

namespace detail {

void input_reset(bool scripted, const std::string& script_text, bool interactive) {
    Input& s = in();
    std::lock_guard lk(s.mu);
    s.script.clear();
    s.key_pos = 0;
    s.keys.clear();
    s.mouse.clear();
    s.picks.clear();
    s.mouse_mask = 0;
    s.in_pick = false;
    s.program_keys.clear();
    s.closed = false;
    s.scripted = scripted;
    s.no_source = !scripted && !interactive;
    if (scripted) {
        std::vector<std::string> errors;
        for (ScriptEvent& e : parse_script(script_text, errors)) s.script.push_back(std::move(e));
        for (const std::string& e : errors) std::fprintf(stderr, "KORVID_INPUT %s\n", e.c_str());
    }
}

void push_key_bytes(const std::string& bytes) {
    Input& s = in();
    std::lock_guard lk(s.mu);
    if (s.scripted) return;
    // Esc while the program waits for a click cancels the wait, as a right click ends a pick:
    // the keys are not the wait's, and a person given the mouse to pick with may well want out.
    if (s.mouse_mask != 0 && bytes == "\x1b") {
        s.mouse_cancelled = true;
        s.cv.notify_all();
        return;
    }
    for (char c : bytes) s.keys.push_back(static_cast<unsigned char>(c));
    s.cv.notify_all();
}

void push_click(int unit, int x, int y, int keystate) {
    Input& s = in();
    std::lock_guard lk(s.mu);
    if (s.scripted || !button_in_mask(keystate, s.mouse_mask)) return;
    s.mouse.push_back({unit, x, y, keystate, false});
    s.cv.notify_all();
}

void push_move(int unit, int x, int y, int keystate) {
    Input& s = in();
    std::lock_guard lk(s.mu);
    if (s.scripted || !(s.mouse_mask & kMouseMove)) return;
    if (!s.mouse.empty() && s.mouse.back().move) s.mouse.pop_back();
    s.mouse.push_back({unit, x, y, keystate, true});
    s.cv.notify_all();
}

void push_pick(uint64_t item_id) {
    Input& s = in();
    std::lock_guard lk(s.mu);
    if (s.scripted) return;
    s.picks.push_back(item_id);
    s.cv.notify_all();
}

void input_closing() {
    Input& s = in();
    std::lock_guard lk(s.mu);
    s.closed = true;
    s.script.clear();
    s.cv.notify_all();
}

bool input_wants_moves() {
    Input& s = in();
    std::lock_guard lk(s.mu);
    return s.mouse_mask & kMouseMove;
}

InputWait input_wait(uint64_t* prompts) {
    if (prompts) *prompts = in().prompts.load();
    return in().waiting.load();
}

} // namespace detail

void set_wait_hook(std::function<void()> hook) { wait_hook() = std::move(hook); }

void detail::before_wait() {
    if (wait_hook() && on_program_thread()) wait_hook()();
}

int read_char() {
    before_wait();
    std::unique_lock lk(in().mu);
    const Waiting waiting(InputWait::Key);
    MenuCallback cb;
    bool checked = false;
    return next_byte(lk, false, cb, checked);
}

bool peek_char() {
    Input& s = in();
    std::lock_guard lk(s.mu);
    return !s.scripted && !s.keys.empty();
}

Key read_key() {
    before_wait();
    std::unique_lock lk(in().mu);
    const Waiting waiting(InputWait::Key);
    MenuCallback cb;
    bool checked = false;
    auto next = [&] { return next_byte(lk, false, cb, checked); };
    return decode(next(), next);
}

bool peek_key() { return peek_char(); }

Key read_key_or_menu() {
    before_wait();
    std::unique_lock lk(in().mu);
    MenuCallback cb;
    bool checked = false;
    int first;
    {
        const Waiting waiting(in().in_pick ? InputWait::Key : InputWait::Prompt);
        first = next_byte(lk, !in().in_pick, cb, checked);
        if (first >= 0) {
            auto next = [&] { return next_byte(lk, false, cb, checked); };
            return decode(first, next);
        }
    }
    in().in_pick = true;
    lk.unlock();
    struct Reset {
        ~Reset() {
            std::lock_guard g(in().mu);
            in().in_pick = false;
        }
    } reset;
    if (cb) cb(checked);
    return Key{' ', kMenuEnded};
}

MouseEvent wait_mouse(int mask) {
    before_wait();
    const int unit = active();
    Input& s = in();
    std::unique_lock lk(s.mu);
    if (s.scripted) {
        for (;;) {
            if (s.script.empty()) break;
            ScriptEvent& ev = s.script.front();
            if (ev.kind != ScriptEvent::Click) {
                // Not consumed: the keys, pick or answers come next for whatever reads them.
                std::string what =
                    std::string("the program waits for a click but the next input is ") +
                    kind_name(ev.kind) + ": the wait is cancelled";
                warn(ev, what.c_str());
                break;
            }
            ScriptEvent e = ev;
            s.script.pop_front();
            if (e.unit != unit) {
                warn(e, ("a click for another window than the active one (" + std::to_string(unit) +
                         "): skipped")
                            .c_str());
                continue;
            }
            if (!button_in_mask(e.keystate, mask)) {
                warn(e, "a click of a button the program does not wait for: skipped");
                continue;
            }
            lk.unlock();
            return finish_mouse(e.unit, e.x, e.y, e.keystate, false);
        }
        lk.unlock();
        return finish_mouse(unit, 0, 0, 2, true);
    }
    s.mouse_mask = mask;
    s.mouse_cancelled = false;
    const Waiting waiting(InputWait::Mouse);
    for (;;) {
        if (s.mouse_cancelled) break;
        while (!s.mouse.empty()) {
            RealMouse m = s.mouse.front();
            s.mouse.pop_front();
            if (m.unit != unit) continue;
            if (m.move ? !(mask & kMouseMove) : !button_in_mask(m.keystate, mask)) continue;
            s.mouse_mask = 0;
            lk.unlock();
            return finish_mouse(m.unit, m.x, m.y, m.keystate, false);
        }
        if (exhausted(s)) break;
        s.cv.wait(lk);
    }
    s.mouse_mask = 0;
    s.mouse_cancelled = false;
    lk.unlock();
    return finish_mouse(unit, 0, 0, 2, true);
}

std::string take_program_keys() {
    Input& s = in();
    std::lock_guard lk(s.mu);
    std::string keys;
    if (!s.scripted) {
        keys.assign(s.keys.begin(), s.keys.end());
        s.keys.clear();
    } else {
        // A "line" is typed for this program's own prompt after the run: it and all after it
        // wait.
        while (!s.script.empty() && s.script.front().kind == ScriptEvent::Keys &&
               !s.script.front().typed_line) {
            if (s.program_keys.empty() && keys.empty()) s.program_keys_line = s.script.front().line;
            keys += s.script.front().bytes.substr(s.key_pos);
            s.key_pos = 0;
            s.script.pop_front();
        }
    }
    s.program_keys += keys;
    return keys;
}

void give_back_program_keys(const std::string& unread) {
    Input& s = in();
    std::lock_guard lk(s.mu);
    const std::string taken = std::exchange(s.program_keys, std::string());
    if (unread.empty() || unread.size() > taken.size() || s.closed) return;
    // The program may have read the first byte of a two-byte key: the rest of that key is no
    // key of ours.
    const size_t read = taken.size() - unread.size();
    size_t key = 0;
    while (key < read) key += taken[key] == '\0' && key + 1 < taken.size() ? 2 : 1;
    const std::string back = unread.substr(key - read);
    if (back.empty()) return;
    if (s.scripted) {
        ScriptEvent ev;
        ev.kind = ScriptEvent::Keys;
        ev.line = s.program_keys_line;
        ev.bytes = back;
        s.script.push_front(std::move(ev));
        s.key_pos = 0;
    } else {
        s.keys.insert(s.keys.begin(), back.begin(), back.end());
    }
    s.cv.notify_all();
}

bool input_scripted() {
    std::lock_guard lk(in().mu);
    return in().scripted;
}

bool input_exhausted() {
    std::lock_guard lk(in().mu);
    return exhausted(in());
}

std::optional<std::string> take_dialog_answer() {
    Input& s = in();
    std::lock_guard lk(s.mu);
    if (!s.scripted || s.script.empty() || s.script.front().kind != ScriptEvent::Dialog)
        return std::nullopt;
    std::string a = std::move(s.script.front().answers);
    s.script.pop_front();
    return a;
}

} // namespace korvid::winshell
