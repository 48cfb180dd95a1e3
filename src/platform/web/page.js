// The page around the WebAssembly program (joined to its glue as --pre-js): the canvas and
// its size, the pointer, the back key, WebAudio, the storage of the preferences and photos.
// web.js holds the functions the program calls; they work through `Module.fsPage` below.
(function () {
  'use strict';
  if (typeof window === 'undefined') return;  // only a page has these

  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d');
  const page = {
    strings: [],
    pictures: [],  // {image, width, height, tints: Map}
    frames: 0,
    firstFrameAt: 0,
  };
  Module['fsPage'] = page;
  Module['canvas'] = canvas;

  // ---- Pictures and drawing ----------------------------------------------------------------
  const emojiFont = '"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif';
  const textFont = '"DejaVu Sans", "Verdana", sans-serif';

  function offscreen(w, h) {
    const c = document.createElement('canvas');
    c.width = Math.max(1, w);
    c.height = Math.max(1, h);
    return c;
  }

  page.definePicture = function (id, kind, text, rgba, w, h) {
    const entry = { image: null, width: 1, height: 1, tints: new Map() };
    page.pictures[id] = entry;
    if (kind === 0) {
      // The device's own colour emoji, drawn once large and scaled.
      const size = 128;
      const c = offscreen(size, size);
      const g = c.getContext('2d');
      g.font = Math.round(size * 0.86) + 'px ' + emojiFont;
      g.textAlign = 'center';
      g.textBaseline = 'middle';
      g.fillText(text, size / 2, size / 2 + size * 0.04);
      Object.assign(entry, { image: c, width: size, height: size });
    } else if (kind === 1) {
      try {
        const bytes = FS.readFile(text);
        const img = new Image();
        const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
        img.onload = function () {
          URL.revokeObjectURL(url);
          Object.assign(entry, { image: img, width: img.width, height: img.height });
        };
        img.src = url;
      } catch (e) {
        console.error('picture ' + text + ' cannot be read: ' + e);
      }
    } else {
      const c = offscreen(w, h);
      c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
      Object.assign(entry, { image: c, width: w, height: h });
    }
  };

  // A picture multiplied by a colour (as a tinted texture on the desktop), kept per colour.
  function tinted(entry, r, g, b) {
    if (r >= 0.999 && g >= 0.999 && b >= 0.999) return entry.image;
    const key = ((r * 255) | 0) << 16 | ((g * 255) | 0) << 8 | ((b * 255) | 0);
    let c = entry.tints.get(key);
    if (c) return c;
    if (entry.tints.size > 64) entry.tints.clear();
    c = offscreen(entry.width, entry.height);
    const t = c.getContext('2d');
    t.drawImage(entry.image, 0, 0);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = rgb(r, g, b);
    t.fillRect(0, 0, c.width, c.height);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(entry.image, 0, 0);
    entry.tints.set(key, c);
    return c;
  }

  function rgb(r, g, b) {
    return 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
  }

  const wrapped = new Map();  // text, size, width -> lines
  function linesOf(text, px, wrap) {
    const key = text + '\u001f' + px + ',' + wrap;
    let lines = wrapped.get(key);
    if (lines) return lines;
    if (wrapped.size > 512) wrapped.clear();
    lines = [];
    for (const paragraph of text.split('\n')) {
      if (!wrap) { lines.push(paragraph); continue; }
      let line = '';
      for (const word of paragraph.split(' ')) {
        const next = line ? line + ' ' + word : word;
        if (line && ctx.measureText(next).width > wrap) {
          lines.push(line);
          line = word;
        } else {
          line = next;
        }
      }
      lines.push(line);
    }
    wrapped.set(key, lines);
    return lines;
  }

  function drawText(text, px, x, y, wrap, align, lineAnchor) {
    ctx.font = px + 'px ' + textFont;
    const lines = linesOf(text, px, wrap);
    const lh = Math.round(px * 1.17);
    ctx.textAlign = align;
    ctx.textBaseline = 'middle';
    let top = y - (lineAnchor * lines.length * lh);
    for (const line of lines) {
      ctx.fillText(line, x, Math.round(top + lh / 2));
      top += lh;
    }
  }

  page.draw = function (f) {
    let i = 0;
    const vx = f[1], vy = f[2], vw = f[3], vh = f[4];
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = rgb(f[5], f[6], f[7]);
    ctx.fillRect(vx, vy, vw, vh);
    ctx.save();
    ctx.beginPath();
    ctx.rect(vx, vy, vw, vh);
    ctx.clip();
    i = 8;
    while (i < f.length) {
      const code = f[i];
      if (code === 1) {
        const pic = f[i + 1], r = f[i + 2], g = f[i + 3], b = f[i + 4], a = f[i + 5];
        const x0 = f[i + 6] + vx, y0 = f[i + 7] + vy, x1 = f[i + 8] + vx, y1 = f[i + 9] + vy;
        const x3 = f[i + 12] + vx, y3 = f[i + 13] + vy;
        const n = f[i + 14];
        // The unit square (u right, v down from the top left corner) onto the image's corners.
        ctx.setTransform(x1 - x0, y1 - y0, x0 - x3, y0 - y3, x3, y3);
        ctx.globalAlpha = a;
        if (n > 0) {
          ctx.save();
          ctx.beginPath();
          for (let k = 0; k < n; ++k) {
            const u = f[i + 15 + 2 * k], v = 1 - f[i + 16 + 2 * k];
            if (k === 0) ctx.moveTo(u, v); else ctx.lineTo(u, v);
          }
          ctx.closePath();
          ctx.clip();
        }
        const entry = pic >= 0 ? page.pictures[pic] : null;
        if (!entry) {
          ctx.fillStyle = rgb(r, g, b);
          ctx.fillRect(0, 0, 1, 1);
        } else if (entry.image) {
          ctx.drawImage(tinted(entry, r, g, b), 0, 0, 1, 1);
        }
        if (n > 0) ctx.restore();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        i += 15 + 2 * n;
      } else if (code === 2) {
        ctx.globalAlpha = f[i + 5];
        ctx.fillStyle = rgb(f[i + 2], f[i + 3], f[i + 4]);
        drawText(page.strings[f[i + 1]], f[i + 8], f[i + 6] + vx, f[i + 7] + vy, f[i + 9], 'center', 0.5);
        i += 10;
      } else if (code === 3) {
        const pic = f[i + 1], s = f[i + 8];
        const x = f[i + 6] + vx - s / 2, y = f[i + 7] + vy - s / 2;
        ctx.globalAlpha = f[i + 5];
        const entry = pic >= 0 ? page.pictures[pic] : null;
        if (!entry) {
          ctx.fillStyle = rgb(f[i + 2], f[i + 3], f[i + 4]);
          ctx.fillRect(x, y, s, s);
        } else if (entry.image) {
          ctx.drawImage(tinted(entry, f[i + 2], f[i + 3], f[i + 4]), x, y, s, s);
        }
        i += 9;
      } else if (code === 4) {
        ctx.globalAlpha = f[i + 4];
        ctx.fillStyle = rgb(f[i + 1], f[i + 2], f[i + 3]);
        ctx.fillRect(f[i + 5] + vx, f[i + 6] + vy, f[i + 7], f[i + 8]);
        i += 9;
      } else if (code === 5) {
        const x = f[i + 6] + vx, y = f[i + 7] + vy, w = f[i + 8], h = f[i + 9], anchor = f[i + 11];
        const column = anchor % 3, row = Math.floor(anchor / 3);
        ctx.globalAlpha = f[i + 5];
        ctx.fillStyle = rgb(f[i + 2], f[i + 3], f[i + 4]);
        drawText(page.strings[f[i + 1]], f[i + 10], column === 0 ? x : column === 1 ? x + w / 2 : x + w,
                 row === 0 ? y : row === 1 ? y + h / 2 : y + h, 0,
                 column === 0 ? 'left' : column === 1 ? 'center' : 'right', row / 2);
        i += 12;
      } else if (code === 6) {
        const entry = page.pictures[f[i + 1]];
        ctx.globalAlpha = 1;
        if (entry && entry.image) ctx.drawImage(entry.image, f[i + 2] + vx, f[i + 3] + vy, f[i + 4], f[i + 5]);
        i += 6;
      } else {
        console.error('unknown draw command ' + code);
        break;
      }
    }
    ctx.restore();
    ctx.globalAlpha = 1;
    if (page.frames++ === 0) page.firstFrameAt = performance.now();
  };

  // A part of what the canvas shows (canvas pixels) as a PNG file in the program's files; ''
  // when it is written, else why not.
  page.capture = function (x, y, w, h, file) {
    if (!canvas || !ctx) return 'no canvas on the page';
    let bytes;
    try {
      const c = offscreen(w, h);
      c.getContext('2d').drawImage(canvas, x, y, w, h, 0, 0, w, h);
      const url = c.toDataURL('image/png');
      const text = atob(url.slice(url.indexOf(',') + 1));
      bytes = new Uint8Array(text.length);
      for (let k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k);
    } catch (e) {
      return 'the canvas gave no picture: ' + e;
    }
    if (bytes.length < 8 || bytes[0] !== 0x89) return 'the canvas gave no PNG';
    try {
      FS.writeFile(file, bytes);
    } catch (e) {
      return 'cannot write \'' + file + '\': ' + (e && e.errno !== undefined ? 'file system error ' + e.errno : e);
    }
    return '';
  };

  // ---- Size: the canvas covers the window in device pixels -----------------------------------
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth * dpr));
    const h = Math.max(1, Math.round(window.innerHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    if (page.running) Module._fs_web_resize(w, h);
  }
  page.layout = layout;
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  layout();

  // ---- Pointer: the mouse, or the first finger down until it lifts --------------------------
  let held = null;  // the pointer id that is pressed
  function at(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function send(kind, e) {
    if (!page.running) return;
    const [x, y] = at(e);
    Module._fs_web_pointer(kind, x, y);
  }
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    if (held !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    held = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* a synthetic pointer */ }
    send(0, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (held === e.pointerId || (held === null && e.pointerType === 'mouse')) send(1, e);
  });
  function lift(e) {
    if (held !== e.pointerId) return;
    held = null;
    send(2, e);
  }
  canvas.addEventListener('pointerup', function (e) {
    lift(e);
    unlockAudio();
  });
  canvas.addEventListener('pointercancel', lift);
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- The back key: Escape, or the browser's back (the page keeps a step of history) --------
  window.addEventListener('keydown', function (e) {
    if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
      e.preventDefault();
      if (page.running && !e.repeat) Module._fs_web_back();
    }
  });
  history.pushState({ fashionStreet: true }, '');
  window.addEventListener('popstate', function () {
    if (page.running) Module._fs_web_back();
    history.pushState({ fashionStreet: true }, '');
  });

  // ---- Sound -----------------------------------------------------------------------------
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  const audio = { ctx: AudioContextType ? new AudioContextType() : null, clips: [], voices: new Map() };
  page.audio = audio;
  // Everything goes out through one meter, so that a test can tell what reaches the speakers.
  if (audio.ctx) {
    audio.meter = audio.ctx.createAnalyser();
    audio.meter.fftSize = 2048;
    audio.meter.connect(audio.ctx.destination);
  }
  // The loudest sample of the last 2048 going out (0 to 1): silence is 0.
  page.soundPeak = function () {
    if (!audio.ctx || audio.ctx.state !== 'running') return 0;
    const samples = new Float32Array(audio.meter.fftSize);
    audio.meter.getFloatTimeDomainData(samples);
    let peak = 0;
    for (const v of samples) peak = Math.max(peak, Math.abs(v));
    return peak;
  };
  function unlockAudio() {
    // Browsers start sound only from a gesture; the first lift of a finger is one.
    if (audio.ctx && audio.ctx.state === 'suspended') audio.ctx.resume();
  }
  function voice(id) {
    let v = audio.voices.get(id);
    if (!v) {
      v = { own: null, shots: new Set(), volume: 1 };
      audio.voices.set(id, v);
    }
    return v;
  }
  // A clip is { buffer, loopStart, loopEnd } (seconds; a loop over the whole buffer when both
  // are 0); a file's buffer comes once its fetch and decoding are done, its sounds start then.
  function start(clip, loop, volume, offset) {
    const c = audio.clips[clip];
    const gain = audio.ctx.createGain();
    gain.gain.value = volume;
    const s = { node: null, gain: gain, clip: clip, loop: loop, startedAt: audio.ctx.currentTime - (offset || 0) };
    if (!c.buffer) {
      s.pending = offset || 0;
      c.waiting.add(s);
      fetchClip(c);
      return s;
    }
    const node = audio.ctx.createBufferSource();
    node.buffer = c.buffer;
    node.loop = loop;
    if (c.loopEnd > 0) {
      node.loopStart = c.loopStart;
      node.loopEnd = c.loopEnd;
    }
    node.connect(gain).connect(audio.meter);
    const length = c.loopEnd > 0 ? c.loopEnd - c.loopStart : c.buffer.duration;
    const at = loop ? (offset || 0) % length : Math.min(offset || 0, length);
    if (loop || !(c.loopEnd > 0)) node.start(0, c.loopStart + at);
    else node.start(0, c.loopStart + at, length - at);  // a cue of a file: its own part, no more
    s.node = node;
    return s;
  }
  function stopSound(s) {
    if (s.node) s.node.stop();
    else if (s.pending !== undefined) audio.clips[s.clip].waiting.delete(s);
    s.node = null;
    delete s.pending;
  }
  function fetchClip(c) {
    if (c.loading) return;
    // A cue is packed with the assets; the music comes beside the page.
    const packed = '/assets/' + c.url;
    const read = FS.analyzePath(packed).exists ? Promise.resolve(FS.readFile(packed).slice().buffer)
      : fetch(c.url).then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      });
    c.loading = read.then(function (bytes) {
      // Safari before 14.1 knows only the callback form.
      return new Promise(function (resolve, reject) { audio.ctx.decodeAudioData(bytes, resolve, reject); });
    }).then(function (buffer) {
      c.buffer = buffer;
      for (const s of c.waiting) {
        // From where it was asked to start: a tune begins at its beginning however long the fetch.
        const started = start(s.clip, s.loop, s.gain.gain.value, s.pending);
        s.node = started.node;
        s.gain = started.gain;
        s.startedAt = started.startedAt;
        delete s.pending;
        if (s.onended && s.node) s.node.onended = s.onended;
      }
      c.waiting.clear();
    }).catch(function (e) {
      console.warn('no sound from ' + c.url + ': ' + e);
      c.waiting.clear();
      c.loading = null;
    });
  }
  page.soundRate = function () { return audio.ctx ? audio.ctx.sampleRate : 0; };
  page.soundClip = function (id, samples) {
    const buffer = audio.ctx.createBuffer(1, Math.max(1, samples.length), audio.ctx.sampleRate);
    const data = buffer.getChannelData(0);
    for (let k = 0; k < samples.length; ++k) data[k] = samples[k] / 32768;
    audio.clips[id] = { buffer: buffer, loopStart: 0, loopEnd: 0 };
  };
  page.soundFile = function (id, url, loopStart, loopLength) {
    audio.clips[id] = { buffer: null, url: url, loopStart: loopStart, loopEnd: loopStart + loopLength,
                        waiting: new Set(), loading: null };
  };
  page.soundPlay = function (id, clip, oneShot, loop, volume) {
    const v = voice(id);
    v.volume = volume;
    if (oneShot) {
      const s = start(clip, false, volume);
      v.shots.add(s);
      s.onended = function () { v.shots.delete(s); };
      if (s.node) s.node.onended = s.onended;
      return;
    }
    if (v.own) stopSound(v.own);
    v.own = start(clip, loop, volume);
  };
  page.soundStop = function (id) {
    const v = audio.voices.get(id);
    if (!v) return;
    if (v.own) stopSound(v.own);
    for (const s of v.shots) stopSound(s);
    audio.voices.delete(id);
  };
  page.soundPause = function (id, paused) {
    const v = audio.voices.get(id);
    if (!v || !v.own) return;
    const own = v.own;
    if (paused && (own.node || own.pending !== undefined)) {
      own.offset = audio.ctx.currentTime - own.startedAt;
      stopSound(own);
      own.paused = true;
    } else if (!paused && own.paused) {
      own.paused = false;
      const c = audio.clips[own.clip];
      const length = c.loopEnd > 0 ? c.loopEnd - c.loopStart : (c.buffer ? c.buffer.duration : Infinity);
      const offset = own.loop ? own.offset % length : own.offset;
      if (offset < length) v.own = start(own.clip, own.loop, v.volume, offset);
    }
  };
  page.soundVolume = function (id, volume) {
    const v = audio.voices.get(id);
    if (!v) return;
    v.volume = volume;
    if (v.own) v.own.gain.gain.value = volume;
    for (const s of v.shots) s.gain.gain.value = volume;
  };

  // ---- Links -----------------------------------------------------------------------------
  page.openUrl = function (url) {
    page.lastUrl = url;
    window.open(url, '_blank', 'noopener,noreferrer');
  };

  // ---- Kept files: the preferences and the photos, in a folder with an IndexedDB copy ---------
  // refreshed after each write. Its path names the copy: a new one would lose the progress.
  const keptFolder = '/prefs';
  let syncing = false, again = false;
  page.filesSaved = 0;
  page.storeFiles = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('the preferences and photos could not be stored: ' + err);
      else page.filesSaved++;
      if (again) { again = false; page.storeFiles(); }
    });
  };
  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    FS.mkdir(keptFolder);
    FS.mount(IDBFS, {}, keptFolder);
    // The game's pictures folder: its photos ("Fashion Street" in it) are kept with the rest.
    ENV['XDG_PICTURES_DIR'] = keptFolder + '/pictures';
    addRunDependency('fs-prefs');
    FS.syncfs(true, function (err) {
      if (err) console.error('the stored preferences and photos could not be read: ' + err);
      removeRunDependency('fs-prefs');
    });
  });
  // Asked, so that the browser does not clear a child's progress to make room.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().then(function (granted) {
    page.persistent = granted;
  });

  // The address's query may choose the scene and the seed (?scene=Home&seed=3 is --scene Home
  // --seed 3), nothing else: a link must not move the child's progress, the assets or a script.
  const args = ['--assets', '/assets', '--prefs', keptFolder + '/preferences.db'];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (key === 'scene' || key === 'seed') args.push('--' + key, value);
  });
  Module['arguments'] = args;

  // Tests and tools ask the game where things are.
  function point(ask) {
    const out = Module._malloc(8);
    const found = ask(out);
    const x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
    Module._free(out);
    if (!found) return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.left + x * r.width / canvas.width, y: r.top + y * r.height / canvas.height };
  }
  page.aim = function (path) {
    const p = Module.allocateUTF8(path);
    const at = point(function (out) { return Module._fs_web_aim(p, out); });
    Module._free(p);
    return at;
  };
  // The close button of a full-screen ad, once it shows.
  page.adClose = function () { return point(Module._fs_web_ad_close); };
  page.adShown = function () { return !!Module._fs_web_ad_shown(); };
  page.scene = function () { return UTF8ToString(Module._fs_web_scene()); };
  page.text = function (path) {
    const p = Module.allocateUTF8(path);
    const text = UTF8ToString(Module._fs_web_text(p));
    Module._free(p);
    return text;
  };
  // "int 3", "float 0.5", "string abc", or "" when the key is not stored.
  page.pref = function (key) {
    const p = Module.allocateUTF8(key);
    const value = UTF8ToString(Module._fs_web_pref(p));
    Module._free(p);
    return value;
  };
  // The frames since the last call: how many, their mean and longest step and draw, ms.
  page.frameCost = function () {
    const out = Module._malloc(24);
    Module._fs_web_frame_cost(out);
    const r = { frames: HEAPF64[out >> 3], mean: HEAPF64[(out >> 3) + 1],
                most: HEAPF64[(out >> 3) + 2] };
    Module._free(out);
    return r;
  };
  // True once every write so far (preferences, photos) is in the browser's storage.
  page.filesStored = function () { return !syncing && !again && page.filesSaved > 0; };
})();
