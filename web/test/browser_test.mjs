// The browser version in a real headless Chromium, driven over the DevTools protocol: the page
// loads from a local server, the menu comes, Play is pressed, tiles are tapped until a triple
// clears and the sound plays, a link opens in a new tab, the page is reloaded and then the
// browser restarted on the same profile, and the progress is still there. Fails on a JavaScript
// error or a blank canvas; screenshots of each step go to --out.
//
// node --experimental-websocket web/test/browser_test.mjs --url URL --chromium BIN
//      --profile DIR --out DIR [--pidfile FILE] [--assets DIR] [--measure] [--shots DIR]
import fs from 'node:fs';
import path from 'node:path';
import { openPage, sleep, startChromium } from './chromium.mjs';
import { decodePng } from './png.mjs';

const args = {};
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (!a.startsWith('--')) continue;
  const next = process.argv[i + 1];
  if (next === undefined || next.startsWith('--')) args[a.slice(2)] = true;
  else args[a.slice(2)] = process.argv[++i];
}
const url = args.url, out = args.out || 'build/web-test';
fs.mkdirSync(out, { recursive: true });
const problems = [];
const figures = {};

// --- Chromium, started and stopped by this test (a restart keeps the profile) ----------------
let chromium = null;
const launch = async () => {
  chromium = await startChromium({ bin: args.chromium, profile: args.profile,
    log: path.join(out, 'chromium.log'), pidfile: args.pidfile });
};
const pages = async () =>
  (await (await fetch(`http://127.0.0.1:${chromium.port}/json/list`)).json()).filter((t) => t.type === 'page');

await launch();
let page = await openPage(chromium.port, problems);

const evaluate = (expression, userGesture = false) => page.evaluate(expression, userGesture);
// Waits until what the game saved so far is in IndexedDB: the game notices a save at the end
// of a frame, so two frames pass first.
async function savesSettled() {
  await evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  await until('the save copied to IndexedDB', () => evaluate('!Module.fruitstackSaving()'));
}
const state = () => page.state();
const query = (command) => page.query(command);

function fail(message) {
  throw new Error(message);
}

async function until(what, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (problems.length) fail(problems.join('\n'));
    const v = await test();
    if (v) return v;
    if (Date.now() > end) {
      let seen = '';
      try { seen = JSON.stringify(await query({ command: 'state' })).slice(0, 300); } catch (e) { seen = String(e); }
      fail('timed out waiting for ' + what + '; the game reports ' + seen);
    }
    await sleep(50);
  }
}

let shotCount = 0;
async function screenshot(name) {
  const r = await page.send('Page.captureScreenshot', { format: 'png' });
  const buf = Buffer.from(r.data, 'base64');
  const file = path.join(out, `${String(++shotCount).padStart(2, '0')}-${name}.png`);
  fs.writeFileSync(file, buf);
  return { file, png: decodePng(buf) };
}

// The canvas area of a screenshot must show a picture: many colours, not one flat fill.
async function expectPicture(name) {
  const shot = await screenshot(name);
  const rect = await evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height }; })()`);
  const { width, pixels } = shot.png;
  const colours = new Set();
  let lit = 0, total = 0;
  for (let y = Math.floor(rect.y); y < rect.y + rect.h; y += 3) {
    for (let x = Math.floor(rect.x); x < rect.x + rect.w; x += 3) {
      const o = (y * width + x) * 4;
      const r = pixels[o], g = pixels[o + 1], b = pixels[o + 2];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      if (r + g + b > 30) lit++;
      total++;
    }
  }
  if (rect.w < 10 || colours.size < 16 || lit < total / 10)
    fail(`the canvas looks blank in ${shot.file} (${colours.size} colours, ${lit}/${total} lit)`);
  return shot;
}

const click = (point) => page.click(point);

// A tap with a finger at a point of the game's screen.
async function touch(point) {
  const r = await evaluate(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, sx: r.width / c.width, sy: r.height / c.height }; })()`);
  const p = { x: r.x + point.x * r.sx, y: r.y + point.y * r.sy, id: 1 };
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  await sleep(60);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function pressButton(name, how = click) {
  const f = await until(`the button ${name}`, async () => {
    const r = await query({ command: 'find', name });
    return r && r.found && r.activeInHierarchy && r.interactable !== false ? r : null;
  });
  await how(f);
}

