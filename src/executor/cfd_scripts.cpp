// ANALYSE, FLUENF and FLUENT.
#include "executor/cfd_scripts.hpp"
#include "core/unit_numbers.hpp"

#include "executor/file_names.hpp"
#include "executor/file_records.hpp"

#include "core/command_faults.hpp"
#include "core/text_utils.hpp"

#include "platform/fio/file_lookup.hpp"

#include <algorithm>

namespace korvid::executor {

using namespace file_io;

namespace {

using core::units::kDataFile;
using core::units::kSecondDataFile;
// kLine cuts template lines as they are read and script lines as they are written; kNameLength
// cuts the template's name, the output name and the quoted file names.
constexpr size_t kLine = 120, kNameLength = 20;

// The loop index of FLUENT, kept from one call to the next.
int32_t g_loop_index = 0;

// The cut counts from the first nonblank character, so leading blanks do not use up the length;
// blanks at the end of the cut piece go afterwards. An all-blank name gives an empty string.
std::string trimmed(std::string_view s, size_t cut) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::string t(s.substr(b, cut));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Opens the template (in the current folder or in FILES, where the file choice finds them) and
// the script; false, with a message and the script left alone, when there is no template.
bool open_pair(std::string_view T, const std::string& output) {
    (void)fio::close_unit(kDataFile);
    (void)fio::close_unit(kSecondDataFile);
    const std::string name = trimmed(T, kNameLength);
    const std::optional<std::string> path = fio::find_existing(name);
    if (!path || !fio::open_text(kDataFile, *path, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        core::report_fault(" Template [" + name + "] not found, no script written");
        return false;
    }
    if (!fio::open_text(kSecondDataFile, output, fio::Status::Replace).ok()) {
        (void)fio::close_unit(kDataFile);
        core::report_fault(" Unable to write [" + output + "]");
        return false;
    }
    return true;
}

void close_pair() {
    (void)fio::close_unit(kDataFile);
    (void)fio::close_unit(kSecondDataFile);
}

// Any failed read, the end of the template included, gives false and so ends the loops of FLUENF
// and FLUENT.
bool template_line(std::string& line) {
    if (!fio::read_line(kDataFile, line).ok()) return false;
    if (line.size() > kLine) line.resize(kLine);
    return true;
}

// A placed value can make a line longer than its template line, so the cut is made again here,
// before the trailing blanks go.
void write_script(std::string out) {
    if (out.size() > kLine) out.resize(kLine);
    out.resize(core::trim_right(out).size());
    (void)fio::write_line(kSecondDataFile, out);
}

} // namespace

void ANALYSE(std::string& LINE, std::string& OUT, std::string_view O, int32_t I, float X,
             int32_t M1, int32_t M2, int32_t M3, int32_t N, int32_t& KODE) {
    if (LINE.size() > kLine) LINE.resize(kLine);
    core::TLWC(int32_t(LINE.size()), LINE.data(), LINE.data());
    OUT = LINE;
    KODE = 1;
    // Only the first "[" of a line is translated in a call; a second placeholder behind it is not
    // looked at.
    const size_t p1 = LINE.find('['), p2 = LINE.find(']');
    if (p1 == std::string::npos) {
        if (p2 != std::string::npos) KODE = 0; // a "]" without "["
        return;
    }
    const bool closed = p2 != std::string::npos && p2 > p1;
    // What stands before the placeholder; without a later "]" the whole line.
    std::string prefix = closed ? LINE.substr(0, p1) : LINE;
    const std::string_view rest = std::string_view(LINE).substr(p1 + 1);
    const char kind = p1 + 1 < LINE.size() ? LINE[p1 + 1] : ' ';
    const char arg = p1 + 2 < LINE.size() ? LINE[p1 + 2] : ' ';
    // A value is written from the placeholder's position on, replacing what follows.
    const auto place = [&](const std::string& value) { OUT = LINE.substr(0, p1) + value; };
    switch (kind) {
    case 't': {
        // The character after the t takes the place of the output name's last one: with O "case1",
        // "read [t2].cas" becomes "read case2.cas".
        const std::string_view name = O.empty() ? O : O.substr(0, O.size() - 1);
        const std::string after = closed ? LINE.substr(p2 + 1) : std::string();
        place(std::string(name) + arg + after);
        break;
    }
    case 'd':
        place(fio::fmt("(E11.4)", X));
        break;
    case 'n':
        place(fio::fmt("(I8)", M3));
        break;
    case 'l':
        KODE = 5;
        break;
    // The letters are sought in all that follows the bracket, l before i: "[endl]" closes the loop
    // (6), "[endif]" the condition (4), and a mark with neither drops the line.
    case 'e':
        KODE = rest.find('l') != std::string_view::npos   ? 6
               : rest.find('i') != std::string_view::npos ? 4
                                                          : 0;
        break;
    // With I = 3 and M1 = 3 "[i1]" holds (KODE 2), with I = 4 it fails (KODE 3); without a 1 or a
    // 2 the mark is a placeholder for N.
    case 'i':
        if (rest.find('1') != std::string_view::npos)
            KODE = I == M1 ? 2 : 3;
        else if (rest.find('2') != std::string_view::npos)
            KODE = I == M2 ? 2 : 3;
        else
            place(fio::fmt("(I8)", N));
        break;
    case '\'': {
        // "i-1" names the file of the pass before. Pass 1 gives number 0; the index 0 that FLUENF
        // passes gives -1, and the line is dropped.
        const int32_t j = rest.find("i-1") != std::string_view::npos ? I - 1 : I;
        if (j < 0) {
            KODE = 0;
            break;
        }
        // The search starts at 1 because rest begins with the opening quote: for "'res']" q is 4
        // and the three characters "res" are taken. Without a closing quote the name runs to the
        // line's end.
        const size_t q = rest.find('\'', 1);
        std::string name(
            rest.substr(1, q == std::string_view::npos ? std::string_view::npos : q - 1));
        if (name.size() > kNameLength) name.resize(kNameLength);
        FILINUM(name, j);
        place(name);
        break;
    }
    default:
        OUT = prefix;
        break;
    }
}

// Only lines of KODE 1 are written, so marks of conditions and loops vanish while the lines
// between them go out once, whatever the condition.
void FLUENF(std::string_view T, std::string_view O, int32_t K) {
    const std::string output = trimmed(O, kNameLength);
    console_line(" Creating [" + output + ".SCF]");
    if (!open_pair(T, output + ".SCF")) return;
    std::string line, out;
    int32_t kode = 0;
    while (template_line(line)) {
        ANALYSE(line, out, output, 0, 0.0f, 0, 0, 0, K, kode);
        if (kode == 1) write_script(out);
    }
    close_pair();
}

void FLUENT(std::string_view T, std::string_view O, float X, int32_t LOOPS, int32_t M1, int32_t M2,
            int32_t M3, int32_t N) {
    const std::string output = trimmed(O, kNameLength);
    console_line(" Creating [" + output + ".SCT]");
    if (!open_pair(T, output + ".SCT")) return;
    bool writing = true;
    int32_t counter = 0, loop_start = 0, kode = 0;
    std::string line, out;
    while (template_line(line)) {
        ++counter;
        ANALYSE(line, out, output, g_loop_index, X, M1, M2, M3, N, kode);
        // Marks are obeyed even while writing is off: a loop end inside a failed block still
        // repeats the loop. Conditions do not nest, since any end mark turns writing on again.
        switch (kode) {
        case 1:
            if (writing) write_script(out);
            break;
        case 2:
        case 4:
            writing = true;
            break;
        case 3:
            writing = false;
            break;
        case 5:
            g_loop_index = 1;
            loop_start = counter;
            break;
        case 6:
            // The line counter goes on over the repeats: loops do not nest.
            if (++g_loop_index <= LOOPS) {
                (void)fio::rewind(kDataFile);
                (void)skip_lines(kDataFile, loop_start);
            }
            break;
        default:
            break;
        }
    }
    close_pair();
}

} // namespace korvid::executor
