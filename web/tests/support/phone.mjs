// The browser as a learner's phone would have it: headless Chromium emulating a phone held in
// landscape (touch, a dense screen), its processor slowed down four times, and a fake microphone
// that hears a WAV file. Also the few ways the tests act on the course and wait for it.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { compareImages, decodePng } from './png.mjs';

export const phone = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};
export const cpuSlowdown = 4;
// Generous, for a 2-core machine running everything at a quarter of its speed.
export const patience = Number(process.env.COURSE_BROWSER_PATIENCE_MS || 120000);

// Taps what the page sends to the speakers: every node connected to the audio context's
// output goes through one analyser first, which the tests read for the pitch being played.
function listenToOutput() {
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const context = target.context;
      if (!context.__courseAnalyser) {
        const analyser = context.createAnalyser();
        analyser.fftSize = 8192;
        analyser.smoothingTimeConstant = 0;
        connect.call(analyser, target);
        context.__courseAnalyser = analyser;
        window.__courseAnalyser = analyser;
      }
      return connect.call(this, context.__courseAnalyser, ...rest);
    }
    return connect.call(this, target, ...rest);
  };
}

export async function launchPhone({ microphoneWav } = {}) {
  const args = [
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    '--no-sandbox',
  ];
  if (microphoneWav) args.push(`--use-file-for-fake-audio-capture=${microphoneWav}`);
  const browser = await chromium.launch({
    executablePath: process.env.COURSE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  });
  const context = await browser.newContext({ ...phone, permissions: ['microphone'] });
  await context.addInitScript(listenToOutput);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  return { browser, context, page, cdp, problems };
}

// What the course reports, for messages: its state, the tick on screen, the arrival.
async function courseReport(page) {
  try {
    return await page.evaluate(() => {
      const t = window.courseTest;
      if (!t) return 'no courseTest on the page';
      const p = t.progress();
      return `state ${t.state()}, tick ${t.shownTick()}, ${p.arrived} of ${p.total} bytes arrived`;
    });
  } catch (error) {
    return `the page cannot be asked (${error.message.split('\n')[0]})`;
  }
}

// Waits until `condition(arg)`, run in the page, is true; fails saying what it waited for
// and where the course stood, at once when the course has failed (with the page's message).
export async function waitFor(page, what, condition, arg, timeout = patience) {
  const until = Date.now() + timeout;
  let lastError = '';
  for (;;) {
    try {
      if (await page.evaluate(condition, arg)) return;
      const failed = await page.evaluate(
        () => window.courseTest && window.courseTest.state() === 4 && document.body.innerText);
      if (failed) throw new CourseFailed(`the course failed while waiting for ${what}:\n${failed}`);
    } catch (error) {
      if (error instanceof CourseFailed) throw error;
      // A page being reloaded cannot be asked for a moment.
      lastError = ` (last: ${error.message.split('\n')[0]})`;
    }
    if (Date.now() > until) break;
    await page.waitForTimeout(100);
  }
  throw new Error(`waited ${timeout / 1000} s for ${what}; ${await courseReport(page)}${lastError}`);
}

class CourseFailed extends Error {}

export const courseState = { loading: 0, waiting: 1, running: 2, ended: 3, failed: 4 };

export function waitForState(page, state, what) {
  return waitFor(page, what || `course state ${state}`,
                 (want) => window.courseTest && window.courseTest.state() === want, state);
}

// Waits until the course has drawn `ticks` more frames than it shows now.
export async function waitTicks(page, ticks, what) {
  const from = await page.evaluate(() => window.courseTest.shownTick());
  await waitFor(page, what || `${ticks} ticks after tick ${from}`,
                ({ until }) => window.courseTest.shownTick() >= until, { until: from + ticks });
}

// A stage point in client coordinates: the canvas's box stretches the stage (its design size
// on the canvas's data-stage-width and -height).
export async function stageToClient(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    const stage = { width: Number(canvas.dataset.stageWidth), height: Number(canvas.dataset.stageHeight) };
    return { x: box.left + (sx * box.width) / stage.width, y: box.top + (sy * box.height) / stage.height };
  }, [x, y]);
}

// The canvas's pixels as a screenshot size ('WxH'): the headless pictures it is held against
// are drawn at it.
export function canvasSize(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    return `${canvas.width}x${canvas.height}`;
  });
}

// A rectangle of the stage in the pixels of a picture of the canvas's size.
export async function stageRectOnCanvas(page, rect) {
  if (!rect) return rect;
  const scale = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    return { x: canvas.width / Number(canvas.dataset.stageWidth), y: canvas.height / Number(canvas.dataset.stageHeight) };
  });
  const x = Math.floor(rect.x * scale.x), y = Math.floor(rect.y * scale.y);
  return { x, y, width: Math.ceil((rect.x + rect.width) * scale.x) - x, height: Math.ceil((rect.y + rect.height) * scale.y) - y };
}

export async function tapStage(page, x, y) {
  const at = await stageToClient(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// The frame on screen and its tick, read together in one turn of the page's event loop so
// that no frame comes between them.
export async function shownFrame(page) {
  const { tick, url } = await page.evaluate(() => ({
    tick: window.courseTest.shownTick(),
    url: document.querySelector('canvas').toDataURL('image/png'),
  }));
  return { tick, png: Buffer.from(url.slice(url.indexOf(',') + 1), 'base64') };
}

export function outputFolder() {
  const folder = process.env.COURSE_BROWSER_OUT || join(process.cwd(), 'browser-test-output');
  mkdirSync(folder, { recursive: true });
  return folder;
}

// The phone's whole screen, kept for looking at.
export async function keepScreenshot(page, name) {
  await page.screenshot({ path: join(outputFolder(), `${name}.png`) });
}

// Waits until the frame on screen equals `reference` (a headless screenshot) inside `rect`:
// every channel within `tolerance`, at most `allowance` of the pixels beyond it. On failure the
// last frame and the reference are kept beside the screenshots, named after `what`.
export async function waitForPicture(page, what, reference, { rect: stageRect, tolerance = 2, allowance = 0, timeout = patience } = {}) {
  const rect = await stageRectOnCanvas(page, stageRect);
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    const frame = await shownFrame(page);
    const image = decodePng(frame.png);
    const diff = compareImages(image, reference.image, { rect, tolerance });
    last = { frame, diff };
    if (diff.sameSize && diff.differing <= allowance * diff.total) return { tick: frame.tick, diff };
    if (Date.now() > until) break;
    await page.waitForTimeout(250);
  }
  const name = what.replace(/[^a-z0-9]+/gi, '_');
  writeFileSync(join(outputFolder(), `${name}.browser.png`), last.frame.png);
  writeFileSync(join(outputFolder(), `${name}.headless.png`), reference.png);
  const where = rect ? `in ${rect.x},${rect.y} ${rect.width}x${rect.height}` : 'on the whole stage';
  const image = decodePng(last.frame.png);
  const difference = last.diff.sameSize ?
    `differs from the headless picture in ${last.diff.differing} of ${last.diff.total} pixels, ` +
      `by up to ${last.diff.maxDelta}` :
    `is ${image.width}x${image.height}, the headless picture ${reference.image.width}x${reference.image.height}`;
  throw new Error(`waited ${timeout / 1000} s for ${what} ${where}; the last frame (tick ` +
                  `${last.frame.tick}) ${difference}; ${await courseReport(page)}`);
}
