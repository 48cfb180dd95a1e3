// The store visit of browser-play.mjs, played in one browser engine (Chromium, Firefox or WebKit,
// drivers.mjs) by touch: Home drawn, into Beach Wear (closing the full-screen ad between the
// scenes), two items into the bag, to the counter, paid and handed over, the browser's back
// bringing up the exit panel, then a reload with the store's progress still there. Home's
// picture is checked by the desktop's screenshot checker; the engine's version and its first
// frame go to stdout.
//   node --experimental-websocket browser-engines.mjs ENGINE SITE-FOLDER SCREENSHOT-CHECKER OUT-FOLDER
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve, sleep } from './devtools.mjs';
import { startBrowser } from './drivers.mjs';
import { Failed, fail, playerOf, saidAtTheEnd } from './play.mjs';

const [engine, site, checker, out] = process.argv.slice(2);
const server = await serve(site);
const browser = await startBrowser(engine);
const p = playerOf(browser);
console.log(`${engine} ${browser.version}`);

async function picture(name, colour) {
  const file = join(out, `${name}.png`);
  writeFileSync(file, await p.screenshot());
  try {
    execFileSync(checker, [file, '--colour', colour], { stdio: 'pipe' });
  } catch (e) {
    fail(`${name}: ${e.stderr}`);
  }
}

let failed = false;
try {
  await p.open(server.url, 'Home');
  const firstFrame = await p.js('Module.fsPage.firstFrameAt');
  console.log(`first frame ${firstFrame.toFixed(0)} ms after the page started loading`);
  await sleep(500);
  await picture(`web-${engine}-home`, 'fde2ef');

  await p.tap('Canvas/Stores/Beach');
  await p.until('the Beach store', async () => (await p.scene()) === 'Beach');
  await p.closeAd();
  await sleep(2300);  // the customer walks in
  await p.drag('Shop/Shelf/1', 'Shop/Bag');
  await p.until('the first item bought', async () => (await p.pref('TotalPrice')) === 'int 25', 3);
  await p.drag('Shop/Shelf/0', 'Shop/Bag');
  await p.until('the second item bought', async () => (await p.pref('TotalPrice')) === 'int 37', 3);
  await p.tap('Shop/BillingBtn');
  // The customer walks out, and to the counter: the notes come with it.
  await p.until('the counter', () => p.js('!!Module.fsPage.aim("Shop/Billing/Tray/Note 5")'), 8);
  await sleep(1500);
  for (const note of [5, 4, 3, 2, 1]) await p.drag(`Shop/Billing/Tray/Note ${note}`, 'Shop/Billing/Machine');
  await p.until('the receipt', () => p.js('!!Module.fsPage.aim("Shop/Billing/Printer/Slot/Sticker")'), 3);
  await p.drag('Shop/Billing/Printer/Slot/Sticker', 'Shop/Billing/Bag');
  await p.drag('Shop/Billing/Bag', 'Shop/Billing/Customer');
  await p.until('the visit counted', async () => (await p.pref('BeachLevel')) === 'int 1', 3);

  await p.js('history.back()');
  await p.until('the exit panel', () => p.js('!!Module.fsPage.aim("ExitPanel/Panel")'), 3);
  await p.until('the preferences stored', () => p.js('Module.fsPage.filesStored()'), 5);

  await browser.reload();
  await sleep(300);
  await p.until('Home after the reload', async () => (await p.scene()) === 'Home');
  const level = await p.pref('BeachLevel');
  if (level !== 'int 1') fail(`after the reload BeachLevel is "${level}"`);
  const trouble = await p.js('window.fsTroubled ? window.fsTroubled + " (" + (Module.fsPage.abortedWith || "") + ")" : ""');
  if (trouble) fail(`the page says: ${trouble}`);
  console.log(`${engine} ${browser.version}: Home → Beach Wear → the counter by touch; progress kept across a reload`);
} catch (e) {
  failed = true;
  console.error('FAILED: ' + e.message);
  if (!(e instanceof Failed)) console.error(e.stack);
  try {
    const trouble = await browser.js('window.fsTroubled ? window.fsTroubled + " (" + (Module.fsPage.abortedWith || "") + ")" : ""');
    if (trouble) console.error('the page says: ' + trouble);
    writeFileSync(join(out, `web-${engine}-failed.png`), await p.screenshot());
    console.error('the page as it was: ' + join(out, `web-${engine}-failed.png`));
  } catch { /* the page is gone */ }
} finally {
  failed = saidAtTheEnd(p.log, failed);
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
