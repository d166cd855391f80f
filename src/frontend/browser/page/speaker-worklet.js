// SPDX-License-Identifier: GPL-2.0-or-later
// The page's audio output: plays the samples the page renders for it, and asks for more a few
// milliseconds ahead, so the page's clock runs as fast as the sound is heard (the page's audio
// owns the player clock while sound plays, as an audio device does elsewhere).

// Ask for more once less than this is buffered or asked for, up to twice as much.
const lowFrames = 1024;

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.offset = 0;  // into chunks[0]
    this.buffered = 0;
    this.asked = 0;
    this.port.onmessage = ({ data }) => {
      this.asked -= data.asked;
      if (data.samples.length > 0) {
        this.chunks.push(data.samples);
        this.buffered += data.samples.length;
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let written = 0;
    while (written < out.length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const count = Math.min(out.length - written, chunk.length - this.offset);
      out.set(chunk.subarray(this.offset, this.offset + count), written);
      written += count;
      this.offset += count;
      this.buffered -= count;
      if (this.offset === chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, written);
    if (this.buffered + this.asked < lowFrames) {
      const frames = 2 * lowFrames - this.buffered - this.asked;
      this.asked += frames;
      this.port.postMessage({ frames });
    }
    return true;
  }
}

registerProcessor('vurnu-speaker', SpeakerProcessor);
