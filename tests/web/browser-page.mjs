// The page behaves like a page, played in headless Chromium (one part a run):
//   quit     "Leave the game?" answered yes: the sound stops, a goodbye with a way back in shows,
//            and the browser's back leaves the page
//   hidden   a hidden tab draws no frames and its sound is suspended; both come back with it
//   startup  a browser without IndexedDB, and a download that fails, get the page's own words
//            and no program
//   loading  on a slow line the page's loading picture and bar show before the program arrives
//   compressed  every part of the page comes brotli or gzip compressed, with Vary
//   installable  a manifest and a service worker, no installability error, no 404
//   reward   a rewarded video watched to its end unlocks its item
//   sharp    at 2 device pixels no emoji, no picture of the model and no round rectangle is drawn
//            scaled up from a smaller picture
//   turn     a phone held upright asks to be turned; on its side it plays
//   calm     a still Home steps no game frame and draws nothing; a touch and a new size wake it
//   fingers  on a phone on its side every control and the ad's close button take a finger's press
//   offline  a second start without a connection plays from the worker's kept files
//   idle     a still store sleeps, and still wakes for what comes after a while without a touch:
//            the hand that shows the next step
//   node --experimental-websocket browser-page.mjs SITE-FOLDER OUT-FOLDER PART
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, serve, sleep } from './devtools.mjs';
import { Failed, fail, player, saidAtTheEnd } from './play.mjs';

const [site, out, part] = process.argv.slice(2);
const server = await serve(site);
const chrome = await launch();
const log = [];
const p = await player(chrome.page, { log });
const cleanups = [];

// The first lift of a finger unlocks the sound: the exit panel opened and closed.
async function soundOn() {
  await p.js('history.back()');
  await p.until('the exit panel', () => p.js('!!Module.fsPage.aim("ExitPanel/Panel")'), 3);
  await sleep(400);
  await p.tap('ExitPanel/Panel/No');
  await p.until('the exit panel closed', async () => !(await p.js('!!Module.fsPage.aim("ExitPanel/Block")')), 3);
  return p.until('sound at the output', async () => {
    const peak = await p.soundPeak();
    return peak > 0.01 ? peak : 0;
  }, 5);
}

const audioState = () => p.js('Module.fsPage.audio.ctx ? Module.fsPage.audio.ctx.state : "none"');

async function quit() {
  const game = server.url + '?scene=Home';
  await p.open(game, 'Home');
  const peak = await soundOn();
  console.log(`sound at the output: peak ${peak.toFixed(2)}`);
  await p.js('history.back()');
  await p.until('the exit panel', () => p.js('!!Module.fsPage.aim("ExitPanel/Panel")'), 3);
  await sleep(400);
  await p.tap('ExitPanel/Panel/Yes');
  await p.until('the game ended', async () => !(await p.running()), 3);
  await sleep(300);
  const after = await p.soundPeak();
  const state = await audioState();
  if (after > 0.001 || state === 'running') fail(`the game left, the sound plays on (peak ${after.toFixed(2)}, ${state})`);
  const voices = await p.js('Module.fsPage.audio.voices.size');
  if (voices) fail(`the game left, ${voices} sounds still set to play`);
  if (!(await p.shows('bye'))) fail('no goodbye shows once the game is left');
  if (!(await p.shows('again'))) fail('the goodbye has no way back in');
  writeFileSync(join(out, 'web-bye.png'), await p.screenshot());
  console.log(`the game left: silent (${state}), a goodbye with a way back in`);

  // The back button is the browser's again: one press leaves the page.
  await p.js('setTimeout(() => history.back(), 0); 0');
  await sleep(1000);
  const { currentIndex, entries } = await p.page.send('Page.getNavigationHistory');
  const at = entries[currentIndex].url;
  if (at.startsWith(server.url)) fail(`the browser's back stays on the game (${at})`);
  console.log(`the browser's back left the page for ${at}`);

  // The goodbye's button is the way back in.
  await p.open(game, 'Home');
  await p.js('history.back()');
  await p.until('the exit panel', () => p.js('!!Module.fsPage.aim("ExitPanel/Panel")'), 3);
  await sleep(400);
  await p.tap('ExitPanel/Panel/Yes');
  await p.until('the goodbye', () => p.shows('again'), 3);
  const button = await p.js('(() => { const r = document.getElementById("again").getBoundingClientRect(); ' +
                            'return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()');
  await p.touch('touchStart', [{ x: button.x, y: button.y, id: 1 }]);
  await p.touch('touchEnd', []);
  await p.until('the game again', async () => (await p.scene()) === 'Home', 10);
  console.log('the goodbye\'s button brought the game back');
}

