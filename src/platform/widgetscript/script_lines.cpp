// Parsing the KORVID_INPUT lines of a widget program.
#include "platform/widgetscript/script_lines.hpp"

#include "platform/winshell/input_script.hpp"

#include <cctype>
#include <charconv>
#include <sstream>

namespace korvid::widgetscript {

namespace {

// Turns the text of a script into steps, and the text of a dialog answer line into named answers.
// parseScript walks the text line by line, reads the forms special to widget programs with the
// helpers above it, and hands the remaining lines to the window shell's parser, whose events it
// translates into the same steps. A Dialog step carries its answers as plain text, the form
// parseAnswers takes. Helpers report failure by returning false, and the two parsers then add a
// message to `errors` and go on with the next line or answer. Nothing is kept between calls.
std::string upper(std::string_view s) {
    std::string out(s);
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Succeeds only when the whole trimmed text is a number: "-5" passes, "+5" and "12px" do not. On
// "12px" `v` has already become 12 when false is returned, so callers must drop the target after a
// failure.
bool toInt(std::string_view s, int& v) {
    s = trim(s);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Empty text is not a number here, which sends a bare "click" to parseNamedClick and its message
// about the expected form.
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The window shell's key bytes back as keys: characters, and 0 followed by a scan code.
std::vector<ScriptKey> keysOfBytes(const std::string& bytes) {
    struct Scan {
        int code;
        const char* name;
    };
    // F1 to F10 are missing from this table because their codes run without a gap and are computed
    // below: 59 gives F1, 68 gives F10.
    static const Scan scans[] = {{72, "UP"},   {80, "DOWN"}, {75, "LEFT"}, {77, "RIGHT"},
                                 {71, "HOME"}, {79, "END"},  {73, "PGUP"}, {81, "PGDN"},
                                 {82, "INS"},  {83, "DEL"},  {133, "F11"}, {134, "F12"}};
    std::vector<ScriptKey> out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        ScriptKey k;
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0 && i + 1 < bytes.size()) {
            // The increment consumes the scan code together with the 0 before it. A code that is
            // neither in the range nor in the table leaves the key empty, and the check at the end
            // of the loop drops it.
            const int code = static_cast<unsigned char>(bytes[++i]);
            if (code >= 59 && code <= 68) k.name = "F" + std::to_string(code - 58);
            for (const Scan& s : scans)
                if (s.code == code) k.name = s.name;
        } else if (const int n = c < 0xC0   ? 0
                                 : c < 0xE0 ? 2
                                 : c < 0xF0 ? 3
                                 : c < 0xF8 ? 4
                                            : 0;
                   n > 0 && i + size_t(n) <= bytes.size()) {
            // A character beyond ASCII, written in UTF-8 as the script is.
            char32_t code = c & (0x7F >> n);
            // Stays true only if each following byte has the form 10xxxxxx. A broken sequence is
            // not swallowed: its first byte becomes a plain character and the next bytes are read
            // on their own.
            bool whole = true;
            for (int j = 1; j < n; ++j) {
                const unsigned char f = static_cast<unsigned char>(bytes[i + size_t(j)]);
                whole = whole && (f & 0xC0) == 0x80;
                // Each following byte adds six bits. For the bytes C3 A9 the first leaves 3, and 3
                // * 64 + 0x29 gives 0xE9, the letter é.
                code = (code << 6) | (f & 0x3F);
            }
            if (whole) {
                k.code = code;
                // One less than the length, as the loop's own increment steps over the last byte.
                i += size_t(n - 1);
            } else
                k.ch = char(c);
        } else if (c == '\r')
            k.name = "ENTER";
        else if (c == 27)
            k.name = "ESC";
        else if (c == 9)
            k.name = "TAB";
        else if (c == 8)
            k.name = "BACKSPACE";
        else
            k.ch = char(c);
        // An empty key types nothing and is left out, so the result can be shorter than the input
        // suggests; parseModifiedKey relies on this when it counts the keys.
        if (k.ch || k.code || !k.name.empty()) out.push_back(k);
    }
    return out;
}

// "ctrl+shift+f12", "alt+1", "ctrl+kp3": modifiers joined by "+" before one key.
bool parseModifiedKey(std::string_view text, ScriptKey& key, std::string& why) {
    // The caller passes trimmed text that is not empty, and the loop stops before it would use up
    // the last character, so rest.front() below is valid.
    std::string_view rest = text;
    for (;;) {
        // A "+" at the front or at the very end is the key and not a joint. "ctrl++" loses "ctrl+"
        // in the first round, and the remaining "+" ends the loop as the key.
        const size_t plus = rest.find('+');
        if (plus == std::string_view::npos || plus == 0 || plus + 1 >= rest.size()) break;
        const std::string m = upper(rest.substr(0, plus));
        if (m == "SHIFT")
            key.mods |= Shift;
        else if (m == "CTRL")
            key.mods |= Ctrl;
        else if (m == "ALT")
            key.mods |= Alt;
        else
            break;
        rest.remove_prefix(plus + 1);
    }
    const std::string u = upper(rest);
    // "kp3" becomes the character 3 with the Keypad bit, which tells it from the 3 of the main
    // keyboard.
    if (u.size() == 3 && u.compare(0, 2, "KP") == 0 && std::isdigit(u[2])) {
        key.mods |= Keypad;
        key.ch = u[2];
        return true;
    }
    // A character beyond ASCII stands for itself, in the script's UTF-8.
    const std::string bytes = static_cast<unsigned char>(rest.front()) >= 0xC0
                                  ? std::string(rest)
                                  : winshell::detail::key_bytes(rest);
    std::vector<ScriptKey> k = keysOfBytes(bytes);
    // Exactly one key must come out, since the modifiers belong to a single key press.
    if (k.size() != 1) {
        why = "unknown key";
        return false;
    }
    // Copied field by field, because assigning the whole key would wipe the modifiers collected in
    // `key.mods`.
    key.ch = k[0].ch;
    key.code = k[0].code;
    key.name = k[0].name;
    return true;
}

// "click <name> [x y] [left|right|middle] [shift] [ctrl] [alt] [double|held]"
bool parseNamedClick(std::string_view rest, ScriptStep& s, std::string& why) {
    std::istringstream in{std::string(rest)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) {
        why = "expected click <name> [x y] [left|right|middle] [shift] [ctrl] [alt] [double|held]";
        return false;
    }
    s.kind = ScriptStep::Click;
    s.target = words[0];
    size_t i = 1;
    // The position counts only as a pair: "click list 10 5 right" sets x and y and goes on at
    // "right". With a single number `i` stays 1, the number is taken for a click word, and the
    // line is refused.
    if (words.size() >= 3 && toInt(words[1], s.x) && toInt(words[2], s.y)) i = 3;
    for (; i < words.size(); ++i) {
        const std::string u = upper(words[i]);
        // The words may come in any order. A later button word replaces an earlier one, while
        // modifiers add up.
        if (u == "LEFT")
            s.button = 1;
        else if (u == "RIGHT")
            s.button = 2;
        else if (u == "MIDDLE")
            s.button = 3;
        else if (u == "SHIFT")
            s.mods |= Shift;
        else if (u == "CTRL")
            s.mods |= Ctrl;
        else if (u == "ALT")
            s.mods |= Alt;
        else if (u == "DOUBLE")
            s.twice = true;
        else if (u == "HELD")
            s.held = true;
        else {
            why = "unknown click word";
            return false;
        }
    }
    return true;
}

// "hover <name> [ms]"
bool parseHover(std::string_view rest, ScriptStep& s, std::string& why) {
    std::istringstream in{std::string(rest)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    s.kind = ScriptStep::Hover;
    // Without a second word `rest` keeps its default of 1000; 0 is accepted, a negative time is
    // not.
    if (words.empty() || words.size() > 2 ||
        (words.size() == 2 && (!toInt(words[1], s.rest) || s.rest < 0))) {
        why = "expected hover <name> [milliseconds]";
        return false;
    }
    s.target = words[0];
    return true;
}

// "resize min" or "resize <width> <height>"
bool parseResize(std::string_view rest, ScriptStep& s, std::string& why) {
    std::istringstream in{std::string(rest)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    s.kind = ScriptStep::Resize;
    // Returns with x and y still at -1, the sign for the smallest size. Explicit sizes must be
    // above 0, so they cannot be mistaken for it.
    if (words.size() == 1 && upper(words[0]) == "MIN") return true;
    if (words.size() == 2 && toInt(words[0], s.x) && toInt(words[1], s.y) && s.x > 0 && s.y > 0)
        return true;
    why = "expected resize min or resize <width> <height>";
    return false;
}

} // namespace

std::vector<ScriptStep> parseScript(std::string_view text, std::vector<std::string>& errors) {
    std::vector<ScriptStep> out;
    int number = 0;
    size_t start = 0;
    // After the last line `start` becomes size() + 1, which ends the loop. A text ending in a
    // newline gives one more empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines and "#" lines are skipped, so that the numbers in messages
        // match the script as written.
        ++number;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const size_t sp = line.find_first_of(" \t");
        const std::string verb = upper(line.substr(0, sp));
        const std::string_view rest =
            sp == std::string_view::npos ? std::string_view{} : trim(line.substr(sp + 1));
        ScriptStep s;
        s.line = number;
        std::string why;
        // A key with modifiers, of the numeric pad, or one character beyond ASCII.
        const bool modified =
            verb == "KEY" && rest.size() > 1 &&
            (rest.find('+') != std::string_view::npos ||
             (rest.size() == 3 && upper(rest.substr(0, 2)) == "KP") ||
             static_cast<unsigned char>(rest.front()) >= 0xC0);
        // Tells the two kinds of click apart: "click 10 20" begins with a number and goes to the
        // window shell's parser, "click okButton" names a widget.
        const std::string firstWord(rest.substr(0, rest.find_first_of(" \t")));
        if (modified) {
            ScriptKey k;
            if (parseModifiedKey(rest, k, why)) {
                s.keys.push_back(k);
                out.push_back(std::move(s));
            } else
                errors.push_back("line " + std::to_string(number) + ": " + why + ": " +
                                 std::string(line));
            continue;
        }
        if ((verb == "CLICK" && !allDigits(firstWord)) || verb == "HOVER" || verb == "RESIZE") {
            const bool ok = verb == "HOVER"    ? parseHover(rest, s, why)
                            : verb == "RESIZE" ? parseResize(rest, s, why)
                                               : parseNamedClick(rest, s, why);
            if (ok)
                out.push_back(std::move(s));
            else
                errors.push_back("line " + std::to_string(number) + ": " + why + ": " +
                                 std::string(line));
            continue;
        }
        // Everything else is the window shell's own line.
        std::vector<std::string> errs;
        // Gets the line as written, not the trimmed one.
        const auto events = winshell::detail::parse_script(raw, errs);
        for (const std::string& e : errs) {
            // The parser saw a single line and cannot know its place in the script, so whatever
            // stands before the first ": " of its message gives way to the number counted here.
            const size_t colon = e.find(": ");
            errors.push_back("line " + std::to_string(number) +
                             (colon == std::string::npos ? ": " + e : e.substr(colon)));
        }
        // One line can give several steps or none; the steps of one line share its number.
        for (const auto& ev : events) {
            using E = winshell::detail::ScriptEvent;
            ScriptStep t;
            t.line = number;
            switch (ev.kind) {
            case E::Keys:
                t.kind = ScriptStep::Keys;
                t.keys = keysOfBytes(ev.bytes);
                break;
            case E::Click:
                t.kind = ScriptStep::NumberedClick;
                t.x = ev.x;
                t.y = ev.y;
                break;
            case E::Menu:
                t.kind = ScriptStep::Menu;
                t.menu = ev.menu;
                t.item = ev.item;
                break;
            case E::Dialog:
                t.kind = ScriptStep::Dialog;
                t.answers = ev.answers;
                break;
            }
            out.push_back(std::move(t));
        }
    }
    return out;
}

namespace {

// Whether the value was quoted is dropped: a quoted and an unquoted value mean the same to the
// callers.
bool readValue(std::string_view v, std::string& value) {
    bool quoted = false;
    return winshell::detail::answer_value(v, value, quoted);
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "name" or "name[row,column]" before the "=".
bool readTarget(std::string_view t, NamedAnswer& a) {
    t = trim(t);
    const size_t bracket = t.find('[');
    std::string_view name = bracket == std::string_view::npos ? t : trim(t.substr(0, bracket));
    if (name.empty()) return false;
    for (char c : name)
        if (!isNameChar(c)) return false;
    a.name = std::string(name);
    if (bracket == std::string_view::npos) return true;
    // Must come before the subtraction below: for "grid[" the length would wrap below zero. `t` is
    // not empty here, since the name was not.
    if (t.back() != ']') return false;
    // For "grid[2,3]" the bracket is at 4 and the size is 9, so 9 - 4 - 2 = 3 characters remain:
    // "2,3". Blanks around either number are accepted, as toInt trims them.
    const std::string_view cell = t.substr(bracket + 1, t.size() - bracket - 2);
    const size_t comma = cell.find(',');
    return comma != std::string_view::npos && toInt(cell.substr(0, comma), a.row) &&
           toInt(cell.substr(comma + 1), a.column) && a.row >= 0 && a.column >= 0;
}

} // namespace

std::vector<NamedAnswer> parseAnswers(std::string_view text, std::vector<std::string>& errors) {
    std::vector<NamedAnswer> out;
    for (std::string_view one : winshell::detail::split_answers(text)) {
        const std::string_view p = trim(one);
        // Empty pieces are no error, so a semicolon may end the text.
        if (p.empty()) continue;
        NamedAnswer a;
        a.source = std::string(p);
        // The first "=" divides the answer; later ones belong to the value.
        const size_t eq = p.find('=');
        const std::string_view head = trim(p.substr(0, eq));
        const size_t sp = head.find_first_of(" \t");
        const std::string word = lower(head.substr(0, sp));
        bool ok = true;
        if (eq == std::string_view::npos) {
            if (word == "esc" || word == "enter") {
                a.kind = word == "esc" ? NamedAnswer::Esc : NamedAnswer::Enter;
                // These two stand alone; a further word makes the answer malformed.
                ok = sp == std::string_view::npos;
            } else if (word == "press" && sp != std::string_view::npos) {
                a.kind = NamedAnswer::Press;
                ok = readValue(head.substr(sp + 1), a.name) && !a.name.empty();
            } else
                ok = false;
        } else if ((word == "check" || word == "select") && sp != std::string_view::npos) {
            // A second word is needed before "check" and "select" count as commands. "check=1" has
            // none, so it falls to the last branch and sets a control named "check".
            a.kind = word == "check" ? NamedAnswer::Check : NamedAnswer::Select;
            ok = readTarget(head.substr(sp + 1), a) && readValue(p.substr(eq + 1), a.value);
            // A check takes just 0 or 1, while the text of a selection is not tested here.
            if (ok && a.kind == NamedAnswer::Check) ok = a.value == "0" || a.value == "1";
        } else {
            a.kind = NamedAnswer::Set;
            ok = readTarget(head, a) && readValue(p.substr(eq + 1), a.value);
        }
        if (!ok) {
            errors.push_back("not an answer: " + a.source);
            continue;
        }
        out.push_back(std::move(a));
    }
    return out;
}

namespace {

// A caption as shown: "&" marks left out ("&&" is one "&"), nothing from a tab on.
std::string shown(std::string_view caption) {
    std::string c;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\t') break;
        if (caption[i] == '&') {
            // "&Save\tCtrl+S" comes out as "save" and "A && B" as "a & b". Skipping the second "&"
            // keeps it from being read as the start of another mark.
            if (i + 1 < caption.size() && caption[i + 1] == '&') c += caption[++i];
            continue;
        }
        c += caption[i];
    }
    return lower(trim(c));
}

} // namespace

bool sameCaption(std::string_view caption, std::string_view name) {
    // Both sides go through the same reduction, so a script may write the caption with its "&"
    // marks or without them.
    return shown(caption) == shown(name);
}

} // namespace korvid::widgetscript
