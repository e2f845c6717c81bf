// Pump database: reading $PUMPS.TXT, pump selection, the fitted characteristic, its report
// and the data of its plot.
#include "core/pumps.hpp"

#include "core/command_faults.hpp"
#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/messages.hpp"
#include "core/unit_numbers.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace korvid::core {

namespace {

constexpr const char* kDatabase = "$PUMPS.TXT";
// A database pump keeps its category in AXIS and its characteristic in the last real constants:
// the flow's quadratic in the pressure from C0, its straight line from E0, the pressure range
// and the flow range.
constexpr int32_t kEgCategory = kEgAxis;
constexpr int32_t kRcC0 = kRcEPS, kRcE0 = kRcR4, kRcPmin = kRcR6, kRcPmax = kRcR7, kRcQmin = kRcR8,
                  kRcQmax = kRcR9;

// Fortran edit descriptors of the report and the plot texts.
std::string fmt_i(int w, int32_t v) { return fio::fmt("(I" + std::to_string(w) + ")", v); }
std::string fmt_f(int w, int d, float v) {
    return fio::fmt("(F" + std::to_string(w) + "." + std::to_string(d) + ")", v);
}
std::string fmt_e(int w, int d, float v) {
    return fio::fmt("(E" + std::to_string(w) + "." + std::to_string(d) + ")", v);
}

std::string padded(std::string_view s, size_t n) {
    std::string t(s.substr(0, std::min(s.size(), n)));
    t.resize(n, ' ');
    return t;
}

// ---- Free-format records: values separated by blanks, tabs or a comma; texts in apostrophes
// or quotation marks; a record goes on over further lines while values are missing, and the
// next record starts on a new line. Local until the shared free-format reader is available.
class RecordReader {
  public:
    explicit RecordReader(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\x1a')) line.pop_back();
            lines_.push_back(line);
        }
    }

    // Starts the next record on a new line; false at the end of the file.
    bool begin() {
        if (started_) ++line_;
        started_ = true;
        pos_ = 0;
        ended_ = false;
        comma_ = true; // a comma before the first value is a null value
        return line_ < lines_.size();
    }

    // The next value of the record. kNull (two commas) and kEnd (a slash) leave the variable
    // as it was; kNone means the file ended.
    enum Status { kValue, kNull, kEnd, kNone };
    Status next(std::string& value) {
        if (ended_) return kEnd;
        for (;;) {
            if (line_ >= lines_.size()) return kNone;
            const std::string& l = lines_[line_];
            skip_blanks(l);
            if (pos_ >= l.size()) {
                ++line_;
                pos_ = 0;
                comma_ = false;
                continue;
            }
            if (l[pos_] == ',') {
                ++pos_;
                if (comma_) return kNull;
                comma_ = true;
                continue;
            }
            comma_ = false;
            if (l[pos_] == '/') {
                ended_ = true;
                return kEnd;
            }
            value.clear();
            if (l[pos_] == '\'' || l[pos_] == '"') {
                const char q = l[pos_++];
                while (pos_ < l.size()) {
                    if (l[pos_] == q) {
                        if (pos_ + 1 < l.size() && l[pos_ + 1] == q) {
                            value += q;
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    value += l[pos_++];
                }
            } else {
                while (pos_ < l.size() && !is_separator(l[pos_])) value += l[pos_++];
            }
            after_value(l);
            return kValue;
        }
    }

  private:
    static bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }
    void skip_blanks(const std::string& l) {
        while (pos_ < l.size() && (l[pos_] == ' ' || l[pos_] == '\t')) ++pos_;
    }
    // A value is followed by blanks and at most one comma that belongs to it.
    void after_value(const std::string& l) {
        skip_blanks(l);
        if (pos_ < l.size() && l[pos_] == ',') ++pos_;
        comma_ = true;
    }

    std::vector<std::string> lines_;
    size_t line_ = 0, pos_ = 0;
    bool started_ = false, ended_ = false, comma_ = false;
};

bool parse_int(const std::string& s, int32_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long x = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || x < INT32_MIN || x > INT32_MAX) return false;
    v = int32_t(x);
    return true;
}

