// The compartment-model file (MDT): its reader READMOD and the key readers of its header,
// column and parameter lines.
#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/dictionary.hpp"
#include "core/messages.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_translate.hpp"
#include "core/text_utils.hpp"
#include "core/tokeniser.hpp"
#include "core/unit_numbers.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "rtd/compartment_model.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace korvid::rtd {

using core::upper_ascii;

namespace {

using core::units::kConsole;
using core::units::kDataFile;
using core::units::kListing;
constexpr int32_t kRecordLength = 200;

// The value after key's "=" by the number reader; 0 when the line lacks the key (a scan from a
// fixed column would take the number of another key).
int32_t int_key(std::string_view line, std::string_view key) {
    const size_t f = line.find(key);
    int32_t v = 0, st = 0;
    if (f != std::string_view::npos)
        core::TAKISD(line, static_cast<int32_t>(line.size()), static_cast<int32_t>(f + key.size()),
                     v, st);
    return v;
}

float real_key(std::string_view line, std::string_view key) {
    const size_t f = line.find(key);
    float v = 0.0f;
    int32_t st = 0;
    if (f != std::string_view::npos)
        core::TAKERD(line, static_cast<int32_t>(line.size()), static_cast<int32_t>(f + key.size()),
                     v, st);
    return v;
}

// The file's lines as records of at most 200 characters without trailing blanks; false when
// the file cannot be opened.
bool read_records(const std::string& name, std::vector<std::string>& lines) {
    (void)fio::close_unit(kDataFile);
    if (!fio::open_text(kDataFile, name, fio::Status::Old, fio::Access::ReadOnly).ok())
        return false;
    std::string line;
    while (fio::read_line(kDataFile, line).ok()) {
        // A tab separates as a blank does (the key readers pass over blanks only).
        std::replace(line.begin(), line.end(), '\t', ' ');
        if (line.size() > size_t(kRecordLength)) line.resize(kRecordLength);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    (void)fio::close_unit(kDataFile);
    return true;
}

// The description, INI and MOD sections with their terminators, as the model text store holds
// them: the stored text, the line table and the bounds of the three sections.
struct TextStore {
    std::string text;
    std::vector<int32_t> table{0};
    int32_t start[4] = {0, 0, 0, 0}, end[4] = {0, 0, 0, 0}; // sections 1..3
    size_t lines_used = 0;
};

// Builds the store from the first lines; false when the text or the line table would overflow.
bool build_store(const std::vector<std::string>& lines, TextStore& s) {
    int32_t P = 0;
    for (int32_t sec = 1; sec <= 3; ++sec) {
        for (;;) {
            if (s.lines_used == lines.size()) { // an ended file leaves the sections empty
                s.end[sec] = P;
                if (sec < 3) s.start[sec + 1] = P;
                break;
            }
            const std::string line = upper_ascii(lines[s.lines_used++]);
            const int32_t E = P + static_cast<int32_t>(line.size()) + 1;
            if (E > kModelTextLength || s.table.size() >= size_t(kLineTableEntries)) return false;
            s.table.push_back(E);
            s.text += line;
            s.text += ' ';
            if (line.size() >= 2 && line[0] == '\\' && line[1] == '\\') {
                s.end[sec] = P;
                if (sec < 3) s.start[sec + 1] = E;
                P = E;
                break;
            }
            P = E;
        }
    }
    return true;
}

// Translates section sec of the model text store into the code area from word `first` on;
// reports as the reader does; the code length.
int32_t translate_section(const char* label, const TextStore& s, int32_t sec,
                          core::DictionaryWork& dict, int32_t& used, int32_t first) {
    static int32_t code[kCodeAreaWords];
    char* text = core::ModelText.ptr();
    const int32_t start = s.start[sec], end = s.end[sec];
    int32_t length = 0, stop = 0;
    core::TRANSQ(text, end, start, dict, used, kModelVarEnd, kCodeAreaWords - (first - 1), length,
                 code, stop);
    const bool failed = core::EvalStatus[1] != 0 || stop < 0;
    length = std::clamp(length, 0, kCodeAreaWords - (first - 1));
    for (int32_t k = 1; k <= length; ++k) CodeArea(first + k - 1) = code[k - 1];
    // Blank lines and comments after the last statement are not code: the section is whole
    // when nothing else follows the place where the translation stopped.
    char ch;
    int32_t rest = 0;
    if (!failed) core::TAKCH_(std::string_view(text, size_t(end)), end, stop, ch, rest);
    const std::string head = std::string(" ") + label + " section ";
    if (!failed && rest == 0) {
        (void)fio::write_fmt(kListing,
                             "(A,'translated. Code length=',I4,'. Correctly translated all',"
                             "I4,' characters of text.')",
                             head, length, stop - start);
    } else {
        // Said where a batch looks, and counted: a model that does not translate is no model.
        core::report_fault(std::string("Syntax error in ") + label + " section");
        // Counted within the section: the translator may stop past its last character.
        const int32_t whole = std::max(end - start - 1, 0);
        (void)fio::write_fmt(kListing,
                             "(A,'error. Code length=',I4,'. Correctly translated only',"
                             "I4,' of',I4,' characters.'/"
                             "' Please look at the text: Capitals denote correctly "
                             "translated part.')",
                             head, length, std::clamp(std::abs(stop) - start, 0, whole), whole);
    }
    return length;
}

// Input or output columns of the column line: key letter, count, column words, kind code.
void read_columns(std::string_view line, char letter, int32_t count, int32_t first_word,
                  int32_t kind, const char* what) {
    for (int32_t i = 1; i <= std::min(count, kMaxPorts); ++i) {
        const char key[4] = {letter, char('0' + i), '=', 0};
        const int32_t c = int_key(line, key);
        core::seti(first_word + i - 1, c);
        if (c >= 2 && c <= 10) {
            if (core::QTC(c) <= 0) core::QTC(c) = kind;
            if (core::NTC() <= 0) core::NTC = core::STEP();
        } else {
            (void)fio::write_fmt(kListing, "(A,I3,' should be >1')", what, c);
        }
    }
}

// The built-in names that the model's texts declare anew. The texts then read their own
// variable of that name, while every lookup outside them (a parameter line among them) still
// finds the built-in one.
std::vector<std::string> redeclared_builtins(const core::Dictionary& d) {
    std::vector<std::string> names;
    for (int32_t k = 1; k <= d.NBUILT; ++k)
        if (d.VARWRK[2 * (k - 1)] != d.VARDEF[2 * (k - 1)] ||
            d.VARWRK[2 * (k - 1) + 1] != d.VARDEF[2 * (k - 1) + 1])
            names.emplace_back(cmdline::trim_right(d.name(k)));
    return names;
}

// A parameter bound to a built-in name that the model declares anew would be fitted in a word
// the model never reads: said in the message window, on the console and in the listing.
void warn_unread_binding(int32_t i, const std::string& name,
                         const std::vector<std::string>& redeclared) {
    // The dictionary tells names apart by their first 8 characters.
    const std::string base = name.substr(0, std::min(name.find('('), size_t(core::kNameLength)));
    if (std::find(redeclared.begin(), redeclared.end(), base) == redeclared.end()) return;
    const std::string line = fio::fmt(
        "(' Parameter',I3,' is the built-in ',A,', which the model does not read: it declares "
        "its own ',A)",
        i, base, base);
    core::message(core::kMsgError, line.substr(1));
    for (int32_t unit : {kListing, kConsole}) (void)fio::write_line(unit, line);
}

// Parameter line i: description, bound variable, bounds, relaxation, code and default value.
void read_parameter(int32_t i, const std::string& line,
                    const std::vector<std::string>& redeclared) {
    const size_t colon = line.find(':');
    std::string rest = line;
    if (colon != std::string::npos) {
        if (colon >= 1) ParamText.set(std::string_view(line).substr(0, colon), i);
        rest = line.substr(colon + 1);
    }
    rest = upper_ascii(rest);
    rest.resize(kRecordLength, ' ');

    std::string name;
    int32_t k = 0;
    cmdline::SELITE(rest, 0, name, k);
    if (k < 0) name.clear();
    ParamName.set(name, i);
    int32_t word = 1, type = 0;
    if (!name.empty()) {
        int32_t status = 0;
        cmdline::TRAN(name.data(), static_cast<int32_t>(name.size()), 0, cmdline::CurrentCode.code,
                      cmdline::kCodeCapacity, cmdline::CurrentCode.length, status);
        cmdline::LOVARI(cmdline::CurrentCode.code, cmdline::CurrentCode.length, word, type);
    }
    PLOC(i) = word;
    PTYPE(i) = type;
    if (!name.empty()) warn_unread_binding(i, name, redeclared);
    PMIN(i) = real_key(rest, "MIN=");
    PMAX(i) = real_key(rest, "MAX=");
    RELAX(i) = real_key(rest, "RELFAKT=");
    REGR(i) = int_key(rest, "REGRES=");
    if (rest.find("DEFAULT=") == std::string::npos || !core::valid_word(word)) return;
    if (type == 1) core::setr(word, real_key(rest, "DEFAULT="));
    if (type == 2) core::seti(word, int_key(rest, "DEFAULT="));
}

// A code is a treatment (1 to 3) or a number of scan steps: beyond a million it is no number a
// run can take, and its arithmetic (the scheme's colour, the scan) would overflow.
constexpr int32_t kMostCode = 1000000;

// The keys of the lines after the texts, with the kind and the range of their values: the
// declaration the file is checked against before the model takes anything of it. A key stands
// once in its line; its value is one number, which only blanks, commas, semicolons, a comment
// in braces and the line's next key may follow. A key that a line does not hold is 0 as the key
// readers take it.
struct KeyRule {
    const char* key;
    bool integer;
    int64_t lo, hi;     // integer: the range
    const char* limit;  // what hi is
};
constexpr KeyRule kHeaderKeys[] = {
    {"NPAR=", true, 0, kMaxParameters, "the tables hold"},
    {"INP=", true, 0, kMaxPorts, "the tables hold"},
    {"OUT=", true, 0, kMaxPorts, "the tables hold"},
    {"NEQ=", true, 0, kMaxEquations, "equations a model holds"},
    {"IDENUM=", true, INT32_MIN, INT32_MAX, "32 bits hold"},
    {"METHOD=", true, INT32_MIN, INT32_MAX, "32 bits hold"},
};
constexpr KeyRule kParameterKeys[] = {
    {"REGRES=", true, -kMostCode, kMostCode, "steps a run can take"},
    {"MIN=", false, 0, 0, nullptr},
    {"MAX=", false, 0, 0, nullptr},
    {"RELFAKT=", false, 0, 0, nullptr},
    {"DEFAULT=", false, 0, 0, nullptr},
};
constexpr KeyRule kColumnKeys[] = {
    {"X1=", true, INT32_MIN, INT32_MAX, "32 bits hold"}, {"X2=", true, INT32_MIN, INT32_MAX, "32 bits hold"},
    {"X3=", true, INT32_MIN, INT32_MAX, "32 bits hold"}, {"X4=", true, INT32_MIN, INT32_MAX, "32 bits hold"},
    {"X5=", true, INT32_MIN, INT32_MAX, "32 bits hold"}, {"Y1=", true, INT32_MIN, INT32_MAX, "32 bits hold"},
    {"Y2=", true, INT32_MIN, INT32_MAX, "32 bits hold"}, {"Y3=", true, INT32_MIN, INT32_MAX, "32 bits hold"},
    {"Y4=", true, INT32_MIN, INT32_MAX, "32 bits hold"}, {"Y5=", true, INT32_MIN, INT32_MAX, "32 bits hold"},
};

// Past blanks, commas, semicolons and comments in braces, from p on.
size_t past_separators(std::string_view line, size_t p, bool commas) {
    while (p < line.size()) {
        const char c = line[p];
        if (c == ' ' || (commas && (c == ',' || c == ';'))) {
            ++p;
        } else if (c == '{') {
            const size_t e = line.find('}', p);
            p = e == std::string_view::npos ? line.size() : e + 1;
        } else {
            break;
        }
    }
    return p;
}

// The length of the number text at p as the number reader takes it (sign, digits, a point, an
// exponent), 0 when none stands there.
size_t number_length(std::string_view line, size_t p) {
    size_t q = p, digits = 0;
    if (q < line.size() && (line[q] == '+' || line[q] == '-')) ++q;
    while (q < line.size() && std::isdigit(static_cast<unsigned char>(line[q]))) ++q, ++digits;
    if (q < line.size() && line[q] == '.')
        for (++q; q < line.size() && std::isdigit(static_cast<unsigned char>(line[q])); ++q)
            ++digits;
    if (digits == 0) return 0;
    if (q < line.size() && (line[q] == 'E' || line[q] == 'D')) {
        size_t e = q + 1;
        if (e < line.size() && (line[e] == '+' || line[e] == '-')) ++e;
        const size_t from = e;
        while (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e]))) ++e;
        if (e > from) q = e;
    }
    return q - p;
}

