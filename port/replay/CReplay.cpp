/*
 * Turns a replay's program number into a name, unknown numbers included.
 */
#include "port/replay/CReplay.h"

const char* CReplay::programName(uint8 program) {
    switch (program) {
        case kCurrentProgram: return "zorbalt";
        case kLegacyProgram: return "zorbalt.x86";
        default: return "an unknown program";
    }
}
