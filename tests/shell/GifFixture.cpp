/*
 * Encodes a picture in memory with giflib and writes the bytes to disk. giflib hands its output to
 * a callback that appends to a vector, and an empty vector stands for failure all the way up to
 * WriteGif, which then creates no file.
 */
#include "tests/shell/GifFixture.h"

#include <cstdio>
#include <gif_lib.h>

#include "platform/interface/SystemColorMap.h"

namespace shelltest {

namespace {
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}
}  // namespace

std::vector<uint8_t> EncodeGif(const GifPicture& picture) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (gif == nullptr) return {};
    // Set before the screen descriptor, since that call writes the version into the header.
    EGifSetGifVersion(gif, true);
    GifColorType colors[256];
    for (int i = 0; i < 256; ++i) {
        colors[i] = {picture.palette[i * 3], picture.palette[i * 3 + 1], picture.palette[i * 3 + 2]};
    }
    ColorMapObject* map = GifMakeMapObject(256, colors);
    bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map) == GIF_OK;
    if (ok && picture.transparentIndex >= 0) {
        // Flag 1 marks the index as transparent; the two zero bytes are the delay.
        const GifByteType gce[4] = {1, 0, 0, static_cast<GifByteType>(picture.transparentIndex)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < picture.height; ++y) {
        auto* row = const_cast<GifPixelType*>(&picture.pixels[static_cast<size_t>(y) * picture.width]);
        ok = EGifPutLine(gif, row, picture.width) == GIF_OK;
    }
    // Closing writes the trailer through appendBytes, so out is complete only after this call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return ok ? out : std::vector<uint8_t>{};
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write, and a
    // failed flush counts too.
    return std::fclose(f) == 0 && ok;
}

bool WriteGif(const std::string& path, const GifPicture& picture) {
    const std::vector<uint8_t> bytes = EncodeGif(picture);
    return !bytes.empty() && WriteFile(path, bytes);
}

void UseSystemColors(GifPicture& picture) {
    const auto& map = zorbalt::platform::SystemColorMap();
    for (int i = 0; i < 256; ++i) picture.setColor(i, map[i].red, map[i].green, map[i].blue);
}

}  // namespace shelltest
