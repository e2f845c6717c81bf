// The key ring of the console and the key routine of the user interface.
//
// The window layer already collects typed keys on the GUI thread and runs menu picks inside its
// key wait, so no reader thread of our own is needed: keys that the layer holds are moved into
// the ring whenever the program thread looks (a peek or a read), which keeps the ring's limit
// and order, and an empty ring waits in the layer's blocking read instead of polling.
#include "shell/keyboard.hpp"

#include "platform/winshell/winshell.hpp"
#include "shell/shell_flags.hpp"

#include <array>
#include <mutex>
#include <utility>

namespace korvid::shell {

namespace ws = korvid::winshell;

ShellFlags& shell_flags() {
    static ShellFlags flags;
    return flags;
}

namespace {

constexpr int kSlots = 256;

struct Ring {
    std::mutex mu;
    int32_t unit = 10;
    std::array<unsigned char, kSlots> slot{};
    int head = 0; // slot of the newest key
    int tail = 0; // slot before the oldest key
    bool started = false;
    std::function<void(int, int)> beep;
};

Ring& ring() {
    static Ring r;
    return r;
}

int waiting(const Ring& r) { return (r.head - r.tail + kSlots) % kSlots; }

void ring_beep() {
    Ring& r = ring();
    std::function<void(int, int)> beep;
    {
        std::lock_guard lk(r.mu);
        beep = r.beep;
    }
    if (beep)
        beep(4000, 500);
    else
        ws::beep(4000, 500);
}

// Moves every key the layer holds into the ring. A two-character key is kept whole or dropped
// whole, so a full ring never leaves half a key behind. The beep for dropped keys sounds after
// the lock is left, once per look: the reader of the ring never waits for it.
void take_typed_keys() {
    Ring& r = ring();
    int dropped = 0;
    {
        std::lock_guard lk(r.mu);
        if (!r.started) return;
        while (ws::peek_char()) {
            unsigned char key[2];
            int n = 0;
            key[n++] = static_cast<unsigned char>(ws::read_char());
            if (key[0] == 0 && ws::peek_char())
                key[n++] = static_cast<unsigned char>(ws::read_char());
            if (waiting(r) + n > kSlots - 1) {
                ++dropped;
                continue;
            }
            for (int i = 0; i < n; ++i) {
                r.head = (r.head + 1) % kSlots;
                r.slot[r.head] = key[i];
            }
        }
    }
    if (dropped > 0) ring_beep();
}

// The oldest character of the ring; false when it is empty.
bool take_char(unsigned char& c) {
    Ring& r = ring();
    std::lock_guard lk(r.mu);
    if (r.head == r.tail) return false;
    r.tail = (r.tail + 1) % kSlots;
    c = r.slot[r.tail];
    return true;
}

// The console takes the keys: it gets the focus before each read, while output stays in the
// window the caller made active.
void focus_reader_window() {
    int32_t unit;
    {
        std::lock_guard lk(ring().mu);
        unit = ring().unit;
    }
    if (ws::focus() == unit || !ws::window_open(unit)) return;
    const int was_active = ws::active();
    ws::set_focus(unit);
    if (was_active != 0 && was_active != unit) ws::set_active(was_active);
}

std::function<void()>& quiet_pick_listener() {
    static std::function<void()> listener;
    return listener;
}

// A pick ran in the wait; unless it ended the wait (its epilogue raised MenuDone), the reader
// hears of it.
void after_pick() {
    if (shell_flags().MenuDone) return;
    if (const std::function<void()> listener = quiet_pick_listener()) listener();
}

void give(const ws::Key& k, char& C, int32_t& K) {
    C = static_cast<char>(k.ch);
    K = k.code;
}

// Keys straight from the layer. A menu pick that runs in the wait (start mode K) does not end
// it: its epilogue asks for Enter, which does.
void direct_key(char& C, int32_t& K) {
    for (;;) {
        const ws::Key k = ws::read_key_or_menu();
        if (k.code != ws::kMenuEnded) return give(k, C, K);
        after_pick();
        if (shell_flags().MenuDone.exchange(false)) return give(ws::Key{' ', kKeyMenuEnded}, C, K);
    }
}

} // namespace

void PEEKSTART(int32_t unit) {
    Ring& r = ring();
    std::lock_guard lk(r.mu);
    r.unit = unit;
    r.head = r.tail = 0;
    r.started = true;
}

bool USERPEEKCHAR() {
    take_typed_keys();
    Ring& r = ring();
    std::lock_guard lk(r.mu);
    return r.started && r.head != r.tail;
}

void USERGETCHAR(char& C, int32_t) {
    C = ' ';
    {
        std::lock_guard lk(ring().mu);
        if (!ring().started) return;
    }
    take_typed_keys();
    unsigned char c;
    if (take_char(c))
        C = static_cast<char>(c);
    else
        ring_beep();
}

void GCU(char& C, int32_t, int32_t& K) {
    ShellFlags& f = shell_flags();
    bool started;
    {
        std::lock_guard lk(ring().mu);
        started = ring().started;
    }
    if (f.MenuInterrupt || f.NoKeyboardThread || !started) return direct_key(C, K);
    for (;;) {
        focus_reader_window();
        take_typed_keys();
        unsigned char c1;
        if (take_char(c1)) {
            C = static_cast<char>(c1);
            K = c1;
            int32_t second = 0;
            unsigned char c2;
            if (c1 == 0 && take_char(c2)) {
                C = static_cast<char>(c2);
                second = c2;
            }
            if (K <= 31) K = std::max(second, K) + 200;
            return;
        }
        if (f.MenuDone.exchange(false)) return give(ws::Key{' ', kKeyMenuEnded}, C, K);
        // Nothing typed ahead: wait in the layer, where a menu pick may run (its epilogue
        // raises MenuDone, seen on the next turn) and where exhausted input gives Esc.
        const ws::Key k = ws::read_key_or_menu();
        if (k.code != ws::kMenuEnded) return give(k, C, K);
        after_pick();
    }
}

std::function<void()> set_quiet_pick_listener(std::function<void()> listener) {
    return std::exchange(quiet_pick_listener(), std::move(listener));
}

namespace testing {

void reset_keyboard() {
    Ring& r = ring();
    std::lock_guard lk(r.mu);
    r.head = r.tail = 0;
    r.started = false;
    r.unit = 10;
}

void set_ring_beep(std::function<void(int, int)> beep) {
    std::lock_guard lk(ring().mu);
    ring().beep = std::move(beep);
}

} // namespace testing

} // namespace korvid::shell
