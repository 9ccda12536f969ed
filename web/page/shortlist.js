// The nicks a player keeps: starred in the list, kept in the browser's
// storage across visits and runs, copied, downloaded, cleared, and shared as
// a link that shows them on the recipient's page without touching the
// recipient's own.
import { counted, grouped } from './figures.js';

const KEY = 'klichkoplet.shortlist';
export const MAX_KEPT = 1000;
// A nick is at most 32 characters; a link's longer lines are no nicks.
const MAX_NICK = 64;

const nicksWord = (n) => counted(n, 'ник', 'ника', 'ников');

// The nicks a link's fragment carries ("#fav=..."), or null when it carries none.
export function sharedOf(hash) {
  const p = new URLSearchParams(hash.replace(/^#/, ''));
  if (!p.has('fav')) return null;
  const seen = new Set();
  for (const line of p.get('fav').split('\n')) {
    // eslint-disable-next-line no-control-regex
    const nick = line.replace(/[\u0000-\u001f\u007f]/g, '');
    if (nick && [...nick].length <= MAX_NICK && seen.size < MAX_KEPT) seen.add(nick);
  }
  return [...seen];
}

export function fragmentOf(nicks) {
  return '#' + new URLSearchParams({ fav: nicks.join('\n') }).toString();
}

// A file of nicks: UTF-8 with LF, or Windows-1251 with CR LF (a character
// Windows-1251 lacks as "?"), a line end after every nick, as the list's own
// download gives them.
export function fileOf(nicks, encoding, unicode) {
  if (encoding !== 'cp1251') return new Blob([nicks.map((n) => n + '\n').join('')], { type: 'text/plain;charset=utf-8' });
  const byteOf = new Map(Array.from(unicode, (c, b) => [c, b]));
  const bytes = [];
  for (const nick of nicks) {
    for (const c of nick) bytes.push(byteOf.get(c.codePointAt(0)) ?? 0x3f);
    bytes.push(13, 10);
  }
  return new Blob([Uint8Array.from(bytes)], { type: 'text/plain;charset=windows-1251' });
}

// The kept nicks, in the order they were starred.
export class Shortlist {
  constructor(onChange) {
    this.onChange = onChange;
    this.nicks = this.load();
    this.set = new Set(this.nicks);
    // Another tab of the page changed it: this one follows.
    addEventListener('storage', (event) => {
      if (event.key !== KEY) return;
      this.nicks = this.load();
      this.set = new Set(this.nicks);
      this.onChange();
    });
  }

  load() {
    try {
      const kept = JSON.parse(localStorage.getItem(KEY) || '[]');
      return Array.isArray(kept) ? kept.filter((n) => typeof n === 'string').slice(0, MAX_KEPT) : [];
    } catch {
      return [];
    }
  }

  // Whether the browser kept the list.
  save() {
    try {
      if (this.nicks.length) localStorage.setItem(KEY, JSON.stringify(this.nicks));
      else localStorage.removeItem(KEY);
      return true;
    } catch {
      return false;
    }
  }

  has(nick) {
    return this.set.has(nick);
  }

  get count() {
    return this.nicks.length;
  }

  // Adds the nicks not kept yet, as many as fit: how many were added.
  add(nicks) {
    let added = 0;
    for (const nick of nicks) {
      if (this.set.has(nick) || this.nicks.length >= MAX_KEPT) continue;
      this.nicks.push(nick);
      this.set.add(nick);
      added++;
    }
    return added;
  }

  remove(nick) {
    this.nicks = this.nicks.filter((n) => n !== nick);
    this.set.delete(nick);
  }

  replace(nicks) {
    this.nicks = [...nicks];
    this.set = new Set(nicks);
  }
}

// Sentences about the shortlist, for the notes beside its controls.
export const words = {
  starred: (nick, n) => `«${nick}» в избранном: ${grouped(n)} из ${grouped(MAX_KEPT)}.`,
  unstarred: (nick) => `«${nick}» убран из избранного.`,
  full: () => `В избранном уже ${nicksWord(MAX_KEPT)}, больше не поместится: уберите лишние.`,
  unsaved: () => 'Браузер не даёт сохранить избранное: после перезагрузки его не будет.',
  copied: (n) => `Скопировано из избранного: ${nicksWord(n)}, по нику в строке.`,
  downloaded: (n, name) => `Избранное сохраняется в файл ${name}: ${nicksWord(n)}.`,
  linked: (n) => `Ссылка на избранное скопирована: ${nicksWord(n)}. Кто её откроет, увидит их рядом со своим избранным.`,
  cleared: (n) => `Избранное очищено: убрано ${nicksWord(n)}.`,
  restored: (n) => `Избранное возвращено: ${nicksWord(n)}.`,
  shared: (n) => `По ссылке пришло ${nicksWord(n)}. Ваше избранное не тронуто.`,
  adopted: (added, left) => `В избранное добавлено: ${nicksWord(added)}.` +
    (left ? ` Не поместилось: ${grouped(left)} — в избранном не больше ${grouped(MAX_KEPT)}.` : ''),
};

const $ = (id) => document.getElementById(id);

// Puts a note in its line beside the control that caused it, read out by
// screen readers (the line is a status region), and brings the line into
// view when it is not.
export function say(line, text) {
  line.textContent = text;
  if (!text) return;
  const r = line.getBoundingClientRect();
  if (r.top < 0 || r.bottom > innerHeight) line.scrollIntoView({ block: 'nearest' });
}

// The region «Избранное»: the kept nicks, each removable, its buttons, and
// the nicks a link brought, shown beside them until added or closed.
export class ShortlistPanel {
  // page: { copy(text, line, done), save(blob, name), unicode, changed() }
  constructor(shortlist, page) {
    this.shortlist = shortlist;
    this.page = page;
    this.shared = null;
    this.cleared = null; // the nicks of the last clearing, for «Вернуть»
    $('shortlist-items').addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      // The focus goes on to the next nick's button, or to the region's buttons.
      const next = button.closest('li').nextElementSibling || button.closest('li').previousElementSibling;
      this.toggle(button.dataset.nick);
      const again = next && [...$('shortlist-items').querySelectorAll('button')].find((b) => b.dataset.nick === next.dataset.nick);
      if (again) again.focus();
      else this.focusButtons();
    });
    $('shortlist-copy').addEventListener('click', () =>
      this.page.copy(shortlist.nicks.join('\n'), 'shortlist-note', words.copied(shortlist.count)));
    $('shortlist-download').addEventListener('click', () => {
      // The encoding chosen for the list's own file.
      const encoding = $('download-format').value;
      const name = encoding === 'cp1251' ? 'izbrannoe-cp1251.txt' : 'izbrannoe.txt';
      this.page.save(fileOf(shortlist.nicks, encoding, this.page.unicode), name);
      this.say(words.downloaded(shortlist.count, name));
    });
    $('shortlist-share').addEventListener('click', () => {
      const url = location.href.replace(/#.*$/, '') + fragmentOf(shortlist.nicks);
      this.page.copy(url, 'shortlist-note', words.linked(shortlist.count));
    });
    $('shortlist-clear').addEventListener('click', () => {
      this.cleared = [...shortlist.nicks];
      shortlist.replace([]);
      this.changed(words.cleared(this.cleared.length));
      $('shortlist-undo').hidden = false;
      $('shortlist-undo').focus();
    });
    $('shortlist-undo').addEventListener('click', () => {
      shortlist.add(this.cleared || []);
      this.changed(words.restored(shortlist.count));
      this.focusButtons();
    });
    $('shared-adopt').addEventListener('click', () => {
      const added = shortlist.add(this.shared);
      const left = this.shared.filter((n) => !shortlist.has(n)).length;
      this.changed(words.adopted(added, left));
      this.closeShared();
    });
    $('shared-close').addEventListener('click', () => this.closeShared());
  }

  say(text) {
    say($('shortlist-note'), text);
  }

  // Stars a nick, or unstars a starred one, and says which in the note's
  // line given (the region's own by default).
  toggle(nick, line = $('shortlist-note')) {
    if (this.shortlist.has(nick)) {
      this.shortlist.remove(nick);
      return this.changed(words.unstarred(nick), line);
    }
    if (!this.shortlist.add([nick])) return say(line, words.full());
    return this.changed(words.starred(nick, this.shortlist.count), line);
  }

  // Kept, shown, and said.
  changed(text, line = $('shortlist-note')) {
    const kept = this.shortlist.save();
    $('shortlist-undo').hidden = true;
    this.show();
    this.page.changed();
    say(line, kept ? text : `${text} ${words.unsaved()}`);
  }

  // Shows the nicks of a link beside the player's own.
  showShared(nicks) {
    this.shared = nicks;
    $('shared').hidden = !nicks.length;
    $('shared-items').replaceChildren(...nicks.map((nick) => Object.assign(document.createElement('li'), { textContent: nick })));
    $('shared-note').textContent = words.shared(nicks.length);
  }

  closeShared() {
    this.shared = null;
    $('shared').hidden = true;
    history.replaceState(null, '', location.href.replace(/#.*$/, ''));
    this.focusButtons();
  }

  // The focus on the region's first button, or on the list while the region is empty.
  focusButtons() {
    ($('shortlist-copy').disabled ? $('list') : $('shortlist-copy')).focus();
  }

  show() {
    const n = this.shortlist.count;
    $('shortlist-count').textContent = n ? `— ${grouped(n)}` : '';
    $('shortlist-empty').hidden = n > 0;
    $('shortlist-items').replaceChildren(...this.shortlist.nicks.map((nick) => {
      const li = document.createElement('li');
      li.dataset.nick = nick;
      const text = Object.assign(document.createElement('span'), { className: 'nick', textContent: nick });
      const remove = Object.assign(document.createElement('button'), { type: 'button', textContent: '×', title: `Убрать из избранного: ${nick}` });
      remove.dataset.nick = nick;
      remove.setAttribute('aria-label', `Убрать из избранного: ${nick}`);
      li.append(text, remove);
      return li;
    }));
    for (const id of ['shortlist-copy', 'shortlist-download', 'shortlist-share', 'shortlist-clear']) $(id).disabled = n === 0;
  }
}
