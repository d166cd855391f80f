// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker through Web Audio. The audio output (speaker-worklet.js) asks for samples a few
// milliseconds ahead and the game renders them, advancing its clock as far as they need; a tick
// that wakes the game stops the rendering until the game waits again, so it runs before the
// clock goes on. Once nothing has sounded for a second the audio context is suspended, so an
// idle page costs nothing, and sound starting in the game resumes it.
//
// Without Web Audio the same rendering runs on a timer and its samples are dropped: the game's
// clock still keeps time. The volume and muting are a gain after the output: the game renders
// and keeps its time the same either way.

// How long the context plays on after the game's sound has gone idle (the fade's tail).
const suspendAfterIdleMs = 250;
const timerStepMs = 10;

export class PageAudio {
  constructor(game) {
    this.game = game;
    this.context = null;
    this.node = null;
    this.timer = null;
    this.filling = false;
    this.asked = [];  // requests from the output while a fill runs
    this.idleSince = null;
    this.gain = null;
    this.volume = 1;  // 0 to 1
    this.muted = false;
  }

  // The loudness the player chose; heard from the next sample on.
  setVolume(volume, muted) {
    this.volume = volume;
    this.muted = muted;
    if (this.gain !== null) this.gain.gain.value = this.heardGain_();
  }

  heardGain_() {
    // Perceived loudness grows about with the square of the gain.
    return this.muted ? 0 : this.volume * this.volume;
  }

  // On the page's first key or click, when the browser lets sound start. The sample rate.
  async start() {
    if (this.context !== null) return this.context.sampleRate;
    try {
      this.context = new AudioContext({ latencyHint: 'interactive' });
      await this.context.audioWorklet.addModule('speaker-worklet.js');
      this.node = new AudioWorkletNode(this.context, 'vurnu-speaker',
                                       { numberOfInputs: 0, outputChannelCount: [1] });
      this.node.port.onmessage = ({ data }) => this.ask_(data.frames);
      this.gain = new GainNode(this.context, { gain: this.heardGain_() });
      this.node.connect(this.gain).connect(this.context.destination);
      await this.context.suspend();  // until the game's sound starts
      return this.context.sampleRate;
    } catch (error) {
      console.warn(`vurnu: no Web Audio, playing without sound (${error})`);
      this.context = null;
      this.node = null;
      this.gain = null;
      return 48000;
    }
  }

  // Audio context state, for the page's tests: running, suspended, or none.
  state() {
    return this.context === null ? 'none' : this.context.state;
  }

  // The game began to sound: the output plays again.
  soundStarted() {
    this.idleSince = null;
    if (this.context === null) {
      this.startTimer_();
    } else if (this.context.state !== 'running') {
      this.context.resume();
    }
  }

  // A game has ended: its sound is over.
  stop() {
    this.stopTimer_();
    if (this.context !== null && this.context.state === 'running') this.context.suspend();
  }

  ask_(frames) {
    this.asked.push(frames);
    if (!this.filling) this.fill_();
  }

  async fill_() {
    this.filling = true;
    while (this.asked.length > 0) {
      const frames = this.asked.shift();
      const samples = await this.render_(frames);
      this.node.port.postMessage({ asked: frames, samples }, [samples.buffer]);
    }
    this.filling = false;
    this.suspendWhenIdle_();
  }

  // Up to `frames` samples, letting the game run whenever a tick wakes it.
  async render_(frames) {
    const pieces = [];
    let total = 0;
    while (total < frames && this.game.running) {
      const piece = this.game.renderAudio(frames - total);
      pieces.push(piece);
      total += piece.length;
      if (total < frames) {
        if (!this.game.woken) break;  // idle: the output fills the rest with silence
        await this.game.untilSuspended();
      }
    }
    const samples = new Float32Array(total);
    let at = 0;
    for (const piece of pieces) {
      samples.set(piece, at);
      at += piece.length;
    }
    return samples;
  }

  suspendWhenIdle_() {
    if (!this.game.running || !this.game.audioIdle()) {
      this.idleSince = null;
      return;
    }
    const now = performance.now();
    if (this.idleSince === null) this.idleSince = now;
    if (now - this.idleSince >= suspendAfterIdleMs && this.context.state === 'running') {
      this.context.suspend();
    }
  }

  // Without Web Audio: the game's clock on a timer.
  startTimer_() {
    if (this.timer !== null) return;
    let last = performance.now();
    this.timer = setInterval(async () => {
      if (this.filling) return;
      this.filling = true;
      const now = performance.now();
      const frames = Math.round(((now - last) / 1000) * 48000);
      last = now;
      await this.render_(frames);
      this.filling = false;
      if (!this.game.running || this.game.audioIdle()) this.stopTimer_();
    }, timerStepMs);
  }

  stopTimer_() {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }
}