bool parse_real(std::string s, float& v) {
    if (s.empty()) return false;
    for (char& c : s)
        if (c == 'd' || c == 'D') c = 'E';
    char* end = nullptr;
    const float x = std::strtof(s.c_str(), &end);
    if (*end != '\0') return false;
    v = x;
    return true;
}

// Reads one record into rec (fields that are not given keep their values, as in a READ of
// the same variables); false at the end of the file or on a value that cannot be read.
bool read_record(RecordReader& in, PumpRecord& rec) {
    if (!in.begin()) return false;
    float* reals[] = {&rec.ds, &rec.dv, &rec.qmin, &rec.qmax, &rec.q, &rec.hmin, &rec.hmax, &rec.h};
    std::string v;
    for (int field = 1; field <= 12; ++field) {
        const RecordReader::Status st = in.next(v);
        if (st == RecordReader::kNone) return false;
        if (st == RecordReader::kEnd) return true;
        if (st == RecordReader::kNull) continue;
        bool ok = true;
        if (field == 1)
            ok = parse_int(v, rec.category);
        else if (field == 2)
            rec.picture = padded(v, 12);
        else if (field == 3)
            rec.designation = padded(v, 40);
        else if (field == 4)
            ok = parse_int(v, rec.stages);
        else
            ok = parse_real(v, *reals[field - 5]);
        if (!ok) return false;
    }
    return true;
}

// ---- Outputs.

void lines_to_stdout(int32_t, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}
PumpLineHook g_line_hook = lines_to_stdout;
PumpPlotHook g_plot_hook = nullptr;

// What the selection found, said where a batch is read too (the message window alone is
// cleared by the next message, and nobody watches it in a batch).
void say(const char* text) { report_note(text); }

// A request the selection cannot meet: the command line did not do what it says.
void refuse(std::string_view text, std::string_view detail = {}) { report_fault(text, detail); }

bool pump_groups(int32_t g, int32_t r) {
    if (g >= 1 && g <= kMaxEGroups && r >= 1 && r <= kMaxRcGroups) return true;
    refuse("E-group or RC-group of a pump out of range. Repeat pump specification RCP.");
    return false;
}

float quadratic(int32_t r, float p) {
    return RCTAB(r, kRcC0) + RCTAB(r, kRcC0 + 1) * p + RCTAB(r, kRcC0 + 2) * (p * p);
}

} // namespace

std::optional<PumpDatabase> find_pump_database() {
    if (auto p = fio::find_in_current(kDatabase)) return PumpDatabase{*p, true};
    if (auto p = fio::find_existing(kDatabase)) return PumpDatabase{*p, false};
    return std::nullopt;
}

std::vector<PumpRecord> read_pump_records(const std::string& path, int32_t limit) {
    std::vector<PumpRecord> out;
    RecordReader in(path);
    PumpRecord rec;
    while ((limit <= 0 || int32_t(out.size()) < limit) && read_record(in, rec)) out.push_back(rec);
    return out;
}

std::string pump_category_name(int32_t category) {
    static const char* const kNames[7] = {"Milk,food", "Waterworks", "Feed pump", "Water pump",
                                          "Chemistry", "Screw pump", "Monoblock"};
    if (category >= 1 && category <= 7) return padded(kNames[category - 1], 12);
    return "Category" + fmt_i(4, category);
}

std::vector<std::string> pump_report_lines(const PumpRecord& s, int32_t catalogue) {
    return {
        "",
        " Selected pump SIGMA " + s.designation,
        " Purpose " + pump_category_name(s.category) + " catalogue" + fmt_i(4, catalogue),
        " No of stages=" + fmt_i(2, s.stages),
        " Ds=" + fmt_e(9, 2, s.ds) + " Dv=" + fmt_e(9, 2, s.dv) + " [m]",
        " Qmin=" + fmt_e(9, 2, s.qmin) + " Qmax=" + fmt_e(9, 2, s.qmax) + " [m^3/s]",
        " Hmin=" + fmt_e(9, 2, s.hmin) + " Hmax=" + fmt_e(9, 2, s.hmax) + " [m] discharge",
        " Design point Q=" + fmt_e(9, 2, s.q) + " H=" + fmt_e(9, 2, s.h),
    };
}

