// The nicks of a run as the engine made them, Windows-1251 bytes in the
// batches they came in, and the list that shows them: only the rows in
// view are drawn, so a million nicks scroll as smoothly as ten.

const ROW = 28;
// Browsers cap an element's height; past this the scroll bar moves by
// fractions of a row.
const MAX_HEIGHT = 8_000_000;

export class NickStore {
  constructor(unicode) {
    this.unicode = unicode; // the character of each byte
    this.clear();
  }

  clear() {
    this.batches = []; // { bytes, ends, first }
    this.count = 0;
  }

  add(bytes, ends) {
    if (ends.length === 0) return;
    this.batches.push({ bytes, ends, first: this.count });
    this.count += ends.length;
  }

  text(i) {
    let lo = 0;
    let hi = this.batches.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (this.batches[mid].first <= i) lo = mid;
      else hi = mid - 1;
    }
    const batch = this.batches[lo];
    const k = i - batch.first;
    const start = k === 0 ? 0 : batch.ends[k - 1] + 1;
    let s = '';
    for (let j = start; j < batch.ends[k]; j++) s += String.fromCodePoint(this.unicode[batch.bytes[j]]);
    return s;
  }

  all() {
    const parts = [];
    for (let i = 0; i < this.count; i++) parts.push(this.text(i));
    return parts.join('\n');
  }

  // The file of the nicks: UTF-8 with LF, or Windows-1251 with CR LF, a
  // line end after every nick.
  file(encoding) {
    if (encoding === 'cp1251') {
      return new Blob(this.batches.map(({ bytes, ends }) => {
        const out = new Uint8Array(bytes.length + ends.length);
        let o = 0;
        let from = 0;
        for (const end of ends) {
          out.set(bytes.subarray(from, end), o);
          o += end - from;
          out[o++] = 13;
          out[o++] = 10;
          from = end + 1;
        }
        return out;
      }), { type: 'text/plain;charset=windows-1251' });
    }
    const utf8 = Array.from(this.unicode, (c) => new TextEncoder().encode(String.fromCodePoint(c)));
    return new Blob(this.batches.map(({ bytes }) => {
      let size = 0;
      for (const b of bytes) size += utf8[b].length;
      const out = new Uint8Array(size);
      let o = 0;
      for (const b of bytes) {
        const code = utf8[b];
        if (code.length === 1) out[o++] = code[0];
        else {
          out.set(code, o);
          o += code.length;
        }
      }
      return out;
    }), { type: 'text/plain;charset=utf-8' });
  }
}

