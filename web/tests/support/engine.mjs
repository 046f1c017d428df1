// The one small interface through which the browser tests drive each engine, so that each test
// is written once. An engine is opened as a phone held in landscape with a fake microphone, and
// then offers:
//   name, traits          which engine, and what it does as a learner's browser would (below)
//   goto(url), reload(), back()    navigation; back is the back gesture
//   evaluate(fn, arg)     runs fn(arg) in the page and returns its result as JSON; it gives the
//                         page no user gesture, so that the sound waits for a real tap
//   tap(x, y), type(text) a finger's tap at a client point and keys typed: real input, a gesture
//   screenshot()          the page's visible screen, as PNG bytes
//   problems()            the page's errors and console errors so far
//   close()
// Traits: fullScreen (a tap may enter full screen), touch (taps come as touches; otherwise as a
// mouse's clicks), microphoneHz (the fake microphone's pitch),
// cpuSlowdown (how much slower than the machine the page runs).
// What an engine cannot be made to do headless is written down in web/tests/engines.md.
import { openChromium } from './chromium.mjs';
import { openFirefox } from './firefox.mjs';
import { openWebKit } from './webkit.mjs';

const openers = { chromium: openChromium, firefox: openFirefox, webkit: openWebKit };
export const engineNames = Object.keys(openers);

// The engines a run tests: COURSE_ENGINES, a comma-separated list, or all of them.
export function enginesToTest() {
  const asked = (process.env.COURSE_ENGINES || engineNames.join(',')).split(',').filter(Boolean);
  for (const name of asked)
    if (!openers[name]) throw new Error(`unknown engine '${name}' in COURSE_ENGINES (known: ${engineNames})`);
  return asked;
}

export function openEngine(name, options = {}) {
  return openers[name](options);
}

// The source of a page-side call whose result comes back as JSON text, for the drivers whose
// protocol passes strings more simply than values. `fn` may also be an expression's source.
export function pageCall(fn, arg) {
  return typeof fn === 'string' ? `(${fn})` : `(${fn})(${JSON.stringify(arg)})`;
}

export function jsonCall(fn, arg) {
  return `(async () => JSON.stringify(await ${pageCall(fn, arg)}))()`;
}

export function fromJson(text) {
  return text === undefined || text === null ? undefined : JSON.parse(text);
}

// Taps what the page sends to the speakers: every node connected to the audio context's
// output goes through one analyser first, which the tests read for the pitch being played.
// Runs in the page before its own scripts, where the engine allows.
export function listenToOutput() {
  if (window.__courseListening) return;
  window.__courseListening = true;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const context = target.context;
      if (!context.__courseAnalyser) {
        const analyser = context.createAnalyser();
        analyser.fftSize = 32768; // bins of some 1.4 Hz, for a low tone's pitch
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
