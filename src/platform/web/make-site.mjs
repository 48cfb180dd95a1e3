// Finishes the folder of static files after the program is linked: the page with the sizes of
// what it downloads (its progress bar counts them), and beside every file its brotli and gzip
// forms, so that a host sends the smaller one without compressing on each request.
//   node make-site.mjs SOURCE-FOLDER SITE-FOLDER
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { copyFileSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, site] = process.argv.slice(2);

// What the page fetches before the program starts, with its size as the page counts it (the
// bytes after the browser has undone the compression).
const downloads = ['fashion-street.js', 'fashion-street.wasm', 'fashion-street.data'];
const sizes = Object.fromEntries(downloads.map((name) => [name, statSync(join(site, name)).size]));
const page = readFileSync(join(source, 'index.html'), 'utf8');
if (!page.includes('/*SIZES*/{}')) throw new Error('index.html has no place for the download sizes');
writeFileSync(join(site, 'index.html'), page.replace('/*SIZES*/{}', JSON.stringify(sizes)));

// The icons: the browser's tab, a launcher's at the sizes installing asks for, from one drawing.
copyFileSync(join(source, 'icon.svg'), join(site, 'icon.svg'));
for (const size of [48, 180, 192, 512]) {
  execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', join(site, `icon-${size}.png`),
                                join(source, 'icon.svg')]);
}
copyFileSync(join(source, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));

// The worker keeps every file of the page under the hash of them all: a new build is a new set.
const kept = ['./', 'index.html', ...downloads, 'manifest.webmanifest', 'icon.svg',
              ...[48, 180, 192, 512].map((s) => `icon-${s}.png`)];
const hash = createHash('sha256');
for (const f of kept.slice(1)) hash.update(f).update(readFileSync(join(site, f)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(source, 'sw.js'), 'utf8');
if (!worker.includes("'/*VERSION*/'") || !worker.includes('/*FILES*/[]')) throw new Error('sw.js has no place for its version');
writeFileSync(join(site, 'sw.js'), worker.replace("'/*VERSION*/'", JSON.stringify(version))
                                         .replace('/*FILES*/[]', JSON.stringify(kept)));
console.log(`site version ${version}`);

// The compressed forms are remade from scratch: one left over from a file gone would be served.
const compressible = /\.(html|js|wasm|data|json|webmanifest|svg|css|txt)$/;
for (const name of readdirSync(site)) {
  if (name.endsWith('.br') || name.endsWith('.gz')) rmSync(join(site, name));
}
let plain = 0, br = 0, gz = 0;
for (const name of readdirSync(site)) {
  const path = join(site, name);
  if (!statSync(path).isFile() || !compressible.test(name)) continue;
  const bytes = readFileSync(path);
  const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                  [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  const g = gzipSync(bytes, { level: 9 });
  writeFileSync(path + '.br', b);
  writeFileSync(path + '.gz', g);
  plain += bytes.length;
  br += b.length;
  gz += g.length;
}
console.log(`site: ${plain} bytes, ${br} as brotli, ${gz} as gzip`);
