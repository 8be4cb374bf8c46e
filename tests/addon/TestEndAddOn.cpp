// A stand-in end-of-game add-on for the tests. It records the numbers it was
// called with, one "nerds shoots" line to the file named by
// ZORBALT_TEST_ADDON_LOG (when set) and one line on standard output.
// Built in several variants, each a way an add-on can be unusable:
//   ADDON_THROWS       records, then throws
//   ADDON_UNDECORATED  the entry point has C++ linkage, so its name is mangled
//   ADDON_NULL_SYMBOL  the symbol exists but resolves to a null pointer
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::int32_t record(std::int32_t nerds, std::int32_t shoots) {
    if (const char* log = std::getenv("ZORBALT_TEST_ADDON_LOG")) {
        if (std::FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%d %d\n", static_cast<int>(nerds), static_cast<int>(shoots));
            std::fclose(file);
        }
    }
    std::printf("zorbalt_end_game called: %d nerds, %d shoots\n", static_cast<int>(nerds),
                static_cast<int>(shoots));
    std::fflush(stdout);
#if defined(ADDON_THROWS)
    throw 42;
#endif
    return 0;
}

}  // namespace

#if defined(ADDON_NULL_SYMBOL)
// An indirect function whose resolver yields null: the name is found, the
// address is 0.
using EndGameFunc = std::int32_t (*)(std::int32_t, std::int32_t);
extern "C" EndGameFunc zorbalt_resolve_end_game() { return nullptr; }
extern "C" std::int32_t zorbalt_end_game(std::int32_t, std::int32_t)
    __attribute__((ifunc("zorbalt_resolve_end_game")));
// Keeps record() used in this variant.
extern "C" std::int32_t zorbalt_unused_record(std::int32_t n, std::int32_t s) { return record(n, s); }
#elif defined(ADDON_UNDECORATED)
std::int32_t zorbalt_end_game(std::int32_t nerds, std::int32_t shoots) { return record(nerds, shoots); }
#else
extern "C" std::int32_t zorbalt_end_game(std::int32_t nerds, std::int32_t shoots) {
    return record(nerds, shoots);
}
#endif
