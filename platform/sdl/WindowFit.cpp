/*
 * Settles the scale first, then places each side on its own with Place, since the scaled size and
 * position both depend on it. Scales step down one at a time and stop at 1 even if that does not
 * fit.
 */
#include "platform/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace zorbalt::platform::sdl {

namespace {
// Along one side: from `wanted`, moved inside the area with its frame, or
// centred there; the near edge wins when it cannot fit.
int32 Place(int32 wanted, bool centred, int32 areaStart, int32 areaLength, int32 nearFrame, int32 farFrame,
            int32 length) {
    const int32 first = areaStart + nearFrame;
    const int32 room = areaLength - (nearFrame + length + farFrame);
    if (room <= 0) return first;
    if (centred) return first + room / 2;
    // With an area of 1920 from 0, no frame and a length of 1280, room is 640: a wanted 900
    // becomes 640, while centring gives 320.
    return std::clamp(areaStart + wanted, first, first + room);
}
}  // namespace

WindowFit WindowFit::Choose(const Request& request, const Area& usable, int32 desktopHeight, const Frame* frame) {
    const Frame told = frame != nullptr ? *frame : Frame{};
    auto fitsHigh = [&](int32 scale, const Frame& around) {
        return request.height * scale + around.top + around.bottom <= usable.height;
    };
    auto fits = [&](int32 scale, const Frame& around) {
        return request.width * scale + around.left + around.right <= usable.width && fitsHigh(scale, around);
    };
    WindowFit fit;
    if (request.chosenScale >= 1) {
        fit.scale = std::min(request.chosenScale, kLargestScale);
        while (fit.scale > 1 && !fitsHigh(fit.scale, told)) --fit.scale;
        // Also true when the cap alone cut the choice, as from 10 to 8.
        fit.lowered = fit.scale != request.chosenScale;
    } else {
        fit.scale = kLargestScale;
        if (request.basisLines > 0) {
            // A height of 1080 over 600 lines is 1.8, rounded to 2; the loop below drops it to 1
            // if the window is then too large.
            fit.scale = std::clamp<int32>(int32(std::lround(double(desktopHeight) / request.basisLines)), 1,
                                          kLargestScale);
        }
        const Frame& around = frame != nullptr ? *frame : kFrameAllowance;
        while (fit.scale > 1 && !fits(fit.scale, around)) --fit.scale;
    }
    fit.x = Place(request.left * fit.scale, request.centred, usable.x, usable.width, told.left, told.right,
                  request.width * fit.scale);
    fit.y = Place(request.top * fit.scale, request.centred, usable.y, usable.height, told.top, told.bottom,
                  request.height * fit.scale);
    return fit;
}

}  // namespace zorbalt::platform::sdl
