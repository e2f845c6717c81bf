// The messages routine: colour-message layout, the approximate search, keyword help from the
// keyword file, and the search of the help text.
#include "core/dictionary.hpp"
#include "core/messages.hpp"
#include "platform/fio/file_lookup.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/help_lists.hpp"
#include "shell/help_support.hpp"
#include "shell/messages.hpp"
#include "shell/shell_flags.hpp"
#include "shell_windows_fixture.hpp"
#include "shipped_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace korvid::shell;
namespace fs = std::filesystem;
using namespace korvid::shell::test;

namespace {

// A text of n characters, letters cycling, with blanks at the given columns (1-based).
std::string text_with_blanks(int n, std::vector<int> blanks) {
    std::string t;
    for (int i = 0; i < n; ++i) t += char('A' + i % 26);
    for (int c : blanks) t[size_t(c - 1)] = ' ';
    return t;
}

std::string columns(const std::string& t, int a, int b) {
    return t.substr(size_t(a - 1), size_t(b - a + 1));
}

int count_colour(int unit, ws::Rgb colour) {
    ws::WindowConfig c;
    ws::get_window_config(unit, c);
    ws::set_active(unit);
    int n = 0;
    for (int y = 0; y < c.pixel_height; ++y)
        for (int x = 0; x < c.pixel_width; ++x) n += ws::get_pixel_rgb(x, y) == colour;
    return n;
}

} // namespace

TEST(ColourMessage, LinesBreakAtTheFirstBlankFromTheBreakColumns) {
    struct Expect {
        int y, from, to;
    };
    const struct Case {
        int length;
        std::vector<int> blanks;
        const char* font;
        std::vector<Expect> lines;
    } cases[] = {
        {20, {5, 12}, "t'Arial'h48e", {{20, 1, 20}}},
        {21, {5, 12}, "t'Arial'h36e", {{8, 1, 21}}}, // no blank from column 20 on
        {40, {5, 27}, "t'Arial'h36e", {{8, 1, 27}, {40, 28, 40}}},
        {55, {20}, "t'Arial'h36e", {{8, 1, 20}, {40, 21, 55}}},
        {56, {}, "t'Arial'h24e", {{8, 1, 29}, {33, 30, 56}}},
        {90, {31, 64}, "t'Arial'h24e", {{8, 1, 31}, {33, 32, 64}, {58, 65, 90}}},
        {100, {30, 60}, "t'Arial'h24e", {{8, 1, 30}, {33, 31, 60}, {58, 61, 100}}},
        {120, {}, "t'Arial'h24e", {{8, 1, 29}, {33, 30, 59}, {58, 60, 120}}},
        {130,
         {33, 61, 95},
         "t'Arial'h24e",
         {{8, 1, 33}, {33, 34, 61}, {58, 62, 95}, {83, 96, 130}}},
        {140, {}, "t'Arial'h24e", {{8, 1, 34}, {33, 35, 69}, {58, 70, 104}, {83, 105, 140}}},
        {170,
         {36, 72, 110, 141},
         "t'Arial'h24e",
         {{8, 1, 36}, {33, 37, 72}, {58, 73, 110}, {83, 111, 141}, {108, 142, 170}}},
    };
    for (const Case& c : cases) {
        const std::string t = text_with_blanks(c.length, c.blanks);
        // Trailing blanks do not count towards the length.
        const auto lines = colour_message_lines(t + "     ");
        ASSERT_EQ(lines.size(), c.lines.size()) << c.length;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].font, c.font) << c.length;
            EXPECT_EQ(lines[i].y, c.lines[i].y) << c.length << " line " << i;
            EXPECT_EQ(lines[i].text, columns(t, c.lines[i].from, c.lines[i].to))
                << c.length << " line " << i;
        }
    }
}

