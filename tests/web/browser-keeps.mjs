// The browser keeps a child's progress, played in headless Chromium by touch (one part a run):
//   tabs                a second tab waits, saying so, while the first plays; it takes over when
//                       the first has gone, with all the first one stored
//   tabs-without-locks  the same in a browser without Web Locks (a page not served over https)
//   quota               a photo that does not fit the storage is said, and the preferences
//                       written after it are stored; after a reload all but the photo is there
//   durable             a store visit finished is there when the page, left at once, opens again
//   failed-load         storage that could not be read at the start is not written over
//   tabs-at-once        two tabs without Web Locks opened at the same moment, a few times over:
//                       exactly one plays and writes, the other waits
//   not-kept            a browser that does not promise to keep the storage: the parents' area
//                       says so at the next visit, and not at the one after
//   idbfs               progress the page's first version stored (emscripten's IDBFS: database
//                       "/prefs", records of FILE_DATA by path) is read by the game
//   played              seconds played while the still page slept are stored when the page is
//                       left (another address, the exit panel's Yes), and when it is hidden and
//                       then dropped unannounced
//   node --experimental-websocket browser-keeps.mjs SITE-FOLDER OUT-FOLDER PART
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, serve, sleep } from './devtools.mjs';
import { Failed, dress, fail, photoFolder, photos, player, saidAtTheEnd } from './play.mjs';

const [site, out, part] = process.argv.slice(2);
const server = await serve(site);
const chrome = await launch();
const log = [];
const first = await player(chrome.page, { log });
const shown = [first];  // the tabs whose page is shown when a part fails

// Stored switches read as the preferences store says them.
async function expectPref(p, key, want, when) {
  const got = await p.pref(key);
  if (got !== want) fail(`${when}: ${key} is "${got}", not "${want}"`);
}

async function secondTab(script) {
  const tab = await chrome.openTab();
  const p = await player(tab.page, { log });
  if (script) await tab.page.send('Page.addScriptToEvaluateOnNewDocument', { source: script });
  shown.push(p);
  return { ...tab, p };
}

async function tabs(script) {
  if (script) await chrome.page.send('Page.addScriptToEvaluateOnNewDocument', { source: script });
  const url = server.url + '?scene=Beach';
  await first.open(url, 'Beach');
  await first.closeAd();
  const music = await first.switchSetting('Music');

  // The game opened again (from the history, the link tapped twice): the second tab waits.
  const second = await secondTab(script);
  await second.p.open(url);
  await second.p.until('the second tab loaded', () => second.p.js('document.readyState === "complete"'));
  await sleep(2500);
  if (await second.p.running()) fail('the second tab plays beside the first, each writing its own copy');
  if (!(await second.p.shows('elsewhere'))) fail('the second tab does not show that the game is open elsewhere');
  writeFileSync(join(out, `web-${part}-waiting.png`), await second.p.screenshot());
  console.log('the second tab waits and shows the game is open elsewhere');

  // The first plays on and writes; then it is closed.
  await chrome.showTab(chrome.targetId);
  const sound = await first.switchSetting('Sound');
  await first.until('the first tab\'s writes stored', () => first.js('Module.fsPage.filesStored()'), 5);
  await chrome.closeTab(chrome.targetId);
  shown.shift();

  // The second takes over, reading what the first stored.
  await second.p.until('the second tab taking over', async () => (await second.p.scene()) === 'Beach', 10);
  if (await second.p.shows('elsewhere')) fail('the second tab still says the game is open elsewhere');
  await expectPref(second.p, 'SoundVolume', sound, 'the second tab, once the first had gone');
  await expectPref(second.p, 'BGMVolume', music, 'the second tab, once the first had gone');
  await second.p.closeAd();
  const musicAgain = await second.p.switchSetting('Music');
  await second.p.until('the second tab\'s write stored', () => second.p.js('Module.fsPage.filesStored()'), 5);
  await second.p.open(url, 'Beach');
  await expectPref(second.p, 'SoundVolume', sound, 'after a reload');
  await expectPref(second.p, 'BGMVolume', musicAgain, 'after a reload');
  console.log('the second tab took over when the first had gone; nothing of either lost after a reload');
}

