// Runs and figures off the page's thread: the settings arrive with each
// request, the files once each, written to the module's file system. A
// module worker: what it uses it imports.
import { engineBridge, startEngine } from './bridge.js';

let engine;
let api;
let ready;

// Configuring reads the files and builds the model of examples; the same
// settings again (the seed aside), with no file written since, need neither.
let configured = null;
let refusalOf = null;

function configure(settings, onModel) {
  const key = JSON.stringify({ ...settings, seed: null, newSeed: null });
  if (key !== configured) {
    if (settings.mode === 'like') onModel();
    refusalOf = api.configure(settings);
    configured = key;
  }
  return refusalOf;
}

function handle(msg) {
  if (msg.type === 'file') {
    engine.FS.writeFile('/f/' + msg.id, msg.bytes);  // the file the engine knows by its id
    configured = null;
  } else if (msg.type === 'run') {
    // Reading the examples and building their model is most of a long start.
    const refusal = configure(msg.settings, () => postMessage({ type: 'stage', stage: 'model' }));
    const result = refusal ? { outcome: 'refused', ...refusal } : api.run(msg.seed);
    postMessage({ type: 'done', id: msg.id, result });
  } else if (msg.type === 'facts') {
    postMessage({ type: 'facts', file: msg.file, facts: api.fileFacts('/f/' + msg.file) });
  } else if (msg.type === 'figures') {
    const refusal = configure(msg.settings, () => {});
    postMessage({ type: 'figures', id: msg.id, refusal, figures: refusal ? null : api.figures() });
  }
}

self.onmessage = (event) => {
  const msg = event.data;
  if (msg.type === 'init') {
    ready = startEngine(msg.module, (bytes, ends, made) => {
      postMessage({ type: 'nicks', bytes, ends, made }, [bytes.buffer, ends.buffer]);
    }).then((m) => {
      engine = m;
      api = engineBridge(m);
      engine.FS.mkdir('/f');
      postMessage({ type: 'ready' });
    });
    return;
  }
  ready.then(() => {
    try {
      handle(msg);
    } catch (error) {
      postMessage({ type: 'failed', id: msg.id, text: String(error && error.message || error) });
    }
  });
};
