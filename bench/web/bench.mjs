// The web edition's budgets, measured (bench/web/run.sh builds and runs this); nothing here
// asserts a time, it prints the figures:
//   - the bytes a browser fetches, brotli at quality 11, file by file and together;
//   - cold load to an interactive table (the page's "ocenium-ready" mark), locally and with
//     150 ms round trip, 1.6 Mbit/s and the CPU slowed 4x through CDP;
//   - all eight analyses on a 20 x 20 table, each pass, and the first pass of a fresh page at 4x;
//   - a chart's redraw ("Все критерии", 400 bars) up to the next painted frame.
// Usage: node bench/web/bench.mjs BUILD_WEB_DIR [RUNS]
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { extname, join, resolve } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { createRequire } from 'node:module';

const here = new URL('.', import.meta.url).pathname;
const require = createRequire(join(here, '../../web/package.json'));
const { chromium } = require('playwright-core');
const buildDir = resolve(process.argv[2] ?? 'build-web');
const runs = Number(process.argv[3] ?? 7);
const siteDir = join(buildDir, 'site');

const brotli = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

console.log('Size over the wire (brotli 11):');
let total = 0;
for (const file of readdirSync(siteDir).sort()) {
  const bytes = readFileSync(join(siteDir, file));
  const size = brotli(bytes);
  total += size;
  console.log(`  ${file.padEnd(22)} ${kb(bytes.length).padStart(10)} -> ${kb(size).padStart(9)}`);
}
console.log(`  ${'the whole edition'.padEnd(22)} ${''.padStart(10)}    ${kb(total).padStart(9)} (budget 120 KB)`);
const single = readFileSync(join(buildDir, 'single/index.html'));
console.log(`  ${'single index.html'.padEnd(22)} ${kb(single.length).padStart(10)} -> ${kb(brotli(single)).padStart(9)}`);

const port = await new Promise((done) => {
  const server = createServer();
  server.listen(0, '127.0.0.1', () => {
    const { port: p } = server.address();
    server.close(() => done(p));
  });
});
// Served as a web server serves a static site: each file brotli-compressed once, sent with
// Content-Encoding: br to a browser that takes it (Python's http.server sends the bytes as
// they are, which is not what a student's browser gets from a real server).
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
const compressed = new Map();
const server = http.createServer((request, response) => {
  let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = join(siteDir, path);
  if (!file.startsWith(siteDir) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  if (!compressed.has(file)) compressed.set(file, brotliCompressSync(readFileSync(file), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
  const type = types[extname(file)] ?? 'application/octet-stream';
  if (/\bbr\b/.test(request.headers['accept-encoding'] ?? '')) {
    response.writeHead(200, { 'Content-Type': type, 'Content-Encoding': 'br', 'Cache-Control': 'no-cache' }).end(compressed.get(file));
  } else {
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(readFileSync(file));
  }
}).listen(port, '127.0.0.1');
const url = `http://127.0.0.1:${port}/?bench`;
const chromiumPath = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: chromiumPath, args });
for (let i = 0; i < 50; ++i) {
  try {
    await fetch(url);
    break;
  } catch {
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function freshPage(throttled) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (throttled) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 150,
      downloadThroughput: (1.6e6 / 8),
      uploadThroughput: (0.75e6 / 8),
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  return { context, page };
}

async function coldLoad(throttled) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const { context, page } = await freshPage(throttled);
    await page.goto(url);
    await page.waitForSelector('body[data-ready]');
    times.push(await page.evaluate(() => performance.getEntriesByName('ocenium-ready')[0].startTime));
    await context.close();
  }
  return times;
}

// A 20 x 20 table accepted, its coefficients and the Hurwitz coefficient entered, in the page.
const prepare = () => {
  const { S } = window.oceniumBench;
  S.newTable(true, 20, 20);
  for (let i = 1; i <= 20; ++i) for (let k = 1; k <= 20; ++k) S.setCell(k, i, String((i * 37 + k * 11) % 101));
  S.accept();
  S.acceptCoefficients(Array.from({ length: 20 }, () => '0,05'));
  S.acceptHurwitz('0,5');
};

const local = await coldLoad(false);
const slow = await coldLoad(true);
console.log('Cold load to an interactive table (median of %d):', runs);
console.log(`  locally                          ${median(local).toFixed(0)} ms (budget 100 ms)`);
console.log(`  150 ms RTT, 1.6 Mbit/s, CPU x4   ${median(slow).toFixed(0)} ms (budget 700 ms)`);

{
  const { context, page } = await freshPage(false);
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  await page.evaluate(prepare);
  const perPass = await page.evaluate(() => {
    const { S } = window.oceniumBench;
    const passes = 1000;
    const start = performance.now();
    for (let n = 0; n < passes; ++n) for (let a = 0; a < 8; ++a) S.run(a);
    return (performance.now() - start) / passes;
  });
  console.log(`All eight analyses, 20 x 20       ${perPass.toFixed(3)} ms a pass (budget 1 ms)`);
  await context.close();
}
{
  const firsts = [];
  for (let i = 0; i < runs; ++i) {
    const { context, page } = await freshPage(true);
    await page.goto(url);
    await page.waitForSelector('body[data-ready]');
    await page.evaluate(prepare);
    firsts.push(
      await page.evaluate(() => {
        const { S } = window.oceniumBench;
        const start = performance.now();
        for (let a = 0; a < 8; ++a) S.run(a);
        return performance.now() - start;
      }),
    );
    await context.close();
  }
  console.log(`  the first pass of a page, CPU x4 ${median(firsts).toFixed(2)} ms (budget 30 ms)`);
}
{
  const { context, page } = await freshPage(false);
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  await page.evaluate(prepare);
  const redraws = await page.evaluate(async () => {
    const { S, drawChart, charts } = window.oceniumBench;
    for (let a = 0; a < 8; ++a) S.run(a);
    document.querySelector('#GraphForm').showModal();
    // Each redraw starts in a frame's callback; it is within that frame when the next
    // frame's callback comes one frame later (about 16.7 ms), not two or more.
    const frame = () => new Promise((r) => requestAnimationFrame((t) => r(t)));
    const work = [];
    const intervals = [];
    for (let n = 0; n < 60; ++n) {
      const begin = await frame();
      const start = performance.now();
      charts[0].data = S.chartCriterion(0);
      charts[1].data = S.chartMethod(n % 7);
      drawChart(0);
      drawChart(1);
      document.body.getBoundingClientRect();
      work.push(performance.now() - start);
      intervals.push((await frame()) - begin);
    }
    return { work, intervals };
  });
  const { work, intervals } = redraws;
  const dropped = intervals.filter((t) => t > 1.5 * median(intervals)).length;
  console.log(`Both charts redrawn (400 + 20 bars): script and layout median ${median(work).toFixed(1)} ms, worst ${Math.max(...work).toFixed(1)} ms;`);
  console.log(`  frame interval while redrawing: median ${median(intervals).toFixed(1)} ms, ${dropped} of ${intervals.length} redraws took a second frame`);
  await context.close();
}

await browser.close();
server.close();