std::string pump_flow_line(float q_at_pmax, float q_at_pmin, float q_at_pd) {
    return " Qmin=" + fmt_e(10, 3, q_at_pmax) + " Qmax=" + fmt_e(10, 3, q_at_pmin) +
           " Qmean=" + fmt_e(10, 3, q_at_pd) + " [m^3/s]";
}

void DEFPUM(int32_t g, int32_t r, int32_t category, float d, float q, float h) {
    if (d <= 0.0f) return refuse("Nozzle diameter<=0 of pump. Repeat pump specification RCP.");
    if (q <= 0.0f) return refuse("Flowrate<=0 specified for a pump. Repeat RCP.");
    // The head divides the deviation of every record.
    if (h <= 0.0f) return refuse("Head<=0 specified for a pump. Repeat RCP.");
    if (!pump_groups(g, r)) return;

    // The pump is chosen before anything is written: a request that finds none leaves the
    // groups as they were.
    PumpRecord sel; // none yet: zeros, category 1
    int32_t catalogue = 0;
    float best = 1.0E10f;
    const std::optional<PumpDatabase> db = find_pump_database();
    if (db) {
        RecordReader in(db->path);
        PumpRecord rec;
        for (int32_t k = 1; read_record(in, rec); ++k) {
            const float dev = std::fabs((q - rec.q) / q) + std::fabs((h - rec.h) / h) +
                              std::fabs((rec.ds - d) / d);
            if (dev <= best && (category == 0 || rec.category == category)) {
                sel = rec;
                catalogue = k;
                best = dev;
            }
        }
    }
    if (catalogue == 0 || sel.q <= 0.0f) {
        std::string why;
        if (!db) why = "; $PUMPS.TXT is neither in the current folder nor in FILES";
        else if (catalogue == 0 && category != 0)
            why = "; " + db->path + " has no pump of category " + std::to_string(category);
        else if (catalogue == 0) why = "; no pump could be read from " + db->path;
        else why = "; pump " + std::to_string(catalogue) + " of " + db->path + " has no design flow";
        return refuse("Error in $PUMPS.TXT (damaged or empty file)", why);
    }
    const float pmin = 9810.0f * sel.hmin, pmax = 9810.0f * sel.hmax, pd = 9810.0f * sel.h;
    // The line through (pmin, Qmax) and the design point needs two distinct pressures.
    if (pd == pmin)
        return refuse("Error in $PUMPS.TXT: design head H=Hmin of the selected pump. Repeat RCP.");

    for (const std::string& line : pump_report_lines(sel, catalogue))
        g_line_hook(units::kListing, line);
    if (NEG < g) NEG = g;
    if (NRC < r) NRC = r;
    EGTAB(g, kEgEname) = kPUMP;
    EGTAB(g, kEgCategory) = category;
    RCTAB(r, kRcDD) = d;
    RCTAB(r, kRcPE) = q;
    EGTAB(g, kEgType) = catalogue;
    RCTAB(r, kRcQmin) = sel.qmin;
    RCTAB(r, kRcQmax) = sel.qmax;
    RCTAB(r, kRcHH) = sel.h;

    const float det = (pd - pmin) * (pmin - pmax) * (pd - pmax);
    if (det != 0.0f) {
        const float a = pmin - pmax, b = pd - pmax;
        const float k1 = (b * b * (sel.qmax - sel.qmin) - a * a * (sel.q - sel.qmin)) / det;
        const float k2 = (a * (sel.q - sel.qmin) - b * (sel.qmax - sel.qmin)) / det;
        RCTAB(r, kRcC0) = sel.qmin - k1 * pmax + k2 * (pmax * pmax);
        RCTAB(r, kRcC0 + 1) = k1 - 2.0f * k2 * pmax;
        RCTAB(r, kRcC0 + 2) = k2;
    }
    const float e1 = (sel.q - sel.qmax) / (pd - pmin);
    RCTAB(r, kRcE0) = sel.qmax - e1 * pmin;
    RCTAB(r, kRcE0 + 1) = e1;
    RCTAB(r, kRcPmin) = pmin;
    RCTAB(r, kRcPmax) = pmax;

    g_line_hook(units::kConsole,
                pump_flow_line(quadratic(r, pmax), quadratic(r, pmin), quadratic(r, pd)));
    PLOTCHAR(r, g);
    PictureFocus = 1;
}

