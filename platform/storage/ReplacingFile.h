// A file replaced whole: the new bytes go to a temporary file of its own in
// the same folder, flushed to the disk, then renamed over the name. Until
// then the old file is untouched, and a crash, a kill or a full disk leaves
// it as it was. The rename replaces whatever stands at the name: nothing is
// ever written through a symbolic link.
//
// Threads: one thread at a time per object.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace zorbalt::platform {

class ReplacingFile {
public:
    ReplacingFile() = default;
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file beside path (named after it), so that a
    // folder that cannot take the file is found now; false with why.
    bool Begin(const std::string& path, std::string& why);
    // Writes the bytes, gives the file `mode` (when not -1; otherwise the
    // umask's choice for a new file), flushes it and renames it over the
    // path. False with why, and the temporary file removed.
    bool Commit(std::string_view bytes, std::string& why, mode_t mode = mode_t(-1));

    const std::string& Path() const { return mPath; }

private:
    void Discard();

    std::string mPath;
    std::string mTemp;
    int mFd = -1;
};

}  // namespace zorbalt::platform
