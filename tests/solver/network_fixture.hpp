// A small pipe-network model in the model data area for the network element tests, with the
// journal and the console captured line by line.
#pragma once
#include "core/catalogue.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "solver/network_model.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace korvid::solver::testing {

using namespace korvid::core;

// Lines written to a unit.
class LineSink : public fio::TextSink {
  public:
    void write(std::string_view text, bool end_line) override {
        open_ += text;
        if (end_line) {
            lines.push_back(open_);
            open_.clear();
        }
    }
    std::vector<std::string> lines;

  private:
    std::string open_;
};

inline void to_stderr(int, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

// An element call's matrix and right-hand side (ESTIF by columns, leading dimension n).
struct Element {
    int32_t n = 2;
    std::array<double, 576> K{};
    std::array<double, 24> R{};
    float k(int32_t i, int32_t j) const { return K[size_t((i - 1) + n * (j - 1))]; }
    float r(int32_t i) const { return R[size_t(i - 1)]; }
};

// Dense solve of A x = b (n unknowns, A by rows) by Gaussian elimination with pivoting.
inline std::vector<double> solve_dense(std::vector<std::vector<double>> A, std::vector<double> b) {
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c) {
        size_t p = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::abs(A[r][c]) > std::abs(A[p][c])) p = r;
        std::swap(A[c], A[p]);
        std::swap(b[c], b[p]);
        for (size_t r = 0; r < n; ++r) {
            if (r == c || A[r][c] == 0) continue;
            const double f = A[r][c] / A[c][c];
            for (size_t k = c; k < n; ++k) A[r][k] -= f * A[c][k];
            b[r] -= f * b[c];
        }
    }
    for (size_t i = 0; i < n; ++i) b[i] /= A[i][i];
    return b;
}

class NetworkModel : public ::testing::Test {
  protected:
    // DOF kinds of the model in slot order.
    static constexpr int32_t kTemp = 1, kVolt = 8, kPres = 12, kCn = 21, kCd = 22, kCa = 23;

    void SetUp() override {
        clear_area();
        SETCOM();
        for (int32_t k = 1; k <= kDofSlots; ++k) LPU(k) = -1;
        int32_t s = 0;
        for (int32_t k : {kTemp, kVolt, kPres, kCn, kCd, kCa}) {
            JPU(++s) = k;
            LPU(k) = (s - 1) * kMaxNodes;
        }
        NJ = s;
        LUE(1) = 0;
        DT = 1.0f;
        network::THETA = 1.0f;
        network::RUPW = 1.0f;
        RELFAKT = 1.0f;
        network::DEMIN = 1e10f;
        network::DEMAX = -1e10f;
        network::PEMIN = 1e10f;
        network::PEMAX = -1e10f;
        journal = std::make_shared<LineSink>();
        console = std::make_shared<LineSink>();
        fio::bind(network::kJournal, journal);
        fio::bind(fio::kConsole, console);
        set_message_hook(to_stderr);
    }
    void TearDown() override {
        fio::bind(network::kJournal, nullptr);
        fio::bind(fio::kConsole, nullptr);
        set_message_hook(nullptr);
        clear_area();
    }

    int32_t node(float x, float y = 0, float z = 0) {
        const int32_t n = ND + 1;
        ND = n;
        XND(n) = x;
        YND(n) = y;
        ZND(n) = z;
        return n;
    }
    // Element NE + 1 with the given nodes and groups.
    int32_t element(std::initializer_list<int32_t> nodes, int32_t eg = 1, int32_t rc = 1,
                    int32_t mp = 1) {
        const int32_t e = NE + 1;
        NE = e;
        int32_t i = LUE(e);
        for (int32_t n : nodes) IUE(++i) = n;
        LUE(e + 1) = i;
        MUE(e) = int32_t(nodes.size());
        IEGE(e) = eg;
        IRCE(e) = rc;
        IMPE(e) = mp;
        return e;
    }
    // A straight pipe of length L along x from a new node at x0.
    int32_t pipe(float L, int32_t eg = 1, int32_t rc = 1, int32_t mp = 1, float x0 = 0) {
        const int32_t a = node(x0), b = node(x0 + L);
        return element({a, b}, eg, rc, mp);
    }

