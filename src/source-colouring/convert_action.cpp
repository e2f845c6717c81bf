// The Convert action: the text box's lines coloured one by one, and the texts it shows.
#include "source-colouring/colouring.hpp"

namespace korvid::tintora {

const Text kConvertedText =
    u"The text has been converted and pasted into the clipboard.\r\n\r\nQuit this program?";
const Text kConvertedTitle = u"Conversion complete.  Quit?";
const Text kPlaceholderText =
    u"<Replace this text with the Visual Basic code that you wish to \r\n"
    u"be converted to the correct colour for Quendel\r\n"
    u"\r\n"
    u"Comments about this application are welcome: please write to the KORVID developers "
    u"through the package's issue tracker>\r\n";
const Text kNotConvertedTitle = u"Conversion not done.";
const Text kClipboardFailedMessage =
    u"The clipboard could not be opened.\r\nThe converted text has not been pasted into it.";

Text textTooLongMessage() {
    return u"The text holds more than 32767 characters and has not been converted.\r\n"
           u"The clipboard has not been changed.";
}

ConvertOutcome SourceColourer::Convert(const Text& text, bool bAddBraces) {
    // Positions and counts of the split are 16-bit: a longer text is refused whole.
    if (text.size() > static_cast<size_t>(kMaxPosition)) return {ConvertStatus::TextTooLong, {}};
    bContinuedComment = false;
    Text separator = u"\r\n";
    ConvertOutcome out;
    const int16_t n = CountCSWords(text, separator);
    for (int32_t i = 1; i <= n; ++i) {
        Text line = GetCSWord(text, static_cast<int16_t>(i), separator).value_or(Text{});
        // Parts after the first begin with the separator's line feed.
        if (!line.empty() && line.front() == u'\n') line.erase(0, 1);
        // A line whose colouring failed has had its error box and gives an empty line; the
        // lines after it are converted as usual.
        out.result += ColourAsQDXText(line, bAddBraces);
        out.result += u"\r\n";
    }
    return out;
}

} // namespace korvid::tintora