bool pump_chart(int32_t r, int32_t g, PumpChart& chart) {
    if (!pump_groups(g, r)) return false;
    const int32_t n = EGTAB(g, kEgType);
    if (n <= 0) refuse("Zero index of PUMP. Repeat RCP.");

    PumpRecord rec;
    rec.category = 0;
    if (auto db = find_pump_database()) {
        say(db->in_current ? "Pump selected from database $PUMPS.TXT in the current directory"
                           : "Pump selected from database $PUMPS.TXT in the directory \\FILES");
        if (n > 0) {
            const std::vector<PumpRecord> recs = read_pump_records(db->path, n);
            if (!recs.empty()) rec = recs.back();
        }
    } else {
        refuse("Pump database $PUMPS.TXT not found");
    }
    chart.pump = rec;

    const float c0 = RCTAB(r, kRcC0), c1 = RCTAB(r, kRcC0 + 1), c2 = RCTAB(r, kRcC0 + 2);
    const float e0 = RCTAB(r, kRcE0), e1 = RCTAB(r, kRcE0 + 1);
    const float hd = RCTAB(r, kRcHH);
    const float lo = std::max(0.0f, std::min(hd, rec.hmin));
    const float hi = std::max(hd, rec.hmax);
    if (c2 == 0.0f) {
        refuse("Error in pump characteristics selected from database. Use RCP to select the pump "
               "correctly.");
        return false;
    }
    for (int32_t i = 0; i < PumpChart::kPoints; ++i) {
        const float hh = lo + float(i) * (hi - lo) / 50.0f;
        const float p = 9800.0f * hh; // 9,800 here against 9,810 elsewhere, as the plot has it
        chart.head[i] = hh;
        chart.flow[i] = hh <= rec.hmin ? e0 + e1 * p : c0 + c1 * p + c2 * (p * p);
    }
    const float pd = 9810.0f * hd;
    float flow = hd < rec.hmin ? e0 + e1 * pd : c0 + c1 * pd + c2 * (pd * pd);
    flow = std::max(0.0f, flow);
    chart.lo = lo;
    chart.hi = hi;
    chart.qmax = std::max(flow, rec.qmax);
    chart.design_flow = flow;
    chart.design_head = hd;

    std::string pic = rec.picture;
    while (!pic.empty() && pic.back() == ' ') pic.pop_back();
    chart.picture = pic;
    const float q_ls = 1000.0f * flow;
    chart.text[0] = rec.designation;
    chart.text[1] =
        ("Q=" + (q_ls > 1.0f ? fmt_f(5, 1, q_ls) : fmt_f(7, 4, q_ls)) + " [l/s]").substr(0, 13);
    chart.text[2] = "H=(" + fmt_f(4, 0, rec.hmin) + "," + fmt_f(4, 0, rec.hmax) + ") [m]";
    chart.text[3] = "No.of stages=" + fmt_i(3, rec.stages);
    chart.text[4] = "Ds=" + fmt_f(4, 0, 1000.0f * rec.ds) + " Dv=" + fmt_f(4, 0, 1000.0f * rec.dv);
    return true;
}

void PLOTCHAR(int32_t r, int32_t g) {
    if (g_plot_hook) g_plot_hook(r, g);
}

void set_pump_plot_hook(PumpPlotHook hook) { g_plot_hook = hook; }
void set_pump_line_hook(PumpLineHook hook) { g_line_hook = hook ? hook : lines_to_stdout; }

} // namespace korvid::core
