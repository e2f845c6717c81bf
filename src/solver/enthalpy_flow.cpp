// HPIPE, the flow element of the enthalpy-balancing pipe method: pipes, tanks, pumps and
// valves by the network's hydraulic law, and the two streams of chevron plate and
// shell-and-tube exchangers by their flow geometry and friction correlations.
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/degree_trig.hpp"
#include "solver/exchanger_correlations.hpp"
#include "solver/network_elements.hpp"
#include "solver/network_model.hpp"
#include "solver/pipe_hydraulics.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::solver {

using namespace network;

namespace {

constexpr float kPi = 3.14159f;

[[noreturn]] void stop_listed(std::string_view text, int32_t ie) {
    const std::string line = fio::listed(text, ie);
    journal(line);
    network_stop(line);
}

struct Nodes {
    float X[4], Y[4], Z[4], T[4], P[4];
};

Nodes gather(int32_t ie, int32_t nne) {
    Nodes d{};
    for (int32_t i = 0; i < nne; ++i) {
        const int32_t n = node_of(ie, i + 1);
        const Point p = node_xyz(n);
        d.X[i] = p.x;
        d.Y[i] = p.y;
        d.Z[i] = p.z;
        d.T[i] = dofv(3, kTEMP, n);
        d.P[i] = dofv(4, kPRES, n);
    }
    return d;
}

// One stream's flow law in an exchanger: its flow area, the length of its Reynolds number
// and its conductance at Reynolds number re, flow q and pressure difference dp.
class StreamLaw {
  public:
    virtual ~StreamLaw() = default;
    virtual float area(int32_t s) const = 0;
    virtual float length(int32_t s) const = 0;
    virtual float speed(int32_t s, float q) const { return std::fabs(q / area(s)); }
    virtual float conductance(int32_t s, float re, float q, float dp, float rho, float eta) = 0;
    virtual float friction(int32_t s) const {
        (void)s;
        return 1.0f;
    }
};

// Chevron plate exchanger: N parallel channels of gap De/2 and width W, plates of height Lp,
// Martin's friction factor (Fanning).
class ChevronLaw : public StreamLaw {
  public:
    ChevronLaw(int32_t ie, int32_t irc, int32_t ieg) {
        phi_ = rcp(irc, kRcPE) * 3.14159f / 180.0f;
        const float plate = rcp(irc, kRcAREA), lp = rcp(irc, kRcVOL), w = rcp(irc, kRcPERIM);
        if (!(plate > 0 || (lp > 0 && w > 0)))
            stop_listed(" HPIPE: Zero cross section in element", ie);
        const int32_t n = egp(ieg, kEgHydr);
        if (n <= 0) stop_listed(" HPIPE: Zero no.of channels in CHEVRON", ie);
        const int32_t m1 = egp(ieg, kEgGauss), m2 = egp(ieg, kEgAxis);
        if (m1 <= 0 || m2 <= 0 || m1 > 5 || m2 > 5)
            stop_listed(" HPIPE: Zero index of material properties in CHEVRON", ie);
        n_ = float(n);
        de_ = rcp(irc, kRcDD);
        w_ = w;
        lp_ = lp;
    }
    float area(int32_t) const override { return n_ * de_ * w_; }
    float length(int32_t) const override { return de_; }
    float speed(int32_t s, float q) const override { return std::fabs(2 * q / area(s)); }
    float conductance(int32_t s, float re, float, float dp, float rho, float) override {
        float f0, f1;
        if (re <= 2000) {
            f0 = 16 / re;
            f1 = 149 / re + 0.9625f;
        } else {
            f0 = std::pow(1.56f * std::log(re) - 3, -2.0f);
            f1 = 9.75f / std::pow(re, 0.289f);
        }
        const float cs = std::cos(phi_);
        const float c = 0.045f * std::tan(phi_) + 0.09f * std::sin(phi_);
        const float inv_root_f = cs / std::sqrt(c + f0 / cs) + (1 - cs) / std::sqrt(3.8f * f1);
        f_[s] = 1 / (inv_root_f * inv_root_f);
        return n_ * w_ * std::pow(de_, 1.5f) * inv_root_f /
               std::sqrt(8 * lp_ * rho * std::max(std::fabs(dp), 0.01f));
    }
    float friction(int32_t s) const override { return f_[s]; }

