// The sound folder's 25 files: names, encodings, and which sound goes where.
#pragma once

#include <string>

namespace zorbalt::datagen {

class SoundFiles {
public:
    static constexpr int kSingleCount = 23;
    static constexpr int kRepeatCount = 2;
    static const char* const kSingleNames[kSingleCount];
    static const char* const kRepeatNames[kRepeatCount];

    // Writes every file into `folder`; false on the first file that fails.
    static bool writeAll(const std::string& folder);
};

}  // namespace zorbalt::datagen
