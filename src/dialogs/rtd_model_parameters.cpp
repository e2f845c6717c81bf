// The model parameters dialog (112): the header, column and parameter lines of the model text
// in the compartment-model dialog edited as fields, with the counts its program text uses.
#include "dialogs/rtd_dialogs.hpp"
#include "dialogs/rtd_model_text.hpp"
#include "dialogs/rtd_support.hpp"

#include "cmdline/command_items.hpp"
#include "core/text_utils.hpp"
#include "core/tokeniser.hpp"
#include "platform/fio/format.hpp"

#include <algorithm>
#include <array>

namespace korvid::dialogs {

using core::upper_ascii;

using namespace rtd_detail;

namespace {

// Edits the parameter section of a compartment model as fields, taking the text from the caller's
// dialog and writing it back there, not to a file. modify_parameters scans the program lines with
// TESTLINE to find which variables they use and where the section starts, then fills the fields
// from the header, column and parameter lines. While the dialog runs, RMME enables as many fields
// as the counts ask for. After OK and range checks the lines are rebuilt in the same layout.
constexpr int kResource = 112;
constexpr int kStimuli = 1353, kResponses = 1354, kMethod = 1363, kParameters = 1364;
constexpr int kInputsVerdict = 1437, kParametersVerdict = 1438;
// The fifth field's id lies apart from the other four, so column fields are reached through these
// tables and not by adding to a first id.
constexpr std::array<int, 5> kStimulusCol{1355, 1356, 1357, 1358, 1435};
constexpr std::array<int, 5> kResponseCol{1359, 1360, 1361, 1362, 1436};
constexpr int kRows = 15;
constexpr int kKeys = 41;

// Fields of parameter row k (1..15), in the order of the row.
enum Column { kText, kName, kDefault, kMin, kMax, kRelax, kRegression, kColumns };
// Rows 1 to 10 keep six ids together and have their regression field in a separate block: the
// minimum of row 2 is 1365 + 6 + 3 = 1374, its regression field 1426. Rows 11 to 15 keep all seven
// together, so row 11 starts at 1439 and row 15 ends at 1473. The enum order is part of this
// arithmetic.
int row_id(int k, int column) {
    if (k <= 10) return column == kRegression ? 1425 + (k - 1) : 1365 + 6 * (k - 1) + column;
    return 1439 + 7 * (k - 11) + column;
}

std::string I(int w, int32_t v) { return fio::fmt("(I" + std::to_string(w) + ")", v); }

std::string line_text(const rd::Dialog& d, int32_t k) {
    return padded(d.text(text_line_id(k)), kLineLength);
}

// The integer after key's "=" as the model reader takes it; 0 when the line lacks the key.
int32_t header_value(const std::string& line, std::string_view key) {
    // The first occurrence of the key counts. Callers pass the line in upper case, since the
    // search is case-sensitive.
    const size_t f = line.find(key);
    int32_t v = 0, st = 0;
    if (f != std::string::npos)
        core::TAKISD(line, int32_t(line.size()), int32_t(f + key.size()), v, st);
    return v;
}

// A count of 0 disables all five fields, and one above 5 enables them all.
void enable_columns(rd::Dialog& d, const std::array<int, 5>& ids, int32_t n) {
    for (int32_t i = 1; i <= 5; ++i) d.set_enabled(ids[size_t(i - 1)], i <= n);
}

void enable_rows(rd::Dialog& d, int32_t n) {
    for (int k = 1; k <= kRows; ++k)
        for (int c = 0; c < kColumns; ++c) d.set_enabled(row_id(k, c), k <= n);
}

// Field of parameter row i from its line: description, name and the keyed values.
void fill_row(rd::Dialog& d, int i, const std::string& line) {
    // Text before the first colon is the description. A line without a colon has none and is
    // searched whole for the name and keys; a colon in first place leaves the description field
    // untouched.
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0)
        d.set_text(row_id(i, kText), trim_right_copy(line.substr(0, colon)));
    std::string rest = colon == std::string::npos ? line : line.substr(colon + 1);
    const size_t last = rest.find_last_not_of(' ');
    const size_t L =
        last == std::string::npos ? 0 : last + 1; // characters up to the last non-blank
    // Upper case lets the keys match however they were typed. The description was taken out before
    // this and keeps its own case.
    rest = upper_ascii(rest.substr(0, L)) + rest.substr(L);
    std::string name;
    int32_t end = 0;
    cmdline::SELITE(rest, 0, name, end);
    if (end >= 0) d.set_text(row_id(i, kName), trim_right_copy(name));
    const std::pair<std::string_view, int> keys[] = {{"MIN=", kMin},
                                                     {"MAX=", kMax},
                                                     {"RELFAKT=", kRelax},
                                                     {"REGRES=", kRegression},
                                                     {"DEFAULT=", kDefault}};
    for (const auto& [key, column] : keys) {
        const size_t q = rest.find(key);
        // A key with nothing after it leaves its field alone. Otherwise the value runs from the
        // equals sign to the next blank, so "MIN=0.5 MAX=2" gives 0.5 for the minimum; the value
        // has to follow the sign directly.
        if (q == std::string::npos || q + key.size() >= L) continue;
        const std::string value = rest.substr(q + key.size(), L - (q + key.size()));
        d.set_text(row_id(i, column), value.substr(0, value.find(' ')));
    }
}

// The parameter line of row i as the fields give it, defaults for empty fields.
std::string parameter_line(const rd::Dialog& d, int i) {
    auto field = [&](int column, const char* empty) {
        std::string s = trim_right_copy(d.text(row_id(i, column)));
        return s.empty() ? std::string(empty) : s;
    };
    std::string name = trim_right_copy(d.text(row_id(i, kName)));
    // An unnamed row is tied to the real parameter of its own number, so row 3 gets RP(3).
    if (name.empty()) name = "RP(" + std::to_string(i) + ")";
    // The colon is written even without a description, because fill_row splits the line there. Row
    // 3 with all fields empty becomes ":RP(3) DEFAULT=0 MIN=0 MAX=1 RELFAKT=1 REGRES=0".
    std::string line = trim_right_copy(d.text(row_id(i, kText))) + ":" + name +
                       " DEFAULT=" + field(kDefault, "0") + " MIN=" + field(kMin, "0") +
                       " MAX=" + field(kMax, "1") + " RELFAKT=" + field(kRelax, "1") +
                       " REGRES=" + field(kRegression, "0");
    // The cut falls on the right-hand end, so a very long description costs the last keys first.
    if (line.size() > kLineLength) line.resize(kLineLength);
    return line;
}

} // namespace

