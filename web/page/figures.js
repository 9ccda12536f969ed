// The figures of the settings, as the command-line tool's --stats gives
// them, in words.

// "1234567" as "1 234 567".
export function grouped(digits) {
  return String(digits).replace(/\B(?=(\d{3})+(?!\d))/g, '\u202f');
}

function number(x, digits = 4) {
  if (x === null || x === undefined) return '—';
  if (x !== 0 && (Math.abs(x) < 1e-3 || Math.abs(x) >= 1e7)) {
    return x.toExponential(digits - 1).replace('e', '·10^').replace('+', '');
  }
  return Number(x.toPrecision(digits)).toLocaleString('ru-RU');
}

function list(pairs) {
  const dl = document.createElement('dl');
  for (const [term, value] of pairs) {
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.textContent = value;
    dl.append(dt, dd);
  }
  return dl;
}

export function showFigures(box, f, singleScript) {
  if (!f) {
    box.replaceChildren();
    return;
  }
  if (f.kind === 'like') {
    const what = f.allowExamples ? 'Разных ников' : 'Разных новых ников';
    box.replaceChildren(list([
      ['Примеров', grouped(f.examples)],
      ['Длина', `от ${f.minLength} до ${f.maxLength}`],
      [what, `около ${number(f.nicks, 3)} (оценка по выборке, ошибка ${number(100 * f.error, 2)} %)`],
    ]));
    return;
  }
  const pairs = [
    ['Разных ников', (f.distinctExact ? '' : 'не больше ') + grouped(f.distinct) + (f.log2 !== null ? ` ≈ 2^${f.log2.toFixed(1)}` : '')],
  ];
  if (singleScript && f.oneScript !== undefined) pairs.push(['Из них в одной азбуке', grouped(f.oneScript)]);
  if (f.spelled !== undefined) {
    pairs.push([singleScript ? 'Из них в одной азбуке и по правилам русского письма' : 'Из них по правилам русского письма',
      grouped(f.spelled)]);
  }
  pairs.push(
    ['Совпадут два ника', `с вероятностью ${f.bitsExact ? '' : 'не меньше '}${number(f.chance, 3)}`],
    [`Повторов среди ${grouped(f.count)}`, (f.repeatsExact ? 'ожидается ' : 'не меньше ') + number(f.repeats, 3)],
  );
  const note = document.createElement('p');
  note.className = 'help';
  note.textContent = f.spelled !== undefined
    ? 'Вероятность и повторы — без учёта правописания; все цифры — без правил, занятых имён и других проверок.'
    : 'Без учёта правил, занятых имён и других проверок.';
  box.replaceChildren(list(pairs), note);
}
