// Assembles the course's static site folder: the page's files, the icons, the bundle with its
// load plan, the service worker stamped with the site's file list, and a Brotli and a gzip twin
// beside each large compressible file.
//   node scripts/web/assemble_site.js --page web/site --icons build/icons --bundle build/bundle
//                                     --out build-web/site
// The module's two builds (course.js, course.wasm and course-simd.js, course-simd.wasm: see
// web/site/modules.js) are linked into the out folder by the web build; without them the site
// is assembled all the same, and a note says so.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const {COURSE_MODULES} = require('../../web/site/modules.js');
const {planShapeProblems} = require('../../web/site/course_shared.js');

// The page's files: those a browser loads before the course's first picture, then the rest.
const PAGE_START_FILES = ['index.html', 'course_shared.js', 'modules.js', 'page.js', 'style.css'];
const PAGE_FILES = [...PAGE_START_FILES, 'manifest.webmanifest'];
const ICONS = ['192.png', '512.png', 'maskable-192.png', 'maskable-512.png'];
const MODULE_FILES =
    Object.values(COURSE_MODULES).flatMap((build) => [build.script, build.program]);
const PLAN = 'load-plan.json';
// Compressed twins: for text and the module; pictures and sounds are compressed already.
const COMPRESSIBLE = new Set([
  '.html', '.js', '.css', '.json', '.webmanifest', '.wasm', '.yaml', '.compiled', '.ttf', '.otf',
  '.svg', '.txt'
]);
const SMALLEST_TO_COMPRESS = 1024;

class AssemblyError extends Error {}

// Every file under `folder`, as paths relative to it with '/', sorted; hidden files left out.
function listFiles(folder) {
  const found = [];
  const walk = (relative) => {
    for (const entry of fs.readdirSync(path.join(folder, relative), {withFileTypes: true})) {
      if (entry.name.startsWith('.')) continue;
      const child = relative ? `${relative}/${entry.name}` : entry.name;
      if (entry.isDirectory()) {
        walk(child);
      } else if (entry.isFile()) {
        found.push(child);
      }
    }
  };
  walk('');
  return found.sort();
}

// The plan's problems against the bundle's files: each file exactly once, at its size.
function planProblems(plan, bundleDir) {
  const shape = planShapeProblems(plan);
  if (shape.length > 0) return shape.map((problem) => `${PLAN} ${problem}`);
  const problems = [];
  const inBundle = new Set(listFiles(bundleDir).filter((file) => file !== PLAN));
  const named = new Set();
  for (const stage of plan.stages) {
    for (const file of stage.files) {
      named.add(file.path);
      if (!inBundle.has(file.path)) {
        problems.push(`${PLAN} names '${file.path}', which is not in the bundle`);
        continue;
      }
      const bytes = fs.statSync(path.join(bundleDir, file.path)).size;
      if (bytes !== file.bytes) {
        problems.push(`${PLAN} gives '${file.path}' ${file.bytes} bytes, the file has ${bytes}`);
      }
    }
  }
  for (const file of inBundle) {
    if (!named.has(file)) problems.push(`${PLAN} leaves out '${file}'`);
  }
  return problems;
}

// The bundle's files in the order the page needs them (the plan, then its stages'), so that a
// cache filled in this order and cut short by the browser's quota still starts the course.
function bundleFiles(bundle, plan) {
  const all = listFiles(bundle);
  if (!plan) return all;
  const ordered = [PLAN];
  for (const stage of plan.stages) ordered.push(...stage.files.map((file) => file.path));
  const named = new Set(ordered);
  return [...ordered, ...all.filter((file) => !named.has(file))];
}

// Copies `from` to `to` with its line `marker` replaced by `line`.
function stamp(from, to, marker, line) {
  const text = fs.readFileSync(from, 'utf8');
  if (!text.includes(marker)) {
    throw new AssemblyError(`${path.basename(from)} has no line '${marker}'`);
  }
  fs.writeFileSync(to, text.replace(marker, line));
}

function copyFile(from, to) {
  fs.mkdirSync(path.dirname(to), {recursive: true});
  fs.copyFileSync(from, to);
}

function hashOf(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex').slice(0, 16);
}

const TWINS = [
  {
    suffix: '.br',
    compress: (data) => zlib.brotliCompressSync(data, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length
      },
    })
  },
  {suffix: '.gz', compress: (data) => zlib.gzipSync(data, {level: 9})},
];

// Writes the twins beside each compressible file when they save a tenth or more; removes stale
// ones. Returns the bytes of each file as sent to a browser that takes Brotli.
function compress(outDir, files) {
  const sent = {};
  for (const file of files) {
    const full = path.join(outDir, file);
    const bytes = fs.statSync(full).size;
    sent[file] = bytes;
    for (const twin of TWINS) fs.rmSync(full + twin.suffix, {force: true});
    if (!COMPRESSIBLE.has(path.extname(file).toLowerCase()) || bytes < SMALLEST_TO_COMPRESS) {
      continue;
    }
    const data = fs.readFileSync(full);
    const twins = TWINS.map((twin) => [twin.suffix, twin.compress(data)]);
    // Worth it when even the larger twin saves a tenth.
    if (twins.some(([, zipped]) => zipped.length > bytes * 0.9)) continue;
    for (const [suffix, zipped] of twins) fs.writeFileSync(full + suffix, zipped);
    sent[file] = Math.min(...twins.map(([, zipped]) => zipped.length));
  }
  return sent;
}

