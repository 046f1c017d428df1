// The desktop's headless course, which draws the same bundle the site serves: its screenshots
// are what the browser's frames must equal.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng } from './png.mjs';

// Runs a headless script in which `shot NAME` takes the stage's picture and `mark NAME` notes
// the tick count, and returns them by name: a shot as its PNG file's bytes, its pixels and its
// tick, a mark as its tick. The script must print `prints` (the course's own traces) and
// nothing else: anything more means that it did not get where it meant to (an absent clip, an
// `until` that never came). With `size` ('WxH', a canvas's pixels) the shots are drawn at it.
export function nativeShots(course, lines, { prints = [], size } = {}) {
  const work = mkdtempSync(join(tmpdir(), 'course-native-'));
  try {
    const noted = [];
    const script = lines.flatMap((line) => {
      const [, kind, name] = /^(shot|mark) (\S+)$/.exec(line) || [];
      if (!kind) return [line];
      noted.push({ kind, name });
      const shot = `screenshot ${join(work, `${name}.png`)}${size ? ` ${size}` : ''}`;
      return kind === 'mark' ? ['ticks'] : ['ticks', shot];
    }).join('\n') + '\n';
    const run = spawnSync(course, ['--headless', '--script', '-'],
                          { input: script, encoding: 'utf8', maxBuffer: 1 << 24 });
    const printed = run.stdout.split('\n').filter(Boolean);
    const ticks = printed.filter((l) => /^ticks=\d+$/.test(l)).map((l) => Number(l.slice(6)));
    const rest = printed.filter((l) => !/^ticks=\d+$/.test(l));
    if (run.status !== 0 || ticks.length !== noted.length || rest.join('\n') !== prints.join('\n') ||
        run.stderr.trim())
      throw new Error(`the headless course did not run its script as meant (exit ${run.status}):\n` +
                      `${script}--- printed:\n${run.stdout}${run.stderr}--- instead of:\n` +
                      `${prints.join('\n')}`);
    return Object.fromEntries(noted.map(({ kind, name }, i) => {
      if (kind === 'mark') return [name, { tick: ticks[i] }];
      const png = readFileSync(join(work, `${name}.png`));
      return [name, { png, image: decodePng(png), tick: ticks[i] }];
    }));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