  private:
    float phi_, n_, de_, w_, lp_;
    float f_[2] = {1, 1};
};

// Shell-and-tube exchanger: stream 1 on the shell side (segmental or helical baffles), stream 2
// in the tubes.
class ShellTubeLaw : public StreamLaw {
  public:
    ShellTubeLaw(int32_t ie, int32_t irc, int32_t ieg, bool helical) : helical_(helical) {
        const int32_t m1 = egp(ieg, kEgGauss), m2 = egp(ieg, kEgAxis);
        if (m1 <= 0 || m2 <= 0 || m1 > 5 || m2 > 5)
            stop_listed(" HPIPE: Zero index of material properties in SHELTUBE", ie);
        theta_ = rcp(irc, kRcPE);
        if (theta_ > 90) {
            const std::string line = fio::listed("PIPE2: ERROR INPUT - ANGEL OF TUBES LAYOUT");
            console(line);
            network_stop(line);
        }
        st_ = rcp(irc, kRcHH);
        d2_ = rcp(irc, kRcDD);
        d1_ = d2_ - 2 * st_;
        d1s_ = rcp(irc, kRcPERIM);
        ds_ = rcp(irc, kRcAREA);
        sp_ = rcp(irc, kRcKN);
        rough_ = rcp(irc, kRcTE);
        tt_ = helical ? rcp(irc, kRcPERM) : rcp(irc, kRcRA);
        passes_ = tube_passes(ieg);
        nb_ = egp(ieg, kEgHydr);
        const float f1 = theta_ > 25 && theta_ <= 35 ? 0.866f : 1.0f;
        nt_ = egp(ieg, kEgStress);
        if (nt_ <= 0) nt_ = int_part(kPi * (ds_ - d2_) * (ds_ - d2_) / (4 * tt_ * tt_ * f1));
        // Without passes or tubes the tube side has no cross-section.
        if (passes_ <= 0 || nt_ <= 0)
            stop_listed(" HPIPE: Zero no.of passes or tubes in SHELTUBE", ie);
        a_[1] = float(nt_) * kPi * d1_ * d1_ / (4 * float(passes_));
        if (helical) {
            beta_ = rcp(irc, kRcCEN);
            dm_ = rcp(irc, kRcZETA);
            tube_length_ = rcp(irc, kRcRA);
            baffled_ = tube_length_ - rcp(irc, kRcVOL);
            nss_ = egp(ieg, kEgHeat);
            const bool close = (theta_ > 25 && theta_ <= 35) || (theta_ > 50 && theta_ <= 70);
            const float f2 = close ? 0.866f : 0.707f;
            const float y = (1 / f2 + 1) * (dm_ == 0 ? ds_ - d2_ : ds_ - dm_ - 2 * d2_);
            const float z = (tt_ - d2_) * y * 0.25f / tt_;
            const float w = (d1s_ - ds_) * 0.5f + z;
            lead_ = kPi * d1s_ * TAND(beta_);
            a_[0] = (lead_ - sp_ / COSD(beta_)) * w;
        } else {
            tube_length_ = rcp(irc, kRcPERM);
            tp_ = rcp(irc, kRcZETA);
            hp_ = rcp(irc, kRcCEN);
            sps_ = rcp(irc, kRcJZ);
            stp_ = rcp(irc, kRcDUDY);
            const float m =
                (theta_ > 25 && theta_ < 35) || (theta_ > 85 && theta_ <= 90) ? 1.0f : 2.0f;
            const float x = m * (ds_ - d2_) * (tt_ - d2_) / (2 * tt_ * SIND(theta_));
            a_[0] = (tp_ - sp_) * (d1s_ - ds_ + x);
        }
    }
    float area(int32_t s) const override { return a_[s]; }
    float length(int32_t s) const override { return s == 0 ? kPi * d2_ / 2 : d1_; }
    float conductance(int32_t s, float re, float q, float dp, float rho, float eta) override {
        float f = 0;
        if (s == 1) {
            TUBEDP(passes_, nt_, st_, d2_, tube_length_, rough_, f, re, rho);
        } else if (helical_) {
            HELIDP(st_, d2_, theta_, d1s_, lead_, sp_, beta_, tt_, ds_, passes_, nss_, f, re, rho,
                   nt_, dm_, tube_length_, baffled_);
        } else {
            const float le = 2 * (tube_length_ - float(nb_ - 1) * tp_);
            SHELDP(st_, d2_, theta_, d1s_, tp_, sp_, hp_, tt_, ds_, nb_, passes_, 0, f, re, rho,
                   eta, q, nt_, le, sps_, stp_);
        }
        return f / std::sqrt(std::max(std::fabs(dp), 0.01f));
    }

