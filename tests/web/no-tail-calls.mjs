// The page in a browser without WebAssembly tail calls (this node runs with
// --no-experimental-wasm-return-call, as Safari before 18.2 is): its feature check lets the
// browser in, and the page's program is valid WebAssembly there. (The scripts' runs,
// same-log.sh, play the program itself without tail calls.)
//   node --no-experimental-wasm-return-call no-tail-calls.mjs SITE-FOLDER
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import vm from 'node:vm';

const [site] = process.argv.slice(2);
const fail = (why) => { console.error('FAILED: ' + why); process.exit(1); };
const header = [0, 97, 115, 109, 1, 0, 0, 0];
// return_call: a function that hands over to itself.
if (WebAssembly.validate(new Uint8Array([...header, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 6, 1, 4, 0, 18, 0, 11])))
  fail('this node has tail calls: run it with --no-experimental-wasm-return-call');

const wasm = readFileSync(join(site, 'fashion-street.wasm'));
if (!WebAssembly.validate(wasm)) fail('the page\'s program needs WebAssembly tail calls (or another feature this node lacks)');
console.log(`fashion-street.wasm (${wasm.length} bytes) is valid without tail calls`);

// The page's first script (its feature check) run against a stand-in of the page.
const html = readFileSync(join(site, 'index.html'), 'utf8');
const check = /<script>([\s\S]*?)<\/script>/.exec(html);
if (!check) fail('index.html has no script');
const elements = new Map();
const element = (id) => {
  if (!elements.has(id)) elements.set(id, { id, hidden: true, textContent: '', style: {}, setAttribute() {}, addEventListener() {} });
  return elements.get(id);
};
const fetched = [];
const window = {
  indexedDB: {}, isSecureContext: false, WebAssembly,
  addEventListener() {},
};
const document = { getElementById: element, createElement: element, body: { appendChild() {} } };
const context = vm.createContext({ window, document, navigator: {}, WebAssembly, Promise, Uint8Array, console,
  fetch: (name) => { fetched.push(name); return new Promise(() => {}); } });
context.window.Module = undefined;
vm.runInContext(check[1], context);
if (window.fsTroubled) fail(`the page turns this browser away: "${window.fsTroubled}"`);
if (!fetched.includes('fashion-street.wasm')) fail(`the page did not go on to fetch the program (${fetched.join(', ')})`);
console.log(`the page's feature check lets a browser without tail calls in (it fetched ${fetched.join(', ')})`);
