// Reading the regression data files and writing the one-variable report.
#include "analysis-programs/regression/exchange_files.hpp"

#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/regression/least_squares.hpp"
#include "platform/fio/units.hpp"

#include <span>

namespace korvid::analysis {

ReadPoints read_points(const char* file, int32_t variables, PointTable& t, std::string& why) {
    const int u = kExchangeUnit;
    const std::string name(file);
    if (!fio::open_text(u, file, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        why = " ERROR: " + name + " cannot be opened";
        return ReadPoints::Missing;
    }
    auto done = [u](ReadPoints r) {
        (void)fio::close_unit(u);
        return r;
    };
    if (!fio::read_list(u, t.head, t.n).ok() || t.n < 1) {
        why = " ERROR: " + name + " does not begin with the model and a number of points";
        return done(ReadPoints::Unreadable);
    }
    if (t.n > kMaxRegressionPoints) {
        why = " ERROR: " + name + " holds more than 5096 points";
        return done(ReadPoints::TooMany);
    }
    bool weighted = false;
    for (int32_t i = 0; i < t.n; ++i) {
        int32_t index = 0;
        const fio::IoStatus s = variables == 2
                                    ? fio::read_list(u, index, t.x[i], t.x2[i], t.y[i], t.sig[i])
                                    : fio::read_list(u, index, t.x[i], t.y[i], t.sig[i]);
        if (!s.ok()) {
            why = fio::fmt("(' ERROR: ',A,': point',I5,' of',I5,' cannot be read')", name, i + 1,
                           t.n);
            return done(ReadPoints::Unreadable);
        }
        if (t.sig[i] > 0.0f) weighted = true;
    }
    if (!weighted)
        for (float& s : t.sig) s = 1.0f;
    return done(ReadPoints::Read);
}

int points_not_read(ReadPoints r, const std::string& why) {
    return r == ReadPoints::Read ? 0 : failed_run(why, kInputNotRead);
}

int no_fit(const char* file, int32_t n, int32_t too_few) {
    if (too_few > 0)
        return failed_run(
            fio::fmt("(' ERROR:',I5,' points do not determine',I3,' parameters')", n, too_few),
            kRunGaveUp);
    return failed_run(std::string(" ERROR: no fit of the points of ") + file + " was found",
                      kRunGaveUp);
}

bool write_report(const OneVariableReport& r, const PointTable& t) {
    const int u = kExchangeUnit;
    if (!open_output(u, kReportFile)) return false;
    const std::string values = "(" + std::to_string(r.per_record) + "E12.4)";
    const std::string row = "(" + std::to_string(r.per_record) + "E11.3)";
    (void)fio::write_line(u, r.record1);
    (void)fio::write_fmt(u, "(I3,A)", r.ma, r.count_text);
    (void)fio::write_fmt(u, values, std::span<const float>(r.a, size_t(r.ma)));
    (void)fio::write_fmt(u,
                         "(I5,' points Stdev=',E10.4,' R=',F6.4,' CHISQ=',E10.4,"
                         "' Probability=',E9.3)",
                         r.n, r.stdev, r.r, r.chisq, r.q);
    (void)fio::write_line(u, " Covariance matrix");
    float line[kMaxFitParams];
    for (int32_t i = 1; i <= r.ma; ++i) {
        for (int32_t j = 1; j <= r.ma; ++j) line[j - 1] = r.covar[(i - 1) + (j - 1) * r.ld];
        (void)fio::write_fmt(u, row, std::span<const float>(line, size_t(r.ma)));
    }
    (void)fio::write_line(u, r.prediction_heading);
    for (int32_t i = 0; i < t.n; ++i)
        (void)fio::write_fmt(u, "(3E12.4)", t.x[i], t.y[i], r.model(t.x[i]));
    (void)fio::write_line(u, " Range XMIN,XMAX, YMIN,YMAX");
    const float first = t.x[0], last = t.x[t.n - 1];
    (void)fio::write_fmt(u, "(4E11.3)", first, last, r.ymin, r.ymax);
    // The abscissa is a running sum of the step, as the plotter's curve always was.
    const float h = (last - first) / 199.0f;
    float x = first;
    for (int32_t k = 1; k <= 200; ++k) {
        (void)fio::write_fmt(u, "(2E12.4)", x, r.model(x));
        x += h;
    }
    return close_output(u);
}

} // namespace korvid::analysis
