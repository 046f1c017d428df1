// The ways the tests act on the course and wait for it, in any engine (engine.mjs): each takes
// an engine's driver, or a playwright page that launchPhone opened (asked, as the drivers ask,
// without a user gesture). Also launchPhone itself: headless Chromium as a phone (chromium.mjs).
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { compareImages, decodePng } from './png.mjs';
import { playwrightDriver } from './chromium.mjs';
import courseShared from '../../site/course_shared.js';

export { cpuSlowdown, launchPhone, phone } from './chromium.mjs';

// Generous, for a 2-core machine running everything at a quarter of its speed.
export const patience = Number(process.env.COURSE_BROWSER_PATIENCE_MS || 120000);

const drivers = new WeakMap();
export function driverOf(page) {
  if (page.traits) return page;
  if (!drivers.has(page)) drivers.set(page, playwrightDriver(page));
  return drivers.get(page);
}

// A pause between two looks at the page while waiting for it; never a wait for a set time.
const betweenLooks = (ms) => new Promise((done) => setTimeout(done, ms));

// What the course reports, for messages: its state, the tick on screen, the arrival.
async function courseReport(page) {
  try {
    return await driverOf(page).evaluate(() => {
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
      if (await driverOf(page).evaluate(condition, arg)) return;
      const failed = await driverOf(page).evaluate(
        (failedState) => window.courseTest && window.courseTest.state() === failedState &&
            document.body.innerText, courseState.failed);
      // What was waited for may have come with the failure (its notice), after the first look.
      if (failed && await driverOf(page).evaluate(condition, arg)) return;
      if (failed) throw new CourseFailed(`the course failed while waiting for ${what}:\n${failed}`);
    } catch (error) {
      if (error instanceof CourseFailed) throw error;
      // A page being reloaded cannot be asked for a moment.
      lastError = ` (last: ${error.message.split('\n')[0]})`;
    }
    if (Date.now() > until) break;
    await betweenLooks(100);
  }
  throw new Error(`waited ${timeout / 1000} s for ${what}; ${await courseReport(page)}${lastError}`);
}

class CourseFailed extends Error {}

// The course's states as the page reads them, shared with the course.
export const courseState = courseShared.codes.courseState;

export function waitForState(page, state, what) {
  return waitFor(page, what || `course state ${state}`,
                 (want) => window.courseTest && window.courseTest.state() === want, state);
}

// Waits until the course has drawn `ticks` more frames than it shows now.
export async function waitTicks(page, ticks, what) {
  const from = await driverOf(page).evaluate(() => window.courseTest.shownTick());
  await waitFor(page, what || `${ticks} ticks after tick ${from}`,
                ({ until }) => window.courseTest.shownTick() >= until, { until: from + ticks });
}

// Where the stage lies, run in the page: the canvas's box on the page, its pixels, and the
// stage's design size, which a canvas drawn at the screen's own pixels names on its
// data-stage-width and -height (one drawn at the design size is that size).
function canvasGeometry() {
  const canvas = document.querySelector('canvas');
  const box = canvas.getBoundingClientRect();
  const pixels = { width: canvas.width, height: canvas.height };
  const stage = canvas.dataset.stageWidth ?
    { width: Number(canvas.dataset.stageWidth), height: Number(canvas.dataset.stageHeight) } : pixels;
  return { box: { left: box.left, top: box.top, width: box.width, height: box.height }, pixels, stage };
}

// A stage point in client coordinates: the canvas's box stretches the stage.
export async function stageToClient(page, x, y) {
  const { box, stage } = await driverOf(page).evaluate(canvasGeometry);
  return { x: box.left + (x * box.width) / stage.width, y: box.top + (y * box.height) / stage.height };
}

// The canvas's pixels as a screenshot size ('WxH').
export async function canvasSize(page) {
  const { pixels } = await driverOf(page).evaluate(canvasGeometry);
  return `${pixels.width}x${pixels.height}`;
}

// The size at which the headless course draws the pictures the canvas is held against: none
// (its design size) for a canvas of the design size.
export async function shotSize(page) {
  const { pixels, stage } = await driverOf(page).evaluate(canvasGeometry);
  return pixels.width === stage.width && pixels.height === stage.height ? undefined : `${pixels.width}x${pixels.height}`;
}

// A rectangle of the stage in the pixels of a picture of the canvas's size: every pixel that
// the stage's rectangle touches.
export function stageRectAt(rect, pixels, stage) {
  const scale = { x: pixels.width / stage.width, y: pixels.height / stage.height };
  const x = Math.floor(rect.x * scale.x), y = Math.floor(rect.y * scale.y);
  return { x, y, width: Math.ceil((rect.x + rect.width) * scale.x) - x, height: Math.ceil((rect.y + rect.height) * scale.y) - y };
}

export async function stageRectOnCanvas(page, rect) {
  if (!rect) return rect;
  const { pixels, stage } = await driverOf(page).evaluate(canvasGeometry);
  return stageRectAt(rect, pixels, stage);
}

export async function tapStage(page, x, y) {
  const at = await stageToClient(page, x, y);
  await driverOf(page).tap(at.x, at.y);
}

// The frame on screen and its tick, read together in one turn of the page's event loop so
// that no frame comes between them.
export async function shownFrame(page) {
  const { tick, url } = await driverOf(page).evaluate(() => ({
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
  const path = join(outputFolder(), `${name}.png`);
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, await driverOf(page).screenshot());
}

// Waits until the frame on screen equals `reference` (a headless screenshot) inside `rect` (of
// the stage, at the canvas's pixels):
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
    await betweenLooks(250);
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
