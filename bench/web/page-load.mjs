// The page as a tablet on a slow line sees it, in headless Chromium: the first frame's time on a
// throttled connection (1.6 Mbit/s down, 150 ms latency) with the cache empty, and what a still
// Home costs the main thread in 10 s (Performance.getMetrics) with the game frames stepped and
// the pictures drawn meanwhile.
//   node --experimental-websocket bench/web/page-load.mjs SITE-FOLDER [RUNS]
import { launch, serve, sleep } from '../../tests/web/devtools.mjs';

const [site, runs = '3'] = process.argv.slice(2);
const server = await serve(site);

async function firstFrame() {
  const chrome = await launch();
  const page = chrome.page;
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  await page.send('Page.navigate', { url: server.url + '?scene=Home' });
  let at = 0, loadingShown = 0;
  const t0 = Date.now();
  for (let i = 0; i < 1200 && !at; ++i) {
    await sleep(50);
    const r = await page.send('Runtime.evaluate', { returnByValue: true, expression: `(() => {
      const l = document.getElementById('loading');
      return { frame: typeof Module !== 'undefined' && Module.fsPage ? Module.fsPage.firstFrameAt : 0,
               loading: !!l && !l.hidden }; })()` });
    const v = r.result.value || {};
    if (v.loading && !loadingShown) loadingShown = Date.now() - t0;
    at = v.frame;
  }
  await chrome.close();
  return { at, loadingShown };
}

async function stillHome() {
  const chrome = await launch();
  const page = chrome.page;
  await page.send('Page.navigate', { url: server.url + '?scene=Home' });
  for (let i = 0; i < 400; ++i) {
    await sleep(50);
    const r = await page.send('Runtime.evaluate', { returnByValue: true,
      expression: 'typeof Module !== "undefined" && Module.fsPage && Module.fsPage.running ? Module.fsPage.scene() : ""' });
    if (r.result.value === 'Home') break;
  }
  await sleep(3000);  // Home's opening movements are over
  await page.send('Performance.enable');
  const metric = async () => Object.fromEntries((await page.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const frames = async () => (await page.send('Runtime.evaluate', { returnByValue: true, expression: 'Module.fsPage.frames' })).result.value;
  // Game frames stepped since the last call (a still picture is drawn once, so pictures do not tell).
  const stepped = async () => (await page.send('Runtime.evaluate', { returnByValue: true,
    expression: 'Module.fsPage.frameCost().frames' })).result.value;
  await stepped();
  const a = await metric(), fa = await frames();
  await sleep(10000);
  const b = await metric(), fb = await frames(), steps = await stepped();
  await chrome.close();
  return { task: b.TaskDuration - a.TaskDuration, script: b.ScriptDuration - a.ScriptDuration, frames: fb - fa, steps };
}

for (let i = 0; i < Number(runs); ++i) {
  const { at, loadingShown } = await firstFrame();
  console.log(`slow line: first frame ${at.toFixed(0)} ms` + (loadingShown ? `, the loading picture within ${loadingShown} ms` : ''));
}
const idle = await stillHome();
console.log(`still Home, 10 s: ${idle.steps} game frames, ${idle.frames} pictures drawn, main thread ${(idle.task * 1000).toFixed(0)} ms ` +
            `(script ${(idle.script * 1000).toFixed(0)} ms)`);
server.close();
