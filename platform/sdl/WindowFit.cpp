#include "platform/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace zorbalt::platform::sdl {

namespace {
// Along one side: the frame's near edge at the area's, or centred when
// there is room.
int32 Centred(int32 areaStart, int32 areaLength, int32 nearFrame, int32 farFrame, int32 length) {
    const int32 room = areaLength - (nearFrame + length + farFrame);
    return areaStart + nearFrame + std::max<int32>(0, room / 2);
}
}  // namespace

WindowFit WindowFit::Choose(int32 width, int32 height, const Area& usable, const Frame& frame, int32 desktopHeight,
                            int32 basisLines, int32 chosenScale) {
    auto fits = [&](int32 scale) {
        return width * scale + frame.left + frame.right <= usable.width &&
               height * scale + frame.top + frame.bottom <= usable.height;
    };
    WindowFit fit;
    if (chosenScale >= 1) {
        fit.scale = std::min(chosenScale, kLargestScale);
    } else if (basisLines > 0) {
        fit.scale = std::clamp<int32>(int32(std::lround(double(desktopHeight) / basisLines)), 1, kLargestScale);
    } else {
        fit.scale = kLargestScale;
    }
    while (fit.scale > 1 && !fits(fit.scale)) --fit.scale;
    fit.lowered = chosenScale >= 1 && fit.scale != chosenScale;
    fit.x = Centred(usable.x, usable.width, frame.left, frame.right, width * fit.scale);
    fit.y = Centred(usable.y, usable.height, frame.top, frame.bottom, height * fit.scale);
    return fit;
}

}  // namespace zorbalt::platform::sdl