async function hidden() {
  // Into a store by touch: the lift of the finger unlocks the sound, the store's music plays.
  await p.open(server.url + '?scene=Home', 'Home');
  await p.tap('Canvas/Stores/Beach');
  await p.until('the Beach store', async () => (await p.scene()) === 'Beach', 5);
  await p.closeAd();
  await p.until('sound at the output', async () => (await p.soundPeak()) > 0.01, 5);
  await chrome.minimise(chrome.targetId, true);
  await p.until('the page hidden', () => p.js('document.visibilityState === "hidden"'), 3);
  await sleep(300);
  // Frames the game steps (a still picture is not drawn again, so pictures drawn would not tell).
  const stepped = () => p.js('Module.fsPage.frameCost().frames');
  await stepped();
  await sleep(700);
  const drawn = await stepped();
  const state = await audioState();
  if (state === 'running') fail('the hidden tab\'s sound plays on');
  if (drawn > 0) fail(`the hidden tab drew ${drawn} frames`);
  console.log(`hidden: ${drawn} frames, sound ${state}`);

  await chrome.minimise(chrome.targetId, false);
  await p.until('the page shown', () => p.js('document.visibilityState === "visible"'), 3);
  await p.until('the sound back', async () => (await audioState()) === 'running', 3);
  await stepped();
  await sleep(500);
  const more = await stepped();
  if (more < 5) fail(`shown again, the tab drew ${more} frames in half a second`);
  await p.until('sound at the output again', async () => (await p.soundPeak()) > 0.01, 3);
  await p.tap('Settings/SettingsBtn');
  await p.until('the settings row', () => p.js('!!Module.fsPage.aim("Settings/Row")'), 3);
  console.log(`shown again: ${more} frames in half a second, the sound back, a touch still answered`);
}

async function trouble(url, what, pattern) {
  await p.page.send('Page.navigate', { url });
  await p.until(`the page's words for ${what}`, () => p.shows('trouble'), 10);
  const line = await p.js('document.getElementById("trouble-line").textContent');
  if (!pattern.test(line)) fail(`for ${what} the page says "${line}"`);
  if (await p.shows('game')) fail(`for ${what} the game's canvas still shows`);
  writeFileSync(join(out, `web-trouble-${what.replace(/\W+/g, '-')}.png`), await p.screenshot());
  console.log(`${what}: "${line}"`);
}

async function startup() {
  const { identifier } = await p.page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: 'delete Window.prototype.indexedDB; delete window.indexedDB;' });
  await trouble(server.url, 'no IndexedDB', /IndexedDB/);
  if (await p.js('typeof Module !== "undefined"')) fail('without IndexedDB the program was still fetched');
  await p.page.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });

  // A host that lost the program's .wasm.
  const partial = mkdtempSync(join(tmpdir(), 'fs-site-'));
  cleanups.push(() => rmSync(partial, { recursive: true, force: true }));
  cpSync(site, partial, { recursive: true, filter: (f) => !/\.wasm(\.br|\.gz)?$/.test(f) });
  const broken = await serve(partial);
  cleanups.push(() => broken.close());
  await trouble(broken.url, 'a failed download', /could not (start|be downloaded)/);
  log.splice(0);  // the failed download's own errors are what this part wants
}

