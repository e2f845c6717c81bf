// The memory a run may still take: the least of what the machine has free, what the process's
// own limits leave it and what its control group leaves it, with what bounds it, so that a
// refusal on memory can say what the model needs against what there is and why.
#pragma once

#include <cstdint>
#include <string>

namespace korvid::memory {

struct Room {
    double bytes = 0;  // what a run may still take, now
    std::string bound; // what bounds it: "free memory", "the process's address-space limit…"
};

// Reads the machine's free memory (/proc/meminfo), RLIMIT_AS against the process's mapped size,
// RLIMIT_DATA against its data size and the control group's memory.max (or, under cgroup v1,
// memory.limit_in_bytes) against its use, each of the group and its ancestors; the least wins.
Room memory_room();

// "1,234 MB": bytes in whole megabytes (2^20), at least 1 where there are any.
std::string megabytes(double bytes);

// The sentence a refusal gives: "about N MB needed, M MB to be had (<bound>)".
std::string need_against_room(double need_bytes, const Room& room);

// Where a program cannot have memory it asked for (a failed new, a map refused): the line that
// says so, with what there is and what bounds it, and the size asked when it is known (0: not).
std::string out_of_memory_line(std::string_view program, double asked_bytes = 0);

// The refusal where nothing more can be had, not even for the line itself (a program's start,
// the end of a failed allocation): " ERROR: <program> cannot have the memory it needs[ for
// <what>]: about N MB needed, M MB to be had (<bound>)." on standard error, made and written
// without taking any memory (async-signal-safe); need_bytes 0 leaves the need out. The bounds
// read are the machine's free memory, the limits of virtual memory and of data against the
// process's use, and its control group's memory.max; the least is named.
void say_no_room(const char* program, const char* what, double need_bytes);

// A little room set aside as the program starts and given back at its first failure to have
// memory (out_of_memory_line, say_no_room do so first): the line that says so, a batch's
// account and the text a window draws need some memory themselves.
void set_aside_room();
void give_back_room();

// Under a limit of address space or of data (ulimit -v, -d), the threads a program starts take
// the room they use, not the room they might: one heap for all of them (a heap of its own per
// thread sets aside 64 MB at once) and stacks of 2 MB (8 MB each are set aside otherwise).
// Without such a limit nothing changes. Called before the program starts any thread.
void fit_to_limits();

} // namespace korvid::memory
