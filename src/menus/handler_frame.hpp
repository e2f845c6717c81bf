// The frame of the prompted command handlers: hints, the prompter's first default, the prompt,
// the journalled and executed command line and an after-action, driven by one record per
// command. The records are data tables (prompted_*.cpp); each record gets its own handler routine
// with its own status and remembered entity.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace korvid::menus {

// Model counts that defaults and hints read.
enum class Count : uint8_t {
    None,
    NPT,
    NCR,
    NSF,
    NVL,
    NE,
    ND,
    NEG,
    NRC,
    NMP,
    Contours,
    Particles,
    STEP,
    NTC,
    DT
};

// How the first default (IKEY) of the prompt is formed.
enum class Default : uint8_t {
    Free,        // the prompt takes none; 0 is passed
    Constant,    // value
    Next,        // count + 1
    Last,        // count
    NextCapped,  // MIN(count + 1, value)
    AfterLast,   // MIN(count, LAST + 1)
    SameAsLast,  // MIN(LAST, count)
    LastPlusOne, // LAST + 1
    MouseEntry,  // MIN(count, EntryIndex)
    NeedsMatrix, // -1: the prompter refuses while the observation matrix is empty
};

// When the remembered entity LAST takes item 1.
enum class Remember : uint8_t { Never, AfterPrompt, AfterSuccess };

// Console note written before the prompt.
enum class Note : uint8_t { None, WriteBinary, Truss, TimeSteps, MaximumTime };

// What follows a recorded command.
enum class After : uint8_t { None, ColumnGraph, MatrixTable, StatusHeader };

// Shown (green) when count <= limit, or when the second count <= its limit.
struct Hint {
    std::string_view text;
    Count count = Count::None;
    int32_t limit = 0;
    Count or_count = Count::None;
    int32_t or_limit = 0;
};

struct PromptedCommand {
    std::string_view handler; // routine name, as the dispatch table names it
    std::string_view prompt;  // prompt definition (KEY), trailing blank kept
    std::string_view record;  // journal keyword (KEY2); empty: the prompt's text
    Default rule = Default::Free;
    Count count = Count::None;
    int32_t value = 0; // the constant, or the cap
    std::array<Hint, 3> hints{};
    Remember remember = Remember::Never;
    Note note = Note::None;
    After after = After::None;
    int32_t after_item = 0;            // the item whose INTEGER value names the graph's column
    bool no_prompt = false;            // records the keyword with the items as they stand
    bool record_always = false;        // records whatever the prompt reported
    bool needs_positive_item1 = false; // records only when item 1 is above 0
    bool checks_answers = false;       // the answers are checked as a typed line's items are
    // Makes the journal keyword's items of those the prompt left; false (said) records nothing.
    bool (*journal_items)() = nullptr;
    std::string_view journal() const { return record.empty() ? prompt : record; }
};

// The status and remembered entity of one handler, kept for the whole run.
struct HandlerMemory {
    int32_t ISTAT = 0;
    int32_t LAST = 0;
};

// One call of a prompted handler.
void run_prompted(const PromptedCommand& command, HandlerMemory& memory);

// The value of a model count (DT as its REAL value).
double count_value(Count c);

// The first default that the record's rule gives now.
int32_t first_default(const PromptedCommand& command, const HandlerMemory& memory);

// The tables, in the order of their families.
std::span<const PromptedCommand> model_commands();    // geometry, mesh, boundary conditions
std::span<const PromptedCommand> solution_commands(); // properties, functions, files, solution
std::span<const PromptedCommand> rtd_commands();      // observation matrix, regressions, models

// Every record of the three tables, with its handler routine and its memory.
struct PromptedHandler {
    const PromptedCommand* command;
    void (*routine)(bool& flag);
    HandlerMemory* memory;
};
std::span<const PromptedHandler> prompted_handlers();
// Hangs every prompted handler on the keyword dispatch; false names a routine it lacks.
bool register_prompted_handlers();
// Forgets every handler's status and remembered entity (tests).
void reset_prompted_memory();

// The neighbours the frame calls besides the prompter (shell's loop services) and the journal.
// Each defaults to the real routine; tests put their own in place.
struct FrameServices {
    std::function<void(int32_t mode, std::string_view text)> message; // HELPC
    std::function<void(int32_t rows)> status_window;                  // INFO21
    std::function<void(int32_t mode, int32_t column)> column_graph;   // GRAFTC
    // WOBSER: first row, highlighted row and column, number format.
    std::function<void(int32_t first, int32_t row, int32_t column, int32_t format)> matrix_table;
    // File-choice dialogs: DIAFIL (name into item 1, step choice into item 2) and DIAFIL1 (names
    // matching the mask into the given item). Status 0 when a file was chosen, else -1.
    std::function<void(int32_t& status)> choose_command_file;
    std::function<void(int32_t& status, std::string_view mask, int32_t item)> choose_file;
    // DREOMAT: the response-import dialog leaves the REOMAT items; status as above.
    std::function<void(int32_t& status)> response_import;
    // NUMSW(index) := value, the numbering switch of a kind of model plot.
    std::function<void(int32_t index, int32_t value)> numbering;
};
FrameServices& frame_services();
void reset_frame_services();

} // namespace korvid::menus
