// The web edition end to end in headless Chromium (Debian's, through playwright-core): the
// laboratory road typed at speed against ocenium-cli's lines, every warning, files, storage,
// shared links, the keyboard alone with the accessibility tree, axe-core, a phone's screen, the
// offline site and the single file from disk.
// Usage: node web/tests/browser.test.mjs BUILD_WEB_DIR NATIVE_CLI
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { assert, harness } from './harness.mjs';

const [buildDir, cli] = process.argv.slice(2).map((p) => resolve(p));
const root = resolve(new URL('../..', import.meta.url).pathname);
const t = harness('browser');

function which(name) {
  const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
  return found.status === 0 ? found.stdout.trim() : '';
}
const chromiumPath = which('chromium') || which('chromium-browser');
if (!chromiumPath) {
  t.skip('every browser test', 'no chromium on PATH: scripts/setup.sh --test installs it');
  t.finish();
  process.exit(0);
}
const { chromium } = await import('playwright-core');

const freePort = () =>
  new Promise((done) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
const port = await freePort();
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', join(buildDir, 'site')], { stdio: 'ignore' });
const site = `http://127.0.0.1:${port}/`;
const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: chromiumPath, args });
for (let i = 0; i < 50; ++i) {
  try {
    await fetch(site);
    break;
  } catch {
    await new Promise((r) => setTimeout(r, 100));
  }
}

const cleanup = async () => {
  await browser.close().catch(() => undefined);
  server.kill();
};

async function page(options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, ...options });
  context.setDefaultTimeout(5000);
  const p = await context.newPage();
  p.errors = [];
  p.on('pageerror', (e) => p.errors.push(e.message));
  await p.goto(options.url ?? site);
  await p.waitForSelector('body[data-ready]');
  return p;
}
const closePage = (p) => p.context().close();

