// The page: the desktop main window's road over the core's Session. Every rule, number and
// message comes from the module (web/binding.cpp); this file lays out what it returns and
// carries the keyboard, the dialogs, the files and the browser's storage.

import factory from 'ocenium-module';
import type { Chart, CliText, Module, Session } from 'ocenium-module';
import type { TeachingModule } from 'ocenium-teaching';

declare const OCENIUM_SINGLE_FILE: boolean;

const STORAGE_KEY = 'ocenium.v1';

let M: Module;
let S: Session;

function byId<T extends HTMLElement = HTMLElement>(id: string): T {
  const element = document.getElementById(id);
  if (element === null) throw new Error(`no #${id}`);
  return element as T;
}

// ---------------------------------------------------------------------------------------------
// Boxes: the warning box, the error report and the questions, each a modal alert dialog.

function showModal(dialog: HTMLDialogElement): Promise<string> {
  return new Promise((resolve) => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const done = (value: string) => {
      dialog.removeEventListener('close', onClose);
      for (const button of buttons) button.removeEventListener('click', onClick);
      if (dialog.open) dialog.close();
      opener?.focus();
      resolve(value);
    };
    const onClose = () => done(dialog.returnValue || 'cancel');
    const onClick = (event: Event) => {
      dialog.returnValue = (event.currentTarget as HTMLElement).dataset.close ?? 'ok';
      dialog.close();
    };
    const buttons = Array.from(dialog.querySelectorAll<HTMLElement>('[data-close]'));
    for (const button of buttons) button.addEventListener('click', onClick);
    dialog.addEventListener('close', onClose);
    dialog.returnValue = '';
    dialog.showModal();
  });
}

const notice = () => byId('notice');
function announce(text: string): void {
  // A change of text is announced; the same line twice must be said twice.
  notice().textContent = '';
  window.setTimeout(() => {
    notice().textContent = text;
  }, 30);
}

async function warn(text: string | undefined): Promise<void> {
  if (!text) return;
  announce(text);
  byId('warning-text').textContent = text;
  await showModal(byId<HTMLDialogElement>('warning'));
}

async function errorReport(text: string | undefined): Promise<void> {
  if (!text) return;
  announce(text);
  byId('error-text').textContent = text;
  await showModal(byId<HTMLDialogElement>('error'));
}

async function ask(text: string): Promise<boolean> {
  byId('question-text').textContent = text;
  return (await showModal(byId<HTMLDialogElement>('question'))) === 'yes';
}

// ---------------------------------------------------------------------------------------------
// The grid

const grid = () => byId<HTMLTableElement>('grid');

function cellInput(col: number, row: number): HTMLInputElement | null {
  return grid().querySelector<HTMLInputElement>(`input[data-col="${col}"][data-row="${row}"]`);
}

function showTable(): void {
  const table = grid();
  const cols = S.colCount();
  const rows = S.rowCount();
  const enabled = S.enabled() && S.alternativeCount() > 0;
  const editing = S.editing();
  table.replaceChildren();
  byId('grid-empty').hidden = enabled;
  table.hidden = !enabled;
  table.setAttribute('aria-readonly', String(!editing));
  if (!enabled) return;
  const limits = M.limits();
  const head = table.createTHead();
  const headRow = head.insertRow();
  headRow.setAttribute('role', 'row');
  const corner = document.createElement('td');
  corner.className = 'corner';
  corner.setAttribute('role', 'gridcell');
  corner.setAttribute('aria-label', 'Альтернативы и критерии');
  headRow.append(corner);
  for (let c = 1; c < cols; ++c) {
    const th = document.createElement('th');
    th.setAttribute('role', 'columnheader');
    th.scope = 'col';
    th.textContent = S.cell(c, 0);
    headRow.append(th);
  }
  const body = table.createTBody();
  for (let r = 1; r < rows; ++r) {
    const tr = body.insertRow();
    tr.setAttribute('role', 'row');
    const th = document.createElement('th');
    th.setAttribute('role', 'rowheader');
    th.scope = 'row';
    th.textContent = S.cell(0, r);
    tr.append(th);
    for (let c = 1; c < cols; ++c) {
      const td = document.createElement('td');
      td.setAttribute('role', 'gridcell');
      const input = document.createElement('input');
      input.type = 'text';
      input.inputMode = 'numeric';
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.maxLength = limits.maxCellChars;
      input.value = S.cell(c, r);
      input.readOnly = !editing;
      input.dataset.col = String(c);
      input.dataset.row = String(r);
      input.setAttribute('aria-label', `${S.cell(0, r)}, ${S.cell(c, 0)}`);
      td.append(input);
      tr.append(td);
    }
  }
  const current = cellInput(S.currentCol(), S.currentRow());
  if (current) current.parentElement?.classList.add('current');
}

function focusCurrentCell(): void {
  const input = cellInput(S.currentCol(), S.currentRow());
  input?.focus();
  input?.select();
}

function onCellInput(event: Event): void {
  const input = event.target as HTMLInputElement;
  if (!input.dataset.col) return;
  S.setCell(Number(input.dataset.col), Number(input.dataset.row), input.value);
  store();
}

function onCellFocus(event: FocusEvent): void {
  const input = event.target as HTMLInputElement;
  if (!input.dataset.col) return;
  grid().querySelector('.current')?.classList.remove('current');
  input.parentElement?.classList.add('current');
  S.setCurrentCell(Number(input.dataset.col), Number(input.dataset.row));
}