TEST(ColourMessage, DrawnInGreenWhiteOrRedOnBlack) {
    run_shell([] {
        open_kvd_windows();
        const struct {
            int code;
            ws::Rgb colour;
            const char* text;
        } cases[] = {
            {4, ws::rgb(0, 255, 0), "Define points first using PT"},
            {5, ws::rgb(255, 255, 255), "Solution finished"},
            {6, ws::rgb(255, 0, 0),
             "Error in reading data from $KALVEN.BIN. The model file written by the solver "
             "program could not be read back, the model is left as it was."},
        };
        for (const auto& c : cases) {
            ws::set_focus(kConsole);
            HELPC(c.code, c.text);
            EXPECT_EQ(ws::focus(), kMessages);
            EXPECT_GT(count_colour(kMessages, c.colour), 200) << c.code;
            save_picture(kMessages, "message_" + std::to_string(c.code));
        }
        // Every call starts from a black window; a code outside 1..6 only clears it.
        HELPC(9, "nothing");
        ws::WindowConfig c;
        ws::get_window_config(kMessages, c);
        EXPECT_EQ(count_colour(kMessages, ws::rgb(0, 0, 0)), c.pixel_width * c.pixel_height);
        // The model libraries' messages take the same road once kvd installs the hook.
        install_message_hook();
        korvid::core::message(korvid::core::kMsgError, "Wrong element type (should be SPHERE)");
        korvid::core::set_message_hook(nullptr);
        EXPECT_GT(count_colour(kMessages, ws::rgb(255, 0, 0)), 200);
    });
}

TEST(ApproximateSearch, OneEditWithinTheKeyword) {
    const std::string line = "  ,ABC  ,SOLVE ,NDLIST         ";
    const struct {
        const char* key;
        int level, i2, position;
    } cases[] = {
        {",SOLVX", 3, 6, 9},  // substitution
        {",SOLVE", 3, 6, 9},  // the character already there: an exact match
        {",SOOLVE", 3, 7, 9}, // deletion
        {",SLVE", 3, 5, 9},   // insertion
        {",SLVE", 5, 5, 0},   // no insertion when i2 <= level
        {",NDLSTX", 4, 7, 0}, // one edit is not enough
        {",NDLST", 3, 6, 16}, // insertion of I
        {"XSOLVE", 3, 6, 0},  // position 1 is never changed (i1 = 2)
        // Of the deletions, position i2 - 1 is never tried; position i2 is.
        {",ABXC", 3, 5, 0},
        {",ABCX", 3, 5, 3},
    };
    for (const auto& c : cases) {
        int32_t position = -1;
        INDEXI(line, c.key, c.level, 2, c.i2, position);
        EXPECT_EQ(position, c.position) << c.key << " level " << c.level;
    }
}

namespace {

// A small keyword file: forms after commas, then a description.
const char* const kKeywordFile = ",SOLVE ,THERMA  model check and solver run\n"
                                 ",ABC             three letters\n"
                                 ",NDLIST,NDL      list of nodes\n"
                                 "no commas here: SOLVER ABACUS\n";

struct KeywordHelpRun {
    std::vector<std::string> messages, console;
};

KeywordHelpRun keyword_help(const std::string& keyword) {
    ScratchFolder folder("keyword_help");
    folder.write("FILES/$COMMAND.TXT", kKeywordFile);
    KeywordHelpRun out;
    run_shell([&] {
        open_kvd_windows();
        shell_flags().StepTextShown = true;
        HELPC(1, keyword);
        EXPECT_FALSE(shell_flags().StepTextShown);
        EXPECT_EQ(ws::focus(), kMessages);
        out.messages = lines_of(kMessages);
        out.console = lines_of(kConsole);
    });
    return out;
}

} // namespace

