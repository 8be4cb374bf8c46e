// Golden pictures of what the kits draw: a window's content as system colour
// indices, kept in tests/display/goldens/NAME.txt as text (one line a row,
// in runs of "index*count") and compared exactly. A picture that differs is
// written as a PNG under the build tree's golden-actual/NAME/, and the rows
// that differ are named.
//
// When a drawing change is on purpose, rewrite the goldens with
//     ZORBALT_UPDATE_GOLDENS=1 build/tests-bin/display_goldens
// and commit them with the change.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/KernelTypes.h"

class BWindow;

namespace zorbalt_test {

struct IndexedPicture {
    int32 width = 0;
    int32 height = 0;
    std::vector<uint8> pixels;  // width x height, row after row
};

// The window's content once it has drawn everything asked of it so far.
IndexedPicture PictureOf(BWindow* window);

// Text is part of every golden, so they hold only for the font and the
// rasteriser they were drawn with. Empty when this system has those;
// otherwise why the goldens cannot be compared here.
std::string WhyGoldensDoNotApply();

::testing::AssertionResult MatchesGolden(const std::string& name, const IndexedPicture& picture);

}  // namespace zorbalt_test