// Enter moves on as Tab does, to the next cell of the row and then to the next row; the arrows
// up and down move between rows.
function onCellKey(event: KeyboardEvent): void {
  const input = event.target as HTMLInputElement;
  if (!input.dataset.col || event.ctrlKey || event.altKey || event.metaKey) return;
  let col = Number(input.dataset.col);
  let row = Number(input.dataset.row);
  if (event.key === 'Enter') {
    col += 1;
    if (col >= S.colCount()) {
      col = 1;
      row = row + 1 >= S.rowCount() ? 1 : row + 1;
    }
  } else if (event.key === 'ArrowDown') {
    row = Math.min(row + 1, S.rowCount() - 1);
  } else if (event.key === 'ArrowUp') {
    row = Math.max(row - 1, 1);
  } else {
    return;
  }
  event.preventDefault();
  const next = cellInput(col, row);
  next?.focus();
  next?.select();
}

// ---------------------------------------------------------------------------------------------
// Running commands, as the window's RunCommand: the command, then the grid shown again; a
// command that laid out, reshaped or pointed at a cell hands the keyboard to the grid.

// Commands run one after another: a key pressed while the last box is closing waits its turn
// instead of being lost.
let queue: Promise<void> = Promise.resolve();

function runCommand(command: () => Promise<void> | void): Promise<void> {
  queue = queue.then(() => runNow(command));
  return queue;
}

async function runNow(command: () => Promise<void> | void): Promise<void> {
  const shape = () =>
    [S.enabled(), S.editing(), S.colCount(), S.rowCount(), S.currentCol(), S.currentRow()].join();
  const before = shape();
  try {
    await command();
  } catch (e) {
    await errorReport(e instanceof Error ? e.message : String(e));
  }
  showTable();
  store();
  if (S.enabled() && shape() !== before) focusCurrentCell();
}

async function commandOutcome(outcome: { warning?: string; error?: string }): Promise<void> {
  showTable();
  if (outcome.error) await errorReport(outcome.error);
  await warn(outcome.warning);
}

const memos = ['Memo1', 'Memo2', 'Memo3'];
function memo(analysis: number): HTMLTextAreaElement {
  return byId<HTMLTextAreaElement>(memos[Math.min(analysis, 2)]);
}

async function runAnalysis(analysis: number): Promise<void> {
  const outcome = S.run(analysis);
  if (outcome.error) return errorReport(outcome.error);
  if (outcome.kind === 'warning') return warn(outcome.text);
  if (outcome.kind === 'duplicates') {
    byId('Error-head').textContent = M.limits().duplicatesPrefix.trim();
    byId('Error-list').textContent = outcome.text ?? '';
    announce(`${M.limits().duplicatesPrefix}${outcome.text ?? ''}`);
    await showModal(byId<HTMLDialogElement>('Error'));
    return;
  }
  memo(analysis).value = outcome.text ?? '';
  announce(outcome.text ?? '');
}

// ---------------------------------------------------------------------------------------------
// The dialogs

// A dialog with OK and Cancel (`ID-ok`, `ID-cancel`), shown modally until a handler calls
// `finish`; closing it by Esc is Cancel. Its listeners go with it, and a second `finish` (an OK
// still awaiting its warning when the dialog was cancelled) does nothing.
function runDialog<T>(
  id: string,
  on: { ok: (finish: (value: T) => void) => unknown; cancel: (finish: (value: T) => void) => void },
  focus: () => void,
): Promise<T> {
  const dialog = byId<HTMLDialogElement>(id);
  const okButton = byId(`${id}-ok`);
  const cancelButton = byId(`${id}-cancel`);
  return new Promise<T>((resolve) => {
    let done = false;
    const finish = (value: T) => {
      if (done) return;
      done = true;
      okButton.removeEventListener('click', onOk);
      cancelButton.removeEventListener('click', onCancel);
      dialog.removeEventListener('close', onCancel);
      if (dialog.open) dialog.close();
      resolve(value);
    };
    const onOk = () => void on.ok(finish);
    const onCancel = () => on.cancel(finish);
    okButton.addEventListener('click', onOk);
    cancelButton.addEventListener('click', onCancel);
    dialog.addEventListener('close', onCancel);
    dialog.showModal();
    focus();
  });
}

// The new table's fields: digits only, at most nine, else the minimum; clamped into the limits.
function countFromText(text: string): number {
  const { minCount, maxCount } = M.limits();
  if (!/^[0-9]{1,9}$/.test(text)) return minCount;
  return Math.min(Math.max(Number(text), minCount), maxCount);
}

async function newTable(): Promise<void> {
  const criteria = byId<HTMLInputElement>('CSpinEdit1');
  const alternatives = byId<HTMLInputElement>('CSpinEdit2');
  const confirmed = await runDialog<boolean>(
    'Form2',
    {
      ok: (finish) => {
        criteria.value = String(countFromText(criteria.value));
        alternatives.value = String(countFromText(alternatives.value));
        finish(true);
      },
      cancel: (finish) => finish(false),
    },
    () => {
      criteria.focus();
      criteria.select();
    },
  );
  const result = S.newTable(
    confirmed,
    countFromText(alternatives.value),
    countFromText(criteria.value),
  );
  await commandOutcome(result);
}

const coefficientTexts: string[] = [];

