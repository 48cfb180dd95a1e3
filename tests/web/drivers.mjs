// One way to drive a page in each browser engine the game is tested in, so that one test plays
// the same visit in all of them:
//   chromium  headless Chromium over the DevTools protocol (devtools.mjs)
//   firefox   headless Firefox over WebDriver BiDi (its own --remote-debugging-port)
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (WebDriver over HTTP), in an Xvfb
//             of its own
// A driver: { name, version, js(expression), navigate(url), reload(), touch(type, points),
// screenshot(), log, close() }. `js` evaluates in the page's global scope and resolves to the
// value (a promise awaited) as JSON gives it back; `touch` takes a finger's start, move or end
// as the DevTools protocol does (touchEnd names the fingers that lift; [] lifts all); `log`
// collects what the page's console says where the engine's driver reports it.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch } from './devtools.mjs';
import { readyTab } from './play.mjs';

export const engines = ['chromium', 'firefox', 'webkit'];

// The page evaluates `source` as a script (a statement list ending in a value works), and
// what comes back is JSON, whatever the protocol's own way of returning values.
const wrapped = (source) => `Promise.resolve().then(() => (0, eval)(${JSON.stringify(source)})).then(
  (v) => JSON.stringify({ v: v === undefined ? null : v }),
  (e) => JSON.stringify({ e: String((e && e.stack) || e) }))`;

function unwrap(source, text) {
  const r = JSON.parse(text);
  if (r.e !== undefined) throw new Error(`${source}: ${r.e}`);
  return r.v;
}

export async function startBrowser(name, { width = 1280, height = 720 } = {}) {
  if (name === 'chromium') return chromium(width, height);
  if (name === 'firefox') return firefox(width, height);
  if (name === 'webkit') return webkit(width, height);
  throw new Error(`no driver for the browser '${name}' (${engines.join(', ')})`);
}

async function chromium(width, height) {
  const chrome = await launch({ width, height });
  const page = chrome.page;
  const log = [];
  await readyTab(page, { width, height, log });
  const { product } = await chrome.browser.send('Browser.getVersion');
  return {
    name: 'chromium', version: product.replace(/^[^/]*\//, ''), log, cdp: page,
    async js(source) {
      const expression = wrapped(source);
      const r = await page.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) throw new Error(`${source}: ${r.exceptionDetails.text}`);
      return unwrap(source, r.result.value);
    },
    navigate: (url) => page.send('Page.navigate', { url }),
    reload: () => page.send('Page.reload', {}),
    touch: (type, touchPoints) => page.send('Input.dispatchTouchEvent', { type, touchPoints }),
    screenshot: async () => Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'),
    close: () => chrome.close(),
  };
}

// Fingers as WebDriver pointer sources, one per finger id; the same for BiDi and for HTTP.
function fingers(perform, pointerType) {
  const down = new Set();
  const source = (id, actions) => ({ type: 'pointer', id: `finger${id}`, parameters: { pointerType }, actions });
  const at = (p) => ({ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y), duration: 0 });
  return async (type, points) => {
    const sources = [];
    if (type === 'touchEnd') {
      const lifted = points.length ? points.map((p) => p.id) : [...down];
      for (const id of lifted) {
        down.delete(id);
        sources.push(source(id, [{ type: 'pointerUp', button: 0 }]));
      }
    } else {
      for (const p of points) {
        const actions = [at(p)];
        if (!down.has(p.id)) {
          if (type !== 'touchStart') continue;
          down.add(p.id);
          actions.push({ type: 'pointerDown', button: 0 });
        }
        sources.push(source(p.id, actions));
      }
    }
    if (sources.length) await perform(sources);
  };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits for a browser started here (as the leader of a process group of its own) to end, and
// ends what is left of its group after `ms`.
async function stopped(proc, ms) {
  if (proc.exitCode === null && proc.signalCode === null) {
    await Promise.race([new Promise((r) => proc.on('exit', r)), sleep(ms)]);
  }
  try { process.kill(-proc.pid, 'SIGKILL'); } catch { /* all gone */ }
}

