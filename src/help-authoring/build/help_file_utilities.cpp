// Small shared routines of the help build and the editor: sizes, topic ids, long paths, the
// temporary folder, the project file type association and a picture's colour depth.
#include "help-authoring/build/help_file_utilities.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_state.hpp"
#include "platform/fio/file_lookup.hpp"

#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QStringList>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace korvid::quendel {

namespace fs = std::filesystem;

// Supplies number and size formatting, topic id checks, path and temporary folder lookup, desktop
// file type registration and the colour depth text of pictures. The functions hold no state of
// their own; what they depend on comes in as arguments or is read from the environment, the locale
// and the disk. Several come in pairs, where one overload gathers the system's values and passes
// them to another that works only from its arguments. Size and colour texts both end in
// groupThousands, and both registration files go through writeWhole. Failures are mostly answered
// with "0", an empty string or a fallback, while longFileName and the registration throw
// std::runtime_error.
std::string blanks(int n) { return n > 0 ? std::string(size_t(n), ' ') : std::string(); }

// Characters that are not digits are skipped, not treated as an end, so "a12b3" gives 123 and "-5"
// gives 5. Text without digits gives 0. The sum is kept in 64 bits so that the limit check runs
// before anything can overflow.
int32_t digitsToInt(const std::string& s) {
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') continue;
        v = v * 10 + (c - '0');
        if (v > INT32_MAX) return INT32_MAX; // a longer run of digits cannot index anything
    }
    return int32_t(v);
}

// A separator goes in wherever the digits still to come are a multiple of three. For 1234567 that
// happens at positions 1 and 4, giving 1,234,567 with a comma. An empty separator leaves the
// digits unbroken.
std::string groupThousands(uint64_t v, const std::string& separator) {
    const std::string digits = std::to_string(v);
    std::string r;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) r += separator;
        r += digits[i];
    }
    return r;
}

// Only the first UTF-16 unit of the locale's separator is used. A no-break space (U+00A0) stays as
// the single byte 0xA0, while the narrow one (U+202F) is outside Latin-1 and becomes a blank.
std::string localeThousandsSeparator() {
    const QString g = QLocale().groupSeparator();
    if (g.isEmpty()) return "";
    // The program's texts are single-byte; a separator outside Latin-1 becomes a blank.
    const char16_t c = g.at(0).unicode();
    return std::string(1, c < 256 ? char(c) : ' ');
}

// Rounds to the nearest kilobyte by adding half of one first: 511 bytes give 0, 512 give 1 and
// 1536 give 2. A missing or unreadable path gives "0", the same text as a very small file.
std::string fileSizeInKb(const std::string& path, const std::string& separator) {
    std::error_code ec;
    const fs::path p(fio::native_path(path));
    const fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) return "0";
    // A folder's directory entry carries no size of its own.
    uint64_t bytes = fs::is_regular_file(st) ? fs::file_size(p, ec) : 0;
    if (ec) bytes = 0;
    return groupThousands((bytes + 512) / 1024, separator);
}

std::string fileSizeInKb(const std::string& path) {
    return fileSizeInKb(path, localeThousandsSeparator());
}

