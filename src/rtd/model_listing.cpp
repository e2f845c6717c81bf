// Listing of the active compartment model (or of the command file that served as the model)
// in the listing file, and the hand-over of its scheme to the drawing.
#include "core/unit_numbers.hpp"
#include "platform/fio/units.hpp"
#include "rtd/compartment_model.hpp"

#include <algorithm>
#include <string>

namespace korvid::rtd {

namespace {

constexpr int32_t kSessionModelUnit = 7;
using core::units::kConsole;
using core::units::kListing;

SchemePlot g_scheme = nullptr;

void list_ports(const char* label, int32_t count, int32_t first_word) {
    std::string line = label;
    for (int32_t i = 1; i <= std::clamp(count, 0, kMaxPorts); ++i)
        line += fio::fmt("(I10)", core::geti(first_word + i - 1));
    (void)fio::write_line(kListing, line);
}

void list_parameters() {
    (void)fio::write_line(kListing, " Par.Name[   Min   ,  Value ,   Max  ] Regr,Rel.");
    for (int32_t i = 1; i <= std::min(NP(), kMaxParameters); ++i) {
        float x = 0.0f;
        int32_t n = 0, type = 0;
        GETPAR(i, x, n, type);
        const std::string name = ParamName.trimmed(i);
        if (type == 1)
            (void)fio::write_fmt(kListing, "(I3,1X,A,'[',3E9.2,']',I3,F5.2)", i, name, PMIN(i), x,
                                 PMAX(i), REGR(i), RELAX(i));
        else if (type == 2)
            (void)fio::write_fmt(kListing, "(I3,1X,A,'[',E9.2,I9,E9.2,']',I3)", i, name, PMIN(i), n,
                                 PMAX(i), REGR(i));
    }
}

// IDENUM's digits K2 K1 P3 P3 P2 P2 P1 P1: the drawing and the entries whose values it uses.
void draw_scheme() {
    const int32_t D = std::max(IDENUM(), 0);
    const int32_t p1 = D % 100, p2 = (D / 100) % 100, p3 = (D / 10000) % 100;
    const int32_t k1 = (D / 1000000) % 10, k2 = D / 10000000;
    if (k2 > 9) return;
    float x = 0.0f, x3 = 0.0f;
    int32_t n1 = 0, n2 = 0, n = 0, type = 0;
    GETPAR(p1, x, n1, type);
    GETPAR(p2, x, n2, type);
    GETPAR(p3, x3, n, type);
    plot_scheme(IDENUM(), k1, k2, n1, n2, x3);
}

} // namespace

void set_scheme_plot(SchemePlot plot) { g_scheme = plot; }
SchemePlot scheme_plot() { return g_scheme; }
void plot_scheme(int32_t idenum, int32_t k1, int32_t k2, int32_t n1, int32_t n2, float x3) {
    if (g_scheme) g_scheme(idenum, k1, k2, n1, n2, x3);
}

void MODLIST() {
    const int32_t m = ActiveModel();
    if (m < 1 || m > std::min(core::NMOD(), int32_t(core::MODKEY.count))) {
        (void)fio::write_line(kConsole, " No RTD model has been activated");
        return;
    }
    const std::string_view key = core::MODKEY.view(m);
    (void)fio::write_line(kListing, "");
    (void)fio::write_line(kListing, std::string(" ").append(30, '-').append("MODLIS"));
    (void)fio::write_fmt(kListing, "(' Active model ',A4,'(',I3,') IDEnumber=',I7)", key, m,
                         IDENUM());
    const std::string_view text = core::ModelText.view();
    const int32_t lines = std::clamp(LineCount(), 1, kLineTableEntries);
    for (int32_t k = 1; k < lines; ++k) {
        const int32_t a = std::clamp(LineTable(k), 0, kModelTextLength);
        const int32_t b = std::clamp(LineTable(k + 1), a, kModelTextLength);
        (void)fio::write_line(kListing,
                              std::string(" ").append(text.substr(size_t(a), size_t(b - a))));
    }
    if (key[2] == ' ' && key[3] == ' ') {
        (void)fio::write_line(kConsole, " Less than 3-letters keyword-list suppressed.");
        return;
    }
    (void)fio::write_fmt(kListing, "(' NPAR=',I2,' NEQ=',I3,' METHOD=',I2,' INP=',I2,' OUT=',I2)",
                         NP(), NEQ(), METH(), NINP(), NOUT());
    list_ports(" INPUTS :", NINP(), VINP.word(1));
    list_ports(" OUTPUTS:", NOUT(), VOUT.word(1));
    list_parameters();
    draw_scheme();
}

void DMODLIST(int32_t KIND) {
    if (KIND <= 2) {
        MODLIST();
        return;
    }
    if (KIND != kSessionModelUnit || !fio::is_open(kSessionModelUnit)) return;
    (void)fio::rewind(kSessionModelUnit);
    (void)fio::write_line(kListing, "");
    (void)fio::write_line(kListing, " Listing of model opened on unit 7");
    std::string line;
    while (fio::read_line(kSessionModelUnit, line).ok())
        (void)fio::write_line(kListing, std::string("   ").append(line, 0, 60));
    (void)fio::rewind(kSessionModelUnit);
}

} // namespace korvid::rtd
