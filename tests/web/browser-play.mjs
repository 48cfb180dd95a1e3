// Plays the web build in headless Chromium as a child would, by touch sent over the DevTools
// protocol: Home, into the Beach Wear store, two items into the bag (a second finger landing
// meanwhile changes nothing), to the counter, paid and handed over; the browser's back is the
// back key; pictures of Home and the counter are checked as the desktop's are; then the page
// is reloaded and the store's progress is still there; last, the tablet is held upright and
// turned, and a store tile still opens its store. Figures go to stdout.
//   node --experimental-websocket browser-play.mjs SITE-FOLDER SCREENSHOT-CHECKER OUT-FOLDER
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, serve, sleep } from './devtools.mjs';

const [site, checker, out] = process.argv.slice(2);
const log = [];
let failed = false;

function fail(why) {
  console.error('FAILED: ' + why);
  failed = true;
  throw new Error(why);
}

const server = await serve(site);
const chrome = await launch();
const page = chrome.page;
page.on('Runtime.consoleAPICalled', (p) => log.push(p.args.map((a) => a.value).join(' ')));
page.on('Runtime.exceptionThrown', (p) => log.push('exception: ' + p.exceptionDetails.text + ' ' +
                                                    (p.exceptionDetails.exception?.description || '')));
await page.send('Runtime.enable');
await page.send('Page.enable');
await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

async function js(expression) {
  const r = await page.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) fail(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

async function until(what, test, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) fail(`waited ${seconds} s for ${what}`);
    await sleep(50);
  }
}

const scene = () => js('typeof Module !== "undefined" && Module.fsPage && Module.fsPage.running ? Module.fsPage.scene() : ""');
const pref = (key) => js(`Module.fsPage.pref(${JSON.stringify(key)})`);
async function aim(path) {
  const at = await js(`Module.fsPage.aim(${JSON.stringify(path)})`);
  if (!at) fail(`no active object at ${path}`);
  return at;
}

async function touch(type, points) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await sleep(34);  // two frames: the game takes one press or release a frame
}

async function tap(path) {
  const p = await aim(path);
  await touch('touchStart', [{ x: p.x, y: p.y, id: 1 }]);
  await touch('touchEnd', []);
}

async function drag(from, to, { secondFinger = false } = {}) {
  const a = await aim(from), b = await aim(to);
  await touch('touchStart', [{ x: a.x, y: a.y, id: 1 }]);
  const other = { x: 40, y: 360, id: 2 };
  for (let i = 1; i <= 12; ++i) {
    const p = { x: a.x + (b.x - a.x) * i / 12, y: a.y + (b.y - a.y) * i / 12, id: 1 };
    if (secondFinger && i === 4) await touch('touchStart', [p, other]);
    else if (secondFinger && i > 4 && i < 9) await touch('touchMove', [p, { ...other, y: other.y - 10 * i }]);
    // touchEnd names the fingers that lift.
    else if (secondFinger && i === 9) await touch('touchEnd', [{ ...other, y: other.y - 80 }]);
    else await touch('touchMove', [p]);
  }
  await touch('touchEnd', []);
}

async function picture(name, colour) {
  const shot = await page.send('Page.captureScreenshot', { format: 'png' });
  const file = join(out, name + '.png');
  writeFileSync(file, Buffer.from(shot.data, 'base64'));
  try {
    execFileSync(checker, colour ? [file, '--colour', colour] : [file], { stdio: 'pipe' });
  } catch (e) {
    fail(`${name}: ${e.stderr}`);
  }
}

async function waitPlay(seconds) {
  // Game time: frames at the browser's pace.
  await sleep(seconds * 1000);
}

