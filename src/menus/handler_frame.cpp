// The frame of the prompted command handlers and the registry of their routines.
#include "menus/handler_frame.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/setup_file.hpp"
#include "core/model_area.hpp"
#include "executor/item_checks.hpp"
#include "executor/keyword_table.hpp"
#include "executor/line_faults.hpp"
#include "executor/plot_requests.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/units.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/loop_services.hpp"
#include "shell/messages.hpp"
#include "shell/status_window.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace korvid::menus {

using namespace korvid::core;
using cmdline::kConsoleUnit;

namespace {

// Builds the services the handlers call for messages, dialogs and plots. Each is a replaceable
// function, and each gets a callable default, so callers need no test for an empty one.
FrameServices defaults() {
    FrameServices s;
    s.message = [](int32_t mode, std::string_view text) { shell::HELPC(mode, text); };
    s.status_window = [](int32_t rows) { shell::INFO21(rows); };
    s.column_graph = [](int32_t mode, int32_t column) {
        executor::request_plot("GRAFTC", mode, column);
    };
    s.matrix_table = [](int32_t, int32_t, int32_t, int32_t) {};
    // The status -1 makes a missing dialog look like an unanswered one: RFI, RMAC and ROPEN go on
    // only with 0.
    auto missing = [](int32_t& status) {
        status = -1;
        fio::write_line(kConsoleUnit, " ERROR DIALOG NOT FOUND");
    };
    s.choose_command_file = missing;
    // `missing` is captured by value because this function outlives the call of defaults().
    s.choose_file = [missing](int32_t& status, std::string_view, int32_t) { missing(status); };
    s.response_import = missing;
    s.numbering = [](int32_t index, int32_t value) {
        // Indices outside 1 to 9 are ignored, which keeps the write inside NUMSW; set_numbering
        // uses 4 to 8.
        if (index >= 1 && index <= 9) handler_state().NUMSW[size_t(index)] = value;
    };
    return s;
}

// A hint holds when its first count is at or below the limit, or else when the second one is. With
// a limit of 0 it shows only while there are none of that kind.
bool hint_holds(const Hint& h) {
    if (h.text.empty()) return false;
    if (count_value(h.count) <= h.limit) return true;
    // Count::None must be ruled out here: count_value gives 0 for it, which would meet a limit of
    // 0 or more.
    return h.or_count != Count::None && count_value(h.or_count) <= h.or_limit;
}

// The console notes some handlers write before their prompt.
void write_note(Note note) {
    switch (note) {
    case Note::None:
        break;
    case Note::WriteBinary:
        fio::write_line(kConsoleUnit, " Writing database to a file.BIN");
        break;
    case Note::Truss:
        fio::write_line(kConsoleUnit,
                        " Structural analysis of a system of trusses by Monte Carlo method.");
        break;
    case Note::TimeSteps:
        fio::write_fmt(kConsoleUnit,
                       "(' Time steps definition. Old values are STEP=',I4,' DT=',E9.2,"
                       "'. These values will be used')",
                       STEP(), DT());
        fio::write_line(kConsoleUnit, " for computation, and for the observation matrix "
                                      "definition (no.of rows and 1st column).");
        break;
    case Note::MaximumTime: {
        // The product of the current values, before the prompt changes them: 100 steps of 0.5 show
        // 50.
        const float tmax = static_cast<float>(STEP()) * DT();
        fio::write_line(kConsoleUnit,
                        " No. of time steps will be adjusted according to specified maximum time");
        fio::write_fmt(kConsoleUnit, "(' Current tmax=',E9.2)", tmax);
        break;
    }
    }
}

// Runs only once the command has been written, so a refused or cancelled prompt opens no graph or
// table.
void after_record(const PromptedCommand& c) {
    FrameServices& s = frame_services();
    switch (c.after) {
    case After::None:
        break;
    case After::ColumnGraph:
        s.column_graph(1, ItemInt(c.after_item));
        break;
    case After::MatrixTable:
        s.matrix_table(1, 0, 0, handler_state().TCFORMAT);
        break;
    case After::StatusHeader:
        s.status_window(0);
        break;
    }
}

} // namespace

// Built on first use and returned by reference, so a single service can be replaced in place;
// reset_frame_services assigns into the same object.
FrameServices& frame_services() {
    static FrameServices s = defaults();
    return s;
}

void reset_frame_services() { frame_services() = defaults(); }

// Returns double because DT is a real number; the integer counts pass through it unchanged.
double count_value(Count c) {
    switch (c) {
    case Count::None:
        return 0;
    case Count::NPT:
        return NPT();
    case Count::NCR:
        return NCR();
    case Count::NSF:
        return NSF();
    case Count::NVL:
        return NVL();
    case Count::NE:
        return NE();
    case Count::ND:
        return ND();
    case Count::NEG:
        return NEG();
    case Count::NRC:
        return NRC();
    case Count::NMP:
        return NMP();
    case Count::Contours:
        return NCONT();
    case Count::Particles:
        return NPARTE();
    case Count::STEP:
        return STEP();
    case Count::NTC:
        return NTC();
    case Count::DT:
        return DT();
    }
    return 0;
}