async function coefficients(): Promise<void> {
  const guard = S.coefficientsGuard();
  if (guard) return warn(guard);
  const table = byId<HTMLTableElement>('coefficients');
  const m = S.criterionCount();
  table.replaceChildren();
  const head = table.createTHead().insertRow();
  const row = table.createTBody().insertRow();
  for (let k = 1; k <= m; ++k) {
    const th = document.createElement('th');
    th.setAttribute('role', 'columnheader');
    th.textContent = M.criterionName(k);
    head.append(th);
    const td = document.createElement('td');
    td.setAttribute('role', 'gridcell');
    const input = document.createElement('input');
    input.type = 'text';
    input.inputMode = 'decimal';
    input.autocomplete = 'off';
    input.value = coefficientTexts[k - 1] ?? '';
    input.setAttribute('aria-label', `Коэффициент важности, ${M.criterionName(k)}`);
    input.addEventListener('input', () => {
      coefficientTexts[k - 1] = input.value;
      store();
    });
    input.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      const inputs = table.querySelectorAll<HTMLInputElement>('input');
      inputs[k % m]?.focus();
    });
    td.append(input);
    row.append(td);
  }
  const completed = await runDialog<boolean>(
    'Form3',
    {
      ok: async (finish) => {
        const texts = Array.from({ length: m }, (_, k) => coefficientTexts[k] ?? '');
        const outcome = S.acceptCoefficients(texts);
        if (outcome.error) await errorReport(outcome.error);
        await warn(outcome.warning);
        if (outcome.accepted) finish(true);
      },
      cancel: (finish) => finish(false),
    },
    () => table.querySelector<HTMLInputElement>('input')?.focus(),
  );
  showTable();
  await warn(S.coefficientsDialogClosed(completed));
}

async function hurwitz(): Promise<void> {
  const guard = S.hurwitzGuard();
  if (guard) return warn(guard);
  const edit = byId<HTMLInputElement>('Edit1');
  await runDialog<void>(
    'Form4',
    {
      ok: async (finish) => {
        // A text that is not a number gets the error report; the dialog stays open.
        const outcome = S.acceptHurwitz(edit.value);
        if (outcome.error) await errorReport(outcome.error);
        await warn(outcome.warning);
        if (outcome.accepted) finish();
      },
      cancel: (finish) => {
        S.cancelHurwitz();
        finish();
      },
    },
    () => {
      edit.focus();
      edit.select();
    },
  );
  await warn(S.hurwitzDialogClosed());
}

// ---------------------------------------------------------------------------------------------
// The Pareto plot

function hex(color: number): string {
  return `#${color.toString(16).padStart(6, '0')}`;
}

async function paretoPlot(): Promise<void> {
  const plot = S.paretoPlot();
  if (plot.warning) return warn(plot.warning);
  const picture = M.paretoPicture();
  const canvas = byId<HTMLCanvasElement>('Image1');
  const context = canvas.getContext('2d');
  if (context === null) return;
  canvas.width = picture.size;
  canvas.height = picture.size;
  context.fillStyle = hex(picture.background);
  context.fillRect(0, 0, picture.size, picture.size);
  context.strokeStyle = '#000';
  context.lineWidth = 1;
  context.beginPath();
  // A line leaves out its end point, as the desktop's pen draws it.
  for (const [x1, y1, x2, y2] of picture.lines) {
    const dx = Math.sign(x2 - x1);
    const dy = Math.sign(y2 - y1);
    context.moveTo(x1 + 0.5, y1 + 0.5);
    context.lineTo(x2 - dx + 0.5, y2 - dy + 0.5);
  }
  context.stroke();
  context.fillStyle = '#000';
  context.font = '12px sans-serif';
  context.textBaseline = 'top';
  const list = byId('Image1-text');
  list.replaceChildren();
  for (const point of plot.points ?? []) {
    context.fillText(String(point.alternative), point.left, point.top);
    const item = document.createElement('li');
    item.textContent = `${point.name}: ${point.estimate1}; ${point.estimate2}`;
    list.append(item);
  }
  canvas.setAttribute(
    'aria-label',
    ['Графическое представление множества Парето']
      .concat((plot.points ?? []).map((p) => `${p.name}: ${p.estimate1}; ${p.estimate2}`))
      .join('\n'),
  );
  // A cell that does not convert ends the plot there: the labels so far stay.
  if (plot.error) return errorReport(plot.error);
  await showModal(byId<HTMLDialogElement>('Graf'));
}

// ---------------------------------------------------------------------------------------------
// The charts

const SVG = 'http://www.w3.org/2000/svg';
const CHART_WIDTH = 545;
const CHART_HEIGHT = 250;
const charts: { title: string; data: Chart | null; top: string; bottom: string }[] = [
  { title: 'По критериям', data: null, top: '#ffffff', bottom: '#0000ff' },
  { title: 'Общая оценка', data: null, top: '#0000ff', bottom: '#ffffff' },
];

function niceStep(max: number): number {
  const raw = max / 5;
  const power = 10 ** Math.floor(Math.log10(raw));
  for (const f of [1, 2, 2.5, 5, 10]) if (f * power >= raw) return f * power;
  return 10 * power;
}

function svgElement(name: string, attributes: Record<string, string | number>): SVGElement {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  return element;
}