// On a slow line (1.6 Mbit/s) the page's own loading picture and its bar show at once, long
// before the program has arrived, and the bar grows as the parts arrive.
async function loading() {
  await p.page.send('Network.enable');
  await p.page.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  await p.page.send('Page.navigate', { url: server.url + '?scene=Home' });
  const state = () => p.js(`(() => {
    const l = document.getElementById('loading'), bar = document.getElementById('loading-bar');
    return { shown: !!l && !l.hidden && l.getBoundingClientRect().width > 0,
             picture: !!l && !!l.querySelector('.picture') && l.querySelector('.picture').getBoundingClientRect().height > 0,
             bar: bar ? bar.getBoundingClientRect().width : -1,
             program: typeof Module !== 'undefined' && !!Module.fsPage, frames: typeof Module !== 'undefined' && Module.fsPage ? Module.fsPage.frames : 0 };
  })()`);
  const early = await p.until('the page\'s loading picture', async () => {
    const s = await p.js('document.readyState !== "loading"') ? await state() : null;
    return s && s.shown ? s : null;
  }, 5);
  if (!early.picture) fail('the loading screen shows no picture');
  if (early.program) fail('the loading picture came only with the program');
  writeFileSync(join(out, 'web-loading.png'), await p.screenshot());
  const grown = await p.until('the bar growing', async () => {
    const s = await state();
    if (s.program) fail(`the program arrived before the bar had grown (${early.bar} px, then ${s.bar} px)`);
    return s.bar > early.bar + 5 ? s : null;
  }, 10);
  console.log(`the loading picture shows before the program; its bar grew from ${early.bar.toFixed(0)} to ${grown.bar.toFixed(0)} px`);
  await p.until('Home', async () => (await p.scene()) === 'Home', 30);
  await p.until('the first frame', async () => (await state()).frames > 0, 5);
  if ((await state()).shown) fail('the loading picture stays over the game');
  const at = await p.js('Module.fsPage.firstFrameAt');
  console.log(`first frame on the slow line at ${at.toFixed(0)} ms; the loading picture gone`);
}

// Every part of the page goes compressed, as the build made it: brotli where the browser takes
// it, gzip where it takes only that, and a Vary that keeps caches from mixing them up.
async function compressed() {
  const responses = new Map();
  p.page.on('Network.responseReceived', (e) => responses.set(new URL(e.response.url).pathname, e.response));
  await p.page.send('Network.enable');
  // What the host sends, not the worker's kept copies.
  await p.page.send('Network.setBypassServiceWorker', { bypass: true });
  for (const [accept, want] of [['br, gzip', 'br'], ['gzip', 'gzip']]) {
    responses.clear();
    await p.page.send('Network.setExtraHTTPHeaders', { headers: { 'Accept-Encoding': accept } });
    await p.open(server.url + '?scene=Home', 'Home');
    for (const name of ['/', '/fashion-street.js', '/fashion-street.wasm', '/fashion-street.data']) {
      const r = responses.get(name);
      if (!r) fail(`no response for ${name}`);
      const headers = Object.fromEntries(Object.entries(r.headers).map(([k, v]) => [k.toLowerCase(), v]));
      if (headers['content-encoding'] !== want) fail(`${name} asked with "${accept}" came as "${headers['content-encoding']}"`);
      if (!/accept-encoding/i.test(headers.vary || '')) fail(`${name} has no Vary: Accept-Encoding`);
    }
    console.log(`asked with "${accept}": every part came as ${want}, with Vary: Accept-Encoding`);
  }
}

// `ready` waits for ever where no worker was registered: asked for half a second at a time.
const swRunning = () => p.js(`Promise.race([navigator.serviceWorker.ready.then((r) => !!r.active),
  new Promise((r) => setTimeout(() => r(false), 500))])`);