// The lines ocenium-cli writes for a table, the file written as plain text lines.
function cliLines(rows, extra = []) {
  const dir = mkdtempSync(join(tmpdir(), 'ocenium-web-'));
  try {
    const file = join(dir, 'table.ocm');
    writeFileSync(file, [rows.length, rows[0].length, ...rows.flat()].join('\n') + '\n');
    return execFileSync(cli, ['--decimal-separator', ',', ...extra, file], { encoding: 'utf8' }).split('\n').filter(Boolean);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function warningText(p) {
  await p.waitForSelector('#warning[open], #error[open]');
  const text = await p.evaluate(() => document.querySelector('dialog[open] p.plain')?.textContent ?? '');
  return text;
}
async function closeBox(p) {
  await p.keyboard.press('Enter');
  await p.waitForFunction(() => !document.querySelector('#warning[open], #error[open]'));
}
async function expectWarning(p, expected) {
  assert.equal(await warningText(p), expected);
  await closeBox(p);
}

// A new table through the dialog, by the keyboard: counts typed and by the arrows.
async function newTable(p, alternatives, criteria) {
  await p.keyboard.press('Alt+KeyN');
  await p.waitForSelector('#Form2[open]');
  await p.keyboard.press('Control+KeyA');
  await p.keyboard.type(String(criteria));
  await p.keyboard.press('Tab');
  const now = Number(await p.inputValue('#CSpinEdit2'));
  for (let i = now; i < alternatives; ++i) await p.keyboard.press('ArrowUp');
  for (let i = now; i > alternatives; --i) await p.keyboard.press('ArrowDown');
  await p.keyboard.press('Tab');
  await p.keyboard.press('Tab');
  await p.keyboard.press('Enter');
  await p.waitForFunction(() => !document.querySelector('#Form2[open]'));
}

// Types every cell at once, Tab and Enter alternating, from the first cell.
async function typeTable(p, rows) {
  await p.focus('#grid input[data-col="1"][data-row="1"]');
  let i = 0;
  for (const row of rows) {
    // Moving into a cell selects its text, so typing replaces it (Ctrl+A deletes an alternative).
    for (const value of row) {
      await p.keyboard.type(String(value));
      await p.keyboard.press(i++ % 2 === 0 ? 'Tab' : 'Enter');
    }
  }
}

async function coefficients(p, texts) {
  await p.keyboard.press('F3');
  await p.waitForSelector('#Form3[open]');
  for (const text of texts) {
    await p.keyboard.press('Control+KeyA');
    await p.keyboard.type(text);
    await p.keyboard.press('Enter');
  }
  await p.click('#Form3-ok');
}

const TABLE = [
  [60, 80, 35],
  [90, 40, 0],
  [70, 70, 100],
  [55, 95, 20],
];
const WEIGHTS = ['0,2', '0,5', '0,3'];

await t.check('a table typed at speed gives ocenium-cli\'s line for every analysis', async () => {
  const p = await page();
  await p.evaluate(() => localStorage.clear());
  await newTable(p, 4, 3);
  await typeTable(p, TABLE);
  await p.keyboard.press('Control+KeyC');
  await expectWarning(p, 'Оценки альтернатив приняты. Теперь доступны методы анализа.');
  await coefficients(p, WEIGHTS);
  await expectWarning(p, 'Коэффициенты важности введены. Теперь возможен анализ альтернатив взвешанными методами!');
  await p.waitForFunction(() => !document.querySelector('#Form3[open]'));
  await p.keyboard.press('F8');
  await p.waitForSelector('#Form4[open]');
  assert.equal(await p.inputValue('#Edit1'), '0,5');
  await p.click('#Form4-ok');
  await p.waitForFunction(() => !document.querySelector('#Form4[open]'));
  await expectWarning(p, 'Коэффициент Гурвица введен. Теперь возможен анализ альтернатив методом Гурвица!');
  const expected = cliLines(TABLE, ['--weights', WEIGHTS.join(';'), '--hurwitz', '0,5']);
  const keys = ['Control+F1', 'Control+F2', 'Control+Alt+KeyO', 'Control+F3', 'Shift+F3', 'Shift+F4', 'Control+F5', 'Control+F8'];
  const got = [];
  for (const [i, key] of keys.entries()) {
    await p.keyboard.press(key);
    const memo = i === 0 ? '#Memo1' : i === 1 ? '#Memo2' : '#Memo3';
    await p.waitForFunction(([m, e]) => document.querySelector(m).value === e, [memo, expected[i]], { timeout: 3000 }).catch(() => undefined);
    got.push(await p.inputValue(memo));
  }
  assert.deepEqual(got, expected);
  await p.waitForFunction((e) => document.querySelector('#notice').textContent === e, expected[7]);
  assert.deepEqual(p.errors, []);
  await closePage(p);
});

// Each warning the road can give: what leads to it, and its text exactly.
const warnings = [
  { name: 'analysis before a table is accepted', steps: [['new', 2, 2], ['key', 'Control+F1']], text: 'Вначале необходимо ввести в таблицу оценки альтернатив по критериям.' },
  { name: 'a cell with a letter', steps: [['new', 2, 2], ['type', [[1, 2], [3, 'x']]], ['key', 'Control+KeyC']], text: 'Недопустимые символы при вводе оценок альтернатив.' },
  { name: 'a cell out of range', steps: [['new', 2, 2], ['type', [[1, 2], [3, 101]]], ['key', 'Control+KeyC']], text: 'Неправильный ввод оценок. Оценки должны лежать в интервале [0..100].' },
  { name: 'weighted sum without coefficients', steps: [['accepted'], ['key', 'Control+F3']], text: 'Вначале необходимо ввести коэффициенты важности критериев!' },
  { name: 'Hurwitz without its coefficient', steps: [['accepted'], ['key', 'Control+F8']], text: 'Вначале необходимо ввести коэффициент Гурвица!' },
  { name: 'the Pareto plot of three criteria', steps: [['new', 2, 3], ['type', [[1, 2, 3], [4, 5, 6]]], ['accept'], ['key', 'Shift+F2']], text: 'Количество критериев больше двух! Измените количество критериев до двух.' },
  { name: 'coefficients not summing to one', steps: [['accepted'], ['coefficients', ['0,5', '0,6']]], text: 'Коэффициенты введены неправильно. Их сумма не равна единице! Введите коэффициенты заново.' },
  { name: 'a negative coefficient', steps: [['accepted'], ['coefficients', ['-0,5', '1,5']]], text: 'Коэффициенты введены неправильно. Отрицательными они быть не могут! Введите коэффициенты заново.' },
  { name: 'a coefficient with a letter', steps: [['accepted'], ['coefficients', ['0,5', 'a']]], text: 'Недопустимые символы при вводе коэффициентов.' },
  { name: 'coefficients dialog cancelled', steps: [['accepted'], ['key', 'F3'], ['click', '#Form3-cancel']], text: 'Ввод коэффициентов важности был прерван. Вы не сможете сделать анализ альтернатив взвешанными методами!' },
  { name: 'a Hurwitz coefficient above one', steps: [['accepted'], ['key', 'F8'], ['fill', '#Edit1', '1,5'], ['click', '#Form4-ok']], text: 'Коэффициент Гурвица должен лежать на интервале [0,1]!' },
  { name: 'a Hurwitz coefficient that is no number', steps: [['accepted'], ['key', 'F8'], ['fill', '#Edit1', 'abc'], ['click', '#Form4-ok']], text: "'abc' is not a valid floating point value." },
  { name: 'a criterion beyond twenty', steps: [['new', 2, 20], ['key', 'Control+Alt+KeyK']], text: 'Нельзя больше добавить критериев, т.к. достигнут предел критериев равный 20.' },
  { name: 'an alternative beyond twenty', steps: [['new', 20, 2], ['key', 'Control+Alt+KeyA']], text: 'Нельзя больше добавить альтернатив, т.к. достигнут предел альтернатив равный 20.' },
  { name: 'fewer than two criteria', steps: [['new', 2, 2], ['key', 'Control+KeyK']], text: 'Нельзя удалить критерий, т.к. критериев не может быть меньше двух.' },
  { name: 'fewer than two alternatives', steps: [['new', 2, 2], ['key', 'Control+KeyA']], text: 'Нельзя удалить альтернативу, т.к. альтернатив не может быть меньше двух.' },
  { name: 'Save before Accept', steps: [['new', 2, 2], ['key', 'Control+KeyS']], text: 'Вначале необходимо ввести в таблицу оценки альтернатив по критериям.' },
  { name: 'a chart of a method not run', steps: [['accepted'], ['key', 'Control+KeyD'], ['select', '#ComboBox2', '1']], text: 'Произведите анализ методом обобщенного критерия.' },
  { name: 'a chart of an unaccepted table', steps: [['new', 2, 2], ['key', 'Control+KeyD'], ['select', '#ComboBox1', '0']], text: 'Заполните таблицу критериев и альтернатив.' },
];

async function step(p, [what, ...rest]) {
  switch (what) {
    case 'new':
      return newTable(p, rest[0], rest[1]);
    case 'type':
      return typeTable(p, rest[0]);
    case 'accept':
      await p.keyboard.press('Control+KeyC');
      return closeBox(p);
    case 'accepted':
      await newTable(p, 2, 2);
      await typeTable(p, [[10, 20], [30, 40]]);
      await p.keyboard.press('Control+KeyC');
      return closeBox(p);
    case 'key':
      return p.keyboard.press(rest[0]);
    case 'click':
      return p.click(rest[0]);
    case 'fill':
      return p.fill(rest[0], rest[1]);
    case 'select':
      return p.selectOption(rest[0], rest[1]);
    case 'coefficients':
      return coefficients(p, rest[0]);
    default:
      throw new Error(what);
  }
}

{
  const p = await page();
  for (const w of warnings) {
    await t.check(`warning: ${w.name}`, async () => {
      await p.evaluate(() => localStorage.clear());
      await p.reload();
      await p.waitForSelector('body[data-ready]');
      for (const s of w.steps) await step(p, s);
      assert.equal(await warningText(p), w.text);
      // Announced, and a box a reader knows for one.
      assert.equal(await p.evaluate(() => document.querySelector('dialog[open][role="alertdialog"]') !== null), true);
      await p.waitForFunction((text) => document.querySelector('#notice').textContent.startsWith(text.replace(/\.$/, '')), w.text);
      await closeBox(p);
    });
  }
  await t.check('the duplicates dialog names the identical alternatives', async () => {
    await p.evaluate(() => localStorage.clear());
    await p.reload();
    await p.waitForSelector('body[data-ready]');
    await newTable(p, 3, 2);
    await typeTable(p, [[5, 5], [5, 5], [9, 0]]);
    await p.keyboard.press('Control+KeyC');
    await closeBox(p);
    await p.keyboard.press('Control+F1');
    await p.waitForSelector('#Error[open]');
    assert.equal(await p.textContent('#Error-head'), 'В списке находятся дублирующиеся альтернативы:');
    assert.equal(await p.textContent('#Error-list'), 'Альт.1 и Альт.2');
    await p.keyboard.press('Enter');
  });
  await closePage(p);
}

await t.check('a file the program saved opens (picker and drop) and saves to the same bytes', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'ocenium-web-'));
  try {
    execFileSync(cli, ['--generate', '2', '--seed', '5', '--alternatives', '5', '--criteria', '4', '--out', dir], { stdio: 'ignore' });
    const [first, second] = readdirSync(dir).filter((f) => f.endsWith('.ocm')).sort().map((f) => join(dir, f));
    const p = await page();
    await p.setInputFiles('#file', first);
    await p.waitForFunction(() => document.querySelectorAll('#grid td input').length === 20);
    const saving = p.waitForEvent('download');
    await p.keyboard.press('Control+KeyS');
    const download = await saving;
    assert.deepEqual(readFileSync(await download.path()), readFileSync(first));
    // A dropped file replaces the table as Open does.
    const bytes = [...readFileSync(second)];
    const cells = () => p.$$eval('#grid td input', (inputs) => inputs.map((i) => i.value).join());
    const before = await cells();
    await p.evaluate((data) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(data)], 'variant.ocm'));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes);
    const expected = readFileSync(second, 'latin1');
    await p.waitForFunction((b) => Array.from(document.querySelectorAll('#grid td input'), (i) => i.value).join() !== b, before);
    const saving2 = p.waitForEvent('download');
    await p.keyboard.press('Control+KeyS');
    assert.equal(readFileSync(await (await saving2).path(), 'latin1'), expected);
    await closePage(p);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

