/*
 * Builds a temporary program folder on disk with a full set of small sound files and makes the
 * application object report a program inside it. The constructor writes the files, sets the
 * program path and then creates the application; the destructor undoes this in reverse. In
 * between, tests rewrite, remove or replace single files, which has to happen before the sound
 * bank is loaded. The path override is shared by the whole process and cleared by the destructor,
 * so two of these folders should not be alive at once.
 */
#include "tests/sound/SoundFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/testing/ProgramPathOverride.h"

namespace zorbalt::soundtest {

namespace {
// The index is the sound id, and the tests compare it with the order in which the bank loads and
// traces its files, so the entries must keep that order.
const char* const kSingleFiles[kSingles] = {
    "nerd_in.22m_8",  "nerd_out.22m_8", "n_gun.22m_8",    "n_elec1.22m_8",  "n_select.22m_8",
    "n_explos.22m_8", "n_mine.22m_8",   "nerdfun1.22m_8", "nerdfun2.22m_8", "nerdfun3.22m_8",
    "nerdfun4.22m_8", "nerdfun5.22m_8", "n_ah1.22m_8",    "n_ah2.22m_8",    "n_ah3.22m_8",
    "n_ah4.22m_8",    "n_ah5.22m_8",    "n_ah6.22m_8",    "n_ah7.22m_8",    "n_ah8.22m_8",
    "n_ah9.22m_8",    "n_ah10.22m_8",   "n_roul2.22m_8",
};
const char* const kRepeatFiles[kRepeats] = {"n_gun.22m", "n_roul1.22m"};

// Truncating lets a test replace a default file with a shorter one without old bytes left at the
// end.
void WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    ASSERT_TRUE(out.good()) << path;
}
}  // namespace

const char* SingleFileName(int id) { return kSingleFiles[id]; }
const char* RepeatFileName(int id) { return kRepeatFiles[id]; }

SoundFolder::SoundFolder() {
    std::string pattern = testing::TempDir() + "zorbalt_sound_test_XXXXXX";
    // mkdtemp fills in the X characters in place, so it needs the string's own writable buffer. It
    // returns null on failure, which leaves mDir empty.
    if (char* made = mkdtemp(pattern.data())) mDir = made;
    EXPECT_FALSE(mDir.empty());
    std::filesystem::create_directory(mDir + "/zorbalt_sound");
    WriteFile(mDir + "/zorbalt", "", 0);
    for (int id = 0; id < kSingles; ++id) {
        WriteSingle(id, std::vector<signed char>(static_cast<std::size_t>(id + 1),
                                                 static_cast<signed char>(id + 1)));
    }
    for (int id = 0; id < kRepeats; ++id) {
        // Split by hand, low byte first, so that the file is little-endian on any host: 1000 is
        // 0x03E8 and is written as E8 03, twice.
        const auto v = static_cast<unsigned>(1000 * (id + 1));
        WriteRepeat(id, {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8),
                         static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)});
    }
    zorbalt::platform::testing::SetProgramFilePath((mDir + "/zorbalt").c_str());
    mApp = std::make_unique<BApplication>("application/x-qwex-zorbalt");
}

SoundFolder::~SoundFolder() {
    mApp.reset();
    zorbalt::platform::testing::SetProgramFilePath(nullptr);
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mDir, ignored);
}

// The leaf is simply appended, so "../name" gives a file beside the sound folder that is still
// removed with mDir.
std::string SoundFolder::Path(const char* leaf) const { return mDir + "/zorbalt_sound/" + leaf; }

void SoundFolder::WriteSingle(int id, const std::vector<signed char>& samples) {
    WriteFile(Path(kSingleFiles[id]), samples.data(), samples.size());
}

void SoundFolder::WriteSingleSize(int id, std::size_t bytes) {
    WriteSingle(id, std::vector<signed char>(bytes, 0));
}

void SoundFolder::WriteRepeat(int id, const std::vector<unsigned char>& bytes) {
    WriteFile(Path(kRepeatFiles[id]), bytes.data(), bytes.size());
}

void SoundFolder::Remove(const char* name) { std::remove(Path(name).c_str()); }

void SoundFolder::MakeFolder(const char* name) {
    // The ordinary file has to go first, because neither a folder nor a pipe can be created under
    // a name in use.
    Remove(name);
    std::filesystem::create_directory(Path(name));
}

void SoundFolder::MakeFifo(const char* name) {
    Remove(name);
    ASSERT_EQ(mkfifo(Path(name).c_str(), 0600), 0);
}

// Leaves the program file and the application in place, so that only the sounds are missing.
void SoundFolder::RemoveSoundFolder() {
    std::filesystem::remove_all(mDir + "/zorbalt_sound");
}

}  // namespace zorbalt::soundtest
