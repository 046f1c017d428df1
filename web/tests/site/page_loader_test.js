// The page's loading of the bundle: files in plan order, a few at a time, each checked against
// the plan, and a missing or broken file said as the course's own check says it.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');

const {SIMD_PROBE} = require('../../../web/site/modules.js');
const {
  moduleToLoad,
  fetchPlanFile,
  fetchFiles,
  fetchStages,
  checkPlan,
  totalBytes,
  problemReport,
  problemNotice,
  stageTitle,
  keptCourse,
  offlineNote,
  withRetries,
  retryDelay,
  FileProblem,
  PassingTrouble,
  writeBundleFile
} = require('../../../web/site/page.js');

const BASE = 'https://example.org/course/bundle/';

// A server of `files` (path -> bytes) whose answers come when `release()` lets them.
function fakeServer(files) {
  const asked = [];
  const waiting = [];
  let inFlight = 0;
  let mostInFlight = 0;
  const fetchFile = (url) => {
    asked.push(url);
    inFlight += 1;
    mostInFlight = Math.max(mostInFlight, inFlight);
    return new Promise((resolve) => waiting.push(() => {
      inFlight -= 1;
      const file = decodeURIComponent(url.slice(BASE.length));
      resolve(file in files ? new Response(files[file]) : new Response('', {status: 404}));
    }));
  };
  const releaseAll = async () => {
    while (waiting.length > 0 || inFlight > 0) {
      if (waiting.length > 0) waiting.shift()();
      await new Promise((resolve) => setImmediate(resolve));
    }
  };
  return {fetchFile, asked, releaseAll, mostInFlight: () => mostInFlight};
}

const bytes = (n, fill = 1) => new Uint8Array(n).fill(fill);

test('files are fetched in plan order, a few at a time, and each handed over whole', async () => {
  const files = {};
  const plan = [];
  for (let i = 0; i < 9; ++i) {
    const file = i === 4 ? 'audio/grammar/l 1.ogg' : `audio/mysound${i}.ogg`;
    files[file] = bytes(100 + i, i);
    plan.push({path: file, bytes: 100 + i});
  }
  const server = fakeServer(files);
  const arrived = [];
  let counted = 0;
  const done = fetchFiles(plan, {
    fetchFile: server.fetchFile,
    baseUrl: BASE,
    atOnce: 3,
    onBytes: (n) => { counted += n; },
    onFile: (file, data) => arrived.push([file.path, data]),
    stopped: () => false,
  });
  await server.releaseAll();
  await done;
  assert.deepEqual(
      server.asked,
      plan.map((file) => BASE + file.path.split('/').map(encodeURIComponent).join('/')));
  assert.equal(server.mostInFlight(), 3);
  assert.deepEqual(arrived.map(([file]) => file), plan.map((file) => file.path));
  for (const [file, data] of arrived) assert.deepEqual(data, files[file]);
  assert.equal(counted, totalBytes({stages: [{files: plan}]}));
});

