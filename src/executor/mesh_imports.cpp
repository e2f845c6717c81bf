// READCOSM and READPATR.
#include "executor/mesh_imports.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_records.hpp"

#include "core/command_faults.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "platform/fio/read.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;
using layout::Field;
using layout::Num;

namespace {


// The current groups of the keyword file's element lines, kept between imports.
int32_t g_egroup = 0, g_mpgroup = 0, g_rcgroup = 0;

constexpr Field kNodeLine[] = {{"node number", Num::Int, layout::constant<1>,
                                layout::constant<kMaxNodes>, "nodes a model holds", "NODE"},
                               {"x", Num::Real},
                               {"y", Num::Real},
                               {"z", Num::Real}};
constexpr Field kElementNumber[] = {{"element number", Num::Int, layout::constant<1>,
                                     layout::constant<kMaxElements>, "elements a model holds"}};
// An element's node, perhaps marked negative; that it is a node of the file is checked once
// the file's nodes are known.
constexpr Field kNode[] = {{"node", Num::Int, layout::constant<1>, layout::constant<kMaxNodes>,
                            "nodes a model holds", "NODE", layout::Sign::Signed}};
// The three group fields start at 1, which leaves 0 free to mean that no group line has come yet;
// groups_fit refuses an element that still carries it.
constexpr Field kEGroup[] = {{"E-group", Num::Int, layout::constant<1>,
                              layout::constant<kMaxEGroups>, "E-groups a model holds"}};
constexpr Field kMpGroup[] = {{"MP-group", Num::Int, layout::constant<1>,
                               layout::constant<kMaxMpGroups>, "MP-groups a model holds"}};
constexpr Field kRcGroup[] = {{"RC-group", Num::Int, layout::constant<1>,
                               layout::constant<kMaxRcGroups>, "RC-groups a model holds"}};

// The kinds of line of a keyword file, by the text at their fixed columns; the file's other
// lines (comments, its other keywords) are passed over.
enum CosmosKey : int32_t { kNodeKey, kElementKey, kGroupKey, kMatKey, kRealKey };
// The entries stand in the order of CosmosKey, because READCOSM switches on the row's key with
// those enumerators. A kind added to one must be added at the same place in the other.
constexpr layout::Key kCosmosKeys[] = {
    {0, " N,", layout::captioned(kNodeLine), "a node line"},
    {0, " E,", layout::line_list(kElementNumber, kNode), "an element line"},
    {8, "GROUP", layout::captioned(kEGroup), "a GROUP line"},
    {8, "MAT", layout::captioned(kMpGroup), "a MAT line"},
    {8, "REAL", layout::captioned(kRcGroup), "a REAL line"},
};
constexpr layout::Record kCosmosRecords[] = {{layout::Kind::Keyed, "a line", {}, -1, 0, {},
                                              nullptr, kCosmosKeys}};

// The numbers of a neutral file's cards that the import takes, by packet.
constexpr Field kHeader[] = {{"packet type", Num::Int}, {"packet identifier", Num::Int}};
constexpr Field kPatranNode[] = {{"node number", Num::Int, layout::constant<1>,
                                  layout::constant<kMaxNodes>, "nodes a model holds", "NODE"}};
constexpr Field kPatranElement[] = {{"element number", Num::Int, layout::constant<1>,
                                     layout::constant<kMaxElements>, "elements a model holds"}};
// The node count goes on to Cards::numbers as the count of node numbers to read, so its upper
// bound also limits that read. The configuration is read only to reach the property word behind
// it, which READPATR compares with 2.
constexpr Field kElementCard[] = {{"node count", Num::Int, layout::constant<0>,
                                   layout::constant<kMaxNodesPerElement>,
                                   "nodes an element holds", "NODES IN ELEMENT"},
                                  {"configuration", Num::Int},
                                  {"property", Num::Int}};

// An element staged until the whole file has passed. The line is kept for refusals that come after
// reading, the groups are those in force when the element was read, and a node keeps the sign the
// file gave it.
struct Element {
    int32_t number, line, eg, mp, rc;
    std::vector<int32_t> nodes;
};
struct Node {
    int32_t number, line;
    float x, y, z;
};

// The file's nodes are nodes 1..n, each given once: a node given twice or left out would keep
// another mesh's coordinates. n, the highest, after it; false after the refusal.
bool nodes_fit(const layout::Reading& at, const std::vector<Node>& nodes, int32_t& n) {
    // An empty list leaves n at 0 and passes, so a file without nodes is not refused here;
    // elements_fit then refuses the first element that names a node.
    n = 0;
    for (const Node& node : nodes) n = std::max(n, node.number);
    // Indexed by node number, it holds the line that first gave the node, 0 while none has. Entry
    // 0 stays unused, hence the size n + 1.
    std::vector<int32_t> line(size_t(n) + 1, 0);
    for (const Node& node : nodes) {
        int32_t& first = line[size_t(node.number)];
        if (first != 0)
            return layout::refuse(at, node.line,
                                  "node " + std::to_string(node.number) +
                                      " is given again (first on line " + std::to_string(first) +
                                      "), nothing imported");
        first = node.line;
    }
    // With nodes 1, 2 and 4 given, n is 4 and entry 3 is still 0, so node 3 is refused. The loop
    // body runs only when n is at least 1, so nodes.back() has an element to return.
    for (int32_t k = 1; k <= n; ++k)
        if (line[size_t(k)] == 0)
            return layout::refuse(at, nodes.back().line,
                                  "node " + std::to_string(k) + " is not given, and the file's " +
                                      "nodes go to " + std::to_string(n) + ", nothing imported");
    return true;
}

// The groups an element line takes from the lines before it.
bool groups_fit(const layout::Reading& at, const Element& el);

// The elements follow one another from 1 and fit the connectivity; their nodes are nodes of the
// file. False after the refusal.
bool elements_fit(const layout::Reading& at, const std::vector<Element>& elements, int32_t nd) {
    // Starting at 0 makes 1 the only number the first element can have. Repeated, skipped and
    // out-of-order numbers all fail the same comparison: after 1, 2 the number must be 3, so 2 and
    // 4 are both refused. commit relies on this order to build its offsets.
    int32_t previous = 0;
    int64_t entries = 0;
    for (const Element& el : elements) {
        if (el.number != previous + 1)
            return layout::refuse(
                at, el.line,
                fio::listed("elements must be numbered 1, 2, 3, ...: element", el.number,
                            "follows", previous)
                        .substr(1) +
                    ", nothing imported: number the file's elements in order");
        if (el.nodes.size() > size_t(kMaxNodesPerElement)) {
            capacity_message("NODES IN ELEMENT", kMaxNodesPerElement);
            return layout::refuse(at, el.line,
                                  "element " + std::to_string(el.number) + ": " +
                                      std::to_string(el.nodes.size()) + " nodes are beyond the " +
                                      std::to_string(kMaxNodesPerElement) +
                                      " nodes an element holds");
        }
        // The running sum is the offset commit will store in LUE after this element. It is tested
        // after each element, so the refusal names the element that crosses the limit.
        entries += int64_t(el.nodes.size());
        if (entries > kMaxConnectivity) {
            capacity_message("CONNECTIVITY", kMaxConnectivity);
            return layout::refuse(at, el.line,
                                  "element " + std::to_string(el.number) +
                                      ": the connectivity is beyond the " +
                                      std::to_string(kMaxConnectivity) + " entries a model holds");
        }
        if (!groups_fit(at, el)) return false;
        // The sign is only a mark on the node, so the magnitude is compared. As nodes_fit has
        // shown that 1 to nd are all given, being no greater than nd is enough for the node to
        // exist.
        for (int32_t n : el.nodes)
            if (std::abs(n) > nd)
                return layout::refuse(at, el.line,
                                      "element " + std::to_string(el.number) + ": node " +
                                          std::to_string(n) + " is beyond the " +
                                          std::to_string(nd) + " nodes of the file");
        previous = el.number;
    }
    return true;
}

// The groups are tested in the order E, MP, RC and the first one missing is named. Elements from
// READPATR carry 1 in all three and pass.
bool groups_fit(const layout::Reading& at, const Element& el) {
    const struct {
        int32_t group;
        const char* what;
    } groups[] = {{el.eg, "E-group (a GROUP line)"},
                  {el.mp, "MP-group (a MAT line)"},
                  {el.rc, "RC-group (a REAL line)"}};
    for (const auto& g : groups)
        if (g.group < 1)
            return layout::refuse(at, el.line,
                                  "element " + std::to_string(el.number) + " has no " + g.what +
                                      " before it, nothing imported");
    return true;
}

// The staged mesh into the model: a new mesh of these nodes and elements.
void commit(int32_t nd, const std::vector<Node>& nodes, const std::vector<Element>& elements) {
    // Nothing here can refuse, so both imports must finish every check before they call it; until
    // then the old mesh stays in place. The counts and the first offset are reset before elements
    // are added.
    ND = nd, NE = 0;
    LUE(1) = 0;
    for (const Node& n : nodes) XND(n.number) = n.x, YND(n.number) = n.y, ZND(n.number) = n.z;
    for (const Element& el : elements) {
        const int32_t e = el.number, count = int32_t(el.nodes.size());
        NE = e;
        MUE(e) = count;
        // LUE(e) is the number of connectivity entries before element e, and IUE counts from 1.
        // For elements of 4 and 3 nodes, LUE(1) is 0 and the first fills IUE(1) to IUE(4); LUE(2)
        // becomes 4, the second fills IUE(5) to IUE(7), and LUE(3) becomes 7.
        for (int32_t k = 0; k < count; ++k) IUE(LUE(e) + k + 1) = el.nodes[size_t(k)];
        // Written for the last element too, so LUE needs one entry more than there are elements.
        // The next element reads its start from here, which is why elements are stored in
        // ascending order.
        LUE(e + 1) = LUE(e) + count;
        IEGE(e) = el.eg, IMPE(e) = el.mp, IRCE(e) = el.rc;
    }
}

// The message prints at.last_line, so the reading must have reached the end of the file and
// recorded it before this is called; Cards::search does so before it returns 0.
bool nothing(const layout::Reading& at, std::string_view what) {
    report_fault(" ERROR: no " + std::string(what) + " in " + at.file + " (it ends after line " +
                 std::to_string(at.last_line) + "), nothing imported; the model is kept as it was.");
    return false;
}

} // namespace

