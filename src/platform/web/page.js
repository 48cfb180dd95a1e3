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
    frames: 0,        // pictures drawn (a frame showing the same picture again draws none)
    firstFrameAt: 0,
  };
  // Frames stopped on a still picture start again when the page has news for the game.
  page.wake = function () {
    if (page.running) Module._fs_web_wake();
  };
  // The canvas must be drawn again whatever the next frame shows (a frame is asked for).
  let dirty = true;
  Object.defineProperty(page, 'dirty', {
    get: function () { return dirty; },
    set: function (d) {
      dirty = d;
      if (d) page.wake();
    },
  });
  page.takeDirty = function () {
    const d = page.dirty;
    page.dirty = false;
    return d;
  };
  Module['fsPage'] = page;
  Module['canvas'] = canvas;

  // The page's own loading picture goes once the game shows (or another screen takes its place).
  function loaded() {
    const el = document.getElementById('loading');
    if (el) el.hidden = true;
  }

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
      // The device's own colour emoji, drawn at the size it shows (sizedAt); this one until then.
      entry.emoji = text;
      entry.sizes = new Map();
      entry.drawAt = (side) => emojiPicture(text, side);
      const c = emojiPicture(text, 128);
      entry.sizes.set(128, c);
      Object.assign(entry, { image: c, width: 128, height: 128 });
    } else if (kind === 1 || kind === 3) {
      // A PNG, or an SVG drawn by the browser at the size it shows (sizedAt).
      try {
        const bytes = FS.readFile(text);
        const img = new Image();
        const url = URL.createObjectURL(new Blob([bytes], { type: kind === 3 ? 'image/svg+xml' : 'image/png' }));
        img.onload = function () {
          URL.revokeObjectURL(url);
          Object.assign(entry, { image: img, width: img.width, height: img.height, file: true });
          if (kind === 3) {
            entry.sizes = new Map();
            entry.drawAt = (side) => vectorPicture(img, side);
          }
          page.dirty = true;
        };
        img.onerror = function () {
          URL.revokeObjectURL(url);
          console.error('picture ' + text + ' cannot be drawn by this browser');
        };
        img.src = url;
      } catch (e) {
        console.error('picture ' + text + ' cannot be read: ' + e);
      }
    } else {
      const c = offscreen(w, h);
      c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
      Object.assign(entry, { image: c, width: w, height: h, shape: text });
      if (kind === 4) {
        entry.sizes = new Map([[Math.max(w, h), c]]);
        entry.drawAt = (side) => roundRectPicture(w, h, side);
      }
    }
  };

  // A white round rectangle of the proportions w:h, `side` device pixels on its longer side; its
  // corners' radius a quarter of its shorter side, as the program draws it.
  function roundRectPicture(w, h, side) {
    const f = side / Math.max(w, h, 1);
    const c = offscreen(Math.round(w * f), Math.round(h * f));
    const g = c.getContext('2d');
    const cw = c.width, ch = c.height, r = Math.min(cw, ch) / 4;
    g.fillStyle = '#fff';
    g.beginPath();
    g.moveTo(r, 0);
    g.arcTo(cw, 0, cw, ch, r);
    g.arcTo(cw, ch, 0, ch, r);
    g.arcTo(0, ch, 0, 0, r);
    g.arcTo(0, 0, cw, 0, r);
    g.closePath();
    g.fill();
    return c;
  }

  function emojiPicture(text, size) {
    const c = offscreen(size, size);
    const g = c.getContext('2d');
    g.font = Math.round(size * 0.86) + 'px ' + emojiFont;
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    g.fillText(text, size / 2, size / 2 + size * 0.04);
    return c;
  }

  // The SVG's picture `side` device pixels on its longer side.
  function vectorPicture(img, side) {
    const f = side / Math.max(img.width, img.height, 1);
    const c = offscreen(Math.round(img.width * f), Math.round(img.height * f));
    c.getContext('2d').drawImage(img, 0, 0, c.width, c.height);
    return c;
  }

  // Emoji and pictures from SVG are drawn at the smallest of these sizes that covers what they
  // show in device pixels, each size kept; past the bound on their pixels all but an emoji's
  // first size are drawn anew.
  const drawnSizes = [32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048];
  const emojiSizes = 11;  // an emoji's sizes: up to 1024
  const drawnPixelBound = 48 * 1024 * 1024 / 4;  // 48 MB of pictures
  let drawnPixels = 0;
  page.softest = 1;  // the largest ratio of a shown emoji or SVG to the picture it was drawn from
  page.softestFile = 1;  // the same for every picture from a file (PNG or SVG)
  page.softestCard = 1;  // the same for every round rectangle (a card, a board, a button)
  function sizedAt(entry, shown) {
    const sizes = entry.emoji ? drawnSizes.slice(0, emojiSizes) : drawnSizes;
    const size = sizes.find((s) => s >= shown) || sizes[sizes.length - 1];
    let c = entry.sizes.get(size);
    if (!c) {
      if (drawnPixels + size * size > drawnPixelBound) {
        for (const e of page.pictures) {
          if (!e || !e.sizes) continue;
          for (const k of Array.from(e.sizes.keys())) if (!e.emoji || k !== 128) e.sizes.delete(k);
          e.tints.clear();
        }
        drawnPixels = 0;
      }
      c = entry.drawAt(size);
      entry.sizes.set(size, c);
      drawnPixels += c.width * c.height;
    }
    page.softest = Math.max(page.softest, shown / size);
    return c;
  }
  // The picture of `entry` for `shown` device pixels across.
  function pictureOf(entry, shown) {
    const c = entry.sizes ? sizedAt(entry, shown) : entry.image;
    if (entry.file) page.softestFile = Math.max(page.softestFile, shown / Math.max(c.width, c.height));
    if (entry.shape === 'roundrect') page.softestCard = Math.max(page.softestCard, shown / Math.max(c.width, c.height));
    return c;
  }

  // A picture multiplied by a colour (as a tinted texture on the desktop), kept per colour.
  function tinted(entry, image, r, g, b) {
    if (r >= 0.999 && g >= 0.999 && b >= 0.999) return image;
    const key = (((r * 255) | 0) << 16 | ((g * 255) | 0) << 8 | ((b * 255) | 0)) + '@' + image.width;
    let c = entry.tints.get(key);
    if (c) return c;
    if (entry.tints.size > 64) entry.tints.clear();
    c = offscreen(image.width, image.height);
    const t = c.getContext('2d');
    t.drawImage(image, 0, 0);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = rgb(r, g, b);
    t.fillRect(0, 0, c.width, c.height);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(image, 0, 0);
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
          const shown = Math.max(Math.hypot(x1 - x0, y1 - y0), Math.hypot(x0 - x3, y0 - y3));
          ctx.drawImage(tinted(entry, pictureOf(entry, shown), r, g, b), 0, 0, 1, 1);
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
          ctx.drawImage(tinted(entry, pictureOf(entry, s), f[i + 2], f[i + 3], f[i + 4]), x, y, s, s);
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
        if (entry && entry.image) {
          ctx.drawImage(pictureOf(entry, Math.max(f[i + 4], f[i + 5])), f[i + 2] + vx, f[i + 3] + vy, f[i + 4], f[i + 5]);
        }
        i += 6;
      } else {
        console.error('unknown draw command ' + code);
        break;
      }
    }
    ctx.restore();
    ctx.globalAlpha = 1;
    if (page.frames++ === 0) {
      page.firstFrameAt = performance.now();
      loaded();
    }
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
      page.dirty = true;  // a canvas given a size is cleared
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
    if (page.over) return;  // the game is left: the back key is the browser's again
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

  page.started = function () {
    page.running = true;
    if (page.hidden) Module._fs_web_pause(1);
  };

  // ---- A hidden tab: no frames, no sound, until it shows again ---------------------------------
  let soundWasOn = false;
  function hide(hidden) {
    if (hidden === !!page.hidden) return;
    page.hidden = hidden;
    if (page.running) Module._fs_web_pause(hidden ? 1 : 0);
    if (!audio.ctx || page.over) return;
    if (hidden) {
      soundWasOn = audio.ctx.state === 'running';
      if (soundWasOn) audio.ctx.suspend();
    } else if (soundWasOn) {
      audio.ctx.resume();
    }
  }
  document.addEventListener('visibilitychange', function () {
    hide(document.visibilityState === 'hidden');
    if (document.visibilityState === 'hidden') page.storeFiles();
  });
  window.addEventListener('pagehide', function () { hide(true); });
  window.addEventListener('pageshow', function (e) { if (e.persisted) hide(document.visibilityState === 'hidden'); });

  // ---- The game left ("Leave the game?" answered yes): silence, a goodbye and a way back in ----
  page.ended = function () {
    page.running = false;
    page.over = true;
    for (const id of Array.from(audio.voices.keys())) page.soundStop(id);
    if (audio.ctx) audio.ctx.suspend();
    const bye = document.getElementById('bye');
    if (bye) bye.hidden = false;
    canvas.hidden = true;
    page.storeFiles();
    // The step of history the page kept for its back key goes: the next back leaves the page.
    if (history.state && history.state.fashionStreet) history.back();
  };
  const again = document.getElementById('again');
  if (again) again.addEventListener('click', function () { location.reload(); });

  // ---- A start that fails: the page says so in its own words, not a black screen ---------------
  Module['onAbort'] = function (what) {
    if (page.running || page.over) return;
    console.error('the game could not start: ' + what);
    page.abortedWith = String(what);
    if (window.fsTrouble) window.fsTrouble('The game could not be downloaded or started: check the connection and ' +
                                           'reload the page; if it stays, update the browser.');
  };

  // ---- Links -----------------------------------------------------------------------------
  page.openUrl = function (url) {
    page.lastUrl = url;
    window.open(url, '_blank', 'noopener,noreferrer');
  };

  // ---- The parents' area: progress saved as a download and read from a chosen file, and the
  // device's vibration where it has one (Android's browsers; a desktop's navigator.vibrate
  // exists and does nothing) --------------------------------------------------------------------
  page.download = function (name, text) {
    page.lastDownload = {name: name, text: text};
    const url = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  };
  page.chosenText = null;
  page.chooseFile = function () {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.onchange = function () {
      const file = input.files && input.files[0];
      if (!file) return;
      // What cannot be a progress file is refused by the game as damaged.
      if (file.size > 1048576) { page.chosenText = ''; page.wake(); return; }
      file.text().then(function (t) { page.chosenText = t; page.wake(); },
                       function () { page.chosenText = ''; page.wake(); });
    };
    input.click();
    return true;
  };
  page.canVibrate = function () {
    return typeof navigator.vibrate === 'function' && navigator.maxTouchPoints > 0 &&
           /Android/i.test(navigator.userAgent);
  };
  page.vibrate = function (milliseconds) {
    try { navigator.vibrate(milliseconds); } catch (e) { /* a page not yet touched may not */ }
  };

  // ---- Kept files: the preferences and the photos ---------------------------------------------
  // They live in a folder of the program's files, each file copied to the browser's storage
  // (IndexedDB) when it changes: the preferences (SQLite's file and its journal) in one
  // transaction, each photo in its own, so that a photo that does not fit never takes a
  // preference with it. A copy that fails is tried again later; nothing is written over storage
  // that was not read first, and only one tab of the game writes at a time.
  const keptFolder = '/prefs';
  // The database and store the page's first version kept the folder in: progress stored then is
  // read back now.
  const dbName = '/prefs', dbStore = 'FILE_DATA', dbVersion = 21;
  const keep = {
    db: null,
    read: false,          // the stored copy was read into the folder: writing is safe
    stored: new Map(),    // path -> { timestamp, size, bytes (small files) } as stored
    busy: new Set(),      // groups with a transaction under way
    again: false,         // a change came while one was under way
    tries: new Map(),     // group -> failed attempts in a row
    retry: 0,             // the timer of the next attempt
  };
  page.keep = keep;
  page.filesSaved = 0;
  const compared = 256 * 1024;  // files up to this size are compared byte by byte

  // A notice for the parent at the top of the page (the child needs none): `id` names it, so
  // that it is shown once and taken back when the trouble has gone.
  const notices = new Map();
  function notice(id, line) {
    if (notices.has(id)) return;
    console.error(line);
    const box = document.getElementById('notices');
    if (!box) return;
    const el = document.createElement('p');
    el.className = 'notice';
    el.textContent = line;
    el.addEventListener('click', function () { el.remove(); });
    box.appendChild(el);
    notices.set(id, el);
  }
  function unnotice(id) {
    const el = notices.get(id);
    if (el) el.remove();
    notices.delete(id);
  }
  page.notices = function () { return Array.from(notices.keys()); };

  // SQLite's journal goes with its file: one group, stored together.
  function groupOf(path) { return path.replace(/-(wal|shm|journal)$/, ''); }

  function files(dir, out) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const st = FS.stat(path);
      if (FS.isDir(st.mode)) files(path, out);
      else if (FS.isFile(st.mode)) out.set(path, { mode: st.mode, size: st.size, timestamp: st.mtime.getTime() });
    }
    return out;
  }

  function same(a, b) {
    if (a.length !== b.length) return false;
    for (let k = 0; k < a.length; ++k) if (a[k] !== b[k]) return false;
    return true;
  }

  // What differs between the folder and the stored copy, by group: [{ path, value }], value
  // null for a file removed.
  function changes() {
    const now = files(keptFolder, new Map());
    const out = new Map();
    const add = function (path, value) {
      const g = groupOf(path);
      if (!out.has(g)) out.set(g, []);
      out.get(g).push({ path: path, value: value });
    };
    for (const path of now.keys()) {
      const f = now.get(path);
      const s = keep.stored.get(path);
      let bytes = null;
      if (s && s.size === f.size && s.timestamp === f.timestamp) {
        if (!s.bytes) continue;
        // Two writes in one millisecond leave the time as it was.
        bytes = FS.readFile(path);
        if (same(bytes, s.bytes)) continue;
      }
      add(path, { timestamp: f.timestamp, mode: f.mode, contents: bytes || FS.readFile(path) });
    }
    for (const path of keep.stored.keys()) if (!now.has(path)) add(path, null);
    return out;
  }

  function describe(err) {
    if (!err) return 'the transaction was aborted';
    return (err.name ? err.name + ': ' : '') + (err.message || String(err));
  }

  function failed(group, err) {
    const tries = (keep.tries.get(group) || 0) + 1;
    keep.tries.set(group, tries);
    const what = group === keptFolder + '/preferences.db' ? 'the game\'s progress' : '\'' + group + '\'';
    const full = err && err.name === 'QuotaExceededError';
    console.error('Storage: ' + what + ' could not be stored (' + describe(err) + '), attempt ' + tries);
    // No room left will not pass by itself: the parent hears it at once; anything else after a few tries.
    if (full || tries >= 3) {
      notice('store ' + group, full
        ? 'This browser has no room left to keep ' + (what.startsWith('\'') ? 'a photo' : what) +
          ': free some of its site storage (or remove photos in the Gallery); it is tried again meanwhile.'
        : 'This browser does not keep ' + what + ' just now (' + describe(err) + '); it is tried again.');
    }
    if (!keep.retry) {
      keep.retry = setTimeout(function () { keep.retry = 0; storeFiles(); },
                              Math.min(30000, 1000 * Math.pow(2, Math.min(tries, 5))));
    }
  }

  function write(group, list) {
    keep.busy.add(group);
    let t;
    try {
      t = keep.db.transaction([dbStore], 'readwrite');
      const os = t.objectStore(dbStore);
      for (const c of list) {
        if (c.value) os.put(c.value, c.path);
        else os.delete(c.path);
      }
    } catch (e) {
      keep.busy.delete(group);
      if (t) try { t.abort(); } catch (ignored) { /* already ended */ }
      failed(group, e);
      return;
    }
    t.oncomplete = function () {
      keep.busy.delete(group);
      for (const c of list) {
        if (!c.value) { keep.stored.delete(c.path); continue; }
        const v = c.value;
        keep.stored.set(c.path, { timestamp: v.timestamp, size: v.contents.length,
                                  bytes: v.contents.length <= compared ? v.contents : null });
      }
      keep.tries.delete(group);
      unnotice('store ' + group);
      page.filesSaved++;
      if (keep.again) storeFiles();
    };
    // A failed request aborts its transaction: the abort says what went wrong, once.
    t.onerror = function (e) { e.preventDefault(); };
    t.onabort = function () {
      keep.busy.delete(group);
      failed(group, t.error);
    };
    // Asked to commit now: a page closed right after a write still stores it.
    if (t.commit) t.commit();
  }

  // Copies what changed to the browser's storage; called after every write, and when the page
  // is hidden or goes.
  function storeFiles() {
    keep.again = false;
    if (!keep.read || !keep.db) return;  // never over storage that was not read
    let all;
    try {
      all = changes();
    } catch (e) {
      console.error('Storage: the kept folder cannot be read: ' + describe(e));
      return;
    }
    for (const group of all.keys()) {
      if (keep.busy.has(group)) keep.again = true;
      else write(group, all.get(group));
    }
  }
  page.storeFiles = storeFiles;

  function openDb(done) {
    let req;
    try {
      req = indexedDB.open(dbName, dbVersion);
    } catch (e) {
      done(e);
      return;
    }
    req.onupgradeneeded = function () {
      const db = req.result;
      if (!db.objectStoreNames.contains(dbStore)) db.createObjectStore(dbStore).createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () { done(null, req.result); };
    req.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      done(req.error || new Error('the database did not open'));
    };
  }

  function parentsOf(path) {
    const parts = path.split('/').filter(Boolean);
    let at = '';
    for (let k = 0; k < parts.length - 1; ++k) {
      at += '/' + parts[k];
      if (!FS.analyzePath(at).exists) FS.mkdir(at);
    }
  }

  // Reads the stored copy into the folder; `done(err)`.
  function readStored(db, done) {
    const found = [];
    let t;
    try {
      t = db.transaction([dbStore], 'readonly');
      const cursor = t.objectStore(dbStore).openCursor();
      cursor.onsuccess = function () {
        const c = cursor.result;
        if (!c) return;
        found.push([c.key, c.value]);
        c.continue();
      };
    } catch (e) {
      done(e);
      return;
    }
    t.onerror = function (e) { e.preventDefault(); };
    t.onabort = function () { done(t.error || new Error('the read was aborted')); };
    t.oncomplete = function () {
      try {
        for (const entry of found) {
          const path = entry[0], v = entry[1];
          if (typeof path !== 'string' || !path.startsWith(keptFolder + '/') || !v) continue;
          if (!v.contents) {
            if (FS.isDir(v.mode) && !FS.analyzePath(path).exists) { parentsOf(path); FS.mkdir(path); }
            continue;
          }
          const bytes = v.contents instanceof Uint8Array ? v.contents : new Uint8Array(v.contents);
          parentsOf(path);
          FS.writeFile(path, bytes);
          FS.utime(path, v.timestamp, v.timestamp);
          keep.stored.set(path, { timestamp: FS.stat(path).mtime.getTime(), size: bytes.length,
                                  bytes: bytes.length <= compared ? bytes : null });
        }
      } catch (e) {
        done(e);
        return;
      }
      done(null);
    };
  }

  function load(done) {
    let attempt = 0;
    const tryOnce = function () {
      ++attempt;
      openDb(function (err, db) {
        const fail = function (e) {
          if (db) db.close();
          if (attempt < 3) { setTimeout(tryOnce, 200 * attempt); return; }
          // The game still plays; what it does is not kept, so that nothing stored is lost.
          notice('read', 'This browser\'s storage could not be read (' + describe(e) + '): the game plays, ' +
                 'but keeps nothing of this visit. Reload the page to try again.');
          done();
        };
        if (err) { fail(err); return; }
        readStored(db, function (e) {
          if (e) { keep.stored.clear(); fail(e); return; }
          keep.db = db;
          keep.read = true;
          // Another tab asking to upgrade the database: ours closes, the writes wait for a reload.
          db.onversionchange = function () { db.close(); keep.db = null; };
          done();
        });
      });
    };
    tryOnce();
  }

  // ---- One tab writes: the first to open the game owns the storage ---------------------------
  const ownerName = 'fashion-street-storage';
  const forever = new Promise(function () {});
  function elsewhere(shown) {
    const el = document.getElementById('elsewhere');
    if (el) el.hidden = !shown;
    if (shown) loaded();
    page.waiting = shown;
  }
  // `then` once this tab owns the storage: at once, or when the tab that owns it has gone.
  function own(then) {
    if (navigator.locks && navigator.locks.request) {
      const held = function () { elsewhere(false); then(); return forever; };
      // A lock that cannot be asked for (a sandboxed frame) leaves the tab to play on its own.
      const unlocked = function (e) {
        console.error('Storage: no lock for the storage (' + describe(e) + '); this tab writes as if alone');
        elsewhere(false);
        then();
      };
      navigator.locks.request(ownerName, { ifAvailable: true }, function (lock) {
        if (lock) return held();
        console.log('Storage: the game is open in another tab; this one waits');
        elsewhere(true);
        navigator.locks.request(ownerName, held).catch(unlocked);
        return null;
      }).catch(unlocked);
      return;
    }
    if (typeof BroadcastChannel !== 'function') { then(); return; }
    // Without locks (a page not served over https): the owner answers those that ask. Tabs that
    // ask at the same moment hear each other (one asking answers another's question with its own
    // number) and the lowest number takes the storage; the others ask again later, when the
    // owner answers them.
    const channel = new BroadcastChannel(ownerName);
    const me = Math.random();
    let mine = false, other = false, asking = false, beaten = false;
    // The words are those of the page's earlier builds ('who', 'mine', 'gone'), so that a tab of
    // one still hears a tab of the next; the number goes in a message of its own.
    channel.onmessage = function (e) {
      const m = e.data;
      if (m === 'who') {
        if (mine) channel.postMessage('mine');
        else if (asking) channel.postMessage({ asking: me });
      } else if (m && typeof m.asking === 'number') {
        if (asking && m.asking < me) beaten = true;
      } else if (m === 'mine' && !mine) {
        other = true;
        if (!asking) elsewhere(true);
      } else if (m === 'gone' && !mine && !asking) {
        setTimeout(ask, 50 + Math.random() * 150);
      }
    };
    const ask = function () {
      if (mine || asking) return;
      other = false;
      beaten = false;
      asking = true;
      channel.postMessage('who');
      channel.postMessage({ asking: me });
      setTimeout(function () {
        asking = false;
        if (other) {
          console.log('Storage: the game is open in another tab; this one waits');
          elsewhere(true);
          return;
        }
        // Another tab asked at the same moment with a lower number: it takes the storage, and
        // answers when this one asks again (or, gone meanwhile, leaves it to this one).
        if (beaten) {
          setTimeout(ask, 100 + Math.random() * 200);
          return;
        }
        mine = true;
        channel.postMessage('mine');
        elsewhere(false);
        then();
      }, 300);
    };
    window.addEventListener('pagehide', function () { if (mine) channel.postMessage('gone'); });
    ask();
  }

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    FS.mkdir(keptFolder);
    // The game's pictures folder: its photos ("Fashion Street" in it) are kept with the rest.
    ENV['XDG_PICTURES_DIR'] = keptFolder + '/pictures';
    addRunDependency('fs-prefs');
    own(function () { load(function () { removeRunDependency('fs-prefs'); }); });
  });

  // A tab closed or put away: what is not stored yet goes now.
  window.addEventListener('pagehide', storeFiles);

  // Asked at the first thing a child earns, so that the browser does not clear the progress to
  // make room; a refusal is the parent's to know, said once.
  let askedToKeep = false;
  page.earned = function () {
    if (askedToKeep || !navigator.storage || !navigator.storage.persist) return;
    askedToKeep = true;
    console.log('Storage: the browser is asked to keep the progress');
    const answered = function (granted) {
      page.persistent = granted;
      if (granted) console.log('Storage: the browser keeps the progress');
      else console.log('Storage: the browser did not promise to keep the progress: it may clear it when space ' +
                       'is short (Safari after seven days without a visit); adding the game to the home screen helps');
      // The parents' area says it, once.
      if (page.running) Module._fs_web_storage_kept(granted ? 1 : 0);
    };
    navigator.storage.persist().then(function (granted) { answered(!!granted); }, function () { answered(false); });
  };
  // The paths of the files in the browser's storage (for tests).
  page.storedPaths = function () {
    return new Promise(function (resolve, reject) {
      if (!keep.db) { resolve([]); return; }
      const keys = keep.db.transaction([dbStore], 'readonly').objectStore(dbStore).getAllKeys();
      keys.onsuccess = function () { resolve(keys.result); };
      keys.onerror = function () { reject(keys.error); };
    });
  };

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
  // The controls a press can reach now and the CSS pixels their pictures cover on the page.
  page.touchAreas = function () {
    const r = canvas.getBoundingClientRect(), sx = r.width / canvas.width, sy = r.height / canvas.height;
    return UTF8ToString(Module._fs_web_touch_areas()).split('\n').filter(Boolean).map(function (line) {
      const [path, rest] = line.split('\t');
      const [x, y, w, h] = rest.split(' ').map(Number);
      return { path: path, x: r.left + x * sx, y: r.top + y * sy, w: w * sx, h: h * sy };
    });
  };
  // What a press at a point of the page (CSS pixels) goes to: a control's path, "the banner", or "".
  page.touchAt = function (x, y) {
    const r = canvas.getBoundingClientRect();
    return UTF8ToString(Module._fs_web_touch_at((x - r.left) * canvas.width / r.width,
                                                (y - r.top) * canvas.height / r.height));
  };
  // True while the frames have stopped on a still picture with nothing due.
  page.asleep = function () { return !!Module._fs_web_asleep(); };
  // True once every write so far (preferences, photos) is in the browser's storage.
  page.filesStored = function () {
    return keep.read && !keep.again && keep.busy.size === 0 && changes().size === 0;
  };
})();
