// The crew: worker threads that take the chunks of one job together with the calling thread,
// kept for the life of the program, and the number of threads the front may use.
#pragma once

namespace korvid::felib::detail {

// The threads the front's dense work may use, the calling one included: from KORVID_THREADS
// when the first solve starts (unset: 1; 0: every core the program may run on), or as set
// (0: every core).
int front_threads();
void set_front_threads(int n);

// The most chunks one job of the crew may have.
inline constexpr int kCrewMostChunks = 32;

// Runs fn(ctx, c) for c < chunks (at most kCrewMostChunks), on the crew and the calling thread,
// and returns when all are done; at most `helpers` workers take part. The caller takes chunk 0
// first and worker i chunk i, then each takes what is left.
void crew_run(int helpers, int chunks, void (*fn)(void*, int), void* ctx);

} // namespace korvid::felib::detail
