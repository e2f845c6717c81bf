// The field entry loop of DIAP: asking, picking, parsing and storing each field.
#include "prompter/field_loop.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "prompter/answer_conversion.hpp"
#include "prompter/field_pictures.hpp"
#include "prompter/prompt_sets.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "prompter/remembered_defaults.hpp"
#include "shell/line_editor.hpp"
#include "shell/shell_flags.hpp"

#include <algorithm>

namespace korvid::prompter {

namespace ws = korvid::winshell;
using namespace korvid::core;
using cmdline::kConsoleUnit;

namespace {

constexpr int32_t kColourPick = 12, kColourPrompt = 11, kColourTyping = 15;

uint64_t g_prompts_started = 0;

void write_text(std::string_view text) { (void)fio::write_text(kConsoleUnit, text); }
void write_line(std::string_view text) { (void)fio::write_line(kConsoleUnit, text); }

// The picture step on the table's values.
void picture_step(PromptTable& t, int32_t k) {
    if (!t.pictureLimits) return show_field_picture(t.field(k).pictureCode);
    FieldValues values{};
    for (int32_t i = 1; i <= kMaxFields; ++i) values[size_t(i)] = t.field(i).value;
    DIGR(t.field(k).pictureCode, values);
    for (int32_t i = 1; i <= kMaxFields; ++i) t.field(i).value = values[size_t(i)];
}

// The pick routine of the field's kind; the field's value becomes the picked number.
void pick(PromptTable& t, int32_t k) {
    PrompterServices& g = prompter_services();
    t.pickedNumber = t.integerDefault;
    switch (t.field(k).pickKind) {
    case PickNode:
        g.NIDENT(t.pickedNumber, t.pickState);
        break;
    case PickKeypoint:
        g.PIDENT(t.pickedNumber, t.pickState);
        break;
    case PickCurve:
        g.CIDENT(t.pickedNumber, t.pickState);
        break;
    case PickElement:
        g.EIDENT(t.pickedNumber, t.pickState);
        break;
    case PickTimeCurveColumn:
        g.TIDENT(t.pickedCompanion, t.pickedNumber, t.pickState);
        break;
    case PickTimeCurveRow:
        g.TIDENT(t.pickedNumber, t.pickedCompanion, t.pickState);
        break;
    default:
        return;
    }
    t.field(k).value = float(t.pickedNumber);
}

enum class Answer { Take, Cancel };

// Shows field k and reads its answer until one is taken; ISTAT is left as the item parser (or,
// for an empty answer, the line editor) left it.
Answer ask(PromptTable& t, int32_t k, int32_t& ISTAT) {
    shell::ShellFlags& flags = shell::shell_flags();
    for (;;) {
        PromptField& f = t.field(k);
        t.integerDefault = round_half_up(f.value);
        picture_step(t, k);
        ws::set_focus(kConsoleUnit);
        if (f.pickKind > 0) {
            ws::set_text_color(kColourPick);
            write_text(" [F1-mouse]");
        }
        ws::set_text_color(kColourPrompt);
        write_text(prompt_line(t, k, t.integerDefault));
        ws::set_text_color(kColourTyping);

        // A menu command that runs while the editor waits prompts and writes its own line on
        // this same table and these items: this prompt cannot go on with them.
        const bool menu_before = flags.MenuInterrupt;
        const uint64_t prompts_before = g_prompts_started;
        t.answerLine.fill(' ');
        shell::GMFEDLC(kConsoleUnit, std::span<char>(t.answerLine), ISTAT);
        if (g_prompts_started != prompts_before || (!menu_before && flags.MenuInterrupt)) {
            ISTAT = -1;
            return Answer::Cancel;
        }

        if (ISTAT >= 256 && f.pickKind > 0) {
            write_line(" Use mouse to pick the entity (new default value)...");
            pick(t, k);
            continue;
        }
        if (ISTAT == -1) return Answer::Cancel;
        // An answer typed longer than it holds has been said: it is asked again, since what it
        // holds is not what was typed.
        if (shell::last_line_too_long()) continue;
        if (std::find(t.answerLine.begin(), t.answerLine.end(), ';') != t.answerLine.end())
            t.interactive = false;
        cmdline::PROITE(k, t.answerLine.data(), kAnswerLength, ISTAT);
        if (t.interactive && ISTAT < 0 && !f.freeText) {
            write_line("  Error parameter, repeat...");
            continue;
        }
        return Answer::Take;
    }
}

} // namespace

void note_prompt_started() { ++g_prompts_started; }

void field_loop(std::string_view cmd, int32_t& ISTAT) {
    PromptTable& t = prompt_table();
    t.fieldCount = std::clamp(t.fieldCount, 0, kMaxFields);
    const DependentStep step = dependent_step_of(cmd);

    ws::set_focus(kConsoleUnit);
    t.interactive = SemicolonPos() == 0;
    int32_t k = std::max(ItemCount(), 0) + 1;

    // The items typed on the line are the values of their fields: the selector and every step
    // that reads an earlier field work for what the line names, not for the fields' defaults
    // (RCPUMP 2,12 offered the active E-group's pump kind, to be stored into group 2).
    for (int32_t i = 1; i < k && i <= kMaxFields; ++i) t.field(i).value = ItemReal(i);

    // A line that typed the selector and some of the fields it chooses: the step fills the
    // rest from what the line names, as it would have filled them all.
    t.firstDependentField = std::clamp(t.firstDependentField, 2, kMaxFields);
    if (step && k > t.firstDependentField && k <= fields_filled_past_selector(cmd)) {
        t.currentField = t.firstDependentField;
        t.selectorValue = round_half_up(t.field(t.firstDependentField - 1).value);
        ISTAT = 0;
        if (t.selectorValue > 0) {
            const StepEnd end = step(ISTAT);
            t.fieldCount = std::clamp(t.fieldCount, 0, kMaxFields);
            if (end == StepEnd::EndCall) return;
            if (end == StepEnd::EndAsking) k = t.fieldCount + 1;
        }
    }

    while (k <= t.fieldCount) {
        t.currentField = k;
        ISTAT = 0;
        t.firstDependentField = std::clamp(t.firstDependentField, 2, kMaxFields);
        const int32_t S = t.firstDependentField;
        t.selectorValue = round_half_up(t.field(S - 1).value);
        if (t.selectorValue > 0 && k == S && step) {
            const StepEnd end = step(ISTAT);
            t.fieldCount = std::clamp(t.fieldCount, 0, kMaxFields);
            if (end == StepEnd::EndCall) return;
            if (end == StepEnd::EndAsking) break;
        }
        if (t.interactive && ask(t, k, ISTAT) == Answer::Cancel) {
            ISTAT = -1;
            return;
        }
        PromptField& f = t.field(k);
        store_field(k, ISTAT, f.value, std::string_view(f.defaultText.data(), kDefaultTextLength),
                    f.is_text_field());
        f.value = ItemReal(k);
        ++k;
    }

    store_remembered_defaults(cmd);
    ws::set_text_color(kColourTyping);
    ISTAT = 0;
}

} // namespace korvid::prompter