async function quota() {
  // Room for the preferences (the file and its journal, which grows to a checkpoint), none for a
  // photo of a large screen (some 180 KB): set before the page first opens its storage, which is
  // when the browser reads it.
  const room = 150 * 1024;
  await first.page.send('Storage.overrideQuotaForOrigin', { origin: server.url, quotaSize: room });
  await first.page.send('Emulation.setDeviceMetricsOverride', { width: 1920, height: 1080, deviceScaleFactor: 1,
                                                                mobile: false });
  await first.open(server.url + '?scene=DressUp', 'DressUp');
  await dress(first);
  await first.tap('Canvas/Photo/Camera');
  const kept = await first.until('the photo kept', () => log.find((l) => l.startsWith('Photo ')), 3);
  if (!kept.startsWith('Photo kept: ')) fail(kept);
  const name = kept.slice('Photo kept: '.length);
  const size = await first.js(`FS.stat(${JSON.stringify(photoFolder + '/' + name)}).size`);
  console.log(`a photo of ${size} bytes, the browser's storage ${room} bytes`);
  // Then a preference, written after the photo that does not fit.
  const music = await first.switchSetting('Music');
  await sleep(2000);  // the browser's storage takes a few milliseconds
  const said = await first.js(`Array.from(document.querySelectorAll('#notices .notice')).map((e) => e.textContent)`);
  writeFileSync(join(out, 'web-quota-notice.png'), await first.screenshot());

  await first.open(server.url + '?scene=DressUp', 'DressUp');
  await expectPref(first, 'BGMVolume', music, 'after a reload');
  const after = await photos(first);
  if (after.length) fail(`after the reload the photos are [${after}], though none was stored`);
  if (!said.some((l) => /no room left to keep a photo/.test(l))) fail(`the parent was told [${said}]`);
  if (!log.some((l) => l.startsWith('Storage: ') && l.includes('QuotaExceededError')))
    fail('no log line says the photo did not fit');
  console.log(`the photo that did not fit was said ("${said[0]}"); the preferences stored beside it`);
}

async function durable() {
  await first.open(server.url + '?scene=Beach', 'Beach');
  await first.closeAd();
  await sleep(2300);  // the customer walks in
  await first.drag('Shop/Shelf/1', 'Shop/Bag');
  await first.until('the first item bought', async () => (await first.pref('TotalPrice')) === 'int 25', 3);
  await first.drag('Shop/Shelf/0', 'Shop/Bag');
  await first.until('the second item bought', async () => (await first.pref('TotalPrice')) === 'int 37', 3);
  await first.tap('Shop/BillingBtn');
  await first.until('the counter', async () => log.includes('-----------------------Finish--------------------'), 5);
  await sleep(4400);  // the customer walks out, and to the counter
  for (const note of [5, 4, 3, 2, 1]) await first.drag(`Shop/Billing/Tray/Note ${note}`, 'Shop/Billing/Machine');
  await first.until('the receipt', () => first.js('!!Module.fsPage.aim("Shop/Billing/Printer/Slot/Sticker")'), 3);
  await first.drag('Shop/Billing/Printer/Slot/Sticker', 'Shop/Billing/Bag');
  // The page leaves for another address the moment the finished visit is handed to it for
  // storing (as a tab closed or a link followed would), and is opened again.
  await first.js(`(() => {
    const store = Module.fsPage.storeFiles;
    Module.fsPage.storeFiles = function () {
      store.apply(this, arguments);
      if (Module.fsPage.pref('BeachLevel') === 'int 1') location.href = 'about:blank';
    };
  })()`);
  const away = async () => {
    try {
      return await first.js('location.href === "about:blank"');
    } catch (e) {
      if (/navigated or closed/.test(e.message)) return false;
      throw e;
    }
  };
  try {
    await first.drag('Shop/Billing/Bag', 'Shop/Billing/Customer');
  } catch (e) {
    if (!/navigated or closed/.test(e.message)) throw e;  // the page left meanwhile
  }
  await first.until('the page left', away, 5);
  await first.open(server.url + '?scene=Beach', 'Beach');
  await expectPref(first, 'BeachLevel', 'int 1', 'opened again after leaving at once');
  const asked = log.find((l) => l === 'Storage: the browser is asked to keep the progress');
  if (!asked) fail('the browser was not asked to keep the storage at the first earned item');
  console.log('the finished visit was there after leaving at once; the browser was asked to keep it');
}

// The first three requests to open the browser's database fail, within a second and a half of
// the page's start; later ones work.
const failingOpen = `(() => {
  const open = IDBFactory.prototype.open, start = Date.now();
  IDBFactory.prototype.open = function (...args) {
    if (Date.now() - start > 1500) return open.apply(this, args);
    const req = { error: new DOMException('the disk is busy', 'UnknownError') };
    setTimeout(() => req.onerror && req.onerror.call(req, { target: req, preventDefault() {} }), 0);
    return req;
  };
})()`;