async function load() {
  const t0 = Date.now();
  await page.send('Page.navigate', { url });
  const firstFrame = await until('the first frame', () =>
    evaluate('window.Module && Module.fruitstackFirstFrameMs'), 20000);
  figures.loadingScreenMs = Math.round(firstFrame);
  await until('the menu', async () => (await state())?.scene === 'Menu', 30000);
  return Date.now() - t0;
}



// A screen where nothing moves (the skins page over the menu) draws next to nothing once its
// entrance is over, and what its frames copied to the canvas, piece by piece, is the picture a
// whole redraw gives.
async function stillScreen() {
  await pressButton('btnSkin');
  await until('the skins page', async () => (await query({ command: 'find', name: 'Shop2/btnClose' }))?.interactable, 10000);
  await sleep(1500);  // the rest of its entrance
  await evaluate(`window.testPieces = ${canvasPixels}, 0`);
  const rate = await drawnPerSecond(3);
  figures.stillScreenFramesPerSecond = +rate.toFixed(1);
  if (!(rate >= 0 && rate < 5)) fail(`the still skins page draws ${rate.toFixed(1)} frames a second`);
  await evaluate('Module._fruitstack_redraw()');
  await evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  const { differ, total } = await evaluate(`(() => { const whole = ${canvasPixels}, pieces = window.testPieces;
    if (pieces.length !== whole.length) return { differ: -1, total: whole.length };
    let differ = 0;
    for (let i = 0; i < whole.length; i++) if (pieces[i] !== whole[i]) differ++;
    return { differ, total: whole.length }; })()`);
  figures.stillScreenPixelsOffWholeRedraw = differ;
  if (differ) fail(`the canvas after its frames differs from a whole redraw in ${differ} of ${total} pixels`);
  await pressButton('Shop2/btnClose');
  await until('the skins page gone', async () => !(await query({ command: 'find', name: 'Shop2' }))?.activeInHierarchy, 10000);
  await sleep(500);
}
// An expression for the canvas's own pixels (RGBA words), read back from its 2D context.
const canvasPixels = `(() => { const c = document.getElementById('canvas');
  return new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer); })()`;

// A hidden tab stops the game: its clock stands still while the tab is away and carries on
// from there when it comes back, and the sound stops meanwhile.
async function hiddenTab() {
  const before = (await state()).time;
  const other = await hideTab();
  await sleep(300);
  const held = await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  const t0 = (await state()).time;
  await sleep(2000);
  const t1 = (await state()).time;
  await showTab(other);
  await sleep(500);
  const after = (await state()).time;
  figures.hiddenTab = { sound: held, gameSecondsWhileHidden: +(t1 - t0).toFixed(3), gameSecondsAround: +(after - before).toFixed(3) };
  if (t1 !== t0) fail(`the game's clock ran ${(t1 - t0).toFixed(3)} s while the tab was hidden`);
  if (held === 'running') fail('the sound kept running in a hidden tab');
  if (!(after - before < 2)) fail(`the game's clock jumped by ${(after - before).toFixed(2)} s over a 2 s absence`);
  if (!(after > t1)) fail('the game did not carry on when the tab came back');
  const sound = await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  if (sound !== 'running') fail('the sound did not come back with the tab (' + sound + ')');
}

