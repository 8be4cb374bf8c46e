/*
 * Keeps the windows over the host as a bottom-first list of layers, each with its own copy of its
 * picture, and merges them with the host into mPicture. Compose copies the host's changed rows
 * first, then goes up the list, redrawing a layer when its picture changed or when rows beneath it
 * were drawn over. Changes of size, place or order only set the mAll and mHostAll flags, which the
 * next Compose acts on.
 */
#include "platform/web/CanvasStack.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/interface/SystemColorMap.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/sdl/WindowSetup.h"

namespace zorbalt::platform::sdl {

void CanvasStack::Resize(int32 width, int32 height) {
    // At least 1 by 1, so the picture always has a pixel.
    mWidth = std::max<int32>(width, 1);
    mHeight = std::max<int32>(height, 1);
    mPicture.assign(size_t(mWidth) * size_t(mHeight), kSystemBlackIndex);
    for (Layer& layer : mLayers) Place(layer);
    Invalidate();
}

void CanvasStack::SetHostPlace(int32 left, int32 top) {
    mHostLeft = left;
    mHostTop = top;
    for (Layer& layer : mLayers) Place(layer);
    Invalidate();
}

CanvasStack::Layer* CanvasStack::Find(int32 id) {
    auto it = std::find_if(mLayers.begin(), mLayers.end(), [id](const Layer& layer) { return layer.id == id; });
    return it == mLayers.end() ? nullptr : &*it;
}

const CanvasStack::Layer* CanvasStack::Find(int32 id) const { return const_cast<CanvasStack*>(this)->Find(id); }

// Where the desktop would put it beside the host, kept inside the canvas.
void CanvasStack::Place(Layer& layer) const {
    int32 x = layer.askedLeft - mHostLeft, y = layer.askedTop - mHostTop;
    // The asked place is ignored: a layer 300 wide on a canvas of 640 starts at x = 170.
    if (layer.centered) {
        x = (mWidth - layer.width) / 2;
        y = (mHeight - layer.height) / 2;
    }
    // With the same widths an x of 500 is pulled back to 340. The inner max keeps the upper bound
    // from falling below 0 for a layer wider than the canvas, which then starts at 0 and is cut by
    // DrawLayer.
    layer.x = std::clamp<int32>(x, 0, std::max<int32>(0, mWidth - layer.width));
    layer.y = std::clamp<int32>(y, 0, std::max<int32>(0, mHeight - layer.height));
}

void CanvasStack::AddLayer(int32 id, const WindowSetup& setup, int32 width, int32 height) {
    Layer layer;
    layer.id = id;
    layer.askedLeft = setup.left;
    layer.askedTop = setup.top;
    layer.centered = setup.centered;
    layer.width = width;
    layer.height = height;
    Place(layer);
    mLayers.push_back(std::move(layer));
}

void CanvasStack::RemoveLayer(int32 id) {
    auto it = std::find_if(mLayers.begin(), mLayers.end(), [id](const Layer& layer) { return layer.id == id; });
    if (it == mLayers.end()) return;
    // Its pixels are still in mPicture, and only a full redraw brings back what lay under them; a
    // hidden layer left none.
    if (it->shown) Invalidate();
    mLayers.erase(it);
}

void CanvasStack::Raise(int32 id, bool shown) {
    auto it = std::find_if(mLayers.begin(), mLayers.end(), [id](const Layer& layer) { return layer.id == id; });
    if (it == mLayers.end()) return;
    // The layer moves to the end of the list, the top, with its pixels and copied mark, so it can
    // be drawn again even while its window is held.
    Layer layer = std::move(*it);
    mLayers.erase(it);
    layer.shown = shown;
    mLayers.push_back(std::move(layer));
    Invalidate();
}

int32 CanvasStack::Top() const {
    for (auto it = mLayers.rbegin(); it != mLayers.rend(); ++it) {
        if (it->shown) return it->id;
    }
    return 0;
}

void CanvasStack::OriginOf(int32 id, int32& x, int32& y) const {
    const Layer* layer = Find(id);
    // The host is not in the list, so it gets the origin, as does an id that is unknown.
    x = layer != nullptr ? layer->x : 0;
    y = layer != nullptr ? layer->y : 0;
}

bool CanvasStack::DrawHost(WindowCanvas& host, int32& first, int32& last) {
    // Held() comes first so that a held host is not asked for its dirty mark; mHostAll stays set
    // too, and a later Compose does the work.
    if (host.Held() || (!host.TakeDirty() && !mHostAll)) return false;
    std::lock_guard<std::mutex> guard(host.Mutex());
    host.TakeRows(first, last);
    if (mHostAll) {
        first = 0;
        last = mHeight;
    }
    mHostAll = false;
    // The host's canvas and the picture can differ in size, so rows and columns are cut to the
    // smaller, and each side steps by its own row length.
    last = std::min({last, mHeight, host.Height()});
    const size_t width = size_t(std::min(mWidth, host.Width()));
    const size_t from = size_t(host.Width()), to = size_t(mWidth);
    const uint8* overlay = host.OverlayShown() ? host.Overlay() : nullptr;
    for (int32 y = first; y < last; ++y) {
        uint8* row = mPicture.data() + size_t(y) * to;
        std::memcpy(row, host.Content() + size_t(y) * from, width);
        if (overlay == nullptr) continue;
        const uint8* over = overlay + size_t(y) * from;
        for (size_t x = 0; x < width; ++x) {
            // The overlay wins wherever it is not transparent; elsewhere the content just copied
            // stays.
            if (over[x] != kSystemTransparentIndex) row[x] = over[x];
        }
    }
    return first < last;
}

void CanvasStack::DrawLayer(const Layer& layer) {
    // Place keeps x and y from going negative, so only the right and bottom edges need cutting.
    const int32 columns = std::min(layer.width, mWidth - layer.x);
    const int32 rows = std::min(layer.height, mHeight - layer.y);
    for (int32 y = 0; y < rows; ++y) {
        std::memcpy(mPicture.data() + size_t(layer.y + y) * size_t(mWidth) + size_t(layer.x),
                    layer.pixels.data() + size_t(y) * size_t(layer.width), size_t(std::max<int32>(columns, 0)));
    }
}

bool CanvasStack::Compose(WindowCanvas* host, const std::function<WindowCanvas*(int32)>& canvasOf, int32& first,
                          int32& last) {
    // An empty range that take widens: rows 10 to 20 and then 50 to 60 give 10 to 60, the rows
    // between included.
    first = mHeight;
    last = 0;
    auto take = [&](int32 top, int32 bottom) {
        first = std::min(first, top);
        last = std::max(last, bottom);
    };
    const bool all = mAll;
    // Cleared at once, while mHostAll lasts until the host is really drawn, which a held host puts
    // off.
    mAll = false;
    int32 hostFirst = 0, hostLast = 0;
    if (host != nullptr) {
        if (DrawHost(*host, hostFirst, hostLast)) take(hostFirst, hostLast);
    } else if (mHostAll) {
        // No game window under the others: they lie on black.
        std::fill(mPicture.begin(), mPicture.end(), kSystemBlackIndex);
        mHostAll = false;
        take(0, mHeight);
    }
    // With the range at full height, each shown layer that has a picture counts as covered below
    // and is drawn again.
    if (all) take(0, mHeight);
    for (Layer& layer : mLayers) {
        if (!layer.shown) continue;
        WindowCanvas* canvas = canvasOf(layer.id);
        bool changed = false;
        // A layer whose window is mid-redraw keeps its last picture.
        if (canvas != nullptr && !canvas->Held() && (canvas->TakeDirty() || !layer.copied)) {
            std::lock_guard<std::mutex> guard(canvas->Mutex());
            canvas->Compose(layer.pixels);
            // A picture of another size than the layer's would make DrawLayer read wrong rows or
            // past the end; the layer is then left out and tried again at the next Compose.
            layer.copied = layer.pixels.size() == size_t(layer.width) * size_t(layer.height);
            changed = layer.copied;
        }
        if (!layer.copied) continue;
        // Rows drawn below it (the host's, or a lower layer's) covered it.
        const bool covered = first < layer.y + layer.height && last > layer.y;
        // Both ranges leave out their end: rows 0 to 50 do not cover a layer that starts at row
        // 50. Only rows are compared, so a change beside the layer redraws it too.
        if (!changed && !covered) continue;
        DrawLayer(layer);
        // Widens the range for the layers above, which must be drawn again over this one.
        take(layer.y, std::min(layer.y + layer.height, mHeight));
    }
    return first < last;
}

}  // namespace zorbalt::platform::sdl