function drawChart(which: number): void {
  const chart = charts[which];
  const host = byId(which === 0 ? 'Chart1' : 'Chart2');
  const svg = svgElement('svg', {
    viewBox: `0 0 ${CHART_WIDTH} ${CHART_HEIGHT}`,
    width: CHART_WIDTH,
    height: CHART_HEIGHT,
    'aria-hidden': 'true',
  }) as SVGSVGElement;
  const defs = svgElement('defs', {});
  const gradient = svgElement('linearGradient', { id: `panel${which}`, x1: 0, y1: 0, x2: 0, y2: 1 });
  gradient.append(
    svgElement('stop', { offset: 0, 'stop-color': chart.top }),
    svgElement('stop', { offset: 1, 'stop-color': chart.bottom }),
  );
  defs.append(gradient);
  svg.append(defs, svgElement('rect', { x: 0, y: 0, width: CHART_WIDTH, height: CHART_HEIGHT, fill: `url(#panel${which})` }));
  const title = svgElement('text', { x: CHART_WIDTH / 2, y: 16, 'text-anchor': 'middle', 'font-size': 13, 'font-weight': 'bold', fill: which === 0 ? '#000' : '#fff' });
  title.textContent = chart.title;
  svg.append(title);
  const series = chart.data?.series ?? [];
  const points = series[0]?.points ?? [];
  const plot = { left: 44, top: 30, right: CHART_WIDTH - 70, bottom: CHART_HEIGHT - 16 };
  svg.append(svgElement('rect', { x: plot.left, y: plot.top, width: plot.right - plot.left, height: plot.bottom - plot.top, fill: 'none', stroke: '#808080' }));
  const values = series.flatMap((s) => s.points.map((p) => p.y));
  const max = Math.max(1, ...values);
  const step = niceStep(max);
  const top = Math.ceil(max / step) * step;
  const yOf = (v: number) => plot.bottom - ((plot.bottom - plot.top) * v) / top;
  for (let v = 0; v <= top + step / 2; v += step) {
    const y = yOf(v);
    svg.append(svgElement('line', { x1: plot.left - 4, y1: y, x2: plot.right, y2: y, stroke: '#c0c0c0' }));
    const label = svgElement('text', { x: plot.left - 6, y: y + 4, 'text-anchor': 'end', 'font-size': 11, fill: '#000' });
    label.textContent = S.floatText(v);
    svg.append(label);
  }
  const n = points.length;
  const description: string[] = [chart.title];
  if (n > 0) {
    const slot = (plot.right - plot.left) / n;
    const barsWidth = slot * 0.7;
    const barWidth = barsWidth / series.length;
    series.forEach((s, si) => {
      description.push(s.title);
      s.points.forEach((p, i) => {
        const x = plot.left + slot * i + (slot - barsWidth) / 2 + barWidth * si;
        const y = yOf(Math.max(p.y, 0));
        const color = hex(p.color);
        svg.append(svgElement('rect', { x, y, width: Math.max(barWidth - 1, 1), height: Math.max(plot.bottom - y, 0), fill: color, stroke: '#000', 'stroke-width': 0.5 }));
        // Every bar has its mark, a zero bar too: the mark stands above the bar's top.
        const markY = Math.max(y - 8, plot.top + 10);
        const mark = svgElement('text', { x: x + barWidth / 2, y: markY, 'text-anchor': 'middle', 'font-size': 11, fill: '#000', 'paint-order': 'stroke', stroke: '#ffffe1', 'stroke-width': 3 });
        mark.textContent = p.label;
        svg.append(mark);
        description.push(`${M.limits().alternativePrefix}${p.x}: ${p.label}`);
      });
    });
    // The legend: the alternatives of the first series in their colours.
    points.forEach((p, i) => {
      const y = plot.top + 4 + i * 11;
      if (y > CHART_HEIGHT - 8) return;
      svg.append(svgElement('rect', { x: plot.right + 8, y, width: 20, height: 8, fill: hex(p.color), stroke: '#000', 'stroke-width': 0.5 }));
      const text = svgElement('text', { x: plot.right + 32, y: y + 8, 'font-size': 10, fill: '#000' });
      text.textContent = String(p.x);
      svg.append(text);
    });
  }
  host.replaceChildren(svg);
  host.setAttribute('aria-label', description.join('\n'));
}

function fillChartLists(): void {
  const criteria = byId<HTMLSelectElement>('ComboBox1');
  const methods = byId<HTMLSelectElement>('ComboBox2');
  criteria.replaceChildren(new Option('Выберите критерий', '', true, true), new Option('Все критерии', '0'));
  for (let k = 1; k <= S.criterionCount(); ++k) criteria.append(new Option(M.criterionName(k), String(k)));
  methods.replaceChildren(new Option('Выберите метод', '', true, true));
  for (const method of M.methods()) {
    if (method.index >= 0) methods.append(new Option(method.chartEntry, String(method.index)));
  }
  criteria.options[0].disabled = true;
  methods.options[0].disabled = true;
}

async function pickChart(which: number): Promise<void> {
  const list = byId<HTMLSelectElement>(which === 0 ? 'ComboBox1' : 'ComboBox2');
  if (list.value === '') return;
  const entry = Number(list.value);
  const data = which === 0 ? S.chartCriterion(entry) : S.chartMethod(entry);
  charts[which].data = data.warning ? null : data;
  drawChart(which);
  if (data.warning) {
    list.selectedIndex = 0;
    await warn(data.warning);
  } else if (data.error) {
    await errorReport(data.error);
  }
}

async function openCharts(): Promise<void> {
  charts[0].data = null;
  charts[1].data = null;
  fillChartLists();
  drawChart(0);
  drawChart(1);
  await showModal(byId<HTMLDialogElement>('GraphForm'));
}

