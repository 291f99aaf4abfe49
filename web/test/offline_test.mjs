// The installed game without a network, in a real headless Chromium on a fresh profile: the
// first visit loads the page from a local server (each file downloaded once, the service worker
// keeping them), the server is stopped, the page is reloaded and the game starts and plays a
// triple. Then a new build is published (a copy of the build with a changed page, its worker
// stamped again): the next visit installs it whole and the one after runs it. Prints the start-up figures of both visits: from navigation to the page's own loading
// picture, to the game's first frame, to the menu's Play button taking a press and to a board
// in play (and when each file had arrived).
//
// node --experimental-websocket web/test/offline_test.mjs --dir BUILD --chromium BIN --out DIR
//      [--pidfile FILE]
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, playTriple, sleep, startChromium } from './chromium.mjs';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.dir || !args.chromium || !args.out) {
  console.error('usage: offline_test.mjs --dir BUILD --chromium BIN --out DIR [--pidfile FILE]');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
fs.mkdirSync(args.out, { recursive: true });
const problems = [];
const figures = {};

// --- the local server, started and stopped here; its request log tells what was sent ------
const serverLog = path.join(args.out, 'offline-server.log');
let server = null;
// Serves `site` on `port` (a free one when not given); the log starts afresh.
async function startServer(site, port) {
  port = port || await new Promise((ok) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const p = s.address().port;
      s.close(() => ok(p));
    });
  });
  const log = fs.openSync(serverLog, 'w');
  server = spawn('python3', [path.join(root, 'scripts/web/serve.py'), '--dir', site, '--port', String(port)],
    { stdio: ['ignore', log, log], env: { ...process.env, SERVE_WEB_QUIET: '0' } });
  fs.closeSync(log);
  server.exited = new Promise((r) => server.once('exit', r));
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(url, { method: 'HEAD' })).ok) return url;
    } catch (e) { /* not listening yet */ }
    await sleep(50);
  }
  throw new Error('the local server did not start (' + serverLog + ')');
}
async function stopServer() {
  server.kill();
  await server.exited;
  server = null;
}
process.on('exit', () => { if (server) server.kill('SIGKILL'); });

// The requests the server answered with a body ("200") and with "not modified" ("304").
function served() {
  const counts = {};
  for (const m of fs.readFileSync(serverLog, 'utf8').matchAll(/"GET (\S+) HTTP\/[\d.]+" (\d+)/g)) {
    const p = m[1].replace(/\?.*/, '');
    counts[p] = counts[p] || { 200: 0, 304: 0 };
    counts[p][m[2]] = (counts[p][m[2]] || 0) + 1;
  }
  return counts;
}

// One visit: navigation, the page's loading picture, the downloads, the game's first frame (its
// loading scene), the menu scene, its Play button taking a press, Play pressed and the board in
// play. Times in ms after the navigation began, as the page's clock tells them.
async function visit(page, how) {
  await how();
  let menuScene = null;
  const menu = await page.until('Play on the menu', async () => {
    const r = await page.evaluate(`(() => {
      if (!window.Module || Module.fruitstackFirstFrameMs === undefined) return null;
      const at = performance.now();
      const scene = Module.fruitstackQuery({ command: 'state' }).state.scene;
      const f = Module.fruitstackQuery({ command: 'find', name: 'btnPlay' });
      return { scene, at, f: f.found && f.activeInHierarchy && f.interactable !== false ? f : null };
    })()`);
    if (r && r.scene === 'Menu' && menuScene === null) menuScene = r.at;
    return r && r.f ? r : null;
  }, 30000);
  const t = await page.evaluate(`(() => {
    const p = performance.getEntriesByName('first-paint')[0];
    const files = {};
    for (const e of performance.getEntriesByType('resource')) {
      const name = new URL(e.name).pathname.replace(/^.*\\//, '');
      if (/^fruitstack\\./.test(name)) files[name] = Math.round(e.responseEnd);
    }
    return { document: Math.round(performance.getEntriesByType('navigation')[0].responseEnd),
      picture: p ? Math.round(p.startTime) : null, loadStart: Math.round(window.fruitstackLoadStart),
      files, firstFrame: Math.round(Module.fruitstackFirstFrameMs) };
  })()`);
  await page.click(menu.f);
  const board = await page.until('a board in play', () => page.evaluate(`(() => {
    const s = Module.fruitstackQuery({ command: 'state' }).state;
    return s.scene === 'Play' && s.gameState === 'PLAYING' && s.board && s.board.tiles.length ?
      performance.now() : null;
  })()`), 30000);
  return { ...t, menuScene: Math.round(menuScene), menuPressable: Math.round(menu.at), board: Math.round(board) };
}