TEST(KeywordHelp, SimilarCommandsFromTheKeywordFile) {
    const std::string kSolveHelp = "run ELEC,FLOW,THER,CONC,STRESS     ";
    const struct {
        const char* keyword;
        std::vector<std::string> lines;
    } cases[] = {
        // Pass A: one substitution.
        {"SOLVX ",
         {"     SOLVX -unknown. Try similar commands:",
          " ,SOLVE ,THERMA  model check and solver run :  " + kSolveHelp,
          // Passes C: the keyword's first characters anywhere in a line.
          "     Trying not very probable alternatives of [SOLVX ] but who knows...",
          " no commas here: SOLVER ABACUS :  " + kSolveHelp}},
        // Two letters: no pass A; ",AB" finds one line, then the second sweep finds the others
        // by ",A" and "AB"; each line is shown once.
        {"AB    ",
         {"     AB    -unknown. Try similar commands:", " ,ABC             three letters",
          "     Trying not very probable alternatives of [AB    ] but who knows...",
          " no commas here: SOLVER ABACUS :  " + kSolveHelp}},
        {"QQQQ  ", {"     Sorry, nothing similar has been found"}},
    };
    for (const auto& c : cases) {
        const KeywordHelpRun run = keyword_help(c.keyword);
        EXPECT_EQ(run.messages, c.lines) << c.keyword;
        EXPECT_TRUE(run.console.empty());
    }
}

TEST(KeywordHelp, MistypedAssignmentListsResemblingNames) {
    korvid::core::reset_dictionary();
    const KeywordHelpRun run = keyword_help("x(1=5");
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages[0], "     x(1=5-unknown. Probably Assignment with a syntax  error");
    // The entries among the first 250 whose name and kind tag hold the upper-cased letter X.
    std::vector<std::string> expected;
    for (int32_t i = 1; i <= 250; ++i) {
        std::array<char, 17> line;
        int32_t word = 0;
        VARHELP(i, line, word);
        const std::string entry(line.data(), line.size());
        if (entry.find('X') != std::string::npos) expected.push_back(" Variable " + entry);
    }
    ASSERT_GT(expected.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(run.messages.begin() + 1, run.messages.end()), expected);
}

TEST(KeywordHelp, ShippedKeywordFileKnowsTheCommands) {
    // A mistyped keyword finds the line of the command it resembles.
    const struct {
        const char* typed;
        const char* command;
    } cases[] = {{"SOLVX ", ",SOLVE"},
                 {"NDLST ", ",NDLIST"},
                 {"TCSMO ", ",TCSMOO"},
                 {"PTPLT ", ",PTPLOT"},
                 {"EGRUP ", ",EGROUP"}};
    for (const auto& c : cases) {
        KeywordHelpRun out;
        run_shell([&] {
            open_kvd_windows();
            HELPC(1, c.typed);
            out.messages = lines_of(kMessages);
            if (std::string(c.typed) == "SOLVX ") save_picture(kMessages, "keyword_help");
        });
        ASSERT_GE(out.messages.size(), 2u) << c.typed;
        EXPECT_EQ(out.messages[0],
                  "     " + std::string(c.typed) + "-unknown. Try similar commands:");
        const bool found = std::any_of(out.messages.begin(), out.messages.end(), [&](auto& l) {
            return l.find(std::string(c.command) + ",") != std::string::npos ||
                   l.find(std::string(c.command) + " ") != std::string::npos;
        });
        EXPECT_TRUE(found) << c.typed;
    }
}

namespace {

// A help text of 120 lines: "'KEY" on lines 10, 30 and 100; a file header on line 50.
std::string help_text() {
    std::string t;
    for (int i = 1; i <= 120; ++i) {
        if (i == 50)
            t += " FILE:SECOND.TXT    header\n";
        else if (i == 10 || i == 30 || i == 100)
            t += "  'KEY is here, line " + std::to_string(i) + "\n";
        else
            t += "  line " + std::to_string(i) + "\n";
    }
    return t;
}

struct SearchRun {
    std::vector<std::string> search; // lines written to the search window
    int focus = 0;
};

SearchRun search(int code, const std::string& item, const std::string& script) {
    ScratchFolder folder("search");
    folder.write("FILES/$KORVID.TXT", help_text());
    SearchRun out;
    run_shell(
        [&] {
            open_kvd_windows();
            bind_window(kSearchWindow);
            HELPC(code, item);
            out.search = lines_of(kSearchWindow);
            out.focus = ws::focus();
            EXPECT_TRUE(ws::input_exhausted()) << "every key of the script was taken";
        },
        script);
    return out;
}

} // namespace

