// The settings form: reads the controls into a settings object and back,
// keeps the letter grid and the pattern in step, and shows the lists of
// files and the errors beside the controls they concern.
import { LetterGrid, firstOpenPosition } from './grid.js';
import { isPlaceholder, placeholderId, wanted } from './files.js';
import { counted, grouped } from './figures.js';

const $ = (id) => document.getElementById(id);

const STARTER_NAMES = {
  'starter-syllables-ru.txt': 'Русские слоги',
  'starter-syllables-latin.txt': 'Латинские слоги',
  'starter-names.txt': 'Русские имена',
  'starter-rules-offensive.txt': 'Ругательства',
};

// The checks' on-off controls; each says its errors in the line it is described by.
const switches = () => document.querySelectorAll('input[data-switch]');

// Which error line belongs to a control the engine names, beside the checks'.
const ERROR_OF = {
  pattern: 'pattern-error',
  pieces: 'pieces-error',
  separator: 'separator-error',
  like: 'like-error',
  'min-length': 'min-length-error',
  rules: 'rules-error',
  taken: 'taken-error',
  count: 'count-error',
  seed: 'seed-error',
};
const INPUT_OF = { pattern: 'pattern', separator: 'separator', 'min-length': 'min-length', count: 'count', seed: 'seed' };

