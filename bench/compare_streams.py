#!/usr/bin/env python3
"""Checks that a recording of the app's sound output is the headless mix of the same frames.

usage: compare_streams.py HEARD.f32 MIXED.f32

Both files are raw stereo float32 at 44.1 kHz. The two are aligned on their first sound, then
compared sample for sample. The heard stream passes when it equals the mix up to a point and
is silent from there to its end (the app was stopped there); a dropout or a slip shows as a
difference followed by more sound. Prints what it found; exits 0 on a pass, 1 otherwise.
"""
import array
import sys

RATE = 44100
CHUNK = 1 << 16  # frames read at a time
SILENT = 1e-4


def frames(path, start):
    """Yields arrays of interleaved samples from frame `start` on."""
    with open(path, 'rb') as f:
        f.seek(start * 8)
        while True:
            data = f.read(CHUNK * 8)
            if len(data) < 8:
                return
            samples = array.array('f')
            samples.frombytes(data[:len(data) // 8 * 8])
            yield samples


def first_sound(path):
    position = 0
    for samples in frames(path, 0):
        for i in range(0, len(samples), 2):
            if abs(samples[i]) > SILENT or abs(samples[i + 1]) > SILENT:
                return position + i // 2
        position += len(samples) // 2
    return None


def main(heard_path, mixed_path):
    heard_start, mixed_start = first_sound(heard_path), first_sound(mixed_path)
    if heard_start is None or mixed_start is None:
        print('compare: no sound in', heard_path if heard_start is None else mixed_path)
        return 1
    same = 0  # frames equal from the aligned start
    differ_at = None
    heard = frames(heard_path, heard_start)
    for mixed_samples in frames(mixed_path, mixed_start):
        heard_samples = next(heard, None)
        if heard_samples is None:
            break
        n = min(len(heard_samples), len(mixed_samples))
        if heard_samples[:n] != mixed_samples[:n]:
            i = next(i for i in range(n) if heard_samples[i] != mixed_samples[i])
            same += i // 2
            differ_at = (heard_samples, i)
            break
        same += n // 2
        if n < len(heard_samples):
            print('compare: the recording is longer than the mix; make the mix longer')
            return 1
    print(f'compare: identical to the mix for {same} frames ({same / RATE:.2f} s)')
    if differ_at is None:
        return 0
    # After the first difference the recording must stay silent: the app was stopped there.
    samples, i = differ_at
    rest = list(samples[i:])
    sound_after = any(abs(x) > SILENT for x in rest)
    for more in heard:
        if sound_after:
            break
        sound_after = any(abs(x) > SILENT for x in more)
    if sound_after:
        print(f'compare: sound differs at {same / RATE:.3f} s and goes on: a dropout or a slip')
        return 1
    print('compare: silent from there to the end of the recording (the app was stopped)')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
