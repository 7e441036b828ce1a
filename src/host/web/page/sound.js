// The magazine's sound on the audio thread: chunks of interleaved samples
// from the page, played in order. Running dry while the player is open,
// once its sound has begun, is a glitch: counted, and reported with the
// frames played since the player opened (`generation` tells opens apart).
// Each report wakes the page, so they are rare: the page reckons the frames
// played since a report from its clock, which is right while the sound
// plays on. A report goes out at once when that stops being so: at the
// first frames played after an open, and when the chunks run dry. After a
// close, what is left plays out, and a report says when silence has played
// long enough for all that went to the device before it to be heard, so
// that the page may stop the graph.
const kReportBlocks = 64; // 186 ms at 44,100 Hz
const kSilentBlocks = Math.ceil((0.25 * sampleRate) / 128);
class MagazineSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.offset = 0; // frames of chunks[0] already played
    this.channels = 2;
    this.open = false;
    this.generation = 0;
    this.played = 0;
    this.glitches = 0;
    this.sinceReport = 0;
    this.dry = true;
    this.silentBlocks = kSilentBlocks;
    this.port.onmessage = ({ data }) => {
      if (data.generation !== undefined) {
        ({ open: this.open, channels: this.channels, generation: this.generation } = data);
        // What is left at a close plays out: the end of the music's fade.
        if (this.open) {
          this.chunks = [];
          this.offset = 0;
        }
        this.played = 0;
        this.silentBlocks = 0;
      } else if (this.open) {
        this.chunks.push(data);
      }
    };
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    let frame = 0;
    while (frame < left.length && this.chunks.length) {
      const chunk = this.chunks[0];
      const frames = chunk.length / this.channels;
      for (; frame < left.length && this.offset < frames; ++frame, ++this.offset) {
        const at = this.offset * this.channels;
        left[frame] = chunk[at];
        right[frame] = chunk[at + this.channels - 1];
      }
      if (this.offset === frames) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    let reportNow = this.played === 0 && frame > 0;
    if (frame < left.length) {
      left.fill(0, frame);
      right.fill(0, frame);
      if (this.open && this.played > 0) this.glitches++;
      reportNow ||= !this.dry;
    }
    this.dry = frame < left.length;
    this.played += frame;
    let silent = false;
    if (!this.open && this.silentBlocks < kSilentBlocks) {
      this.silentBlocks = frame > 0 ? 0 : this.silentBlocks + 1;
      silent = this.silentBlocks === kSilentBlocks;
    }
    if (reportNow || silent || ++this.sinceReport === kReportBlocks) {
      this.sinceReport = 0;
      // `frame`: the context's frame at the end of this block.
      this.port.postMessage({
        generation: this.generation, played: this.played, glitches: this.glitches, frame: currentFrame + left.length,
        silent,
      });
    }
    return true;
  }
}

registerProcessor('magazine-sound', MagazineSound);