const layout::Layout layout::kCosmosLayout{"COSMOS mesh file", "Incompatible data for the mesh",
                                           kCosmosRecords};

// The values are taken without a range check. A group below 1 makes the next READCOSM refuse
// elements that come before the file's own line for that group.
void testing::set_cosmos_groups(int32_t eg, int32_t mp, int32_t rc) {
    g_egroup = eg, g_mpgroup = mp, g_rcgroup = rc;
}

// Reads the keyword file in one go, then walks its rows in file order, because a group line
// applies to the element lines after it. Nodes and elements are staged in vectors and reach the
// model only through commit.
void READCOSM(int32_t IU) {
    layout::Reading r;
    if (!layout::read(IU, layout::kCosmosLayout, r)) return;
    // The import works on copies of the kept groups, so a file may rely on groups set by the one
    // before it, while a refused file leaves the kept ones unchanged.
    int32_t eg = g_egroup, mp = g_mpgroup, rc = g_rcgroup, nd = 0;
    std::vector<Node> nodes;
    std::vector<Element> elements;
    for (const auto& row : r.tables[0]) {
        const auto& v = row.values;
        switch (row.key) {
        case kNodeKey:
            nodes.push_back({int32_t(v[0]), row.line, float(v[1]), float(v[2]), float(v[3])});
            break;
        case kElementKey:
            // The first value is the element's number and the rest are its nodes. The groups are
            // copied at this point: with GROUP 2, element 1, GROUP 3, element 2, the elements get
            // E-groups 2 and 3.
            elements.push_back({int32_t(v[0]), row.line, eg, mp, rc,
                                std::vector<int32_t>(v.begin() + 1, v.end())});
            break;
        case kGroupKey:
            eg = int32_t(v[0]);
            break;
        case kMatKey:
            mp = int32_t(v[0]);
            break;
        case kRealKey:
            rc = int32_t(v[0]);
            break;
        default:
            break;
        }
    }
    // A file holding only group lines ends here as well, so its groups are not kept for the next
    // import.
    if (nodes.empty() && elements.empty()) {
        (void)nothing(r, "node or element lines");
        return;
    }
    // nodes_fit must run first, since it sets the nd that elements_fit measures node numbers
    // against.
    if (!nodes_fit(r, nodes, nd) || !elements_fit(r, elements, nd)) return;
    commit(nd, nodes, elements);
    g_egroup = eg, g_mpgroup = mp, g_rcgroup = rc;
}

