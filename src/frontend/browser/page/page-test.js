// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's tests and benchmarks read (with ?test in the address): at every wait for
// input the mode's pixels (their SHA-256, and the pixels themselves on request), the audio
// context's state, and at the end the exit code, the speaker log and the live region's text;
// the times keys went down and changes were drawn. Nothing of this runs in a normal visit.

async function sha256Hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

export class PageTest {
  constructor({ screen, audio, game, transcriptRegion }) {
    this.screen = screen;
    this.audio = audio;
    this.game = game;
    this.transcriptRegion = transcriptRegion;
    this.waits = [];     // one per wait for input: { width, height, sha256, audio }
    this.pending = [];   // their digests, still being computed
    this.audioStates = [];  // the audio context's states while the game waited, as they changed
    this.ended = null;   // { exitCode, speakerLog, transcript } once a game has ended
    this.loadedAt = performance.now();  // the game's module is loaded, the page waits to start
    this.keyDownTimes = [];  // performance.now() of each key the game was given
    this.presentTimes = [];  // ... of each change drawn into the canvas
    this.frameTimes = [];    // ... of the animation frame after each of them
    window.vurnuTest = this;
  }

  inputWaitBegins() {
    const canvas = this.screen.pixelCanvas();
    const { width, height } = canvas;
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const wait = { width, height, sha256: null, audio: this.audio.state(), pixels };
    this.waits.push(wait);
    this.pending.push(sha256Hex(pixels).then((hex) => { wait.sha256 = hex; }));
  }

  keyDown() {
    this.keyDownTimes.push(performance.now());
  }

  presented() {
    this.presentTimes.push(performance.now());
    requestAnimationFrame(() => this.frameTimes.push(performance.now()));
  }

  // Each time the game waits (for input, for its music, for a pause).
  suspended() {
    const state = this.audio.state();
    if (this.audioStates.at(-1) !== state) this.audioStates.push(state);
  }

  async gameEnded(exitCode) {
    await Promise.all(this.pending);
    this.ended = {
      exitCode,
      speakerLog: this.game.speakerLog(),
      transcript: Array.from(this.transcriptRegion.children, (p) => p.textContent).join(''),
    };
  }

  // Where a key script would type its next line: the game waits for a key with the buffer
  // empty, nothing sounds, and it has waited for a key more often than `afterKeyWaits` times.
  // The count of key waits then, else false.
  readyForKeys(afterKeyWaits) {
    const ready = this.game.running && this.game.waitingFor === 'key' &&
                  this.game.keyWaits > afterKeyWaits && this.game.audioIdle();
    return ready ? this.game.keyWaits : false;
  }

  // The waits so far without their pixels (small enough for the DevTools protocol).
  summary() {
    return this.waits.map(({ width, height, sha256, audio }) => ({ width, height, sha256, audio }));
  }

  // One wait's pixels as base64 RGBA, for a test that found a difference.
  pixelsOf(index) {
    const bytes = this.waits[index].pixels;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }
}
