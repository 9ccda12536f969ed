// The page's settings as one plain object: kept in the browser between
// visits, and carried by a link in the address's fragment. Files are named
// by their ids (see files.js); a link carries the starter files, and of a
// file from disk only its name and fingerprint, for the recipient to choose it.

const KEY = 'klichkoplet.settings';

export function defaults() {
  return {
    mode: 'letters',
    pattern: 'CVCVCV',
    pieces: 'starter-syllables-ru.txt',
    perNick: 3,
    separator: '',
    like: ['starter-names.txt'],
    order: 0,  // chosen by the examples
    minLength: null,
    maxLength: null,
    allowExamples: false,
    rules: [],
    taken: [],
    unique: false,
    singleScript: false,
    russianSpelling: false,
    pronounceable: true,  // a newcomer's first nicks can be said
    ignoreCase: false,
    capitalize: false,
    count: 100,
    seed: '',
    newSeed: true,
  };
}

export function load() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEY) || 'null');
    return kept ? { ...defaults(), ...kept } : defaults();
  } catch {
    return defaults();
  }
}

export function save(settings) {
  try {
    localStorage.setItem(KEY, JSON.stringify(settings));
  } catch {
    // A browser that keeps nothing still makes nicks.
  }
}

export function forget() {
  try {
    localStorage.removeItem(KEY);
  } catch {
    // nothing kept
  }
}

const isStarter = (id) => id.startsWith('starter-');
const isCarried = (id) => isStarter(id) || id.startsWith('want:');

// The fragment that reproduces a run: every setting, the seed fixed.
// carried(id) is what stands in a link for a file.
export function toFragment(s, seed, carried = (id) => id) {
  s = { ...s, pieces: carried(s.pieces), like: s.like.map(carried), rules: s.rules.map(carried), taken: s.taken.map(carried) };
  const p = new URLSearchParams();
  p.set('m', s.mode);
  if (s.mode === 'letters') p.set('p', s.pattern);
  if (s.mode === 'pieces') {
    if (isCarried(s.pieces)) p.set('f', s.pieces);
    p.set('k', s.perNick);
    if (s.separator) p.set('sep', s.separator);
  }
  if (s.mode === 'like') {
    p.set('f', s.like.filter(isCarried).join(','));
    p.set('o', s.order);
    if (s.minLength) p.set('min', s.minLength);
    if (s.maxLength) p.set('max', s.maxLength);
    if (s.allowExamples) p.set('ax', 1);
  }
  const rules = s.rules.filter(isCarried);
  if (rules.length) p.set('r', rules.join(','));
  const taken = s.taken.filter(isCarried);
  if (taken.length) p.set('t', taken.join(','));
  for (const [key, on] of [['u', s.unique], ['ss', s.singleScript], ['ru', s.russianSpelling],
    ['pr', s.pronounceable],
    ['ic', s.ignoreCase], ['cap', s.capitalize]]) {
    if (on) p.set(key, 1);
  }
  p.set('n', s.count);
  p.set('s', seed);
  return '#' + p.toString();
}

// The settings a fragment gives, or null when it gives none.
export function fromFragment(hash) {
  const p = new URLSearchParams(hash.replace(/^#/, ''));
  if (!p.has('m')) return null;
  const s = defaults();
  const number = (key, fallback) => (p.has(key) ? Number(p.get(key)) : fallback);
  const list = (key) => (p.get(key) || '').split(',').filter((id) => isCarried(id));
  s.mode = ['letters', 'pieces', 'like'].includes(p.get('m')) ? p.get('m') : 'letters';
  if (p.has('p')) s.pattern = p.get('p');
  if (s.mode === 'pieces' && list('f').length) s.pieces = list('f')[0];
  if (s.mode === 'like' && list('f').length) s.like = list('f');
  s.perNick = number('k', s.perNick);
  s.separator = p.get('sep') || '';
  s.order = number('o', s.order);
  s.minLength = number('min', null);
  s.maxLength = number('max', null);
  s.allowExamples = p.has('ax');
  s.rules = list('r');
  s.taken = list('t');
  s.unique = p.has('u');
  s.singleScript = p.has('ss');
  s.russianSpelling = p.has('ru');
  s.pronounceable = p.has('pr');
  s.ignoreCase = p.has('ic');
  s.capitalize = p.has('cap');
  s.count = number('n', s.count);
  s.seed = p.get('s') || '';
  s.newSeed = !s.seed;
  return s;
}
