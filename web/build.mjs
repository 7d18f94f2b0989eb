// Builds the web edition from the module emscripten made (scripts/web.sh runs this):
//   site/    the page, its script, styles, module, service worker and manifest, to be served;
//   single/  one index.html with everything inlined, wasm included, to open from disk.
// Usage: node web/build.mjs MODULE_DIR OUT_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const [moduleDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!moduleDir || !outDir) {
  console.error('usage: node web/build.mjs MODULE_DIR OUT_DIR');
  process.exit(2);
}
const src = join(here, 'src');
const site = join(outDir, 'site');
const single = join(outDir, 'single');
for (const dir of [site, single]) {
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
}

const page = readFileSync(join(src, 'index.html'), 'utf8');
const css = (
  await esbuild.transform(readFileSync(join(src, 'style.css'), 'utf8'), { loader: 'css', minify: true })
).code;

// The served site splits the teaching views' module into a chunk of its own, fetched when first
// asked for; the single file holds both.
async function bundle(suffix, format, singleFile) {
  const result = await esbuild.build({
    entryPoints: { app: join(src, 'main.ts') },
    bundle: true,
    minify: true,
    format,
    splitting: !singleFile,
    outdir: site,
    chunkNames: 'teaching-[hash]',
    target: 'es2020',
    write: false,
    alias: {
      'ocenium-module': join(moduleDir, `ocenium${suffix}.mjs`),
      'ocenium-teaching': join(moduleDir, `ocenium-teaching${suffix}.mjs`),
    },
    define: { OCENIUM_SINGLE_FILE: String(singleFile) },
    // The emscripten module asks for its own address, which the single file does not need.
    logOverride: { 'empty-import-meta': 'silent' },
    legalComments: 'none',
  });
  return result.outputFiles;
}

// The served site. The page's own script goes inside the page: on a slow line it arrives while
// the wasm's request is still on its way, instead of taking a round trip of its own.
let app = '';
for (const output of await bundle('', 'esm', false)) {
  if (output.path === join(site, 'app.js')) app = output.text.replaceAll('</script', '<\\/script');
  else writeFileSync(output.path, output.text);
}
copyFileSync(join(moduleDir, 'ocenium.wasm'), join(site, 'ocenium.wasm'));
copyFileSync(join(moduleDir, 'ocenium-teaching.wasm'), join(site, 'ocenium-teaching.wasm'));
copyFileSync(join(src, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
copyFileSync(join(src, 'icon.svg'), join(site, 'icon.svg'));
// The wasm is asked for first, from the head, as the one thing the table waits for beyond the
// page; the styles, the icon and the script come inside the page, no request of their own.
const icon = `data:image/svg+xml,${encodeURIComponent(readFileSync(join(src, 'icon.svg'), 'utf8'))}`;
const head = [
  '<link rel="preload" href="ocenium.wasm" as="fetch" type="application/wasm" crossorigin fetchpriority="high">',
  `<style>${css}</style>`,
  '<link rel="manifest" href="manifest.webmanifest">',
  `<link rel="icon" href="${icon}">`,
].join('\n');
const index = page
  .replace('<!--HEAD-->', () => head)
  .replace('<!--BODY-->', () => `<script type="module">${app}</script>`);
writeFileSync(join(site, 'index.html'), index);
// Every file of the site goes into the offline cache, the teaching views' too.
const files = ['./', ...readdirSync(site).sort()];
const digest = createHash('sha256');
for (const file of files.slice(1)) digest.update(readFileSync(join(site, file)));
files.push('sw.js');
const version = digest.digest('hex').slice(0, 16);
const worker = await esbuild.build({
  entryPoints: [join(src, 'sw.ts')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: 'es2020',
  write: false,
  define: { OCENIUM_FILES: JSON.stringify(files), OCENIUM_VERSION: JSON.stringify(version) },
});
writeFileSync(join(site, 'sw.js'), worker.outputFiles[0].text);

// The single file: a classic script, since a browser refuses module scripts from disk.
const inline = (await bundle('-single', 'iife', true))[0].text.replaceAll('</script', '<\\/script');
writeFileSync(
  join(single, 'index.html'),
  page
    .replace('<!--HEAD-->', () => `<link rel="icon" href="${icon}">\n<style>${css}</style>`)
    .replace('<!--BODY-->', () => `<script>${inline}</script>`),
);
console.log(`web edition: ${site} (version ${version}), ${join(single, 'index.html')}`);
