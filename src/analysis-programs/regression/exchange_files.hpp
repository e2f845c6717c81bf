// The regression programs' exchange files: the point tables of ZOBRIN.DAT and ZOBRIN2.DAT, and
// the one-variable report ZOBRIN.OUT that kvd plots.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::analysis {

inline constexpr int32_t kMaxRegressionPoints = 5096;
inline constexpr const char* kDataFile = "ZOBRIN.DAT";
inline constexpr const char* kDataFile2 = "ZOBRIN2.DAT";
inline constexpr const char* kReportFile = "ZOBRIN.OUT";
inline constexpr const char* kReportFile2 = "ZOBRIN2.OUT";
// The unit of the data file and of the report, one after the other.
inline constexpr int kExchangeUnit = 1;

// Points in file order (x2 is used by the two-variable file only).
struct PointTable {
    int32_t head = 0; // the first number of the file: model number or degree
    int32_t n = 0;
    float x[kMaxRegressionPoints] = {};
    float x2[kMaxRegressionPoints] = {};
    float y[kMaxRegressionPoints] = {};
    float sig[kMaxRegressionPoints] = {};
};

enum class ReadPoints {
    Read,
    Missing,    // the file cannot be opened
    Unreadable, // short, no points, or a number that cannot be read
    TooMany,    // more points than the table holds
};

// Reads the header (head, n) and n records (index, x, [x2,] y, sigma) in free format. When no
// sigma is positive, every entry of sig becomes 1.0 so that all points count alike. Anything
// but Read leaves why saying what kept the points from being read.
ReadPoints read_points(const char* file, int32_t variables, PointTable& t, std::string& why);

// The run of a regression program ends here when its points were not read: the reason on
// standard error, the exit code of a run without input; its report is not touched. 0 when the
// points were read.
int points_not_read(ReadPoints r, const std::string& why);

// The end of a nonlinear regression that reported no fit of the n points of the file: the
// reason on standard error (too_few: the parameters of the model that the points could not
// determine, 0 when that was not what stopped it); the exit code of a run that gave up.
int no_fit(const char* file, int32_t n, int32_t too_few);

// What the one-variable report holds besides the points.
struct OneVariableReport {
    std::string record1;         // the title record as written
    std::string_view count_text; // written after the parameter count in record 2
    int32_t ma = 0;              // parameters
    const float* a = nullptr;    // their values, in list order
    int32_t per_record = 10;     // fields of record 3 and of a covariance row
    int32_t n = 0;               // points
    float stdev = 0.0f, r = 0.0f, chisq = 0.0f, q = 0.0f;
    const float* covar = nullptr; // ma x ma in parameter order
    int32_t ld = 10;              // its leading dimension
    std::string_view prediction_heading;
    float ymin = 0.0f, ymax = 0.0f; // the Y range of the range record
    float (*model)(float x) = nullptr;
};

// Writes ZOBRIN.OUT anew, whole: the records above, a prediction row per point, the range record
// (first and last X, the Y range) and 200 curve rows from X(1) to X(N). False when it could not
// be written (said on standard error; the file keeps what it held).
bool write_report(const OneVariableReport& r, const PointTable& t);

} // namespace korvid::analysis