// The page can be installed: its manifest read without errors, with the icons installing asks
// for, a service worker running it, nothing a browser calls an installability error, and no
// part of the page (the favicon included) missing.
async function installable() {
  const missing = [];
  p.page.on('Network.responseReceived', (e) => { if (e.response.status >= 400) missing.push(`${e.response.url} ${e.response.status}`); });
  await p.page.send('Network.enable');
  await p.open(server.url, 'Home');
  await p.until('the service worker running', swRunning, 10);
  const manifest = await p.page.send('Page.getAppManifest');
  if (!manifest.url || !manifest.url.endsWith('manifest.webmanifest')) fail(`no manifest found (${manifest.url})`);
  if (manifest.errors.length) fail('the manifest: ' + manifest.errors.map((e) => e.message).join('; '));
  const m = JSON.parse(manifest.data);
  const sizes = m.icons.map((i) => i.sizes);
  for (const want of ['192x192', '512x512']) if (!sizes.includes(want)) fail(`no ${want} icon in the manifest`);
  if (m.orientation !== 'landscape' || !['fullscreen', 'standalone'].includes(m.display) || !m.theme_color)
    fail(`the manifest says ${m.display}, ${m.orientation}, theme ${m.theme_color}`);
  const { installabilityErrors } = await p.page.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) fail('installability: ' + installabilityErrors.map((e) => e.errorId).join(', '));
  await sleep(500);
  if (missing.length) fail('parts of the page not found: ' + missing.join(', '));
  console.log(`installable: ${m.name}, ${m.display}, ${m.orientation}, icons ${sizes.join(' ')}, a service worker, no 404`);
}

// A second start without any connection plays: the worker has kept every file.
async function offline() {
  await p.open(server.url + '?scene=Home', 'Home');
  await p.until('the service worker running', swRunning, 10);
  await p.until('the files kept', () => p.js(`caches.keys().then((k) => k.length === 1 && caches.open(k[0]))
    .then((c) => c && c.keys()).then((r) => !!r && r.length >= 5)`), 10);
  await p.page.send('Network.enable');
  await p.page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  server.close();  // and the host gone too
  await p.page.send('Page.reload', {});
  await p.until('Home without a connection', async () => (await p.scene()) === 'Home', 15);
  await sleep(500);
  await p.tap('Canvas/Stores/Beach');
  await p.until('the Beach store without a connection', async () => (await p.scene()) === 'Beach', 5);
  if (await p.js('!!window.fsTroubled')) fail('the page says: ' + (await p.js('window.fsTroubled')));
  const at = await p.js('Module.fsPage.firstFrameAt');
  console.log(`offline: the page reloaded from its kept files (first frame at ${at.toFixed(0)} ms) and plays`);
}

// A still Home draws (almost) nothing and steps no game frame: the browser's frames stop until
// something is due. A touch is answered at once, and a new size is drawn.
async function calm() {
  await p.open(server.url + '?scene=Home', 'Home');
  await sleep(3000);  // Home's opening movements are over
  await p.page.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await p.page.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const frames = () => p.js('Module.fsPage.frames');
  const stepped = () => p.js('Module.fsPage.frameCost().frames');
  if (!(await p.js('Module.fsPage.asleep()'))) fail('after 3 s a still Home still runs its frames');
  await stepped();
  const a = await metrics(), fa = await frames();
  await sleep(5000);
  const b = await metrics(), fb = await frames();
  const drawn = fb - fa, steps = await stepped();
  const busy = (b.TaskDuration - a.TaskDuration) * 1000;
  console.log(`a still Home, 5 s: ${steps} game frames, ${drawn} pictures drawn, main thread ${busy.toFixed(0)} ms`);
  if (steps > 0) fail(`a still Home stepped ${steps} game frames in 5 s`);
  if (drawn > 0) fail(`a still Home drew ${drawn} pictures in 5 s`);
  // The touch wakes the frames: the settings open as they would on a page that never slept.
  const t0 = Date.now();
  await p.tap('Settings/SettingsBtn');
  await p.until('the settings drawn', async () => (await frames()) > fb, 3);
  const answered = Date.now() - t0;
  console.log(`a touch drawn within ${answered} ms`);
  await p.until('the settings row', () => p.js('!!Module.fsPage.aim("Settings/Row")'), 3);
  await p.until('the settings settled, the frames stopped again', () => p.js('Module.fsPage.asleep()'), 5);
  const settled = await frames();
  await p.page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
  await p.until('the new size drawn', async () => (await frames()) > settled, 3);
  const shot = await p.screenshot();
  writeFileSync(join(out, 'web-calm-resized.png'), shot);
  console.log('a touch and a new size are drawn at once');
}