async function failedLoad() {
  const url = server.url + '?scene=Beach';
  await first.open(url, 'Beach');
  await first.closeAd();
  const music = await first.switchSetting('Music');
  const sound = await first.switchSetting('Sound');
  await sleep(1500);
  const { identifier } = await first.page.send('Page.addScriptToEvaluateOnNewDocument', { source: failingOpen });
  await first.open(url, 'Beach');
  await first.closeAd();
  await sleep(1000);
  // The game plays without what was stored; a switch pressed now must not replace it.
  await first.switchSetting('Music');
  await sleep(1500);
  const said = await first.js(`Array.from(document.querySelectorAll('#notices .notice')).map((e) => e.textContent)`);
  await first.page.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  await first.open(url, 'Beach');
  await expectPref(first, 'SoundVolume', sound, 'after a start that could not read the storage');
  await expectPref(first, 'BGMVolume', music, 'after a start that could not read the storage');
  if (!said.some((l) => /could not be read/.test(l))) fail(`the parent was told [${said}]`);
  console.log(`a start that could not read the storage left it whole ("${said[0]}")`);
}

const noLocks = 'delete Navigator.prototype.locks;';

// The moment a tab first asks the others is made `at` (Date.now()), the same in both tabs, to
// the millisecond: as two tabs started together on a busy device would ask. It is noted.
const askAt = (at) => `(() => {
  const Channel = BroadcastChannel;
  window.BroadcastChannel = function (name) {
    while (Date.now() < ${at}) { /* the other tab's moment too */ }
    const c = new Channel(name), post = c.postMessage.bind(c);
    c.postMessage = function (m) {
      if (!window.fsAsked) window.fsAsked = performance.timeOrigin + performance.now();
      return post(m);
    };
    return c;
  };
})();`;

// Two tabs opened within a few milliseconds of each other, where the tabs agree over a
// BroadcastChannel: both asking at once must not both take the storage.
async function tabsAtOnce() {
  const url = server.url + '?scene=Home';
  const rounds = 5;
  for (let round = 1; round <= rounds; ++round) {
    const pair = [];
    const at = Date.now() + 3000;
    for (let k = 0; k < 2; ++k) {
      const tab = await chrome.openTab();
      const p = await player(tab.page, { log });
      await tab.page.send('Page.addScriptToEvaluateOnNewDocument', { source: noLocks + askAt(at) });
      pair.push({ ...tab, p });
    }
    shown.push(...pair.map((t) => t.p));
    await Promise.all(pair.map((t) => t.p.open(url)));
    const state = () => Promise.all(pair.map((t) => t.p.js(
      'typeof Module === "undefined" || !Module.fsPage ? "" : Module.fsPage.running ? "plays" : Module.fsPage.waiting ? "waits" : ""')));
    await pair[0].p.until(`round ${round}: both tabs settled`, async () => (await state()).every((s) => s), 20);
    await sleep(1500);  // a second tab taking the storage late would have done so by now
    const states = await state();
    const asked = await Promise.all(pair.map((t) => t.p.js('window.fsAsked || 0')));
    if (asked.some((t) => t < at)) fail(`round ${round}: a tab asked before the moment given (${asked})`);
    console.log(`round ${round}: asked ${Math.abs(asked[0] - asked[1]).toFixed(2)} ms apart: [${states}]`);
    const playing = states.filter((s) => s === 'plays').length;
    if (playing !== 1) fail(`round ${round}: the two tabs opened at once are [${states}], not one playing and one waiting`);
    for (const t of pair) await chrome.closeTab(t.targetId);
    shown.splice(shown.length - 2, 2);
    await sleep(300);
  }
  console.log(`${rounds} times two tabs opened at once without Web Locks: one played, the other waited`);
}

// The parents' area reached as a parent does: the settings popup's door, then the gate.
async function toParents(p) {
  await p.tap('Settings/SettingsBtn');
  await p.until('the settings row', () => p.js('!!Module.fsPage.aim("Settings/Row")'), 3);
  await sleep(900);  // the row grows out of the button
  await p.tap('Settings/Row/Parents');
  await p.passGate();
  await p.until('the parents\' area', async () => (await p.scene()) === 'Parents', 5);
  await sleep(300);
}

const notice = 'Canvas/StorageNotice';

