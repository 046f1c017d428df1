// The course's module comes in two builds: one whose drawing uses WebAssembly's SIMD128
// instructions, much faster on a slow phone, and the plain one for browsers without them.
// Only one is ever downloaded: the page loads the one that `courseModule` chooses, and the
// service worker, which reads this same file, keeps only that one for offline use.
'use strict';

const COURSE_MODULES = {
  simd: {script: 'course-simd.js', program: 'course-simd.wasm'},
  plain: {script: 'course.js', program: 'course.wasm'},
};

// The smallest module with a SIMD128 instruction: one function that returns
// i32x4.splat(0). A browser without SIMD128 refuses it.
const SIMD_PROBE = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // the magic number and the version
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // one type: () -> v128
  0x03, 0x02, 0x01, 0x00,                          // one function of that type
  0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x11, 0x0b,  // i32.const 0, i32x4.splat
]);

// The build this browser runs (`wasm` is its WebAssembly object), among the files the site
// has (`hasFile(name)`): the SIMD one where the browser takes SIMD128 and the site has it.
function courseModule(wasm, hasFile) {
  let simd = false;
  try {
    simd = Boolean(wasm && wasm.validate(SIMD_PROBE));
  } catch {
    simd = false;
  }
  const chosen = simd ? COURSE_MODULES.simd : COURSE_MODULES.plain;
  return hasFile(chosen.program) && hasFile(chosen.script) ? chosen : COURSE_MODULES.plain;
}

if (typeof module !== 'undefined' && module.exports) {
  module.exports = {COURSE_MODULES, SIMD_PROBE, courseModule};
}
