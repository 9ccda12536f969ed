// The figures of the settings, as the command-line tool's --stats gives
// them, in words and in Russian number format: a decimal comma, digits
// grouped by thin spaces, powers of ten as superscripts.

// "1234567" as "1 234 567".
export function grouped(digits) {
  return String(digits).replace(/\B(?=(\d{3})+(?!\d))/g, '\u202f');
}

// "3 строки", "11 строк", "21 строка": the number grouped, the word in its form.
export function counted(n, one, few, many) {
  const last = Number(n) % 10;
  const lastTwo = Number(n) % 100;
  const word = lastTwo >= 11 && lastTwo <= 14 ? many : last === 1 ? one : last >= 2 && last <= 4 ? few : many;
  return `${grouped(n)} ${word}`;
}

const SUPERSCRIPT = { '-': '⁻', 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷', 8: '⁸', 9: '⁹' };
const power = (base, exponent) => base + String(exponent).replace(/[-\d]/g, (c) => SUPERSCRIPT[c]);

// "8,22·10⁻⁸", "0,25", "12 345".
export function number(x, digits = 4) {
  if (x === null || x === undefined) return '—';
  if (x !== 0 && (Math.abs(x) < 1e-3 || Math.abs(x) >= 1e7)) {
    const [mantissa, exponent] = x.toExponential(digits - 1).split('e');
    return Number(mantissa).toLocaleString('ru-RU') + '·' + power('10', Number(exponent));
  }
  return Number(x.toPrecision(digits)).toLocaleString('ru-RU');
}

// A whole number of any length: grouped up to 15 digits, beyond as a power of ten.
function whole(digits) {
  const text = String(digits);
  if (text.length <= 15) return grouped(text);
  const mantissa = Number(`${text[0]}.${text.slice(1, 3)}`).toLocaleString('ru-RU');
  return `${mantissa}·${power('10', text.length - 1)}`;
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
    const estimate = (nicks, error) => (error > 0.5 ? `около ${number(nicks, 1)}, очень грубо (оценка по выборке)`
      : `около ${number(nicks, 3)} (оценка по выборке, ошибка ${number(100 * error, 2)} %)`);
    const pairs = [
      ['Примеров', grouped(f.examples)],
      ['Длина', `от ${f.minLength} до ${f.maxLength}`],
      [what, estimate(f.nicks, f.error)],
    ];
    if (f.sayable !== undefined) pairs.push(['Из них произносимых', estimate(f.sayable, f.sayableError)]);
    box.replaceChildren(list(pairs));
    return;
  }
  const pairs = [
    ['Разных ников', (f.distinctExact ? '' : 'не больше ') + whole(f.distinct) +
      (f.log2 !== null && f.log2 >= 10 ? ` ≈ ${power('2', Math.round(f.log2))}` : '')],
  ];
  if (singleScript && f.oneScript !== undefined) pairs.push(['Из них в одной азбуке', whole(f.oneScript)]);
  if (f.spelled !== undefined) {
    pairs.push([singleScript ? 'Из них в одной азбуке и по правилам русского письма' : 'Из них по правилам русского письма',
      whole(f.spelled)]);
  }
  if (f.sayable !== undefined) pairs.push(['Из них произносимых', whole(f.sayable)]);
  if (f.sayableShare !== undefined) {
    pairs.push(['Произносимых', `около ${number(100 * f.sayableShare, 3)} % (оценка по выборке из ${counted(f.sayableSample, 'ника', 'ников', 'ников')})`]);
  }
  pairs.push(
    ['Совпадут два ника', `с вероятностью ${f.bitsExact ? '' : 'не меньше '}${number(f.chance, 3)}`],
    [`Повторов среди ${grouped(f.count)}`, (f.repeatsExact ? 'ожидается ' : 'не меньше ') + number(f.repeats, 3)],
  );
  const note = document.createElement('p');
  note.className = 'help';
  const leftOut = [];
  if (f.spelled !== undefined) leftOut.push('правописания');
  if (f.sayable !== undefined || f.sayableShare !== undefined) leftOut.push('произносимости');
  note.textContent = leftOut.length
    ? `Вероятность и повторы — без учёта ${leftOut.join(' и ')}; все цифры — без правил, занятых имён и других проверок.`
    : 'Без учёта правил, занятых имён и других проверок.';
  box.replaceChildren(list(pairs), note);
}