test('a stage is fetched only once the one before it has arrived', async () => {
  const stages = [
    {name: 'lesson1', files: ['audio/music_up.ogg', 'audio/mysound.ogg']},
    {name: 'lesson3', files: ['audio/mysound2.ogg']},
    {name: 'topic1', files: ['audio/grammar/l1.ogg', 'audio/grammar/l2.ogg']},
  ].map(({name, files}) => ({name, files: files.map((file) => ({path: file, bytes: 3}))}));
  const files = {};
  for (const stage of stages)
    for (const file of stage.files) files[file.path] = bytes(3);
  const server = fakeServer(files);
  const arrived = [];
  const events = [];
  const done = fetchStages(stages, {
    fetchFile: (url) => {
      events.push(`ask ${url.slice(BASE.length)}`);
      return server.fetchFile(url);
    },
    baseUrl: BASE,
    atOnce: 4,
    onBytes: () => {},
    onFile: (file) => {
      events.push(`got ${file.path}`);
      arrived.push(file.path);
    },
    stopped: () => false,
    // The next stage waits for what the page awaits after each.
    afterStage: async (stage) => {
      await new Promise((resolve) => setTimeout(resolve, 5));
      events.push(`after ${stage.name}`);
    },
  });
  let finished = false;
  done.finally(() => { finished = true; });
  while (!finished) {
    await server.releaseAll();
    await new Promise((resolve) => setTimeout(resolve, 1));
  }
  await done;
  assert.deepEqual(events, [
    'ask audio/music_up.ogg',
    'ask audio/mysound.ogg',
    'got audio/music_up.ogg',
    'got audio/mysound.ogg',
    'after lesson1',
    'ask audio/mysound2.ogg',
    'got audio/mysound2.ogg',
    'after lesson3',
    'ask audio/grammar/l1.ogg',
    'ask audio/grammar/l2.ogg',
    'got audio/grammar/l1.ogg',
    'got audio/grammar/l2.ogg',
    'after topic1',
  ]);
});

test('the first problem stops the fetching, and nothing after it is handed over', async () => {
  const plan =
      ['a.png', 'missing.ogg', 'c.ogg', 'd.ogg', 'e.ogg'].map((file) => ({path: file, bytes: 4}));
  const files = {'a.png': bytes(4), 'c.ogg': bytes(4), 'd.ogg': bytes(4), 'e.ogg': bytes(4)};
  const server = fakeServer(files);
  const arrived = [];
  const done = fetchFiles(plan, {
    fetchFile: server.fetchFile,
    baseUrl: BASE,
    atOnce: 2,
    onBytes: () => {},
    onFile: (file) => arrived.push(file.path),
    stopped: () => false,
  });
  const release = server.releaseAll();
  await assert.rejects(
      done,
      (error) => error instanceof FileProblem && error.message === '\'missing.ogg\' is missing');
  await release;
  assert.deepEqual(arrived, ['a.png']);
  assert.ok(server.asked.length < plan.length);
});

test('fetching ends early without a problem when the page has stopped', async () => {
  const plan = ['a', 'b', 'c', 'd'].map((file) => ({path: file, bytes: 1}));
  const server = fakeServer({a: bytes(1), b: bytes(1), c: bytes(1), d: bytes(1)});
  const arrived = [];
  let stopped = false;
  const done = fetchFiles(plan, {
    fetchFile: server.fetchFile,
    baseUrl: BASE,
    atOnce: 1,
    onBytes: () => {},
    onFile: (file) => {
      arrived.push(file.path);
      stopped = true;
    },
    stopped: () => stopped,
  });
  await server.releaseAll();
  await done;
  assert.deepEqual(arrived, ['a']);
  assert.deepEqual(server.asked, [BASE + 'a']);
});

