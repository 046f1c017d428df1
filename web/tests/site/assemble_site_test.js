// The site assembly: the site holds the page, the icons, the module and every file of the
// bundle's load plan; the service worker lists each of them; a plan that does not match its
// bundle is refused.
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');
const zlib = require('node:zlib');

const {assemble, AssemblyError, PAGE_FILES, PAGE_START_FILES} =
    require('../../../scripts/web/assemble_site.js');

const PAGE = path.join(__dirname, '..', '..', '..', 'web', 'site');
const SHELL = [
  ...PAGE_FILES, 'icons/192.png', 'icons/512.png', 'icons/maskable-192.png',
  'icons/maskable-512.png'
];

function writeFiles(root, files) {
  for (const [file, bytes] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, file)), {recursive: true});
    fs.writeFileSync(path.join(root, file), bytes);
  }
}

const BUNDLE_FILES = {
  'bundle.yaml': 'stage: {width: 1280, height: 720}\n'.repeat(100),
  'images/a.png': crypto.randomBytes(3000),
  'audio/music_up.ogg': crypto.randomBytes(5000),
  'audio/mysound2.ogg': crypto.randomBytes(700),
};

function planOf(stages, version = 'v1') {
  return JSON.stringify({
    version,
    stages: stages.map(
        ([name, files]) => ({
          name,
          files: files.map((file) => ({path: file, bytes: Buffer.byteLength(BUNDLE_FILES[file])})),
        })),
  });
}

const GOOD_PLAN = planOf([
  ['picture', ['bundle.yaml', 'images/a.png']], ['lesson1', ['audio/music_up.ogg']],
  ['rest', ['audio/mysound2.ogg']]
]);

const MODULES = ['course.js', 'course.wasm', 'course-simd.js', 'course-simd.wasm'];

// A work folder with a bundle (its plan given), the icons and, when asked, the linked module:
// both builds, or the plain one only (module: 'plain').
function makeInputs({plan = GOOD_PLAN, module = true} = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'site-assemble-'));
  writeFiles(path.join(root, 'bundle'), BUNDLE_FILES);
  writeFiles(path.join(root, 'bundle'), {'.built': ''});
  if (plan !== null) writeFiles(path.join(root, 'bundle'), {'load-plan.json': plan});
  for (const icon of ['192.png', '512.png', 'maskable-192.png', 'maskable-512.png', '48.png']) {
    writeFiles(path.join(root, 'icons'), {[icon]: 'png ' + icon});
  }
  if (module) {
    writeFiles(path.join(root, 'out'), {
      'course.js': 'var createCourse = () => {};\n'.repeat(200),
      'course.wasm': Buffer.alloc(20000, 1),
    });
  }
  if (module === true) {
    writeFiles(path.join(root, 'out'), {
      'course-simd.js': 'var createCourse = () => 1;\n'.repeat(200),
      'course-simd.wasm': Buffer.alloc(18000, 3),
    });
  }
  return {
    root,
    options: {
      page: PAGE,
      icons: path.join(root, 'icons'),
      bundle: path.join(root, 'bundle'),
      out: path.join(root, 'out')
    },
  };
}

function filesUnder(folder) {
  const found = [];
  const walk = (relative) => {
    for (const entry of fs.readdirSync(path.join(folder, relative), {withFileTypes: true})) {
      const child = relative ? `${relative}/${entry.name}` : entry.name;
      if (entry.isDirectory())
        walk(child);
      else
        found.push(child);
    }
  };
  walk('');
  return found.sort();
}

// The SITE the assembly wrote into sw.js, read by running its line.
function stampOf(out) {
  const line = fs.readFileSync(path.join(out, 'sw.js'), 'utf8')
                   .split('\n')
                   .find((text) => text.startsWith('const SITE = '));
  return vm.runInNewContext(line.replace('const SITE = ', 'SITE = '));
}

