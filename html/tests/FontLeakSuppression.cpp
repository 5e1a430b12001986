// The prompt's dialog lays its text out through fontconfig, whose
// process-wide caches are never freed; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