// Fills positions in a fixed order that modify_parameters indexes directly: XV at 0 to 4, YV at 5
// to 9, RP at 10 to 24, IP at 25 to 39 and the section marker at 40. Matching is case-sensitive,
// so the line has to be in upper case. The key table is built on the first call and kept.
void TESTLINE(std::string_view line, int32_t positions[41]) {
    static const std::array<std::string, kKeys> keys = [] {
        std::array<std::string, kKeys> k;
        for (int i = 1; i <= 5; ++i) k[size_t(i - 1)] = "XV(" + std::to_string(i) + ")";
        for (int i = 1; i <= 5; ++i) k[size_t(4 + i)] = "YV(" + std::to_string(i) + ")";
        for (int i = 1; i <= 15; ++i) k[size_t(9 + i)] = "RP(" + std::to_string(i) + ")";
        for (int i = 1; i <= 15; ++i) k[size_t(24 + i)] = "IP(" + std::to_string(i) + ")";
        // The escapes stand for two backslashes followed by PAR. This key is the only one compared
        // whole.
        k[40] = "\\\\PAR";
        return k;
    }();
    // The indexed keys are compared up to their number, so RP(1) is seen in a line that holds
    // only RP(12): a text that uses RP(12) counts parameter 1 as used too.
    for (int k = 0; k < kKeys; ++k) {
        const std::string_view key = keys[size_t(k)];
        const size_t p = line.find(k < kKeys - 1 ? key.substr(0, key.size() - 1) : key);
        positions[k] = p == std::string_view::npos ? 0 : int32_t(p + 1);
    }
}

