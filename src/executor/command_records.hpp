// One record per command: what each of its items is (the kind and its range), how many items
// the command uses or what tells that number, what the command needs first and the items it
// leaves unused. The executor checks a line against its record before the body runs, in a
// command file and at the prompt alike; the bodies read their items through the checked
// readers (checked_items.hpp); the prompts, the help and the tests are held to the records.
#pragma once

#include "executor/keyword_table.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace korvid::executor {

enum class ItemKind : uint8_t {
    // An entity the model has, by its number.
    Node,
    Element,
    Point,
    Curve,
    Surface,
    Volume,
    Contour,
    Function, // a user function -10..50 (and 101..105); one not defined is 1, said
    Column,   // a column of the observation matrix, lo..hi (1..10 unless said)
    Whole,    // a whole number lo..hi (a number of a table, a count, a switch)
    Real,     // a real lo..hi
    Choice,   // a whole number of the listed ranges (see `choices`)
    Row,      // a row of the observation matrix, 1..its rows
    Dof,      // a DOF kind 1..30, by its name or number
    EGroup,   // the number of an E-group, MP-group or RC-group (1..8, 1..5, 1..15)
    MpGroup,
    RcGroup,
    FileToRead,  // the name of a file that must be there
    FileToWrite, // the name of a file the command makes
    Expression,  // a text the command translates itself
    Text,        // a label, a name or a word the command reads as text
    Given,       // a value taken as given: any real number
};

// Flags of an item.
inline constexpr uint16_t kRequired = 1; // an item left out (0) is checked too
inline constexpr uint16_t kZeroOk = 2;   // 0 stands for the command's default
inline constexpr uint16_t kSigned = 4;   // an entity named by its number with either sign
inline constexpr uint16_t kTypedOnly = 8; // checked at the prompt; in a file the body says it
inline constexpr uint16_t kAboveLo = 16;  // a value above lo, not lo itself
// Typed only; in a file the command's own rules hold, which take a group above the range as
// the last one (said as a warning) or keep the active group that a refused line names.
inline constexpr uint16_t kOwnRulesInFile = 32;
// The command takes the nearest number of its range and says so (a warning): the record holds
// the item to a whole number only.
inline constexpr uint16_t kClamped = 64;
// The first of two items that give a range (first, last): the last may not come before it.
inline constexpr uint16_t kRangeFirst = 128;
// A negative number is the command's own (a default, a mode): only 0 and above are ranged.
inline constexpr uint16_t kNegativeOk = 256;
// The body reads the item by its kind's name (a DOF kind typed as TEMP): a word that is no
// value is said by the record, not by the evaluation.
inline constexpr uint16_t kByName = 512;
inline constexpr uint16_t kBelowHi = 1024; // a value below hi, not hi itself
// A file looked for only when item 1 names a unit a batch file may be opened on.
inline constexpr uint16_t kUnitFirst = 2048;

struct ItemSpec {
    int8_t item;     // the item (in a list's entry: its place in the entry, from 1)
    int8_t last = 0; // the last item of a run of items of this kind (0: the item alone)
    ItemKind kind = ItemKind::Given;
    double lo = 0, hi = 0;
    uint16_t flags = 0;
    std::string_view what = {};    // the item's name in a message ("box size ratio")
    std::string_view choices = {}; // Choice: ranges "a-b" or "<0", blank between
    std::string_view instead = {}; // what a refusal says is not done ("nothing is made")
    int8_t last_item() const { return last > item ? last : item; }
};

// Items that come as entries of a list: from item `from`, `per` items an entry, as many entries
// as item `counted_by` holds (0: as the compartment model has parameters), at most `most`;
// `after` items follow the list.
struct ItemList {
    int8_t from, per, counted_by, most;
    std::span<const ItemSpec> entry;
    int8_t after = 0;
    std::span<const ItemSpec> tail = {}; // the items after the list, numbered from 1
    std::string_view entries = "entries"; // what an entry is ("points", "pairs")
};

// Items whose meaning another item selects (a file kind, a model, a method): when item
// `selector` holds one of `values`, these items (and this count, when it is not -1) hold.
struct ItemVariant {
    int8_t selector;
    std::string_view values;
    std::span<const ItemSpec> items;
    int8_t count = -1;
};

// Why a command's items have no count: what makes its line as long as it is.
enum class OpenItems : uint8_t {
    Counted,   // the record gives the count (fixed, or by its list)
    Control,   // a control line: its label or condition is text
    List,      // a list as long as the line makes it
    ByKind,    // as many items as the kind, group or file its first items name has fields
    ByModel,   // as many as the compartment model has parameters or ports
    ByProgram, // a program the command starts reads them from the model file
};

// What a command needs before it can act.
inline constexpr uint8_t kNeedsNodes = 1, kNeedsElements = 2, kNeedsRows = 4;

struct CommandRecord {
    Body body;
    // The keyword of the body that this record is for, where its keywords take different items;
    // empty: every keyword of the body. A command of kvd's loop: the first form of its group.
    std::string_view keyword = {};
    std::span<const ItemSpec> items = {};
    int8_t count = -1; // the items used when fixed; -1: told by the list or open
    OpenItems open = OpenItems::Counted;
    const ItemList* list = nullptr;
    std::span<const ItemVariant> variants = {};
    uint8_t needs = 0;
    int32_t rows = 0;     // kNeedsRows: the observation matrix has more rows than this
    uint64_t unused = 0;  // items within the count that the command does not read (bit k - 1)
    bool loop = false;    // a command of kvd's loop, checked before it draws, picks or asks
};

// Every executor body's record (one each, in the keyword table's order; a body whose keywords
// differ has a further record for that keyword), then kvd's loop commands' records.
std::span<const CommandRecord> command_records();

// The record of the body for the keyword as compared (blank-padded or not): its keyword's own
// record where it has one, else the body's. Never null for a body of the table.
const CommandRecord* record_of(Body body, std::string_view keyword = {});
// The record of a command of kvd's loop, by the first form of its group; null when none.
const CommandRecord* loop_record(std::string_view form);

// The item spec that holds for item k of the line now split under the record (its variants and
// list included), or null when the record does not declare item k. rows of a list are counted
// from the count item as the line holds it.
const ItemSpec* declared_item(const CommandRecord& r, int32_t k);
// The items the command uses for the line now split, -1 when the line does not tell.
int32_t items_used(const CommandRecord& r);

// Items read as text (a file, a name, a label, an expression translated by the body) or by a
// kind's name: the split evaluates them but an engine's error there is no fault of the line.
// Bit k - 1 for item k.
uint64_t items_read_as_text(const CommandRecord& r);

// The name a message gives the items of a kind ("point", "E-group").
std::string_view item_kind_name(ItemKind kind);
// Whether the kind is a whole number (every kind but Real, Given and the texts).
bool whole_kind(ItemKind kind);
// Whether n lies in one of the ranges of a Choice ("a-b" or "<0", blank between).
bool in_choices(int32_t n, std::string_view choices);

} // namespace korvid::executor
