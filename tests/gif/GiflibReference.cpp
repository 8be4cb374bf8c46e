/*
 * Walks a GIF held in memory record by record with giflib and copies out one chosen image as raw
 * indices, with its colour tables and transparent index. The read position lives in a GiflibSource
 * that giflib reaches through UserData, so the source must outlive the handle. Rows are marked as
 * they arrive: the first row of the chosen image that fails ends the walk, and the rows still due
 * stay zero and unmarked.
 */
#include "tests/gif/GiflibReference.h"

#include <algorithm>
#include <cstring>

namespace {

// Near the end of the bytes the count comes back short, which is how giflib learns that the input
// is over: with 10 bytes, at 8 and length 5, it copies and returns 2.
int readFrom(GifFileType* gif, GifByteType* into, int length) {
    auto* s = static_cast<GiflibSource*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(length), s->data->size() - s->at);
    std::memcpy(into, s->data->data() + s->at, n);
    s->at += n;
    return static_cast<int>(n);
}

std::vector<uint8_t> rgbOf(const ColorMapObject* map) {
    std::vector<uint8_t> rgb;
    if (map == nullptr) return rgb;
    for (int i = 0; i < map->ColorCount; ++i) {
        rgb.push_back(map->Colors[i].Red);
        rgb.push_back(map->Colors[i].Green);
        rgb.push_back(map->Colors[i].Blue);
    }
    return rgb;
}

}  // namespace

GifFileType* OpenGiflib(GiflibSource& source) {
    int error = 0;
    return DGifOpen(&source, readFrom, &error);
}

bool ReferenceImage::complete() const {
    // all_of is true for an empty list, so without found a file with no image would count as
    // complete.
    return found && std::all_of(rowDecoded.begin(), rowDecoded.end(), [](bool b) { return b; });
}

ReferenceImage DecodeWithGiflib(const std::vector<uint8_t>& file, int index) {
    ReferenceImage out;
    GiflibSource source{&file, 0};
    GifFileType* gif = OpenGiflib(source);
    if (gif == nullptr) return out;
    out.opened = true;
    out.globalRgb = rgbOf(gif->SColorMap);

    int seen = 0;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
                GraphicsControlBlock gcb{};
                DGifExtensionToGCB(block[0], block + 1, &gcb);
                // Kept until another block names an index: a declaration before a skipped image
                // still holds for the wanted one.
                if (gcb.TransparentColor >= 0) out.transparent = gcb.TransparentColor;
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) block = nullptr;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
        const GifImageDesc& desc = gif->Image;
        std::vector<uint8_t> line(static_cast<size_t>(desc.Width));
        if (seen++ < index) {
            // A skipped image is read to its end, because the next record starts only after its
            // pixel data.
            for (int r = 0; r < desc.Height; ++r) DGifGetLine(gif, line.data(), desc.Width);
            continue;
        }
        out.found = true;
        out.width = desc.Width;
        out.height = desc.Height;
        out.pixels.assign(static_cast<size_t>(desc.Width) * desc.Height, 0);
        out.rowDecoded.assign(static_cast<size_t>(desc.Height), false);
        out.activeRgb = desc.ColorMap != nullptr ? rgbOf(desc.ColorMap) : out.globalRgb;
        // File order of the rows. For an interlaced height of 9 it is 0 8, 4, 2 6, 1 3 5 7.
        std::vector<int> rows;
        const int start[4] = {0, 4, 2, 1};
        const int step[4] = {8, 8, 4, 2};
        for (int p = 0; p < (desc.Interlace ? 4 : 1); ++p) {
            for (int r = desc.Interlace ? start[p] : 0; r < desc.Height; r += desc.Interlace ? step[p] : 1) {
                rows.push_back(r);
            }
        }
        for (int r : rows) {
            if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) break;
            std::copy(line.begin(), line.end(), out.pixels.begin() + static_cast<long>(r) * desc.Width);
            out.rowDecoded[static_cast<size_t>(r)] = true;
        }
        break;
    }
    int error = 0;
    DGifCloseFile(gif, &error);
    return out;
}