function chartPicture(which: number): Promise<HTMLCanvasElement> {
  const svg = byId(which === 0 ? 'Chart1' : 'Chart2').querySelector('svg');
  const text = new XMLSerializer().serializeToString(svg as Node);
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = CHART_WIDTH;
      canvas.height = CHART_HEIGHT;
      canvas.getContext('2d')?.drawImage(image, 0, 0);
      resolve(canvas);
    };
    image.onerror = () => reject(new Error('Не удалось нарисовать график'));
    image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(text)}`;
  });
}

async function saveCharts(): Promise<void> {
  const choice = Number(document.querySelector<HTMLInputElement>('input[name="RadioGroup1"]:checked')?.value ?? 0);
  const pictures = choice === 2 ? [await chartPicture(0), await chartPicture(1)] : [await chartPicture(choice)];
  const canvas = document.createElement('canvas');
  canvas.width = CHART_WIDTH;
  canvas.height = CHART_HEIGHT * pictures.length;
  const context = canvas.getContext('2d');
  pictures.forEach((p, i) => context?.drawImage(p, 0, CHART_HEIGHT * i));
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (blob) download(blob, choice === 2 ? 'графики.png' : `график${choice + 1}.png`);
}

function printCharts(): void {
  const choice = Number(document.querySelector<HTMLInputElement>('input[name="RadioGroup2"]:checked')?.value ?? 0);
  document.body.dataset.print = choice === 0 ? 'chart1' : choice === 1 ? 'chart2' : 'charts';
  window.print();
  delete document.body.dataset.print;
}

// ---------------------------------------------------------------------------------------------
// Files

function download(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), 10000);
}

async function save(): Promise<void> {
  const guard = S.saveGuard();
  if (guard) return warn(guard);
  const bytes = S.saveBytes();
  download(new Blob([bytes.slice().buffer as ArrayBuffer], { type: 'application/rtf' }), 'таблица.ocm');
}

async function openBytes(bytes: Uint8Array): Promise<void> {
  await runCommand(async () => {
    await commandOutcome(S.open(bytes));
  });
}

function open(): void {
  byId<HTMLInputElement>('file').click();
}

async function onFileChosen(): Promise<void> {
  const input = byId<HTMLInputElement>('file');
  const file = input.files?.[0];
  input.value = '';
  if (file) await openBytes(new Uint8Array(await file.arrayBuffer()));
}

// ---------------------------------------------------------------------------------------------
// "Поделиться таблицей" and the link it makes

function pageAddress(): string {
  return location.href.split('#')[0];
}

async function share(): Promise<void> {
  if (S.alternativeCount() === 0) return warn(S.saveGuard());
  const link = `${pageAddress()}#${S.shareFragment()}`;
  const field = byId<HTMLInputElement>('share-link');
  field.value = link;
  const dialog = byId<HTMLDialogElement>('share');
  const copy = byId('share-copy');
  const onCopy = async () => {
    field.select();
    try {
      await navigator.clipboard.writeText(link);
      announce('Ссылка скопирована.');
    } catch {
      document.execCommand('copy');
    }
  };
  copy.addEventListener('click', onCopy);
  const shown = showModal(dialog);
  field.focus();
  field.select();
  await shown;
  copy.removeEventListener('click', onCopy);
}

async function openSharedLink(): Promise<void> {
  const fragment = location.hash;
  if (!fragment.startsWith('#t=')) return;
  history.replaceState(null, '', pageAddress());
  if (S.alternativeCount() > 0 && !(await ask('Открыть таблицу из ссылки? Таблица, которая сейчас на странице, будет заменена.'))) return;
  await runCommand(async () => {
    const opened = S.openShared(fragment);
    if (opened.found) {
      for (const id of memos) byId<HTMLTextAreaElement>(id).value = '';
    }
    await commandOutcome(opened);
  });
}

// ---------------------------------------------------------------------------------------------
// Teaching views: ocenium-cli's explanations, comparison and stability for this table.

let teachingModule: Promise<TeachingModule> | null = null;
function teachingViews(): Promise<TeachingModule> {
  teachingModule ??= import('ocenium-teaching').then((m) => m.default());
  teachingModule.catch(() => {
    teachingModule = null;
  });
  return teachingModule;
}

// ocenium-cli over a table's bytes: the options and the bytes go into the module's memory, its
// answer comes back as tag and text pairs ended by NULs.
async function cliOverBytes(args: string[], bytes: Uint8Array): Promise<CliText> {
  const T = await teachingViews();
  const options = new TextEncoder().encode(args.map((a) => `${a}\0`).join(''));
  const put = (data: Uint8Array) => {
    const at = T._malloc(Math.max(data.length, 1));
    T.HEAPU8.set(data, at);
    return at;
  };
  const optionsAt = put(options);
  const bytesAt = put(bytes);
  const lengthAt = T._malloc(4);
  const out = T._ocenium_cli_over_bytes(optionsAt, options.length, bytesAt, bytes.length, lengthAt);
  const parts = new TextDecoder().decode(T.HEAPU8.slice(out, out + T.HEAP32[lengthAt >> 2])).split('\0');
  for (const at of [optionsAt, bytesAt, lengthAt, out]) T._free(at);
  const result: CliText = { messages: [] };
  for (let i = 0; i + 1 < parts.length; i += 2) {
    const [tag, text] = [parts[i], parts[i + 1]];
    if (tag === 'message') result.messages?.push(text);
    else if (tag === 'failed') result.failed = text !== '';
    else if (tag === 'text' || tag === 'usage' || tag === 'error') result[tag] = text;
  }
  return result;
}

async function teaching(flag: string): Promise<void> {
  const guard = S.saveGuard();
  if (guard) return warn(guard);
  // The intervals belong to the weighted methods: their guard speaks first.
  if (flag === '--stability' && S.guard(3)) return warn(S.guard(3));
  const accepted = S.acceptedTexts();
  const args = ['--decimal-separator', S.separator(), flag];
  if (S.weightsEntered() && accepted.weights.length > 0) args.push('--weights', accepted.weights.join(';'));
  if (S.hurwitzEntered() && accepted.hurwitz) args.push('--hurwitz', accepted.hurwitz);
  const result = await cliOverBytes([...args, '-'], S.saveBytes());
  const text = result.usage ?? result.error ?? [result.text ?? '', ...(result.messages ?? [])].join('\n').trim();
  byId('teaching').textContent = text;
  store();
}

// ---------------------------------------------------------------------------------------------
// Commands, menus, toolbar and keys: the desktop's command table. Where a browser keeps a key
// for itself (Ctrl+N, Ctrl+F4) the command has another, shown in the menu and in Помощь.

interface Key {
  ctrl?: boolean;
  alt?: boolean;
  shift?: boolean;
  code: string;
}
interface Command {
  id: string;
  menu: string;
  submenu?: string;
  text: string;
  keys?: Key;
  desktopKeys?: string;
  hint?: string;
  icon?: string;
  run: () => Promise<void> | void;
  lineAfter?: boolean;
}

function keyText(key: Key): string {
  const name = key.code.startsWith('Key') ? key.code.slice(3) : key.code;
  return [key.ctrl ? 'Ctrl' : '', key.alt ? 'Alt' : '', key.shift ? 'Shift' : '', name].filter(Boolean).join('+');
}

