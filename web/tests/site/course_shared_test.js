// What the page shares with the course, held to the course's own definitions: the codes of
// src/platform/browser/page_codes.h, the stage names of src/bundle/stage_names.h, and the plan
// shape's verdicts on the table of plans that the course's reading of a plan is held to too.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');

const shared = require('../../../web/site/course_shared.js');

const ROOT = path.join(__dirname, '..', '..', '..');
const readSource = (file) => fs.readFileSync(path.join(ROOT, file), 'utf8');
const smallFirst = (name) => name.charAt(0).toLowerCase() + name.slice(1);

// The header's X-macro lists by their JavaScript names: COURSE_STATES -> courseState, ...
function headerCodes() {
  const lists = {
    COURSE_STATES: 'courseState',
    POINTER_KINDS: 'pointerKind',
    SOUND_STATES: 'soundState',
    MICROPHONE_PERMISSIONS: 'microphonePermission',
  };
  const header = readSource('src/platform/browser/page_codes.h');
  const codes = {};
  for (const [list, name] of Object.entries(lists)) {
    const line = new RegExp(`^#define ${list}\\(X\\) (.*)$`, 'm').exec(header);
    assert.ok(line, `${list} in page_codes.h`);
    codes[name] = {};
    for (const [, code, value] of line[1].matchAll(/X\((\w+), (\d+)\)/g)) {
      codes[name][smallFirst(code)] = Number(value);
    }
  }
  return codes;
}

test('the page uses the course\'s codes, each list whole', () => {
  assert.deepEqual(shared.codes, headerCodes());
});

// Every code the page's scripts name by its list and name, or hand the page library's pointer()
// by name, is one of the lists': a misspelt name would be undefined, and pass as no code.
test('every code the page names is one the course knows', () => {
  const uses = [];
  const scripts = ['web/site/page.js', 'web/browser/course_page.js', 'web/tests/bench.mjs'];
  const support = path.join('web', 'tests', 'support');
  for (const file of fs.readdirSync(path.join(ROOT, support))) {
    if (file.endsWith('.mjs')) scripts.push(path.join(support, file));
  }
  for (const file of scripts) {
    const text = readSource(file);
    for (const [, list, name] of text.matchAll(/pageCodes\.(\w+)\.(\w+)/g)) {
      uses.push([file, list, name]);
    }
    for (const [, name] of text.matchAll(/\bcourseState\.(\w+)/g)) {
      uses.push([file, 'courseState', name]);
    }
    for (const [, name] of text.matchAll(/coursePage\.pointer\('(\w+)'/g)) {
      uses.push([file, 'pointerKind', name]);
    }
  }
  assert.ok(uses.length >= 10, 'the page names its codes');
  for (const [file, list, name] of uses) {
    assert.ok(shared.codes[list] && Number.isInteger(shared.codes[list][name]),
              `${file} names ${list}.${name}`);
  }
});

test('the page reads the stages by the names the course gives them', () => {
  const header = readSource('src/bundle/stage_names.h');
  const names = {};
  for (const [, name, prefix, value] of
           header.matchAll(/k(\w+)Stage(Prefix)? = "([^"]*)"/g)) {
    names[smallFirst(name) + (prefix || '')] = value;
  }
  assert.deepEqual(shared.stage, names);
  assert.ok(Object.keys(names).length >= 5);
  const [, startLesson] = header.match(/kStartLesson = (\d+);/);
  assert.equal(shared.startLesson, Number(startLesson));
});

test('the page and its service worker name their messages from one list', () => {
  for (const file of ['web/site/page.js', 'web/site/sw.js']) {
    const source = readSource(file);
    assert.doesNotMatch(source, /'course-[a-z-]+\??'/, `${file} spells a message by hand`);
  }
  const names = Object.values(shared.workerMessage);
  assert.equal(new Set(names).size, names.length);
});

test('the page gives each plan of the table the course\'s verdict', () => {
  const table = path.join(ROOT, 'tests', 'fixtures', 'load_plans');
  const files = fs.readdirSync(table).filter((file) => file.endsWith('.json'));
  assert.ok(files.length >= 20);
  for (const file of files) {
    let problems;
    try {
      problems = shared.planShapeProblems(JSON.parse(fs.readFileSync(path.join(table, file))));
    } catch (error) {
      problems = [`is no JSON: ${error.message}`];
    }
    if (file.startsWith('good-')) {
      assert.deepEqual(problems, [], file);
    } else {
      assert.notEqual(problems.length, 0, file);
    }
  }
});

test('a plan\'s shape problems are each said, not only the first', () => {
  const plan = {
    stages: [
      {name: 'picture', files: [{path: 'a', bytes: 1}, {path: '../b', bytes: 1}]},
      {name: 'lesson1', files: [{path: 'a', bytes: 1}, {path: 'c'}]},
    ]
  };
  assert.deepEqual(shared.planShapeProblems(plan), [
    'names \'../b\', which is not a path inside the bundle', 'names \'a\' twice',
    'has a file without a path or size in stage \'lesson1\''
  ]);
});

test('a key the compiler does not write, a need outside the bundle and an odd version are said', () => {
  const plan = {
    version: true,
    stages: [
      {name: 'picture', files: [{path: 'a', bytes: 1, size: 1}], nedds: ['a']},
      {name: 'lesson1', files: [], needs: ['a', '../b', 5]},
      {name: 'rest', files: [], needs: 'a'},
    ],
    extra: 1,
  };
  assert.deepEqual(shared.planShapeProblems(plan), [
    'has an unknown key \'extra\'', 'has a version that is neither text nor a number',
    'has an unknown key \'nedds\' in stage \'picture\'',
    'has an unknown key \'size\' in stage \'picture\'',
    'needs "../b", which is not a path inside the bundle in stage \'lesson1\'',
    'needs 5, which is not a path inside the bundle in stage \'lesson1\'',
    'has needs that are no list in stage \'rest\'',
  ]);
});
