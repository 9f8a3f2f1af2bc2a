// The game's sound output, on the audio thread: stereo frames from a ring
// buffer that the page fills with the game's mixing passes. It asks for more
// whenever what it holds and has asked for falls below its target, so the
// page never needs a timer; should the frames not come in time it fades to
// silence instead of clicking, and fades in again when they do.
'use strict';

const Capacity = 16384;  // frames, about a third of a second at 48 kHz

class GloamhallOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.passFrames = options.processorOptions.passFrames;
    this.target = 4 * this.passFrames;
    this.left = new Float32Array(Capacity);
    this.right = new Float32Array(Capacity);
    this.readAt = 0;
    this.held = 0;
    this.asked = 0;
    this.processed = 0;
    this.lastLeft = 0;  // the last frame played, held while fading out
    this.lastRight = 0;
    this.gain = 0;  // ramps towards 1 while frames come, towards 0 when they run out
    this.port.onmessage = (event) => this.take(event.data);
    this.ask();
  }

  take(samples) {
    const count = Math.min(samples.length / 2, Capacity - this.held);
    let writeAt = (this.readAt + this.held) % Capacity;
    for (let i = 0; i < count; ++i) {
      this.left[writeAt] = samples[2 * i];
      this.right[writeAt] = samples[2 * i + 1];
      writeAt = (writeAt + 1) % Capacity;
    }
    this.held += count;
    this.asked = Math.max(0, this.asked - samples.length / 2);
  }

  ask() {
    const short = this.target - this.held - this.asked;
    if (short < this.passFrames)
      return;
    const asked = Math.ceil(short / this.passFrames) * this.passFrames;
    this.asked += asked;
    this.port.postMessage({ asked, processed: this.processed });
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const step = 1 / 256;
    let lastLeft = this.lastLeft, lastRight = this.lastRight;
    for (let i = 0; i < left.length; ++i) {
      if (this.held > 0) {
        lastLeft = this.left[this.readAt];
        lastRight = this.right[this.readAt];
        this.readAt = (this.readAt + 1) % Capacity;
        --this.held;
        this.gain = Math.min(1, this.gain + step);
      } else {
        this.gain = Math.max(0, this.gain - step);
      }
      left[i] = lastLeft * this.gain;
      right[i] = lastRight * this.gain;
    }
    this.lastLeft = lastLeft;
    this.lastRight = lastRight;
    ++this.processed;
    this.ask();
    return true;
  }
}

registerProcessor('gloamhall-output', GloamhallOutput);
