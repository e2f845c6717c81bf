// The dialogs of the RTD analysis: optimisation parameters, compartment model and its
// parameters, import of responses into the observation matrix, and the time-curve graph panel.
// The command handlers call the entry routines; the templates register themselves on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korvid::resdialogs {
class Dialog;
enum class Event;
} // namespace korvid::resdialogs

namespace korvid::dialogs {

namespace rd = korvid::resdialogs;

// Registers dialogs 107, 109, 112, 120, 123 and 165 (once; the entry routines call it).
void register_rtd_dialogs();

// ---- optimisation parameters (dialog 123) ------------------------------------------------

// Shows the parameter table, the comparison table, the number of iterations (command item 2)
// and a preview of the observation matrix; OK stores the fields back. ISTAT 0 after OK, else -1.
void DPARAM(int32_t& ISTAT);

// ---- compartment model (dialogs 107, 165) and its parameters (dialog 112) -----------------

// Lets the user pick and edit a model of the model list; status 0 after OK with a model
// selected (its name in command item 1, its text copied into the current folder), else -1.
void DMODEL(int32_t& status);
// Callback of the model list (1263) and the buttons 1350, 1352 and 1353 of dialog 107; 8888 is
// the copy on OK.
void RMM(rd::Dialog& dialog, int control, rd::Event event);
// Positions (1-based, 0 when absent) of the 41 search keys XV(1..5), YV(1..5), RP(1..15),
// IP(1..15) and "\\PAR" in a line.
void TESTLINE(std::string_view line, int32_t positions[41]);
// Callback of the count fields 1353, 1354 and 1364 of dialog 112.
void RMME(rd::Dialog& dialog, int control, rd::Event event);

// ---- observation-matrix import (dialog 109) -------------------------------------------------

// Lets the user choose a response file and its columns; status 0 after OK with a file name
// (the REOMAT items 1.. filled), else -1.
void DREOMAT(int32_t& status);
// Callback of the file-type box: refills the file list (6666: type 1 without reading the box).
void FILLFILR(rd::Dialog& dialog, int control, rd::Event event);
// Callback of the file list: previews the selected file and proposes rows and columns.
void RRR(rd::Dialog& dialog, int control, rd::Event event);
// Columns (separated by blanks) and kind (0 blank, 1 numeric, 2 text) of line(1..n).
void LINETYPE(std::string_view line, int32_t n, int32_t& columns, int32_t& kind);

// ---- time-curve graph panel (dialog 120) ----------------------------------------------------

// The GTD panel: draws the responses, takes a region by two clicks in window 20 and draws
// graphs of chosen columns into window 21 for each transformation picked. IDUMMY is not read.
void DAXIS(int32_t& IDUMMY);
// Callback of dialog 120: 1111 starts it, 1565 (a transformation picked) draws.
void RAXIS(rd::Dialog& dialog, int control, rd::Event event);

// The four range words XMIN, XMAX, YMIN, YMAX that the graph handlers share; the panel leaves
// the transformed window of its last graph there. kvd points them at its handler state; by
// default they are the panel's own.
void set_range_words(float* four);
float* range_words();

namespace testing {
// Called with every RTD dialog when its modal run has ended, before it is released.
void set_dialog_observer(std::function<void(const rd::Dialog&)> observer);
} // namespace testing

} // namespace korvid::dialogs
