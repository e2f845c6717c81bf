// What each command's items are and what the command needs first, declared once beside the
// keyword table: the executor checks a line against it before the body runs, in a command file
// and at the prompt alike, and the tests make their mistakes from it.
#pragma once

#include "executor/keyword_table.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace korvid::executor {

enum class ItemKind : uint8_t {
    Node,
    Element,
    Point,
    Curve,
    Surface,
    Volume,
    Contour,
    Function, // a function FUNDEF or CURDEF defined (0: none)
    Column,   // a column of the observation matrix, lo..hi (1..10 unless said)
    Count,    // an INTEGER lo..hi
    Value,    // a REAL lo..hi
    Choice,   // an INTEGER of the listed ranges (see `choices`)
};

// Flags of an item.
inline constexpr uint8_t kRequired = 1; // an item left out (0) is checked too
inline constexpr uint8_t kZeroOk = 2;   // 0 stands for the command's default
inline constexpr uint8_t kSigned = 4;   // an entity named by its number with either sign
inline constexpr uint8_t kTypedOnly = 8; // checked at the prompt; in a file the body says it
inline constexpr uint8_t kAboveLo = 16;  // a value above lo, not lo itself
// Typed only; in a file the command's own rules hold, which take a group above the range as
// the last one (said as a warning) or keep the active group that a refused line names.
inline constexpr uint8_t kOwnRulesInFile = 32;

struct ItemRule {
    std::string_view command; // the body's name, or the first form of a group of kvd's loop
    int32_t item;
    ItemKind kind;
    double lo = 0, hi = 0;
    uint8_t flags = 0;
    std::string_view what = {};    // the item's name in a message ("box size ratio")
    std::string_view choices = {}; // Choice: ranges "a-b" or "<0", blank between
    std::string_view instead = {}; // what a refusal says is not done ("nothing is made")
};

// What a command needs before it can act.
inline constexpr uint8_t kNeedsNodes = 1, kNeedsElements = 2, kNeedsRows = 4;
struct Prerequisite {
    std::string_view command;
    uint8_t needs;
    int32_t rows = 0; // kNeedsRows: the observation matrix has more rows than this
};

std::span<const ItemRule> item_rules();
std::span<const Prerequisite> prerequisites();

// The declared name of a command: the body's name for a keyword of the executor, else the
// first form of its group of kvd's loop (given by the caller).
std::string_view declared_name(Body body);

// The checks of the declaration on the items of the line just split, under the command's
// keyword `key` as the messages say it. typed: a line typed at the prompt before its prompt
// fills what was left out (only the items given are checked). True when one failed (it has
// been said) and the line must not run.
bool refuse_declared(std::string_view command, bool typed = false);

// The items a command takes per parameter of the compartment model (PARSET one, PARFIT three),
// 0 for a command that takes no such items.
int32_t items_per_parameter(std::string_view command);

// Whether n lies in one of the ranges of a Choice ("a-b" or "<0", blank between).
bool in_choices(int32_t n, std::string_view choices);

// Whether a command name has any declaration (rules or prerequisites).
bool is_declared(std::string_view command);

} // namespace korvid::executor