// A phone in Chromium's device emulation: 390×844 CSS pixels at 3× density, touch events only,
// a notch at the top and a home bar at the bottom. The canvas fills the screen at its full
// density, the safe area reaches the game, fingers press buttons and play tiles, and a pinch
// does not zoom the page.
async function phone() {
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  await page.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await load();
  const c = await evaluate(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width, ph: c.height, scale: visualViewport.scale }; })()`);
  figures.phone = { canvas: `${c.w}x${c.h} CSS px at ${c.x},${c.y}; ${c.pw}x${c.ph} pixels` };
  if (c.x !== 0 || c.y !== 0 || c.w !== 390 || c.h !== 844 || c.pw !== 1170 || c.ph !== 2532)
    fail('the canvas does not fill the phone at 3 pixels a CSS pixel: ' + JSON.stringify(c));
  // The menu's safe-area panel lies between the notch and the home bar.
  const safe = await query({ command: 'find', name: 'SafeArea' });
  const top = insets.top * 3, bottom = 2532 - insets.bottom * 3;
  figures.phone.safeAreaCentre = [safe.x, safe.y];
  if (!safe.found || Math.abs(safe.y - (top + bottom) / 2) > 2 || Math.abs(safe.x - 585) > 2)
    fail(`the game's safe area is not the page's: its centre is at ${safe.x},${safe.y}, the insets put it at 585,${(top + bottom) / 2}`);
  // Two fingers spread apart over the game: the page keeps its scale.
  const pinch = async (spread) => {
    const points = (d) => [{ x: 195 - d, y: 420, id: 1 }, { x: 195 + d, y: 420, id: 2 }];
    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(30) });
    for (let d = 30; d <= spread; d += 15) {
      await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(d) });
      await sleep(16);
    }
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  await pinch(150);
  await sleep(300);
  const scale = await evaluate('visualViewport.scale');
  figures.phone.scaleAfterPinch = scale;
  if (scale !== 1) fail('a two-finger pinch zoomed the page to ' + scale);
  if ((await state())?.scene !== 'Menu') fail('the pinch took the game off its menu');
  await pressButton('btnPlay', touch);
  await until('play after a touch on Play', async () => {
    const s = await state();
    return s && s.scene === 'Play' && s.gameState === 'PLAYING' && s.board && s.board.tiles.length;
  });
  await sleep(1500);  // the board's entry
  let moved = false;
  const refused = new Set();
  for (let tries = 0; tries < 6 && !moved; tries++) {
    const tile = pickTile(await state(), refused);
    if (!tile) break;
    refused.add(tile.name);
    await touch(await query({ command: 'find', name: tile.name }));
    for (let i = 0; i < 20 && !moved; i++) {
      await sleep(50);
      moved = !(await state()).board.tiles.some((t) => t.name === tile.name && t.state === 'FLOOR');
    }
  }
  if (!moved) fail('a finger on a free tile did not play it');
  await expectPicture('phone-390x844-dpr3');
  await page.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
}

// One tile to tap: a free one of a kind already in the tray, else of the kind with the most
// free tiles. Guided tiles (the first level's hand guide) come first when there are any.
function pickTile(s, refused) {
  const free = s.board.tiles.filter((t) => t.touchable && t.state === 'FLOOR' && !refused.has(t.name));
  if (!free.length) return null;
  const inTray = {};
  for (const t of s.board.tray) inTray[t.kind] = (inTray[t.kind] || 0) + 1;
  const freeOf = {};
  for (const t of free) freeOf[t.kind] = (freeOf[t.kind] || 0) + 1;
  const score = (t) => (inTray[t.kind] || 0) * 10 + freeOf[t.kind];
  return free.sort((a, b) => score(b) - score(a))[0];
}

// --- CPU: what the whole browser costs per second of wall time on each screen ------------------
// Chromium's process tree (the browser, its GPU, renderer and utility processes): the sum of
// their user and system time, read from /proc, over a stretch of wall time.
function treeCpuSeconds(byKind = null) {
  const tick = 100;  // USER_HZ on Linux
  const parent = new Map(), cpu = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    let text;
    try { text = fs.readFileSync(`/proc/${d}/stat`, 'utf8'); } catch (e) { continue; }
    const f = text.slice(text.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(d), Number(f[1]));
    cpu.set(Number(d), (Number(f[11]) + Number(f[12])) / tick);
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === chromium.pid) {
        total += seconds;
        if (byKind) {
          let kind = 'browser';
          try { kind = /--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'))?.[1] || 'browser'; } catch (e) { /* gone */ }
          byKind[kind] = (byKind[kind] || 0) + seconds;
        }
        break;
      }
      if (!parent.has(p)) break;
    }
  }
  return total;
}
// Also counts the frames the game drew and the canvas pixels it put (2D canvas) meanwhile.
let lastDrawn = '';
async function cpuOver(seconds, during = null) {
  const counts = `(() => { const s = Module.fruitstackCanvas; const c = s && s.ctx;
    if (c && !c.counted) { const put = c.putImageData.bind(c); c.counted = true; c.pixels = 0;
      c.putImageData = (img, x, y, dx, dy, w, h) => { c.pixels += w * h; put(img, x, y, dx, dy, w, h); }; }
    return { frames: Module.fruitstackDrawnFrames ? Module.fruitstackDrawnFrames() : 0, pixels: c ? c.pixels : 0 }; })()`;
  const d0 = await evaluate(counts);
  const k0 = {}, k1 = {};
  const c0 = treeCpuSeconds(k0), t0 = performance.now();
  if (during) await during(seconds); else await sleep(seconds * 1000);
  const c1 = treeCpuSeconds(k1), t1 = performance.now();
  const d1 = await evaluate(counts);
  const wall = (t1 - t0) / 1000;
  const kinds = Object.keys(k1).map((k) => `${k} ${((k1[k] - (k0[k] || 0)) / wall).toFixed(3)}`).join(', ');
  const ft = await evaluate('Module.fruitstackFrameTimes(false)');
  lastDrawn = `${ft.asleep ? 'asleep, ' : ''}${((d1.frames - d0.frames) / wall).toFixed(1)} frames/s, ${Math.round((d1.pixels - d0.pixels) / wall / 1000)} kpixels/s; ${kinds}`;
  return (c1 - c0) / wall;
}
// Frames the game drew (presented) per second over a stretch of wall time.
async function drawnPerSecond(seconds) {
  if (!(await evaluate('typeof Module.fruitstackDrawnFrames === "function"'))) return -1;
  const a = await evaluate('Module.fruitstackDrawnFrames()');
  const t0 = performance.now();
  await sleep(seconds * 1000);
  return (await evaluate('Module.fruitstackDrawnFrames()') - a) / ((performance.now() - t0) / 1000);
}
// A tab of the page hidden behind another, then shown again.
async function hideTab() {
  const r = await page.send('Target.createTarget', { url: 'about:blank', background: false });
  await until('the tab hidden', () => evaluate('document.visibilityState === "hidden"'), 5000);
  return r.targetId;
}
async function showTab(other) {
  await fetch(`http://127.0.0.1:${chromium.port}/json/close/${other}`);
  await page.send('Page.bringToFront');
  await until('the tab shown', () => evaluate('document.visibilityState === "visible"'), 5000);
}