async function notKept() {
  await first.page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: 'StorageManager.prototype.persist = function () { return Promise.resolve(false); };' });
  const url = server.url + '?scene=Home';
  await first.open(url, 'Home');
  await sleep(500);
  // What the game calls at the first thing a child earns (the durable part plays it that way).
  await first.js('Module.fsPage.earned()');
  await first.until('the browser\'s answer', () => log.some((l) => l.startsWith('Storage: the browser did not promise')), 5);
  await first.until('the answer stored', () => first.js('Module.fsPage.filesStored()'), 5);
  // Not to the child: Home says nothing of it.
  if (await first.js(`!!Module.fsPage.aim(${JSON.stringify(notice)})`)) fail('the notice shows outside the parents\' area');

  await first.open(url, 'Home');
  await toParents(first);
  if (!(await first.js(`!!Module.fsPage.aim(${JSON.stringify(notice + '/Icon')})`)))
    fail('the parents\' area does not show that the browser may clear the progress');
  const words = await first.js(`Module.fsPage.text(${JSON.stringify(notice + '/Words')})`);
  if (!/may clear the game's progress/.test(words)) fail(`the parents' area says "${words}"`);
  writeFileSync(join(out, 'web-not-kept-parents.png'), await first.screenshot());
  await first.until('the notice said', () => first.js('Module.fsPage.filesStored()'), 5);

  // Said once: the next visit, after a reload, leaves it out.
  await first.open(url, 'Home');
  await toParents(first);
  if (await first.js(`!!Module.fsPage.aim(${JSON.stringify(notice)})`)) fail('the notice shows again at the next visit');
  console.log(`the parents' area said once that the browser may clear the progress ("${words}")`);
}