TEST(HelpSearch, PagesOpenAtHitsAndPauseAfter56Lines) {
    const SearchRun run = search(2, "key", "key SPACE\nkey ENTER\n");
    const std::string found = " has been found in the source file: ";
    ASSERT_EQ(run.search.size(), 1 + 56 + 1 + 1 + 21 + 1u);
    EXPECT_EQ(run.search[0], " Word 'KEY" + std::string(36, ' ') + found + std::string(12, ' '));
    EXPECT_EQ(run.search[1], "      10:  'KEY is here, line 10");
    EXPECT_EQ(run.search[21], "      30:  'KEY is here, line 30"); // inside the open page
    // The header line is numbered as a line of the listing before it; numbering restarts.
    EXPECT_EQ(run.search[41], "      50: FILE:SECOND.TXT    header");
    EXPECT_EQ(run.search[42], "       1:  line 51");
    EXPECT_EQ(run.search[56], "      15:  line 65");
    EXPECT_EQ(run.search[57], " Press any key to continue or Esc...");
    EXPECT_EQ(run.search[58], " Word 'KEY" + std::string(36, ' ') + found + "SECOND.TXT  ");
    EXPECT_EQ(run.search[59], "      50:  'KEY is here, line 100");
    EXPECT_EQ(run.search[79], "      70:  line 120");
    EXPECT_EQ(run.search[80],
              " END-HELP. Press any key to continue... (HINT: similar command is SEARCH text)");
    EXPECT_EQ(run.focus, kConsole);
}

TEST(HelpSearch, EscEndsTheSearchAndAnEmptyItemSearchesNothing) {
    SearchRun run = search(3, "'key", "key ESC\nkey ENTER\n");
    ASSERT_EQ(run.search.size(), 1 + 56 + 1 + 1u);
    EXPECT_EQ(run.search[0].substr(0, 14), " Word 'KEY    ");
    EXPECT_EQ(run.search.back(), " END-SEARCH. Press any key to continue...");

    run = search(2, "        ", "key ENTER\n");
    EXPECT_EQ(run.search, std::vector<std::string>{" END-HELP. Press any key to continue... "
                                                   "(HINT: similar command is SEARCH text)"});
    run = search(3, "", "key ENTER\n");
    EXPECT_EQ(run.search, std::vector<std::string>{" END-SEARCH. Press any key to continue..."});
}

TEST(HelpSearch, ShippedHelpTextAnswersHelpOnACommand) {
    for (const char* item : {"SOLVE", "NDLIST", "TCSET", "MSF", "HELP"}) {
        std::vector<std::string> lines;
        run_shell(
            [&] {
                open_kvd_windows(true);
                HELPC(2, item);
                lines = lines_of(kSearchWindow);
                if (std::string(item) == "SOLVE") save_picture(kSearchWindow, "help_solve");
            },
            "key ESC\nkey ENTER\n");
        ASSERT_GE(lines.size(), 3u) << item;
        EXPECT_EQ(lines[0].substr(0, 7 + std::strlen(item)), " Word '" + std::string(item)) << item;
        EXPECT_NE(lines[1].find("'" + std::string(item)), std::string::npos) << item;
    }
}

namespace {

bool form_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '#';
}

// A form as a whole word of the line after the given mark (a comma or an apostrophe); a form of
// six characters also begins a longer word, of which only six characters count (#ELSEIF).
bool holds_form(const std::string& line, char mark, std::string_view form) {
    const std::string key = mark + std::string(form);
    for (size_t p = line.find(key); p != std::string::npos; p = line.find(key, p + 1)) {
        const size_t end = p + key.size();
        if (end == line.size() || !form_char(line[end]) || form.size() == 6) return true;
    }
    return false;
}

} // namespace

