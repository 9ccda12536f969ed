// The settings form: reads the controls into a settings object and back,
// keeps the letter grid and the pattern in step, and shows the lists of
// files and the errors beside the controls they concern.
import { LetterGrid, firstOpenPosition } from './grid.js';

const $ = (id) => document.getElementById(id);

const STARTER_NAMES = {
  'starter-syllables-ru.txt': 'Русские слоги',
  'starter-syllables-latin.txt': 'Латинские слоги',
  'starter-names.txt': 'Русские имена',
  'starter-rules-offensive.txt': 'Ругательства',
};

// Which error line belongs to a control the engine names.
const ERROR_OF = {
  pattern: 'pattern-error',
  pieces: 'pieces-error',
  separator: 'separator-error',
  like: 'like-error',
  'min-length': 'min-length-error',
  rules: 'rules-error',
  taken: 'taken-error',
  unique: 'unique-error',
  'single-script': 'single-script-error',
  'russian-spelling': 'russian-spelling-error',
  pronounceable: 'pronounceable-error',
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
    this.grid = new LetterGrid($('grid'), (positions) => this.gridChanged(positions));
    const form = $('settings');
    form.addEventListener('input', (event) => this.edited(event.target));
    form.addEventListener('change', (event) => this.edited(event.target));
    for (const list of ['rules', 'taken']) {
      $(list + '-list').addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (!button) return;
        this[list] = this[list].filter((id) => id !== button.dataset.id);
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

  // A file chosen for pieces or examples, offered in its list from now on.
  choose(select, id) {
    if (![...$(select).options].some((o) => o.value === id)) {
      $(select).append(new Option(this.files.name(id) + ' (с диска)', id));
    }
    $(select).value = id;
  }

  addFile(list, id) {
    if (!this[list].includes(id)) this[list].push(id);
    this.showFiles();
  }

  showFiles() {
    for (const list of ['rules', 'taken']) {
      $(list + '-list').replaceChildren(...this[list].map((id) => {
        const name = STARTER_NAMES[id] || this.files.name(id);
        const li = document.createElement('li');
        const remove = document.createElement('button');
        remove.type = 'button';
        remove.textContent = '×';
        remove.dataset.id = id;
        remove.setAttribute('aria-label', `Убрать файл «${name}»`);
        li.append(name, remove);
        return li;
      }));
    }
  }

  setError(control, text) {
    const line = $(ERROR_OF[control] || 'run-error');
    line.textContent = text;
    const input = INPUT_OF[control] && $(INPUT_OF[control]);
    if (input) input.setAttribute('aria-invalid', text ? 'true' : 'false');
  }

  clearErrors() {
    for (const control of Object.keys(ERROR_OF)) {
      if (control !== 'pattern') this.setError(control, '');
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
      unique: $('unique').checked,
      singleScript: $('single-script').checked,
      russianSpelling: $('russian-spelling').checked,
      pronounceable: $('pronounceable').checked,
      ignoreCase: $('ignore-case').checked,
      capitalize: $('capitalize').checked,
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
    $('unique').checked = s.unique;
    $('single-script').checked = s.singleScript;
    $('russian-spelling').checked = s.russianSpelling;
    $('pronounceable').checked = s.pronounceable;
    $('ignore-case').checked = s.ignoreCase;
    $('capitalize').checked = s.capitalize;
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
      if (!whole(s.order, 0, 6)) out.push(['like', 'Порядок: авто или от 1 до 6.']);
      for (const x of [s.minLength, s.maxLength]) {
        if (x !== null && !whole(x, 1, 32)) out.push(['min-length', 'Длина: от 1 до 32, или пусто.']);
      }
    }
    return out;
  }
}
