// The module's memory over a recording of the longest length the recorder takes (five minutes,
// after which it stops by itself), then after the recorder is closed and opened again, then
// over a second such recording: the module's memory only grows (WebAssembly memory is never
// given back to the browser), so a second recording that needs no more than the first shows
// that the first one's room was given back and used again. A tool, in headless Chromium as a
// phone, with the fake microphone hearing a tone:
//   node web/tests/recording_memory.mjs [--seconds N]   (COURSE_SITE as for the tests)
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { courseState, launchPhone, tapStage, waitFor, waitForState, waitTicks } from './support/phone.mjs';
import { serveSite } from './support/site.mjs';
import { writeToneWav } from './support/tone.mjs';
import { emptyPoint, steps } from './tap_through.mjs';

const tapOf = (name) => steps.find((step) => step.name === name).tap;
const MB = (bytes) => `${(bytes / 1048576).toFixed(1)} MB`;

async function main(argv) {
  let seconds = 305;
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--seconds') seconds = Number(argv[i + 1]);
    else {
      console.error('usage: recording_memory.mjs [--seconds N]');
      process.exit(2);
    }
  }
  const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
  const server = await serveSite(resolve(process.env.COURSE_SITE || join(top, 'build-web/site')));
  const microphoneWav = join(mkdtempSync(join(tmpdir(), 'course-recording-')), 'tone.wav');
  writeToneWav(microphoneWav, { hz: 440, seconds: 10 });
  const phone = await launchPhone({ microphoneWav });
  const { page } = phone;
  const memory = () => page.evaluate(() => window.courseTest.memory());
  try {
    await page.goto(server.url);
    await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
    await tapStage(page, ...emptyPoint);
    await waitForState(page, courseState.running, 'the course running after the first tap');
    await waitFor(page, 'every file here', () => {
      const p = window.courseTest.progress();
      return p.arrived >= p.total;
    });
    const record = async (what) => {
      await tapStage(page, ...tapOf('recorder'));
      await waitTicks(page, 60, 'the recorder open');
      console.log(`${what}: recorder open, memory ${MB(await memory())}`);
      await tapStage(page, ...tapOf('recorder recording'));
      const from = Date.now();
      for (let at = 30; at <= seconds; at += 30) {
        await page.waitForTimeout(from + at * 1000 - Date.now());
        console.log(`  ${at} s recorded: memory ${MB(await memory())}`);
      }
      await page.waitForTimeout(from + seconds * 1000 - Date.now());
      const after = await memory();
      console.log(`${what}: after ${seconds} s (the recorder stops itself at 300 s), memory ${MB(after)}`);
      // Closed and opened again: the recording is given back.
      await tapStage(page, ...tapOf('recorder closed'));
      await waitTicks(page, 40, 'the recorder closed');
      return after;
    };
    console.log(`before: memory ${MB(await memory())}`);
    const first = await record('first recording');
    const second = await record('second recording, after the recorder was opened again');
    console.log(`a second recording needed ${MB(second - first)} more`);
    console.log(`ticks went on: state ${await page.evaluate(() => window.courseTest.state())}, ` +
                `underruns ${await page.evaluate(() => window.courseTest.underruns())}`);
  } finally {
    await phone.browser.close();
    await server.close();
  }
}

await main(process.argv.slice(2));
