// SPDX-License-Identifier: GPL-2.0-or-later
// The page: loads the game, waits for the first key or click (so the browser lets the sound
// start with the intro's first note), runs the game on the canvas and offers another once it
// has ended.
import { attachKeys } from './page-keys.js';
import { PageAudio } from './page-audio.js';
import { Game } from './page-game.js';
import { pageText, showLanguage, storeLanguage, storedLanguage } from './page-language.js';
import { PageScreen } from './page-screen.js';
import { PageTest } from './page-test.js';
import { PageTranscript } from './page-transcript.js';

const parameters = new URLSearchParams(location.search);
const testing = parameters.has('test');

const element = (id) => document.getElementById(id);
const canvas = element('screen');
const startNote = element('start-note');
const endNote = element('end-note');
const capsLockHint = element('caps-lock-hint');

let language = storedLanguage();
showLanguage(language);

let screen = null;
let transcript = null;
let audio = null;
let test = null;

const game = await Game.load({
  suspended: () => {
    if (screen.present()) test?.presented();
    transcript.take();
    test?.suspended();
  },
  inputWaitBegins: () => {
    if (screen.present()) test?.presented();
    test?.inputWaitBegins();
  },
  soundStarted: () => audio.soundStarted(),
}, { leaveOut: parameters.getAll('leave-out') }).catch((error) => {
  startNote.textContent = `${pageText(language, 'failed')} (${error.message})`;
  throw error;
});

screen = new PageScreen(canvas, element('screen-text'), game);
transcript = new PageTranscript(element('transcript'), game);
audio = new PageAudio(game);
if (testing) test = new PageTest({ screen, audio, game, transcriptRegion: element('transcript') });

for (const button of document.querySelectorAll('[data-language]')) {
  button.addEventListener('click', () => {
    language = button.dataset.language;
    storeLanguage(language);
    showLanguage(language);
    if (!game.running) canvas.focus();
  });
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    element('stage').requestFullscreen().catch(() => {});
  }
  canvas.focus();
}
element('fullscreen').addEventListener('click', toggleFullscreen);

attachKeys({
  canvas,
  strip: element('key-strip'),
  typing: element('typing'),
  systemKeyboard: element('system-keyboard'),
  keyDown: (code, key, modifiers) => {
    test?.keyDown();
    if (game.running) game.pressKey(code, key, modifiers);
  },
  typeText: (text) => {
    if (game.running) game.typeText(text);
  },
  fullscreen: toggleFullscreen,
  capsLock: (on) => {
    capsLockHint.hidden = on;
  },
});

async function play() {
  startNote.hidden = true;
  endNote.hidden = true;
  transcript.clear();
  canvas.focus();
  const sampleRateHz = await audio.start();
  const exitCode = await game.run(language, sampleRateHz, testing);
  audio.stop();
  screen.present();
  transcript.take();
  await test?.gameEnded(exitCode);
  endNote.hidden = false;
  element('play-again').focus();
}

// The first key or click starts the game; it is not typed into it.
function startOnFirstGesture() {
  startNote.dataset.text = 'start';
  startNote.textContent = pageText(language, 'start');
  const start = (event) => {
    // The page's own buttons (the language, full screen) do what they say first; a modifier
    // alone does not let the browser start the sound.
    if (event.target instanceof Element && event.target.closest('#toolbar')) return;
    if (['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock'].includes(event.key)) return;
    event.preventDefault();
    event.stopPropagation();
    removeEventListener('keydown', start, true);
    removeEventListener('pointerdown', start, true);
    play();
  };
  addEventListener('keydown', start, true);
  addEventListener('pointerdown', start, true);
}

element('play-again').addEventListener('click', () => play());
addEventListener('pagehide', () => {
  if (game.running) game.requestEnd();
});
startOnFirstGesture();
