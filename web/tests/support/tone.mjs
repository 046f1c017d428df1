// The fake microphone's sound: a WAV file of one steady sine tone, made at test time.
import { writeFileSync } from 'node:fs';

// `samples` (-1..1, mono) as a 16-bit PCM WAV file at `rate`.
export function writePcmWav(path, samples, rate) {
  const wav = Buffer.alloc(44 + samples.length * 2);
  wav.write('RIFF', 0, 'latin1');
  wav.writeUInt32LE(36 + samples.length * 2, 4);
  wav.write('WAVEfmt ', 8, 'latin1');
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20); // PCM
  wav.writeUInt16LE(1, 22); // mono
  wav.writeUInt32LE(rate, 24);
  wav.writeUInt32LE(rate * 2, 28);
  wav.writeUInt16LE(2, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36, 'latin1');
  wav.writeUInt32LE(samples.length * 2, 40);
  samples.forEach((s, i) => wav.writeInt16LE(Math.round(Math.max(-1, Math.min(1, s)) * 32767), 44 + i * 2));
  writeFileSync(path, wav);
}

export function writeToneWav(path, { hz, seconds, rate = 48000 }) {
  const samples = new Float32Array(Math.round(seconds * rate));
  for (let i = 0; i < samples.length; ++i) samples[i] = 0.5 * Math.sin((2 * Math.PI * hz * i) / rate);
  writePcmWav(path, samples, rate);
}
