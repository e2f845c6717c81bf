// Keyword dispatch of kvd's main loop: the command vocabulary as typed, each group of keyword
// forms with what runs it, and the registry on which the handler routines are hung.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace korvid::shell {

// What runs a group: the main loop itself, a command handler, or a viewer of the launchers.
enum class ActionKind : uint8_t { Loop, Handler, Viewer };

// The main loop's own actions.
enum class LoopAction : uint8_t {
    None, // the group runs a routine
    NewProblem,
    OpenPrompted,
    ControlLine, // recorded and executed at once
    ListingUpLines,
    ListingUpPage,
    ListingDownLines,
    ListingDownPage,
    Remark,
    HelpOnItem,
    HelpSearch,
    LocateVariable,
    SetVariable,
    BackgroundColour,
    OptionPrompted,
    InimodDirect,
    EndProgram,
};

// The LOGICAL argument a routine receives: the loop's work flag by reference, or a fixed value
// (only RTCPXY reads its argument, and its groups fix it).
enum class HandlerFlag : uint8_t { WorkFlag, False, True };

struct DispatchGroup {
    int32_t id = 0; // position in the order of testing, 1-based; fixed with the vocabulary
    ActionKind kind = ActionKind::Loop;
    LoopAction loop = LoopAction::None;
    std::string_view routine;  // handler or viewer routine; empty for the loop's actions
    int32_t routine_slot = -1; // index into routine_names(); -1 for the loop's actions
    HandlerFlag flag = HandlerFlag::WorkFlag;
    std::string_view description;            // what a loop action does; empty where none is given
    std::span<const std::string_view> forms; // upper case, at most 6 characters each
};

inline constexpr int32_t kDispatchGroups = 282;
inline constexpr int32_t kDispatchForms = 675;

// All groups in the order of testing.
std::span<const DispatchGroup> dispatch_groups();
// Group by id 1..kDispatchGroups, nullptr outside.
const DispatchGroup* dispatch_group(int32_t id);
// The distinct handler and viewer routines, in the order of their first group.
std::span<const std::string_view> routine_names();

// Group that the keyword reaches: its first six characters, blank-padded, equal to a form
// (never a prefix); nullptr sends the line down the no-match road. The keyword is taken as the
// line split left it (upper case); nothing is folded here.
const DispatchGroup* find_dispatch_group(std::string_view keyword);

// Routines are hung on the table by name once they exist. A routine receives the LOGICAL the
// group passes; viewers ignore it.
using Handler = void (*)(bool& flag);
// False when no group names the routine (the handler is then not registered).
bool set_handler(std::string_view routine, Handler fn);
// The registered routine of a group; nullptr for loop actions and until one is registered.
Handler handler_of(const DispatchGroup& group);
inline bool has_handler(const DispatchGroup& group) { return handler_of(group) != nullptr; }
// Calls the group's routine with the argument its flag rule gives: the work flag itself, or a
// fixed value that leaves the work flag as it was. False when no routine is registered.
bool run_handler(const DispatchGroup& group, bool& work_flag);
// Forgets every registered routine.
void clear_handlers();

} // namespace korvid::shell