// What a phone installs: the manifest as the browser reads it, and its icons at their sizes.
async function checkInstallable(page) {
  const m = await page.send('Page.getAppManifest', {});
  if (m.errors.length) fail('the manifest has errors: ' + JSON.stringify(m.errors));
  const data = JSON.parse(m.data);
  for (const [key, want] of [['display', 'fullscreen'], ['orientation', 'portrait'], ['start_url', './']])
    if (data[key] !== want) fail(`the manifest's ${key} is ${data[key]}, not ${want}`);
  if (!/^#[0-9a-f]{6}$/i.test(data.theme_color)) fail('the manifest has no theme colour');
  const sizeOf = (file) => {
    const b = fs.readFileSync(path.join(site, file));
    if (b.toString('hex', 0, 8) !== '89504e470d0a1a0a') fail(file + ' is not a PNG');
    return `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}`;
  };
  const icons = data.icons.map((i) => `${i.src} ${i.sizes} ${i.purpose}`);
  for (const want of ['icon-192.png 192x192 any', 'icon-512.png 512x512 any', 'icon-maskable-512.png 512x512 maskable'])
    if (!icons.includes(want)) fail(`the manifest lacks the icon ${want}: ${icons.join(', ')}`);
  for (const i of data.icons) if (sizeOf(i.src) !== i.sizes) fail(`${i.src} is ${sizeOf(i.src)}, not ${i.sizes}`);
  const touch = await page.evaluate("document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href')");
  if (!touch || sizeOf(touch) !== '180x180') fail('no 180x180 apple-touch-icon: ' + touch);
  return icons.length + 1;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fruitstack-offline.'));
const site = path.join(profile, 'site');  // a copy of the build, to publish a new one over it
fs.cpSync(args.dir, site, { recursive: true });
let chromium = null, page = null;
try {
  const url = await startServer(site);
  chromium = await startChromium({ bin: args.chromium, profile, log: path.join(args.out, 'offline-chromium.log'),
    pidfile: args.pidfile });
  page = await openPage(chromium.port, problems);

  // --- first visit, online: the worker fills its cache and the game starts from it ---------
  figures.firstVisit = await visit(page, () => page.send('Page.navigate', { url }));
  const worker = await page.until('the service worker in charge of the page', () => page.evaluate(`(async () => {
    const c = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!c) return null;
    const names = (await caches.keys()).filter((n) => n.startsWith('fruitstack-'));
    const files = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
    return { script: new URL(c.scriptURL).pathname, caches: names, files };
  })()`), 10000);
  if (worker.caches.length !== 1) fail('expected one cache of the game, found ' + JSON.stringify(worker.caches));
  for (const f of ['/', '/fruitstack.js', '/fruitstack.wasm', '/fruitstack.data'])
    if (!worker.files.includes(f)) fail(`the worker's cache lacks ${f}: ${worker.files.join(', ')}`);
  // Each file once; the page itself may come twice: the navigation, before any worker, and the
  // worker's own copy (a "304 Not Modified" where the browser's HTTP cache kept the first).
  const firstServed = served();
  const twice = Object.entries(firstServed).filter(([p, c]) => c[200] > (p === '/' ? 2 : 1))
    .map(([p, c]) => `${p} (${c[200]} times)`);
  if (twice.length) fail('the first visit downloaded these more than once: ' + twice.join(', '));
  for (const f of ['/fruitstack.js', '/fruitstack.wasm', '/fruitstack.data'])
    if (!firstServed[f] || firstServed[f][200] !== 1) fail(`${f} was not downloaded once: ` + JSON.stringify(firstServed));
  figures.firstVisitServed = firstServed;
  figures.icons = await checkInstallable(page);
  figures.cache = worker.caches[0];

  // --- a second visit with the network, from the worker's copy -----------------------------
  figures.secondVisit = await visit(page, () => page.send('Page.reload', {}));
  const again = served();
  const resent = ['/fruitstack.js', '/fruitstack.wasm', '/fruitstack.data']
    .filter((f) => again[f][200] !== firstServed[f][200] || again[f][304] !== firstServed[f][304]);
  if (resent.length) fail('the second visit asked the server for ' + resent.join(', '));

  // --- offline: the server stopped, the page reloaded, the game plays ----------------------
  await stopServer();
  let refused = false;
  try { await fetch(url); } catch (e) { refused = true; }
  if (!refused) fail('the server still answers after it was stopped');
  figures.offlineVisit = await visit(page, () => page.send('Page.reload', {}));
  await sleep(1500);  // the board's entry
  figures.offlineTapsToTriple = await playTriple(page);
  await page.screenshot(path.join(args.out, 'offline-triple.png'));

  // --- a new build published: the next visit runs the one it has and takes the new one whole,
  // the one after runs the new one --------------------------------------------------------
  fs.appendFileSync(path.join(site, 'index.html'), '<!-- a newer build -->\n');
  execFileSync('bash', [path.join(root, 'scripts/web/stamp-worker.sh'), site]);
  const newCache = 'fruitstack-' + /version: "(\w+)"/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1];
  if (newCache === figures.cache) fail('the changed build kept its version ' + newCache);
  await startServer(site, new URL(url).port);
  await page.send('Page.reload', {});
  await page.pressable('btnPlay');
  const caches = () => page.evaluate("caches.keys().then((k) => k.filter((n) => n.startsWith('fruitstack-')).join())");
  await page.until('the new build in place of the old one', async () => (await caches()) === newCache, 20000);
  const updateServed = served();
  for (const f of ['/', '/fruitstack.js', '/fruitstack.wasm', '/fruitstack.data'])
    if (!updateServed[f] || updateServed[f][200] !== 1) fail(`the new build's ${f} was not downloaded once: ` + JSON.stringify(updateServed));
  await page.send('Page.reload', {});
  await page.pressable('btnPlay');
  if (!(await page.evaluate("fetch('./').then((r) => r.text()).then((t) => t.includes('a newer build'))")))
    fail('the visit after the update did not get the new page');
  figures.updatedTo = newCache;
  if (problems.length) fail(problems.join('\n'));
  console.log('offline-test: ok ' + JSON.stringify(figures));
  await finish(0);
} catch (e) {
  try { if (page) await page.screenshot(path.join(args.out, 'offline-failure.png')); } catch (_) { /* gone */ }
  console.error('offline-test: FAILED: ' + e.message);
  await finish(1);
}

function fail(message) {
  throw new Error(message);
}

async function finish(code) {
  if (page) page.close();
  if (chromium) await chromium.end();
  if (server) await stopServer();
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(code);
}