bool starts_a_key(std::string_view line, size_t p, std::span<const KeyRule> rules) {
    return std::any_of(rules.begin(), rules.end(),
                       [&](const KeyRule& r) { return line.substr(p).starts_with(r.key); });
}

// The first key of the line that does not fit its rule, said as "<what>KEY=value is ...", or
// an empty text; the integers' values into `values`, in the rules' order (0 for none).
std::string misfit(std::string_view line, std::span<const KeyRule> rules, const std::string& what,
                   std::vector<int64_t>* values = nullptr) {
    for (const KeyRule& r : rules) {
        const size_t f = line.find(r.key);
        if (f == std::string_view::npos) {
            if (values) values->push_back(0);
            continue;
        }
        if (line.find(r.key, f + 1) != std::string_view::npos)
            return what + r.key + " stands twice in the line: which value is meant is not known";
        const size_t from = past_separators(line, f + std::strlen(r.key), false);
        const size_t n = number_length(line, from);
        const std::string text(line.substr(from, n));
        const size_t after = past_separators(line, from + n, true);
        if (after < line.size() && !starts_a_key(line, after, rules)) {
            const size_t end = line.find(' ', from);
            return what + r.key + std::string(line.substr(from, end == std::string_view::npos
                                                                  ? std::string_view::npos
                                                                  : end - from)) +
                   " is no number the file's keys take (a decimal comma is written as a point)";
        }
        int64_t v = 0;
        const std::string said = what + r.key + text;
        if (n > 0 && r.integer) {
            const char* b = text.data() + (text.starts_with('+') ? 1 : 0);
            const auto got = std::from_chars(b, text.data() + text.size(), v);
            if (got.ptr != text.data() + text.size())
                return said + " is no whole number";
            if (got.ec == std::errc::result_out_of_range || v < r.lo || v > r.hi)
                return said + (r.lo == -r.hi ? " is beyond the " + std::to_string(r.hi)
                                             : " is outside " + std::to_string(r.lo) + ".." +
                                                   std::to_string(r.hi)) +
                       " " + r.limit;
        } else if (n > 0) {
            std::string t = text;
            std::replace(t.begin(), t.end(), 'D', 'E');
            float f = 0.0f;
            const char* b = t.data() + (t.starts_with('+') ? 1 : 0);
            const auto got = std::from_chars(b, t.data() + t.size(), f);
            if (got.ec == std::errc::result_out_of_range ||
                (got.ec == std::errc() && !std::isfinite(f)))
                return said + " is no finite number of single precision";
        }
        if (values) values->push_back(v);
    }
    return {};
}

