// A silent stand-in for the browser's Web Audio under node: SDL opens its browser audio driver
// on it (no thread, as in the page), so SDL_mixer decodes to the page's own output format.
if (typeof navigator === 'undefined') globalThis.navigator = { userAgent: 'node' };
// The driver arms its resume-on-first-tap listeners on the page.
if (typeof document === 'undefined') {
  globalThis.document = { addEventListener() {}, getElementById() { return null; } };
}
globalThis.AudioContext = class {
  constructor() {
    this.sampleRate = 48000;
    this.state = 'running';
    this.currentTime = 0;
    this.destination = {};
  }
  resume() { return Promise.resolve(); }
  suspend() { return Promise.resolve(); }
  close() { return Promise.resolve(); }
  createScriptProcessor() { return { connect() {}, disconnect() {} }; }
};
