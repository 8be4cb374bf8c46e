// A program folder of the test's own in a fresh temporary directory: the
// program file's path is pointed at it, and the data folders are laid out
// on request (copied from the real build output, or made by the test).
#pragma once

#include <string>

namespace shelltest {

class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& relative) const { return mPath + "/" + relative; }

    void makeDir(const std::string& relative) const;
    // Copies a folder of the real program folder (ZORBALT_PROGRAM_DIR).
    void copyFromProgram(const std::string& name) const;
    // All three data folders as the build made them.
    void copyAllData() const;

private:
    std::string mPath;
};

}  // namespace shelltest
