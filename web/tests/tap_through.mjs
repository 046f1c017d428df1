// The tap through every section: what the learner taps, what part of the stage shows the
// result, and how the headless course reaches the same picture.

// A stage point where a tap meets nothing: the learner's first tap, which only starts the sound.
export const emptyPoint = [640, 460];
// The start screen's opening is over by this tick.
export const restTick = 203;
// The microphone's tone. Played back at the course's own rate instead of the microphone's, it
// would come out some 8% off (44.1 against 48 kHz).
export const toneHz = 880;
// Each step taps a stage point (or types), then waits until the region of the
// frame that the step is about equals the headless course's picture after the same taps; the
// headless script reaches that picture by `wait`, and its pictures are made in one run.
const panel = {
  grammarList: { x: 152, y: 214, width: 300, height: 422 },
  grammarSlide: { x: 492, y: 170, width: 636, height: 370 },
  quizQuestion: { x: 210, y: 120, width: 860, height: 240 },
  // The field and its verdict, not the Check button, which shows where the pointer rests.
  quizAnswer: { x: 210, y: 400, width: 470, height: 120 },
  // The verdict alone: in a window, the press on Check takes the field's focus and its caret
  // goes, which the headless driver's tap leaves alone.
  quizVerdict: { x: 370, y: 460, width: 320, height: 60 },
  recorder: { x: 140, y: 60, width: 1000, height: 605 },
  about: { x: 80, y: 100, width: 1120, height: 560 },
  vocabulary: { x: 180, y: 80, width: 920, height: 540 },
  sectionButtons: { x: 690, y: 520, width: 544, height: 124 },
  lessonTitle: { x: 250, y: 90, width: 1006, height: 250 },
};
const closed = { region: panel.sectionButtons, wait: ['tick 40'] };
export const steps = [
  { name: 'grammar menu', tap: [752, 582], region: panel.grammarList,
    wait: ['until grammar/grammer/movieClip_1 label=g1', 'tick 5'] },
  { name: 'grammar topic 1 chosen', tap: [300, 245], region: panel.grammarSlide, wait: ['tick 20'] },
  // Slide 2 comes on the narration's cue, some two minutes in: no tap turns it. The one long
  // step, which the short tour leaves out.
  { name: 'grammar slide turned by the narration', tap: [626, 498], region: panel.grammarSlide,
    wait: ['until grammar/grammer/stageg/stageg1/gramar1 frame=3 100000', 'tick 10'], timeout: 400000,
    long: true },
  { name: 'grammar closed', tap: [1116, 126], ...closed },
  { name: 'quiz', tap: [892, 582], region: panel.quizQuestion, wait: ['until quizehome frame=15', 'tick 5'] },
  { name: 'quiz field focused', tap: [525, 430], focusesInput: true, wait: ['tick 2'] },
  { name: 'quiz answer typed', type: 'this', region: panel.quizAnswer,
    wait: ['type quizehome/levelqiz/input_txt1 this', 'tick 2'] },
  { name: 'quiz answer checked', tap: [760, 430], region: panel.quizVerdict, wait: ['tick 10'] },
  { name: 'quiz closed', tap: [1064, 138], ...closed },
  { name: 'recorder', tap: [1172, 582], region: panel.recorder, wait: ['until Recordd frame=18', 'tick 10'] },
  { name: 'recorder recording', tap: [355, 465], recordTicks: 75 },
  { name: 'recorder played back', tap: [355, 465], listen: [515, 465] },
  { name: 'recorder closed', tap: [1093, 104], ...closed },
  { name: 'about', tap: [1034, 42], region: panel.about, wait: ['until aboutt frame=17', 'tick 5'] },
  { name: 'about closed', tap: [1200, 76], ...closed },
  { name: 'vocabulary', tap: [1032, 582], region: panel.vocabulary, wait: ['tick 30'] },
  { name: 'vocabulary closed', tap: [1100, 84], ...closed },
  { name: 'lesson 3 chosen', tap: [350, 604], region: panel.lessonTitle, wait: ['tick 25'] },
];
// Every section, without the step that waits minutes for the narration.
export const shortTour = steps.filter((step) => !step.long);

// The headless script of a tap-through (the whole one by default), a picture after each step that has a region.
// The recording is fed by the script itself, a second of tone, and is not compared.
// What the headless course prints on its way: the recorder's playback coming to its end.
export const headlessPrints = ['SOUND_COMPLETE'];
export function headlessScript(tour = steps) {
  const lines = [`tap ${emptyPoint.join(' ')}`, `tick ${restTick}`];
  tour.forEach((step, i) => {
    if (step.tap) lines.push(`mark step${i}.tap`, `tap ${step.tap.join(' ')}`);
    if (step.recordTicks) lines.push(`mic feed 44100 ${toneHz}`);
    if (step.listen) lines.push(`tap ${step.listen.join(' ')}`, 'tick 50');
    lines.push(...(step.wait || []));
    if (step.region) lines.push(`shot step${i}`);
  });
  return lines;
}
