// The page: loads the engine, restores the settings (from a link, or from
// the last visit), and runs: nicks made in a worker arrive in batches, the
// figures of the settings come from a second worker as they change.
import { FileStore, isPlaceholder, placeholderId, wanted } from './files.js';
import { SettingsForm } from './form.js';
import { counted, showFigures, grouped } from './figures.js';
import { NickStore, NickList } from './nicklist.js';
import * as settings from './settings.js';
import { say, sharedOf, Shortlist, ShortlistPanel } from './shortlist.js';
import { EngineWorker, filesOf } from './workers.js';
import { engineBridge, startEngine } from './bridge.js';

const $ = (id) => document.getElementById(id);

// What a run is doing before its first nick, by the stage its worker reports.
const STAGES = { model: 'Строю модель примеров…' };

async function compileEngine() {
  try {
    return await WebAssembly.compileStreaming(fetch('engine.wasm'));
  } catch {
    const response = await fetch('engine.wasm');
    return WebAssembly.compile(await response.arrayBuffer());
  }
}

class Page {
  constructor(compiled, engine) {
    this.files = new FileStore();
    this.form = new SettingsForm(engine, this.files, () => this.changed());
    this.store = new NickStore(engine.unicodeTable());
    this.shortlist = new Shortlist(() => this.kept.show() || this.list.refresh());
    this.list = new NickList($('list'), $('rows'), this.store, {
      onPick: (i, text) => this.copy(text, 'status', `Скопирован ник ${grouped(i + 1)}: ${text}`),
      onStar: (i, text) => this.kept.toggle(text, $('status')),
      starred: (text) => this.shortlist.has(text),
    });
    this.kept = new ShortlistPanel(this.shortlist, {
      copy: (text, line, done) => this.copy(text, line, done),
      save: (blob, name) => save(blob, name),
      unicode: this.store.unicode,
      changed: () => this.list.refresh(),
    });
    this.runner = new EngineWorker(compiled, this.files, (m) => this.fromRunner(m));
    this.figurer = new EngineWorker(compiled, this.files, (m) => this.fromFigurer(m));
    this.running = null;
    this.figuresBusy = false;
    this.figuresDue = false;
    this.reading = new Set(); // files whose facts the figures' worker was asked for
    this.reads = new Set(); // files chosen from disk and being read, as one promise a choice
    this.wire();
  }

  wire() {
    // Moves the focus itself: the address's fragment carries the settings of a link.
    for (const link of document.querySelectorAll('.skip')) {
      link.addEventListener('click', (event) => {
        event.preventDefault();
        $(link.getAttribute('href').slice(1)).focus();
      });
    }
    $('settings').addEventListener('submit', (event) => {
      event.preventDefault();
      this.run();
    });
    $('stop').addEventListener('click', () => this.stop());
    $('reset').addEventListener('click', () => this.reset());
    $('copy-all').addEventListener('click', () => this.copy(this.store.all(), 'actions-note', `Скопировано ников: ${grouped(this.store.count)}`));
    $('download').addEventListener('click', () => this.download());
    $('share').addEventListener('click', () => this.share());
    $('rules-starter').addEventListener('click', async () => {
      this.form.addFile('rules', await this.files.starter('rules-offensive.txt'));
      this.changed();
    });
    for (const control of ['rules', 'taken', 'pieces', 'like']) {
      const input = $(control + '-file');
      input.addEventListener('change', () => {
        // The choice shows at once, as files being read: a press of «Сделать
        // ники» meanwhile waits for them (see run).
        this.form.setError(control, '');
        const chosen = [...input.files].map((file) => [file, placeholderId('reading', file.name)]);
        for (const [, placeholder] of chosen) this.form.place(control, placeholder);
        this.changed();
        const read = Promise.all(chosen.map(async ([file, placeholder]) => {
          try {
            const id = await this.files.add(file, control === 'pieces' || control === 'like');
            this.form.settle(control, placeholder, id);
          } catch (error) {
            this.form.settle(control, placeholder, null, file.name, error.message);
          }
        }));
        this.reads.add(read);
        read.then(() => {
          this.reads.delete(read);
          input.value = '';
          this.changed();
        });
      });
    }
  }

  async start() {
    const fromLink = settings.fromFragment(location.hash);
    const s = fromLink || settings.load();
    // A file a link asks for stays asked for; other files no longer at hand are dropped.
    const usable = async (id) => Boolean(wanted(id)) || this.files.has(id);
    for (const key of ['rules', 'taken', 'like']) {
      const kept = [];
      for (const id of s[key]) if (await usable(id)) kept.push(id);
      s[key] = kept.length || key !== 'like' ? kept : settings.defaults().like;
    }
    if (!(await usable(s.pieces))) s.pieces = settings.defaults().pieces;
    this.form.linkHashes = new Map([['pieces-starter', wanted(s.pieces)?.hash], ['like-starter', wanted(s.like[0])?.hash]]);
    this.form.write(s);
    this.kept.show();
    const shared = sharedOf(location.hash);
    if (shared) this.kept.showShared(shared);
    $('app').setAttribute('aria-busy', 'false');
    document.body.dataset.state = 'idle';
    this.changed();
    if (fromLink && fromLink.seed !== '') this.run();
  }

