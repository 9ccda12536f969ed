// Runs and figures off the page's thread: the settings arrive with each
// request, the files once each, written to the module's file system.
importScripts('engine.js', 'bridge.js');

let engine;
let api;
let ready;

const path = (id) => '/f/' + id;

// Puts the settings on the engine; the refusal of the first setting it
// refuses, or null.
function configure(s) {
  api.reset();
  let refusal = null;
  if (s.mode === 'letters') {
    refusal = api.setPattern(s.pattern);
  } else if (s.mode === 'pieces') {
    refusal = api.setPieces(path(s.pieces), s.perNick, s.separator);
  } else {
    for (const id of s.like) {
      refusal = refusal || api.addExamples(path(id));
    }
    refusal = refusal || api.setLike(s.order, s.minLength, s.maxLength, s.allowExamples);
  }
  if (refusal) return refusal;
  for (const id of s.rules) api.addRules(path(id));
  for (const id of s.taken) {
    refusal = api.addTaken(path(id));
    if (refusal) return refusal;
  }
  api.setChecks(s.unique, s.singleScript, s.capitalize, s.russianSpelling, s.ignoreCase, s.pronounceable);
  api.setCount(s.count);
  return null;
}

function handle(msg) {
  if (msg.type === 'file') {
    engine.FS.writeFile(path(msg.id), msg.bytes);
  } else if (msg.type === 'run') {
    const refusal = configure(msg.settings);
    const result = refusal ? { outcome: 'refused', ...refusal } : api.run(msg.seed);
    postMessage({ type: 'done', id: msg.id, result });
  } else if (msg.type === 'figures') {
    const refusal = configure(msg.settings);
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
