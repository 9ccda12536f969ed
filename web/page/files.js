// The files the settings name: starter files fetched from the site, and
// files chosen from disk, kept in the browser (IndexedDB) so that the
// settings still find them on the next visit. A file is known by an id that
// the workers' file systems use as its name.

const DB = 'klichkoplet';
const STORE = 'files';

function openDb() {
  return new Promise((resolve) => {
    if (!self.indexedDB) return resolve(null);
    const request = indexedDB.open(DB, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
}

function transact(db, mode, work) {
  return new Promise((resolve) => {
    if (!db) return resolve(undefined);
    const tx = db.transaction(STORE, mode);
    const request = work(tx.objectStore(STORE));
    tx.oncomplete = () => resolve(request && request.result);
    tx.onerror = tx.onabort = () => resolve(undefined);
  });
}

// Why bytes cannot be a text file of lines, in a sentence, or "".
// With `lines` (pieces and examples, whose lines become nicks) a control
// character refuses the file too, as the engine would: the page says so
// before the engine is asked.
export function textProblem(name, bytes, lines = false) {
  if (bytes.length === 0) return `Файл «${name}» пуст.`;
  // UTF-16 with a byte order mark holds NUL bytes as text: the engine reads it.
  if ((bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff)) return '';
  const head = bytes.subarray(0, 65536);
  let controls = 0;
  for (const b of head) {
    if (b === 0) {
      return `Файл «${name}» не похож на текст: в нём есть нулевые байты. ` +
        'Нужен текстовый файл в UTF-8 или Windows-1251, по строке на кусочек.';
    }
    if (b < 32 && b !== 9 && b !== 10 && b !== 13 && b !== 12 && b !== 26) controls++;
  }
  if (controls * 10 > head.length) {
    return `Файл «${name}» не похож на текст: в нём много управляющих символов.`;
  }
  const line = lines ? controlLine(bytes) : 0;
  return line ? `Файл «${name}», строка ${line}: управляющий символ. Уберите его из файла.` : '';
}

// The first line of a text with a control character (below 32 but the line
// ends, or 127), or 0; byte 26 ends the text.
function controlLine(bytes) {
  let line = 1;
  for (let i = 0; i < bytes.length; i++) {
    const b = bytes[i];
    if (b === 26) return 0;
    if (b === 10 || (b === 13 && bytes[i + 1] !== 10)) line++;
    else if (b !== 13 && (b < 32 || b === 127)) return line;
  }
  return 0;
}

// A short fingerprint of a file's bytes (32-bit FNV-1a, in hex): enough to
// tell a recipient of a link that the file chosen is not the sender's.
export function fingerprint(bytes) {
  let h = 0x811c9dc5;
  for (const b of bytes) h = Math.imul(h ^ b, 0x01000193) >>> 0;
  return h.toString(16).padStart(8, '0');
}

// A file a link names but the recipient has not chosen yet, as the id that
// stands in its place: "want:<fingerprint>:<name>".
export function wantedId(hash, name) {
  return `want:${hash}:${encodeURIComponent(name)}`;
}

export function wanted(id) {
  const m = /^want:([0-9a-f]{8}):(.*)$/.exec(id);
  if (!m) return null;
  try {
    return { hash: m[1], name: decodeURIComponent(m[2]) };
  } catch {
    return { hash: m[1], name: m[2] };
  }
}

// A file refused when chosen stands as "refused:<n>:<name>" until another is
// chosen, and a file chosen but not read yet as "reading:<n>:<name>".
export const isPlaceholder = (id) => id.startsWith('want:') || id.startsWith('refused:') || id.startsWith('reading:');

let placeholders = 0;
export function placeholderId(kind, name) {
  return `${kind}:${(placeholders++).toString(36)}:${encodeURIComponent(name)}`;
}

export class FileStore {
  constructor() {
    this.files = new Map(); // id -> { name, bytes }
    this.read = new Map(); // id -> how the engine read it: { encoding, lines, unmapped }
    this.db = openDb();
    this.next = Date.now();
    this.storing = new Set(); // ids being written to the browser's store
  }

  name(id) {
    const file = this.files.get(id);
    if (file) return file.name;
    if (wanted(id)) return wanted(id).name;
    if (id.startsWith('refused:') || id.startsWith('reading:')) return decodeURIComponent(id.split(':')[2]);
    return id.startsWith('starter-') ? id.slice(8) : id;
  }

  hash(id) {
    const file = this.files.get(id);
    if (!file) return '';
    file.hash ||= fingerprint(file.bytes);
    return file.hash;
  }

  // The id that stands in a link for a file from disk.
  carried(id) {
    return id.startsWith('disk-') && this.files.has(id) ? wantedId(this.hash(id), this.name(id)) : id;
  }

  // The starter file's id, fetched when first needed.
  async starter(name) {
    const id = 'starter-' + name;
    if (!this.files.has(id)) {
      const response = await fetch('starters/' + encodeURIComponent(name));
      if (!response.ok) throw new Error(`Не удалось загрузить «${name}».`);
      this.files.set(id, { name, bytes: new Uint8Array(await response.arrayBuffer()) });
    }
    return id;
  }

  // A file from disk: its id, or throws the sentence that says why not.
  async add(file, lines = false) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const problem = textProblem(file.name, bytes, lines);
    if (problem) throw new Error(problem);
    const id = 'disk-' + (this.next++).toString(36);
    this.files.set(id, { name: file.name, bytes });
    // Kept for the next visit in the background: the file is in use at once.
    this.storing.add(id);
    this.db.then((db) => transact(db, 'readwrite', (s) => s.put({ name: file.name, bytes }, id)))
      .finally(() => this.storing.delete(id));
    return id;
  }

  // Whether the file with this id is at hand, reading it from the browser's
  // store or the site when it is not in memory yet.
  async has(id) {
    if (this.files.has(id)) return true;
    if (id.startsWith('starter-')) {
      try {
        await this.starter(id.slice(8));
        return true;
      } catch {
        return false;
      }
    }
    const kept = await transact(await this.db, 'readonly', (s) => s.get(id));
    if (kept) this.files.set(id, kept);
    return Boolean(kept);
  }

  // Forgets the files from disk that none of the ids still names.
  async keepOnly(ids) {
    const wanted = new Set(ids);
    const db = await this.db;
    const keys = (await transact(db, 'readonly', (s) => s.getAllKeys())) || [];
    for (const key of keys) {
      if (!wanted.has(key) && !this.storing.has(key)) await transact(db, 'readwrite', (s) => s.delete(key));
    }
  }

  bytes(id) {
    return this.files.get(id).bytes;
  }
}