TEST(HelpFiles, EveryKeywordFormHasItsLineAndItsHelpEntry) {
    const auto keywords = shipped_lines("$COMMAND.TXT");
    const auto help = shipped_lines("$KORVID.TXT");
    // Lines from 300 on share one mark of the keyword help, so the file stays below.
    ASSERT_GT(keywords.size(), 280u);
    EXPECT_LT(keywords.size(), 300u);
    for (const std::string& line : keywords) {
        EXPECT_LE(line.size(), 100u) << line;
        // The forms come first, then the description; the command table must find its
        // description from the forms, not from words of the description.
        const size_t forms_end = line.find(' ');
        ASSERT_NE(forms_end, std::string::npos) << line;
        const std::string_view description =
            korvid::cmdline::trim_right(std::string_view(line).substr(forms_end));
        EXPECT_FALSE(description.find_first_not_of(' ') == std::string_view::npos) << line;
        EXPECT_LE(description.size() - description.find_first_not_of(' '), 35u) << line;
        std::array<char, 35> whole, forms;
        int32_t n_whole = 0, n_forms = 0;
        whole.fill(' ');
        forms.fill(' ');
        COMHELP(line, whole, n_whole);
        COMHELP(line.substr(0, forms_end), forms, n_forms);
        EXPECT_EQ(n_whole, n_forms) << line;
        EXPECT_EQ(whole, forms) << line;
    }
    for (const DispatchGroup& g : dispatch_groups()) {
        for (std::string_view form : g.forms) {
            EXPECT_TRUE(std::any_of(keywords.begin(), keywords.end(),
                                    [&](const std::string& l) { return holds_form(l, ',', form); }))
                << form << " has no line in $COMMAND.TXT";
            EXPECT_TRUE(
                std::any_of(help.begin(), help.end(),
                            [&](const std::string& l) { return holds_form(l, '\'', form); }))
                << form << " has no entry in $KORVID.TXT";
        }
    }
    for (const std::string& line : help) {
        EXPECT_LE(line.size(), 100u) << line;
        if (line.size() > 6 && line.compare(1, 5, "FILE:") == 0) {
            EXPECT_LE(line.size(), 18u) << line;
        }
    }
}

namespace {

// Whether a line of prose holds every word of the query as a whole word, in any case: the
// standard library's word boundary as the measure.
bool holds_every_word(const std::string& line, const std::string& query) {
    std::istringstream words(query);
    for (std::string w; words >> w;)
        if (!std::regex_search(
                line, std::regex("(^|[^A-Za-z0-9])" + w + "([^A-Za-z0-9]|$)", std::regex::icase)))
            return false;
    return true;
}

} // namespace

