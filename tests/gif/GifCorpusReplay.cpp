// Runs every file of the folders given through the fuzz target's entry, so
// that the sanitizer builds replay the corpus without libFuzzer.
//   gif_corpus_replay tests/gif/corpus tests/gif/fixtures
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/gif/GifFuzzEntry.h"

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "gif_corpus_replay: no input files\n");
        return 1;
    }
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        // An exactly sized heap copy, so that any read past its end is seen.
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        auto* copy = new uint8_t[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), copy);
        DecodeGifInput(copy, bytes.size());
        delete[] copy;
    }
    std::fprintf(stderr, "gif_corpus_replay: %zu inputs replayed\n", files.size());
    return 0;
}
