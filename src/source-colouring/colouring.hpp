// Tintora's colouring of Visual Basic source lines into page markup, and the Convert action.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvid::tintora {

// Texts are held as UTF-16 code units, so that positions count what the text box counts.
using Text = std::u16string;
using TextView = std::u16string_view;

// Positions, lengths, part numbers and counts are 1-based 16-bit signed values.
inline constexpr int32_t kMaxPosition = 32767;

// A failure inside the colouring: a position that would pass kMaxPosition, with the number
// and description that its error box shows.
struct Failure : std::runtime_error {
    int32_t number;
    Text description;
    Failure(int32_t num, Text desc)
        : std::runtime_error("Tintora failure"), number(num), description(std::move(desc)) {}
};

// The overflow of a 16-bit position: number 6, "Overflow".
Failure overflowFailure();

// Split routines over a separator; an empty sDelimiter becomes "," in the caller's variable.
// They have no failure handler: a position past kMaxPosition (only in a longer text) throws
// the overflow Failure to the caller.
std::optional<Text> GetCSWord(TextView sString, int16_t Indx, Text& sDelimiter);
int16_t CountCSWords(TextView sString, Text& sDelimiter);

// True for ")", "(", ",", " " and the empty string (what is read beyond a line's end).
bool IsAtEndOfWord(TextView sChar);

// True when the upper-cased word is one of the 51 keywords.
bool IsKeyword(TextView word);

enum class ConvertStatus {
    Converted,   // result holds the converted text
    TextTooLong, // the text holds more than kMaxPosition characters; nothing converted
};

struct ConvertOutcome {
    ConvertStatus status = ConvertStatus::Converted;
    Text result;
};

// The form's colouring state and routines, free of any window toolkit.
class SourceColourer {
  public:
    // A comment goes on into the next line.
    bool bContinuedComment = false;
    // Cursor of ColourAsQDXText and counter of its backslash pass; no meaning between calls.
    int16_t iPos = 0;
    // Shows a failure caught inside ColourAsQDXText (the form's error box); may be empty.
    std::function<void(const Failure&)> reportFailure;

    // Rewrites strLine into page markup in place and returns it; on a failure reports it and
    // returns the empty string.
    Text ColourAsQDXText(Text& strLine, bool bAddBraces);

    // The Convert action on the text box's text (lines separated by CR LF). A line whose
    // colouring fails is reported and contributes an empty line; the others are converted.
    ConvertOutcome Convert(const Text& text, bool bAddBraces);

  private:
    void scan(Text& strLine);
    void addBackslashes(Text& strLine);
};

// Texts of the Convert action's message boxes (lines joined by CR LF).
extern const Text kConvertedText;
extern const Text kConvertedTitle;
extern const Text kPlaceholderText;
Text textTooLongMessage();
extern const Text kNotConvertedTitle;
extern const Text kClipboardFailedMessage;

} // namespace korvid::tintora