await t.check('a reload keeps the table, the coefficients and the lines', async () => {
  const p = await page();
  await p.evaluate(() => localStorage.clear());
  await newTable(p, 2, 2);
  await typeTable(p, [[10, 20], [30, 40]]);
  await p.keyboard.press('Control+KeyC');
  await closeBox(p);
  await coefficients(p, ['0,3', '0,7']);
  await closeBox(p);
  await p.waitForFunction(() => !document.querySelector('#Form3[open]'));
  await p.keyboard.press('Control+F3');
  await p.waitForFunction(() => document.querySelector('#Memo3').value !== '');
  const line = await p.inputValue('#Memo3');
  await p.reload();
  await p.waitForSelector('body[data-ready]');
  assert.equal(await p.inputValue('#Memo3'), line);
  assert.equal(await p.inputValue('#grid input[data-col="2"][data-row="2"]'), '40');
  assert.equal(await p.textContent('#grid thead th:nth-child(2)'), 'Критерий 1 (0,3)');
  await p.keyboard.press('Shift+F3');
  await p.waitForFunction((l) => document.querySelector('#Memo3').value !== l, line);
  await closePage(p);
});

await t.check('a shared link opens the table ready to accept, and asks before replacing one', async () => {
  const p = await page();
  await p.evaluate(() => localStorage.clear());
  await newTable(p, 3, 2);
  await typeTable(p, [[10, 20], [30, 40], [50, 60]]);
  await p.keyboard.press('Control+Shift+KeyL');
  await p.waitForSelector('#share[open]');
  const link = await p.inputValue('#share-link');
  assert.ok(link.startsWith(`${site}#t=`), link);
  await closePage(p);
  const q = await page({ url: link });
  assert.equal(await q.inputValue('#grid input[data-col="2"][data-row="3"]'), '60');
  assert.equal(await q.getAttribute('#grid input[data-col="1"][data-row="1"]', 'readonly'), null);
  await q.keyboard.press('Control+KeyC');
  await expectWarning(q, 'Оценки альтернатив приняты. Теперь доступны методы анализа.');
  // With a table on the page, the link asks first; "Нет" keeps the table.
  await q.evaluate((l) => { location.hash = l.split('#')[1].replace('10', '11'); }, link);
  await q.waitForSelector('#question[open]');
  await q.click('#question [data-close="no"]');
  assert.equal(await q.inputValue('#grid input[data-col="1"][data-row="1"]'), '10');
  await closePage(q);
});