    static int32_t& eg(int32_t g, int32_t p) { return EGTAB(g, p); }
    static float& rc(int32_t g, int32_t p) { return RCTAB(g, p); }
    static float& mp(int32_t g, int32_t p) { return MPTAB(g, p); }
    // Value of DOF kind k at node n in value set s.
    static float& val(int32_t s, int32_t k, int32_t n) {
        return word_ref<float>(1123844 + 720000 * s + LPU(k) + n);
    }
    static int32_t& status(int32_t k, int32_t n) { return IPU(LPU(k) + n); }
    // EPAR of element e in the column of quantity q of kind `kind`.
    static float& epar(int32_t e, int32_t kind, int32_t q) { return EPAR(e, KNEP(kind, q)); }

    // Water in material group g.
    static void water(int32_t g = 1) {
        mp(g, network::kMpKX) = 0.6f;
        mp(g, network::kMpCP) = 4180.0f;
        mp(g, network::kMpDENS) = 1000.0f;
        mp(g, network::kMpVISC) = 1.0e-3f;
    }

    // E-group 1 of pipes with RC group 1 of diameter d and water.
    static void water_pipes(float d) {
        eg(1, network::kEgEname) = network::kPIPE2D;
        rc(1, network::kRcDD) = d;
        water();
    }

    // A one-point table (a constant) or a table of points, as user function f of selector sel
    // (0 TIME, 4 TEMP, 8 TAU).
    static void table(int32_t f, int32_t t, int32_t sel, std::vector<std::pair<float, float>> pts) {
        for (size_t i = 0; i < pts.size(); ++i) {
            TABX(int32_t(i) + 1, t) = pts[i].first;
            TABY(int32_t(i) + 1, t) = pts[i].second;
        }
        TABN(t) = int32_t(pts.size());
        TABARG(t) = sel;
        if (NTAB() < t) NTAB = t;
        IFUN(f) = -t;
    }

    template <class F> Element call(F routine, int32_t mode, int32_t ie, int32_t nne) {
        Element el;
        el.n = nne;
        el.K.fill(-777.0f);
        el.R.fill(-777.0f);
        routine(mode, ie, nne, nne, el.K.data(), el.R.data());
        return el;
    }
    template <class F>
    Element call_conc(F routine, int32_t a, int32_t mode, int32_t ie, int32_t nne = 2) {
        Element el;
        el.n = nne;
        el.K.fill(-777.0f);
        el.R.fill(-777.0f);
        routine(a, mode, ie, nne, nne, el.K.data(), el.R.data());
        return el;
    }

    // ESTIF(TRANS = 1) - DT ESTIF(TRANS = 0) of a two-node element of E-group g with THETA = 1:
    // its capacity matrix.
    template <class F> Element capacity(F routine, int32_t e, int32_t g = 1) {
        eg(g, network::kEgTrans) = 0;
        const Element k = call(routine, 0, e, 2);
        eg(g, network::kEgTrans) = 1;
        Element c = call(routine, 0, e, 2);
        for (size_t i = 0; i < 4; ++i) c.K[i] -= DT * k.K[i];
        return c;
    }

    // Steady values of a chain of two-node elements 1..n over nodes 1..n+1, node 1 held at t1.
    template <class F> std::vector<double> chain(F routine, int32_t n, double t1) {
        std::vector<std::vector<double>> A(size_t(n + 1), std::vector<double>(size_t(n + 1), 0.0));
        std::vector<double> b(size_t(n + 1), 0.0);
        for (int32_t e = 1; e <= n; ++e) {
            const Element m = call(routine, 0, e, 2);
            for (int32_t i = 0; i < 2; ++i) {
                b[size_t(e - 1 + i)] += m.r(i + 1);
                for (int32_t j = 0; j < 2; ++j)
                    A[size_t(e - 1 + i)][size_t(e - 1 + j)] += m.k(i + 1, j + 1);
            }
        }
        A[0].assign(size_t(n + 1), 0.0);
        A[0][0] = 1;
        b[0] = t1;
        return solve_dense(A, b);
    }

    bool journal_has(const std::string& text) const { return has(*journal, text); }
    bool console_has(const std::string& text) const { return has(*console, text); }

    std::shared_ptr<LineSink> journal, console;

  private:
    static bool has(const LineSink& s, const std::string& text) {
        for (const auto& l : s.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

} // namespace korvid::solver::testing