async function measureCpu(rounds, renderers, seconds, level) {
  const rows = {};
  const add = (key, v) => {
    (rows[key] = rows[key] || []).push(v);
    console.log(`  ${key}: ${v.toFixed(3)} (${lastDrawn})`);
  };
  for (let round = 0; round < rounds; round++) {
    for (const renderer of renderers) {
      await page.send('Page.navigate', { url: url + (renderer ? '?renderer=' + renderer : '') });
      await until('the menu', async () => (await state())?.scene === 'Menu', 30000);
      // The level the desktop's measurement plays (tools/window_cpu.py).
      if ((await state()).config.currLevel !== level) {
        await query({ command: 'setpref', key: 'CURR_LEVEL', int: level });
        await savesSettled();
        await page.send('Page.navigate', { url: url + (renderer ? '?renderer=' + renderer : '') });
        await until('the menu', async () => (await state())?.scene === 'Menu', 30000);
      }
      await until('the play button', async () => (await query({ command: 'find', name: 'btnPlay' }))?.interactable, 10000);
      await sleep(2000);
      add(`${renderer}: menu left alone`, await cpuOver(seconds));
      await pressButton('btnSkin');
      await sleep(3000);  // its entrance
      // For some seconds after the last frames Chromium's GPU process keeps working (0.1-0.2
      // CPU-s per s with nothing drawn); that stretch and the settled screen after it.
      add(`${renderer}: still screen (skins page), its first seconds`, await cpuOver(seconds));
      await sleep(2000);
      add(`${renderer}: still screen (skins page)`, await cpuOver(seconds));
      add(`${renderer}: skins page frames drawn per s`, await drawnPerSecond(3));
      const other = await hideTab();
      await sleep(1000);
      add(`${renderer}: tab hidden`, await cpuOver(seconds));
      await showTab(other);
      await pressButton('Shop2/btnClose');
      await sleep(1000);
      await pressButton('btnPlay');
      await until('play', async () => (await state())?.gameState === 'PLAYING');
      await sleep(4000);
      add(`${renderer}: board left alone`, await cpuOver(seconds));
      const refused = new Set();
      add(`${renderer}: board tapped twice a second`, await cpuOver(seconds, async (s) => {
        const end = performance.now() + s * 1000;
        while (performance.now() < end) {
          const next = performance.now() + 500;
          const b = await state();
          const tile = b?.board && pickTile(b, refused);
          if (tile) {
            const f = await query({ command: 'find', name: tile.name });
            if (f.found) await click(f);
            refused.add(tile.name);
          }
          await sleep(Math.max(0, next - performance.now()));
        }
      }));
    }
  }
  const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
  for (const [k, v] of Object.entries(rows))
    console.log(`${k}: median ${median(v).toFixed(3)} (runs ${v.map((x) => x.toFixed(3)).join(', ')})`);
}