test(
    'a file that does not arrive as the plan gives it is a problem named for the file',
    async () => {
      const brokenStream = () => new Response(new ReadableStream({
        start(controller) {
          controller.enqueue(bytes(2));
          controller.error(new Error('connection reset'));
        },
      }));
      const cases = [
        ['missing', () => new Response('', {status: 404}), '\'audio/x.ogg\' is missing'],
        ['gone', () => new Response('', {status: 410}), '\'audio/x.ogg\' is missing'],
        [
          'refused', () => new Response('', {status: 403, statusText: 'Forbidden'}),
          '\'audio/x.ogg\' cannot be read: the server answered 403 Forbidden'
        ],
        [
          'short', () => new Response(bytes(6)),
          '\'audio/x.ogg\' cannot be read: the server sent 6 bytes, the load plan gives 8'
        ],
        [
          'long', () => new Response(bytes(9)),
          '\'audio/x.ogg\' cannot be read: the server sent 9 bytes, the load plan gives 8'
        ],
      ];
      for (const [name, answer, message] of cases) {
        await assert.rejects(
            fetchPlanFile(answer, BASE, {path: 'audio/x.ogg', bytes: 8}, () => {}),
            (error) => error instanceof FileProblem && error.message === message, name);
      }
      // Failures that may pass, of the network or of the server, are told apart.
      const passing = [
        [
          'server error', () => new Response('', {status: 503, statusText: 'Service Unavailable'}),
          'server', '\'audio/x.ogg\' cannot be read: the server answered 503 Service Unavailable'
        ],
        ['too busy', () => new Response('', {status: 429}), 'server',
         '\'audio/x.ogg\' cannot be read: the server answered 429'],
        [
          'no server', () => Promise.reject(new TypeError('Failed to fetch')), 'network',
          '\'audio/x.ogg\' cannot be read: the server cannot be reached'
        ],
        ['broken off', brokenStream, 'network',
         '\'audio/x.ogg\' cannot be read: its download broke off'],
      ];
      for (const [name, answer, cause, message, came = 0] of passing) {
        let counted = 0;
        await assert.rejects(
            fetchPlanFile(answer, BASE, {path: 'audio/x.ogg', bytes: 8}, (n) => { counted += n; }),
            (error) => error instanceof PassingTrouble && error.cause === cause &&
                error.message === message,
            name);
        assert.equal(counted, came, `${name}: what came of it is counted`);
      }
      const plan = await fetchPlanFile(
          () => new Response('{"stages": []}'), BASE, {path: 'load-plan.json'}, () => {});
      assert.equal(new TextDecoder().decode(plan), '{"stages": []}');

      // Read whole, without hearing of its pieces, a file is checked all the same.
      const file = {path: 'audio/x.ogg', bytes: 8};
      assert.deepEqual(
          await fetchPlanFile(() => new Response(bytes(8, 5)), BASE, file, null), bytes(8, 5));
      await assert.rejects(
          fetchPlanFile(() => new Response(bytes(7)), BASE, file, null),
          (error) => error.message ===
              '\'audio/x.ogg\' cannot be read: the server sent 7 bytes, the load plan gives 8');
    });

test('the problem report reads as the course\'s check reads', () => {
  assert.equal(
      problemReport(['\'audio/music_up.ogg\' is missing']),
      'course: the content in \'/bundle\' has problems:\n' +
          '\'audio/music_up.ogg\' is missing');
});

test('a plan the page cannot follow is refused', () => {
  const file = (path, bytes = 1) => ({path, bytes});
  const cases = [
    ['no stages', {stages: []}, 'has no stages'],
    ['not a plan', null, 'has no stages'],
    ['stage without files', {stages: [{name: 'picture'}]}, 'has a stage without a name or files'],
    [
      'no size', {stages: [{name: 'picture', files: [{path: 'a'}]}]},
      'has a file without a path or size in stage \'picture\''
    ],
    [
      'negative size', {stages: [{name: 'picture', files: [file('a', -1)]}]},
      'has a file without a path or size in stage \'picture\''
    ],
    [
      'twice',
      {stages: [{name: 'picture', files: [file('a')]}, {name: 'rest', files: [file('a')]}]},
      'names \'a\' twice'
    ],
    [
      'out of the bundle', {stages: [{name: 'picture', files: [file('../secret')]}]},
      'names \'../secret\', which is not a path inside the bundle'
    ],
    [
      'absolute', {stages: [{name: 'picture', files: [file('/etc/passwd')]}]},
      'names \'/etc/passwd\', which is not a path inside the bundle'
    ],
  ];
  for (const [name, plan, why] of cases) {
    assert.throws(
        () => checkPlan(plan),
        (error) => error instanceof FileProblem && error.message === `'load-plan.json' ${why}`,
        name);
  }
  const good = {
    stages: [
      {name: 'picture', files: [file('bundle.yaml', 10)]},
      {name: 'lesson1', files: [file('audio/a.ogg', 20), file('audio/b.ogg', 5)]}
    ]
  };
  assert.equal(checkPlan(good), good);
  assert.equal(totalBytes(good), 35);
});

