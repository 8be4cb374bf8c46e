// Prints the program file path the platform reports, for StorageTest to run
// through a link and from another folder.
#include <cstdio>

#include "platform/storage/AppInfo.h"

int main() {
    std::printf("%s\n", zorbalt::platform::ProgramFilePath().c_str());
    return 0;
}
