// A small client of Chromium's DevTools protocol for the page tests: starts headless Chromium,
// serves the web folder, and speaks to the page over a WebSocket (Node 20's own, with
// --experimental-websocket: nothing downloaded).
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

/// Serves `folder` as a static web host would; resolves to its address.
export function serve(folder) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let file = join(folder, path);
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end('not found');
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
  }));
}

/// Starts headless Chromium with a profile folder of its own (kept across reloads of one run).
export async function launch({ width = 1280, height = 720, profile } = {}) {
  const own = !profile;
  profile = profile || mkdtempSync(join(tmpdir(), 'fs-chromium-'));
  const args = ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
                `--window-size=${width},${height}`, '--remote-debugging-port=0', 'about:blank'];
  const proc = spawn(process.env.CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const wsUrl = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start:\n' + text)), 30000);
    proc.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on('exit', (code) => reject(new Error(`chromium ended (${code}):\n${text}`)));
  });
  const browser = await connect(wsUrl);
  const { targetInfos } = await browser.send('Target.getTargets');
  const target = targetInfos.find((t) => t.type === 'page');
  const pageAt = (id) => connect(wsUrl.replace(/\/devtools\/browser\/.*/, `/devtools/page/${id}`));
  const page = await pageAt(target.targetId);
  const windowOf = async (targetId) => (await browser.send('Browser.getWindowForTarget', { targetId })).windowId;
  return {
    browser, page, profile, targetId: target.targetId,
    /// Another tab of the same browser (and storage), blank: its page and target id.
    async openTab() {
      const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
      return { page: await pageAt(targetId), targetId };
    },
    closeTab: (targetId) => browser.send('Target.closeTarget', { targetId }),
    showTab: (targetId) => browser.send('Target.activateTarget', { targetId }),
    /// The tab's window minimised (its page hidden) or back.
    async minimise(targetId, minimised) {
      await browser.send('Browser.setWindowBounds', { windowId: await windowOf(targetId),
                                                      bounds: { windowState: minimised ? 'minimized' : 'normal' } });
    },
    async close() {
      try { await browser.send('Browser.close'); } catch { /* already gone */ }
      await new Promise((r) => { if (proc.exitCode !== null) r(); else proc.on('exit', r); });
      if (own) rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function connect(url) {
  const ws = new WebSocket(url);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = () => reject(new Error('no DevTools at ' + url)); });
  let next = 1;
  const waiting = new Map();
  const listeners = new Map();
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.id && waiting.has(msg.id)) {
      const { resolve, reject } = waiting.get(msg.id);
      waiting.delete(msg.id);
      if (msg.error) reject(new Error(msg.error.message)); else resolve(msg.result);
    } else if (msg.method) {
      for (const f of listeners.get(msg.method) || []) f(msg.params);
    }
  };
  return {
    send(method, params = {}) {
      const id = next++;
      ws.send(JSON.stringify({ id, method, params }));
      return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
    },
    on(method, f) { listeners.set(method, [...(listeners.get(method) || []), f]); },
  };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