namespace {

// The cards of a neutral file, read whole and numbered as the file's lines.
class Cards {
  public:
    // The reading is held by reference and must outlive this object; refusals and the last line
    // number go through it to the caller.
    Cards(int32_t unit, layout::Reading& at) : in_(unit), at_(at) {}

    // The next card; false (after the refusal) at the end of the file, on a card that cannot be
    // read or that holds bytes no text holds.
    bool next(std::string& card) {
        // Running out of cards is a refusal here, unlike in search, because the caller is still
        // inside the packets. A failed read is reported one line further on, as the number counts
        // the lines already read.
        if (!in_.next(card)) {
            at_.last_line = in_.number();
            if (in_.failed())
                return layout::refuse(at_, in_.number() + 1, "the line cannot be read");
            return layout::refuse(at_, in_.number(),
                                  "the file ends here, before its end packet 99");
        }
        if (layout::binary_byte(card) != std::string::npos)
            return layout::refuse(at_, in_.number(), "it holds bytes that are no text");
        return true;
    }
    // The first card that starts so: 1, 0 at the end of the file, -1 after a refusal.
    int32_t search(std::string_view start, std::string& card) {
        // Cards are taken straight from in_ and not through next, so that reaching the end gives 0
        // and leaves the wording to the caller. refuse returns false, so the conditional
        // expressions below yield -1.
        while (in_.next(card)) {
            if (layout::binary_byte(card) != std::string::npos)
                return layout::refuse(at_, in_.number(), "it holds bytes that are no text") ? 1
                                                                                           : -1;
            if (card.starts_with(start)) return 1;
        }
        at_.last_line = in_.number();
        if (in_.failed())
            return layout::refuse(at_, in_.number() + 1, "the line cannot be read") ? 1 : -1;
        return 0;
    }
    // The numbers of fields, from the free-form card(s) from here on.
    bool numbers(std::span<const Field> fields, std::vector<double>& out, size_t count,
                 std::string_view what) {
        // The tokens are views into text_, which is replaced only once all of them are used. They
        // are local to the call: numbers left over on the last card are dropped, and the next call
        // starts on a new card.
        std::vector<std::string_view> tokens;
        size_t at = 0;
        for (size_t k = 0; k < count; ++k) {
            // A loop and not a single test, so that cards without tokens are skipped and a list
            // may run over several cards. A count of 0 never gets here and reads no card.
            while (at == tokens.size()) {
                if (!next(text_)) return false;
                tokens = layout::tokens_of(text_);
                at = 0;
            }
            // The last field serves all further numbers, so the single entry of kNode covers a
            // whole node list: with a count of 8, k runs from 0 to 7 and the index stays 0.
            const Field& f = fields[std::min(k, fields.size() - 1)];
            double v = 0.0;
            std::string why;
            if (!layout::fits(f, tokens[at++], at_, v, why))
                return layout::refuse(at_, in_.number(),
                                      std::string(what) + ": " +
                                          (why.empty() ? "its " + std::string(f.name) +
                                                             " is no number"
                                                       : why));
            out.push_back(v);
        }
        return true;
    }
    int32_t line() const { return in_.number(); }
    // The cards after the packets the import takes are not read, but they must be text; the
    // headers of node and element packets among them are counted.
    bool rest(int32_t& node_packets, int32_t& element_packets) {
        std::string card;
        node_packets = element_packets = 0;
        while (in_.next(card)) {
            if (layout::binary_byte(card) != std::string::npos)
                return layout::refuse(at_, in_.number(), "it holds bytes that are no text");
            const auto t = layout::tokens_of(card);
            // A card counts as a packet header when it starts with a blank, has exactly nine
            // tokens and its first token is 1 or 2. Coordinate and node cards can hold the same
            // leading number, so the token count is what tells them apart.
            if (t.size() == 9 && card.size() >= 2 && card[0] == ' ' && (t[0] == "1" || t[0] == "2"))
                ++(t[0] == "1" ? node_packets : element_packets);
        }
        if (in_.failed()) return layout::refuse(at_, in_.number() + 1, "the line cannot be read");
        return true;
    }