test('a file is written under the bundle folder with the folders it needs', () => {
  const made = [];
  const written = new Map();
  const fs = {
    analyzePath: (path) => ({exists: path === '/bundle' || made.includes(path)}),
    mkdir: (path) => {
      assert.ok(!made.includes(path), `${path} made twice`);
      made.push(path);
    },
    writeFile: (path, data) => written.set(path, data),
  };
  writeBundleFile(fs, 'audio/grammar/l1.ogg', bytes(3));
  writeBundleFile(fs, 'audio/grammar/l2.ogg', bytes(2));
  writeBundleFile(fs, 'bundle.yaml', bytes(1));
  assert.deepEqual(made, ['/bundle/audio', '/bundle/audio/grammar']);
  assert.deepEqual(
      [...written.keys()],
      ['/bundle/audio/grammar/l1.ogg', '/bundle/audio/grammar/l2.ogg', '/bundle/bundle.yaml']);
});

// A server that fails in the given ways, one answer a try, then serves `body`.
function flakyFetch(failures, body) {
  const asked = [];
  const fetchFile = async (url) => {
    asked.push(url);
    const failure = failures[asked.length - 1];
    if (failure === 'unreachable') throw new TypeError('Failed to fetch');
    if (failure === 'cut') {
      // Three bytes read, then the connection goes.
      return new Response(new ReadableStream({
        start(controller) { controller.enqueue(body.slice(0, 3)); },
        pull(controller) { controller.error(new Error('connection reset')); },
      }));
    }
    if (typeof failure === 'number') return new Response('', {status: failure});
    return new Response(body);
  };
  return {fetchFile, asked};
}

test('a failure that may pass is tried again, ever later, and the progress stays true', async () => {
  const body = bytes(8, 7);
  const server = flakyFetch(['unreachable', 500, 'cut', 503, 'unreachable'], body);
  const waits = [];
  const told = [];
  let counted = 0;
  const retry = {
    wait: async (ms) => { waits.push(ms); },
    onTrouble: (trouble) => told.push(trouble.cause),
    onRecovered: () => told.push('recovered'),
  };
  const file = {path: 'audio/x.ogg', bytes: 8};
  const reached = {bytes: 0};
  const got = await withRetries(
      () => fetchPlanFile(server.fetchFile, BASE, file, (n) => {
        assert.ok(n > 0, 'the progress never goes back');
        counted += n;
      }, reached), retry, () => false);
  assert.deepEqual(got, body);
  assert.equal(server.asked.length, 6);
  assert.deepEqual(told, ['network', 'server', 'network', 'server', 'network', 'recovered']);
  assert.deepEqual(waits, [500, 1000, 2000, 4000, 8000]);
  assert.equal(counted, 8, 'the cut download\'s bytes are counted once only');
  assert.equal(retryDelay(20), 30000, 'the waits stop growing');

  // What waiting will not mend is not tried again: a missing file, a file of the wrong size.
  for (const failures of [[404], [], [403]]) {
    const wrong = flakyFetch(failures, bytes(5));
    await assert.rejects(
        withRetries(() => fetchPlanFile(wrong.fetchFile, BASE, file, null), retry, () => false),
        FileProblem);
    assert.equal(wrong.asked.length, 1, `${failures}`);
  }
  // A page that has stopped tries no more.
  const down = flakyFetch(['unreachable', 'unreachable'], body);
  await assert.rejects(
      withRetries(() => fetchPlanFile(down.fetchFile, BASE, file, null), retry, () => true),
      PassingTrouble);
  assert.equal(down.asked.length, 1);
});

