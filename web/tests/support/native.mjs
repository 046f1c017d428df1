// The desktop's headless course, which draws the same bundle the site serves: its screenshots
// are what the browser's frames must equal.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng } from './png.mjs';

// Runs a headless script in which `shot NAME` lines take the stage's picture, and returns the
// pictures by name: each its PNG file's bytes and its pixels. The script must print `prints`
// (the course's own traces) and nothing else: anything more means that it did not get where it
// meant to (an absent clip, an `until` that never came).
export function nativeShots(course, lines, { prints = [] } = {}) {
  const work = mkdtempSync(join(tmpdir(), 'course-native-'));
  try {
    const names = [];
    const script = lines.map((line) => {
      const shot = /^shot (\S+)$/.exec(line);
      if (!shot) return line;
      names.push(shot[1]);
      return `screenshot ${join(work, `${shot[1]}.png`)}`;
    }).join('\n') + '\n';
    const run = spawnSync(course, ['--headless', '--script', '-'],
                          { input: script, encoding: 'utf8', maxBuffer: 1 << 24 });
    const expected = prints.map((line) => `${line}\n`).join('');
    if (run.status !== 0 || run.stdout !== expected || run.stderr.trim())
      throw new Error(`the headless course did not run its script as meant (exit ${run.status}):\n` +
                      `${script}--- printed:\n${run.stdout}${run.stderr}--- instead of:\n${expected}`);
    return Object.fromEntries(names.map((n) => {
      const png = readFileSync(join(work, `${n}.png`));
      return [n, { png, image: decodePng(png) }];
    }));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