// A preferences file of the desktop game with known values: what the page's first version kept
// in the browser is that same SQLite file.
function nativePreferences() {
  const native = process.env.FS_NATIVE;
  if (!native) fail('FS_NATIVE names no native program');
  const dir = mkdtempSync(join(tmpdir(), 'fs-idbfs-'));
  try {
    const script = join(dir, 'prefs.txt');
    writeFileSync(script, ['set-pref BeachLevel int 1', 'set-pref REWARDDressUp15 int 1', 'set-pref BGMVolume float 0',
                           'set-pref SoundVolume float 0.5', 'set-pref SetVolume int 1', 'frames 1', ''].join('\n'));
    const file = join(dir, 'preferences.db');
    execFileSync(native, ['--headless', '--prefs', file, '--script', script], { stdio: 'ignore' });
    return readFileSync(file);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// What emscripten's IDBFS wrote for the folder mounted at /prefs: the database named by the
// mount, object store FILE_DATA with an index on timestamp, one record a path: folders
// { timestamp, mode }, files { timestamp, mode, contents }.
const idbfsRecords = (bytes) => `(async () => {
  const db = await new Promise((resolve, reject) => {
    const req = indexedDB.open('/prefs', 21);
    req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
  const t = db.transaction(['FILE_DATA'], 'readwrite');
  const store = t.objectStore('FILE_DATA');
  const when = new Date(Date.now() - 86400000);
  store.put({ timestamp: when, mode: 16877 }, '/prefs/pictures');
  store.put({ timestamp: when, mode: 33188, contents: Uint8Array.from(atob(${JSON.stringify(bytes.toString('base64'))}),
                                                                        (c) => c.charCodeAt(0)) },
            '/prefs/preferences.db');
  await new Promise((resolve, reject) => { t.oncomplete = resolve; t.onabort = () => reject(t.error); });
  db.close();
  return true;
})()`;

async function idbfs() {
  const bytes = nativePreferences();
  // The site's own address, before the game's page ever ran there.
  await first.open(server.url + 'no-such-page');
  await first.until('the address opened', () => first.js('location.pathname === "/no-such-page" && document.readyState === "complete"'));
  await first.js(idbfsRecords(bytes));
  await first.open(server.url + '?scene=Home', 'Home');
  const want = { BeachLevel: 'int 1', REWARDDressUp15: 'int 1', BGMVolume: 'float 0.000000', SoundVolume: 'float 0.500000' };
  for (const [key, value] of Object.entries(want)) await expectPref(first, key, value, 'read from the old storage');
  // Written on by the game, and kept.
  await first.open(server.url + '?scene=Beach', 'Beach');
  await first.closeAd();
  const music = await first.switchSetting('Music');
  await first.until('the write stored', () => first.js('Module.fsPage.filesStored()'), 5);
  await first.open(server.url + '?scene=Home', 'Home');
  await expectPref(first, 'BGMVolume', music, 'after a write and a reload');
  await expectPref(first, 'BeachLevel', 'int 1', 'after a write and a reload');
  console.log(`a preferences file of ${bytes.length} bytes stored by IDBFS was read: stars, an unlock, the volumes`);
}

// The seconds played this week as the page's store holds them ("DAY=SECONDS" a day).
async function playedSeconds(p) {
  const v = await p.pref('PlayedSecondsByDay');
  if (v === '') return 0;
  if (!v.startsWith('string ')) fail(`PlayedSecondsByDay is "${v}"`);
  return v.slice('string '.length).split(',').filter(Boolean)
    .reduce((sum, entry) => sum + Number(entry.split('=')[1]), 0);
}

// Home left still for `seconds` with the frames asleep all the while: the seconds stored before.
async function stillOnHome(p, seconds) {
  await p.open(server.url + '?scene=Home', 'Home');
  await p.until('the still Home asleep', () => p.js('Module.fsPage.asleep()'), 10);
  await p.until('the writes of the start stored', () => p.js('Module.fsPage.filesStored()'), 5);
  const before = await playedSeconds(p);
  await p.js('Module.fsPage.frameCost()');
  await sleep(seconds * 1000);
  const { frames } = await p.js('Module.fsPage.frameCost()');
  if (!(await p.js('Module.fsPage.asleep()')) || frames > 10)
    fail(`the still Home did not sleep: ${frames} frames in ${seconds} s`);
  return before;
}

async function played() {
  const still = 6;
  // Left for another address while asleep (a link followed, the tab closed), then opened again.
  let before = await stillOnHome(first, still);
  await first.open('about:blank');
  await first.until('the page left', () => first.js('location.href === "about:blank"'), 5);
  await first.open(server.url + '?scene=Home', 'Home');
  let after = await playedSeconds(first);
  if (after < before + still - 1)
    fail(`left after ${still} s asleep on Home: ${after} s played stored, ${before} before`);
  console.log(`left after ${still} s asleep: ${before} s played before, ${after} s stored`);

  // Left by the game's own way out: the back key, then Yes on "Leave the game?".
  before = await stillOnHome(first, still);
  await first.js('history.back()');
  await first.until('the exit panel', () => first.js('!!Module.fsPage.aim("ExitPanel/Panel")'), 3);
  await sleep(400);
  await first.tap('ExitPanel/Panel/Yes');
  await first.until('the game ended', async () => !(await first.running()), 3);
  await first.until('the last writes stored', () => first.js('Module.fsPage.filesStored()'), 5);
  await first.open(server.url + '?scene=Home', 'Home');
  after = await playedSeconds(first);
  if (after < before + still - 1)
    fail(`left by the exit panel after ${still} s asleep on Home: ${after} s played stored, ${before} before`);
  console.log(`left by the exit panel after ${still} s asleep: ${before} s played before, ${after} s stored`);

  // Hidden while asleep (the tablet's home button), then dropped without another word (a browser
  // discarding a background tab, a crash): what the hiding stored is what is left.
  before = await stillOnHome(first, still);
  await chrome.minimise(chrome.targetId, true);
  await first.until('the page hidden', () => first.js('document.visibilityState === "hidden"'), 3);
  await first.until('the hidden page\'s writes stored', () => first.js('Module.fsPage.filesStored()'), 5);
  // The renderer goes at once: no answer comes, nor any event of the page's.
  first.page.send('Page.crash').catch(() => {});
  await sleep(500);
  await chrome.closeTab(chrome.targetId);
  shown.shift();
  const tab = await secondTab();
  await tab.p.open(server.url + '?scene=Home', 'Home');
  after = await playedSeconds(tab.p);
  if (after < before + still - 1)
    fail(`hidden after ${still} s asleep on Home, then dropped: ${after} s played stored, ${before} before`);
  console.log(`hidden after ${still} s asleep, then dropped: ${before} s played before, ${after} s stored`);
}

const parts = {
  tabs: () => tabs(),
  'tabs-without-locks': () => tabs(noLocks),
  quota, durable, 'failed-load': failedLoad, 'tabs-at-once': tabsAtOnce, 'not-kept': notKept, idbfs, played,
};
let failed = false;
try {
  if (!parts[part]) fail(`no part "${part}": ${Object.keys(parts).join(', ')}`);
  await parts[part]();
} catch (e) {
  failed = true;
  console.error('FAILED: ' + (e instanceof Failed ? e.message : e.stack));
  for (const [k, p] of shown.entries()) {
    try {
      const file = join(out, `web-${part}-failed-${k}.png`);
      writeFileSync(file, await p.screenshot());
      console.error('the page as it was: ' + file);
    } catch { /* the page is gone */ }
  }
} finally {
  failed = saidAtTheEnd(log, failed);
  await chrome.close();
  server.close();
}
process.exit(failed ? 1 : 0);
