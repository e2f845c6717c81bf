// The unit numbers kvd and its libraries share: its files by meaning and the standard child
// windows (units 1..40 of the window shell). A number is named after what it opens, so the
// same window keeps one name whatever a command draws or writes in it.
#pragma once

#include <cstdint>

namespace korvid::core::units {

// Files of kvd.
inline constexpr int32_t kSession = 1;        // the session file, the journal of the session
inline constexpr int32_t kBatch = 2;          // the batch command file being run
inline constexpr int32_t kHelpFile = 2;       // a help text file, read through at once
inline constexpr int32_t kDataFile = 3;       // the file one command reads or writes through
inline constexpr int32_t kMacro = 4;          // the macro file being run
inline constexpr int32_t kSecondDataFile = 5; // the second file of a command that needs two
inline constexpr int32_t kRecord = 8;         // the file that recorded command lines go to
inline constexpr int32_t kListing = 9;        // the listing file
inline constexpr int32_t kOptimiserReport = 35; // the report of an optimisation
inline constexpr int32_t kDialogScratch = 39;   // a file a dialog reads while it is open

// Files of the console programs (the solvers, the tools, the pulse programs): each reads the
// model from $KALVEN.BIN on unit 1 and writes it back there.
inline constexpr int32_t kModelBin = 1;

// The standard child windows of kvd.
inline constexpr int32_t kConsole = 10;       // the console window
inline constexpr int32_t kInfo = 11;          // the information window
inline constexpr int32_t kModelWindow = 20;   // the MODEL window, the pictures of the model
inline constexpr int32_t kStatusWindow = 21;  // the status window, which also shows the graphs
inline constexpr int32_t kPictureWindow = 22; // the picture window
inline constexpr int32_t kListingWindow = 30; // the window that shows the listing file
inline constexpr int32_t kSearchWindow = 39;  // the search window
inline constexpr int32_t kMessages = 40;      // the message window

} // namespace korvid::core::units