bool section_line(const std::string& line) {
    return line.size() >= 2 && line[0] == '\\' && line[1] == '\\';
}

// The lines after the texts checked against their keys: the first value that does not fit, with
// its line (1 for the file's first), or an empty text.
std::string out_of_range(const std::vector<std::string>& lines, size_t first,
                         const std::string& file) {
    if (first >= lines.size()) return {};
    const auto at = [&](size_t k, const std::string& what) {
        return "line " + std::to_string(k + 1) + " of model file " + file + ": " + what;
    };
    // A fourth section line stands where the header is: the file has a section more than the
    // description, INI and MOD, and its header would be read as nothing.
    if (section_line(lines[first]))
        return at(first, "a section line (" + lines[first] +
                             ") stands where the header (IDENUM=, METHOD=, NEQ=, NPAR=, INP=, "
                             "OUT=) is: the file has more sections than description, INI and MOD");
    std::vector<int64_t> counts;
    if (const std::string bad = misfit(upper_ascii(lines[first]), kHeaderKeys, "", &counts);
        !bad.empty())
        return at(first, bad);
    const int64_t np = counts[0], ports = counts[1] + counts[2];
    size_t k = first + 1;
    if (ports > 0 && k < lines.size()) {
        if (const std::string bad = misfit(upper_ascii(lines[k]), kColumnKeys, ""); !bad.empty())
            return at(k, bad);
        ++k;
    }
    for (int64_t i = 1; i <= np && k < lines.size(); ++i, ++k) {
        const std::string& line = lines[k];
        const size_t colon = line.find(':');
        const std::string rest =
            upper_ascii(colon == std::string::npos ? line : line.substr(colon + 1));
        if (const std::string bad =
                misfit(rest, kParameterKeys, "parameter " + std::to_string(i) + " ");
            !bad.empty())
            return at(k, bad);
    }
    return {};
}