// The number sits in the four characters at index 12 to 15 and must lie between 1 and n. With n =
// 10, "0007" there passes, "0000" and "0011" do not. The first twelve characters and whatever
// follows the sixteenth are not looked at.
bool isTopicId(const std::string& text, int n) {
    if (text.size() < 16) return false;
    int v = 0;
    for (size_t i = 12; i < 16; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    return v != 0 && v <= n;
}

// Rebuilds the path from the root one component at a time, taking the spelling found on disk where
// the given one differs only in case. The part built so far always exists, so it can be listed to
// look for the next component. Since the path is normalised as text first, ".." is resolved
// without following symbolic links.
std::string longFileName(const std::string& path) {
    const fs::path abs = fs::absolute(fs::path(fio::native_path(path))).lexically_normal();
    fs::path done = abs.root_path();
    std::error_code ec;
    for (const fs::path& part : abs.relative_path()) {
        if (part.empty()) continue; // the empty last element behind a trailing separator
        fs::path next = done / part;
        // An exact match wins; the folder is listed only when there is none. If several names
        // differ only in case, the first one the listing returns is taken. A folder that cannot be
        // listed counts as holding no match.
        if (!fs::exists(next, ec)) {
            bool found = false;
            for (fs::directory_iterator it(done, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (fio::iequal_names(name, part.string())) {
                    next = done / name;
                    found = true;
                    break;
                }
            }
            // Any missing component means the whole path is missing.
            if (!found) throw std::runtime_error("Path " + abs.string() + " does not exist!");
        }
        done = next;
    }
    return done.string();
}

// Tries the system folder, then a qdx_temp folder below the program's, then the program's folder
// itself. The result of creating qdx_temp is ignored because the folder may already be there; the
// check after it decides.
std::string tempFolder(const std::string& systemTemp, const std::string& programFolder) {
    std::error_code ec;
    if (!systemTemp.empty() && fs::is_directory(systemTemp, ec))
        return addTrailingBackslash(systemTemp);
    const std::string own = joinPath(programFolder, "qdx_temp");
    fs::create_directory(own, ec);
    if (fs::is_directory(own, ec)) return addTrailingBackslash(own);
    return addTrailingBackslash(programFolder);
}

std::string privateTempFolder(const std::string& systemTemp) {
    if (systemTemp.empty()) return "";
    // Files of fixed names in a folder every user writes to could be planted or read by
    // others: the program keeps them in a folder of its own that only the user can enter.
    const std::string dir = joinPath(systemTemp, "quendelhelp-" + std::to_string(::getuid()));
    ::mkdir(dir.c_str(), 0700);
    struct stat s;
    // Decides for a new folder and for one left by an earlier run alike, which is why the result
    // of mkdir is not needed. lstat does not follow a symbolic link, so a link under this name is
    // refused as not being a folder. Mode 0700 passes; 0755 leaves 055 under the mask and is
    // refused.
    if (::lstat(dir.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::getuid() ||
        (s.st_mode & 077) != 0)
        return "";
    return dir;
}

std::string tempFolder(const ProgramState& st) {
    std::error_code ec;
    const fs::path sys = fs::temp_directory_path(ec);
    // An empty name, from a failed lookup or a refused private folder, makes the other overload
    // fall back to the program's folder.
    return tempFolder(privateTempFolder(ec ? std::string() : sys.string()), st.ownFolder());
}

// A relative xdg value is ignored and home is used instead. An empty result means that neither
// gave a place for the settings.
std::string userConfigFolder(const char* xdg, const char* home) {
    if (xdg && xdg[0] == '/') return joinPath(xdg, "quendelhelp");
    if (home && *home) return joinPath(std::string(home) + "/.config", "quendelhelp");
    return "";
}

// Each call waits for its tool to finish, and the exit codes are dropped, so a failure here does
// not undo a registration.
static void notifyDesktop(const std::string& dataHome) {
    // Argument lists, no shell; a missing tool only means the desktop learns it later.
    QProcess::execute("update-mime-database", {QString::fromStdString(dataHome + "/mime")});
    QProcess::execute("update-desktop-database",
                      {QString::fromStdString(dataHome + "/applications")});
}

// With neither variable set, dataHome stays empty and registerFileType throws before it writes
// anything.
FileTypeRegistry userFileTypeRegistry() {
    FileTypeRegistry r;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
        r.dataHome = xdg;
    else if (home && *home)
        r.dataHome = std::string(home) + "/.local/share";
    r.notifyChanged = notifyDesktop;
    return r;
}

std::string openCommandLine(const std::string& programPath) {
    // Quoted so that blanks in the program's path cannot make it start another program;
    // the desktop entry format then wants every backslash doubled and % as %%.
    std::string quoted = "\"";
    // First of two passes: this one escapes for the quoted argument, the last loop doubles every
    // backslash for the desktop entry. A $ becomes \$ and then \\$; one backslash in the path ends
    // up as four.
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    // Added after the loop so that the % of the field code is not doubled like one in the path.
    quoted += "\" %f";
    std::string r;
    for (char c : quoted) r += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return r;
}

// Writes to a neighbour of the target and renames it, so a failed write leaves the earlier file as
// it was. Staying in the same folder keeps the rename within one file system. An error in creating
// the folders is not checked here because opening the file then fails.
static void writeWhole(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing before the test flushes the buffer, so an error that shows up only then, such as
        // a full disk, is still caught.
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            throw std::runtime_error("Cannot write " + file.string());
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("Cannot write " + file.string());
    }
}

// All checks come before the first write, so bad input leaves the disk untouched. The extension
// goes unescaped into file names, XML and the desktop entry, hence letters and digits only. If the
// second file fails, the first one remains.
void registerFileType(const std::string& extension, const std::string& programPath,
                      const FileTypeRegistry& reg) {
    if (extension.empty() || extension.size() > 16)
        throw std::runtime_error("Invalid file extension: " + extension);
    for (char c : extension)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            throw std::runtime_error("Invalid file extension: " + extension);
    // A line break in the path would end the Exec line early and start a new one in the desktop
    // entry.
    for (char c : programPath)
        if (static_cast<unsigned char>(c) < 32) throw std::runtime_error("Invalid program path");
    if (reg.dataHome.empty()) throw std::runtime_error("No folder for file associations");
    // The extension qdx, for example, gives qdxfile, the type application/x-qdxfile and the files
    // qdxfile.xml and qdxfile.desktop. The MIME text must be the same in both files, as it is what
    // links the pattern to the program.
    const std::string cls = extension + "file";
    const std::string mime = "application/x-" + cls;
    writeWhole(fs::path(reg.dataHome) / "mime" / "packages" / (cls + ".xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"" +
                   mime +
                   "\">\n"
                   "    <comment>Quendel Project</comment>\n"
                   "    <glob pattern=\"*." +
                   extension +
                   "\"/>\n"
                   "  </mime-type>\n"
                   "</mime-info>\n");
    writeWhole(fs::path(reg.dataHome) / "applications" / (cls + ".desktop"),
               "[Desktop Entry]\nType=Application\nName=Quendel Project\nExec=" +
                   openCommandLine(programPath) + "\nMimeType=" + mime + ";\nNoDisplay=true\n");
    // Comes last because the desktop's tools read the two files just written. The callback may be
    // left empty.
    if (reg.notifyChanged) reg.notifyChanged(reg.dataHome);
}

// Gives the number of colours, two to the power of the bit depth, not the depth itself. Bit24 with
// a comma reads 16,777,216.
std::string colorDepthText(PixelFormat f, const std::string& separator) {
    switch (f) {
    case PixelFormat::Device:
        return "Device Dependent";
    case PixelFormat::Bit1:
        return "2";
    case PixelFormat::Bit4:
        return "16";
    case PixelFormat::Bit8:
        return "256";
    case PixelFormat::Bit15:
        return groupThousands(32768, separator);
    case PixelFormat::Bit16:
        return groupThousands(65536, separator);
    case PixelFormat::Bit24:
        return groupThousands(16777216, separator);
    case PixelFormat::Bit32:
        // Two to the power of 32 does not fit in 32 bits, so the constant and the parameter are 64
        // bits wide.
        return groupThousands(4294967296ULL, separator);
    case PixelFormat::Custom:
        return "Custom";
    case PixelFormat::Other:
        break;
    }
    return "0";
}

// Judges the image as held in memory. Bit4 cannot come from here, since QImage has no 4-bit
// format; only the file header in pixelFormatOfFile can show it. Formats not listed, such as
// greyscale, count as Custom.
PixelFormat pixelFormatOf(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_Invalid:
        return PixelFormat::Other;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return PixelFormat::Bit1;
    case QImage::Format_Indexed8:
        return PixelFormat::Bit8;
    case QImage::Format_RGB555:
        return PixelFormat::Bit15;
    case QImage::Format_RGB16:
        return PixelFormat::Bit16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        return PixelFormat::Bit24;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return PixelFormat::Bit32;
    default:
        return PixelFormat::Custom;
    }
}

// For a BMP file the depth is read from its header, because the loaded image may use another
// format. Other files, and those that cannot be opened or are shorter than 34 bytes, are judged by
// the image.
PixelFormat pixelFormatOfFile(const std::string& path, const QImage& image) {
    std::ifstream in(fio::native_path(path), std::ios::binary);
    // 34 bytes reach just to the end of the compression field, which takes up bytes 30 to 33.
    char head[34] = {};
    if (in.read(head, sizeof head) && head[0] == 'B' && head[1] == 'M') {
        auto u16 = [&](int at) {
            return unsigned(uint8_t(head[at])) | unsigned(uint8_t(head[at + 1])) << 8;
        };
        auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
        const unsigned infoSize = u32(14);
        // The old 12-byte header has 16-bit width and height, so its bit count sits at 24 instead
        // of 28, and it has no compression field.
        const unsigned bits = infoSize == 12 ? u16(24) : u16(28);
        const unsigned compression = infoSize == 12 ? 0 : u32(30);
        switch (bits) {
        case 1:
            return PixelFormat::Bit1;
        case 4:
            return PixelFormat::Bit4;
        case 8:
            return PixelFormat::Bit8;
        case 16: {
            // Bit fields give the 5-6-5 layout when the green mask has six bits.
            if (compression != 3) return PixelFormat::Bit15;
            char masks[8] = {};
            // The masks follow a 40-byte header, at 14 + 40 = 54. Headers of 52 bytes or more
            // contain them at that same offset, so the size must not be added there.
            in.seekg(14 + std::streamoff(infoSize), std::ios::beg);
            if (infoSize >= 52) in.seekg(54, std::ios::beg);
            if (!in.read(masks, sizeof masks)) return PixelFormat::Custom;
            // The green mask is the second of the 32-bit masks, so it starts at byte 4; its low 16
            // bits are enough for a 16-bit pixel. 0x07E0 has six bits set, 0x03E0 five.
            const unsigned green = unsigned(uint8_t(masks[4])) | unsigned(uint8_t(masks[5])) << 8;
            return green == 0x07E0   ? PixelFormat::Bit16
                   : green == 0x03E0 ? PixelFormat::Bit15
                                     : PixelFormat::Custom;
        }
        case 24:
            return PixelFormat::Bit24;
        case 32:
            return PixelFormat::Bit32;
        default:
            return PixelFormat::Custom;
        }
    }
    return pixelFormatOf(image);
}

std::string ColorDepth(ProgramState& st, const QImage* myBitmap, const std::string& path) {
    // Hands a null pointer to the overload below, which reports it, so the error is raised in one
    // place.
    if (!myBitmap) return ColorDepth(st, nullptr);
    if (myBitmap->isNull()) return "0";
    return colorDepthText(pixelFormatOfFile(path, *myBitmap), localeThousandsSeparator());
}

// Without a path the depth is that of the image in memory. A null image has the invalid format and
// so gives "0" as well, but without a report.
std::string ColorDepth(ProgramState& st, const QImage* myBitmap) {
    if (!myBitmap) {
        st.currentRoutine = "qdxFiler.function ColorDepth(myBitmap: TBitmap): String;";
        st.globalErrorHandler("No picture to read the pixel format from");
        return "0";
    }
    return colorDepthText(pixelFormatOf(*myBitmap), localeThousandsSeparator());
}

} // namespace korvid::quendel