try {
  await page.send('Page.navigate', { url: server.url });
  await until('Home', async () => (await scene()) === 'Home');
  const firstFrame = await js('Module.fsPage.firstFrameAt');
  console.log(`first frame ${firstFrame.toFixed(0)} ms after the page started loading`);
  await sleep(500);
  await picture('web-home', 'fde2ef');

  await tap('Canvas/Stores/Beach');
  await until('the Beach store', async () => (await scene()) === 'Beach');
  // A full-screen ad may come between two scenes: closed once its button shows, as a child would.
  await sleep(300);
  if (await js('!!(Module.fsPage.adClose() || Module.fsPage.adShown())')) {
    const close = await until('the ad\'s close button', () => js('Module.fsPage.adClose()'), 8);
    await touch('touchStart', [{ x: close.x, y: close.y, id: 1 }]);
    await touch('touchEnd', []);
    await until('the ad closed', async () => !(await js('Module.fsPage.adShown()')), 3);
  }
  await waitPlay(2.3);  // the customer walks in
  await drag('Shop/Shelf/1', 'Shop/Bag', { secondFinger: true });
  await until('the first item bought', async () => (await pref('TotalPrice')) === 'int 25', 3);
  // The first lift of a finger unlocked the sound: the store's music and cues reach the output.
  const peak = await until('sound at the output', async () => {
    const p = await js('Module.fsPage.soundPeak()');
    return p > 0.01 ? p : 0;
  }, 3);
  console.log(`sound at the output: peak ${peak.toFixed(2)}`);
  await drag('Shop/Shelf/0', 'Shop/Bag');
  await until('the second item bought', async () => (await pref('TotalPrice')) === 'int 37', 3);

  await picture('web-store', 'bfe9ff');
  await js('Module.fsPage.frameCost()');
  await waitPlay(1);
  const cost = await js('Module.fsPage.frameCost()');
  console.log(`store frame (step and draw, 1280x720): mean ${cost.mean.toFixed(3)} ms, longest ` +
              `${cost.most.toFixed(3)} ms over ${cost.frames} frames`);
  await tap('Shop/BillingBtn');
  await until('the counter', async () => log.includes('-----------------------Finish--------------------'), 5);
  await waitPlay(4.4);  // the customer walks out, and to the counter
  await picture('web-counter', 'bfe9ff');
  for (const note of [5, 4, 3, 2, 1]) await drag(`Shop/Billing/Tray/Note ${note}`, 'Shop/Billing/Machine');
  await until('the receipt', () => js('!!Module.fsPage.aim("Shop/Billing/Printer/Slot/Sticker")'), 3);
  await drag('Shop/Billing/Printer/Slot/Sticker', 'Shop/Billing/Bag');
  await drag('Shop/Billing/Bag', 'Shop/Billing/Customer');
  await until('the visit counted', async () => (await pref('BeachLevel')) === 'int 1', 3);

  // The browser's back is the back key: the exit panel comes up.
  await js('history.back()');
  await until('the exit panel', () => js('!!Module.fsPage.aim("ExitPanel/Panel")'), 3);
  await until('the preferences stored', () => js('Module.fsPage.prefsStored()'), 5);

  await page.send('Page.reload', {});
  await until('Home after the reload', async () => (await scene()) === 'Home');
  if ((await pref('BeachLevel')) !== 'int 1') fail(`after the reload BeachLevel is "${await pref('BeachLevel')}"`);

  // A tablet held upright, then turned: the canvas follows the window in device pixels, the game
  // keeps the desktop's letterbox, and a touch still lands where the picture shows.
  for (const [width, height] of [[768, 1024], [1024, 768]]) {
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 2, mobile: true });
    const size = `${width * 2}x${height * 2}`;
    await until(`a canvas of ${size}`, () => js(`Module.canvas.width + 'x' + Module.canvas.height === '${size}'`), 3);
    await sleep(300);
    await picture(`web-home-${width}x${height}`, 'fde2ef');
  }
  await tap('Canvas/Stores/Candy');
  await until('the Candy store after turning', async () => (await scene()) === 'Candy', 5);
  console.log('Home → Beach Wear → the counter by touch; progress kept across a reload');
} catch (e) {
  if (!failed) console.error('FAILED: ' + e.message);
  failed = true;
  try {
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(out, 'web-failed.png'), Buffer.from(shot.data, 'base64'));
    console.error('the page as it was: ' + join(out, 'web-failed.png'));
  } catch { /* the page is gone */ }
} finally {
  const errors = log.filter((l) => l.startsWith('exception'));
  if (errors.length) {
    console.error(errors.join('\n'));
    failed = true;
  }
  if (failed) console.error('the page said:\n' + log.slice(-30).join('\n'));
  await chrome.close();
  server.close();
}
process.exit(failed ? 1 : 0);
