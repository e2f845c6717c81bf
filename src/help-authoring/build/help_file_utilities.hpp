// Small shared routines of the help build and the editor: sizes, topic ids, long paths, the
// temporary folder, the project file type association and a picture's colour depth.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QImage;

namespace korvid::quendel {

struct ProgramState;

// n blanks; empty for n of 0 or less.
std::string blanks(int n);
// The digits of a text read as one decimal number (other characters dropped); 0 without digits.
// A number beyond the INTEGER range reads as the largest INTEGER.
int32_t digitsToInt(const std::string& s);
// Groups the decimal digits of v by three with `separator` ("#,###,##0").
std::string groupThousands(uint64_t v, const std::string& separator);
// The user's locale's thousands separator as a single-byte text.
std::string localeThousandsSeparator();
// A file's size in KB, rounded, grouped by the locale's separator; "0" when nothing matches.
std::string fileSizeInKb(const std::string& path);
std::string fileSizeInKb(const std::string& path, const std::string& separator);
// Characters 13 to 16 are a topic number from 1 to n.
bool isTopicId(const std::string& text, int n);

// The path made absolute, each component in the spelling the file system stores (names are
// matched without regard to case). Throws std::runtime_error "Path %s does not exist!".
std::string longFileName(const std::string& path);

// Folder for the preview's temporary compiler files, ending in a separator: the system's
// temporary folder if it exists, else <program folder>/qdx_temp if it exists or can be made,
// else the program folder.
std::string tempFolder(const std::string& systemTemp, const std::string& programFolder);
// The user's own folder in the system's temporary folder, made when missing; empty when it
// cannot be made or is not the user's alone.
std::string privateTempFolder(const std::string& systemTemp);
std::string tempFolder(const ProgramState& st);

// The user's configuration folder of the program: $XDG_CONFIG_HOME/quendelhelp when that is an
// absolute path, else $HOME/.config/quendelhelp; empty when neither is known.
std::string userConfigFolder(const char* xdgConfigHome, const char* home);

// Where the file type registration writes (the user's data folder, $XDG_DATA_HOME or
// ~/.local/share), and how the desktop is told that associations changed.
struct FileTypeRegistry {
    std::string dataHome;
    std::function<void(const std::string& dataHome)> notifyChanged;
};
FileTypeRegistry userFileTypeRegistry();
// Associates files "*.<extension>" with the program: a MIME type "application/x-<ext>file"
// ("Quendel Project") and a desktop entry that opens a file with the program. Throws
// std::runtime_error when the extension is not plain letters and digits or a file cannot be
// written; nothing is reported as done then.
void registerFileType(const std::string& extension, const std::string& programPath,
                      const FileTypeRegistry& reg);
// The desktop entry's command: the program path quoted, then the file.
std::string openCommandLine(const std::string& programPath);

enum class PixelFormat { Device, Bit1, Bit4, Bit8, Bit15, Bit16, Bit24, Bit32, Custom, Other };
std::string colorDepthText(PixelFormat f, const std::string& separator);
PixelFormat pixelFormatOf(const QImage& image);
// The pixel format a bitmap file stores (its header's bit count), which a picture loaded from
// it no longer shows (24-bit files load as 32-bit pictures); for other files that of `image`.
PixelFormat pixelFormatOfFile(const std::string& path, const QImage& image);
// The number of colours of a picture as text; a missing picture goes to the error handler
// and gives "0".
std::string ColorDepth(ProgramState& st, const QImage* myBitmap);
// The same for a picture loaded from a file.
std::string ColorDepth(ProgramState& st, const QImage* myBitmap, const std::string& path);

} // namespace korvid::quendel
