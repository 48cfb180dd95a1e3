// Plays the web build in headless Chromium as a child would, by touch sent over the DevTools
// protocol: Home, into the Beach Wear store, two items into the bag (a second finger landing
// meanwhile changes nothing), to the counter, paid and handed over; the browser's back is the
// back key; pictures of Home and the counter are checked as the desktop's are; then the page
// is reloaded and the store's progress is still there; the tablet is held upright and turned,
// and a store tile still opens its store. Last a dressed model's photo is taken, after a reload
// the Gallery shows it, and a parent removes it. Figures go to stdout.
//   node --experimental-websocket browser-play.mjs SITE-FOLDER SCREENSHOT-CHECKER OUT-FOLDER
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, serve, sleep } from './devtools.mjs';
import { gateSum, saidAtTheEnd } from './play.mjs';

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

async function picture(name, colour, { more = [], clip } = {}) {
  const shot = await page.send('Page.captureScreenshot', { format: 'png', ...(clip ? { clip } : {}) });
  const file = join(out, name + '.png');
  writeFileSync(file, Buffer.from(shot.data, 'base64'));
  try {
    execFileSync(checker, [file, ...(colour ? ['--colour', colour] : []), ...more], { stdio: 'pipe' });
  } catch (e) {
    fail(`${name}: ${e.stderr}`);
  }
}

// A full-screen ad may come between two scenes: closed once its button shows, as a child would.
async function closeAd() {
  await sleep(300);
  if (!(await js('!!(Module.fsPage.adClose() || Module.fsPage.adShown())'))) return;
  const close = await until('the ad\'s close button', () => js('Module.fsPage.adClose()'), 8);
  await touch('touchStart', [{ x: close.x, y: close.y, id: 1 }]);
  await touch('touchEnd', []);
  await until('the ad closed', async () => !(await js('Module.fsPage.adShown()')), 3);
}

async function waitPlay(seconds) {
  // Game time: frames at the browser's pace.
  await sleep(seconds * 1000);
}

// The photos the page keeps; a photo's size and the colour at its middle (RRGGBB).
const photoFolder = '/prefs/pictures/Fashion Street';
const photos = () => js(`FS.analyzePath(${JSON.stringify(photoFolder)}).exists ?
  FS.readdir(${JSON.stringify(photoFolder)}).filter((n) => n.startsWith('photo-')) : []`);