test('the site holds the shell, the module and exactly the plan\'s files', (t) => {
  const {root, options} = makeInputs();
  t.after(() => fs.rmSync(root, {recursive: true, force: true}));
  // A file of an earlier bundle is not carried over.
  writeFiles(options.out, {'bundle/audio/gone.ogg': 'old'});
  const site = assemble(options);
  assert.deepEqual(site.notes, []);
  // Every file of the page's folder is the site's (the service worker, stamped, lists all but
  // itself), so that a new one cannot be left out of what a browser keeps.
  assert.deepEqual(PAGE_FILES.slice().sort(), filesUnder(PAGE).filter((file) => file !== 'sw.js'));

  const plan = JSON.parse(GOOD_PLAN);
  const planFiles = plan.stages.flatMap((stage) => stage.files.map((file) => file.path));
  const expected = [
    ...SHELL, ...MODULES, ...planFiles.map((file) => `bundle/${file}`),
    'bundle/load-plan.json'
  ].sort();
  assert.deepEqual(site.files.slice().sort(), expected);
  const present = filesUnder(options.out).filter((file) => !/\.(br|gz)$/.test(file));
  assert.deepEqual(present, [...expected, 'sw.js'].sort());
  for (const file of planFiles) {
    assert.deepEqual(
        fs.readFileSync(path.join(options.out, 'bundle', file)), Buffer.from(BUNDLE_FILES[file]),
        file);
  }

  // The files are listed as a start needs them (the page, the module, the plan, then stage by
  // stage, and last what only a home screen's icon asks for), so a cache filled in this order
  // and cut short still starts the course.
  const bundleAt = site.files.indexOf('bundle/load-plan.json');
  assert.deepEqual(
      site.files.filter((file) => file.startsWith('bundle/')),
      ['load-plan.json', ...planFiles].map((file) => `bundle/${file}`));
  assert.deepEqual(site.files.slice(0, 5),
                   ['index.html', 'course_shared.js', 'modules.js', 'page.js', 'style.css']);
  assert.ok(site.files.slice(5, bundleAt).every((file) => /^course.*\.(js|wasm)$/.test(file)),
            site.files.slice(5, bundleAt).join(' '));
  assert.deepEqual(site.files.slice(bundleAt + 1 + planFiles.length), [
    'manifest.webmanifest', 'icons/192.png', 'icons/512.png', 'icons/maskable-192.png',
    'icons/maskable-512.png'
  ]);
  // The page counts the module's bytes in its progress, whichever build it loads.
  const pageLine = fs.readFileSync(path.join(options.out, 'page.js'), 'utf8')
                       .split('\n')
                       .find((text) => text.startsWith('const MODULE_FILES = '));
  assert.deepEqual(
      JSON.parse(pageLine.replace(/^const MODULE_FILES = (.*);.*$/, '$1')),
      {'course.js': 5800, 'course.wasm': 20000, 'course-simd.js': 5600, 'course-simd.wasm': 18000});

  // The worker lists every file it keeps with its size and hash, and never itself.
  const stamp = stampOf(options.out);
  assert.match(stamp.version, /^[0-9a-f]{16}$/);
  assert.deepEqual(Object.keys(stamp.files).sort(), expected);
  for (const [file, [bytes, hash]] of Object.entries(stamp.files)) {
    const data = fs.readFileSync(path.join(options.out, file));
    assert.equal(bytes, data.length, file);
    assert.equal(hash, crypto.createHash('sha256').update(data).digest('hex').slice(0, 16), file);
  }
});

