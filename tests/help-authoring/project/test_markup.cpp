// Page markup converted into topic text: tags, colours, links, targets, comments.
#include "help-authoring/project/markup_convert.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace korvid::quendel;

namespace {

// One conversion: in, targetKeywords and prefix go to MakeFormat in that order, and out must match
// exactly, spaces and line breaks included.
struct Case {
    const char* name;
    std::string in;
    // When true, a lower-case target also gets a K footnote that makes it a keyword. When false,
    // only the # footnote is written.
    bool targetKeywords;
    // Goes in front of the topic id or macro inside the hidden \v part of a link, as in
    // "%QDX_contents0003".
    std::string prefix;
    std::string out;
};

} // namespace

TEST(MakeFormat, ConversionTable) {
    // Colour numbers run up to 16 and are written three higher, so 5 becomes \cf8 and 16 becomes
    // \cf19. A rejected opener such as <color=17> stays as text, yet its closer still turns into
    // "}". Colours, links and comments need a closer to be converted, while <b> is converted even
    // when left open. A link ends at the first closer, so a second opener inside it stays as text.
    // Comments disappear with the tags inside them. A klink caption loses its line break, but an
    // alink caption keeps it.
    const std::vector<Case> cases = {
        {"bold in capitals", "<B>Bold</b>", true, "", "{\\b Bold}"},
        {"target keyword", "see <target>Kiwi</target> here", true, "",
         "see \r\nK{\\footnote  Kiwi} #{\\footnote Kiwi} here"},
        {"upper-case target gets no keyword", "<TARGET>x</TARGET>", true, "", "#{\\footnote x}"},
        {"target keywords off", "<target>x</target>", false, "", "#{\\footnote x}"},
        {"colour", "<color=5>x</color>", true, "", "{\\cf8 x}"},
        {"colour with suffix", "<color=16bu>x</color>", true, "", "{\\cf19\\b\\ul x}"},
        {"colour in capitals", "<COLOR=2I>x</Color>", true, "", "{\\cf5\\i x}"},
        {"colour without closer stays", "<color=5>x", true, "", "<color=5>x"},
        {"colour 17 is no tag", "<color=17>x</color>", true, "", "<color=17>x}"},
        {"leading zero is no tag", "<color=05>x</color>", true, "", "<color=05>x}"},
        {"unknown suffix is no tag", "<color=5bb>x</color>", true, "", "<color=5bb>x}"},
        {"jump with prefix", "<jump=QDX_contents0003>Next</jump>", true, "%",
         "{\\uldb Next}{\\v %QDX_contents0003}"},
        {"popup", "<pop=note>see</pop>", true, "", "{\\ul see}{\\v note}"},
        {"klink", "<klink=alpha;beta>Related</klink>", true, "*",
         "{\\uldb Related}{\\v *!KLink(alpha;beta,,main)}"},
        {"alink", "<alink=x>y</alink>", true, "", "{\\uldb y}{\\v !ALink(x, 1)}"},
        {"links do not nest", "<jump=A>x <jump=B>y</jump>", true, "",
         "{\\uldb x <jump=B>y}{\\v A}"},
        {"styled hotspot", "<jump=A><b>Go</b></jump>", true, "", "{\\uldb {\\b Go}}{\\v A}"},
        {"jump without closer stays", "<jump=A>x", true, "", "<jump=A>x"},
        {"jump without > stays", "<jump=A x</jump>", true, "", "<jump=A x</jump>"},
        {"tab", "\t", true, "", "\\tab "},
        {"bold left open", "<b>", true, "", "{\\b "},
        {"html heading unchanged", "<h1>x</h1>", true, "", "<h1>x</h1>"},
        {"klink over two lines joins them", "<klink=a>x\r\ny</klink>", true, "",
         "{\\uldb xy}{\\v !KLink(a,,main)}"},
        {"alink keeps its line break", "<alink=a>x\r\ny</alink>", true, "",
         "{\\uldb x\r\ny}{\\v !ALink(a, 1)}"},
        {"comment over a line break", "ab<com>c\r\nd</com>ef", true, "", "abef"},
        {"comment removes a jump", "a<com><jump=A>x</jump></com>b", true, "", "ab"},
        {"target in comment leaves nothing", "a<com><target>t</target></com>b", true, "", "ab"},
        {"comment without closer stays", "a<com>b", true, "", "a<com>b"},
        {"nbsp and paragraph", "a<nbsp>b<p>", true, "", "a\\~b\\par "},
        {"end of header mark stays", "<--endofheader-->", true, "", "<--endofheader-->"},
        {"stock bitmap in capitals", "<BULLET.BMP>", true, "", "\\{bmc bullet.bmp\\}"},
        {"alignment and box", "<c>x</c><boxl>y</box>", true, "",
         "\\pard\\par\\qc x\\par\\pard \\pard\\par\\box\\ql y\\par\\pard "},
        {"target at line start: one line break", "a\r\n<target>t</target>", true, "",
         "a\r\nK{\\footnote t} #{\\footnote t}"},
        {"empty line before own K footnote goes", "a\r\n\r\nK{\\footnote x}", true, "",
         "a\r\nK{\\footnote x}"},
        {"closer before opener: no keywords", "</target><target>t</target>", true, "",
         "}#{\\footnote t}"},
    };
    // The name is added to the failure message, because all rows share this one check and the line
    // number alone would not tell which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(MakeFormat(c.in, c.targetKeywords, c.prefix), c.out) << c.name;
}

// Options 1 and 2 give the two prefixes used in the table above. Other values, including -1 for no
// choice, give an empty prefix, so a link is then written without one.
TEST(MakeFormat, LinkPrefixByOption) {
    EXPECT_EQ(linkPrefix(0), "");
    EXPECT_EQ(linkPrefix(1), "*");
    EXPECT_EQ(linkPrefix(2), "%");
    EXPECT_EQ(linkPrefix(-1), "");
}
