// SPDX-License-Identifier: GPL-2.0-or-later
// The page: loads the game, waits for the first key, click or tap (so the browser lets the
// sound start with the intro's first note), runs the game on the canvas (or in the text view)
// and offers another once it has ended. Once loaded it keeps itself for offline play
// (service-worker.js).
import { attachKeys } from './page-keys.js';
import { PageAudio } from './page-audio.js';
import { Game } from './page-game.js';
import { pageText, showLanguage, storeLanguage, storedLanguage } from './page-language.js';
import { PageScreen } from './page-screen.js';
import { storedSetting, storeSetting } from './page-settings.js';
import { PageTextView } from './page-text-view.js';
import { PageTranscript } from './page-transcript.js';

window.vurnuPageStarted = true;  // the page's scripts load (index.html says so when they do not)

const parameters = new URLSearchParams(location.search);
const testing = parameters.has('test');

const element = (id) => document.getElementById(id);
const canvas = element('screen');
const startNote = element('start-note');
const endNote = element('end-note');
const capsLockHint = element('caps-lock-hint');

let language = storedLanguage();
showLanguage(language);

// The test hooks load beside the game, not after it (page-test.js, only with ?test).
const testModule = testing ? import('./page-test.js') : null;

let screen = null;
let textView = null;
let offlineAsked = false;
let transcript = null;
let audio = null;
let test = null;

// Draws the screen's changes; true when there were any.
function present() {
  if (!screen.present()) return false;
  textView.update();
  test?.presented();
  return true;
}

const game = await Game.load({
  suspended: () => {
    present();
    transcript.take();
    test?.suspended();
  },
  inputWaitBegins: () => {
    present();
    test?.inputWaitBegins();
    keepForOffline();
  },
  soundStarted: () => audio.soundStarted(),
}).catch((error) => {
  startNote.textContent = `${pageText(language, 'failed')} (${error.message})`;
  throw error;
});

screen = new PageScreen(canvas, element('screen-text'), game);
textView = new PageTextView(element('text-view'), element('view-switch'), game,
                            (name) => pageText(language, name));
transcript = new PageTranscript(element('transcript'), game);
audio = new PageAudio(game);
if (testing) {
  const { PageTest } = await testModule;
  test = new PageTest({ screen, audio, game, transcriptRegion: element('transcript') });
}

for (const button of document.querySelectorAll('[data-language]')) {
  button.addEventListener('click', () => {
    language = button.dataset.language;
    storeLanguage(language);
    showLanguage(language);
    if (!game.running) canvas.focus();
  });
}

// ---- Sound: the volume and muting, remembered.
const muteButton = element('mute');
const volumeSlider = element('volume');
const storedVolume = Number.parseInt(storedSetting('volume') ?? '', 10);
volumeSlider.value = Number.isInteger(storedVolume) ? String(storedVolume) : '100';
muteButton.setAttribute('aria-pressed', String(storedSetting('muted') === 'true'));
function applyVolume() {
  const muted = muteButton.getAttribute('aria-pressed') === 'true';
  audio.setVolume(Number(volumeSlider.value) / 100, muted);
  storeSetting('volume', volumeSlider.value);
  storeSetting('muted', muted);
}
muteButton.addEventListener('click', () => {
  muteButton.setAttribute('aria-pressed',
                          String(muteButton.getAttribute('aria-pressed') !== 'true'));
  applyVolume();
});
volumeSlider.addEventListener('input', applyVolume);
applyVolume();

// ---- Full screen: with the Keyboard Lock API where the browser has it, so that Esc is the
// game's too (the browser then leaves full screen when Esc is held down).
const fullscreenNote = element('fullscreen-note');
let fullscreenNoteTimer = null;
function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    element('stage').requestFullscreen().then(async () => {
      let locked = false;
      try {
        await navigator.keyboard?.lock?.(['Escape']);
        locked = navigator.keyboard?.lock !== undefined;
      } catch {
        // Not allowed here: Esc leaves full screen at once.
      }
      fullscreenNote.dataset.text = locked ? 'fullscreenHold' : 'fullscreenPlain';
      fullscreenNote.textContent = pageText(language, fullscreenNote.dataset.text);
      fullscreenNote.hidden = false;
      clearTimeout(fullscreenNoteTimer);
      fullscreenNoteTimer = setTimeout(() => { fullscreenNote.hidden = true; }, 5000);
    }).catch(() => {});
  }
  canvas.focus();
}
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement) {
    navigator.keyboard?.unlock?.();
    fullscreenNote.hidden = true;
  }
});
element('fullscreen').addEventListener('click', toggleFullscreen);

// A Shift letter typed shows the player knows how to type the exits: the hint goes for good.
let shiftLetterTyped = false;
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
  leave: () => {
    const next = [...document.querySelectorAll('#key-strip button, #toolbar button, #toolbar input')]
        .find((candidate) => candidate.offsetParent !== null);
    next?.focus();
  },
  letter: ({ capsLock, shift }) => {
    if (shift && !capsLock) shiftLetterTyped = true;
    const hidden = capsLock || shiftLetterTyped;
    if (capsLockHint.hidden !== hidden) capsLockHint.hidden = hidden;
  },
});
// A tap on the text view is a tap on the game.
element('text-view').addEventListener('click', () => canvas.focus());

async function play() {
  element('poster').hidden = true;
  startNote.hidden = true;
  endNote.hidden = true;
  transcript.clear();
  canvas.focus();
  const sampleRateHz = await audio.start();
  applyVolume();
  const exitCode = await game.run(language, sampleRateHz, testing);
  audio.stop();
  present();
  transcript.take();
  await test?.gameEnded(exitCode);
  // The game's report, if it stopped with one, stays readable after the screen is gone.
  element('end-report').textContent = game.stopReport();
  endNote.hidden = false;
  element('play-again').focus();
}

// The first key, click or tap starts the game; it is not typed into it.
function startOnFirstGesture() {
  startNote.dataset.text = matchMedia('(pointer: coarse)').matches ? 'startTouch' : 'start';
  startNote.textContent = pageText(language, startNote.dataset.text);
  const start = (event) => {
    // The page's own controls (the language, the sound, full screen) do what they say first;
    // a modifier alone does not let the browser start the sound.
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

// Offline play: the service worker keeps this build's files (only over https or from this
// machine, where browsers allow it). Its first download of them waits until the game has
// started and waits for a key, or a few seconds, so that it takes nothing from the start.
function keepForOffline() {
  if (offlineAsked || !('serviceWorker' in navigator)) return;
  offlineAsked = true;
  navigator.serviceWorker.register('service-worker.js').catch((error) => {
    console.info(`vurnu: no offline play (${error.message})`);
  });
}
setTimeout(keepForOffline, 5000);
