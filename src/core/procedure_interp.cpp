// Interpreter of procedure code: evaluation steps, jumps, FOR loops, traces, displays and
// program starts.
#include "core/procedure_interp.hpp"

#include "platform/fio/format.hpp"

#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/procedure_code.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/process/process.hpp"
#include "platform/process/run_guard.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvid::core {

namespace {

constexpr int kMaxLimits = 20;

void to_stdout(int32_t, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
UnitWriter g_writer = to_stdout;

std::vector<std::string>& approved() {
    static std::vector<std::string> names;
    return names;
}

void write_line(int32_t unit, const std::string& line) { g_writer(unit, line); }

void display(int32_t unit, std::string_view l, float v) {
    size_t cut = l.find(']');
    std::string text(" ");
    text.append(trim_right_copy(l.substr(0, cut))).append(" =");
    const double n = std::round(double(v));
    // A whole value that the eight columns of its field cannot hold is shown as any other large
    // value is: a display never replaces a value by asterisks.
    const bool fits = n <= 99999999.0 && n >= -9999999.0;
    if (double(v) == n && fits) {
        text += fio::fmt(std::fabs(n) <= 999 ? "(I4)" : "(I8)", int32_t(n));
    } else if (std::fabs(v) > 0.01f && std::fabs(v) <= 10000.0f)
        text += fio::fmt("(F12.6)", v);
    else
        text += fio::fmt("(E11.4)", v);
    write_line(unit, text);
}

int32_t truncated(float v) {
    if (!(std::fabs(v) < 2147483647.0f)) return std::isnan(v) ? 0 : (v > 0 ? INT32_MAX : INT32_MIN);
    return static_cast<int32_t>(v);
}

int32_t stepped(int32_t v, int32_t by) {
    int64_t r = int64_t(v) + by;
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

// The first whole value a FOR counter cannot step past by 1: in single precision x + 1 is x
// from 2^24 on (and below -2^24 a step is lost or doubled); an INTEGER counter, compared as a
// single-precision value, never exceeds 2^31.
constexpr float kRealStepsEnd = 16777216.0f;
constexpr float kIntegerStepsEnd = 2147483648.0f;

// Why a FOR loop that starts with its counter at `first` and runs while it does not exceed
// `limit` would never end (or, a REAL counter below -2^24, would not count by 1: the step below
// its first value, made before the loop, may already be lost), or empty when it counts its
// passes. Such a loop is refused before its first pass.
std::string endless_loop(int32_t kind, float first, float limit) {
    if (first > limit) return {}; // the body never runs
    // (REAL: bounds beyond the steps of 1 that single precision holds are refused below.)
    const auto number = [](float v) {
        return std::fabs(v) < 1.0e9f && v == std::round(v) ? std::to_string(int64_t(v))
                                                            : fio::fmt("(1PE13.6)", v);
    };
    const std::string span = "FOR from " + number(first) + " to " + number(limit) + ": ";
    if (kind == 1) {
        if (std::isnan(first) || std::isnan(limit))
            return span + "a bound is not a number, the loop would never end";
        if (limit >= kRealStepsEnd)
            return span + "its counter stops at " + number(kRealStepsEnd) +
                   " in single precision (+1 no longer changes it), the loop would never end";
        if (first - 1.0f <= -kRealStepsEnd)
            return span + "from " + number(-kRealStepsEnd) +
                   " down a step of 1 is lost in single precision, the loop would not count";
        return {};
    }
    if (!(limit < kIntegerStepsEnd))
        return span + "an INTEGER counter cannot pass 2147483647, the loop would never end";
    return {};
}

bool executable(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

void set_unit_writer(UnitWriter writer) { g_writer = writer ? writer : to_stdout; }

void approve_program_start(std::string_view name) {
    std::string n = trim_right_copy(name);
    if (!program_start_approved(n)) approved().push_back(n);
}

bool program_start_approved(std::string_view name) {
    std::string n = trim_right_copy(name);
    return !n.empty() && std::find(approved().begin(), approved().end(), n) != approved().end();
}

int start_program(std::string_view name) {
    std::string n = trim_right_copy(name);
    std::vector<std::string> forms{n};
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".EXE") == 0)
        forms.push_back(n.substr(0, n.size() - 4));
    for (const std::string& f : forms) {
        if (auto p = fio::find_in_current(f); p && executable(*p))
            return process::run_program(*p, "");
        if (auto p = fio::find_in_current(fio::program_folder() + f); p && executable(*p))
            return process::run_program(*p, "");
    }
    if (const char* path = std::getenv("PATH")) {
        std::string all = path;
        for (size_t a = 0; a <= all.size();) {
            size_t b = all.find(':', a);
            if (b == std::string::npos) b = all.size();
            std::string dir = all.substr(a, b - a);
            for (const std::string& f : forms) {
                std::string lower = f;
                for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                for (const std::string& cand : {f, lower}) {
                    std::string p = (dir.empty() ? "." : dir) + "/" + cand;
                    if (executable(p)) return process::run_program(p, "");
                }
            }
            a = b + 1;
        }
    }
    return -1;
}

namespace {

[[gnu::noinline]] void run_statements(const int32_t* code, int32_t length,
                                      FunctionRoutine functions, float& result, int32_t unit) {
    EvalStatus[1] = 0;
    float value = 0.0f;
    bool trace = false;
    float limits[kMaxLimits];
    int nlimits = 0;
    int32_t pc = 1;
    // Words at pc..pc+n-1 exist.
    auto have = [&](int32_t n) { return pc + n - 1 <= length; };
    auto word_ok = [&](int32_t w) {
        if (valid_word(w)) return true;
        report_evaluation_fault(" TINQ: Index out of range");
        EvalStatus[1] = kErrIndex - 10000 * pc;
        return false;
    };
    while (pc >= 1 && pc <= length) {
        const int32_t op = code[pc - 1];
        if (op == kPcEval) {
            if (!have(2)) break;
            int32_t n = std::clamp(code[pc], 0, length - pc - 1);
            TINE(code + pc + 1, n, functions, value);
            if (EvalStatus[1] != 0) return;
            if (trace) write_line(unit, fio::fmt("(' Index RPN:',I4,' Result:',E12.4)", pc, value));
            pc += n + 2;
        } else if (op == kPcJumpUnless || op == kPcJump) {
            if (!have(2)) break;
            const int32_t to = (op == kPcJump || value <= 0.1f) ? code[pc] : pc + 2;
            // Every loop goes back through here: a stop signal ends it, whatever its count.
            if (to <= pc && process::stop_signal() != 0) [[unlikely]] {
                report_evaluation_fault(" TINQ: stopped by " +
                                        process::signal_name(process::stop_signal()) +
                                        " in a loop");
                EvalStatus[1] = kErrNotCompleted - 10000 * pc;
                return;
            }
            pc = to;
        } else if (op == kPcTraceOn || op == kPcTraceOff) {
            trace = op == kPcTraceOn;
            ++pc;
        } else if (op == kPcDisplay) {
            if (!have(3)) break;
            char label[8];
            unpack_chars(code[pc], label);
            unpack_chars(code[pc + 1], label + 4);
            display(unit, std::string_view(label, 8), value);
            pc += 3;
        } else if (op == kPcDisplayText) {
            if (!have(2)) break;
            const int32_t n = std::clamp(code[pc], 0, kMostDisplayLabel), words = (n + 3) / 4;
            if (!have(2 + words)) break;
            char label[kMostDisplayLabel + 3];
            for (int32_t k = 0; k < words; ++k) unpack_chars(code[pc + 1 + k], label + 4 * k);
            display(unit, std::string_view(label, size_t(n)), value);
            pc += 2 + words;
        } else if (op == kPcStore || op == kPcIncrement || op == kPcDecrement) {
            if (!have(3)) break;
            const int32_t w = code[pc], k = code[pc + 1];
            if (!word_ok(w)) return;
            note_assignment(w, geti(w));
            if (op == kPcStore) {
                if (k == 1)
                    setr(w, value);
                else
                    seti(w, truncated(value));
            } else {
                const int32_t by = op == kPcIncrement ? 1 : -1;
                if (k == 1)
                    setr(w, getr(w) + static_cast<float>(by));
                else
                    seti(w, stepped(geti(w), by));
            }
            pc += 3;
        } else if (op == kPcPushLimit) {
            // A FOR loop starts here: its counter, one below its first value, is stepped next.
            if (have(4) && code[pc] == kPcIncrement) {
                const int32_t w = code[pc + 1], k = code[pc + 2];
                if (!word_ok(w)) return;
                const float first =
                    k == 1 ? getr(w) + 1.0f : static_cast<float>(stepped(geti(w), 1));
                if (const std::string why = endless_loop(k, first, value); !why.empty()) {
                    report_evaluation_fault(" TINQ: " + why);
                    EvalStatus[1] = kErrRange - 10000 * pc;
                    return;
                }
            }
            if (nlimits < kMaxLimits) limits[nlimits++] = value;
            ++pc;
        } else if (op == kPcLoopTest) {
            if (!have(4)) break;
            const int32_t w = code[pc], k = code[pc + 1];
            if (!word_ok(w)) return;
            const float x = k == 1 ? getr(w) : static_cast<float>(geti(w));
            const float limit = nlimits > 0 ? limits[nlimits - 1] : 0.0f;
            pc = x > limit ? code[pc + 2] : pc + 4;
        } else if (op == kPcPopLimit) {
            if (nlimits > 0) --nlimits;
            ++pc;
        } else if (op == kPcRun) {
            if (!have(4)) break;
            char name[12];
            for (int i = 0; i < 3; ++i) unpack_chars(code[pc + i], name + 4 * i);
            std::string_view n(name, 12);
            if (program_start_approved(n)) {
                // The account counts it as it counts the programs commands start.
                const int code = start_program(n);
                if (code >= 0) count_program_start();
                if (code != 0) {
                    count_program_failure();
                    report_run_failure(" ERROR: RUN " + trim_right_copy(n) +
                                       (code < 0
                                            ? std::string(" could not be started")
                                            : " ended with exit code " + std::to_string(code)));
                }
            } else
                message(kMsgError, " RUN " + trim_right_copy(n) +
                                       " refused: no RUN statement of this session names it");
            pc += 4;
        } else {
            break;
        }
    }
    result = value;
}

} // namespace

void TINQ(const int32_t* code, int32_t length, FunctionRoutine functions, float& result,
          int32_t unit) {
    // Most code is one expression (a command line's assignment, an item's value): evaluated
    // without the walk over the statements.
    if (length >= 2 && code[0] == kPcEval && code[1] == length - 2) {
        float value = 0.0f;
        TINE(code + 2, length - 2, functions, value);
        if (EvalStatus[1] == 0) result = value;
        return;
    }
    run_statements(code, length, functions, result, unit);
}

} // namespace korvid::core