test('a later stage that cannot be had is told as its own, and the next one still comes', async () => {
  const stages = [
    {name: 'lesson2', files: [{path: 'a.ogg', bytes: 2}]},
    {name: 'lesson3', files: [{path: 'broken.ogg', bytes: 2}, {path: 'b.ogg', bytes: 2}]},
    {name: 'topic1', files: [{path: 'c.ogg', bytes: 2}]},
  ];
  const files = {'a.ogg': bytes(2), 'broken.ogg': bytes(5), 'b.ogg': bytes(2), 'c.ogg': bytes(2)};
  const server = fakeServer(files);
  const arrived = [];
  const problems = [];
  const done = fetchStages(stages, {
    fetchFile: server.fetchFile,
    baseUrl: BASE,
    atOnce: 1,
    onBytes: () => {},
    onFile: (file) => arrived.push(file.path),
    stopped: () => false,
    onStageProblem: (stage, problem) =>
        problems.push(`${stage.name}: ${problem.message} (${problem.file.path})`),
  });
  let finished = false;
  done.finally(() => { finished = true; });
  while (!finished) await server.releaseAll();
  await done;
  assert.deepEqual(arrived, ['a.ogg', 'c.ogg']);
  assert.deepEqual(problems, [
    'lesson3: \'broken.ogg\' cannot be read: the server sent 5 bytes, the load plan gives 2 ' +
    '(broken.ogg)'
  ]);
});

test('what a cache kept in part gives offline is said as it is', () => {
  const plan = {stages: [
    {name: 'picture', files: [{path: 'bundle.yaml'}]},
    {name: 'lesson1', files: [{path: 'one.ogg'}]},
    {name: 'lesson2', files: [], needs: ['one.ogg']},
    {name: 'lesson3', files: [{path: 'two.ogg'}], needs: ['one.ogg', 'two.ogg']},
    {name: 'lesson4', files: [], needs: ['two.ogg']},
    {name: 'lesson5', files: [{path: 'three.ogg'}], needs: ['two.ogg', 'three.ogg']},
    {name: 'lesson6', files: [], needs: ['one.ogg']},
    {name: 'topic1', files: [{path: 'g1.ogg'}]},
    {name: 'topic2', files: [{path: 'g2.ogg'}]},
    {name: 'speech', files: [{path: 'speech/mdef'}]},
    {name: 'rest', files: []},
  ]};
  const build = {script: 'course-simd.js', program: 'course-simd.wasm'};
  const page = ['index.html', 'course_shared.js', 'modules.js', 'page.js', 'style.css',
                'course-simd.js', 'course-simd.wasm', 'bundle/load-plan.json'];
  const bundle = (...paths) => paths.map((path) => `bundle/${path}`);
  const cases = [
    ['nothing', [], {starts: false, all: false, text: ''}],
    ['the page without the module', ['index.html', 'page.js'], {starts: false, all: false, text: ''}],
    ['the picture but not lesson 1', [...page, ...bundle('bundle.yaml')],
     {starts: false, all: false, text: ''}],
    ['lesson 1 and what needs only its sound', [...page, ...bundle('bundle.yaml', 'one.ogg')],
     {starts: true, all: false, text: 'lessons 1, 2, 6'}],
    ['lessons, a topic, not the speech', [...page, ...bundle('bundle.yaml', 'one.ogg', 'two.ogg', 'g2.ogg')],
     {starts: true, all: false, text: 'lessons 1 to 4, 6 and grammar topic 2'}],
    ['everything', [...page, ...bundle('bundle.yaml', 'one.ogg', 'two.ogg', 'three.ogg', 'g1.ogg', 'g2.ogg', 'speech/mdef')],
     {starts: true, all: true, text: 'lessons 1 to 6, grammar topics 1, 2 and speaking practice'}],
  ];
  for (const [what, kept, expected] of cases) {
    assert.deepEqual(keptCourse(plan, kept, build), expected, what);
  }
  const startable = keptCourse(plan, [...page, ...bundle('bundle.yaml', 'one.ogg')], build);
  const notes = [
    [{type: 'course-offline'}, null, 'Ready to use offline'],
    [{type: 'course-not-offline', full: true}, startable,
     'Kept for offline use: lessons 1, 2, 6. The rest is not: this device gives the course ' +
     'too little space'],
    [{type: 'course-not-offline', full: true}, keptCourse(plan, [], build),
     'Not kept for offline use: this device gives the course too little space'],
    [{type: 'course-not-offline', full: false}, null,
     'Not kept for offline use: a file of the course did not arrive whole'],
  ];
  for (const [answer, kept, note] of notes) assert.equal(offlineNote(answer, kept), note);
});

