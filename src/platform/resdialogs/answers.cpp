// Scripted dialog answers: parsing the answer list and checking each answer against the dialog.
#include "platform/resdialogs/answers.hpp"

#include "platform/winshell/input_script.hpp"

#include <cctype>
#include <charconv>

namespace korvid::resdialogs::detail {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool to_int(std::string_view s, int& v) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The value after '=': a quoted text exactly ("" stands for one quote), else trimmed.
bool read_value(std::string_view v, Answer& a) {
    return winshell::detail::answer_value(v, a.value, a.quoted);
}

bool user_can_reach(const ControlState& c, std::string& why) {
    if (!c.visible) {
        why = "the control is hidden";
        return false;
    }
    if (!c.enabled) {
        why = "the control is disabled";
        return false;
    }
    return true;
}

} // namespace

std::vector<Answer> parse_answers(std::string_view text, std::vector<std::string>& errors) {
    std::vector<Answer> out;
    for (std::string_view one : winshell::detail::split_answers(text)) {
        std::string_view p = trim(one);
        if (p.empty()) continue;
        Answer a;
        a.source = std::string(p);
        size_t sp = 0;
        while (sp < p.size() && std::isalpha(static_cast<unsigned char>(p[sp]))) ++sp;
        const std::string word = lower(p.substr(0, sp));
        std::string_view rest = trim(p.substr(sp));
        bool ok = true;
        if (word == "esc" || word == "enter") {
            a.kind = word == "esc" ? Answer::Esc : Answer::Enter;
            ok = rest.empty();
        } else if (word == "press") {
            a.kind = Answer::Press;
            ok = to_int(rest, a.id);
        } else if (word == "check" || word == "select" || word.empty()) {
            a.kind = word == "check"    ? Answer::Check
                     : word == "select" ? Answer::Select
                                        : Answer::Set;
            const size_t eq = rest.find('=');
            ok = eq != std::string_view::npos && to_int(rest.substr(0, eq), a.id) &&
                 read_value(rest.substr(eq + 1), a);
        } else {
            ok = false;
        }
        if (!ok) {
            errors.push_back("not an answer: " + a.source);
            continue;
        }
        out.push_back(std::move(a));
    }
    return out;
}

int enter_button(const DialogState& s) {
    for (const ControlState& c : s.controls)
        if (c.tpl->kind == ControlKind::Button && (c.tpl->style & kDefaultButton) && c.enabled)
            return c.tpl->id;
    return kOk;
}

std::optional<Action> resolve(const Answer& a, const DialogState& s, std::string& why) {
    auto press = [](int id) {
        Action p;
        p.kind = Action::Press;
        p.id = id;
        return p;
    };
    if (a.kind == Answer::Esc) return press(kCancel);
    if (a.kind == Answer::Enter) return press(enter_button(s));
    const ControlState* c = s.find(a.id);
    // Esc reaches button 2 whether or not the dialog shows one.
    if (a.kind == Answer::Press && a.id == kCancel && (!c || !c->visible)) return press(kCancel);
    if (!c) {
        why = "the dialog has no control " + std::to_string(a.id);
        return std::nullopt;
    }
    const ControlKind k = c->tpl->kind;
    Answer::Kind kind = a.kind;
    if (kind == Answer::Set) {
        if (k == ControlKind::CheckBox || k == ControlKind::RadioButton)
            kind = Answer::Check;
        else if (k == ControlKind::ListBox || k == ControlKind::ComboDropList)
            kind = Answer::Select;
    }
    if (!user_can_reach(*c, why)) return std::nullopt;
    Action act;
    act.id = a.id;
    switch (kind) {
    case Answer::Press:
        if (k != ControlKind::Button) {
            why = "control " + std::to_string(a.id) + " is not a push button";
            return std::nullopt;
        }
        act.kind = Action::Press;
        return act;
    case Answer::Check: {
        int v = 0;
        if (k != ControlKind::CheckBox && k != ControlKind::RadioButton) {
            why = "control " + std::to_string(a.id) + " is not a check box or radio button";
            return std::nullopt;
        }
        if (!to_int(a.value, v) || (v != 0 && v != 1)) {
            why = "a check box is answered 0 or 1";
            return std::nullopt;
        }
        if (k == ControlKind::RadioButton && v == 0) {
            why = "a radio button is cleared by checking another of its group";
            return std::nullopt;
        }
        act.kind = Action::Check;
        act.on = v == 1;
        return act;
    }
    case Answer::Select: {
        if (!is_list(k)) {
            why = "control " + std::to_string(a.id) + " is not a list or combo box";
            return std::nullopt;
        }
        act.kind = Action::Select;
        const int n = int(c->items.size());
        if (!a.quoted && to_int(a.value, act.index)) {
            if (act.index < 1 || act.index > n) {
                why = "no entry " + std::to_string(act.index) + " (the list has " +
                      std::to_string(n) + ")";
                return std::nullopt;
            }
            return act;
        }
        const std::string want = trim_right(a.value);
        for (int i = 0; i < n; ++i)
            if (trim_right(c->items[size_t(i)]) == want) {
                act.index = i + 1;
                return act;
            }
        why = "no entry \"" + want + "\"";
        return std::nullopt;
    }
    case Answer::Set:
        if (!has_edit(k)) {
            why = "control " + std::to_string(a.id) + " takes no typed text";
            return std::nullopt;
        }
        if (k == ControlKind::Edit && (c->tpl->style & kReadOnly)) {
            why = "the edit box is read-only";
            return std::nullopt;
        }
        act.kind = Action::Type;
        act.text = a.value;
        return act;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace korvid::resdialogs::detail
