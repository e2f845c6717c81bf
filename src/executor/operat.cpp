// OPERAT: preparation of a command line, control lines, keyword dispatch and fall-through.
#include "executor/operat.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "cmdline/line_cache.hpp"
#include "cmdline/setup_file.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "core/procedure_interp.hpp"
#include "executor/checked_items.hpp"
#include "executor/files_bodies.hpp"
#include "executor/geometry_bodies.hpp"
#include "executor/item_checks.hpp"
#include "executor/keyword_table.hpp"
#include "executor/line_faults.hpp"
#include "executor/mesh_bodies.hpp"
#include "executor/runs_bodies.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace korvid::executor {

using namespace korvid::core;
using namespace korvid::cmdline;

namespace {

LineEditor g_tcmodify = nullptr;
KeywordTest g_prompt_command = nullptr;

void not_defined() {
    fio::write_fmt(cmdline::kConsoleUnit, "(1X,A6,' not defined')", Keyword.view());
}

// The control lines act only inside a command file run with its label scan.
bool batch() { return BatchRunning != kFalse; }

int32_t label_of_item() {
    int32_t k = 0;
    cmdline::LABINT(ItemText.view(1), k);
    return k >= 1 && k <= 100 ? k : 0;
}

// Skips to the next line beginning with "#E" and steps back, so that line runs next.
void skip_branch(int32_t unit) {
    cmdline::SKIPE(unit);
    cmdline::step_back(unit);
}

void control_goto(std::string_view, int32_t unit) {
    if (!batch()) return;
    if (const int32_t k = label_of_item()) cmdline::GOLINE(ResumeLine(k), unit);
}

void control_label(std::string_view, int32_t unit) {
    if (!batch()) return;
    const int32_t k = label_of_item();
    if (k == 0) return;
    LoopPass(k) = LoopPass(k) + 1;
    if (LoopPass(k) <= LoopLimit(k)) cmdline::GOLINE(ResumeLine(k), unit);
}

void control_loop(std::string_view, int32_t) {
    if (!batch()) return;
    if (const int32_t k = label_of_item()) {
        LoopPass(k) = 1;
        LoopLimit(k) = ItemInt(2);
    }
}

void control_if(std::string_view, int32_t unit) {
    if (!batch()) return;
    if (cmdline::BranchTaken) {
        skip_branch(unit);
    } else if (ItemReal(1) == 0.0f) {
        skip_branch(unit);
        BranchTaken = false;
    } else {
        BranchTaken = true;
    }
}

void control_else(std::string_view, int32_t unit) {
    if (batch() && cmdline::BranchTaken) skip_branch(unit);
}

void control_endif(std::string_view, int32_t) {
    if (batch()) cmdline::BranchTaken = false;
}

// An extra command of the setup file: the model goes out in $KALVEN.BIN and the program works
// on it; a program that cannot start or ends badly is a failed run, told as the others are.
void run_external(int32_t c) {
    const std::string program(cmdline::trim_right(cmdline::external_program(c)));
    if (!program_start_approved(program)) {
        // A line whose program does not run did not do what it says.
        report_fault(" " + program +
                     " not started: the setup file read in this session does not name it");
        return;
    }
    (void)cmdline::run_setup_program(program);
}

// What the fall-through does with a line that is no statement that ran (prompt_line: the
// keyword of a prompt command with items), apart from the statements, which run by the
// thousand in a loop and need none of it.
[[gnu::noinline]] void fall_through_further(char* line, bool prompt_line, bool in_file) {
    const auto prompt_command = [&] {
        return in_file && g_prompt_command && g_prompt_command(Keyword.view());
    };
    if (!prompt_line) {
        // What it says next follows what the lines before it said.
        cmdline::settle_command_output();
        // Its evaluation failed (said as a fault of the line): it assigned nothing, and the
        // session file does not keep it.
        if (cmdline::evaluation_failed()) {
            cmdline::unjournal_refused_line();
            return;
        }
    }
    // A statement ("INTEGRAL:=2") is no command, whatever its first six characters spell: one
    // that does not read is said as such.
    if (prompt_line || (!cmdline::split_as_statement() && prompt_command())) {
        // A command of the main loop or of a handler: it prompts, and a file does not answer.
        // The file goes on; the line did nothing, which is a fault of the file's line (a
        // remark, which only writes its text, is said as a note of the file).
        const std::string key(cmdline::trim_right(Keyword.view()));
        if (key == "REM")
            report_warning(" REM works at the prompt, not in a command file");
        else
            report_fault(" " + key + " works at the prompt, not in a command file; nothing is done");
        cmdline::unjournal_refused_line();
        return;
    }
    not_defined();
    refuse_unread_line(std::string_view(line, cmdline::kLineLength));
    cmdline::unjournal_refused_line();
}

[[gnu::noinline]] void run_external_command(int32_t c) {
    cmdline::settle_command_output();
    run_external(c);
}

// facts: what evaluate_line keeps of the line, when it is a line kept (see KnownLine).
void fall_through(char* line, LineFacts* facts) {
    if (const int32_t c = cmdline::find_external_command(Keyword.view())) {
        run_external_command(c);
        return;
    }
    const bool in_file = cmdline::command_file_running();
    // A keyword of the prompt followed by items ("M RUN.CMD") is that command, not the variable
    // of the same name that the translator would read and stop after.
    const bool prompt_line =
        ItemCount > 0 && in_file && g_prompt_command && g_prompt_command(Keyword.view());
    int32_t status = -1;
    if (!prompt_line) {
        // The whole line as one statement: an assignment typed as a line takes effect.
        if (facts)
            cmdline::evaluate_line(line, cmdline::kLineLength, status, *facts);
        else
            cmdline::evaluate_line(line, cmdline::kLineLength, status);
        const std::string_view head(line, 2);
        if (head == "Q*" || head == "I*" || head == "R*") return;
        if (status >= 0) {
            // A number alone sets nothing: said, and not kept in the session file.
            if (cmdline::value_alone(std::string_view(line, cmdline::kLineLength))) {
                cmdline::settle_command_output();
                const std::string text(cmdline::trim_right(std::string_view(line, cmdline::kLineLength)));
                report_warning(" " + text + " is a value alone: it sets nothing and is not "
                               "recorded (a variable is set by NAME:=" + text + ")");
                cmdline::unjournal_refused_line();
            }
            return;
        }
    } else {
        cmdline::settle_command_output();
    }
    fall_through_further(line, prompt_line, in_file);
}

bool blank(const char* line) {
    return cmdline::trim_right(std::string_view(line, cmdline::kLineLength)).empty();
}

} // namespace

