// The frame workload natively and as WebAssembly in headless Chromium, in one run: prints both
// and their ratio.  node --experimental-websocket bench/web/workload.mjs NATIVE-fs-workload WEB-BENCH-FOLDER
import { execFileSync } from 'node:child_process';
import { launch, serve, sleep } from '../../tests/web/devtools.mjs';

const [native, folder] = process.argv.slice(2);
const perFrame = (line) => Number(/workload frame: ([\d.]+) us/.exec(line)[1]);

const nativeLine = execFileSync(native, { encoding: 'utf8' }).trim();
const server = await serve(folder);
const chrome = await launch();
let webLine = '';
chrome.page.on('Runtime.consoleAPICalled', (p) => {
  const text = p.args.map((a) => a.value).join(' ');
  if (text.startsWith('workload frame:')) webLine = text;
});
await chrome.page.send('Runtime.enable');
await chrome.page.send('Page.navigate', { url: server.url + 'workload.html' });
for (let i = 0; i < 1200 && !webLine; ++i) await sleep(100);
await chrome.close();
server.close();
if (!webLine) {
  console.error('the WebAssembly workload printed nothing in two minutes');
  process.exit(1);
}
console.log('native:      ' + nativeLine);
console.log('WebAssembly: ' + webLine + ' (headless Chromium)');
console.log(`ratio WebAssembly / native: ${(perFrame(webLine) / perFrame(nativeLine)).toFixed(2)}`);
