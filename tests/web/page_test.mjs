// The suite in a real (headless) Chromium, as a person uses the page: the page is opened from
// a local server, keys are typed as keyboard events, and what the canvas shows is compared
// pixel for pixel with the headless capture of the same keys (the title picture of the
// presentation, the menu's title screen, the main menu, its help). The idle menu and a line read
// at the DOS prompt must leave the programs asleep, the cursor blinking all the same. Then a
// copy made at the DOS prompt must survive a reload of the page, and a file dropped on the page
// must be on A:.
//
//   node page_test.mjs BUILD_WEB NATIVE_BIN DRIVE_C_TEMPLATE CHROMIUM

import {spawnSync} from 'node:child_process';
import {cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {inflateSync} from 'node:zlib';

import {Browser, serveFolder} from './browser.mjs';

const [buildWeb, nativeBin, driveTemplate, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: page_test.mjs BUILD_WEB NATIVE_BIN DRIVE_C_TEMPLATE CHROMIUM');
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), 'campo-web-test-'));

// ---- the headless reference ----

// The DOS clock of the reference starts at this machine's local time, as the page's does, so
// that the date on the menu screens is the same.
function localNow() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}T` +
      `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}

// Runs the suite headless from campo with the key script; returns its snapshots in order as
// {program, text, png} (the events.log names the program of each).
function headlessSnapshots(keys) {
  const capture = join(work, 'capture');
  const driveC = join(work, 'reference-c');
  mkdirSync(capture);
  cpSync(driveTemplate, driveC, {recursive: true});
  const run = spawnSync(join(nativeBin, 'campo'), [], {
    input: keys,
    env: {...process.env, CAMPO_DISPLAY: 'headless', CAMPO_CAPTURE: capture,
          CAMPO_CLOCK: localNow(), CAMPO_DRIVE_C: driveC, CAMPO_DRIVE_A: join(work, 'reference-a')},
  });
  if (run.status !== 3) throw new Error(`headless run ended with ${run.status}: ${run.stderr}`);
  const snapshots = [];
  for (const line of readFileSync(join(capture, 'events.log'), 'utf8').split('\n')) {
    const [program, event, number] = line.split(' ');
    if (event !== 'SNAPSHOT') continue;
    snapshots.push({program, number,
                    text: readFileSync(join(capture, number + '.txt'), 'utf8'),
                    png: readFileSync(join(capture, number + '.png'))});
  }
  return snapshots;
}

// An 8-bit indexed PNG as RGBA bytes.
function decodeIndexedPng(file) {
  let at = 8, width = 0, height = 0, palette = null;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3) throw new Error('not an 8-bit indexed PNG');
    }
    if (type === 'PLTE') palette = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(width * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; x++) {
      const a = x > 0 ? rows[y * width + x - 1] : 0;
      const b = y > 0 ? rows[(y - 1) * width + x] : 0;
      const c = x > 0 && y > 0 ? rows[(y - 1) * width + x - 1] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
          : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      rows[y * width + x] = (raw[y * (width + 1) + 1 + x] + predictor) & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    palette.copy(rgba, i * 4, rows[i] * 3, rows[i] * 3 + 3);
    rgba[i * 4 + 3] = 255;
  }
  return {width, height, rgba};
}

// ---- typing on the page ----

const kNamedKeys = {
  ENTER: {key: 'Enter', code: 'Enter', keyCode: 13, text: '\r'},
  ESC: {key: 'Escape', code: 'Escape', keyCode: 27},
  F1: {key: 'F1', code: 'F1', keyCode: 112},
  F3: {key: 'F3', code: 'F3', keyCode: 114},
};

function characterKey(c) {
  const upper = c.toUpperCase();
  let code = '';
  if (/^[A-Z]$/.test(upper)) code = 'Key' + upper;
  else if (/^[0-9]$/.test(c)) code = 'Digit' + c;
  else if (c === ' ') code = 'Space';
  return {key: c, code, keyCode: upper.charCodeAt(0), text: c};
}

// Types a key script's keys: characters, and {NAME} for the named keys above.
async function type(page, keys) {
  for (const [, name, c] of keys.matchAll(/\{([A-Z0-9]+)\}|(.)/gsu)) {
    const key = name ? kNamedKeys[name] : c === '\n' ? kNamedKeys.ENTER : characterKey(c);
    if (!key) throw new Error(`no key ${name}`);
    const event = {key: key.key, code: key.code, windowsVirtualKeyCode: key.keyCode,
                   nativeVirtualKeyCode: key.keyCode};
    await page.send('Input.dispatchKeyEvent',
                    {...event, type: key.text ? 'keyDown' : 'rawKeyDown', text: key.text});
    await page.send('Input.dispatchKeyEvent', {...event, type: 'keyUp'});
  }
}

// ---- checks ----

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