void set_tcmodify(LineEditor editor) { g_tcmodify = editor; }

void set_prompt_command_test(KeywordTest test) { g_prompt_command = test; }

void TCMODIFY(char* line) {
    if (g_tcmodify) g_tcmodify(line);
}

namespace {

// The row index of the column lines (TCFUN, TCFR) before their preparation set it: a line
// refused leaves it as it was (-1: the line that runs is no column line).
int32_t g_row_index_before = -1;

// A line refused before it acted: out of the session file, and nothing of its preparation kept.
void refused_line() {
    cmdline::unjournal_refused_line();
    if (g_row_index_before >= 0) rtd::I = g_row_index_before;
}

// The checks before the body of a control line that reads all its items as text (a jump, a
// label, an else, an endif) depend on its split alone when no table names items of its keyword:
// a kept line that passed them once passes them again without a word.
bool checks_inert(const KeywordEntry& e) {
    switch (e.body) {
    case Body::GOTO:
    case Body::LABEL:
    case Body::ELSE:
    case Body::ENDIF:
        return true;
    default:
        return false;
    }
}

// The line split, by its keyword's command or as a statement (facts: see fall_through; known:
// the kept line that runs, if any).
void run_split(char* line, int32_t unit, const KeywordEntry* e, LineFacts* facts,
               KnownLine* known = nullptr) {
    if (e) {
        // A command may write, wait or start a program: the lines before it are out first. A
        // control line only moves in its file (it says no more than a fault, which settles).
        if (!cmdline::control_keyword(Keyword.view())) cmdline::settle_command_output();
        // An item the command needs as a value that is none would run it on a value of 0; an
        // item that names nothing the command can use, or a command before what it needs,
        // would act on something else or on nothing.
        const bool condition = e->body == Body::IF || e->body == Body::ELSEI;
        if (!(known && known->checks_inert)) {
            if (refuse_unread_items(e->body) || (!condition && cmdline::evaluation_failed()) ||
                refuse_before_body(e->body, std::string_view(line, cmdline::kLineLength))) {
                refused_line();
                return;
            }
            if (known) known->checks_inert = checks_inert(*e);
        }
        const int32_t refusals = refusals_said();
        {
            // The body reads its items through the readers that know its record.
            const RunningRecord running(record_of(e->body, e->literal));
            if (!run_body(e->body, std::string_view(line, cmdline::kLineLength), unit))
                not_defined();
        }
        // A line its body refused did not run: a replay of the session file must not run it.
        if (refusals_said() > refusals) cmdline::unjournal_refused_line();
        return;
    }
    fall_through(line, facts);
}

// A quiet line run again as it was made before (see line_cache.hpp).
void run_known_line(char* line, int32_t unit, KnownLine& known) {
    if (!known.as_read) std::memcpy(line, known.prepared, cmdline::kLineLength);
    if (cmdline::PROCOM(line, known.split) < 0) {
        cmdline::unjournal_refused_line();
        return;
    }
    // A statement line (no keyword of the table) is the fall-through's at once.
    if (known.entry == nullptr)
        fall_through(line, &known.facts);
    else
        run_split(line, unit, static_cast<const KeywordEntry*>(known.entry), &known.facts, &known);
}

// A line made afresh (known: the kept line to fill, if any).
[[gnu::noinline]] void run_line_anew(char* line, int32_t unit, cmdline::KnownLine* known) {
    if (known) known->start(line);
    if (std::string_view(line, cmdline::kLineLength).find("TCF") != std::string_view::npos)
        g_row_index_before = rtd::I;
    TCMODIFY(line);
    if (line[0] == 'C' && line[1] == '*') return;
    // A blank line would leave the previous keyword in place and run that command again.
    if (blank(line)) return;
    // A line the editor rewrites (column functions) is prepared anew every time.
    const bool plain =
        known && std::string_view(line, cmdline::kLineLength).find("TCF") == std::string_view::npos;
    cmdline::LineSplit split;
    const int32_t refused = cmdline::PROCOM(line, kLineLength, split);
    // A statement ("INTEGRAL:=0") is no command, whatever its first six characters spell.
    const KeywordEntry* entry =
        cmdline::split_as_statement() ? nullptr : find_keyword(Keyword.view());
    if (plain && split.known) known->keep(line, g_tcmodify, split, entry);
    // A refused line has not run: the session file does not keep it either.
    if (refused < 0) {
        refused_line();
        return;
    }
    run_split(line, unit, entry, nullptr);
}

// The values of the items, one block of words: the reals, then the integers, cleared in wide
// stores (a fill of this size is otherwise a word at a time), of eight words where the
// processor has them.
static_assert(ItemInt.first == ItemReal.first + kMaxItems && (2 * kMaxItems) % 4 == 0);
constexpr size_t kItemValueBytes = 2 * kMaxItems * sizeof(int32_t);
#if defined(__SSE2__)
[[gnu::always_inline]] inline void clear_item_values_in_fours(char* at) {
    [at]<size_t... k>(std::index_sequence<k...>) {
        (_mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16 * k), _mm_setzero_si128()), ...);
    }(std::make_index_sequence<kItemValueBytes / 16>());
}
#endif
#if defined(__x86_64__) && !defined(__AVX__)
[[gnu::target("avx")]] void clear_item_values_in_eights(char* at) {
    static_assert(kItemValueBytes % 32 == 16);
    // Written out: a loop of them would be made a string store, a word at a time.
    static_assert(kItemValueBytes / 32 == 11);
    const __m256i zeros = _mm256_setzero_si256();
    __m256i* const to = reinterpret_cast<__m256i*>(at);
    _mm256_storeu_si256(to + 0, zeros);
    _mm256_storeu_si256(to + 1, zeros);
    _mm256_storeu_si256(to + 2, zeros);
    _mm256_storeu_si256(to + 3, zeros);
    _mm256_storeu_si256(to + 4, zeros);
    _mm256_storeu_si256(to + 5, zeros);
    _mm256_storeu_si256(to + 6, zeros);
    _mm256_storeu_si256(to + 7, zeros);
    _mm256_storeu_si256(to + 8, zeros);
    _mm256_storeu_si256(to + 9, zeros);
    _mm256_storeu_si256(to + 10, zeros);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + kItemValueBytes - 16), _mm_setzero_si128());
}
// Asked before main, perhaps before the run-time library has looked at the processor itself.
const bool g_eights = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();
#endif

