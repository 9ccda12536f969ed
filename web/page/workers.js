// The engine's workers: one makes the nicks, one works out the figures, so
// that neither waits for the other and the page never waits for either. A
// stopped run ends its worker; a new one starts from the module compiled
// once.

export class EngineWorker {
  constructor(compiled, files, onMessage) {
    this.compiled = compiled;
    this.files = files;
    this.onMessage = onMessage;
    this.start();
  }

  start() {
    this.worker = new Worker('worker.js', { type: 'module' });
    this.sent = new Set();
    this.worker.onmessage = (event) => this.onMessage(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.onMessage({ type: 'failed', text: event.message || 'ошибка в обработчике' });
    };
    this.worker.postMessage({ type: 'init', module: this.compiled });
  }

  restart() {
    this.worker.terminate();
    this.start();
  }

  // Sends the files the settings name that the worker does not have yet,
  // then the request.
  send(request, ids) {
    for (const id of ids) {
      if (this.sent.has(id)) continue;
      this.worker.postMessage({ type: 'file', id, bytes: this.files.bytes(id) });
      this.sent.add(id);
    }
    this.worker.postMessage(request);
  }
}

// The ids of the files the settings use.
export function filesOf(s) {
  const ids = [...s.rules, ...s.taken];
  if (s.mode === 'pieces') ids.push(s.pieces);
  if (s.mode === 'like') ids.push(...s.like);
  return ids;
}