const analysis = (i: number) => () => runCommand(() => runAnalysis(i));
const command = (f: () => Promise<void> | void) => () => runCommand(f);
const tableCommand = (f: () => { warning?: string; error?: string }) => () => runCommand(() => commandOutcome(f()));

const commands: Command[] = [
  { id: 'N19', menu: 'Файл', text: 'Новый документ...', keys: { alt: true, code: 'KeyN' }, desktopKeys: 'Ctrl+N', hint: 'Ввод параметров', icon: '▦', run: command(newTable) },
  { id: 'N20', menu: 'Файл', text: 'Принять оценки', keys: { ctrl: true, code: 'KeyC' }, hint: 'Принять оценки', icon: '✔', run: tableCommand(() => S.accept()), lineAfter: true },
  { id: 'N35', menu: 'Файл', text: 'Открыть...', keys: { ctrl: true, code: 'KeyO' }, hint: 'Открыть таблицу оценок', icon: 'svg:M2 5h5l2 2h7v8H2z', run: open },
  { id: 'N34', menu: 'Файл', text: 'Сохранить...', keys: { ctrl: true, code: 'KeyS' }, hint: 'Сохранить таблицу оценок', icon: 'svg:M3 3h10l2 2v10H3zM6 3v4h6V3M6 11h6v4H6z', run: command(save) },
  { id: 'share-table', menu: 'Файл', text: 'Поделиться таблицей', keys: { ctrl: true, shift: true, code: 'KeyL' }, run: command(share), lineAfter: true },
  { id: 'N36', menu: 'Файл', text: 'Диаграммы...', keys: { ctrl: true, code: 'KeyD' }, hint: 'Диаграммы', icon: 'svg:M3 15V9h3v6M8 15V4h3v11M13 15V7h3v8M2 15.5h15', run: command(openCharts) },
  { id: 'N23', menu: 'Правка', text: 'Редактировать', keys: { ctrl: true, code: 'KeyE' }, hint: 'Редактировать оценки альтернатив', icon: '✎', run: tableCommand(() => S.edit()) },
  { id: 'N26', menu: 'Правка', submenu: 'Удалить', text: 'Критерий', keys: { ctrl: true, code: 'KeyK' }, hint: 'Удалить критерий', icon: '⊟', run: tableCommand(() => S.deleteCriterion()) },
  { id: 'N27', menu: 'Правка', submenu: 'Удалить', text: 'Альтернативу', keys: { ctrl: true, code: 'KeyA' }, hint: 'Удалить альтернативу', icon: '⊖', run: tableCommand(() => S.deleteAlternative()) },
  { id: 'N28', menu: 'Правка', submenu: 'Добавить', text: 'Критерий', keys: { ctrl: true, alt: true, code: 'KeyK' }, hint: 'Вставить критерий', icon: '⊞', run: tableCommand(() => S.addCriterion()) },
  { id: 'N29', menu: 'Правка', submenu: 'Добавить', text: 'Альтернативу', keys: { ctrl: true, alt: true, code: 'KeyA' }, hint: 'Вставить альтернативу', icon: '⊕', run: tableCommand(() => S.addAlternative()) },
  { id: 'N6', menu: 'Лабораторная №1', text: 'Лексикографический', keys: { ctrl: true, code: 'F1' }, hint: 'Лексикографический анализ', icon: 'Л', run: analysis(0) },
  { id: 'N8', menu: 'Лабораторная №1', submenu: 'Парето', text: 'Множество Парето', keys: { ctrl: true, code: 'F2' }, hint: 'Множество Паретто', icon: 'П', run: analysis(1) },
  { id: 'N9', menu: 'Лабораторная №1', submenu: 'Парето', text: 'Графическое представление...', keys: { shift: true, code: 'F2' }, hint: 'Графическое представление множества Паретто', icon: 'svg:M3 2v14h14M6 12h.1M9 7h.1M13 5h.1', run: command(paretoPlot) },
  { id: 'N10', menu: 'Лабораторная №2', text: 'Обобщенный критерий', keys: { ctrl: true, alt: true, code: 'KeyO' }, hint: 'Обобщенный критерий', icon: 'О', run: analysis(2) },
  { id: 'D1', menu: 'Лабораторная №2', submenu: 'Взвешанный анализ', text: 'Ввод коэффициентов...', keys: { code: 'F3' }, run: command(coefficients) },
  { id: 'N16', menu: 'Лабораторная №2', submenu: 'Взвешанный анализ', text: 'Взвешанная сумма', keys: { ctrl: true, code: 'F3' }, hint: 'Взвешанная сумма', icon: 'Σ', run: analysis(3) },
  { id: 'N17', menu: 'Лабораторная №2', submenu: 'Взвешанный анализ', text: 'Взвешанное произведение', keys: { shift: true, code: 'F3' }, hint: 'Взвешанное произведение', icon: 'Π', run: analysis(4) },
  { id: 'N13', menu: 'Лабораторная №2', text: 'Азартный игрок', keys: { shift: true, code: 'F4' }, desktopKeys: 'Ctrl+F4', hint: 'Азартный игрок', icon: '▲', run: analysis(5) },
  { id: 'N14', menu: 'Лабораторная №2', text: 'Осторожный игрок', keys: { ctrl: true, code: 'F5' }, hint: 'Осторожный игрок', icon: '▼', run: analysis(6) },
  { id: 'N12', menu: 'Лабораторная №2', submenu: 'Критерий Гурвица', text: 'Ввод коэффициента Гурвица', keys: { code: 'F8' }, run: command(hurwitz) },
  { id: 'N18', menu: 'Лабораторная №2', submenu: 'Критерий Гурвица', text: 'Анализ критерием Гурвица', keys: { ctrl: true, code: 'F8' }, hint: 'Критерий Гурвица', icon: 'Г', run: analysis(7) },
  { id: 'N31', menu: 'Справка', text: 'Помощь', keys: { code: 'F1' }, hint: 'Помощь', icon: '?', run: command(() => showModal(byId<HTMLDialogElement>('help')).then(() => undefined)) },
  { id: 'N32', menu: 'Справка', text: 'О программе', keys: { code: 'F10' }, run: command(() => showModal(byId<HTMLDialogElement>('AboutBox')).then(() => undefined)) },
];