// Only the enabled state changes; the contents of disabled fields stay. Stimulus and response
// counts outside 1 to 5 are ignored, which keeps the fields usable while a number is being
// retyped. The parameter count has no such limit: below 1 it disables every row, above 15 it
// enables all.
void RMME(rd::Dialog& d, int control, rd::Event) {
    const int32_t n = field_int(d, control);
    if (control == kStimuli && n >= 1 && n <= 5) enable_columns(d, kStimulusCol, n);
    if (control == kResponses && n >= 1 && n <= 5) enable_columns(d, kResponseCol, n);
    if (control == kParameters) enable_rows(d, n);
}

namespace rtd_detail {

// Field ids come from the column tables and row_id, which the filling and reading code uses as
// well.
void register_model_parameters_dialog() {
    using K = rd::ControlKind;
    rd::DialogTemplate t = make_template(kResource, "Model parameters", 370, 257);
    t.x = 260;
    t.y = 130;
    auto& c = t.controls;
    c.push_back({K::Button, rd::kOk, "&OK", 303, 6, 50, 14, rd::kDefaultButton});
    c.push_back({K::Button, rd::kCancel, "&Cancel", 303, 26, 50, 14});
    c.push_back({K::Static, rd::kNoId, "No of stimulus functions", 14, 8, 78, 9});
    c.push_back({K::Edit, kStimuli, "", 94, 7, 15, 12});
    c.push_back({K::Static, rd::kNoId, "in columns :", 118, 11, 50, 9});
    c.push_back({K::Static, rd::kNoId, "No of responses", 14, 23, 78, 9});
    c.push_back({K::Edit, kResponses, "", 94, 23, 15, 12});
    c.push_back({K::Static, rd::kNoId, "in columns :", 118, 25, 50, 9});
    for (int i = 0; i < 5; ++i) {
        c.push_back({K::Edit, kStimulusCol[size_t(i)], "", 170 + 20 * i, 7, 15, 12});
        c.push_back({K::Edit, kResponseCol[size_t(i)], "", 170 + 20 * i, 23, 15, 12});
    }
    c.push_back({K::Static, rd::kNoId, "Integration method", 14, 38, 78, 9});
    c.push_back({K::Edit, kMethod, "", 94, 38, 15, 12});
    c.push_back({K::Static, kInputsVerdict, "", 120, 39, 169, 9, rd::kSunken});
    c.push_back({K::GroupBox, rd::kNoId, "Model parameters", 7, 53, 356, 197});
    c.push_back({K::Static, rd::kNoId, "No of parameters", 90, 62, 58, 9});
    c.push_back({K::Edit, kParameters, "", 150, 60, 15, 12});
    c.push_back({K::Static, kParametersVerdict, "", 178, 63, 169, 9, rd::kSunken});
    c.push_back({K::Static, rd::kNoId,
                 "Description                 Name        Default         Min            Max  "
                 "      Relfact   Regression",
                 90, 80, 278, 10});
    const int x[kColumns] = {30, 155, 190, 225, 260, 295, 330};
    for (int k = 1; k <= kRows; ++k) {
        // Row 15 starts at 230 and its fields end at 242, inside the group box that ends at 250.
        const int y = 90 + 10 * (k - 1);
        c.push_back({K::Static, rd::kNoId, std::to_string(k), 15, y + 1, 12, 9});
        for (int col = 0; col < kColumns; ++col)
            c.push_back({K::Edit, row_id(k, col), "", x[col], y, col == kText ? 120 : 30, 12});
    }
    rd::register_dialog(std::move(t));
}

// The argument is the open model dialog, used as input and output. Edits made there but not yet
// saved are therefore what this dialog shows.
void modify_parameters(rd::Dialog& text) {
    // Counts the program text uses, and the header line after the "\\PAR" marker.
    bool seen[kKeys - 1] = {};
    int32_t H = 0;
    for (int32_t k = 1; k <= kTextLines; ++k) {
        int32_t pos[kKeys];
        TESTLINE(upper_ascii(line_text(text, k)), pos);
        for (int j = 0; j < kKeys - 1; ++j) seen[j] = seen[j] || pos[j] > 0;
        if (pos[kKeys - 1] > 0) {
            H = k + 1;
            break;
        }
    }
    // Inputs and outputs take the highest index used, not the number of different ones: a text
    // with XV(1) and XV(3) gives NX = 3.
    int32_t NX = 0, NY = 0, NP = 0;
    for (int i = 1; i <= 5; ++i) {
        if (seen[i - 1]) NX = i;
        if (seen[4 + i]) NY = i;
    }
    // Parameter i counts once whether the text uses RP(i), IP(i) or both. Because of the shortened
    // keys in TESTLINE, a text with only RP(12) gives NP = 2, for parameters 1 and 12.
    for (int i = 1; i <= kRows; ++i) NP += seen[9 + i] || seen[24 + i];

    rd::Dialog d;
    if (!open_dialog(d, kResource)) return;
    put(d, kStimuli, I(2, NX));
    put(d, kResponses, I(2, NY));
    enable_columns(d, kStimulusCol, NX);
    enable_columns(d, kResponseCol, NY);

    // The model reader takes a column line only when the header names inputs or outputs; the
    // fields are read from, and written back to, the same layout.
    int32_t IDENUM = 0, METHOD = 0, NEQ = 0, NPAR = 0, INP = 0, OUT = 0;
    // The upper limit of 58 leaves room for at least one line after the header, which the column
    // line read below depends on.
    if (H >= 2 && H <= kTextLines - 1) {
        const std::string header = upper_ascii(line_text(text, H));
        IDENUM = header_value(header, "IDENUM=");
        METHOD = header_value(header, "METHOD=");
        NEQ = header_value(header, "NEQ=");
        NPAR = header_value(header, "NPAR=");
        INP = header_value(header, "INP=");
        OUT = header_value(header, "OUT=");
        // The comparison has to come before NP is raised to the header's count, or it would hide a
        // header that names too many parameters.
        d.set_text(kParametersVerdict, NPAR == NP ? "Specified no.of parameters fits program text"
                                                  : "WRONG NUMBER OF PARAMETERS");
        // The larger count is shown so that neither a used nor a declared parameter is lost from
        // view: 3 used and 5 declared give 5 rows. The limit is the 15 rows of the dialog.
        NP = std::min(kRows, std::max(NP, NPAR));
        put(d, kParameters, I(2, NP));
        enable_rows(d, NP);
        const int32_t first = H + (INP + OUT > 0 ? 1 : 0);
        for (int32_t i = 1; i <= NP && first + i <= kTextLines; ++i)
            fill_row(d, i, line_text(text, first + i));
        d.set_text(kInputsVerdict, INP == NX && OUT == NY
                                       ? "Specified no.of inputs and outputs fits program text"
                                       : "WRONG NUMBER OF INPUTS OR OUTPUTS");
        if (INP + OUT > 0) {
            const std::string columns = upper_ascii(line_text(text, H + 1));
            // Looks for keys such as X1= and takes the two characters after it, enough for column
            // 10. Building the key from a single digit works because the counts do not exceed 5.
            // The counts come from the program text, not from the header.
            auto take = [&](char letter, int32_t n, const std::array<int, 5>& ids) {
                for (int32_t i = 1; i <= n; ++i) {
                    const std::string key{letter, char('0' + i), '='};
                    const size_t p = columns.find(key);
                    if (p != std::string::npos)
                        d.set_text(ids[size_t(i - 1)], trim_right_copy(columns.substr(p + 3, 2)));
                }
            };
            take('X', NX, kStimulusCol);
            take('Y', NY, kResponseCol);
        }
    }
    put(d, kMethod, I(3, METHOD));
    // The callbacks are attached after the fields are filled, which is why the initial enabled
    // state is set explicitly above.
    for (int id : {kStimuli, kResponses, kParameters}) d.on(id, rd::Event::EditChanged, RMME);
    if (run_dialog(d) != rd::kOk) {
        d.release();
        return;
    }

    const int32_t nx = field_int(d, kStimuli), ny = field_int(d, kResponses),
                  np = field_int(d, kParameters);
    const int32_t method = field_int(d, kMethod);
    // IDENUM and NEQ have no field in this dialog and are carried over from the old header, as 0
    // where it lacked them. The one-digit formats for INP and OUT suffice because the check below
    // admits only 0 to 5.
    const std::string header = "IDENUM=" + I(8, IDENUM) + " METHOD=" + I(2, method) +
                               " NEQ=" + I(3, NEQ) + " NPAR=" + I(2, np) + " INP=" + I(1, nx) +
                               " OUT=" + I(1, ny);
    // Every row the dialog shows is written back; a negative count would place column entries
    // before the line, and is refused like a count above the fields.
    if (H < 2 || H > kTextLines || nx < 0 || nx > 5 || ny < 0 || ny > 5 || np < 1 || np > kRows) {
        d.release();
        return;
    }
    text.set_text(text_line_id(H), trim_right_copy(header));

    std::string columns(kLineLength, ' ');
    std::array<int32_t, 5> xc{}, yc{};
    // Each entry fills a six-character slot, slot s starting at index 6s - 6. One input in column
    // 2 and outputs in columns 3 and 4 give "X1=2  Y1=3  Y2=4", with the outputs following
    // straight after the inputs.
    auto slot = [&](int32_t s, char letter, int32_t i, int32_t c) {
        std::string entry = std::string{letter, char('0' + i), '='} + std::to_string(c);
        entry.resize(6, ' ');
        columns.replace(size_t(6 * s - 6), 6, entry);
    };
    // The assignment inside the call also keeps the column number for the check below.
    for (int32_t i = 1; i <= nx; ++i)
        slot(i, 'X', i, xc[size_t(i - 1)] = field_int(d, kStimulusCol[size_t(i - 1)]));
    for (int32_t i = 1; i <= ny; ++i)
        slot(nx + i, 'Y', i, yc[size_t(i - 1)] = field_int(d, kResponseCol[size_t(i - 1)]));
    // With both inputs and outputs present, each has to name a column from 2 to 10, and no input
    // may share its column with an output. Two inputs may share one. A failed check returns before
    // the column and parameter lines are written.
    if (nx > 0 && ny > 0) {
        auto valid = [](int32_t c) { return c >= 2 && c <= 10; };
        for (int32_t i = 0; i < nx; ++i)
            for (int32_t j = 0; j < ny; ++j)
                if (!valid(xc[size_t(i)]) || !valid(yc[size_t(j)]) ||
                    xc[size_t(i)] == yc[size_t(j)]) {
                    d.release();
                    return;
                }
    }
    // The line is written under the same condition as it is read, a positive sum of inputs and
    // outputs, so reopening the dialog finds each parameter in its place.
    const bool column_line = nx + ny > 0;
    if (column_line && H + 1 <= kTextLines)
        text.set_text(text_line_id(H + 1), trim_right_copy(columns));
    const int32_t first = H + (column_line ? 1 : 0);
    for (int32_t i = 1; i <= np && first + i <= kTextLines; ++i)
        text.set_text(text_line_id(first + i), parameter_line(d, i));
    d.release();
}

} // namespace rtd_detail

} // namespace korvid::dialogs
