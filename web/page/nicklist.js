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

export class NickList {
  constructor(scroller, rows, store, onPick) {
    this.scroller = scroller;
    this.rows = rows;
    this.spacer = scroller.querySelector('.list-spacer');
    this.store = store;
    this.pending = false;
    scroller.addEventListener('scroll', () => this.refresh());
    rows.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button) onPick(Number(button.dataset.index), button.textContent);
    });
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

  draw() {
    const n = this.store.count;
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
    const last = Math.min(n, first + visible);
    this.rows.style.transform = `translateY(${offset}px)`;
    const items = [];
    for (let i = first; i < last; i++) {
      const li = document.createElement('li');
      li.setAttribute('aria-setsize', n);
      li.setAttribute('aria-posinset', i + 1);
      const number = document.createElement('span');
      number.className = 'n';
      number.textContent = i + 1;
      number.setAttribute('aria-hidden', 'true');
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.index = i;
      button.textContent = this.store.text(i);
      if (!button.textContent) button.setAttribute('aria-label', 'пустой ник');
      li.append(number, button);
      items.push(li);
    }
    this.rows.replaceChildren(...items);
  }
}