// A child who does not touch a store for 5 s is shown the next step by a hand, as natively:
// the frames that stop on the still store wake for it.
async function idle() {
  await p.open(server.url + '?scene=Beach', 'Beach');
  await p.closeAd();
  await p.until('the still store asleep', () => p.js('Module.fsPage.asleep()'), 5);
  const hand = () => p.js('!!Module.fsPage.aim("Shop/IdleHint/Hand")');
  if (await hand()) fail('the hand shows at once');
  await p.until('the hand after 5 s without a touch', hand, 8);
  writeFileSync(join(out, 'web-idle-hand.png'), await p.screenshot());
  await p.tap('Shop/RightArrow');
  await p.until('the hand put away by a touch', async () => !(await hand()), 2);
  console.log('the still store slept, and woke for the hand');
}

// On a phone on its side every control takes presses in at least a finger's width (48 CSS px)
// each way about its picture's centre, however small the picture is drawn: a point there goes to
// the control, or to a neighbour whose own picture is at least as near.
async function fingers() {
  const finger = 48, reach = finger / 2 - 1;
  const phone = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true };
  const distance = (a, x, y) => Math.hypot(Math.max(a.x - x, 0, x - a.x - a.w), Math.max(a.y - y, 0, y - a.y - a.h));
  let controls = 0;
  const small = [], covered = [];
  for (const scene of ['Home', 'Menu', 'Beach', 'ShoeShop', 'DressUp', 'MakeOver', 'Spa', 'Gallery', 'RewardMenu']) {
    await p.open(server.url + '?scene=' + scene, scene);
    await p.page.send('Emulation.setDeviceMetricsOverride', phone);
    await sleep(2500);  // the scene's opening movements are over
    const areas = await p.js('Module.fsPage.touchAreas()');
    if (!areas.length) fail(`${scene} shows no control`);
    controls += areas.length;
    for (const a of areas) {
      if (Math.min(a.w, a.h) >= finger) continue;
      const cx = a.x + a.w / 2, cy = a.y + a.h / 2;
      // Under a popup (DressUp's first visit asks for her look) a control takes nothing at all.
      if ((await p.js(`Module.fsPage.touchAt(${cx}, ${cy})`)) !== a.path) {
        covered.push(`${scene} ${a.path}`);
        continue;
      }
      small.push(`${scene} ${a.path} ${a.w.toFixed(0)}×${a.h.toFixed(0)}`);
      for (const [dx, dy] of [[-reach, 0], [reach, 0], [0, -reach], [0, reach]]) {
        const x = cx + dx, y = cy + dy;
        const got = await p.js(`Module.fsPage.touchAt(${x}, ${y})`);
        if (got === a.path) continue;
        const other = areas.find((o) => o.path === got);
        if (other && distance(other, x, y) <= distance(a, x, y) + 0.5) continue;
        fail(`${scene}: ${a.path} is drawn ${a.w.toFixed(0)}×${a.h.toFixed(0)} CSS px, and a press ` +
             `${Math.abs(dx + dy).toFixed(0)} px from its centre goes to ${got ? JSON.stringify(got) : 'nothing'}`);
      }
    }
  }
  console.log(`844×390 at 3 device pixels: ${controls} controls, ${small.length} drawn under ${finger} CSS px ` +
              `(each takes a finger's press): ${small.join(', ')}; under a popup: ${covered.join(', ') || 'none'}`);
  if (!small.length) fail('no control is drawn under a finger\'s width: the phone is not what was checked');
  // The close button of a full-screen ad too.
  await showTheVideo(phone);
  const close = await p.until('the close button', () => p.js('Module.fsPage.adClose()'), 15);
  // adClose is the button's centre: a press a finger's half-width left of it.
  await p.touch('touchStart', [{ x: close.x - reach, y: close.y, id: 1 }]);
  await p.touch('touchEnd', []);
  await p.until('the video closed by a press beside its drawn button', async () => !(await p.js('Module.fsPage.adShown()')), 3);
  console.log('the ad\'s close button takes a finger\'s press');
}

