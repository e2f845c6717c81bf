// Start-up options of the sanitizer runtimes in the sanitizer build. A report aborts the
// process, so that a parent that judges its child by how it ended (a test, kvd, a shell)
// sees a failure; leaks are reported, except those listed in the suppression file.
extern "C" {

const char* __asan_default_options() {
    return "abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:"
           "check_initialization_order=1";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:abort_on_error=1:print_stacktrace=1";
}

const char* __lsan_default_options() {
    return "suppressions=" KORVID_LEAK_SUPPRESSIONS ":print_suppressions=0";
}
}