function matches(key: Key, event: KeyboardEvent): boolean {
  return (
    event.code === key.code &&
    !!key.ctrl === (event.ctrlKey || event.metaKey) &&
    !!key.alt === event.altKey &&
    !!key.shift === event.shiftKey
  );
}

function onShortcut(event: KeyboardEvent): void {
  if (document.querySelector('dialog[open]')) return;
  const found = commands.find((c) => c.keys && matches(c.keys, event));
  if (!found) return;
  // Ctrl+C copies a result selected in an output area; elsewhere, in the grid too, it accepts
  // the table, as on the desktop.
  if (found.id === 'N20' && copyingResult()) return;
  event.preventDefault();
  closeMenus();
  void found.run();
}

function copyingResult(): boolean {
  const active = document.activeElement;
  if (active instanceof HTMLTextAreaElement) return active.selectionEnd > active.selectionStart;
  if (active instanceof HTMLInputElement) return false;
  return String(window.getSelection() ?? '') !== '';
}

function closeMenus(): void {
  for (const button of document.querySelectorAll<HTMLElement>('#menubar [aria-expanded="true"]')) {
    button.setAttribute('aria-expanded', 'false');
    const list = byId(button.getAttribute('aria-controls') ?? '');
    list.hidden = true;
  }
}

function buildMenus(): void {
  const bar = byId('menubar');
  const menuNames = Array.from(new Set(commands.map((c) => c.menu)));
  menuNames.forEach((name, index) => {
    const wrapper = document.createElement('div');
    wrapper.className = 'menu';
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name;
    button.id = `menu-${index}`;
    button.setAttribute('aria-haspopup', 'menu');
    button.setAttribute('aria-expanded', 'false');
    button.setAttribute('aria-controls', `menu-list-${index}`);
    const list = document.createElement('div');
    list.className = 'menu-list';
    list.id = `menu-list-${index}`;
    list.setAttribute('role', 'menu');
    list.setAttribute('aria-labelledby', button.id);
    list.hidden = true;
    let submenu = '';
    for (const c of commands.filter((x) => x.menu === name)) {
      if ((c.submenu ?? '') !== submenu) {
        submenu = c.submenu ?? '';
        if (submenu) {
          const group = document.createElement('div');
          group.className = 'menu-group';
          group.setAttribute('role', 'presentation');
          group.textContent = submenu;
          list.append(group);
        }
      }
      const item = document.createElement('button');
      item.type = 'button';
      item.id = c.id;
      item.setAttribute('role', 'menuitem');
      item.tabIndex = -1;
      if (submenu) item.classList.add('sub');
      const label = document.createElement('span');
      label.textContent = c.text;
      item.append(label);
      if (c.keys) {
        const keys = document.createElement('kbd');
        keys.textContent = keyText(c.keys);
        item.append(keys);
        item.setAttribute('aria-keyshortcuts', keyText(c.keys).replace('Ctrl', 'Control'));
      }
      item.setAttribute('aria-label', submenu ? `${submenu}: ${c.text}` : c.text);
      item.addEventListener('click', () => {
        closeMenus();
        void c.run();
      });
      list.append(item);
      if (c.lineAfter) {
        const line = document.createElement('div');
        line.setAttribute('role', 'separator');
        list.append(line);
      }
    }
    const items = () => Array.from(list.querySelectorAll<HTMLElement>('[role="menuitem"]'));
    const openMenu = (focusLast = false) => {
      closeMenus();
      button.setAttribute('aria-expanded', 'true');
      list.hidden = false;
      const all = items();
      (focusLast ? all[all.length - 1] : all[0])?.focus();
    };
    button.addEventListener('click', () => {
      if (button.getAttribute('aria-expanded') === 'true') closeMenus();
      else openMenu();
    });
    button.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        openMenu(event.key === 'ArrowUp');
      }
    });
    list.addEventListener('keydown', (event) => {
      const all = items();
      const at = all.indexOf(document.activeElement as HTMLElement);
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const next = (at + (event.key === 'ArrowDown' ? 1 : all.length - 1)) % all.length;
        all[next]?.focus();
      } else if (event.key === 'Escape' || event.key === 'Tab') {
        if (event.key === 'Escape') event.preventDefault();
        closeMenus();
        button.focus();
      } else if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
        event.preventDefault();
        const buttons = Array.from(bar.querySelectorAll<HTMLButtonElement>('.menu > button'));
        const next = buttons[(buttons.indexOf(button) + (event.key === 'ArrowRight' ? 1 : buttons.length - 1)) % buttons.length];
        next.focus();
        next.click();
      }
    });
    wrapper.append(button, list);
    bar.append(wrapper);
  });
  document.addEventListener('click', (event) => {
    if (!(event.target as HTMLElement).closest('.menu')) closeMenus();
  });

  const toolbar = byId('toolbar');
  for (const c of commands) {
    if (!c.hint) continue;
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'tool';
    button.title = c.keys ? `${c.hint} (${keyText(c.keys)})` : c.hint;
    button.setAttribute('aria-label', c.hint);
    if (c.icon?.startsWith('svg:')) {
      const svg = svgElement('svg', { viewBox: '0 0 18 18', width: 20, height: 20, 'aria-hidden': 'true' });
      svg.append(svgElement('path', { d: c.icon.slice(4), fill: 'none', stroke: 'currentColor', 'stroke-width': 1.6, 'stroke-linecap': 'round', 'stroke-linejoin': 'round' }));
      button.append(svg);
    } else {
      button.textContent = c.icon ?? '';
    }
    button.dataset.command = c.id;
    // A button press must not take the keyboard off the cell being typed.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => void c.run());
    toolbar.append(button);
  }

  const help = byId<HTMLTableElement>('help-keys');
  const head = help.createTHead().insertRow();
  for (const text of ['Команда', 'Клавиши', 'На компьютере']) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = text;
    head.append(th);
  }
  const body = help.createTBody();
  for (const c of commands) {
    if (!c.keys) continue;
    const row = body.insertRow();
    row.insertCell().textContent = c.submenu ? `${c.menu} › ${c.submenu} › ${c.text}` : `${c.menu} › ${c.text}`;
    row.insertCell().textContent = keyText(c.keys);
    row.insertCell().textContent = c.desktopKeys ?? (c.id === 'share-table' ? '—' : keyText(c.keys));
  }
}