int32_t first_default(const PromptedCommand& c, const HandlerMemory& m) {
    // The cast drops a fraction, so a count of DT = 0.5 becomes 0 here.
    const auto n = static_cast<int32_t>(count_value(c.count));
    switch (c.rule) {
    case Default::Free:
        return 0;
    case Default::Constant:
        return c.value;
    case Default::Next:
        return n + 1;
    case Default::Last:
        return n;
    case Default::NextCapped:
        // With n = 12 and a cap of 10 the default is 10; with n = 4 it is 5.
        return std::min(n + 1, c.value);
    case Default::AfterLast:
        // Steps through the existing entities: after LAST = 3 of 10 it offers 4, and after the
        // tenth it stays at 10.
        return std::min(n, m.LAST + 1);
    case Default::SameAsLast:
        // The bound matters when entities were removed since LAST was stored.
        return std::min(m.LAST, n);
    case Default::LastPlusOne:
        // Not bounded by the count, unlike AfterLast.
        return m.LAST + 1;
    case Default::MouseEntry:
        return std::min(n, handler_state().EntryIndex);
    case Default::NeedsMatrix:
        return -1;
    }
    return 0;
}

// Takes one record from check to journal: hints, prompt, memory, refusals, conversion of the
// items, then WRITEL and the follow-up. The items are shared with the prompt and the command, so
// the order of these steps matters.
void run_prompted(const PromptedCommand& c, HandlerMemory& m) {
    // A prompt whose answers no command would take is not asked: the word is said at once.
    const std::string_view command = c.journal();
    if (executor::find_keyword(command) == nullptr &&
        cmdline::find_external_command(command) == 0) {
        executor::refuse_unread_line(command);
        return;
    }
    // Hints only inform; the command goes on after them.
    for (const Hint& h : c.hints)
        if (hint_holds(h)) frame_services().message(4, h.text);
    if (c.no_prompt) {
        cmdline::WRITEL(c.journal());
        return;
    }
    // Must be taken before the prompt, as m.LAST may change right after it.
    int32_t ikey = first_default(c, m);
    write_note(c.note);
    m.ISTAT = -1;
    shell::loop_services().DIAP(ikey, c.prompt, m.ISTAT);
    // Stored before journal_items runs, since such a conversion may replace item 1, as
    // segmental_items_of_element puts the E-group where the element was. AfterPrompt keeps the
    // answer even when the prompt was cancelled.
    if (c.remember == Remember::AfterPrompt ||
        (c.remember == Remember::AfterSuccess && m.ISTAT == 0))
        m.LAST = ItemInt(1);
    // record_always lets a cancelled prompt go on, but the refusals below still apply to it.
    if (m.ISTAT != 0 && !c.record_always) return;
    // The result of the refusal is not needed: zero or a negative number ends the command either
    // way.
    if (c.needs_positive_item1 && ItemInt(1) <= 0) {
        (void)executor::refuse_prompted_items(c.prompt);
        return;
    }
    // A group an answer names that the model has no room for is refused as a typed one is,
    // before the line could store the prompt's fields into another group.
    if (c.checks_answers && executor::refuse_prompted_items(c.prompt)) return;
    // Comes after the answer checks, which go by the prompt's own layout of the items. False ends
    // the command before anything is written.
    if (c.journal_items && !c.journal_items()) return;
    cmdline::WRITEL(c.journal());
    after_record(c);
}

// ---- one routine per record --------------------------------------------------------------

namespace {

// Number of routines made at compile time; handlers() stops filling its list when they are used
// up.
constexpr size_t kSlots = 160;

// The memory lives as long as the program, so each command keeps its own last entry and status
// between calls.
struct Slot {
    const PromptedCommand* command = nullptr;
    HandlerMemory memory;
};

std::array<Slot, kSlots>& slots() {
    static std::array<Slot, kSlots> s;
    return s;
}

// A handler is a plain function pointer and cannot carry its record. The slot number is therefore
// part of the template, and each instance finds its command through it; a slot without a command
// does nothing.
template <size_t I> void slot_routine(bool&) {
    Slot& s = slots()[I];
    if (s.command) run_prompted(*s.command, s.memory);
}

template <size_t... I> constexpr auto make_routines(std::index_sequence<I...>) {
    return std::array<void (*)(bool&), sizeof...(I)>{&slot_routine<I>...};
}
constexpr auto kRoutines = make_routines(std::make_index_sequence<kSlots>{});

const std::vector<PromptedHandler>& handlers() {
    static const std::vector<PromptedHandler> list = [] {
        std::vector<PromptedHandler> out;
        size_t i = 0;
        for (auto table : {model_commands(), solution_commands(), rtd_commands()})
            for (const PromptedCommand& c : table) {
                if (i == kSlots) return out; // a test guards the pool's size
                // Only the address is kept, so the records must outlive the loop's copy of
                // `table`. The slot array never moves, which keeps the memory pointers in the list
                // valid too.
                slots()[i].command = &c;
                out.push_back({&c, kRoutines[i], &slots()[i].memory});
                ++i;
            }
        return out;
    }();
    // Filled on the first call and the same list afterwards, so registration and
    // reset_prompted_memory see the same slots.
    return list;
}

} // namespace

std::span<const PromptedHandler> prompted_handlers() { return handlers(); }

bool register_prompted_handlers() {
    // As with the session handlers, each one is tried even after a failure.
    bool all = true;
    for (const PromptedHandler& h : handlers())
        all = shell::set_handler(h.command->handler, h.routine) && all;
    return all;
}

// Puts LAST and ISTAT back to their initial values; commands and registered routines stay.
void reset_prompted_memory() {
    for (const PromptedHandler& h : handlers()) *h.memory = {};
}

} // namespace korvid::menus