test('large text and the module get compressed twins, pictures and sounds do not', (t) => {
  const {root, options} = makeInputs();
  t.after(() => fs.rmSync(root, {recursive: true, force: true}));
  writeFiles(options.out, {'manifest.webmanifest.gz': 'stale', 'manifest.webmanifest.br': 'stale'});
  const site = assemble(options);
  const cases = [
    ['course.wasm', true],
    ['course.js', true],
    ['course-simd.wasm', true],
    ['page.js', true],
    ['bundle/bundle.yaml', true],
    ['manifest.webmanifest', false],  // too small to be worth it
    ['bundle/images/a.png', false],
    ['bundle/audio/music_up.ogg', false],
  ];
  const unzip = [['.br', zlib.brotliDecompressSync], ['.gz', zlib.gunzipSync]];
  for (const [file, twin] of cases) {
    const full = path.join(options.out, file);
    for (const [suffix, decompress] of unzip) {
      assert.equal(fs.existsSync(full + suffix), twin, file + suffix);
      if (twin) assert.deepEqual(decompress(fs.readFileSync(full + suffix)), fs.readFileSync(full));
    }
  }
  // What a browser that takes Brotli receives before the first picture: the page, one build
  // of the module, the plan and the first stage, compressed where a twin exists.
  const sentSize = (file) => {
    const full = path.join(options.out, file);
    return fs.statSync(fs.existsSync(full + '.br') ? full + '.br' : full).size;
  };
  const firstPicture = (build) => [
    ...PAGE_START_FILES, ...build, 'bundle/load-plan.json', 'bundle/bundle.yaml',
    'bundle/images/a.png'
  ].reduce((sum, file) => sum + sentSize(file), 0);
  assert.deepEqual(site.beforePicture, {
    plain: firstPicture(['course.js', 'course.wasm']),
    simd: firstPicture(['course-simd.js', 'course-simd.wasm']),
  });
});

test('a changed file gives a new version, an unchanged site the same', (t) => {
  const {root, options} = makeInputs();
  t.after(() => fs.rmSync(root, {recursive: true, force: true}));
  const first = assemble(options).version;
  assert.equal(assemble(options).version, first);
  fs.writeFileSync(path.join(options.out, 'course.wasm'), Buffer.alloc(20000, 2));
  assert.notEqual(assemble(options).version, first);
});

test('without the module or the plan the site is assembled with a note', (t) => {
  const cases = [
    [{module: false}, /course\.js and course\.wasm not built yet: the site shows its loading/],
    [{module: 'plain'}, /course-simd\.js and course-simd\.wasm not built yet: every browser gets/],
    [{plan: null}, /no load-plan\.json yet/],
  ];
  for (const [inputs, note] of cases) {
    const {root, options} = makeInputs(inputs);
    t.after(() => fs.rmSync(root, {recursive: true, force: true}));
    const site = assemble(options);
    assert.equal(site.notes.length, 1);
    assert.match(site.notes[0], note);
    assert.ok(fs.existsSync(path.join(options.out, 'index.html')));
    assert.ok(fs.existsSync(path.join(options.out, 'bundle', 'bundle.yaml')));
    // Without the SIMD build every browser receives the plain one before the first picture.
    if (inputs.module === 'plain') assert.equal(site.beforePicture.simd, site.beforePicture.plain);
  }
});

test('a plan that does not match its bundle is refused', (t) => {
  const sized = (file, bytes) => ({path: file, bytes});
  const all =
      Object.keys(BUNDLE_FILES).map((file) => sized(file, Buffer.byteLength(BUNDLE_FILES[file])));
  const cases = [
    ['left out', [all.slice(1)], /leaves out 'bundle\.yaml'/],
    ['twice', [all, [all[2]]], /names 'audio\/music_up\.ogg' twice/],
    ['not there', [[...all, sized('audio/none.ogg', 3)]], /'audio\/none\.ogg', which is not in/],
    ['wrong size', [[sized('bundle.yaml', 5), ...all.slice(1)]], /gives 'bundle\.yaml' 5 bytes/],
    ['no stages', [], /has no stages/],
  ];
  for (const [name, stages, problem] of cases) {
    const plan =
        JSON.stringify({version: 'v', stages: stages.map((files, i) => ({name: `s${i}`, files}))});
    const {root, options} = makeInputs({plan});
    t.after(() => fs.rmSync(root, {recursive: true, force: true}));
    assert.throws(
        () => assemble(options),
        (error) => error instanceof AssemblyError && problem.test(error.message), name);
    assert.equal(fs.existsSync(path.join(options.out, 'index.html')), false, name);
  }
});
