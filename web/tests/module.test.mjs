// The shipped WebAssembly module under node, loaded as the page loads it (the factory over the
// .wasm's bytes), against the native ocenium-cli: on every estimates file of the tests the lines
// must be the tool's, through the tool's own run and through the Session the page drives.
// Usage: node web/tests/module.test.mjs MODULE_DIR NATIVE_CLI
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { assert, harness } from './harness.mjs';

const [moduleDir, cli] = process.argv.slice(2).map((p) => resolve(p));
const root = resolve(new URL('../..', import.meta.url).pathname);
const factory = (await import(pathToFileURL(join(moduleDir, 'ocenium.mjs')).href)).default;
const M = await factory({ wasmBinary: readFileSync(join(moduleDir, 'ocenium.wasm')) });
const teachingFactory = (await import(pathToFileURL(join(moduleDir, 'ocenium-teaching.mjs')).href)).default;
const T = await teachingFactory({ wasmBinary: readFileSync(join(moduleDir, 'ocenium-teaching.wasm')) });

// The teaching module's one function, called as the page calls it (web/src/main.ts).
function cliOverBytes(args, bytes) {
  const options = new TextEncoder().encode(args.map((a) => `${a}\0`).join(''));
  const put = (data) => {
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
  const result = { messages: [] };
  for (let i = 0; i + 1 < parts.length; i += 2) {
    if (parts[i] === 'message') result.messages.push(parts[i + 1]);
    else if (parts[i] === 'failed') result.failed = parts[i + 1] !== '';
    else result[parts[i]] = parts[i + 1];
  }
  return result;
}
const t = harness('module');

const files = [
  ...readdirSync(join(root, 'tests/cli/fixtures')).filter((f) => f.endsWith('.ocm')).map((f) => `tests/cli/fixtures/${f}`),
  ...readdirSync(join(root, 'tests/fixtures')).filter((f) => f.endsWith('.rtf')).map((f) => `tests/fixtures/${f}`),
].sort();

function native(args, file) {
  const run = spawnSync(cli, [...args, file], { cwd: root, encoding: 'utf8' });
  return { out: run.stdout, err: run.stderr, status: run.status };
}

// Coefficients summing to exactly 1 for m criteria, unequal so that the weighted methods differ
// from the generalized criterion: 0,05 each but the last.
function weights(m, separator) {
  const list = Array.from({ length: m - 1 }, () => '0,05');
  list.push(((100 - 5 * (m - 1)) / 100).toString().replace('.', ','));
  return list.map((w) => w.replace(',', separator));
}

function criteriaOf(bytes) {
  const s = new M.Session();
  s.open(bytes);
  const m = s.criterionCount();
  s.delete();
  return m >= 2 ? m : 2;
}

const optionSets = [
  { name: 'lines', args: (m) => ['--decimal-separator', ',', '--hurwitz', '0,37', '--weights', weights(m, ',').join(';')] },
  {
    name: 'teaching views with the point',
    args: (m) => ['--decimal-separator', '.', '--hurwitz', '0.5', '--weights', weights(m, '.').join(';'), '--explain', '--compare', '--stability'],
  },
];

for (const file of files) {
  const bytes = readFileSync(join(root, file));
  const m = criteriaOf(bytes);
  for (const set of optionSets) {
    await t.check(`${file}, ${set.name}: the tool's text`, () => {
      const args = set.args(m);
      const expected = native(args, file);
      const got = cliOverBytes([...args, '-'], bytes);
      assert.equal(got.usage, undefined);
      assert.equal(got.text, expected.out);
      // A file the tool refuses is refused here with the same message.
      for (const message of got.messages) assert.ok(expected.err.includes(message), `${message} in ${expected.err}`);
      assert.equal(got.failed, expected.status !== 0 && expected.out === '');
    });
  }
  // The page's road: Open, Edit and Accept (Open takes the cells unchecked, as the desktop's
  // does; the tool checks them as Accept does), the coefficients and the Hurwitz dialogs, then
  // every analysis.
  await t.check(`${file}: the Session's lines`, () => {
    const expected = native(optionSets[0].args(m), file);
    const s = new M.Session();
    const lines = [];
    const opened = s.open(bytes);
    // A document cut off short: the tool refuses it, the window opens what it holds.
    const cutOff = expected.err.includes('файл записан не полностью');
    if (!opened.warning && !opened.error) {
      assert.equal(s.edit().succeeded, true);
    }
    if (!opened.warning && !opened.error && s.accept().succeeded && !cutOff) {
      const coefficients = s.acceptCoefficients(weights(m, ','));
      assert.equal(coefficients.accepted, s.criterionCount() === m);
      assert.equal(s.acceptHurwitz('0,37').accepted, true);
      for (let a = 0; a < 8; ++a) {
        const outcome = s.run(a);
        if (outcome.error) break;
        if (outcome.kind === 'line') lines.push(outcome.text);
        if (outcome.kind === 'duplicates') lines.push(M.limits().duplicatesPrefix + outcome.text);
      }
    }
    s.delete();
    if (cutOff) return;
    assert.deepEqual(lines, expected.out.split('\n').filter((l) => l !== ''));
  });
}

// Code pages the module has no table for go through TextDecoder; each must read as iconv reads it.
const codePages = [
  { page: 1253, hex: "\\'e1\\'e2", text: 'αβ' },
  { page: 1250, hex: "\\'e8\\'9a", text: 'čš' },
  { page: 866, hex: "\\'a0\\'a1", text: 'аб' },
  { page: 20866, hex: "\\'c1\\'c2", text: 'аб' },
  { page: 10000, hex: "\\'8a", text: 'ä' },
  { page: 1251, hex: "\\'e0\\'e1", text: 'аб' },
  { page: 65001, hex: 'x', text: 'x' },
];
for (const { page, hex, text } of codePages) {
  await t.check(`code page ${page}`, () => {
    const doc = `{\\rtf1\\ansi\\ansicpg${page} 2\\par 2\\par ${hex}\\par 1\\par 2\\par 3\\par}`;
    const s = new M.Session();
    assert.deepEqual(s.open(new TextEncoder().encode(doc)), {});
    assert.equal(s.cell(1, 1), text);
    s.delete();
  });
}
await t.check('an unknown code page reads as 1252, as natively', () => {
  const s = new M.Session();
  s.open(new TextEncoder().encode("{\\rtf1\\ansi\\ansicpg4242 2\\par 2\\par \\'e9\\par 1\\par 2\\par 3\\par}"));
  assert.equal(s.cell(1, 1), 'é');
  s.delete();
});

// Save writes the bytes the desktop's Save writes: the tool's variants come from the same writer.
await t.check('Save gives the bytes of a file the program wrote', () => {
  const out = mkdtempSync(join(tmpdir(), 'ocenium-web-'));
  try {
    execFileSync(cli, ['--generate', '3', '--seed', '11', '--alternatives', '4-6', '--criteria', '2-5', '--out', out], { stdio: 'ignore' });
    const variants = readdirSync(out).filter((f) => f.endsWith('.ocm'));
    assert.equal(variants.length, 3);
    for (const variant of variants) {
      const bytes = readFileSync(join(out, variant));
      const s = new M.Session();
      assert.deepEqual(s.open(bytes), {});
      assert.deepEqual(Buffer.from(s.saveBytes()), bytes);
      s.delete();
    }
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
});

await t.check('a shared table opens ready to accept, cells and counts as sent', () => {
  const a = new M.Session();
  a.newTable(true, 3, 2);
  const cells = ['10', '20', 'сорок', '', '50,5', '60'];
  cells.forEach((c, i) => a.setCell(1 + (i % 2), 1 + Math.floor(i / 2), c));
  const b = new M.Session();
  assert.deepEqual(b.openShared(`#${a.shareFragment()}`), { found: true });
  assert.equal(b.alternativeCount(), 3);
  assert.equal(b.criterionCount(), 2);
  assert.equal(b.editing(), true);
  assert.equal(b.estimatesAccepted(), false);
  cells.forEach((c, i) => assert.equal(b.cell(1 + (i % 2), 1 + Math.floor(i / 2)), c));
  assert.equal(b.run(0).kind, 'warning');
  assert.deepEqual(b.openShared('#top'), { found: false });
  a.delete();
  b.delete();
});

await t.check('a snapshot restores the whole run; a foreign one changes nothing', () => {
  const a = new M.Session();
  a.open(readFileSync(join(root, 'tests/cli/fixtures/example.ocm')));
  a.acceptCoefficients(['0,3', '0,7']);
  a.setSeparator('.');
  const line = a.run(4).text;
  const snapshot = JSON.parse(JSON.stringify(a.snapshot()));
  const b = new M.Session();
  assert.equal(b.restore(snapshot), true);
  assert.equal(b.run(4).text, line);
  assert.equal(b.separator(), '.');
  assert.deepEqual(b.chartMethod(3), a.chartMethod(3));
  for (const broken of [{}, { ...snapshot, cells: [] }, { ...snapshot, alternatives: 40 }, { ...snapshot, lexRank: [1] }]) {
    assert.equal(b.restore(broken), false);
  }
  assert.equal(b.run(4).text, line);
  a.delete();
  b.delete();
});

const { failed } = t.finish();
process.exit(failed === 0 ? 0 : 1);