async function frameOf(page) {
  const size = await page.evaluate('campoPage.frameSize()');
  const rgba = Buffer.from(await page.evaluate('campoPage.frameBase64()'), 'base64');
  return {...size, rgba};
}

function differingPixels(frame, expected) {
  if (frame.width !== expected.width || frame.height !== expected.height) return Infinity;
  let count = 0;
  for (let i = 0; i < expected.rgba.length; i += 4)
    if (frame.rgba.readUInt32LE(i) !== expected.rgba.readUInt32LE(i)) count++;
  return count;
}

// Waits until the canvas shows exactly the snapshot, while the program waits for input.
async function expectScreen(page, snapshot, what, timeoutMs = 20000) {
  const expected = decodeIndexedPng(snapshot.png);
  const until = Date.now() + timeoutMs;
  let differing = Infinity;
  for (;;) {
    const waiting = await page.evaluate('campoPage.screen.wait !== ""');
    if (waiting) {
      differing = differingPixels(await frameOf(page), expected);
      if (differing === 0) break;
    }
    if (Date.now() > until) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  if (differing !== 0) await page.screenshot(join(work, what.replace(/\W+/g, '-') + '.png'));
  check(differing === 0, `${what} as in the headless capture ${snapshot.number}` +
        (differing === 0 ? '' : ` (${differing} pixels differ; screenshot in ${work})`));
}

// Waits until the screen's text holds `fragment` (a string, or a regular expression's source).
async function expectText(page, fragment, what, timeoutMs = 15000) {
  const expression = fragment instanceof RegExp
      ? `new RegExp(${JSON.stringify(fragment.source)}, 'm').test(campoPage.screen.text)`
      : `campoPage.screen.text.includes(${JSON.stringify(fragment)})`;
  let found = true;
  try {
    await page.waitFor(expression, timeoutMs, what);
  } catch {
    found = false;
    await page.screenshot(join(work, what.replace(/\W+/g, '-') + '.png'));
  }
  check(found, what);
}

// How often the programs go back to waiting over `milliseconds`: each time they were woken.
async function wakeupsOver(page, milliseconds) {
  await page.evaluate(`(function () {
    if (!campoPage.countedSleep) {
      const sleep = campoPage.sleep;
      campoPage.sleep = function () { campoPage.sleeps++; return sleep.apply(this, arguments); };
      campoPage.countedSleep = true;
    }
    campoPage.sleeps = 0;
  })()`);
  await new Promise((r) => setTimeout(r, milliseconds));
  return page.evaluate('campoPage.sleeps');
}

// The looks of the cursor's cell on the page, as a screenshot of it, a few times a blink.
async function cursorLooks(page) {
  const rect = await page.evaluate(`(function () {
    const r = document.getElementById('cursor').getBoundingClientRect();
    return {x: r.x, y: r.y - 4, width: r.width, height: r.height + 8};
  })()`);
  const looks = new Set();
  for (let i = 0; i < 12; i++) {
    const {data} = await page.send('Page.captureScreenshot', {format: 'png', clip: {...rect, scale: 1}});
    looks.add(data);
    await new Promise((r) => setTimeout(r, 40));
  }
  return looks.size;
}

async function drivesSaved(page) {
  await page.waitFor('!campoPage.isSyncing()', 10000, 'the drives saved to IndexedDB');
}

// ---- the run ----

// Each {WAIT} lets the reference take a snapshot of the screen the key before led to.
const referenceKeys = '{WAIT 12}x{WAIT 3}{ENTER}{WAIT 1}9{WAIT 2}{F1}{WAIT 1}x';
const snapshots = headlessSnapshots(referenceKeys);
const campoTitle = snapshots.filter((s) => s.program === 'campo').find((s) =>
    s.text.startsWith('mode 13'));
const menuSnapshots = snapshots.filter((s) => s.program === 'etapa-1');
const [menuTitle, mainMenu] = menuSnapshots;
const help = menuSnapshots.find((s) => s.text.includes('AYUDA EN EL MEN'));

const server = await serveFolder(buildWeb);
const browser = await Browser.launch(chromium);
try {
  const page = await browser.newPage(server.url);
  await page.waitFor('window.campoPage && campoPage.ready', 20000, 'the page to load');

  await expectScreen(page, campoTitle, "the presentation's title picture", 30000);
  await type(page, 'x');
  await expectScreen(page, menuTitle, "the main menu program's title screen");
  await type(page, '{ENTER}');
  await expectScreen(page, mainMenu, 'the main menu');
  await new Promise((r) => setTimeout(r, 500));
  const menuWakeups = await wakeupsOver(page, 1500);
  check(menuWakeups === 0, `the idle main menu sleeps until its key (woken ${menuWakeups} times)`);
  await type(page, '9');
  await new Promise((r) => setTimeout(r, 2500));
  await type(page, '{F1}');
  await expectScreen(page, help, 'the help of the main menu');
  await type(page, 'x');
  await expectText(page, 'Men\u00fa principal', 'back at the main menu after the help');

  // The DOS prompt of the shell module: a copy on C:, a file dropped onto the page on A:.
  await type(page, '0');
  await expectText(page, '5.- Shell completo', "the shell module's menu");
  await type(page, '5');
  await expectText(page, 'C:\\>', 'the DOS prompt');
  // The cursor blinks where the line is read, and the program sleeps meanwhile.
  const [looks, promptWakeups] = await Promise.all([cursorLooks(page), wakeupsOver(page, 1000)]);
  check(looks >= 2 && promptWakeups === 0,
        `the cursor blinks at the prompt (${looks} looks) with the program asleep` +
        ` (woken ${promptWakeups} times)`);
  await type(page, 'copy c:\\campo\\datos\\etapa\\etapa0.exe c:\\copia.txt\n');
  await expectText(page, '1 archivo(s) copiado(s)', 'the copy at the DOS prompt');
  // The browser keeps no extended attributes: the drive's own table holds DOS attributes, and
  // must follow a file renamed and a folder moved.
  await type(page, 'copy c:\\copia.txt c:\\nota.txt\nattrib +r c:\\nota.txt\n' +
             'ren c:\\nota.txt apunte.txt\nmd c:\\oculta\nattrib +h c:\\oculta\n' +
             'move c:\\oculta c:\\privada\n');
  await expectText(page, /^C:\\OCULTA => C:\\PRIVADA \[ok\]/, 'the hidden folder moved');
  await drivesSaved(page);

  const dropped = join(work, 'medidas.txt');
  writeFileSync(dropped, 'P1,100.000,200.000\r\n');
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await page.send('Input.dispatchDragEvent', {type, x: 400, y: 300,
                    data: {items: [], files: [dropped], dragOperationsMask: 1}});
  await page.waitFor('document.getElementById("note").textContent.includes("medidas.txt")',
                     10000, 'the page to take the dropped file');
  await type(page, 'cls\ndir a:\n');
  await expectText(page, 'MEDIDAS  TXT', 'the dropped file listed by dir a:');
  await drivesSaved(page);

  // After a reload the drives come back from IndexedDB; F3 cuts the presentation short.
  await page.reload();
  await page.waitFor('window.campoPage && campoPage.ready && campoPage.screen.count > 0', 20000,
                     'the page to load again');
  await type(page, '{F3}');
  await expectText(page, 'CampoMAX', "the main menu program's title screen after the reload");
  await type(page, '{ENTER}0');
  await expectText(page, '5.- Shell completo', "the shell module's menu after the reload");
  await type(page, '5');
  await expectText(page, 'C:\\>', 'the DOS prompt after the reload');
  await type(page, 'dir c:\\copia.txt\n');
  await expectText(page, 'COPIA    TXT', 'the copy kept across the reload');
  await type(page, 'type c:\\copia.txt\n');
  await expectText(page, /^CAMPO-PROGRAM etapa0/, "the copy's contents kept across the reload");
  await type(page, 'attrib c:\\campo.ini\n');
  await expectText(page, /^A +H +C:\\CAMPO\.INI/, 'the installation file still hidden');
  await type(page, 'attrib c:\\apunte.txt\nattrib c:\\privada\n');
  await expectText(page, /^A +R +C:\\APUNTE\.TXT/, 'a read-only file renamed stays read-only');
  await expectText(page, /^ +H +C:\\PRIVADA/, 'a hidden folder moved stays hidden');

  // Escape at the main menu program's title screen ends the suite; the page offers a new start.
  await type(page, 'exit\n');
  await expectText(page, '5.- Shell completo', "back at the shell module's menu");
  await type(page, '{ESC}');
  await expectScreen(page, menuTitle, "the main menu program's title screen again");
  await type(page, '{ESC}');
  await page.waitFor('!document.getElementById("ended").hidden', 10000, 'the end of the suite')
      .then(() => check(true, 'the page says the suite has ended'),
            () => check(false, 'the page says the suite has ended'));
  await page.evaluate('document.getElementById("restart").click()');
  await page.waitFor('campoPage.ended === null && campoPage.screen.text.startsWith("mode 12")',
                     10000, 'the presentation to start again')
      .then(() => check(true, 'the suite starts again from the page'),
            () => check(false, 'the suite starts again from the page'));

  check(page.errors.length === 0, 'no script error on the page' +
        (page.errors.length ? ': ' + page.errors.join('; ') : ''));
} catch (error) {
  check(false, error.stack || String(error));
} finally {
  await browser.close();
  await server.close();
}
if (failures === 0) rmSync(work, {recursive: true, force: true});
console.log(failures === 0 ? 'the page works as the headless capture says' : `${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
