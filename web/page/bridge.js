// Calls into the engine module (web/Engine.cpp) with texts in and out as
// UTF-8 in the module's memory. Loaded by the page and by its workers.
self.engineBridge = function (m) {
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
    reset: () => m._page_reset(),
    setPattern: (pattern) => withTexts([pattern], (p) => json(m._page_set_pattern(p))),
    setPieces: (path, perNick, separator) =>
      withTexts([path, separator], (p, s) => json(m._page_set_pieces(p, perNick, s))),
    addExamples: (path) => withTexts([path], (p) => json(m._page_add_examples(p))),
    setLike: (order, minLength, maxLength, allowExamples) =>
      json(m._page_set_like(order, minLength || 0, maxLength || 0, allowExamples ? 1 : 0)),
    addRules: (path) => withTexts([path], (p) => json(m._page_add_rules(p))),
    addTaken: (path) => withTexts([path], (p) => json(m._page_add_taken(p))),
    setChecks: (unique, singleScript, capitalize, russianSpelling, ignoreCase, pronounceable) =>
      m._page_set_checks(unique ? 1 : 0, singleScript ? 1 : 0, capitalize ? 1 : 0, russianSpelling ? 1 : 0,
        ignoreCase ? 1 : 0, pronounceable ? 1 : 0),
    setCount: (count) => m._page_set_count(count),
    run: (seed) => json(m._page_run(seed)),
    figures: () => json(m._page_figures()),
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
};

// Instantiates the engine from a compiled module; onNicks receives the
// batches of a run.
self.startEngine = function (compiled, onNicks) {
  return createEngine({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
      return {};
    },
    onNicks: onNicks || (() => {}),
  });
};
