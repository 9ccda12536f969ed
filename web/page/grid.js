// The letter field: a row per position and a check box per class, with
// buttons that tick or untick a whole class or a whole position. A position
// is { rows, fixed }: the bit of each ticked class (row 1 first), or the code
// of the fixed character that stands there (0 for none).
//
// Positions run down and classes across, so that 32 positions still fit a
// phone's width. The grid is one Tab stop: the arrow keys move between its
// controls (a roving tabindex), Space ticks or presses.

export const CLASSES = [
  'Латинская согласная',
  'Латинская гласная',
  'Русская согласная',
  'Русская гласная',
  'Цифра',
  'Знак',
  'Любой символ',
];
// What a column shows of its class: a few of its characters.
const SAMPLES = ['bcd', 'aeo', 'бвг', 'аео', '123', '!?#', 'любой'];
const ALL = (1 << CLASSES.length) - 1;

function element(tag, props = {}, children = []) {
  const e = document.createElement(tag);
  Object.assign(e, props);
  for (const [key, value] of Object.entries(props.attrs || {})) e.setAttribute(key, value);
  e.append(...children);
  return e;
}

const hidden = (text) => element('span', { className: 'visually-hidden', textContent: text });

export class LetterGrid {
  constructor(table, onChange) {
    this.table = table;
    this.onChange = onChange;
    this.positions = [];
    this.at = [0, 0]; // the row and column of the control that takes the Tab stop
    table.addEventListener('change', (event) => {
      const box = event.target;
      if (!box.dataset.row) return;
      const p = this.positions[Number(box.dataset.pos)];
      const bit = 1 << Number(box.dataset.row);
      p.rows = box.checked ? p.rows | bit : p.rows & ~bit;
      this.onChange(this.positions);
    });
    table.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      const { pos, row, on } = button.dataset;
      if (pos !== undefined) {
        this.positions[Number(pos)] = { rows: on === '1' ? ALL : 0, fixed: 0 };
      } else {
        const bit = 1 << Number(row);
        for (const p of this.positions) {
          if (!p.fixed) p.rows = on === '1' ? p.rows | bit : p.rows & ~bit;
        }
      }
      const focused = table.contains(document.activeElement);
      this.show(this.positions);
      if (focused) this.focusAt(this.at);
      this.onChange(this.positions);
    });
    table.addEventListener('focusin', (event) => {
      const found = this.find(event.target);
      if (found) this.rove(found);
    });
    table.addEventListener('keydown', (event) => this.key(event));
  }

  show(positions) {
    this.positions = positions.map((p) => ({ ...p }));
    const head = element('tr', {}, [element('th', { textContent: '№', title: 'Позиция', attrs: { scope: 'col' } })]);
    CLASSES.forEach((name, row) => {
      head.append(element('th', { title: name, attrs: { scope: 'col' } },
        [element('span', { textContent: SAMPLES[row], attrs: { 'aria-hidden': 'true' } }), hidden(name)]));
    });
    head.append(element('th', { textContent: 'все', attrs: { scope: 'col', colspan: 2 } }));
    const body = this.positions.map((p, pos) => {
      const tr = element('tr', {}, [element('th', {
        className: p.fixed ? 'pos fixed' : 'pos',
        textContent: p.fixed ? String.fromCodePoint(p.fixed) : String(pos + 1),
        title: p.fixed ? `Позиция ${pos + 1}: текст как есть` : '',
        attrs: { scope: 'row' },
      })]);
      CLASSES.forEach((name, row) => {
        const cell = element('td');
        if (!p.fixed) {
          cell.append(element('input', {
            type: 'checkbox',
            checked: Boolean(p.rows & (1 << row)),
            attrs: { 'data-row': row, 'data-pos': pos, 'aria-label': `Позиция ${pos + 1}: ${name.toLowerCase()}` },
          }));
        }
        tr.append(cell);
      });
      for (const [on, text] of [['1', 'все'], ['0', 'снять']]) {
        tr.append(element('td', {}, [element('button', {
          type: 'button',
          textContent: on === '1' ? '✓' : '✕',
          attrs: { 'data-pos': pos, 'data-on': on, 'aria-label': `${text} классы в позиции ${pos + 1}` },
        })]));
      }
      return tr;
    });
    const foot = [['1', 'все', 'Отметить во всех позициях'], ['0', 'снять', 'Снять во всех позициях']].map(([on, text, title]) => {
      const tr = element('tr', {}, [element('th', { title, attrs: { scope: 'row' } }, [hidden(title)])]);
      CLASSES.forEach((name, row) => {
        tr.append(element('td', {}, [element('button', {
          type: 'button',
          textContent: on === '1' ? '✓' : '✕',
          attrs: { 'data-row': row, 'data-on': on, 'aria-label': `${text} — ${name.toLowerCase()} во всех позициях` },
        })]));
      });
      tr.append(element('td', { attrs: { colspan: 2 } }));
      return tr;
    });
    this.table.replaceChildren(
      element('caption', { className: 'visually-hidden', textContent: 'Какие символы могут стоять в каждой позиции' }),
      element('thead', {}, [head]), element('tbody', {}, body), element('tfoot', {}, foot));
    this.rove(this.nearest(this.at));
  }

  // The controls by row and column; null where a cell has none.
  controls() {
    return [...this.table.querySelectorAll('tbody tr, tfoot tr')].map((tr) =>
      [...tr.querySelectorAll('td')].map((td) => td.querySelector('input, button')));
  }

  find(control) {
    const grid = this.controls();
    for (let r = 0; r < grid.length; r++) {
      const c = grid[r].indexOf(control);
      if (c >= 0) return [r, c];
    }
    return null;
  }

  // The place itself when it has a control, else the first one after it.
  nearest([r, c]) {
    const grid = this.controls();
    r = Math.min(r, grid.length - 1);
    for (let i = r; i < grid.length; i++) {
      for (let j = i === r ? c : 0; j < grid[i].length; j++) if (grid[i][j]) return [i, j];
    }
    return [0, 0];
  }

  rove(at) {
    this.at = at;
    this.controls().forEach((row, r) => row.forEach((control, c) => {
      if (control) control.tabIndex = r === at[0] && c === at[1] ? 0 : -1;
    }));
  }

  focusAt(at) {
    const [r, c] = this.nearest(at);
    const control = this.controls()[r]?.[c];
    if (control) control.focus();
  }

  key(event) {
    const steps = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
    const grid = this.controls();
    let [r, c] = this.at;
    if (event.key === 'Home' || event.key === 'End') {
      const row = grid[r];
      const found = event.key === 'Home' ? row.findIndex(Boolean) : row.length - 1 - [...row].reverse().findIndex(Boolean);
      c = found;
    } else if (steps[event.key]) {
      const [dr, dc] = steps[event.key];
      let i = r + dr;
      let j = c + dc;
      while (i >= 0 && i < grid.length && j >= 0 && j < grid[i].length && !grid[i][j]) {
        i += dr;
        j += dc;
      }
      if (!(i >= 0 && i < grid.length && j >= 0 && j < grid[i].length)) return event.preventDefault();
      [r, c] = [i, j];
    } else {
      return;
    }
    event.preventDefault();
    this.rove([r, c]);
    grid[r][c].focus();
  }
}

// The first position with nothing ticked and no fixed character, counted
// from 1, or 0.
export function firstOpenPosition(positions) {
  const i = positions.findIndex((p) => !p.fixed && !p.rows);
  return i + 1;
}
