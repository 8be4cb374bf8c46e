// What the reader's two halves share: the sizes of its code tables.
#pragma once

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::gif {

constexpr int32 kTableSize = 4200;  // more than the 4096 codes 12 bits can name
constexpr int32 kMaxCodes = 4096;
constexpr int32 kMapSize = 256;
constexpr int32 kStackStep = 4200;
constexpr int32 kPairAfter = 6;  // pixels of the last string

}  // namespace zorbalt::gif