  private:
    bool helical_;
    float theta_, st_, d2_, d1_, d1s_, ds_, sp_, rough_, tt_, tube_length_;
    float tp_ = 0, hp_ = 0, sps_ = 0, stp_ = 0, beta_ = 0, dm_ = 0, baffled_ = 0, lead_ = 0;
    int32_t passes_, nb_, nt_, nss_ = 0;
    float a_[2] = {0, 0};
};

// The two streams of an exchanger: a fixed-point iteration of each stream's flow under its
// pressure difference, the results in EPAR columns 1..8, a conductance block per stream.
void hpipe_exchanger(int32_t IE, int32_t NEQE, double* ESTIF, double* ERHS, const Groups& g,
                     const Nodes& d, StreamLaw& law) {
    zero_element(NEQE, ESTIF, ERHS);
    const ElementMatrix S{ESTIF, NEQE};
    const int32_t mp[2] = {egp(g.eg, kEgGauss), egp(g.eg, kEgAxis)};
    for (int32_t s = 0; s < 2; ++s) {
        const float dp = d.P[2 * s] - d.P[2 * s + 1];
        // The stream's density function sees the stream's own temperature.
        TEMP = (d.T[2 * s] + d.T[2 * s + 1]) / 2;
        const float rho = mpv(mp[s], kMpDENS), eta = mpraw(mp[s], kMpVISC);
        float q = epar_at(IE, s + 1), qn = q, re = 0, v = 0, k = 0;
        for (int32_t pass = 1; pass <= 20; ++pass) {
            v = law.speed(s, q);
            re = std::max(v * law.length(s) * rho / eta, 0.001f);
            k = law.conductance(s, re, q, dp, rho, eta);
            qn = k * dp;
            if (pass >= 3 && std::fabs(qn - q) < 1e-8f) break;
            q = qn;
        }
        epar_at(IE, s + 1) = qn;
        epar_at(IE, s + 3) = re;
        epar_at(IE, s + 5) = v;
        epar_at(IE, s + 7) = law.friction(s);
        const float ks = VOLFLOW == 0 ? k * rho : k;
        S(2 * s + 1, 2 * s + 1) = S(2 * s + 2, 2 * s + 2) = ks;
        S(2 * s + 1, 2 * s + 2) = S(2 * s + 2, 2 * s + 1) = -ks;
    }
}

} // namespace

void HPIPE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (NNE != 2 && NNE != 4) return;
    const Groups g = groups_of(IE);
    METH = egp(g.eg, kEgType);
    if (MODE < 0) return;
    const Nodes d = gather(IE, NNE);

    if (NNE == 4) {
        const int32_t type = egp(g.eg, kEgType);
        if (type == 11) {
            ChevronLaw law(IE, g.rc, g.eg);
            hpipe_exchanger(IE, NEQE, ESTIF, ERHS, g, d, law);
        } else if (type == 12 || type == 13) {
            ShellTubeLaw law(IE, g.rc, g.eg, type == 13);
            hpipe_exchanger(IE, NEQE, ESTIF, ERHS, g, d, law);
        } else if (MODE == 0) {
            // An exchanger of another type carries no flow of its own; it adds nothing.
            zero_element(NEQE, ESTIF, ERHS);
        }
        return;
    }

    PipeEnds e{};
    std::copy_n(d.X, 2, e.X), std::copy_n(d.Y, 2, e.Y), std::copy_n(d.Z, 2, e.Z);
    std::copy_n(d.T, 2, e.T), std::copy_n(d.P, 2, e.P);
    e.IRC = g.rc, e.IMP = g.mp, e.IEG = g.eg;
    const PipeFlow f = PIPHYD(IE, e);
    if (MODE == 0)
        assemble_flow(1.0f, f, NEQE, ESTIF, ERHS);
    else
        store_flow_results(IE, g.kind, f, false);
}

} // namespace korvid::solver