  private:
    layout::TextLines in_;
    layout::Reading& at_;
    // A member, so that the card outlives each pass of the loop in numbers whose tokens point into
    // it.
    std::string text_;
};

} // namespace

// Finds packet 26, then takes node packets followed by element packets, each loop ending at the
// first header of another type. The remaining cards are still read through before the staged mesh
// is checked and committed.
void READPATR(int32_t IU) {
    layout::Reading r;
    // The cards are read without layout::read, so the file name that the messages print is set
    // here.
    r.file = FileLines(IU).file();
    Cards cards(IU, r);
    std::string card;
    if (const int32_t found = cards.search("26", card); found <= 0) {
        if (found == 0) (void)nothing(r, "summary packet 26");
        return;
    }
    // The card after the summary's header is passed over.
    if (!cards.next(card)) return;
    // The latest packet header: type in h[0], identifier in h[1]. When a section breaks off early
    // it still holds that section's type, which the element loop and the closing count depend on.
    std::vector<double> h;
    const auto header = [&] {
        h.clear();
        return cards.numbers(kHeader, h, 2, "a packet header");
    };
    if (!header()) return;
    std::vector<Node> nodes;
    std::vector<Element> elements;
    int32_t nd = 0;
    // Where a section ended before the file's packets of its kind did, as the format lets it.
    std::string ended;
    while (h[0] == 1) {
        double id = 0.0;
        std::string why;
        // The identifier is tested here and not in kHeader, which also reads headers of other
        // packet types. fits takes text, so the number is turned back into digits.
        if (!layout::fits(kPatranNode[0], std::to_string(int64_t(h[1])), r, id, why))
            return void(layout::refuse(r, cards.line(), why));
        if (!cards.next(card)) return;
        float xyz[3] = {};
        // The coordinates stand in three fixed fields of 16 columns and may touch without a blank
        // between them, so the card cannot be split into tokens as the others are.
        if (!fio::read_fmt(std::string_view(card), "(3E16.9)", xyz[0], xyz[1], xyz[2]).ok())
            return void(layout::refuse(r, cards.line(),
                                       "node " + std::to_string(int64_t(id)) +
                                           ": its coordinates cannot be read"));
        for (float c : xyz)
            if (!std::isfinite(c))
                return void(layout::refuse(r, cards.line(),
                                           "node " + std::to_string(int64_t(id)) +
                                               ": a coordinate is not a finite number of "
                                               "single precision"));
        // The current card holds the coordinates, so the line before it is where the node's header
        // ended. The node is staged before its second card is looked at, and so is kept even when
        // that card ends the section.
        nodes.push_back({int32_t(id), cards.line() - 1, xyz[0], xyz[1], xyz[2]});
        if (!cards.next(card)) return;
        if (!card.starts_with("1G")) {
            ended = "the nodes end at line " + std::to_string(cards.line()) +
                    " (the second card of node " + std::to_string(int64_t(id)) +
                    " does not start with 1G)";
            // h[0] is still 1 after this, so the element loop is not entered: the nodes read so
            // far are imported without elements, and later packets are only counted.
            break;
        }
        if (!header()) return;
    }
    while (h[0] == 2) {
        double id = 0.0;
        std::string why;
        if (!layout::fits(kPatranElement[0], std::to_string(int64_t(h[1])), r, id, why))
            return void(layout::refuse(r, cards.line(), why));
        const std::string what = "element " + std::to_string(int64_t(id));
        std::vector<double> c;
        if (!cards.numbers(kElementCard, c, 3, what)) return;
        // This element is not staged. Its header has already been consumed, so rest cannot count
        // it; h[0] staying 2 is what adds it to the count at the end.
        if (c[2] != 2) {
            ended = "the elements end at line " + std::to_string(cards.line()) + " (" + what +
                    " has the property word " + std::to_string(int64_t(c[2])) + ", not 2)";
            break;
        }
        std::vector<double> v;
        // Taken before the node list is read, since that list may run over several cards; refusals
        // then point at its first card.
        const int32_t first = cards.line() + 1;
        if (!cards.numbers(kNode, v, size_t(c[0]), what)) return;
        // The element gets group 1 of each kind. The groups kept for READCOSM are neither used nor
        // changed.
        elements.push_back(
            {int32_t(id), first, 1, 1, 1, std::vector<int32_t>(v.begin(), v.end())});
        if (!header()) return;
    }
    int32_t node_packets = 0, element_packets = 0;
    // The order matters: rest proves that the whole file can be read before anything is stored,
    // and nodes_fit sets nd for elements_fit. A failure in any of them returns before commit.
    if (!cards.rest(node_packets, element_packets) || !nodes_fit(r, nodes, nd) ||
        !elements_fit(r, elements, nd))
        return;
    commit(nd, nodes, elements);
    (void)fio::write_fmt(kConsole, "(' X,Y,Z nodal coordinates read (',I6,' nodes)')", ND());
    // All imported elements are in E-group 1, so its element kind is set to match, replacing what
    // the group held. It comes after commit so that a refused file leaves the table alone.
    EGTAB(1, kEgEname) = kSOLID;
    (void)fio::write_fmt(kConsole, "(' Connectivity matrix read (',I6,' elements)')", NE());
    // A section that ends early leaves the packets after it unread: said, with what they were.
    // (An element section that ends leaves the element that ended it out too.)
    if (h[0] == 2) ++element_packets;
    // Of three elements whose second has another property word, the first is imported, the second
    // is added through h[0] and the third is found by rest, so 2 element packets are reported. A
    // section that ends early with no packets behind it gives no warning.
    if (!ended.empty() && node_packets + element_packets > 0)
        core::report_warning(" WARNING READ 10: " + ended + " of " + r.file + ": " +
                             std::to_string(node_packets) + " node and " +
                             std::to_string(element_packets) +
                             " element packets from there on are not imported");
}

} // namespace korvid::executor