// SEARCH finds a line that holds every word typed, each as a whole word in any case: a word
// inside a longer one ("traction" in "Contraction", "stress" in "stresses") is no hit. Lines of
// three words drawn from near spellings, 60 lines apart so that each hit opens a page of its own;
// the pages opened are the lines the word boundary finds.
TEST(HelpSearch, SearchFindsLinesHoldingEveryWordWhole) {
    const char* const vocabulary[] = {"plane",     "Stress",   "traction", "Contraction",
                                      "stresses",  "in-plane", "planes",   "(stress)",
                                      "TRACTIONS", "stress.",  "Plane,",   "distress"};
    const char* const separators[] = {" ", "  ", ", ", " - "};
    std::vector<std::string> prose;
    std::string text;
    uint32_t seed = 12345;
    const auto draw = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 40; ++i) {
        std::string l = "  ";
        for (int w = 0; w < 3; ++w)
            l += std::string(w ? separators[draw(4)] : "") + vocabulary[draw(12)];
        prose.push_back(l);
        text += l + "\n";
        for (int f = 0; f < 59; ++f) text += "  ~\n";
    }
    for (const char* query : {"plane stress", "traction", "stress", "Stress Plane", "planes",
                              "contraction traction", "in-plane"}) {
        std::vector<int> expected;
        for (size_t i = 0; i < prose.size(); ++i)
            if (holds_every_word(prose[i], query)) expected.push_back(int(i) * 60 + 1);
        std::string keys;
        for (size_t i = 0; i < expected.size(); ++i) keys += "key SPACE\n";
        keys += "key ENTER\n";
        ScratchFolder folder("search_words");
        folder.write("FILES/$KORVID.TXT", text);
        std::vector<std::string> shown;
        run_shell(
            [&] {
                open_kvd_windows();
                bind_window(kSearchWindow);
                HELPC(3, query);
                shown = lines_of(kSearchWindow);
            },
            keys);
        std::vector<int> opened;
        for (size_t i = 0; i + 1 < shown.size(); ++i)
            if (shown[i].rfind(" Word ", 0) == 0) opened.push_back(std::stoi(shown[i + 1]));
        EXPECT_EQ(opened, expected) << query;
        EXPECT_FALSE(expected.empty()) << query << ": the drawn lines test nothing";
    }
}

// A fit's progress line nobody can see leaves what HELPC leaves but the text: once the next
// message is shown, the message window, the focus and the active window, its colour and
// position, and the font that text is drawn in are those of the line shown; in between, the
// window is cleared and in front. Generated messages of every colour, of one line and of several.
TEST(ColourMessage, AnUnseenLineLeavesWhatTheShownOneLeavesButItsText) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("korvid-unseen-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::mt19937 rng(11);
    const auto message = [&rng] {
        std::string t;
        const int words = int(rng() % 30) + 1;
        for (int w = 0; w < words; ++w) {
            t += w ? " " : "";
            for (int k = int(rng() % 9); k >= 0; --k) t += char('A' + rng() % 26);
        }
        return t;
    };
    const auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = 4 + int(rng() % 3), next = 4 + int(rng() % 3);
        const std::string a = message(), b = message();
        struct After {
            std::string picture;
            int focus = 0, active = 0, height = 0, extent = 0;
            ws::Rgb colour = 0;
            ws::Point at{};
        };
        const auto after = [&](bool seen) {
            After out;
            run_shell([&] {
                open_kvd_windows();
                ws::set_focus(kConsole);
                ws::set_active(kConsole);
                if (seen) {
                    HELPC(first, a);
                } else {
                    HELPC_UNSEEN(first, a);
                    EXPECT_EQ(ws::focus(), kMessages);
                    EXPECT_EQ(count_colour(kMessages, ws::rgb(0, 0, 0)), [] {
                        ws::WindowConfig c;
                        ws::get_window_config(kMessages, c);
                        return c.pixel_width * c.pixel_height;
                    }());
                }
                // A line that draws no text leaves the state the shown one leaves.
                out.focus = ws::focus();
                out.active = ws::active();
                out.height = ws::font_height();
                out.extent = ws::text_extent("Wg");
                out.colour = ws::color_rgb();
                HELPC(next, b);
                const fs::path file = dir / "messages.png";
                EXPECT_TRUE(ws::save_window_image(kMessages, file.string()));
                out.picture = bytes(file);
                out.at = ws::position();
            });
            return out;
        };
        const After shown = after(true), unseen = after(false);
        EXPECT_FALSE(shown.picture.empty());
        EXPECT_TRUE(shown.picture == unseen.picture);
        EXPECT_EQ(shown.focus, unseen.focus);
        EXPECT_EQ(shown.active, unseen.active);
        EXPECT_EQ(shown.height, unseen.height);
        EXPECT_EQ(shown.extent, unseen.extent);
        EXPECT_EQ(shown.colour, unseen.colour);
        EXPECT_EQ(shown.at.x, unseen.at.x);
        EXPECT_EQ(shown.at.y, unseen.at.y);
    }
    fs::remove_all(dir);
}
