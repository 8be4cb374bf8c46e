/*
 * Makes a temporary program folder, points the program path at it for the object's lifetime and
 * fills it on request.
 */
#include "tests/shell/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>

#include "platform/testing/ProgramPathOverride.h"

namespace fs = std::filesystem;

namespace shelltest {

ProgramFolder::ProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "zorbalt-shell-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure mPath stays empty, which keeps the destructor
    // from removing anything.
    if (char* made = mkdtemp(pattern.data())) mPath = made;
    zorbalt::platform::testing::SetProgramFilePath((mPath + "/zorbalt").c_str());
}

ProgramFolder::~ProgramFolder() {
    zorbalt::platform::testing::SetProgramFilePath(nullptr);
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!mPath.empty()) fs::remove_all(mPath, ignored);
}

void ProgramFolder::makeDir(const std::string& relative) const {
    fs::create_directories(file(relative));
}

void ProgramFolder::copyFromProgram(const std::string& name) const {
    fs::copy(fs::path(ZORBALT_PROGRAM_DIR) / name, file(name), fs::copy_options::recursive);
}

void ProgramFolder::copyAllData() const {
    copyFromProgram("zorbalt_addon");
    copyFromProgram("zorbalt_img");
    copyFromProgram("zorbalt_sound");
}

}  // namespace shelltest
