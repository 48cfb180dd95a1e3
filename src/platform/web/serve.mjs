// Serves the folder of static files as a host should: each file in its brotli or gzip form
// (made beside it at build time) when the browser accepts that, with Content-Encoding and
// Vary: Accept-Encoding, and the right Content-Type. ./web runs it; the browser tests serve the
// page through it too.
//   node serve.mjs SITE-FOLDER HOST PORT
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
                '.json': 'application/json', '.webmanifest': 'application/manifest+json',
                '.ico': 'image/x-icon', '.css': 'text/css', '.ogg': 'audio/ogg', '.opus': 'audio/ogg',
                '.mp3': 'audio/mpeg' };

// The encodings a request accepts (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (params.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p))) continue;
    if (name) out.add(name);
  }
  return out;
}

/// Starts serving `folder`; resolves to { url, close }. `cache` is the Cache-Control sent.
export function serveSite(folder, { host = '127.0.0.1', port = 0, cache = 'no-cache' } = {}) {
  const server = createServer((req, res) => {
    let path;
    try {
      path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    } catch {
      res.writeHead(400);
      res.end('bad address');
      return;
    }
    let file = join(folder, path);
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const ok = accepted(req.headers['accept-encoding']);
      let body = null, encoding = null;
      for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!ok.has(name)) continue;
        try {
          body = readFileSync(file + suffix);
          encoding = name;
          break;
        } catch { /* not made for this file */ }
      }
      if (!body) body = readFileSync(file);
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': cache,
                        'Content-Length': body.length, Vary: 'Accept-Encoding' };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, host, () => resolve({
      url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${server.address().port}/`,
      close: () => server.close(),
    }));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const [folder, host, port] = process.argv.slice(2);
  await serveSite(folder, { host, port: Number(port) });
}