if (args.cpu) {
  try {
    const renderers = String(args.renderers || '').split(',');
    await measureCpu(Number(args.cpu) || 3, renderers, Number(args.seconds) || 10, Number(args.level) || 7);
    if (problems.length) fail(problems.join('\n'));
  } catch (e) {
    console.error('browser-test: FAILED: ' + e.message);
    page.close();
    await chromium.end();
    process.exit(1);
  }
  page.close();
  await chromium.end();
  process.exit(0);
}

try {
  // --- first visit: a fresh player ---------------------------------------------------------
  await load();
  const menu = await expectPicture('menu');
  // The game draws in software and copies what changed onto a 2D canvas.
  figures.canvas = await evaluate(`(() => { const s = Module.fruitstackCanvas;
    return s && s.ctx && s.canvas === document.getElementById('canvas') ? '2d' : 'none'; })()`);
  if (figures.canvas !== '2d') fail('the game does not draw on the page\'s canvas through a 2D context');
  await stillScreen();
  figures.audioBeforeTap = await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  if (args.shots) fs.copyFileSync(menu.file, path.join(args.shots, 'web-menu.png'));
  // What the game's sound really puts out: the loudest sample SDL hands to Web Audio.
  await evaluate(`(() => {
    const node = Module.SDL2.audio.scriptProcessorNode, feed = node.onaudioprocess;
    Module.testLoudest = 0;
    node.onaudioprocess = (e) => {
      feed(e);
      for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) {
        for (const v of e.outputBuffer.getChannelData(c)) Module.testLoudest = Math.max(Module.testLoudest, Math.abs(v));
      }
    };
  })()`);
  const before = (await query({ command: 'prefs' })).prefs;
  const firstConfig = (await state()).config;  // a new player's
  await pressButton('btnPlay');
  await until('play', async () => {
    const s = await state();
    return s && s.scene === 'Play' && s.gameState === 'PLAYING' && s.board && s.board.tiles.length;
  });
  await sleep(1500);  // the board's entry
  const start = await state();
  const tilesAtStart = start.board.tiles.length;

  // Tap until a triple clears: three tiles leave the board and none of them stays in the tray.
  let cleared = false;
  const refused = new Set();
  for (let taps = 0; taps < 40 && !cleared; taps++) {
    const s = await state();
    const tile = pickTile(s, refused);
    if (!tile) fail('no free tile to tap');
    const f = await query({ command: 'find', name: tile.name });
    if (!f.found) fail('tile ' + tile.name + ' is not found');
    await click(f);
    const moved = await (async () => {
      for (let i = 0; i < 40; i++) {
        await sleep(50);
        const n = await state();
        if (!n.board.tiles.some((t) => t.name === tile.name && t.state === 'FLOOR')) return n;
      }
      return null;
    })();
    if (!moved) { refused.add(tile.name); continue; }  // the guide holds this tile back
    await sleep(700);  // the flight into the tray and a match's clearing
    const n = await state();
    const gone = tilesAtStart - n.board.tiles.length;
    cleared = gone >= 3 && gone > n.board.tray.length;
  }
  if (!cleared) fail('no triple cleared after 40 taps');
  // Sound: the browser holds it until the first tap, which the taps above were.
  const audio = await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  if (audio !== 'running') fail('the sound is not running after the first taps (' + audio + ')');
  if (figures.audioBeforeTap !== 'suspended' && figures.audioBeforeTap !== 'running')
    fail('no sound device in the page before the first tap (' + figures.audioBeforeTap + ')');
  // The taps' effects (and the music) were decoded and mixed: the output is not silence.
  figures.loudestSample = +(await evaluate('Module.testLoudest')).toFixed(3);
  const played = (await query({ command: 'sounds' })).sounds;
  if (!played.includes('block_click')) fail('the taps played no block_click: ' + JSON.stringify(played));
  if (!(figures.loudestSample > 0.01))
    fail('the game put out silence after the taps (loudest sample ' + figures.loudestSample + ')');
  const inPlay = await expectPicture('level');
  if (args.shots) fs.copyFileSync(inPlay.file, path.join(args.shots, 'web-level.png'));

  // What the game has saved by now must come back after a reload.
  await savesSettled();
  const saved = (await query({ command: 'prefs' })).prefs;
  const configBefore = (await state()).config;
  const changed = Object.keys(saved).filter((k) => JSON.stringify(saved[k]) !== JSON.stringify(before[k]));
  if (!Object.keys(saved).length) fail('the game saved nothing while playing');

  // The browser's back button goes to the game as Escape, and the page stays.
  await evaluate('history.back()');
  await until('the back button handed to the game', () => evaluate('Module.fruitstackBackPresses === 1'), 5000);
  await sleep(300);
  if ((await state())?.scene !== 'Play') fail('the back button left the game');

  // --- a link: opened in a new tab, the game stays in its own ------------------------------
  // Through the game's own opener (what the rating popup's like button calls), with the user
  // activation a tap gives; refused kinds of address open nothing.
  const linkUrl = new URL('link-check', url).href;
  const known = new Set((await pages()).map((t) => t.id));
  if (!(await evaluate(`Module.fruitstackOpenUrl(${JSON.stringify(linkUrl)})`, true)))
    fail('the game refused to open ' + linkUrl);
  const tab = await until('the link in a new tab', async () =>
    (await pages()).find((t) => !known.has(t.id) && t.url === linkUrl), 5000);
  await fetch(`http://127.0.0.1:${chromium.port}/json/close/${tab.id}`);
  await page.send('Page.bringToFront');
  for (const refusedUrl of ['javascript:alert(1)', 'file:///etc/passwd', '']) {
    if (await evaluate(`Module.fruitstackOpenUrl(${JSON.stringify(refusedUrl)})`, true))
      fail(`the game opened ${JSON.stringify(refusedUrl)}`);
  }
  await sleep(500);
  const extra = (await pages()).filter((t) => !known.has(t.id) && t.id !== tab.id);
  if (extra.length) fail('a refused link opened a tab: ' + extra.map((t) => t.url).join(', '));
  await sleep(300);
  const afterLink = await state();
  if (afterLink?.scene !== 'Play') fail('the game left its page for the link: ' + JSON.stringify(afterLink));
  figures.linkTab = tab.url;

  // --- second visit: the same browser profile ----------------------------------------------
  await load();
  await expectPicture('menu-after-reload');
  const again = (await query({ command: 'prefs' })).prefs;
  const lost = Object.keys(saved).filter((k) => JSON.stringify(again[k]) !== JSON.stringify(saved[k]));
  if (lost.length) fail('after the reload these saved values differ: ' + lost.join(', '));
  // And the game reads them back: the piggy bank the triple filled, the level reached.
  const configAfter = (await state()).config;
  for (const k of ['currPiggyBankCoin', 'currCoin', 'currLevel']) {
    if (configAfter[k] !== configBefore[k])
      fail(`after the reload ${k} is ${configAfter[k]}, was ${configBefore[k]}`);
  }
  if (!(configBefore.currPiggyBankCoin > 0)) fail('the triple put nothing in the piggy bank');
  figures.savedKeys = Object.keys(saved).length;
  figures.changedByPlay = changed;

  // --- third visit: the browser closed and started again on the same profile ---------------
  await savesSettled();
  page.close();
  await chromium.close();
  await launch();
  page = await openPage(chromium.port, problems);
  await load();
  await expectPicture('menu-after-restart');
  const kept = (await query({ command: 'prefs' })).prefs;
  const lostOnRestart = Object.keys(saved).filter((k) => JSON.stringify(kept[k]) !== JSON.stringify(saved[k]));
  if (lostOnRestart.length) fail('after a browser restart these saved values differ: ' + lostOnRestart.join(', '));
  const configRestarted = (await state()).config;
  for (const k of ['currPiggyBankCoin', 'currCoin', 'currLevel']) {
    if (configRestarted[k] !== configBefore[k])
      fail(`after a browser restart ${k} is ${configRestarted[k]}, was ${configBefore[k]}`);
  }

  // --- a damaged store in the browser: moved aside, the game starts afresh ----------------
  await evaluate(`(() => {
    for (const f of Module.FS.readdir('/saves')) {
      if (f.startsWith('prefs.sqlite')) Module.FS.writeFile('/saves/' + f, 'not a database ' + f);
    }
    Module.fruitstackSavesChanged();
  })()`);
  await savesSettled();
  await load();
  await expectPicture('menu-after-damage');
  const fresh = (await state()).config;
  if (fresh.currPiggyBankCoin !== firstConfig.currPiggyBankCoin || fresh.currCoin !== firstConfig.currCoin)
    fail('a damaged store did not start the game afresh: ' + JSON.stringify(fresh));
  const files = await evaluate("Module.FS.readdir('/saves')");
  if (!files.some((f) => f.startsWith('prefs.sqlite.damaged-')))
    fail('the damaged store was not kept aside: ' + files.join(', '));

  // A finger works as the mouse does: Play pressed by touch.
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await pressButton('btnPlay', touch);
  await until('play after a touch on Play', async () => (await state())?.scene === 'Play', 10000);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });

  // --- the canvas fitted to another page: letterboxed 9:16, drawn at the pixel density ---------
  await page.send('Emulation.setDeviceMetricsOverride',
    { width: 700, height: 900, deviceScaleFactor: 2, mobile: false });
  let last = null;
  const fit = await until('the canvas fitted to the new page', async () => {
    const f = await evaluate(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width, ph: c.height }; })()`);
    last = f;
    return Math.abs(f.pw - f.w * 2) <= 2 && Math.abs(f.ph - f.h * 2) <= 2 ? f : null;
  }, 5000).catch((e) => fail(e.message + '; the canvas: ' + JSON.stringify(last)));
  if (Math.abs(fit.h - 900) > 1 || Math.abs(fit.w - 900 * 9 / 16) > 1 || Math.abs(fit.x - (700 - fit.w) / 2) > 1)
    fail('the canvas is not the centred 9:16 box of a 700x900 page: ' + JSON.stringify(fit));
  await sleep(1500);
  const screen = (await state());
  await expectPicture('fitted-700x900-dpr2');
  await page.send('Emulation.setDeviceMetricsOverride',
    { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  figures.fitted = `${fit.w}x${fit.h} CSS px at ${fit.x},${fit.y}; ${fit.pw}x${fit.ph} pixels; scene ${screen.scene}`;

  // --- a shared level: a #level= link plays it at once, a new player's store set aside, and
  // its Edit button opens it in the editor with the player's store as it was ------------------
  {
    const sharedCode = 'FS1BAsMAQXIAQCsAgACAAADAQUD_394eAMBBAI_HjfAXQ';  // level 2: 21 tiles, 2 floors
    await savesSettled();
    const storeBefore = (await query({ command: 'prefs' })).prefs;
    // Only the fragment changes: the page starts the game again with the link's level.
    await evaluate('window.beforeSharedLink = true');
    await page.send('Page.navigate', { url: url.split('#')[0] + '#level=' + sharedCode });
    await until('the page started again', () => evaluate('window.beforeSharedLink === undefined'), 10000);
    await until('the shared level in play', async () => {
      const s = await state();
      return s && s.scene === 'Play' && s.gameState === 'PLAYING' && s.board && s.board.tiles.length;
    });
    await sleep(1500);  // the board's entry
    const inside = await state();
    if (inside.board.tiles.length !== 21) fail('the shared level has ' + inside.board.tiles.length + ' tiles, not 21');
    if ((await query({ command: 'find', name: 'txtLevel' })).text !== 'Playtest') fail('the shared level is not played as a test');
    let triple = false;
    for (let taps = 0; taps < 30 && !triple; taps++) {
      const tile = pickTile(await state(), new Set());
      if (!tile) fail('the shared level has no free tile to tap');
      await click(await query({ command: 'find', name: tile.name }));
      await sleep(900);  // the flight and a match's clearing
      const n = await state();
      triple = 21 - n.board.tiles.length - n.board.tray.length >= 3;
    }
    if (!triple) fail('no triple cleared on the shared level after 30 taps');
    const shared = await expectPicture('shared-level');
    if (args.shots) fs.copyFileSync(shared.file, path.join(args.shots, 'web-shared-level.png'));
    await pressButton('btnEdit');
    await until('the editor', async () => (await state())?.scene === 'Editor', 10000);
    await sleep(800);
    const tiles = (await query({ command: 'find', name: 'txtTiles' })).text;
    if (!/\b21\b/.test(tiles || '')) fail('the editor does not hold the shared level: ' + tiles);
    const editor = await expectPicture('shared-level-editor');
    if (args.shots) fs.copyFileSync(editor.file, path.join(args.shots, 'web-editor.png'));
    const storeAfter = (await query({ command: 'prefs' })).prefs;
    const differ = Object.keys(storeBefore).filter((k) => JSON.stringify(storeAfter[k]) !== JSON.stringify(storeBefore[k]));
    if (differ.length) fail('the shared level changed the player\'s store: ' + differ.join(', '));
    figures.sharedLevel = 'played a triple, opened in the editor';
  }

  await hiddenTab();
  await phone();

  // --- optional figures: the busiest level's frames ----------------------------------------
  if (args.measure && args.assets) {
    let busiest = 1, most = 0;
    for (const f of fs.readdirSync(path.join(args.assets, 'NewLevel'))) {
      const m = /^Level(\d+)\.json$/.exec(f);
      if (!m) continue;
      const level = JSON.parse(fs.readFileSync(path.join(args.assets, 'NewLevel', f), 'utf8'));
      const cells = (level.floors || []).reduce((n, fl) =>
        n + (fl.rows || []).join('').replace(/[ .]/g, '').length, 0);
      if (cells > most) { most = cells; busiest = Number(m[1]); }
    }
    const set = await query({ command: 'setpref', key: 'CURR_LEVEL', int: busiest });
    if (!set.ok) fail('setpref: ' + set.error);
    await savesSettled();
    await load();
    await evaluate('Module.fruitstackFrameTimes(true)');
    await sleep(3000);
    const m = await evaluate('Module.fruitstackFrameTimes(false)');
    figures.menuFramesPerSecond = Math.round(m.frames / m.seconds);
    await pressButton('btnPlay');
    await until('play', async () => (await state())?.gameState === 'PLAYING');
    if ((await state()).level !== busiest) fail('level ' + busiest + ' did not start');
    await sleep(2500);
    await evaluate('Module.fruitstackFrameTimes(true)');
    await sleep(5000);
    const t = await evaluate('Module.fruitstackFrameTimes(false)');
    figures.busiestLevel = busiest;
    figures.busiestCells = most;
    figures.frameMedianMs = t.median;
    figures.frameP95Ms = t.p95;
    figures.framesPerSecond = Math.round(t.frames / t.seconds);
    figures.stepsPerFrame = +(t.steps / t.frames).toFixed(2);
    await screenshot('busiest-level');
  }
  if (problems.length) fail(problems.join('\n'));
  console.log('browser-test: ok ' + JSON.stringify(figures));
  page.close();
  await chromium.end();
  process.exit(0);
} catch (e) {
  try { await screenshot('failure'); } catch (_) { /* the page is gone */ }
  console.error('browser-test: FAILED: ' + e.message);
  page.close();
  await chromium.end();
  process.exit(1);
}
