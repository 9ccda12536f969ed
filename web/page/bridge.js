// Calls into the engine module (web/Engine.cpp) with texts in and out as
// UTF-8 in the module's memory. Imported by the page and by its workers.
import createEngine from './engine.js';

export function engineBridge(m) {
  function withTexts(texts, call) {
    const pointers = texts.map((text) => {
      const size = m.lengthBytesUTF8(text) + 1;
      const p = m._malloc(size);
      m.stringToUTF8(text, p, size);
      return p;
    });
    try {
      return call(...pointers);
    } finally {
      pointers.forEach((p) => m._free(p));
    }
  }
  // An answer in JSON, or null for "".
  const json = (pointer) => {
    const text = m.UTF8ToString(pointer);
    return text ? JSON.parse(text) : null;
  };
  return {
    // The settings object as it is; the engine reads what it needs.
    configure: (settings) => withTexts([JSON.stringify(settings)], (p) => json(m._page_configure(p))),
    run: (seed) => json(m._page_run(seed)),
    figures: () => json(m._page_figures()),
    fileFacts: (path) => withTexts([path], (p) => json(m._page_file_facts(p))),
    parsePattern: (text) => withTexts([text], (p) => json(m._page_parse_pattern(p))),
    // "" when a fixed character has no Windows-1251 form.
    patternText(rows, fixed) {
      const n = rows.length;
      const r = m._malloc(n || 1);
      const f = m._malloc(4 * (n || 1));
      m.HEAPU8.set(rows, r);
      m.HEAPU32.set(fixed, f >> 2);
      try {
        return m.UTF8ToString(m._page_pattern_text(r, f, n));
      } finally {
        m._free(r);
        m._free(f);
      }
    },
    unicodeTable: () => m.HEAPU32.slice(m._page_unicode_table() >> 2, (m._page_unicode_table() >> 2) + 256),
  };
}

// Instantiates the engine from a compiled module; onNicks receives the
// batches of a run.
export function startEngine(compiled, onNicks) {
  return createEngine({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
      return {};
    },
    onNicks: onNicks || (() => {}),
  });
}