void clear_item_values() {
    char* const at = reinterpret_cast<char*>(&ItemReal(1));
#if defined(__x86_64__) && !defined(__AVX__)
    if (g_eights) {
        clear_item_values_in_eights(at);
        return;
    }
#endif
#if defined(__SSE2__)
    clear_item_values_in_fours(at);
#else
    std::memset(at, 0, kItemValueBytes);
#endif
}

} // namespace

void OPERAT(char* line, int32_t unit) {
    g_row_index_before = -1;
    clear_item_values();
    cmdline::KnownLine* known = cmdline::running_known_line();
    if (known && known->holds(line, g_tcmodify)) {
        run_known_line(line, unit, *known);
        return;
    }
    run_line_anew(line, unit, known);
}

void install_executor() {
    cmdline::set_line_executor(OPERAT, true);
    cmdline::set_items_read_by_command([](std::string_view keyword) -> uint64_t {
        const KeywordEntry* e = find_keyword(keyword);
        return e ? items_read_by_body(e->body, e->literal) : 0;
    });
    cmdline::set_command_keyword_test([](std::string_view keyword6) {
        return find_keyword(keyword6) != nullptr ||
               cmdline::find_external_command(keyword6) != 0 || more_keyword(keyword6);
    });
    set_place_source(cmdline::command_file_place);
    set_body(Body::GOTO, control_goto);
    set_body(Body::LABEL, control_label);
    set_body(Body::LOOP, control_loop);
    set_body(Body::IF, control_if);
    set_body(Body::ELSEI, control_if);
    set_body(Body::ELSE, control_else);
    set_body(Body::ENDIF, control_endif);
    install_geometry_bodies();
    install_mesh_bodies();
    install_runs_bodies();
    install_files_bodies();
}

} // namespace korvid::executor
