// Where the WebAssembly frame workload spends its time in headless Chromium: runs workload.html
// under the DevTools protocol's sampling profiler and prints the functions by own time (build
// the program linked with --profiling-funcs for its functions' names).
//   node --experimental-websocket bench/web/workload-profile.mjs WEB-BENCH-FOLDER [OUT.cpuprofile]
import { writeFileSync } from 'node:fs';
import { launch, serve, sleep } from '../../tests/web/devtools.mjs';

const [folder, out] = process.argv.slice(2);
const server = await serve(folder);
const chrome = await launch();
let done = '';
chrome.page.on('Runtime.consoleAPICalled', (p) => {
  const text = p.args.map((a) => a.value).join(' ');
  if (text.startsWith('workload frame:')) done = text;
});
await chrome.page.send('Runtime.enable');
await chrome.page.send('Profiler.enable');
await chrome.page.send('Profiler.setSamplingInterval', { interval: 100 });
await chrome.page.send('Profiler.start');
await chrome.page.send('Page.navigate', { url: server.url + 'workload.html' });
for (let i = 0; i < 1200 && !done; ++i) await sleep(100);
const { profile } = await chrome.page.send('Profiler.stop');
await chrome.close();
server.close();
if (!done) {
  console.error('the WebAssembly workload printed nothing in two minutes');
  process.exit(1);
}
if (out) writeFileSync(out, JSON.stringify(profile));
const own = new Map();
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
for (const id of profile.samples) {
  const f = byId.get(id).callFrame;
  const name = f.functionName || `(${f.url.split('/').pop() || 'program'})`;
  own.set(name, (own.get(name) || 0) + 1);
}
const total = profile.samples.length;
console.log(done + ' (profiled)');
for (const [name, n] of [...own].sort((a, b) => b[1] - a[1]).slice(0, 25))
  console.log(`${((100 * n) / total).toFixed(1).padStart(5)} %  ${name.slice(0, 140)}`);
