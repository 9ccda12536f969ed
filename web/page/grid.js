// The letter field: a check box per class and position, with buttons that
// tick or untick a whole class or a whole position. A position is
// { rows, fixed }: the bit of each ticked class (row 1 first), or the code
// of the fixed character that stands there (0 for none).

export const CLASSES = [
  'Латинская согласная',
  'Латинская гласная',
  'Русская согласная',
  'Русская гласная',
  'Цифра',
  'Знак',
  'Любой символ',
];
const ALL = (1 << CLASSES.length) - 1;

function element(tag, props = {}, children = []) {
  const e = document.createElement(tag);
  Object.assign(e, props);
  for (const [key, value] of Object.entries(props.attrs || {})) e.setAttribute(key, value);
  e.append(...children);
  return e;
}

export class LetterGrid {
  constructor(table, onChange) {
    this.table = table;
    this.onChange = onChange;
    this.positions = [];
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
      this.show(this.positions);
      this.onChange(this.positions);
    });
  }

  show(positions) {
    this.positions = positions.map((p) => ({ ...p }));
    const n = this.positions.length;
    const head = element('tr', {}, [element('th', { textContent: 'Позиция', attrs: { scope: 'col' } })]);
    this.positions.forEach((p, i) => {
      head.append(element('th', {
        className: p.fixed ? 'pos fixed' : 'pos',
        textContent: p.fixed ? String.fromCodePoint(p.fixed) : String(i + 1),
        title: p.fixed ? `Позиция ${i + 1}: текст как есть` : '',
        attrs: { scope: 'col' },
      }));
    });
    head.append(element('th', { textContent: 'Вся строка', attrs: { scope: 'col', colspan: 2 } }));
    const body = [head];
    CLASSES.forEach((name, row) => {
      const tr = element('tr', {}, [element('th', { textContent: name, attrs: { scope: 'row' } })]);
      this.positions.forEach((p, pos) => {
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
          textContent: text,
          attrs: { 'data-row': row, 'data-on': on, 'aria-label': `${text} — ${name.toLowerCase()} во всех позициях` },
        })]));
      }
      body.push(tr);
    });
    for (const [on, text] of [['1', 'все'], ['0', 'снять']]) {
      const tr = element('tr', {}, [element('th', { textContent: on === '1' ? 'Все классы' : 'Снять все', attrs: { scope: 'row' } })]);
      for (let pos = 0; pos < n; pos++) {
        tr.append(element('td', {}, [element('button', {
          type: 'button',
          textContent: text,
          attrs: { 'data-pos': pos, 'data-on': on, 'aria-label': `${text} классы в позиции ${pos + 1}` },
        })]));
      }
      tr.append(element('td', { attrs: { colspan: 2 } }));
      body.push(tr);
    }
    this.table.replaceChildren(element('caption', { className: 'visually-hidden', textContent: 'Какие символы могут стоять в каждой позиции' }), ...body);
  }
}

// The first position with nothing ticked and no fixed character, counted
// from 1, or 0.
export function firstOpenPosition(positions) {
  const i = positions.findIndex((p) => !p.fixed && !p.rows);
  return i + 1;
}
