// Whether this test program runs under AddressSanitizer. Its shadow memory reserves terabytes of
// address space at start, so a limit of the address space (ulimit -v, RLIMIT_AS) leaves an
// instrumented program no room at all: the tests of such limits cannot run there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KORVID_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVID_UNDER_ASAN 1
#endif
#endif
#ifndef KORVID_UNDER_ASAN
#define KORVID_UNDER_ASAN 0
#endif

namespace korvid::test {
inline constexpr bool kUnderAddressSanitizer = KORVID_UNDER_ASAN != 0;
} // namespace korvid::test