// The built-in names the model's texts declare again, said as a warning: the texts read their
// own variable of that name (0 at the start of every run, whatever the built-in holds), which is
// rarely what was meant.
void warn_redeclared(const std::vector<std::string>& names, const std::string& file) {
    for (const std::string& n : names) {
        core::report_warning(" WARNING RM: model file " + file + " declares " + n +
                             ", a built-in name, again: its texts read a variable of their own "
                             "named " + n + ", not the built-in one");
    }
}

} // namespace

bool READMOD(int32_t IMOD) {
    if (IMOD < 1 || IMOD > std::min(core::NMOD(), int32_t(core::MODNAME.count))) {
        core::message(core::kMsgError, "Model is not defined");
        return false;
    }
    const std::string file = core::MODNAME.trimmed(IMOD);
    const std::string name = ".\\FILES\\" + file;
    std::vector<std::string> lines;
    // The model in the area stays whole until the file has been read and its text fits.
    if (!read_records(name, lines)) {
        core::message(core::kMsgError, "Model file " + name + " not found");
        // Said where a batch is read: where the file was looked for, and where a file of that
        // name is (a model beside the problem's files is not the one the setup file means).
        std::string text = " RM: model file " + file + " not found in FILES of the problem's " +
                           "folder nor in the FILES installed with the programs (" +
                           fio::program_folder() + "FILES)";
        if (const auto here = fio::find_in_current(file))
            text += "; a file " + *here + " is in the problem's folder: move it into FILES";
        core::report_fault(text + "; the model is not read");
        return false;
    }
    TextStore s;
    if (!build_store(lines, s)) {
        core::message(core::kMsgError, "Text of model is too long...");
        core::report_fault(" RM: the text of model file " + file +
                           " is too long for the model's text store; the model is not read");
        return false;
    }
    if (const std::string bad = out_of_range(lines, s.lines_used, file); !bad.empty()) {
        core::report_fault(" RM: " + bad + "; the model is not read");
        return false;
    }
    // A model without equations is no model: a run of it would give a flat curve in silence.
    if (s.end[3] <= s.start[3]) {
        if (s.table.size() == 1) core::message(core::kMsgError, "Empty model definition file");
        core::message(core::kMsgError, "Model section is missing");
        core::report_fault(" RM: model file " + file +
                           " has no MOD section (the text between the second and the third "
                           "section line); the model is not read");
        return false;
    }
    ActiveModel = IMOD;
    std::memcpy(core::ModelText.ptr(), s.text.data(), s.text.size());
    LineCount = static_cast<int32_t>(s.table.size());
    for (size_t k = 0; k < s.table.size(); ++k) LineTable(int32_t(k) + 1) = s.table[k];

    core::Dictionary& d = core::NameTable;
    core::open_translation(d.NBUILT);
    core::DictionaryWork dict{d.VARNAM, d.VARWRK, core::kNameLength, d.NBUILT, core::kMaxNames};
    int32_t used = kModelVarUsed;
    INIPROGLEN = translate_section("INI", s, 2, dict, used, 1);
    MODLEN = translate_section("MOD", s, 3, dict, used, INIPROGLEN() + 1);
    const std::vector<std::string> redeclared = redeclared_builtins(d);
    core::commit_model_translation(dict.count);
    warn_redeclared(redeclared, file);

    size_t next = s.lines_used;
    auto next_line = [&](std::string& line) {
        if (next >= lines.size()) return false;
        line = lines[next++];
        return true;
    };
    std::string line;
    IDENUM = 0;
    METH = 0;
    NEQ = 0;
    NP = 0;
    NINP = 0;
    NOUT = 0;
    if (next_line(line)) {
        line = upper_ascii(line);
        IDENUM = int_key(line, "IDENUM=");
        METH = int_key(line, "METHOD=");
        NEQ = int_key(line, "NEQ=");
        NP = int_key(line, "NPAR=");
        NINP = int_key(line, "INP=");
        NOUT = int_key(line, "OUT=");
        // The counts were checked against the tables (20 parameters, 5 inputs and outputs).
        bool more = true;
        if (NINP() + NOUT() > 0) {
            more = next_line(line);
            if (more) {
                line = upper_ascii(line);
                read_columns(line, 'X', NINP(), VINP.word(1), 4, " Index of input");
                read_columns(line, 'Y', NOUT(), VOUT.word(1), 5, " Index of output");
            }
        }
        for (int32_t i = 1; more && i <= NP(); ++i) {
            more = next_line(line);
            if (more) read_parameter(i, line, redeclared);
        }
    }
    if (LineCount() == 1) core::message(core::kMsgError, "Empty model definition file");
    return true;
}

} // namespace korvid::rtd