  // Any change of the settings: kept, and their figures asked for.
  changed() {
    const s = this.form.read();
    settings.save(s);
    // Every file a setting names is kept, those of the other modes too.
    this.files.keepOnly([...s.rules, ...s.taken, s.pieces, ...s.like]);
    this.askFacts(s);
    this.figuresDue = true;
    this.askFigures();
  }

  // How the engine reads each file in use, for the notes beside the controls.
  async askFacts(s) {
    for (const id of [...s.rules, ...s.taken, s.pieces, ...s.like]) {
      if (isPlaceholder(id) || this.files.read.has(id) || this.reading.has(id)) continue;
      this.reading.add(id);
      if (!(await this.files.has(id))) {
        this.reading.delete(id);
        continue;
      }
      this.figurer.send({ type: 'facts', file: id }, [id]);
    }
    this.form.showNotes();
    this.form.showFiles();
  }

  async askFigures() {
    if (this.figuresBusy || !this.figuresDue) return;
    this.figuresDue = false;
    const s = this.form.read();
    if (this.form.problems(s).length || this.form.blocks(s).length ||
      (s.mode === 'letters' && $('pattern-error').textContent)) {
      showFigures($('figures'), null);
      return;
    }
    this.figuresBusy = true;
    const ids = filesOf(s);
    for (const id of ids) await this.files.has(id);
    this.figurer.send({ type: 'figures', settings: s }, ids);
    this.figuresFor = s;
  }

  fromFigurer(m) {
    if (m.type === 'ready' || m.type === 'stage') return;
    if (m.type === 'facts') {
      this.files.read.set(m.file, m.facts);
      this.form.showNotes();
      this.form.showFiles();
      if (!m.facts.fresh) return;
    }
    // After a failure, or a refusal the engine threw, a fresh engine takes
    // over; a request the old one had is asked again.
    if (m.type === 'failed' || m.facts?.fresh || m.refusal?.fresh) {
      this.figurer.restart();
      this.reading.clear();
      if (m.type === 'facts' && this.figuresBusy) this.figuresDue = true;
    }
    this.figuresBusy = false;
    if (m.type === 'figures') showFigures($('figures'), m.figures, this.figuresFor.singleScript);
    this.askFigures();
  }

  async run() {
    if (this.running || this.waiting) return;
    const pressed = performance.now();
    if (this.reads.size) {
      // A file just chosen is read first: the run is made on it, never on the one before.
      this.waiting = true;
      document.body.dataset.state = 'reading';
      $('run').disabled = true;
      $('made').textContent = 'Читаю файл…';
      while (this.reads.size) await Promise.all(this.reads);
      this.waiting = false;
      document.body.dataset.state = 'idle';
      $('run').disabled = false;
      $('made').textContent = '';
    }
    this.form.clearErrors();
    const s = this.form.read();
    const problems = [...this.form.problems(s), ...this.form.blocks(s)];
    if (s.mode === 'letters' && $('pattern-error').textContent) problems.push(['pattern', $('pattern-error').textContent]);
    for (const [control, text] of problems) this.form.setError(control, text);
    if (problems.length) return;
    const seed = s.newSeed || s.seed === '' ? crypto.getRandomValues(new Uint32Array(1))[0] : Number(s.seed);
    $('seed').value = seed;
    this.changed();
    const ids = filesOf(s);
    for (const id of ids) await this.files.has(id);
    this.store.clear();
    this.list.refresh();
    this.running = { settings: s, seed, started: pressed };
    this.showRunning(true);
    this.progress(0);
    this.runner.send({ type: 'run', settings: s, seed }, ids);
    // On a narrow screen the nicks are below the settings: the player sees them come.
    if (matchMedia('(max-width: 820px)').matches) $('results').scrollIntoView({ block: 'start' });
  }

  fromRunner(m) {
    if (m.type === 'stage' && this.running) {
      this.running.stage = m.stage;
      this.progress(0);
    } else if (m.type === 'nicks') {
      this.store.add(m.bytes, m.ends);
      this.progress(m.made);
      this.list.refresh();
    } else if (m.type === 'done') {
      // A refusal the engine threw leaves it unfit to go on: a fresh one takes over.
      if (m.result.fresh || m.result.outcome === 'failed') this.runner.restart();
      this.finished(m.result);
    } else if (m.type === 'failed' && this.running) {
      // The engine cannot go on after a failure of its own: a fresh one takes over.
      this.runner.restart();
      console.warn('engine failure:', m.text);
      this.finished({ outcome: 'failed', text: 'Генератор сломался посреди работы, сделанные ники остались. ' +
        'Попробуйте ещё раз; если не выйдет — уменьшите число ников.' });
    }
  }

