// A fake microphone's sound that the recogniser hears as speech: line 2 of lesson 1 in the
// course's own voice, as the desktop's headless course plays it, written as a WAV file that
// Chromium's fake capture reads (16-bit mono at 48 kHz). A steady tone is heard as no line at
// all and spares the recogniser its second pass: a spoken line makes it do all of its work.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { writePcmWav } from './tone.mjs';

// The line's own track, from the recorder's "Listen to the line" to its cue.
const lineScript = (wav) => [
  'tick 203', 'click nextb', 'click record', 'until Recordd frame=18', `audio ${wav}`,
  'click Recordd/line_btn', 'until mysound frame=765 400', 'audio stop',
].join('\n') + '\n';

// The samples of a WAV file of 32-bit floats, its channels averaged, and its rate.
function readFloatWav(bytes) {
  let at = 12, format = null, data = null;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('latin1', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') format = { channels: bytes.readUInt16LE(at + 10), rate: bytes.readUInt32LE(at + 12),
                                  bits: bytes.readUInt16LE(at + 22) };
    if (id === 'data') data = bytes.subarray(at + 8, at + 8 + size);
    at += 8 + size + (size & 1);
  }
  if (!format || !data || format.bits !== 32) throw new Error('the headless course wrote no float WAV');
  const frames = Math.floor(data.length / (4 * format.channels));
  const mono = new Float32Array(frames);
  for (let i = 0; i < frames; ++i) {
    let sum = 0;
    for (let c = 0; c < format.channels; ++c) sum += data.readFloatLE((i * format.channels + c) * 4);
    mono[i] = sum / format.channels;
  }
  return { samples: mono, rate: format.rate };
}

// Writes the line to `path`; `course` is the desktop's course executable.
export function writeSpokenLineWav(course, path, rate = 48000) {
  const work = mkdtempSync(join(tmpdir(), 'course-line-'));
  try {
    const captured = join(work, 'line.wav');
    const run = spawnSync(course, ['--headless', '--script', '-'], { input: lineScript(captured), encoding: 'utf8' });
    if (run.status !== 0 || run.stderr.trim())
      throw new Error(`the headless course did not play the line (exit ${run.status}): ${run.stderr}`);
    const line = readFloatWav(readFileSync(captured));
    // Linear interpolation: the recogniser hears at 16 kHz, far below where it would matter.
    const out = new Float32Array(Math.floor((line.samples.length * rate) / line.rate));
    for (let i = 0; i < out.length; ++i) {
      const x = (i * line.rate) / rate, j = Math.floor(x), f = x - j;
      out[i] = line.samples[j] * (1 - f) + (line.samples[Math.min(j + 1, line.samples.length - 1)] * f);
    }
    writePcmWav(path, out, rate);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
