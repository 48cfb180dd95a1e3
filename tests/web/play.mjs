// Plays one tab of the web build over the DevTools protocol as a child would, by touch: what the
// page tests share. `fail` throws, with the reason printed once.
import { sleep } from './devtools.mjs';

export class Failed extends Error {}

export function fail(why) {
  throw new Failed(why);
}

// The end of a browser test: an exception the page logged fails it too, and a failed test shows
// the page's last log lines. Gives back whether the test failed.
export function saidAtTheEnd(log, failed) {
  const errors = log.filter((l) => l.startsWith('exception'));
  if (errors.length) {
    console.error(errors.join('\n'));
    failed = true;
  }
  if (failed && log.length) console.error('the page said:\n' + log.slice(-30).join('\n'));
  return failed;
}

/// A tab's page (a DevTools connection to it) set up for play: its console and exceptions
/// collected into `log`, touch on, a screen of `width`×`height`.
export async function readyTab(page, { width = 1280, height = 720, log = [] } = {}) {
  page.on('Runtime.consoleAPICalled', (p) => log.push(p.args.map((a) => a.value).join(' ')));
  page.on('Runtime.exceptionThrown', (p) => log.push('exception: ' + p.exceptionDetails.text + ' ' +
                                                      (p.exceptionDetails.exception?.description || '')));
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}

/// A tab's page made ready to play (readyTab) and the ways to play it.
export async function player(page, { width = 1280, height = 720, log = [] } = {}) {
  await readyTab(page, { width, height, log });

  const raw = {
    async js(expression) {
      const r = await page.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) fail(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
      return r.result.value;
    },
    navigate: (url) => page.send('Page.navigate', { url }),
    touch: (type, touchPoints) => page.send('Input.dispatchTouchEvent', { type, touchPoints }),
    screenshot: async () => Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'),
  };
  return playing(raw, { page, log });
}

/// The same for a tab of any engine's driver (drivers.mjs).
export function playerOf(driver) {
  return playing({
    async js(expression) {
      try {
        return await driver.js(expression);
      } catch (e) {
        fail(e.message);
      }
    },
    navigate: (url) => driver.navigate(url),
    touch: (type, points) => driver.touch(type, points),
    screenshot: () => driver.screenshot(),
  }, { driver, log: driver.log });
}

function playing(raw, p) {
  p.js = raw.js;
  p.until = async (what, test, seconds = 15) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await test();
      if (v) return v;
      if (Date.now() > end) fail(`waited ${seconds} s for ${what}`);
      await sleep(50);
    }
  };
  p.running = () => p.js('typeof Module !== "undefined" && !!Module.fsPage && !!Module.fsPage.running');
  p.scene = () => p.js('typeof Module !== "undefined" && Module.fsPage && Module.fsPage.running ? Module.fsPage.scene() : ""');
  p.pref = (key) => p.js(`Module.fsPage.pref(${JSON.stringify(key)})`);
  p.open = async (url, scene) => {
    await raw.navigate(url);
    if (scene) await p.until(scene, async () => (await p.scene()) === scene);
  };
  p.aim = async (path) => {
    const at = await p.js(`Module.fsPage.aim(${JSON.stringify(path)})`);
    if (!at) fail(`no active object at ${path}`);
    return at;
  };
  p.touch = async (type, points) => {
    await raw.touch(type, points);
    await sleep(34);  // two frames: the game takes one press or release a frame
  };
  p.tap = async (path) => {
    const at = await p.aim(path);
    await p.touch('touchStart', [{ x: at.x, y: at.y, id: 1 }]);
    await p.touch('touchEnd', []);
  };
  p.drag = async (from, to) => {
    const a = await p.aim(from), b = await p.aim(to);
    await p.touch('touchStart', [{ x: a.x, y: a.y, id: 1 }]);
    for (let i = 1; i <= 12; ++i) await p.touch('touchMove', [{ x: a.x + (b.x - a.x) * i / 12, y: a.y + (b.y - a.y) * i / 12, id: 1 }]);
    await p.touch('touchEnd', []);
  };
  // A full-screen ad may come between two scenes: closed once its button shows.
  // None comes in the first minutes of play: then the loading screen is waited out, which takes
  // the touches until it has gone.
  p.closeAd = async () => {
    await sleep(300);
    if (await p.js('!!(Module.fsPage.adClose() || Module.fsPage.adShown())')) {
      const close = await p.until('the ad\'s close button', () => p.js('Module.fsPage.adClose()'), 15);
      await p.touch('touchStart', [{ x: close.x, y: close.y, id: 1 }]);
      await p.touch('touchEnd', []);
      await p.until('the ad closed', async () => !(await p.js('Module.fsPage.adShown()')), 3);
    }
    await p.until('the loading screen gone', () => p.js('!Module.fsPage.aim("LoadingScreen/Canvas")'), 5);
  };
  // The settings popup's switch `name` (Music, Sound) pressed: opened, pressed, closed. Resolves
  // to the stored value of its key after.
  p.switchSetting = async (name) => {
    const key = { Music: 'BGMVolume', Sound: 'SoundVolume' }[name];
    const before = await p.pref(key);
    await p.tap('Settings/SettingsBtn');
    await p.until('the settings row', () => p.js('!!Module.fsPage.aim("Settings/Row")'), 3);
    await sleep(900);  // the row grows out of the button
    await p.tap(`Settings/Row/${name}`);
    await sleep(100);
    await p.tap('Settings/SettingsBtn');
    await sleep(1000);
    const after = await p.pref(key);
    if (!after || after === before) fail(`the ${name} switch left ${key} "${after}"`);
    return after;
  };
  // The parents' gate of the settings popup passed as a parent would: the sum typed, the confirm
  // key held until its bar fills.
  p.passGate = async () => {
    await p.until('the parents\' gate', () => p.js('!!Module.fsPage.aim("Settings/Gate/Panel")'), 3);
    const question = await p.js('Module.fsPage.text("Settings/Gate/Panel/Question")');
    const sum = gateSum(question);
    if (!(sum >= 100 && sum <= 999)) fail(`the gate asks "${question}"`);
    for (const digit of String(sum)) await p.tap(`Settings/Gate/Panel/Pad/${digit}`);
    const confirm = await p.aim('Settings/Gate/Panel/Pad/Confirm');
    await p.touch('touchStart', [{ x: confirm.x, y: confirm.y, id: 1 }]);
    await sleep(1500);
    await p.until('the gate passed', () => p.js('!Module.fsPage.aim("Settings/Gate/Panel")'), 3);
    await p.touch('touchEnd', []);
  };
  p.soundPeak = () => p.js('Module.fsPage.soundPeak()');
  // Whether the page's own element `id` shows.
  p.shows = (id) => p.js(`(() => { const e = document.getElementById(${JSON.stringify(id)});
    return !!e && !e.hidden && e.getBoundingClientRect().width > 0; })()`);
  p.screenshot = raw.screenshot;
  return p;
}

