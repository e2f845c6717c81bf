// The unit numbers kvd and its libraries share: the listing file and the standard child
// windows (units 1..40 of the window shell). A number is named after what it opens, so the
// same window keeps one name whatever a command draws or writes in it.
#pragma once

#include <cstdint>

namespace korvid::core::units {

inline constexpr int32_t kListing = 9;        // the listing file
inline constexpr int32_t kConsole = 10;       // the console window
inline constexpr int32_t kInfo = 11;          // the information window
inline constexpr int32_t kModelWindow = 20;   // the MODEL window, the pictures of the model
inline constexpr int32_t kStatusWindow = 21;  // the status window, which also shows the graphs
inline constexpr int32_t kPictureWindow = 22; // the picture window
inline constexpr int32_t kListingWindow = 30; // the window that shows the listing file
inline constexpr int32_t kSearchWindow = 39;  // the search window
inline constexpr int32_t kMessages = 40;      // the message window

} // namespace korvid::core::units
