// The assets as the page gets them: a copy of assets/ with the blanks between the JSON files'
// tokens left out (strings and numbers as written, so the game reads the very same data).
// The music files go beside the page instead (SITE/music), fetched when a tune first plays: the
// first download stays small. A PNG with its SVG beside it is left out: the page draws the SVG
// at the size it shows and reads the picture's size from it.
//   node pack-assets.mjs FROM TO SITE
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [from, to, site] = process.argv.slice(2);
rmSync(to, { recursive: true, force: true });
cpSync(from, to, { recursive: true });
if (existsSync(join(to, 'music'))) {
  mkdirSync(site, { recursive: true });
  rmSync(join(site, 'music'), { recursive: true, force: true });
  cpSync(join(to, 'music'), join(site, 'music'), { recursive: true });
  rmSync(join(to, 'music'), { recursive: true, force: true });
}

function tight(text) {
  let out = '';
  let inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inString) {
      out += c;
      if (c === '\\') out += text[++i];
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
      out += c;
    } else if (c !== ' ' && c !== '\n' && c !== '\r' && c !== '\t') {
      out += c;
    }
  }
  return out;
}

let before = 0, after = 0, drawn = 0;
(function walk(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) walk(path);
    else if (entry.name.endsWith('.png') && existsSync(path.slice(0, -4) + '.svg')) {
      rmSync(path);
      ++drawn;
    } else if (entry.name.endsWith('.json')) {
      const text = readFileSync(path, 'utf8');
      const packed = tight(text);
      before += text.length;
      after += packed.length;
      writeFileSync(path, packed);
    }
  }
})(to);
console.log(`assets packed: JSON ${before} bytes -> ${after}; ${drawn} pictures sent as SVG alone`);