const photoMiddle = (name) => js(`(async () => {
  const bitmap = await createImageBitmap(new Blob([FS.readFile(${JSON.stringify(photoFolder + '/' + name)})]));
  const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
  c.drawImage(bitmap, 0, 0);
  const [r, g, b] = c.getImageData(bitmap.width >> 1, bitmap.height >> 1, 1, 1).data;
  const colour = ((r << 16) | (g << 8) | b).toString(16).padStart(6, '0');
  return { width: bitmap.width, height: bitmap.height, colour };
})()`);
// The paths of the files in the browser's storage (the IndexedDB copy of the kept folder).
const storedFiles = () => js('Module.fsPage.storedPaths()');
// Dressed by touch as tests/scripts/photos/photo.txt does, the camera keeps one photo in the
// browser's storage; after a reload the Gallery's first tile shows it.
async function photoInGallery() {
  // The clips below are laid out for this screen.
  await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1,
                                                          mobile: false });
  await page.send('Page.navigate', { url: server.url + '?scene=DressUp' });
  await until('DressUp', async () => (await scene()) === 'DressUp');
  await sleep(400);
  // Her look first, as a child's first dress-up asks for it.
  if (await js('!!Module.fsPage.aim("Canvas/Chooser/Board/Done")')) await tap('Canvas/Chooser/Board/Done');
  for (const [category, from, to] of [['Tops', 'Panel2/Slots/6', 'Top'], ['Dresses', 'Panel2/Slots/13', 'Dress'],
                                      ['Shoes', 'Panel2/Slots/20', 'Shoes'], ['Accessories', null, null]]) {
    await tap(`Canvas/Categories/${category}`);
    await sleep(100);
    if (from) await drag(`Canvas/${from}`, `Canvas/Model/${to}`);
  }
  await tap('Canvas/Panel3/Jewels');
  await sleep(100);
  await drag('Canvas/Panel4/Slots/35', 'Canvas/Model/Accessory');
  await until('the camera', () => js('!!Module.fsPage.aim("Canvas/Photo/Camera")'), 3);
  if ((await photos()).length) fail('a photo before the camera was tapped');
  await tap('Canvas/Photo/Camera');
  const kept = await until('the photo kept', () => log.find((l) => l.startsWith('Photo ')), 3);
  if (!kept.startsWith('Photo kept: ')) fail(kept);
  const name = kept.slice('Photo kept: '.length);
  // The sync was asked for before the line was logged: stored means the photo is.
  await until('the photo stored', () => js('Module.fsPage.filesStored()'), 5);
  const photo = await photoMiddle(name);
  console.log(`photo ${name}: ${photo.width}x${photo.height}, #${photo.colour} in the middle`);
  const path = `${photoFolder}/${name}`;
  if (!(await storedFiles()).includes(path)) fail('the photo is not in the browser\'s storage');

  await page.send('Page.navigate', { url: server.url + '?scene=Gallery' });
  await until('the Gallery', async () => (await scene()) === 'Gallery');
  const after = await photos();
  if (JSON.stringify(after) !== JSON.stringify([name])) fail(`after the reload the photos are [${after}]`);
  // The scene is named before its first frame has laid out the tiles.
  const tile = await until('the first tile', () => js('Module.fsPage.aim("Canvas/Tiles/Tile0/Picture")'), 3);
  if (await js('!!Module.fsPage.aim("Canvas/Empty")')) fail('the Gallery says it has no photos');
  await sleep(300);  // the picture file is decoded by the browser
  // The first tile and around it (one photo leaves the rest of the screen plain): the middle of
  // the tile is the middle of the photo.
  const clip = { x: tile.x - 240, y: tile.y - 160, width: 480, height: 320, scale: 1 };
  await picture('web-gallery', null, { clip, more: ['--at', '0', '0', photo.colour] });
  console.log('a photo of the dressed model kept across a reload and shown in the Gallery');

  // A parent removes it behind the gate: gone from the browser's storage too.
  await tap('Canvas/Tiles/Tile0/Remove');
  await until('the parents\' gate', () => js('!!Module.fsPage.aim("Settings/Gate/Panel")'), 3);
  const question = await js('Module.fsPage.text("Settings/Gate/Panel/Question")');
  const sum = gateSum(question);
  if (!(sum >= 100 && sum <= 999)) fail(`the gate asks "${question}"`);
  for (const digit of String(sum)) await tap(`Settings/Gate/Panel/Pad/${digit}`);
  // The answer is sent by a finger held on the confirm key until its bar fills (1.5 s).
  const confirm = await aim('Settings/Gate/Panel/Pad/Confirm');
  await touch('touchStart', [{ x: confirm.x, y: confirm.y, id: 1 }]);
  await sleep(1500);
  await until('the gate passed', () => js('!Module.fsPage.aim("Settings/Gate/Panel")'), 3);
  await touch('touchEnd', []);
  await until('the photo removed', () => log.includes(`Gallery: removed '${name}'`), 3);
  await until('the empty Gallery', () => js('!!Module.fsPage.aim("Canvas/Empty")'), 3);
  await until('the removal stored', () => js('Module.fsPage.filesStored()'), 5);
  if ((await storedFiles()).includes(path)) fail('the removed photo is still in the browser\'s storage');

  // A new photo under the removed one's name (the clock set back) shows its own picture.
  await js(`(async () => {
    const c = new OffscreenCanvas(90, 160), g = c.getContext('2d');
    g.fillStyle = '#3080ff';
    g.fillRect(0, 0, 90, 160);
    const png = await c.convertToBlob({ type: 'image/png' });
    FS.writeFile(${JSON.stringify(path)}, new Uint8Array(await png.arrayBuffer()));
  })()`);
  await tap('Canvas/Menu');
  await until('the Menu', async () => (await scene()) === 'Menu');
  await closeAd();
  await tap('Canvas/Gallery');
  await until('the Gallery again', async () => (await scene()) === 'Gallery');
  await closeAd();
  const again = await until('the first tile again', () => js('Module.fsPage.aim("Canvas/Tiles/Tile0/Picture")'), 3);
  await sleep(300);
  await picture('web-gallery-again', null, { clip: { ...clip, x: again.x - 240, y: again.y - 160 },
                                             more: ['--at', '0', '0', '3080ff'] });
  console.log('removed behind the parents\' gate, and from the browser\'s storage');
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
  await closeAd();
  await waitPlay(2.3);  // the customer walks in
  await drag('Shop/Shelf/1', 'Shop/Bag', { secondFinger: true });
  await until('the first item bought', async () => (await pref('TotalPrice')) === 'int 25', 3);
  // The first lift of a finger unlocked the sound: the store's music and cues reach the output.
  const peak = await until('sound at the output', async () => {
    const p = await js('Module.fsPage.soundPeak()');
    return p > 0.01 ? p : 0;
  }, 3);
  console.log(`sound at the output: peak ${peak.toFixed(2)}`);
  // The stores' tune came beside the page when the store began, decoded, and loops over its period.
  const tune = await until('the stores\' tune fetched and looping', () => js(`(() => {
    const a = Module.fsPage.audio;
    const c = a.clips.find((c) => c && c.url === 'music/MusicStore.mp3');
    if (!c || !c.buffer) return null;
    for (const v of a.voices.values()) {
      const n = v.own && v.own.node;
      if (n && n.buffer === c.buffer && n.loop) return { seconds: c.buffer.duration, loop: n.loopEnd - n.loopStart };
    }
    return null;
  })()`), 10);
  if (Math.abs(tune.loop - 61.44) > 0.001) fail(`the stores' tune loops over ${tune.loop} s, not 61.44`);
  console.log(`the stores' tune: ${tune.seconds.toFixed(2)} s decoded, looping over ${tune.loop.toFixed(2)} s`);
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
  await until('the preferences stored', () => js('Module.fsPage.filesStored()'), 5);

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
  await photoInGallery();
} catch (e) {
  if (!failed) console.error('FAILED: ' + e.message);
  failed = true;
  try {
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(out, 'web-failed.png'), Buffer.from(shot.data, 'base64'));
    console.error('the page as it was: ' + join(out, 'web-failed.png'));
  } catch { /* the page is gone */ }
} finally {
  failed = saidAtTheEnd(log, failed);
  await chrome.close();
  server.close();
}
process.exit(failed ? 1 : 0);