function waitForLine(stream, pattern, what, seconds, proc) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start:\n${text}`)), seconds * 1000);
    stream.on('data', (d) => {
      text += d;
      const m = pattern.exec(text);
      if (m) { clearTimeout(timer); resolve(m); }
    });
    proc.on('exit', (code) => { clearTimeout(timer); reject(new Error(`${what} ended (${code}):\n${text}`)); });
  });
}

async function firefox(width, height) {
  const profile = mkdtempSync(join(tmpdir(), 'fs-firefox-'));
  // A quiet profile: no first-run pages, no updates, nothing fetched from outside, sound
  // allowed without a gesture as in the other engines' runs.
  writeFileSync(join(profile, 'user.js'), [
    ['browser.shell.checkDefaultBrowser', false], ['browser.startup.homepage_override.mstone', '"ignore"'],
    ['browser.aboutwelcome.enabled', false], ['datareporting.policy.dataSubmissionEnabled', false],
    ['toolkit.telemetry.reportingpolicy.firstRun', false], ['app.update.disabledForTesting', true],
    ['browser.safebrowsing.malware.enabled', false], ['browser.safebrowsing.phishing.enabled', false],
    ['network.captive-portal-service.enabled', false], ['network.connectivity-service.enabled', false],
    ['extensions.update.enabled', false], ['media.autoplay.default', 0], ['dom.events.asyncClipboard', true],
  ].map(([k, v]) => `user_pref("${k}", ${v});`).join('\n') + '\n');
  const proc = spawn(process.env.FIREFOX || 'firefox', ['-headless', '--no-remote', '--profile', profile,
                                                        '--remote-debugging-port', '0', 'about:blank'],
                     { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, MOZ_HEADLESS: '1' }, detached: true });
  const [, url] = await waitForLine(proc.stderr, /WebDriver BiDi listening on (ws:\/\/\S+)/, 'firefox', 60, proc);
  const ws = new WebSocket(url + '/session');
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = () => reject(new Error('no BiDi at ' + url)); });
  let next = 1;
  const waiting = new Map();
  const log = [];
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.id && waiting.has(msg.id)) {
      const { resolve, reject } = waiting.get(msg.id);
      waiting.delete(msg.id);
      if (msg.type === 'error') reject(new Error(`${msg.error}: ${msg.message}`)); else resolve(msg.result);
    } else if (msg.method === 'log.entryAdded') {
      const e = msg.params;
      log.push(e.type === 'javascript' ? 'exception: ' + e.text : e.text);
    }
  };
  const send = (method, params = {}) => {
    const id = next++;
    ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  };
  const { capabilities } = await send('session.new', { capabilities: {} });
  await send('session.subscribe', { events: ['log.entryAdded'] });
  const { contexts } = await send('browsingContext.getTree', {});
  const context = contexts[0].context;
  await send('browsingContext.setViewport', { context, viewport: { width, height } });
  return {
    name: 'firefox', version: capabilities.browserVersion, log,
    async js(source) {
      const r = await send('script.evaluate', { expression: wrapped(source), target: { context }, awaitPromise: true });
      if (r.type === 'exception') throw new Error(`${source}: ${r.exceptionDetails.text}`);
      return unwrap(source, r.result.value);
    },
    navigate: (url) => send('browsingContext.navigate', { context, url, wait: 'none' }),
    reload: () => send('browsingContext.reload', { context, wait: 'none' }),
    touch: fingers((actions) => send('input.performActions', { context, actions }), 'touch'),
    screenshot: async () => Buffer.from((await send('browsingContext.captureScreenshot', { context })).data, 'base64'),
    async close() {
      // browser.close ends the session too; an answer that never comes (the socket gone with the
      // browser) must not hold the test.
      await Promise.race([send('browser.close').catch(() => {}), sleep(5000)]);
      ws.close();
      await stopped(proc, 5000);
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// An X display of its own for the MiniBrowser's window; stopped with the browser.
async function xvfb(width, height) {
  const proc = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width + 200}x${height + 200}x24`, '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  const [, display] = await waitForLine(proc.stdio[3], /(\d+)\n/, 'Xvfb', 20, proc);
  return { display: ':' + display, stop: () => proc.kill() };
}

async function webkit(width, height) {
  const x = await xvfb(width, height);
  const port = 20000 + Math.floor(Math.random() * 20000);
  const env = { ...process.env, DISPLAY: x.display };
  const proc = spawn(process.env.WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`],
                     { stdio: ['ignore', 'ignore', 'ignore'], env, detached: true });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    for (let tries = 0; ; ++tries) {
      try {
        const r = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' },
                                             body: body ? JSON.stringify(body) : undefined });
        const j = await r.json();
        if (j.value && j.value.error) throw Object.assign(new Error(`${j.value.error}: ${j.value.message}`), { answered: true });
        return j.value;
      } catch (e) {
        // The driver takes a moment to listen.
        if (e.answered || tries > 50) throw e;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  };
  const binary = process.env.WEBKIT_BROWSER || (() => {
    for (const v of ['4.1', '4.0', '6.0']) {
      const b = `/usr/lib/x86_64-linux-gnu/webkit2gtk-${v}/MiniBrowser`;
      try { readFileSync(b, { flag: 'r' }); return b; } catch { /* not this one */ }
    }
    return 'MiniBrowser';
  })();
  const session = await call('POST', '/session', { capabilities: { alwaysMatch: {
    'webkitgtk:browserOptions': { binary, args: ['--automation'] } } } });
  const at = `/session/${session.sessionId}`;
  // The window's outer size: the page gets what is left under the MiniBrowser's bar.
  await call('POST', `${at}/window/rect`, { x: 0, y: 0, width, height });
  const log = [];
  return {
    name: 'webkit', version: session.capabilities.browserVersion, log,
    async js(source) {
      const text = await call('POST', `${at}/execute/async`, { script:
        `const done = arguments[arguments.length - 1]; ${wrapped(source)}.then(done);`, args: [] });
      return unwrap(source, text);
    },
    navigate: (url) => call('POST', `${at}/url`, { url }),
    reload: () => call('POST', `${at}/refresh`, {}),
    touch: fingers((actions) => call('POST', `${at}/actions`, { actions }), process.env.WEBKIT_POINTER || 'touch'),
    screenshot: async () => Buffer.from(await call('GET', `${at}/screenshot`), 'base64'),
    async close() {
      await Promise.race([call('DELETE', at).catch(() => {}), sleep(5000)]);
      proc.kill();
      await stopped(proc, 3000);
      x.stop();
    },
  };
}
