// WebKitGTK as a phone: Debian's WebKitWebDriver starts the MiniBrowser of libwebkit2gtk under
// a virtual X display, spoken to in classic WebDriver over plain HTTP. That protocol runs no
// script before the page's own and forwards no console, so the page's errors and its sound
// are tapped by a script run as soon as the page is there (long before the course opens its
// sound), and read back from the page. Its scripts give no user gesture.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { fromJson, listenToOutput, pageCall } from './engine.mjs';

const miniBrowser = process.env.COURSE_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The mock microphone's steady hum (its beeps at 500 and 1500 Hz come now and then).
const toneHz = 150;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The driver's HTTP calls: each answers JSON whose `value` is the result or the error.
function webDriver(base) {
  return async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: body ? { 'Content-Type': 'application/json' } : {},
      body: body ? JSON.stringify(body) : undefined,
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  };
}

async function driverReady(call, driver) {
  const until = Date.now() + 30000;
  for (;;) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended (${driver.exitCode})`);
    try {
      if ((await call('GET', '/status')).ready) return;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > until) throw new Error('WebKitWebDriver did not answer within 30 s');
    await new Promise((done) => setTimeout(done, 100));
  }
}

// Run in the page once it is there: its errors kept where the tests can read them.
function keepProblems() {
  if (window.__courseProblems) return;
  window.__courseProblems = [];
  window.addEventListener('error', (event) => window.__courseProblems.push(`page error: ${event.message}`));
  window.addEventListener('unhandledrejection',
                          (event) => window.__courseProblems.push(`page error: ${event.reason}`));
  const error = console.error;
  console.error = (...args) => {
    window.__courseProblems.push(`console: ${args.join(' ')}`);
    error.apply(console, args);
  };
}

export async function openWebKit({ viewport = { width: 844, height: 390 } } = {}) {
  const port = await freePort();
  const driver = spawn('xvfb-run', ['-a', '-s', '-screen 0 1600x1200x24', 'WebKitWebDriver', `--port=${port}`],
                       { detached: true, stdio: 'ignore' });
  const stopDriver = () => {
    try {
      process.kill(-driver.pid, 'SIGTERM');
    } catch {
      // Already gone.
    }
  };
  try {
    const call = webDriver(`http://127.0.0.1:${port}`);
    await driverReady(call, driver);
    const { sessionId } = await call('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': {
            binary: miniBrowser,
            args: ['--automation', '--enable-media-stream=true', '--enable-mock-capture-devices=true'],
          },
        },
      },
    });
    const session = (method, path, body) => call(method, `/session/${sessionId}${path}`, body);
    await session('POST', '/timeouts', { script: 600000 });
    const page = webKitPage(session, stopDriver);
    await fitViewport(session, page, viewport);
    return page;
  } catch (error) {
    stopDriver();
    throw error;
  }
}

// The window's size with whatever bars it has around the page, so that the page gets `viewport`.
async function fitViewport(session, page, viewport) {
  await session('POST', '/window/rect', viewport);
  const inner = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  if (inner.width === viewport.width && inner.height === viewport.height) return;
  await session('POST', '/window/rect', {
    width: 2 * viewport.width - inner.width, height: 2 * viewport.height - inner.height,
  });
}

function webKitPage(session, stopDriver) {
  const evaluate = async (fn, arg) => {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => ${pageCall(fn, arg)})
        .then((value) => done({ json: JSON.stringify(value) }), (error) => done({ error: String(error) }));`;
    const answer = await session('POST', '/execute/async', { script, args: [] });
    if (answer.error) throw new Error(answer.error);
    return fromJson(answer.json);
  };
  // After each navigation, before the course has come far.
  const tapThePage = () => evaluate(`(${keepProblems})(), (${listenToOutput})()`);
  const pointer = (x, y) => ({
    type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
    actions: [
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
    ],
  });
  const keys = (text) => ({
    type: 'key', id: 'keys',
    actions: [...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]),
  });
  return {
    name: 'webkit',
    traits: { fullScreen: true, touch: false, microphoneHz: toneHz, cpuSlowdown: 1 },
    async goto(url) {
      await session('POST', '/url', { url });
      await tapThePage();
    },
    async reload() {
      await session('POST', '/refresh', {});
      await tapThePage();
    },
    back: () => session('POST', '/back', {}).catch(() => {}),
    evaluate,
    tap: (x, y) => session('POST', '/actions', { actions: [pointer(x, y)] }),
    type: (text) => session('POST', '/actions', { actions: [keys(text)] }),
    screenshot: async () => Buffer.from(await session('GET', '/screenshot'), 'base64'),
    problems: () => evaluate(() => window.__courseProblems || []),
    async close() {
      await session('DELETE', '').catch(() => {});
      stopDriver();
    },
  };
}
