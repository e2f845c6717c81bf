// Scripted input: parsing of the KORVID_INPUT lines (line, key, click, menu, dialog).
#include "platform/winshell/input_script.hpp"

#include <cctype>
#include <charconv>
#include <sstream>
#include <utility>

namespace korvid::winshell::detail {

namespace {

// The cast matters: toupper is undefined for negative values, which bytes above 127 become where
// char is signed.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return is dropped only at the end, where a file with CRLF line ends leaves it.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A text in double quotes loses them (a quote inside is written twice); any other stays.
std::string unquoted(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::string(s);
    std::string out;
    // Stops before the closing quote. Of a doubled quote the first is kept and the second skipped,
    // so "a""b" gives a"b.
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        out += s[i];
        if (s[i] == '"' && s[i + 1] == '"') ++i;
    }
    return out;
}

// The readings of "<menu>/<item>": a quoted menu title ends at its closing quote and is followed
// by the slash; otherwise each slash splits the text once.
std::vector<std::pair<std::string, std::string>> menu_readings(std::string_view r) {
    // Without quotes the split is ambiguous, so File/Open/Recent yields both File with Open/Recent
    // and File/Open with Recent, in that order. The reader of the script tries them in turn
    // against the menus that exist by then. An empty result means the text is malformed.
    std::vector<std::pair<std::string, std::string>> out;
    auto add = [&](std::string_view menu, std::string_view item) {
        menu = trim(menu);
        item = trim(item);
        // A reading with an empty side is dropped, so "File/" yields nothing.
        if (!menu.empty() && !item.empty()) out.emplace_back(unquoted(menu), unquoted(item));
    };
    if (!r.empty() && r.front() == '"') {
        size_t close = 1;
        // Looks for the closing quote, stepping over doubled ones, which belong to the title.
        while ((close = r.find('"', close)) != std::string_view::npos && close + 1 < r.size() &&
               r[close + 1] == '"')
            close += 2;
        if (close == std::string_view::npos) return out;
        const std::string_view rest = trim(r.substr(close + 1));
        if (!rest.empty() && rest.front() == '/') add(r.substr(0, close + 1), rest.substr(1));
        return out;
    }
    for (size_t slash = r.find('/'); slash != std::string_view::npos;
         slash = r.find('/', slash + 1))
        add(r.substr(0, slash), r.substr(slash + 1));
    return out;
}

// The whole text must be a number in range: "12x", "+5" and an empty text all fail. v may have
// been written even then, so it counts only when the result is true.
bool to_int(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

// Gives the one or two bytes the program reads for a key: a plain key is its own byte, an extended
// one is 0 followed by a second byte. An empty result means the name is unknown.
std::string key_bytes(std::string_view name) {
    // Tested before upper-casing, so "a" and "A" remain different keys and "F" alone is the
    // letter.
    if (name.size() == 1) return std::string(name);
    const std::string n = upper(name);
    struct Named {
        const char* name;
        char first, second;
    };
    // A first byte of 0 marks an extended key and makes the second one count. F11 and F12 are
    // listed because their codes do not follow on from F10's.
    static const Named keys[] = {{"ENTER", 13, 0},      {"ESC", 27, 0},       {"TAB", 9, 0},
                                 {"BACKSPACE", 8, 0},   {"SPACE", ' ', 0},    {"UP", 0, 72},
                                 {"DOWN", 0, 80},       {"LEFT", 0, 75},      {"RIGHT", 0, 77},
                                 {"HOME", 0, 71},       {"END", 0, 79},       {"PGUP", 0, 73},
                                 {"PGDN", 0, 81},       {"INS", 0, 82},       {"DEL", 0, 83},
                                 {"F11", 0, char(133)}, {"F12", 0, char(134)}};
    for (const Named& k : keys)
        if (n == k.name) return k.first ? std::string(1, k.first) : std::string{'\0', k.second};
    if (n.size() >= 2 && n[0] == 'F') {
        int f = 0;
        // F1 gives 59 and F10 gives 68. The braces build a string of two characters, the zero
        // included.
        if (to_int(n.substr(1), f) && f >= 1 && f <= 10) return std::string{'\0', char(58 + f)};
    }
    return {};
}

// Turns each line into at most one event, in order. A bad line adds a message to errors and is
// left out, while the lines after it are still parsed.
std::vector<ScriptEvent> parse_script(std::string_view text, std::vector<std::string>& errors) {
    std::vector<ScriptEvent> out;
    int number = 0;
    size_t start = 0;
    // With <= a text without a final newline, or an empty one, needs no special case: the last
    // pass sees an empty line at most, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines and # comments are skipped, so the numbers in messages match
        // the script as written.
        ++number;
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        size_t sp = line.find_first_of(" \t");
        const std::string verb = upper(line.substr(0, sp));
        std::string_view rest =
            sp == std::string_view::npos ? std::string_view{} : line.substr(sp + 1);
        auto fail = [&](const std::string& why) {
            errors.push_back("line " + std::to_string(number) + ": " + why + ": " +
                             std::string(line));
        };
        ScriptEvent ev;
        ev.line = number;
        if (verb == "LINE") {
            // The text as written after "line" and one blank: inner and trailing blanks are typed
            // too.
            std::string_view t = raw.substr(raw.find_first_not_of(" \t") + 4);
            // Only one blank is removed, so two blanks after the verb type one. A bare "line"
            // types just the Enter below.
            if (!t.empty()) t.remove_prefix(1);
            if (!t.empty() && t.back() == '\r') t.remove_suffix(1);
            ev.kind = ScriptEvent::Keys;
            // Sets these keys apart from those of "key": take_program_keys stops at the first such
            // event and leaves it in the queue.
            ev.typed_line = true;
            ev.bytes = std::string(t) + '\r';
        } else if (verb == "KEY") {
            std::string_view k = trim(rest);
            ev.kind = ScriptEvent::Keys;
            ev.bytes = key_bytes(k);
            // No Keys event may have empty bytes, because next_byte takes a byte from the front
            // event without checking its length.
            if (ev.bytes.empty()) {
                fail("unknown key");
                continue;
            }
        } else if (verb == "CLICK") {
            std::istringstream in{std::string(rest)};
            std::string a[3], w;
            in >> a[0] >> a[1] >> a[2];
            ev.kind = ScriptEvent::Click;
            // Missing words leave their strings empty, which to_int refuses, so too few numbers
            // end in the same message as wrong ones.
            if (!to_int(a[0], ev.unit) || !to_int(a[1], ev.x) || !to_int(a[2], ev.y) ||
                ev.unit < 1 || ev.unit > 40) {
                fail("expected click <unit 1..40> <x> <y> [left|right] [shift] [ctrl]");
                continue;
            }
            // The left button is assumed; if both are named the last one wins. "right shift" gives
            // 2 | 4 = 6, and button_in_mask looks only at bits 1 and 2.
            int button = 1, mods = 0;
            bool bad = false;
            while (in >> w) {
                const std::string u = upper(w);
                if (u == "LEFT")
                    button = 1;
                else if (u == "RIGHT")
                    button = 2;
                else if (u == "SHIFT")
                    mods |= 4;
                else if (u == "CTRL")
                    mods |= 8;
                else
                    bad = true;
            }
            if (bad) {
                fail("unknown click word");
                continue;
            }
            ev.keystate = button | mods;
        } else if (verb == "MENU") {
            // All readings are kept, since only the menus present when the pick is read can tell
            // which one is meant; menu and item hold just the first.
            ev.menu_readings = menu_readings(trim(rest));
            if (ev.menu_readings.empty()) {
                fail("expected menu <menu>/<item>");
                continue;
            }
            ev.kind = ScriptEvent::Menu;
            ev.menu = ev.menu_readings.front().first;
            ev.item = ev.menu_readings.front().second;
        } else if (verb == "DIALOG") {
            ev.kind = ScriptEvent::Dialog;
            ev.answers = std::string(trim(rest));
        } else {
            fail("unknown input");
            continue;
        }
        out.push_back(std::move(ev));
    }
    return out;
}

// Cuts at semicolons outside quotes: 1;"a;b"; gives 1, "a;b" with its quotes, and an empty last
// part. Empty parts are kept so that positions hold, and an empty text gives one empty part. The
// views point into text, which must outlive them.
std::vector<std::string_view> split_answers(std::string_view text) {
    std::vector<std::string_view> out;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A doubled quote flips this twice, so the text counts as quoted again after it.
        if (i < text.size() && text[i] == '"') quoted = !quoted;
        if (i == text.size() || (text[i] == ';' && !quoted)) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// Unquoted text is taken as it stands, without the blanks around it. The quoted flag lets a caller
// tell an explicit "" from an answer left blank. On false, value is unchanged.
bool answer_value(std::string_view v, std::string& value, bool& quoted) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!v.empty() && blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && blank(v.back())) v.remove_suffix(1);
    quoted = false;
    if (v.empty() || v.front() != '"') {
        value = std::string(v);
        return true;
    }
    std::string out;
    // Ends on the closing quote, or at v.size() if there is none. For "ab" it stops at 3 and 3 + 1
    // equals the size 4; with the closing quote missing it reaches 3, the size itself, and the
    // check below fails.
    size_t i = 1;
    for (; i < v.size(); ++i) {
        if (v[i] != '"') {
            out += v[i];
        } else if (i + 1 < v.size() && v[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            break;
        }
    }
    // v ends trimmed: only the closing quote may follow the text.
    if (i + 1 != v.size()) return false;
    value = std::move(out);
    quoted = true;
    return true;
}

} // namespace korvid::winshell::detail
