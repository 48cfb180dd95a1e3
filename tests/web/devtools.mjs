// A small client of Chromium's DevTools protocol for the page tests: starts headless Chromium,
// serves the web folder, and speaks to the page over a WebSocket (Node 20's own, with
// --experimental-websocket: nothing downloaded).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serveSite } from '../../src/platform/web/serve.mjs';

/// Serves `folder` as a web host would (serve.mjs: the compressed forms made at build time, by
/// the request's Accept-Encoding); resolves to its address.
export function serve(folder) {
  return serveSite(folder, { cache: 'no-store' });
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
