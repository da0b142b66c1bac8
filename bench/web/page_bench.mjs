// The web page's figures in a headless Chromium on this machine: the bytes a visit transfers
// (raw and compressed as a web server would send them; target under 3 MB compressed), the time
// from the start of loading to the first screen of the suite (target under 1 s), the fade of
// the presentation, and the processor time of a page idle at the main menu and at the DOS
// prompt.
//
//   node page_bench.mjs BUILD_WEB CHROMIUM

import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, gzipSync} from 'node:zlib';

import {Browser, serveFolder} from '../../tests/web/browser.mjs';

const [buildWeb, chromium] = process.argv.slice(2);
const kPageFiles = ['index.html', 'campo.css', 'campo-page.js', 'campo-data.js', 'campo.js',
                    'campo.wasm', 'campo.data'];

const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
let raw = 0, gzip = 0, brotli = 0;
for (const name of kPageFiles) {
  const bytes = readFileSync(join(buildWeb, name));
  raw += bytes.length;
  gzip += gzipSync(bytes, {level: 9}).length;
  brotli += brotliCompressSync(bytes).length;
}
console.log(`page transferred: ${mb(raw)} raw, ${mb(gzip)} gzip, ${mb(brotli)} brotli` +
            ` (target under 3 MB compressed: ${gzip < 3e6 ? 'met' : 'NOT met'})`);

// Processor seconds used by the process `root` and all below it (the browser's processes: the
// page's renderer, the compositor's, the browser's own), from /proc.
function treeCpuSeconds(root) {
  const parents = new Map(), used = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      used.set(Number(name), (Number(fields[11]) + Number(fields[12])) / 100);
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (pid) => pid === root || (parents.has(pid) && pid > 1 && inTree(parents.get(pid)));
  let total = 0;
  for (const [pid, seconds] of used) if (inTree(pid)) total += seconds;
  return total;
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serveFolder(buildWeb);
const browser = await Browser.launch(chromium);
try {
  // The first visit lays drive C out from the template; later visits find it in IndexedDB.
  const first = [], later = [];
  const page = await browser.newPage(server.url);
  for (let visit = 0; visit < 6; visit++) {
    if (visit > 0) {
      if (visit === 3) {  // a first visit again: drive C and the cache gone
        await page.send('Storage.clearDataForOrigin', {origin: server.url.slice(0, -1),
                                                        storageTypes: 'all'});
        await page.send('Network.clearBrowserCache').catch(() => {});
      }
      await page.reload();
      await new Promise((r) => setTimeout(r, 200));
    }
    const at = await page.waitFor('window.campoPage && campoPage.firstScreenAt', 20000,
                                  'the first screen');
    (visit === 0 || visit === 3 ? first : later).push(at);
  }
  console.log(`load to the first screen: first visit ${first.map((t) => t.toFixed(0)).join(', ')} ms,` +
              ` later visits median ${median(later).toFixed(0)} ms (target under 1000 ms)`);

  // Presenter screen (a pause of 3 s), a fade out and a fade in, then the next pause.
  const start = await page.waitFor('campoPage.screen.count === 1 && campoPage.screen.at', 20000);
  const next = await page.waitFor('campoPage.screen.count >= 2 && campoPage.screen.at', 20000);
  console.log(`a fade: ${((next - start - 3000) / 2).toFixed(0)} ms (the VGA's 64 steps at 70 Hz: about 900)`);

  // Idle at the main menu: the time the page's tasks and scripts take over ten seconds.
  await page.waitFor('campoPage.screen.text.startsWith("mode 13")', 20000, 'the title picture');
  for (const event of ['keyDown', 'keyUp'])
    await page.send('Input.dispatchKeyEvent', {type: event, key: 'x', code: 'KeyX', text: 'x'});
  await page.waitFor('campoPage.screen.text.includes("UTILIDADES")', 20000, 'the title screen');
  for (const event of ['rawKeyDown', 'keyUp'])
    await page.send('Input.dispatchKeyEvent', {type: event, key: 'Enter', code: 'Enter',
                                               windowsVirtualKeyCode: 13});
  await page.waitFor('campoPage.screen.text.includes("Men\u00fa principal")', 20000, 'the menu');
  await new Promise((r) => setTimeout(r, 1000));
  await page.send('Performance.enable');
  const metric = async () => Object.fromEntries(
      (await page.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const kIdleSeconds = 10;
  const idle = async (where) => {
    await new Promise((r) => setTimeout(r, 1000));
    const before = await metric();
    const cpuBefore = treeCpuSeconds(browser.child.pid);
    await new Promise((r) => setTimeout(r, kIdleSeconds * 1000));
    const after = await metric();
    const cpu = (treeCpuSeconds(browser.child.pid) - cpuBefore) / kIdleSeconds;
    const perSecond = (name) => (after[name] - before[name]) * 1000 / kIdleSeconds;
    const busy = perSecond('TaskDuration');
    console.log(`idle ${where}: ${busy.toFixed(2)} ms of page tasks a second` +
                ` (${(busy / 10).toFixed(3)} % of a core), ${perSecond('ScriptDuration').toFixed(2)}` +
                ` ms of script a second; all of the browser's processes ${(cpu * 100).toFixed(2)}` +
                ` % of a core; over ${kIdleSeconds} s`);
  };
  await idle('at the main menu');

  // At the DOS prompt the cursor blinks where the line is read.
  const typeKey = async (key, code) => {
    for (const event of ['keyDown', 'keyUp'])
      await page.send('Input.dispatchKeyEvent', {type: event, key, code, text: key});
  };
  await typeKey('0', 'Digit0');
  await page.waitFor('campoPage.screen.text.includes("5.- Shell completo")', 20000, 'the shell menu');
  await typeKey('5', 'Digit5');
  await page.waitFor('campoPage.screen.text.includes("C:\\\\>")', 20000, 'the DOS prompt');
  await idle('at the DOS prompt, its cursor blinking');
} finally {
  await browser.close();
  await server.close();
}