// ---------------------------------------------------------------------------------------------
// The browser's storage: the table, the state, the coefficients and the lines across reloads.

let storageWarned = false;

function store(): void {
  if (!S) return;
  const saved = {
    session: S.snapshot(),
    memos: memos.map((id) => byId<HTMLTextAreaElement>(id).value),
    coefficients: coefficientTexts,
    hurwitz: byId<HTMLInputElement>('Edit1').value,
    alternatives: byId<HTMLInputElement>('CSpinEdit2').value,
    criteria: byId<HTMLInputElement>('CSpinEdit1').value,
    teaching: byId('teaching').textContent,
  };
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify(saved));
  } catch {
    if (!storageWarned) {
      storageWarned = true;
      void warn('Браузер не дает сохранить таблицу между посещениями: сохраните ее в файл (Файл › Сохранить).');
    }
  }
}

function load(): void {
  let text: string | null = null;
  try {
    text = localStorage.getItem(STORAGE_KEY);
  } catch {
    return;
  }
  if (!text) return;
  try {
    const saved = JSON.parse(text);
    if (!S.restore(saved.session)) return;
    memos.forEach((id, i) => {
      byId<HTMLTextAreaElement>(id).value = String(saved.memos?.[i] ?? '');
    });
    (saved.coefficients ?? []).forEach((t: unknown, i: number) => {
      coefficientTexts[i] = String(t ?? '');
    });
    if (typeof saved.hurwitz === 'string') byId<HTMLInputElement>('Edit1').value = saved.hurwitz;
    if (typeof saved.alternatives === 'string') byId<HTMLInputElement>('CSpinEdit2').value = saved.alternatives;
    if (typeof saved.criteria === 'string') byId<HTMLInputElement>('CSpinEdit1').value = saved.criteria;
    byId('teaching').textContent = String(saved.teaching ?? '');
  } catch {
    // Storage another page wrote: the page starts afresh and leaves it alone.
  }
}

// ---------------------------------------------------------------------------------------------
// Start

function showSeparator(): void {
  for (const radio of document.querySelectorAll<HTMLInputElement>('input[name="separator"]')) {
    radio.checked = radio.value === S.separator();
  }
}

async function start(): Promise<void> {
  M = await factory();
  performance.mark('ocenium-module');
  S = new M.Session();
  buildMenus();
  load();
  showSeparator();
  showTable();
  const table = grid();
  table.addEventListener('input', onCellInput);
  table.addEventListener('focusin', onCellFocus);
  table.addEventListener('keydown', onCellKey);
  document.addEventListener('keydown', onShortcut);
  byId('file').addEventListener('change', () => void onFileChosen());
  byId('ComboBox1').addEventListener('change', () => void pickChart(0));
  byId('ComboBox2').addEventListener('change', () => void pickChart(1));
  byId('BitBtn2').addEventListener('click', () => void saveCharts());
  byId('BitBtn1').addEventListener('click', printCharts);
  byId('explain').addEventListener('click', () => void runCommand(() => teaching('--explain')));
  byId('compare').addEventListener('click', () => void runCommand(() => teaching('--compare')));
  byId('stability').addEventListener('click', () => void runCommand(() => teaching('--stability')));
  for (const radio of document.querySelectorAll<HTMLInputElement>('input[name="separator"]')) {
    radio.addEventListener('change', () => {
      S.setSeparator(radio.value);
      // The Hurwitz field's default follows the separator; a typed value stays as typed.
      const edit = byId<HTMLInputElement>('Edit1');
      if (edit.value === '0,5' || edit.value === '0.5') edit.value = `0${S.separator()}5`;
      store();
    });
  }
  // The alternatives' count changes by its arrows only, as on the desktop.
  byId('CSpinEdit2').addEventListener('keydown', (event) => {
    if (event.key.length === 1 && !event.ctrlKey && !event.altKey) event.preventDefault();
  });
  byId('CSpinEdit2').addEventListener('paste', (event) => event.preventDefault());
  // A file dropped anywhere on the page opens as Open does.
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = event.dataTransfer?.files?.[0];
    if (file) void file.arrayBuffer().then((b) => openBytes(new Uint8Array(b)));
  });
  window.addEventListener('hashchange', () => void openSharedLink());
  await openSharedLink();
  document.body.dataset.ready = 'true';
  performance.mark('ocenium-ready');
  // The benchmark and the tests drive the modules themselves through the page they loaded.
  if (new URLSearchParams(location.search).has('bench')) Object.assign(window, { oceniumBench: { M, S, drawChart, charts, cliOverBytes } });
  if (!OCENIUM_SINGLE_FILE && 'serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').catch(() => undefined);
  }
}

void start();