export class SettingsForm {
  constructor(engine, files, onChange) {
    this.engine = engine;
    this.files = files;
    this.onChange = onChange;
    this.positions = [];
    this.rules = [];
    this.taken = [];
    this.refusals = new Map(); // placeholder id or list name -> why its file was refused
    this.linkHashes = new Map(); // select -> fingerprint of the file from disk a link was made with
    this.grid = new LetterGrid($('grid'), (positions) => this.gridChanged(positions));
    // Folded on a phone, where the pattern is the quicker control.
    $('grid-box').open = matchMedia('(min-width: 821px)').matches;
    const form = $('settings');
    form.addEventListener('input', (event) => this.edited(event.target));
    form.addEventListener('change', (event) => this.edited(event.target));
    for (const list of ['rules', 'taken']) {
      $(list + '-forget').addEventListener('click', () => {
        this.refusals.delete(list);
        this.setError(list, '');
        this.onChange();
      });
      $(list + '-list').addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (!button) return;
        this[list] = this[list].filter((id) => id !== button.dataset.id);
        this.refusals.delete(list);
        this.setError(list, '');
        this.showFiles();
        this.onChange();
      });
    }
  }

  edited(target) {
    if (target.id === 'pattern') return this.patternTyped();
    if (target.id === 'width') return this.widthChanged();
    if (target.id === 'seed' && target.value.trim() !== '') $('new-seed').checked = false;
    if (target.name === 'mode') this.showMode();
    if (target.id === 'pieces-starter' || target.id === 'like-starter') {
      this.choose(target.id, target.value);
      this.setError(target.id.replace('-starter', ''), '');
    }
    if (target.dataset.row !== undefined || target.type === 'file') return;
    this.onChange();
  }

  // The rows and fixed characters of the positions as the pattern gives
  // them, and the grid, or the pattern's error.
  patternTyped() {
    const parsed = this.engine.parsePattern($('pattern').value);
    if (parsed.error) {
      this.setError('pattern', parsed.error);
      return;
    }
    this.setError('pattern', '');
    this.positions = parsed.rows.map((rows, i) => ({ rows, fixed: parsed.fixed[i] }));
    $('width').value = this.positions.length;
    this.grid.show(this.positions);
    this.onChange();
  }

  gridChanged(positions) {
    this.positions = positions;
    this.writePattern();
    this.onChange();
  }

  widthChanged() {
    const n = Math.round(Number($('width').value));
    if (!(n >= 1 && n <= 32)) return;
    while (this.positions.length < n) this.positions.push({ rows: 1 << 6, fixed: 0 });
    this.positions.length = n;
    this.grid.show(this.positions);
    this.writePattern();
    this.onChange();
  }

  writePattern() {
    $('pattern').value = this.engine.patternText(
      Uint8Array.from(this.positions, (p) => p.rows), Uint32Array.from(this.positions, (p) => p.fixed));
    const open = firstOpenPosition(this.positions);
    this.setError('pattern', open ? `В позиции ${open} ничего не отмечено.` : '');
  }

  showMode() {
    const mode = this.mode();
    for (const m of ['letters', 'pieces', 'like']) $(m + '-panel').hidden = m !== mode;
  }

  mode() {
    return document.querySelector('input[name=mode]:checked').value;
  }

  // A file chosen for pieces or examples, offered in its list from now on;
  // a file refused or wanted by a link stands there only while chosen.
  choose(select, id) {
    for (const o of [...$(select).options]) if (isPlaceholder(o.value) && o.value !== id) o.remove();
    if (![...$(select).options].some((o) => o.value === id)) {
      const name = this.files.name(id);
      const label = wanted(id) ? `${name} — выберите этот файл` : id.startsWith('refused:') ? `${name} — не принят`
        : id.startsWith('reading:') ? `${name} — читаю…` : `${name} (с диска)`;
      $(select).append(new Option(label, id));
    }
    $(select).value = id;
    this.showNotes();
  }

  // A file from disk for the list, in place of the file of the same name a
  // link asked for.
  addFile(list, id) {
    const name = this.files.name(id);
    const asked = this[list].find((x) => wanted(x) && wanted(x).name === name);
    if (asked) this[list] = this[list].map((x) => (x === asked ? id : x));
    else if (!this[list].includes(id)) this[list].push(id);
    this.refusals.delete(list);
    this.setError(list, '');
    this.showFiles();
  }

  // A file chosen for a control and being read: it stands in the control at
  // once, as the placeholder id, so that nothing runs on the file before it.
  place(control, placeholder) {
    if (control === 'pieces' || control === 'like') this.choose(control + '-starter', placeholder);
    else {
      this[control].push(placeholder);
      this.showFiles();
    }
  }

  // The file read in the placeholder's place, or null when it was refused
  // (saying why); a control the user has moved on from is left as it is.
  settle(control, placeholder, id, name, text) {
    if (control === 'pieces' || control === 'like') {
      const select = control + '-starter';
      if ($(select).value === placeholder) {
        if (id) this.choose(select, id);
        else this.refuse(control, name, text);
      } else {
        [...$(select).options].find((o) => o.value === placeholder)?.remove();
      }
      return;
    }
    if (!this[control].includes(placeholder)) return;
    this[control] = this[control].filter((x) => x !== placeholder);
    if (id) this.addFile(control, id);
    else this.refuse(control, name, text);
    this.showFiles();
  }

  // A file refused for a control; it stays refused until another is chosen.
  refuse(control, name, text) {
    if (control === 'pieces' || control === 'like') {
      const id = placeholderId('refused', name);
      this.refusals.set(id, text);
      this.choose(control + '-starter', id);
    } else {
      this.refusals.set(control, text);
    }
    this.setError(control, text);
  }

  // What keeps the settings from a run while a file is missing or refused,
  // as [control, text].
  blocks(s) {
    const out = [];
    const reading = (id) => `Файл «${this.files.name(id)}» ещё читается.`;
    const missing = (id) => (wanted(id) ? `Ссылка сделана на файле «${wanted(id).name}» с диска отправителя: ` +
      'выберите его кнопкой «С диска…», на другом файле ники выйдут другие.'
      : id.startsWith('reading:') ? reading(id) : this.refusals.get(id));
    if (s.mode === 'pieces' && isPlaceholder(s.pieces)) out.push(['pieces', missing(s.pieces)]);
    if (s.mode === 'like' && isPlaceholder(s.like[0])) out.push(['like', missing(s.like[0])]);
    for (const list of ['rules', 'taken']) {
      const asked = s[list].filter((id) => wanted(id));
      const read = s[list].find((id) => id.startsWith('reading:'));
      if (read) out.push([list, reading(read)]);
      else if (asked.length) {
        out.push([list, `Ссылка сделана с файлами с диска отправителя: ${asked.map((id) => `«${wanted(id).name}»`)
          .join(', ')}. Выберите их кнопкой «С диска…» или уберите из списка.`]);
      } else if (this.refusals.has(list)) {
        out.push([list, this.refusals.get(list) + ' Выберите другой файл или нажмите «Обойтись без него».']);
      }
    }
    return out;
  }

  // What the engine found in a file: its lines and how it was read.
  describe(id) {
    const facts = this.files.read.get(id);
    if (!facts) return '';
    if (facts.refused) return `не принят: ${facts.refused}`;
    const parts = [counted(facts.lines, 'строка', 'строки', 'строк'), `прочитан как ${facts.encoding}`];
    // Lines read the other way (of files joined in two encodings), and the bytes that are no character.
    if (facts.otherLines) {
      parts.push(`строк в другой кодировке: ${grouped(facts.otherLines)}, первая — ${grouped(facts.firstOtherLine)}`);
    }
    if (facts.unmapped) parts.push(`знаков без пары в Windows-1251 (стали «?»): ${grouped(facts.unmapped)}`);
    if (facts.illFormed) {
      parts.push(`из них испорченных: ${grouped(facts.illFormed)}, первый в строке ${grouped(facts.firstIllFormedLine)}`);
    }
    return parts.join(', ');
  }

  // The notes beside the pieces and examples controls: the file in use.
  showNotes() {
    for (const [select, note] of [['pieces-starter', 'pieces-name'], ['like-starter', 'like-name']]) {
      const id = $(select).value;
      if (!id) continue;
      const name = $(select).selectedOptions[0]?.text.replace(/ \(с диска\)$/, '') || id;
      let text;
      if (wanted(id)) text = `Нужен файл «${wanted(id).name}» с диска отправителя ссылки.`;
      else if (id.startsWith('refused:')) text = `Файл «${this.files.name(id)}» не принят: ники не делаются, пока не выбран другой.`;
      else if (id.startsWith('reading:')) text = `Читаю файл «${this.files.name(id)}»…`;
      else text = `В работе: «${name}»` + (this.describe(id) ? ` — ${this.describe(id)}.` : '.');
      const link = this.linkHashes.get(select);
      if (link && id.startsWith('disk-') && this.files.hash(id) !== link) {
        text += ' Это не тот файл, что у отправителя ссылки: ники выйдут другие.';
      }
      $(note).textContent = text;
    }
  }

  showFiles() {
    for (const list of ['rules', 'taken']) {
      $(list + '-list').replaceChildren(...this[list].map((id) => {
        const name = STARTER_NAMES[id] || this.files.name(id);
        const li = document.createElement('li');
        const facts = wanted(id) ? 'выберите этот файл' : id.startsWith('reading:') ? 'читаю…' : this.describe(id);
        if (wanted(id)) li.className = 'wanted';
        const remove = document.createElement('button');
        remove.type = 'button';
        remove.textContent = '×';
        remove.dataset.id = id;
        remove.setAttribute('aria-label', `Убрать файл «${name}»`);
        li.append(name, ...(facts ? [Object.assign(document.createElement('span'), { className: 'facts', textContent: `· ${facts}` })] : []), remove);
        return li;
      }));
    }
  }

  setError(control, text) {
    const box = $(control);
    const described = box?.dataset.switch ? box.getAttribute('aria-describedby') : null;
    const line = $(ERROR_OF[control] || described || 'run-error');
    line.textContent = text;
    if (control === 'rules' || control === 'taken') $(control + '-forget').hidden = !this.refusals.has(control);
    const input = INPUT_OF[control] && $(INPUT_OF[control]);
    if (input) input.setAttribute('aria-invalid', text ? 'true' : 'false');
  }

  clearErrors() {
    for (const control of Object.keys(ERROR_OF)) {
      if (control !== 'pattern') this.setError(control, '');
    }
    for (const box of switches()) {
      if (box.hasAttribute('aria-describedby')) this.setError(box.id, '');
    }
    $('run-error').textContent = '';
  }

  read() {
    const length = (id) => ($(id).value === '' ? null : Number($(id).value));
    return {
      mode: this.mode(),
      pattern: $('pattern').value,
      pieces: $('pieces-starter').value,
      perNick: Number($('per-nick').value),
      separator: $('separator').value,
      like: [$('like-starter').value],
      order: Number($('order').value),
      minLength: length('min-length'),
      maxLength: length('max-length'),
      allowExamples: $('allow-examples').checked,
      rules: [...this.rules],
      taken: [...this.taken],
      ...Object.fromEntries([...switches()].map((box) => [box.dataset.switch, box.checked])),
      count: Number($('count').value),
      seed: $('seed').value.trim(),
      newSeed: $('new-seed').checked,
    };
  }

  write(s) {
    document.querySelector(`input[name=mode][value=${s.mode}]`).checked = true;
    this.showMode();
    $('pattern').value = s.pattern;
    this.patternTyped();
    this.choose('pieces-starter', s.pieces);
    $('per-nick').value = s.perNick;
    $('separator').value = s.separator;
    this.choose('like-starter', s.like[0]);
    $('order').value = s.order;
    $('min-length').value = s.minLength ?? '';
    $('max-length').value = s.maxLength ?? '';
    $('allow-examples').checked = s.allowExamples;
    this.rules = [...s.rules];
    this.taken = [...s.taken];
    this.showFiles();
    for (const box of switches()) box.checked = Boolean(s[box.dataset.switch]);
    $('count').value = s.count;
    $('seed').value = s.seed;
    $('new-seed').checked = s.newSeed;
  }

  // The errors of the fields the page checks itself, as [control, text].
  problems(s) {
    const out = [];
    const whole = (x, lo, hi) => Number.isInteger(x) && x >= lo && x <= hi;
    if (!whole(s.count, 1, 1000000)) out.push(['count', 'Сколько ников: целое число от 1 до 1 000 000.']);
    if (!s.newSeed && s.seed !== '' && !(/^\d+$/.test(s.seed) && Number(s.seed) <= 4294967295)) {
      out.push(['seed', 'Зерно: целое число от 0 до 4 294 967 295, или пусто для случайного.']);
    }
    if (s.mode === 'pieces' && !whole(s.perNick, 1, 16)) out.push(['pieces', 'Кусочков в нике: от 1 до 16.']);
    if (s.mode === 'like') {
      if (!whole(s.order, 0, 6)) out.push(['like', 'Похожесть: сама по примерам или от 1 до 6.']);
      for (const x of [s.minLength, s.maxLength]) {
        if (x !== null && !whole(x, 1, 32)) out.push(['min-length', 'Длина: от 1 до 32, или пусто.']);
      }
    }
    return out;
  }
}