await t.check('a link of ocenium-cli --links opens its variant, which saves to the variant\'s bytes', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'ocenium-web-'));
  try {
    execFileSync(cli, ['--generate', '2', '--seed', '4', '--links', site, '--out', dir], { stdio: 'ignore' });
    const [name, link] = readFileSync(join(dir, 'ссылки.txt'), 'utf8').split('\n')[1].split('\t');
    const p = await page({ url: link });
    await p.keyboard.press('Control+KeyC');
    await expectWarning(p, 'Оценки альтернатив приняты. Теперь доступны методы анализа.');
    const saving = p.waitForEvent('download');
    await p.keyboard.press('Control+KeyS');
    assert.deepEqual(readFileSync(await (await saving).path()), readFileSync(join(dir, name)));
    await closePage(p);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// Names in Chromium's own accessibility tree: every control a person reaches has one.
async function unnamedControls(p) {
  const session = await p.context().newCDPSession(p);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  const roles = new Set(['button', 'menuitem', 'textbox', 'combobox', 'spinbutton', 'radio', 'gridcell', 'grid', 'dialog', 'alertdialog', 'checkbox', 'link', 'menu', 'img']);
  return nodes
    .filter((n) => !n.ignored && roles.has(n.role?.value) && !(n.name?.value ?? '').trim())
    .filter((n) => !(n.role.value === 'gridcell' && n.childIds?.length))
    .map((n) => `${n.role.value}#${n.backendDOMNodeId}`);
}

await t.check('the whole road by the keyboard alone, every control named', async () => {
  const p = await page();
  await p.evaluate(() => localStorage.clear());
  await p.reload();
  await p.waitForSelector('body[data-ready]');
  // Tab to the File menu, open it with Enter, go down to New.
  await p.keyboard.press('Tab');
  assert.equal(await p.evaluate(() => document.activeElement.textContent), 'Файл');
  await p.keyboard.press('Enter');
  assert.equal(await p.evaluate(() => document.activeElement.id), 'N19');
  await p.keyboard.press('Enter');
  await p.waitForSelector('#Form2[open]');
  assert.deepEqual(await unnamedControls(p), []);
  await p.keyboard.press('Control+KeyA');
  await p.keyboard.type('2');
  await p.keyboard.press('Tab');
  await p.keyboard.press('ArrowUp');
  await p.keyboard.press('Tab');
  await p.keyboard.press('Tab');
  assert.equal(await p.evaluate(() => document.activeElement.id), 'Form2-ok');
  await p.keyboard.press('Enter');
  // The grid has the keyboard at once.
  await p.waitForFunction(() => document.activeElement?.dataset?.col === '1');
  for (const v of ['60', '80', '90', '40', '70', '70']) {
    await p.keyboard.type(v);
    await p.keyboard.press('Enter');
  }
  // The menu of laboratory work 1 by its arrows: Лабораторная №1 › Лексикографический.
  await p.keyboard.press('Control+KeyC');
  await closeBox(p);
  // Accept hands the keyboard back to the grid's first cell.
  await p.waitForFunction(() => document.activeElement?.dataset?.col === '1' && document.activeElement.dataset.row === '1');
  // Back to the menu bar with Shift+Tab, as a person without a mouse goes.
  for (let i = 0; i < 40 && (await p.evaluate(() => document.activeElement.id)) !== 'menu-0'; ++i) {
    await p.keyboard.press('Shift+Tab');
  }
  await p.keyboard.press('Enter');
  await p.keyboard.press('ArrowRight');
  await p.keyboard.press('ArrowRight');
  assert.equal(await p.evaluate(() => document.activeElement.id), 'N6');
  await p.keyboard.press('Enter');
  await p.waitForFunction(() => document.querySelector('#Memo1').value !== '');
  assert.equal(await p.inputValue('#Memo1'), cliLines([[60, 80], [90, 40], [70, 70]], ['--method', 'lex'])[0]);
  assert.deepEqual(await unnamedControls(p), []);
  // Charts by the keyboard: the lists are reached with Tab and picked with the arrows.
  await p.keyboard.press('Control+KeyD');
  await p.waitForSelector('#GraphForm[open]');
  await p.focus('#ComboBox1');
  await p.keyboard.press('ArrowDown');
  await p.waitForFunction(() => document.querySelectorAll('#Chart1 rect[stroke="#000"]').length >= 3);
  assert.deepEqual(await unnamedControls(p), []);
  await closePage(p);
});

async function axe(p) {
  await p.addScriptTag({ path: join(root, 'web/node_modules/axe-core/axe.min.js') });
  const result = await p.evaluate(async () => (await window.axe.run(document)).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  return result;
}

await t.check('axe-core finds no violations, on the page and in its dialogs', async () => {
  const p = await page();
  await p.evaluate(() => localStorage.clear());
  await p.reload();
  await p.waitForSelector('body[data-ready]');
  assert.deepEqual(await axe(p), []);
  await newTable(p, 3, 2);
  await typeTable(p, [[10, 20], [30, 0], [50, 60]]);
  await p.keyboard.press('Control+KeyC');
  await closeBox(p);
  await p.keyboard.press('Control+F1');
  assert.deepEqual(await axe(p), []);
  for (const [key, dialog] of [['Alt+KeyN', '#Form2'], ['F3', '#Form3'], ['F8', '#Form4'], ['Control+KeyD', '#GraphForm'], ['Shift+F2', '#Graf'], ['F1', '#help']]) {
    await p.keyboard.press(key);
    await p.waitForSelector(`${dialog}[open]`);
    if (dialog === '#GraphForm') {
      await p.selectOption('#ComboBox1', '0');
      await p.selectOption('#ComboBox2', '0');
    }
    assert.deepEqual(await axe(p), [], dialog);
    await p.keyboard.press('Escape');
    await p.waitForFunction((d) => !document.querySelector(`${d}[open]`), dialog);
    if (dialog === '#Form3') await closeBox(p);
  }
  await closePage(p);
});

await t.check('the charts show every bar with its mark, a zero bar too, and save a PNG', async () => {
  const p = await page();
  await p.evaluate(() => localStorage.clear());
  await newTable(p, 3, 2);
  await typeTable(p, [[10, 20], [30, 0], [50, 60]]);
  await p.keyboard.press('Control+KeyC');
  await closeBox(p);
  await p.keyboard.press('Control+Alt+KeyO');
  await p.keyboard.press('Control+KeyD');
  await p.waitForSelector('#GraphForm[open]');
  await p.selectOption('#ComboBox1', '0');
  const marks = await p.$$eval('#Chart1 svg text[paint-order]', (nodes) => nodes.map((n) => n.textContent));
  assert.deepEqual(marks, ['10', '30', '50', '20', '0', '60']);
  await p.selectOption('#ComboBox2', '1');
  const scores = await p.$$eval('#Chart2 svg text[paint-order]', (nodes) => nodes.map((n) => n.textContent));
  assert.deepEqual(scores, ['15', '15', '55']);
  const saving = p.waitForEvent('download');
  await p.check('input[name="RadioGroup1"][value="2"]');
  await p.click('#BitBtn2');
  const png = readFileSync(await (await saving).path());
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  // The print style sheet puts the charts alone on a landscape page.
  await p.emulateMedia({ media: 'print' });
  await p.evaluate(() => { document.body.dataset.print = 'charts'; });
  assert.equal(await p.evaluate(() => getComputedStyle(document.querySelector('main')).display), 'none');
  assert.notEqual(await p.evaluate(() => getComputedStyle(document.querySelector('#Chart1')).display), 'none');
  await closePage(p);
});

await t.check('on a 360 × 640 phone the road works and nothing is cut off', async () => {
  const p = await page({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
  await p.evaluate(() => localStorage.clear());
  await p.reload();
  await p.waitForSelector('body[data-ready]');
  await p.tap('#menu-0');
  await p.tap('#N19');
  await p.waitForSelector('#Form2[open]');
  await p.fill('#CSpinEdit1', '8');
  for (let i = 0; i < 4; ++i) await p.press('#CSpinEdit2', 'ArrowUp');
  await p.tap('#Form2-ok');
  const rows = Array.from({ length: 6 }, (_, i) => Array.from({ length: 8 }, (_, k) => (i * 13 + k * 7) % 101));
  await typeTable(p, rows);
  await p.tap('[data-command="N20"]');
  await closeBox(p);
  for (const [command, memo] of [['N6', '#Memo1'], ['N8', '#Memo2'], ['N14', '#Memo3']]) {
    await p.tap(`[data-command="${command}"]`);
    await p.waitForFunction((m) => document.querySelector(m).value !== '', memo);
  }
  const expected = cliLines(rows);
  assert.equal(await p.inputValue('#Memo1'), expected[0]);
  assert.equal(await p.inputValue('#Memo2'), expected[1]);
  assert.equal(await p.inputValue('#Memo3'), expected[4]);
  // Nothing wider than the screen but the grid, which scrolls with its headings in view.
  assert.equal(await p.evaluate(() => document.documentElement.scrollWidth), 360);
  await p.evaluate(() => { const f = document.querySelector('#grid-frame'); f.scrollLeft = 10000; f.scrollTop = 10000; });
  const box = await p.evaluate(() => {
    const frame = document.querySelector('#grid-frame').getBoundingClientRect();
    const rowHead = document.querySelector('#grid tbody tr:last-child th').getBoundingClientRect();
    const colHead = document.querySelector('#grid thead th:last-child').getBoundingClientRect();
    return { frameLeft: frame.left, frameTop: frame.top, rowHead: rowHead.left, colHead: colHead.top, scrolled: document.querySelector('#grid-frame').scrollLeft };
  });
  assert.ok(box.scrolled > 0, 'the grid scrolls across');
  assert.ok(Math.abs(box.rowHead - box.frameLeft) < 2, `row headings stay at the left: ${JSON.stringify(box)}`);
  assert.ok(Math.abs(box.colHead - box.frameTop) < 2, `column headings stay at the top: ${JSON.stringify(box)}`);
  // Every menu entry and dialog button is on the screen when it is open.
  for (const menu of ['#menu-0', '#menu-3']) {
    await p.tap(menu);
    const outside = await p.$$eval('.menu-list:not([hidden]) [role="menuitem"]', (items) => items.filter((i) => { const r = i.getBoundingClientRect(); return r.left < 0 || r.right > 360; }).length);
    assert.equal(outside, 0);
    await p.tap(menu);
  }
  await p.tap('[data-command="N36"]');
  await p.waitForSelector('#GraphForm[open]');
  const dialogBox = await p.evaluate(() => document.querySelector('#GraphForm').getBoundingClientRect().right);
  assert.ok(dialogBox <= 360, `the charts dialog fits: ${dialogBox}`);
  await closePage(p);
});

await t.check('served over http it installs a service worker and opens offline', async () => {
  const p = await page();
  await p.evaluate(async () => { await navigator.serviceWorker.ready; });
  await p.reload();
  await p.waitForSelector('body[data-ready]');
  assert.equal(await p.evaluate(() => navigator.serviceWorker.controller !== null), true);
  const manifest = await p.evaluate(async () => (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
  assert.equal(manifest.name, 'Оцениум');
  await p.context().setOffline(true);
  await p.reload();
  await p.waitForSelector('body[data-ready]');
  await newTable(p, 2, 2);
  assert.equal(await p.locator('#grid td input').count(), 4);
  await closePage(p);
});

await t.check('the teaching views show ocenium-cli\'s explanations, comparison and stability', async () => {
  const p = await page();
  await p.evaluate(() => localStorage.clear());
  await newTable(p, 3, 2);
  await typeTable(p, [[60, 80], [90, 40], [70, 70]]);
  await p.keyboard.press('Control+KeyC');
  await closeBox(p);
  await p.click('#stability');
  await expectWarning(p, 'Вначале необходимо ввести коэффициенты важности критериев!');
  await coefficients(p, ['0,25', '0,75']);
  await closeBox(p);
  await p.waitForFunction(() => !document.querySelector('#Form3[open]'));
  for (const [button, flag] of [['#explain', '--explain'], ['#compare', '--compare'], ['#stability', '--stability']]) {
    await p.click(button);
    const expected = cliLines([[60, 80], [90, 40], [70, 70]], ['--weights', '0,25;0,75', flag]).join('\n');
    await p.waitForFunction((e) => document.querySelector('#teaching').textContent === e, expected, { timeout: 3000 }).catch(() => undefined);
    assert.equal(await p.textContent('#teaching'), expected);
  }
  await closePage(p);
});

await t.check('the single index.html works opened from disk', async () => {
  const url = pathToFileURL(join(buildDir, 'single/index.html')).href;
  const p = await page({ url });
  await p.evaluate(() => localStorage.clear());
  await newTable(p, 3, 2);
  await typeTable(p, [[60, 80], [90, 40], [70, 70]]);
  await p.keyboard.press('Control+KeyC');
  await closeBox(p);
  await p.keyboard.press('Control+Alt+KeyO');
  await p.waitForFunction(() => document.querySelector('#Memo3').value !== '');
  assert.equal(await p.inputValue('#Memo3'), cliLines([[60, 80], [90, 40], [70, 70]])[2]);
  // The teaching views' module is inside the file too.
  await p.click('#compare');
  await p.waitForFunction(() => document.querySelector('#teaching').textContent.startsWith('Альт.'));
  assert.deepEqual(p.errors, []);
  await closePage(p);
});

await cleanup();
const { failed } = t.finish();
process.exit(failed === 0 ? 0 : 1);
