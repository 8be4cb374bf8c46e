// A program folder of its own for a sound test: a "zorbalt_sound" folder
// beside a program file, the application object that reports that file, and
// sound files written from byte vectors (every file small unless a test
// writes it otherwise).
#pragma once

#include <memory>
#include <string>
#include <vector>

class BApplication;

namespace zorbalt::soundtest {

constexpr int kSingles = 23;
constexpr int kRepeats = 2;

const char* SingleFileName(int id);  // with "_8"
const char* RepeatFileName(int id);

class SoundFolder {
public:
    // Writes all 25 files: single id i holds i + 1 samples of the value
    // i + 1, repeat id i two 16-bit samples 1000 × (i + 1).
    SoundFolder();
    ~SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    void WriteSingle(int id, const std::vector<signed char>& samples);
    void WriteSingleSize(int id, std::size_t bytes);  // zeros
    void WriteRepeat(int id, const std::vector<unsigned char>& bytes);
    void Remove(const char* name);
    void MakeFolder(const char* name);  // a folder in place of a file
    void MakeFifo(const char* name);
    void RemoveSoundFolder();

    std::string Path(const char* leaf) const;

private:
    std::string mDir;
    std::unique_ptr<BApplication> mApp;
};

}  // namespace zorbalt::soundtest
