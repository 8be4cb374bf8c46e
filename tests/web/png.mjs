// Just enough of PNG to read the pictures the tests compare: the size from
// IHDR, and 8-bit palette, RGB or RGBA pixels, not interlaced.
import { inflateSync } from 'node:zlib';

const kSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function chunks(bytes) {
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG');
  const out = [];
  for (let at = 8; at + 12 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    if (at + 12 + length > bytes.length) throw new Error('PNG chunk runs past the end');
    out.push({ type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return out;
}

// { width, height, bitDepth, colourType, interlace } of a PNG file's bytes.
export function pngHeader(bytes) {
  const ihdr = chunks(bytes)[0];
  if (!ihdr || ihdr.type !== 'IHDR' || ihdr.data.length !== 13) throw new Error('PNG without IHDR first');
  return { width: ihdr.data.readUInt32BE(0), height: ihdr.data.readUInt32BE(4), bitDepth: ihdr.data[8],
           colourType: ihdr.data[9], interlace: ihdr.data[12] };
}

// { width, height, rgba } with four bytes a pixel, row after row.
export function decodePng(bytes) {
  const h = pngHeader(bytes);
  const channels = { 2: 3, 3: 1, 6: 4 }[h.colourType];
  if (h.bitDepth !== 8 || !channels || h.interlace !== 0) throw new Error(`PNG kind not read here: ${JSON.stringify(h)}`);
  const raw = inflateSync(Buffer.concat(chunks(bytes).filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const stride = h.width * channels;
  if (raw.length < (stride + 1) * h.height) throw new Error('PNG pixel data too short');
  const rows = Buffer.alloc(stride * h.height);
  for (let y = 0; y < h.height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = up[i], c = i >= channels ? up[i - channels] : 0;
      let p;
      switch (filter) {
        case 0: p = 0; break;
        case 1: p = a; break;
        case 2: p = b; break;
        case 3: p = (a + b) >> 1; break;
        case 4: {
          const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
          p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`PNG row filter ${filter}`);
      }
      row[i] = (src[i] + p) & 255;
    }
  }
  const rgba = Buffer.alloc(h.width * h.height * 4, 255);
  if (channels === 1) {
    const plte = chunks(bytes).find((c) => c.type === 'PLTE');
    if (!plte) throw new Error('palette PNG without PLTE');
    for (let i = 0; i < h.width * h.height; ++i) {
      const at = rows[i] * 3;
      if (at + 3 > plte.data.length) throw new Error('PNG pixel outside its palette');
      plte.data.copy(rgba, i * 4, at, at + 3);
    }
  } else {
    for (let i = 0; i < h.width * h.height; ++i) rows.copy(rgba, i * 4, i * channels, i * channels + channels);
  }
  return { width: h.width, height: h.height, rgba };
}