// A number the parents' gate writes in words ("four hundred and ninety"), as a parent reads it.
const smallWords = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten', 'eleven',
                    'twelve', 'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen', 'nineteen'];
const tensWords = ['', '', 'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'];
function numberOf(words) {
  let n = 0;
  for (const w of words.split(/[ -]+/)) {
    if (w === 'and') continue;
    if (w === 'hundred') n *= 100;
    else if (smallWords.includes(w)) n += smallWords.indexOf(w);
    else if (tensWords.includes(w) && w) n += 10 * tensWords.indexOf(w);
    else return NaN;
  }
  return n;
}

/// The sum the parents' gate asks for ("what is four hundred and ninety plus twelve?"); NaN when
/// the question reads otherwise.
export function gateSum(question) {
  const terms = /what is ([a-z -]+) plus ([a-z -]+)\?/.exec(question);
  return terms ? numberOf(terms[1]) + numberOf(terms[2]) : NaN;
}

/// Dressed by touch as tests/scripts/photos/photo.txt does, up to the camera showing.
export async function dress(p) {
  await sleep(400);
  // Her look first, as a child's first dress-up asks for it.
  if (await p.js('!!Module.fsPage.aim("Canvas/Chooser/Board/Done")')) await p.tap('Canvas/Chooser/Board/Done');
  for (const [category, from, to] of [['Tops', 'Panel2/Slots/6', 'Top'], ['Dresses', 'Panel2/Slots/13', 'Dress'],
                                      ['Shoes', 'Panel2/Slots/20', 'Shoes'], ['Accessories', null, null]]) {
    await p.tap(`Canvas/Categories/${category}`);
    await sleep(100);
    if (from) await p.drag(`Canvas/${from}`, `Canvas/Model/${to}`);
  }
  await p.tap('Canvas/Panel3/Jewels');
  await sleep(100);
  await p.drag('Canvas/Panel4/Slots/35', 'Canvas/Model/Accessory');
  await p.until('the camera', () => p.js('!!Module.fsPage.aim("Canvas/Photo/Camera")'), 3);
}

export const photoFolder = '/prefs/pictures/Fashion Street';
/// The photos the page keeps in its files.
export const photos = (p) => p.js(`FS.analyzePath(${JSON.stringify(photoFolder)}).exists ?
  FS.readdir(${JSON.stringify(photoFolder)}).filter((n) => n.startsWith('photo-')) : []`);
