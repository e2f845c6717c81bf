// Prompted commands of the RTD side: the time base and columns of the observation matrix,
// corrections, moments and comparison, tank-series responses, regressions, compartment models
// and their parameters, foam models.
#include "menus/prompted_rows.hpp"

namespace korvid::menus {
namespace {

using namespace rows;
using enum Default;
using enum Count;

constexpr std::string_view kTimes = "Time steps must be defined using TIMES";

// clang-format off
constexpr PromptedCommand kCommands[] = {
    // Time base and columns of the observation matrix
    Row("RTSTEP", "TSTEP ").journal("TSTEP").note(Note::TimeSteps),
    Row("RTMAX", "TMAX ").journal("TMAX").note(Note::MaximumTime),
    Row("RTCSET", "TCSET").then(After::MatrixTable),
    Row("RTCLEAR", "TCLEAR", Constant, None, 2),
    Row("RCOPYTO", "COPYTO", NeedsMatrix),
    Row("RTCSUB", "TCSUB", NeedsMatrix),
    Row("RTCDT", "TCDT"),
    Row("RTCNT", "TCNT"),
    Row("RTCINT", "TCINT", NeedsMatrix),

    // Corrections and transforms of responses
    Row("RRND", "TCRND", NeedsMatrix).then(After::ColumnGraph, 2),
    Row("RTCDEC", "TCDEC", NeedsMatrix).then(After::ColumnGraph, 2),
    Row("RCLIP", "TCLIP", NeedsMatrix).only_with_item1().then(After::ColumnGraph, 1),
    Row("RBGR", "TCBGR", NeedsMatrix).then(After::ColumnGraph, 2),
    Row("RRCOR", "TRCOR", NeedsMatrix).then(After::ColumnGraph, 2),
    Row("RRNORM", "NORM", NeedsMatrix),
    Row("RFFT", "TCFFT").hint_or(DT, 0, NTC, 0, kTimes).then(After::ColumnGraph, 4),

    // Moments, comparison and model responses
    Row("RMOMENT", "MOMENT", NeedsMatrix),
    Row("RFMOMENT", "FMOM", NeedsMatrix),
    Row("RCOMPAR", "COMPAR", NeedsMatrix),
    Row("RCRITER", "CRITER"),
    Row("RIDMSER", "IDMSER").hint_or(DT, 0, STEP, 0, kTimes),
    Row("RPASERI", "PASERI").hint_or(DT, 0, STEP, 0, kTimes),

    // Regressions
    Row("RLINREG", "LINREG"),
    Row("RLAGREG", "LAGREG"),
    Row("RNELREG", "NELREG"),
    Row("RNLR2", "NLR2"),

    // Compartment models and their parameters
    Row("RPARDEF", "PARDEF"),
    Row("RPARLIM", "PARLIM"),
    Row("RPARLAB", "PARLAB"),
    Row("RPARFIT", "PARFIT"),
    Row("RPARSET", "PARSET"),
    Row("RMETHOD", "METHOD"),
    Row("RINPUT", "INPUT"),
    Row("ROUTPUT", "OUTPUT"),
    // The three model runs ask the fields of the integration method.
    Row("RCONVOL", "METHOD").journal("CONVOL"),
    Row("RIMPULS", "METHOD").journal("IMPULS"),
    Row("RINTEGR", "METHOD").journal("INTEGR"),

    // Foam models
    Row("RFOAM", "FOAM"),
    Row("RFOAMS", "FOAMS"),
    Row("RFOAMSE", "FOAMSE"),
    Row("RFOAMV", "FOAMV"),
};
// clang-format on

} // namespace

std::span<const PromptedCommand> rtd_commands() { return kCommands; }

} // namespace korvid::menus