// The list is one Tab stop: the focus stays on the scroller, which names the
// nick in hand with aria-activedescendant, so drawing other rows as it
// scrolls never takes the focus away. Each row has a star that keeps the
// nick (starred(text) tells which are kept, onStar(i, text) turns one);
// a listbox holds only options, so the stars are for the pointer, and S or
// Insert stars the nick in hand from the keyboard.
export class NickList {
  constructor(scroller, rows, store, { onPick, onStar, starred }) {
    this.scroller = scroller;
    this.rows = rows;
    this.spacer = scroller.querySelector('.list-spacer');
    this.store = store;
    this.onPick = onPick;
    this.onStar = onStar;
    this.starred = starred;
    this.pending = false;
    this.active = 0;
    this.first = 0;
    scroller.addEventListener('scroll', () => this.refresh());
    rows.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      this.active = Number(button.dataset.index);
      this.mark();
      const text = this.store.text(this.active);
      if (button.classList.contains('star')) onStar(this.active, text);
      else onPick(this.active, text);
    });
    // A click leaves the focus on the list, not on a row that scrolling may redraw.
    rows.addEventListener('mousedown', (event) => {
      event.preventDefault();
      scroller.focus({ preventScroll: true });
    });
    scroller.addEventListener('keydown', (event) => this.key(event));
    scroller.addEventListener('focus', () => this.mark());
    new ResizeObserver(() => this.refresh()).observe(scroller);
  }

  // Draws the rows in view at the next frame.
  refresh() {
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.draw();
    });
  }

  visible() {
    return Math.max(1, Math.floor(this.scroller.clientHeight / ROW));
  }

  // The scroll position that shows row i at the top.
  topOf(i) {
    const n = this.store.count;
    const height = Math.min(n * ROW, MAX_HEIGHT);
    if (n * ROW <= MAX_HEIGHT) return i * ROW;
    const view = this.scroller.clientHeight;
    const visible = Math.ceil(view / ROW) + 1;
    return Math.ceil((i / Math.max(1, n - visible + 1)) * Math.max(1, height - view));
  }

  key(event) {
    const n = this.store.count;
    if (n === 0) return;
    const page = this.visible() - 1;
    const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page, Home: -n, End: n };
    const star = event.key === 'Insert' || (event.code === 'KeyS' && !event.ctrlKey && !event.altKey && !event.metaKey);
    if (event.key === 'Enter' || event.key === ' ' || star) {
      event.preventDefault();
      this.active = Math.min(this.active, n - 1);
      (star ? this.onStar : this.onPick)(this.active, this.store.text(this.active));
      return;
    }
    if (!(event.key in moves)) return;
    event.preventDefault();
    this.active = Math.max(0, Math.min(n - 1, this.active + moves[event.key]));
    // Scrolls only as far as it takes to show the nick in hand.
    const shown = this.visible();
    if (this.active < this.first) this.scroller.scrollTop = this.topOf(this.active);
    else if (this.active >= this.first + shown) this.scroller.scrollTop = this.topOf(this.active - shown + 1);
    this.draw();
  }

  // Shows which drawn row is the nick in hand, and names it for assistive
  // technology while it is drawn.
  mark() {
    let found = false;
    for (const button of this.rows.querySelectorAll('button[role=option]')) {
      const on = Number(button.dataset.index) === this.active;
      button.classList.toggle('active', on && document.activeElement === this.scroller);
      button.setAttribute('aria-selected', on ? 'true' : 'false');
      found ||= on;
    }
    if (found) this.scroller.setAttribute('aria-activedescendant', 'nick-' + this.active);
    else this.scroller.removeAttribute('aria-activedescendant');
  }

  draw() {
    const n = this.store.count;
    if (this.active >= n) this.active = 0;
    const height = Math.min(n * ROW, MAX_HEIGHT);
    this.spacer.style.height = height + 'px';
    const view = this.scroller.clientHeight;
    const visible = Math.ceil(view / ROW) + 1;
    const top = this.scroller.scrollTop;
    let first;
    let offset;
    if (n * ROW <= MAX_HEIGHT) {
      first = Math.floor(top / ROW);
      offset = first * ROW;
    } else {
      const fraction = top / Math.max(1, height - view);
      first = Math.floor(fraction * Math.max(0, n - visible + 1));
      offset = top;
    }
    first = Math.max(0, Math.min(first, n - 1));
    this.first = first;
    const last = Math.min(n, first + visible);
    this.rows.style.transform = `translateY(${offset}px)`;
    const items = [];
    for (let i = first; i < last; i++) {
      const li = document.createElement('li');
      li.setAttribute('role', 'none');
      const number = document.createElement('span');
      number.className = 'n';
      number.textContent = (i + 1).toLocaleString('ru-RU');
      number.setAttribute('aria-hidden', 'true');
      const button = document.createElement('button');
      button.type = 'button';
      button.id = 'nick-' + i;
      button.tabIndex = -1;
      button.setAttribute('role', 'option');
      button.setAttribute('aria-setsize', n);
      button.setAttribute('aria-posinset', i + 1);
      button.dataset.index = i;
      const text = this.store.text(i);
      const kept = this.starred(text);
      button.textContent = text;
      if (!text || kept) button.setAttribute('aria-label', `${text || 'пустой ник'}${kept ? ', в избранном' : ''}`);
      const star = document.createElement('button');
      star.type = 'button';
      star.className = kept ? 'star on' : 'star';
      star.tabIndex = -1;
      star.dataset.index = i;
      star.textContent = kept ? '★' : '☆';
      star.title = `${kept ? 'Убрать из избранного' : 'В избранное'}: ${text}`;
      star.setAttribute('aria-label', star.title);
      star.setAttribute('aria-hidden', 'true');
      li.append(number, button, star);
      items.push(li);
    }
    this.rows.replaceChildren(...items);
    this.mark();
  }
}
