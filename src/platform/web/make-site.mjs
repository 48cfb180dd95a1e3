// Finishes the folder of static files after the program is linked: the page with the sizes of
// what it downloads (its progress bar counts them), and beside every file its brotli and gzip
// forms, so that a host sends the smaller one without compressing on each request.
//   node make-site.mjs SOURCE-FOLDER SITE-FOLDER
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, site] = process.argv.slice(2);

// What the page fetches before the program starts, with its size as the page counts it (the
// bytes after the browser has undone the compression).
const downloads = ['fashion-street.js', 'fashion-street.wasm', 'fashion-street.data'];
const sizes = Object.fromEntries(downloads.map((name) => [name, statSync(join(site, name)).size]));
const page = readFileSync(join(source, 'index.html'), 'utf8');
if (!page.includes('/*SIZES*/{}')) throw new Error('index.html has no place for the download sizes');
writeFileSync(join(site, 'index.html'), page.replace('/*SIZES*/{}', JSON.stringify(sizes)));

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
