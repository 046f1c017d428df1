// PNG pictures read into RGBA pixels, and two pictures compared, so that the browser's frame can
// be held against the headless course's screenshot of the same tick. Reads what the course and
// the browser write: 8-bit RGB or RGBA, not interlaced.
import { inflateSync } from 'node:zlib';

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

export function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error('not a PNG file');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0)
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = above[x];
      const c = x >= channels ? above[x - channels] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predictor === undefined) throw new Error(`bad PNG row filter ${filter}`);
      out[x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 0xff);
  for (let i = 0; i < width * height; ++i) rows.copy(rgba, i * 4, i * channels, i * channels + 3);
  if (channels === 4) for (let i = 0; i < width * height; ++i) rgba[i * 4 + 3] = rows[i * 4 + 3];
  return { width, height, rgba };
}

// How two pictures of one size differ inside `rect` (the whole picture by default): the pixels
// whose colour differs by more than `tolerance` in some channel, and the largest difference.
export function compareImages(a, b, { rect, tolerance = 0 } = {}) {
  if (a.width !== b.width || a.height !== b.height)
    return { sameSize: false, differing: Infinity, total: 0, maxDelta: 255 };
  const { x = 0, y = 0, width = a.width, height = a.height } = rect || {};
  let differing = 0, maxDelta = 0;
  for (let row = y; row < y + height; ++row) {
    for (let col = x; col < x + width; ++col) {
      const i = (row * a.width + col) * 4;
      let delta = 0;
      for (let c = 0; c < 3; ++c) delta = Math.max(delta, Math.abs(a.rgba[i + c] - b.rgba[i + c]));
      maxDelta = Math.max(maxDelta, delta);
      if (delta > tolerance) ++differing;
    }
  }
  return { sameSize: true, differing, total: width * height, maxDelta };
}
