// The page's settings as one plain object: kept in the browser between
// visits, and carried by a link in the address's fragment. Files are named
// by their ids (see files.js); a link carries the starter files, and of a
// file from disk only its name and fingerprint, for the recipient to choose it.

const KEY = 'klichkoplet.settings';

// The checks' on-off controls as the page's markup declares them: each names
// the engine's setting (data-switch) and its key in a link (data-link), and
// is ticked by default when the markup ticks it.
function switches() {
  return [...document.querySelectorAll('input[data-switch]')]
    .map((e) => ({ name: e.dataset.switch, link: e.dataset.link, on: e.defaultChecked }));
}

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
    ...Object.fromEntries(switches().map(({ name, on }) => [name, on])),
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
  for (const { name, link } of switches()) {
    if (s[name]) p.set(link, 1);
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
  for (const { name, link } of switches()) s[name] = p.has(link);
  s.count = number('n', s.count);
  s.seed = p.get('s') || '';
  s.newSeed = !s.seed;
  return s;
}
