// The page around the suite: the canvas the web backend draws on, the queue of keyboard and
// paste events it takes keys from, the beep, the drives kept in IndexedDB, and files in and out
// through drive A. The programs run in campo.js; this script only answers its calls
// (console/backends/web/page_bridge.cpp) and never runs program code from an event handler
// other than by waking a wait.
'use strict';

(function () {
  const BASE_WIDTH = 640, BASE_HEIGHT = 480;  // every mode is shown on 4:3 glass
  const PRIVATE_PREFIX = '.campo-';           // the drive layer's own files, never shown

  const display = document.getElementById('screen');
  // The text cursor stands over the canvas and blinks by the style sheet alone, so that a line
  // read waits with nothing of the page's running.
  const cursorMark = document.getElementById('cursor');
  const displayContext = display.getContext('2d');
  // The frame at its own size, exactly as the frame buffer holds it through the colour table.
  const frame = document.createElement('canvas');
  const frameContext = frame.getContext('2d');
  const prescaled = document.createElement('canvas');
  const prescaledContext = prescaled.getContext('2d');
  let frameImage = null;

  const events = [];
  let wake = null, wakeTimer = 0;
  let drawRequested = false;
  let cursor = {visible: false, x: 0, y: 0, width: 8, height: 2, colour: '#aaa'};
  let fs = null, idbfs = null;
  let dirty = false, syncing = false;
  let audio = null, beeping = 0;
  const driveRoots = {A: '', C: ''};

  // ---- the calls of the web backend ----

  function wakeNow() {
    if (!wake) return;
    clearTimeout(wakeTimer);
    const resume = wake;
    wake = null;
    resume();
  }

  function queueEvent(event) {
    events.push(event);
    wakeNow();
  }

  const page = {
    // The programs wait here: until an event is queued or `milliseconds` pass (negative: no
    // deadline). A wait with events already queued ends at once; a wait of 0 still yields.
    sleep(milliseconds, wakeUp) {
      syncDrivesIfChanged();
      if (events.length > 0 && milliseconds !== 0) {
        wakeUp();
        return;
      }
      wake = wakeUp;
      if (milliseconds >= 0) wakeTimer = setTimeout(wakeNow, milliseconds);
    },

    takeEvent() {
      return events.length > 0 ? events.shift() : null;
    },

    showFrame(rgba, width, height) {
      if (frame.width !== width || frame.height !== height || !frameImage) {
        frame.width = width;
        frame.height = height;
        frameImage = frameContext.createImageData(width, height);
      }
      frameImage.data.set(rgba);
      frameContext.putImageData(frameImage, 0, 0);
      placeCursor(false);
      requestDraw();
    },

    showCursor(visible, x, y, width, height, rgba) {
      const colour = 'rgb(' + (rgba & 255) + ',' + ((rgba >>> 8) & 255) + ',' +
          ((rgba >>> 16) & 255) + ')';
      const moved = visible !== cursor.visible || x !== cursor.x || y !== cursor.y ||
          colour !== cursor.colour;
      cursor = {visible, x, y, width, height, colour};
      if (moved) placeCursor(true);
    },

    // What the screen shows as text and how the program waits on it (for the page's checks).
    screen: {text: '', wait: '', count: 0},
    showScreenText(text, wait) {
      page.screen = {text, wait, count: page.screen.count + 1, at: performance.now()};
      if (page.firstScreenAt === null) page.firstScreenAt = page.screen.at;
    },
    firstScreenAt: null,  // milliseconds from the page's start to the first screen waiting

    showDriveRoots(a, c) {
      driveRoots.A = a;
      driveRoots.C = c;
    },

    beep() {
      if (!audio) return;  // no sound until a key has been pressed on the page
      // Between beeps the audio stays suspended: a running one costs processor time.
      beeping++;
      audio.resume();
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = 800;
      gain.gain.value = 0.08;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.onended = function () {
        if (--beeping === 0) audio.suspend();
      };
      oscillator.start();
      oscillator.stop(audio.currentTime + 0.2);
    },

    ended: null,
    suiteEnded(status) {
      page.ended = status;
      cursor.visible = false;
      placeCursor(false);
      syncDrives();
      document.getElementById('ended-status').textContent =
          status === 0 ? '' : 'Terminó con un error (estado ' + status + ').';
      document.getElementById('ended').hidden = false;
      document.getElementById('restart').focus();
    },

    drivesReady(fileSystem, idbFileSystem) {
      fs = fileSystem;
      idbfs = idbFileSystem;
      watchWrites();
      page.ready = true;
    },
    ready: false,

    // The frame as its RGBA bytes, base64 (for the page's checks).
    frameBase64() {
      if (!frameImage) return '';
      const bytes = frameContext.getImageData(0, 0, frame.width, frame.height).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    frameSize() {
      return {width: frame.width, height: frame.height};
    },
    isSyncing() {
      return syncing || dirty;
    },
  };

  // ---- drawing ----

  function requestDraw() {
    if (drawRequested) return;
    drawRequested = true;
    requestAnimationFrame(draw);
  }

  // The largest whole multiple of 640×480 that fits, or the largest 4:3 picture below that.
  function pictureSize(width, height) {
    const scale = Math.min(Math.floor(width / BASE_WIDTH), Math.floor(height / BASE_HEIGHT));
    if (scale >= 1) return {width: BASE_WIDTH * scale, height: BASE_HEIGHT * scale};
    if (width * 3 <= height * 4) return {width, height: Math.floor(width * 3 / 4)};
    return {width: Math.floor(height * 4 / 3), height};
  }

  function layOut() {
    const area = document.getElementById('display');
    const ratio = window.devicePixelRatio || 1;
    const picture = pictureSize(Math.floor(area.clientWidth * ratio),
                                Math.floor(area.clientHeight * ratio));
    if (display.width !== picture.width || display.height !== picture.height) {
      display.width = picture.width;
      display.height = picture.height;
    }
    display.style.width = picture.width / ratio + 'px';
    display.style.height = picture.height / ratio + 'px';
    placeCursor(false);
    requestDraw();
  }

  // Over the cell of the canvas where the cursor stands, in the picture's scale; a cursor that
  // moved starts its blink lit.
  function placeCursor(moved) {
    if (!cursor.visible || !frameImage) {
      cursorMark.hidden = true;
      return;
    }
    const sx = display.clientWidth / frame.width, sy = display.clientHeight / frame.height;
    const left = Math.round(cursor.x * sx), top = Math.round(cursor.y * sy);
    const style = cursorMark.style;
    style.left = display.offsetLeft + left + 'px';
    style.top = display.offsetTop + top + 'px';
    style.width = Math.round((cursor.x + cursor.width) * sx) - left + 'px';
    style.height = Math.max(1, Math.round((cursor.y + cursor.height) * sy) - top) + 'px';
    style.background = cursor.colour;
    if (moved) {
      cursorMark.classList.remove('blinking');
      void cursorMark.offsetWidth;  // the blink starts over from lit
    }
    cursorMark.classList.toggle('blinking', document.hasFocus());
    cursorMark.hidden = false;
  }

  function draw() {
    drawRequested = false;
    if (!frameImage) return;
    const width = display.width, height = display.height;
    // 350 and 200 lines don't divide 4:3 glass evenly: copied first to a whole multiple of the
    // frame and smoothed down from there, every line comes out equally thick.
    if (width >= 2 * frame.width && height >= 2 * frame.height) {
      const pw = Math.ceil(width / frame.width) * frame.width;
      const ph = Math.ceil(height / frame.height) * frame.height;
      if (prescaled.width !== pw || prescaled.height !== ph) {
        prescaled.width = pw;
        prescaled.height = ph;
      }
      prescaledContext.imageSmoothingEnabled = false;
      prescaledContext.drawImage(frame, 0, 0, pw, ph);
      displayContext.imageSmoothingEnabled = true;
      displayContext.imageSmoothingQuality = 'high';
      displayContext.drawImage(prescaled, 0, 0, width, height);
    } else {
      displayContext.imageSmoothingEnabled = false;
      displayContext.drawImage(frame, 0, 0, width, height);
    }
  }

  // ---- keys ----

  function modifiers(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 's' : '-') + (event.ctrlKey ? 'c' : '-') +
        (event.altKey ? 'a' : '-') + (altGraph ? 'G' : '-');
  }

  function isPasteKey(event) {
    return (event.ctrlKey && !event.altKey && (event.key === 'v' || event.key === 'V')) ||
        (event.shiftKey && event.key === 'Insert');
  }

  function onPageControl(event) {
    return event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement ||
        event.target instanceof HTMLAnchorElement;
  }

  document.addEventListener('keydown', function (event) {
    if (!audio && window.AudioContext) {
      audio = new AudioContext();  // made where a key allows it, and kept until a beep
      audio.suspend();
    }
    if (page.ended !== null || event.isComposing || onPageControl(event)) return;
    // The browser's own use of a key (F1 help, F3 find, F5 reload, Tab focus) gives way to the
    // program's; only the paste keys keep theirs, so that the paste event brings the text.
    if (!isPasteKey(event)) event.preventDefault();
    queueEvent('k\t' + event.key + '\t' + event.code + '\t' + modifiers(event));
  });

  document.addEventListener('paste', function (event) {
    if (page.ended !== null) return;
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    event.preventDefault();
    if (text) queueEvent('p\t' + text);
  });

  // ---- the drives in IndexedDB ----

  // Every change of a file below /campo marks the drives for the next sync, which the next wait
  // of a program starts: after each command that writes, at each program's end.
  function watchWrites() {
    for (const name of ['write', 'mknod', 'rename', 'unlink', 'rmdir', 'truncate', 'ftruncate',
                        'utime', 'chmod', 'symlink']) {
      const original = fs[name];
      fs[name] = function () {
        dirty = true;
        return original.apply(this, arguments);
      };
    }
  }

  function syncDrivesIfChanged() {
    if (dirty) syncDrives();
  }

  function syncDrives() {
    if (!fs || syncing) return;
    dirty = false;
    syncing = true;
    fs.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('Las unidades no se pudieron guardar en IndexedDB:', error);
      if (dirty) syncDrives();
    });
  }

  window.addEventListener('pagehide', syncDrives);
  document.addEventListener('visibilitychange', syncDrives);

  // ---- files in and out through drive A ----

  function ensureFolder(path) {
    try {
      fs.mkdirTree(path);
    } catch (error) {
      // already there
    }
  }

  // The host folder of a drive's root as the drive map has it: for A:, the disk in the drive.
  function driveRoot(letter) {
    return driveRoots[letter] || '';
  }

  // Host files onto the disk in A:, under their own names (the drive map gives each a DOS name).
  async function putOnDriveA(files) {
    const DRIVE_A = driveRoot('A');
    if (!fs || !DRIVE_A) return;
    ensureFolder(DRIVE_A);
    const names = [];
    for (const file of files) {
      const name = file.name.replace(/[\/\\]/g, '_');
      if (!name || name.startsWith(PRIVATE_PREFIX)) continue;
      fs.writeFile(DRIVE_A + '/' + name, new Uint8Array(await file.arrayBuffer()));
      names.push(name);
    }
    syncDrives();
    note(names.length ? 'En A: ' + names.join(', ') : 'Nada que poner en A:');
    if (!document.getElementById('files').hidden) listDriveA();
  }

  function note(text) {
    const element = document.getElementById('note');
    element.textContent = text;
    element.hidden = false;
    clearTimeout(note.timer);
    note.timer = setTimeout(function () { element.hidden = true; }, 4000);
  }

  // Every file below `folder`, with its path below it, the drive layer's own files left out.
  function filesBelow(folder, prefix, out) {
    let names = [];
    try {
      names = fs.readdir(folder);
    } catch (error) {
      return out;
    }
    for (const name of names.sort()) {
      if (name === '.' || name === '..' || name.startsWith(PRIVATE_PREFIX)) continue;
      const path = folder + '/' + name;
      const stat = fs.stat(path);
      if (fs.isDir(stat.mode)) {
        out.push({path: prefix + name + '/', folder: true, stat});
        filesBelow(path, prefix + name + '/', out);
      } else {
        out.push({path: prefix + name, folder: false, stat, host: path});
      }
    }
    return out;
  }

  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: type || 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function listDriveA() {
    const list = document.getElementById('file-list');
    list.textContent = '';
    const files = fs ? filesBelow(driveRoot('A'), '', []).filter(function (f) { return !f.folder; }) : [];
    if (files.length === 0) {
      const item = document.createElement('li');
      item.textContent = 'El disco de A: está vacío.';
      list.appendChild(item);
    }
    for (const file of files) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.textContent = file.path;
      button.title = file.stat.size + ' bytes';
      button.addEventListener('click', function () {
        download(file.path.split('/').pop(), fs.readFile(file.host));
      });
      item.appendChild(button);
      list.appendChild(item);
    }
    document.getElementById('files').hidden = false;
  }

  // ---- drive C as a zip (stored, no compression: small, and readable by every unzip) ----

  const crcTable = (function () {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let crc = 0xFFFFFFFF;
    for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 255] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  function dosDateTime(date) {
    const year = Math.max(1980, date.getFullYear());
    return {
      time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
      date: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
    };
  }

  function zipOf(entries) {
    const encoder = new TextEncoder();
    const parts = [], central = [];
    let offset = 0;
    for (const entry of entries) {
      const name = encoder.encode(entry.path);
      const data = entry.folder ? new Uint8Array(0) : fs.readFile(entry.host);
      const crc = crc32(data);
      const stamp = dosDateTime(new Date(entry.stat.mtime));
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 10, true);
      local.setUint16(6, 0x0800, true);  // names in UTF-8
      local.setUint16(10, stamp.time, true);
      local.setUint16(12, stamp.date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, data.length, true);
      local.setUint32(22, data.length, true);
      local.setUint16(26, name.length, true);
      parts.push(new Uint8Array(local.buffer), name, data);
      const record = new DataView(new ArrayBuffer(46));
      record.setUint32(0, 0x02014b50, true);
      record.setUint16(4, 20, true);
      record.setUint16(6, 10, true);
      record.setUint16(8, 0x0800, true);
      record.setUint16(12, stamp.time, true);
      record.setUint16(14, stamp.date, true);
      record.setUint32(16, crc, true);
      record.setUint32(20, data.length, true);
      record.setUint32(24, data.length, true);
      record.setUint16(28, name.length, true);
      record.setUint32(38, entry.folder ? 0x10 : 0, true);
      record.setUint32(42, offset, true);
      central.push(new Uint8Array(record.buffer), name);
      offset += 30 + name.length + data.length;
    }
    const centralSize = central.reduce(function (sum, part) { return sum + part.length; }, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, entries.length, true);
    end.setUint16(10, entries.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob(parts.concat(central, [new Uint8Array(end.buffer)]), {type: 'application/zip'});
  }

  // ---- the page's controls ----

  document.getElementById('show-files').addEventListener('click', function () {
    const files = document.getElementById('files');
    if (files.hidden) listDriveA(); else files.hidden = true;
    display.focus();
  });
  document.getElementById('close-files').addEventListener('click', function () {
    document.getElementById('files').hidden = true;
  });
  document.getElementById('add-files').addEventListener('change', function (event) {
    putOnDriveA(Array.from(event.target.files));
    event.target.value = '';
  });
  document.getElementById('save-c').addEventListener('click', function () {
    if (!fs) return;
    download('unidad-c.zip', zipOf(filesBelow(driveRoot('C'), '', [])), 'application/zip');
  });
  document.getElementById('full-screen').addEventListener('click', function () {
    const area = document.getElementById('display');
    if (area.requestFullscreen) area.requestFullscreen();
  });
  document.getElementById('restart').addEventListener('click', function () {
    document.getElementById('ended').hidden = true;
    page.ended = null;
    page.screen = {text: '', wait: '', count: page.screen.count};
    Module.ccall('campo_run_suite', null, [], [], {async: true});
  });

  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length > 0)
      putOnDriveA(Array.from(event.dataTransfer.files));
  });

  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);
  // Away from the focus the cursor stands still, lit.
  window.addEventListener('blur', function () { placeCursor(false); });
  window.addEventListener('focus', function () { placeCursor(false); });
  layOut();

  window.campoPage = page;
  window.Module = {
    campoPage: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
})();