function assemble({page, icons, bundle, out}) {
  const notes = [];
  const planFile = path.join(bundle, PLAN);
  let plan = null;
  if (!fs.existsSync(planFile)) {
    notes.push(`the bundle has no ${PLAN} yet: the page cannot load the course without it`);
  } else {
    try {
      plan = JSON.parse(fs.readFileSync(planFile, 'utf8'));
    } catch (error) {
      throw new AssemblyError(`${planFile} cannot be read: ${error.message}`);
    }
    const problems = planProblems(plan, bundle);
    if (problems.length > 0) throw new AssemblyError(problems.join('\n'));
  }

  fs.mkdirSync(out, {recursive: true});
  for (const file of PAGE_FILES.filter((file) => file !== 'page.js')) {
    copyFile(path.join(page, file), path.join(out, file));
  }
  for (const icon of ICONS) copyFile(path.join(icons, icon), path.join(out, 'icons', icon));
  fs.rmSync(path.join(out, 'bundle'), {recursive: true, force: true});
  for (const file of listFiles(bundle)) {
    copyFile(path.join(bundle, file), path.join(out, 'bundle', file));
  }
  const missing = MODULE_FILES.filter((file) => !fs.existsSync(path.join(out, file)));
  const {plain, simd} = COURSE_MODULES;
  const absent = (build) => [build.script, build.program].filter((file) => missing.includes(file));
  if (absent(plain).length > 0) {
    notes.push(
        `${absent(plain).join(' and ')} not built yet: the site shows its loading look only`);
  } else if (absent(simd).length > 0) {
    notes.push(`${absent(simd).join(' and ')} not built yet: every browser gets the plain module`);
  }

  // In the order a start needs them: the page, its module, then (after the bundle) what only a
  // home screen's icon asks for. A cache filled in this order and cut short by the browser's
  // quota still starts the course as far as it goes.
  const homeScreen = ['manifest.webmanifest', ...ICONS.map((icon) => `icons/${icon}`)];
  const shell = [
    ...PAGE_FILES.filter((file) => !homeScreen.includes(file)),
    ...MODULE_FILES.filter((file) => !missing.includes(file))
  ];
  // The page, stamped with the modules' sizes, so that its progress counts the module too.
  const moduleSizes = {};
  for (const file of MODULE_FILES.filter((file) => !missing.includes(file))) {
    moduleSizes[file] = fs.statSync(path.join(out, file)).size;
  }
  stamp(path.join(page, 'page.js'), path.join(out, 'page.js'), 'const MODULE_FILES = {};',
        `const MODULE_FILES = ${JSON.stringify(moduleSizes)};`);
  const siteFiles =
      [...shell, ...bundleFiles(bundle, plan).map((file) => `bundle/${file}`), ...homeScreen];
  const sent = compress(out, siteFiles);

  // The service worker, stamped: a changed file makes a new sw.js, which the browser installs.
  const files = {};
  for (const file of siteFiles) {
    const full = path.join(out, file);
    files[file] = [fs.statSync(full).size, hashOf(full)];
  }
  const version = crypto.createHash('sha256')
                      .update(String((plan && plan.version) || ''))
                      .update(JSON.stringify(files))
                      .digest('hex')
                      .slice(0, 16);
  stamp(path.join(page, 'sw.js'), path.join(out, 'sw.js'), 'const SITE = {version: \'\', files: {}};',
        `const SITE = ${JSON.stringify({version, files})};`);

  // What a browser receives before the first picture, without SIMD128 and with it (the SIMD
  // build where the site has it).
  const firstStage = plan ? plan.stages[0].files.map((file) => `bundle/${file.path}`) : [];
  const beforePicture = (build) => [
    ...PAGE_START_FILES, build.script, build.program, 'bundle/' + PLAN, ...firstStage
  ].reduce((sum, file) => sum + (sent[file] || 0), 0);
  return {
    version,
    files: siteFiles,
    notes,
    beforePicture: plan ?
        {plain: beforePicture(plain), simd: beforePicture(absent(simd).length ? plain : simd)} :
        null
  };
}

function main(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!['page', 'icons', 'bundle', 'out'].includes(name) || i + 1 >= argv.length) {
      console.error('usage: assemble_site.js --page DIR --icons DIR --bundle DIR --out DIR');
      process.exit(2);
    }
    options[name] = argv[i + 1];
  }
  if (Object.keys(options).length !== 4) {
    console.error('usage: assemble_site.js --page DIR --icons DIR --bundle DIR --out DIR');
    process.exit(2);
  }
  try {
    const site = assemble(options);
    for (const note of site.notes) console.log(`site: note: ${note}`);
    const megabytes = (bytes) => (bytes / 1048576).toFixed(2);
    const first = site.beforePicture === null ?
        '' :
        `, ${megabytes(site.beforePicture.simd)} MB sent before the first picture ` +
            `(${megabytes(site.beforePicture.plain)} MB with the plain module)`;
    console.log(
        `site: ${site.files.length} files in ${options.out}, version ${site.version}` + first);
  } catch (error) {
    if (!(error instanceof AssemblyError)) throw error;
    console.error(`site: ${error.message.split('\n').join('\nsite: ')}`);
    process.exit(1);
  }
}

if (require.main === module) main(process.argv.slice(2));

module.exports = {
  assemble,
  planProblems,
  listFiles,
  AssemblyError,
  PAGE_FILES,
  PAGE_START_FILES
};
