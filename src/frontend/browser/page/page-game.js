// SPDX-License-Identifier: GPL-2.0-or-later
// The game in its WebAssembly module (vurnu.js and vurnu.wasm, from src/app/page_main.cpp). A run
// is one Asyncify call that returns when the game ends. Whenever the game waits it suspends
// into the page (page_host.h): the page's events run meanwhile, and wake() resumes the game
// from a microtask, never inside the wasm call that woke it.
import createVurnu from './vurnu.js';

// Where the game looks for the title picture's files.
const dataDirectory = '/data';
const dataFiles = ['vurnu.pal', 'vurnu.kuv'];

export class Game {
  // `events`: suspended() each time the game waits (show the screen, read the transcript),
  // inputWaitBegins() when it begins to wait for input, soundStarted() when sound begins.
  static async load(events) {
    const game = new Game(events);
    const [module, ...files] = await Promise.all([
      createVurnu({ pageHost: game.host_() }),
      ...dataFiles.map(async (name) => {
        // A file the server does not have is left out: the game reports it, as it does
        // anywhere else it finds no file.
        try {
          const response = await fetch(name);
          return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
        } catch {
          return null;
        }
      }),
    ]);
    game.module = module;
    module.FS.mkdir(dataDirectory);
    dataFiles.forEach((name, i) => {
      if (files[i] !== null) module.FS.writeFile(`${dataDirectory}/${name}`, files[i]);
    });
    return game;
  }

  constructor(events) {
    this.events = events;
    this.module = null;
    this.running = false;
    this.resume = null;  // resolves the pending suspend(), when the game is suspended
    this.woken = false;  // wake() came while suspended: the game runs before anything else
    this.waitingFor = null;  // while suspended: "key" (the buffer is empty), "player", "pause"
    this.keyWaits = 0;  // how many times the game has waited for a key
    this.suspendWaiters = [];
  }

  // What the game calls (Module.pageHost).
  host_() {
    return {
      suspend: (waitingFor, timeoutMs) => this.suspend_(waitingFor, timeoutMs),
      wake: () => this.wake_(),
      soundStarted: () => this.events.soundStarted(),
      inputWaitBegins: () => this.events.inputWaitBegins(),
    };
  }

  suspend_(waitingFor, timeoutMs) {
    this.waitingFor = waitingFor;
    if (waitingFor === 'key') ++this.keyWaits;
    return new Promise((resolve) => {
      let timer = null;
      this.resume = () => {
        this.resume = null;
        this.woken = false;
        this.waitingFor = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (timeoutMs >= 0) timer = setTimeout(() => this.resume?.(), timeoutMs);
      // After the wasm stack has unwound: the page may call into the game then.
      queueMicrotask(() => this.suspended_());
    });
  }

  wake_() {
    if (this.resume === null || this.woken) return;
    this.woken = true;
    queueMicrotask(() => this.resume?.());
  }

  suspended_() {
    this.events.suspended();
    const waiters = this.suspendWaiters;
    this.suspendWaiters = [];
    for (const resolve of waiters) resolve();
  }

  // Resolves once the game, woken, has run and waits again (or has ended).
  untilSuspended() {
    if (!this.running || (this.resume !== null && !this.woken)) return Promise.resolve();
    return new Promise((resolve) => this.suspendWaiters.push(resolve));
  }

  // Plays one game to its end; resolves with its exit code.
  async run(language, sampleRateHz, keepSpeakerLog) {
    this.running = true;
    try {
      return await this.module.ccall('vurnu_run', 'number', ['string', 'number', 'number'],
                                     [language, sampleRateHz, keepSpeakerLog ? 1 : 0],
                                     { async: true });
    } finally {
      this.running = false;
      this.resume = null;
      this.woken = false;
      this.waitingFor = null;
      this.suspended_();  // nobody waits for a game that has ended
    }
  }

  // 1 Shift, 2 Ctrl, 4 Alt, 8 AltGr, 16 Num Lock.
  pressKey(code, key, modifiers) {
    this.withStrings_([code, key], (codeAt, keyAt) =>
      this.module._vurnu_press_key(codeAt, keyAt, modifiers));
  }

  typeText(text) {
    this.withStrings_([text], (textAt) => this.module._vurnu_type_text(textAt));
  }

  // Calls `call` with the strings in the module's memory (UTF-8). Not through ccall, which
  // takes any call made while the game is suspended for one that suspends itself.
  withStrings_(strings, call) {
    const m = this.module;
    const addresses = strings.map((text) => {
      const size = m.lengthBytesUTF8(text) + 1;
      const at = m._malloc(size);
      m.stringToUTF8(text, at, size);
      return at;
    });
    try {
      return call(...addresses);
    } finally {
      addresses.forEach((at) => m._free(at));
    }
  }

  requestEnd() {
    this.module._vurnu_request_end();
  }

  // The screen's changes since the last call, or null: the mode's size, its pixels (RGBA, a
  // view into the module's memory, valid until the next call into it) and the changed rows.
  takeScreen() {
    const m = this.module;
    if (m._vurnu_take_screen() === 0) return null;
    const width = m._vurnu_screen_width();
    const height = m._vurnu_screen_height();
    const rgba = new Uint8ClampedArray(m.HEAPU8.buffer, m._vurnu_screen_rgba(), width * height * 4);
    const spans = new Int32Array(m.HEAPU8.buffer, m._vurnu_screen_changed_rows(),
                                 m._vurnu_screen_row_spans() * 2);
    const rows = [];
    for (let i = 0; i < spans.length; i += 2) rows.push({ first: spans[i], count: spans[i + 1] });
    return { width, height, rgba, rows };
  }

  screenText() {
    return this.module.UTF8ToString(this.module._vurnu_screen_text());
  }

  // The rows with their colours (runs that begin with ESC and rrggbb), for the text view.
  screenStyledText() {
    return this.module.UTF8ToString(this.module._vurnu_screen_styled_text());
  }

  // The colour behind the cells' text, 0xRRGGBB.
  screenBackground() {
    return this.module._vurnu_screen_background();
  }

  // The last game's error report ("vurnu: stopped: ..."), or "".
  stopReport() {
    return this.module.UTF8ToString(this.module._vurnu_stop_report()).trim();
  }

  takeTranscript() {
    return this.module.UTF8ToString(this.module._vurnu_take_transcript());
  }

  // The window's plan for a screen of this size on a canvas of this size.
  planPresentation(sourceWidth, sourceHeight, outputWidth, outputHeight) {
    const m = this.module;
    const at = m._vurnu_plan_presentation(sourceWidth, sourceHeight, outputWidth, outputHeight);
    const [scale, intermediateWidth, intermediateHeight, x, y, width, height] =
        new Int32Array(m.HEAPU8.buffer, at, 7);
    return { scale, intermediateWidth, intermediateHeight, x, y, width, height };
  }

  // Renders up to `frames` samples; a copy of those it could render now.
  renderAudio(frames) {
    const m = this.module;
    const rendered = m._vurnu_render_audio(frames);
    return new Float32Array(m.HEAPU8.buffer, m._vurnu_audio_samples(), rendered).slice();
  }

  audioIdle() {
    return this.module._vurnu_audio_idle() !== 0;
  }

  speakerLog() {
    return this.module.UTF8ToString(this.module._vurnu_speaker_log());
  }
}