// A phone held upright gets a picture asking to turn it, over the game; turned, the game shows.
async function turn() {
  await p.open(server.url + '?scene=Home', 'Home');
  const phone = async (width, height) => {
    await p.page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 3, mobile: true });
    await sleep(400);
    return p.shows('turn');
  };
  if (await p.shows('turn')) fail('a computer\'s wide window asks to be turned');
  if (!(await phone(390, 844))) fail('a phone held upright shows no picture asking to turn it');
  const top = await p.js(`(() => { const r = document.getElementById('turn').getBoundingClientRect();
    const e = document.elementFromPoint(r.width / 2, r.height / 2); return !!e && !!e.closest('#turn'); })()`);
  if (!top) fail('the turn picture is not over the game');
  writeFileSync(join(out, 'web-turn.png'), await p.screenshot());
  if (await phone(844, 390)) fail('a phone on its side still asks to be turned');
  if (await phone(768, 1024)) fail('a tablet held upright is asked to turn (it shows the game)');
  await phone(844, 390);
  await p.tap('Canvas/Stores/Beach');
  await p.until('the Beach store on the turned phone', async () => (await p.scene()) === 'Beach', 5);
  console.log('a phone held upright asks to be turned; on its side it plays');
}

// At 2 device pixels every emoji on Home and in a store is drawn from a picture at least as
// large as it shows: none is scaled up and soft.
async function sharp() {
  await p.page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 2, mobile: true });
  await p.open(server.url + '?scene=Home', 'Home');
  await sleep(1500);
  const home = await p.js('Module.fsPage.softest');
  await p.tap('Canvas/Stores/Beach');
  await p.until('the Beach store', async () => (await p.scene()) === 'Beach', 5);
  await p.closeAd();
  await sleep(2500);
  const store = await p.js('Module.fsPage.softest');
  console.log(`the most an emoji was scaled up: ${home.toFixed(2)}x on Home, ${store.toFixed(2)}x with the store`);
  if (!(home <= 1 && store <= 1)) fail(`emoji drawn scaled up from smaller pictures (${home.toFixed(2)}x, ${store.toFixed(2)}x)`);
  writeFileSync(join(out, 'web-sharp-store.png'), await p.screenshot());

  // The model, her largest picture nearly the window's height: drawn from her SVG at that size.
  await p.js('Module.fsPage.softestFile = 1');
  await p.open(server.url + '?scene=DressUp', 'DressUp');
  await sleep(600);
  await chooseTheLookIfAsked();
  await sleep(1500);
  const model = await p.js('Module.fsPage.softestFile');
  console.log(`the most a picture of the model was scaled up: ${model.toFixed(2)}x`);
  if (!(model <= 1)) fail(`the model drawn scaled up from smaller pictures (${model.toFixed(2)}x)`);
  writeFileSync(join(out, 'web-sharp-model.png'), await p.screenshot());
  // The round rectangles, the look chooser's board among them nearly the window's size.
  const card = await p.js('Module.fsPage.softestCard');
  console.log(`the most a round rectangle was scaled up: ${card.toFixed(2)}x`);
  if (!(card <= 1)) fail(`round rectangles drawn scaled up, their corners soft (${card.toFixed(2)}x)`);
}

