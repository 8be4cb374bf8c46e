#include "tools/datagen/GifWriter.h"

#include <fstream>

#include "platform/interface/SystemColorMap.h"
#include "tools/datagen/LzwEncoder.h"

namespace zorbalt::datagen {

namespace {

void putWord(std::vector<uint8_t>& out, int value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

}  // namespace

std::vector<uint8_t> GifWriter::encode(const IndexedImage& image) {
    std::vector<uint8_t> out;
    for (char c : std::string("GIF89a")) out.push_back(uint8_t(c));
    putWord(out, image.width());
    putWord(out, image.height());
    out.push_back(0xF7);  // global table of 256 entries, 8 bits of colour resolution
    out.push_back(0);     // background colour index
    out.push_back(0);     // no aspect ratio: readers may refuse any other value
    for (const rgb_color& c : zorbalt::platform::SystemColorMap()) {
        out.push_back(c.red);
        out.push_back(c.green);
        out.push_back(c.blue);
    }
    out.push_back(',');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out.push_back(0);  // no local table, not interlaced
    out.push_back(8);  // LZW minimum code size
    const std::vector<uint8_t> data = LzwEncoder(8).encode(image.pixels());
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(';');
    return out;
}

bool GifWriter::write(const IndexedImage& image, const std::string& path) {
    const std::vector<uint8_t> bytes = encode(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace zorbalt::datagen
