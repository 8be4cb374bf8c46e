// libFuzzer target for the GIF reader (built with -DZORBALT_FUZZ=ON, clang).
//   gif_fuzz -max_total_time=600 CORPUS_COPY tests/gif/corpus
#include <cstdio>

#include "tests/gif/GifFuzzEntry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's log lines would drown the fuzzer's own output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeGifInput(data, size);
    return 0;
}