test('the notices say what is true in the learner\'s words, the detail kept apart', () => {
  const module = Object.assign(new FileProblem('\'course.wasm\' is missing'), {moduleFile: true});
  const cases = [
    [new FileProblem('\'audio/a.ogg\' is missing'), 'A file of the course is missing on this server.',
     problemReport(['\'audio/a.ogg\' is missing'])],
    [new FileProblem('\'audio/a.ogg\' cannot be read: the server sent 5 bytes, the load plan gives 2'),
     'A file of the course arrived from this server broken.',
     problemReport(['\'audio/a.ogg\' cannot be read: the server sent 5 bytes, the load plan gives 2'])],
    [module, 'A file of the course is missing on this server.', '\'course.wasm\' is missing'],
    [new Error('Aborted(both async and sync fetching of the wasm failed)'),
     'The course\'s program did not start in this browser.',
     'Aborted(both async and sync fetching of the wasm failed)'],
  ];
  for (const [error, text, detail] of cases) {
    const notice = problemNotice(error);
    assert.equal(notice.text, text, error.message);
    assert.equal(notice.detail, detail, error.message);
    for (const words of [notice.title, notice.text, notice.hint]) {
      assert.doesNotMatch(words, /wasm|Aborted|\.ogg|load plan/, 'no technical word for the learner');
    }
  }
  assert.deepEqual(['lesson3', 'topic12', 'speech', 'rest'].map(stageTitle),
                   ['Lesson 3', 'Grammar topic 12', 'Speaking practice', 'Part of the course']);
});

test('a browser that takes SIMD128 loads the SIMD module, any other the plain one', () => {
  const sizes =
      {'course.js': 300, 'course.wasm': 5000, 'course-simd.js': 310, 'course-simd.wasm': 4800};
  const probed = [];
  const taking = (answer) => ({
    validate: (bytes) => {
      probed.push(bytes);
      if (answer instanceof Error) throw answer;
      return answer;
    }
  });
  const simd = {script: 'course-simd.js', program: 'course-simd.wasm', bytes: 5110};
  const plain = {script: 'course.js', program: 'course.wasm', bytes: 5300};
  const cases = [
    ['SIMD128 taken', taking(true), sizes, simd],
    ['SIMD128 refused', taking(false), sizes, plain],
    ['the test throwing', taking(new TypeError('no')), sizes, plain],
    ['no WebAssembly at all', null, sizes, plain],
    ['a site without the SIMD build', taking(true), {'course.js': 300, 'course.wasm': 5000}, plain],
  ];
  for (const [what, wasm, siteSizes, expected] of cases) {
    assert.deepEqual(moduleToLoad(wasm, siteSizes), expected, what);
  }
  // What is tested is a real SIMD128 instruction: this Node takes it, and the same module
  // without it (the v128 result made i32, the splat left out) is valid too.
  assert.ok(probed.every((bytes) => bytes === SIMD_PROBE));
  assert.equal(WebAssembly.validate(SIMD_PROBE), true);
  const scalar = [...SIMD_PROBE.slice(0, 14), 0x7f, ...SIMD_PROBE.slice(15, 19), 0x0a, 0x06, 0x01,
                  0x04, 0x00, 0x41, 0x00, 0x0b];
  assert.equal(WebAssembly.validate(new Uint8Array(scalar)), true);
});
