// The test support's own checks that need no browser: the picture comparison that every
// screenshot test rests on, a stage's region found on a canvas of more pixels, and the
// headless script runner's refusal of a script gone astray.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { nativeShots } from './support/native.mjs';
import { stageRectAt } from './support/phone.mjs';
import { compareImages, decodePng } from './support/png.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const screen = (name) => decodePng(readFileSync(join(top, 'docs/screens', `${name}.png`)));
const native = resolve(process.env.COURSE_NATIVE || join(top, 'build/course'));

// A 2x2 PNG of the given RGBA pixels, each row with its own filter type.
function tinyPng(pixels, filters) {
  const chunk = (type, body) => {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, 'latin1');
    body.copy(out, 8);
    return out; // the decoder does not check the CRC
  };
  const header = Buffer.from([0, 0, 0, 2, 0, 0, 0, 2, 8, 6, 0, 0, 0]);
  const rows = [];
  for (let y = 0; y < 2; ++y) {
    const line = Buffer.from(pixels.slice(y * 8, y * 8 + 8));
    const above = y ? Buffer.from(pixels.slice(0, 8)) : Buffer.alloc(8);
    const filtered = Buffer.from(line.map((v, x) => {
      const a = x >= 4 ? line[x - 4] : 0;
      return (v - [0, a, above[x], (a + above[x]) >> 1][filters[y]]) & 0xff;
    }));
    rows.push(Buffer.from([filters[y]]), filtered);
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk('IHDR', header), chunk('IDAT', deflateSync(Buffer.concat(rows))),
                        chunk('IEND', Buffer.alloc(0))]);
}

test('PNG rows read back through each filter', () => {
  const pixels = [10, 200, 30, 255, 250, 5, 128, 255, 0, 0, 0, 128, 255, 255, 255, 255];
  for (const filters of [[0, 0], [1, 2], [2, 3], [3, 1]])
    assert.deepEqual([...decodePng(tinyPng(pixels, filters)).rgba], pixels, `filters ${filters}`);
});

test('pictures compare by what differs, inside a region or the whole', () => {
  const start = screen('start'), about = screen('about');
  const cases = [
    { a: start, b: start, want: 0, what: 'a picture and itself' },
    { a: start, b: about, wantMore: 100000, what: 'the start screen and the About panel' },
    // The bottom right corner: outside the About panel, only dimmed by it.
    { a: start, b: about, rect: { x: 1240, y: 690, width: 40, height: 30 }, wantMore: 0, what: 'a dimmed corner' },
    { a: start, b: screen('pause_open'), rect: { x: 0, y: 500, width: 660, height: 220 }, want: 0,
      what: 'the lesson chooser, untouched by the pause selector' },
  ];
  for (const { a, b, rect, want, wantMore, what } of cases) {
    const diff = compareImages(a, b, { rect });
    if (want !== undefined) assert.equal(diff.differing, want, what);
    else assert.ok(diff.differing > wantMore, `${what}: ${diff.differing}`);
  }
  assert.equal(compareImages(start, decodePng(tinyPng(new Array(16).fill(0), [0, 0]))).sameSize, false);
});

test('headless pictures and marks come with their ticks; a script printing more than its traces is refused', { skip: !existsSync(native) && `no ${native}` }, () => {
  const shots = nativeShots(native, ['tick 2', 'mark two', 'tick 3', 'shot five']);
  assert.deepEqual([shots.two.tick, shots.five.tick, shots.five.image.width], [2, 5, 1280]);
  assert.throws(() => nativeShots(native, ['state nothing/here', 'shot one']), /did not run its script/);
  assert.throws(() => nativeShots(native, ['tick 1'], { prints: ['SOUND_COMPLETE'] }), /instead of/);
});

test('a stage region covers every canvas pixel it touches, the whole stage the whole canvas', () => {
  const stage = { width: 1280, height: 720 };
  const cases = [
    { pixels: stage, rect: { x: 690, y: 520, width: 544, height: 124 }, want: { x: 690, y: 520, width: 544, height: 124 } },
    { pixels: { width: 2532, height: 1170 }, rect: { x: 0, y: 0, width: 1280, height: 720 },
      want: { x: 0, y: 0, width: 2532, height: 1170 } },
    // 1364.9 to 2441.006 across, 845 to 1046.5 down: the partly covered pixels counted in.
    { pixels: { width: 2532, height: 1170 }, rect: { x: 690, y: 520, width: 544, height: 124 },
      want: { x: 1364, y: 845, width: 1078, height: 202 } },
  ];
  for (const { pixels, rect, want } of cases)
    assert.deepEqual(stageRectAt(rect, pixels, stage), want, `${JSON.stringify(rect)} at ${pixels.width}x${pixels.height}`);
});