// The first visit to a scene with the model asks for her look: a tone chosen, and done.
async function chooseTheLookIfAsked() {
  if (!(await p.js('!!Module.fsPage.aim("Canvas/Chooser/Board/Tone0")'))) return;
  await p.tap('Canvas/Chooser/Board/Tone0');
  await sleep(300);
  await p.tap('Canvas/Chooser/Board/Done');
  await p.until('the look chosen', async () => !(await p.js('!!Module.fsPage.aim("Canvas/Chooser/Board/Done")')), 5);
  await sleep(600);
}

// A rewarded video watched to its end by a child, as tests/scripts/reward_unlock_dress_up.txt
// plays it natively: the locked top is unlocked and kept.
// DressUp's locked top offered and its rewarded video shown (the video loads at the Splash).
async function showTheVideo(metrics) {
  await p.open(server.url + '?scene=Splash', 'Splash');
  await sleep(1500);  // the rewarded video loads
  await p.open(server.url + '?scene=DressUp', 'DressUp');
  if (metrics) await p.page.send('Emulation.setDeviceMetricsOverride', metrics);
  await sleep(600);
  await chooseTheLookIfAsked();
  await p.tap('Canvas/Categories/Tops');
  await sleep(200);
  await p.tap('Canvas/Panel2/7');
  await p.until('the offer', () => p.js('!!Module.fsPage.aim("Canvas/Offer/Card/Watch")'), 3);
  await p.tap('Canvas/Offer/Card/Watch');
  await p.until('the video', () => p.js('Module.fsPage.adShown()'), 3);
}

async function reward() {
  await showTheVideo();
  // Its close button shows at once: a child waiting for the end waits out the video.
  await p.until('the video watched', () => p.log.includes('VideAdhandler: -OnVideoCompleted') ||
                p.js('Module.fsPage.pref("REWARDDressUp7") === "int 1"'), 15);
  const close = await p.until('the close button', () => p.js('Module.fsPage.adClose()'), 3);
  await p.touch('touchStart', [{ x: close.x, y: close.y, id: 1 }]);
  await p.touch('touchEnd', []);
  await p.until('the video closed', async () => !(await p.js('Module.fsPage.adShown()')), 3);
  await p.until('the top unlocked', async () => (await p.pref('REWARDDressUp7')) === 'int 1', 3);
  await p.until('the unlock stored', () => p.js('Module.fsPage.filesStored()'), 5);
  await p.page.send('Page.reload', {});
  await p.until('DressUp after the reload', async () => (await p.scene()) === 'DressUp');
  if ((await p.pref('REWARDDressUp7')) !== 'int 1') fail('the unlock is gone after a reload');
  console.log('a video watched to its end unlocked the top, kept across a reload');
}

const parts = { idle, reward, sharp, turn, quit, hidden, startup, loading, compressed, installable, offline, calm, fingers };
let failed = false;
try {
  if (!parts[part]) fail(`no part "${part}": ${Object.keys(parts).join(', ')}`);
  await parts[part]();
} catch (e) {
  failed = true;
  console.error('FAILED: ' + (e instanceof Failed ? e.message : e.stack));
  try {
    const file = join(out, `web-${part}-failed.png`);
    writeFileSync(file, await p.screenshot());
    console.error('the page as it was: ' + file);
  } catch { /* the page is gone */ }
} finally {
  failed = saidAtTheEnd(log, failed);
  await chrome.close();
  server.close();
  for (const f of cleanups) f();
}
process.exit(failed ? 1 : 0);