  progress(made) {
    const count = this.running ? this.running.settings.count : made;
    const stage = this.running && made === 0 && STAGES[this.running.stage];
    clearTimeout(this.ticking);
    $('progress').max = count;
    if (stage) {
      // The model's build tells no fraction done: the bar runs and the time counts.
      $('progress').removeAttribute('value');
      const seconds = Math.floor((performance.now() - this.running.started) / 1000);
      $('made').textContent = `${stage}${seconds ? ` ${seconds} с` : ''}`;
      this.ticking = setTimeout(() => this.running && this.progress(0), 1000);
      return;
    }
    $('progress').value = made;
    $('made').textContent = `${grouped(made)} из ${grouped(count)}`;
  }

  finished(r) {
    const run = this.running;
    this.running = null;
    this.showRunning(false);
    clearTimeout(this.ticking);
    // The progress line ends with the run: what was made, or nothing.
    $('progress').value = this.store.count;
    $('made').textContent = this.store.count ? `${grouped(this.store.count)} из ${grouped(run.settings.count)}` : '';
    const seconds = ((performance.now() - run.started) / 1000).toFixed(2).replace('.', ',');
    const n = grouped(this.store.count);
    if (r.outcome === 'refused') {
      this.form.setError(r.control, r.text);
    } else if (r.outcome === 'limit') {
      // The engine's causes, the most common first, each with what to change.
      const causes = r.causes.map((c) => `${c.why} — ${grouped(c.count)}`);
      const advice = r.causes.map((c) => ' ' + c.advice).join('');
      $('run-error').textContent =
        `${r.text}Сделано ников: ${n}. Отброшено кандидатов: ${causes.join(', ') || 'ни одного'}.${advice}`;
    } else if (r.outcome !== 'completed') {
      $('run-error').textContent = r.text || 'Ники не сделаны.';
    }
    if (r.outcome === 'completed') $('status').textContent = `Готово: ${n} за ${seconds} с, зерно ${run.seed}.`;
    this.list.refresh();
    document.body.dataset.lastRunMs = String(performance.now() - run.started);
  }

  stop() {
    if (!this.running) return;
    this.runner.restart();
    const n = grouped(this.store.count);
    this.running = null;
    // Stopped before its first nick, a run leaves no running bar behind.
    clearTimeout(this.ticking);
    $('progress').value = Number($('progress').value) || 0;
    if (!this.store.count) $('made').textContent = '';
    this.showRunning(false);
    $('status').textContent = `Остановлено: сделано ${n}.`;
    this.list.refresh();
  }

  showRunning(on) {
    document.body.dataset.state = on ? 'running' : 'idle';
    $('run').disabled = on;
    $('stop').disabled = !on;
    $('copy-all').disabled = on || this.store.count === 0;
    $('download').disabled = on || this.store.count === 0;
  }

  // Copies text and says so, or why not, in the note's line given.
  async copy(text, line, done) {
    try {
      await navigator.clipboard.writeText(text);
      say($(line), done);
    } catch {
      say($(line), 'Браузер не дал скопировать: разрешите странице доступ к буферу обмена.');
    }
  }

  download() {
    const encoding = $('download-format').value;
    const name = encoding === 'cp1251' ? 'nicks-cp1251.txt' : 'nicks.txt';
    save(this.store.file(encoding), name);
    say($('actions-note'), `Ники сохраняются в файл ${name}: ${counted(this.store.count, 'ник', 'ника', 'ников')}.`);
  }

  share() {
    const s = this.form.read();
    const seed = $('seed').value.trim();
    if (seed === '') {
      say($('actions-note'), 'Сначала сделайте ники: ссылка повторяет запуск с его зерном.');
      return;
    }
    const url = location.href.replace(/#.*$/, '') + settings.toFragment(s, seed, (id) => this.files.carried(id));
    history.replaceState(null, '', url);
    const skipped = filesOf(s).filter((id) => !id.startsWith('starter-')).length;
    this.copy(url, 'actions-note', 'Ссылка скопирована.' + (skipped ? ' Файлы с диска в неё не входят, только их имена: ' +
      'получатель увидит, какие файлы выбрать.' : ''));
  }

  reset() {
    settings.forget();
    history.replaceState(null, '', location.href.replace(/#.*$/, ''));
    this.form.refusals.clear();
    this.form.linkHashes = new Map();
    this.form.write(settings.defaults());
    this.form.clearErrors();
    this.changed();
    $('status').textContent = 'Настройки сброшены.';
  }
}

// Hands a file to the browser's downloads.
function save(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

async function main() {
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  const compiled = await compileEngine();
  const engine = engineBridge(await startEngine(compiled));
  const page = new Page(compiled, engine);
  window.klichkoplet = page; // for the browser tests
  await page.start();
}

main().catch((error) => {
  $('run-error').textContent = `Страница не запустилась: ${error.message || error}. Обновите её.`;
});
