// A headless Chromium driven over the DevTools protocol, for the browser tests: the browser
// started on a profile and ended, one page with its errors collected, and the game's own
// automation queries, taps and waits in it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts Chromium on `profile` (logging into `log`); resolves once its DevTools port is open.
export async function startChromium({ bin, profile, log, pidfile, width = 540, height = 960 }) {
  const portFile = path.join(profile, 'DevToolsActivePort');
  fs.rmSync(portFile, { force: true });
  const fd = fs.openSync(log, 'a');
  const child = spawn(bin, ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check',
    '--disable-extensions', '--mute-audio', `--user-data-dir=${profile}`,
    '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
    `--window-size=${width},${height}`, 'about:blank'], { stdio: ['ignore', fd, fd] });
  fs.closeSync(fd);
  if (pidfile) fs.writeFileSync(pidfile, String(child.pid));
  const exited = new Promise((r) => child.once('exit', () => {
    if (pidfile) fs.rmSync(pidfile, { force: true });
    r();
  }));
  process.on('exit', () => { if (child.exitCode === null) child.kill('SIGKILL'); });
  for (let i = 0; i < 200; i++) {
    const text = fs.existsSync(portFile) ? fs.readFileSync(portFile, 'utf8') : '';
    if (/^\d+\n/.test(text)) {
      const port = Number(text.split('\n')[0]);
      return {
        port,
        pid: child.pid,
        // Closes it as a player closes the browser: the profile's storage is written out.
        async close() {
          if (child.exitCode !== null) return;
          try {
            const version = await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
            const ws = new WebSocket(version.webSocketDebuggerUrl);
            await new Promise((ok, bad) => { ws.onopen = ok; ws.onerror = bad; });
            ws.send(JSON.stringify({ id: 1, method: 'Browser.close' }));
          } catch (e) { child.kill(); }
          const timer = setTimeout(() => child.kill('SIGKILL'), 15000);
          await exited;
          clearTimeout(timer);
        },
        // Ends it at once, gone before its profile folder may be removed.
        async end() {
          if (child.exitCode !== null) return;
          child.kill();
          const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
          await exited;
          clearTimeout(timer);
        },
      };
    }
    if (child.exitCode !== null) break;
    await sleep(50);
  }
  throw new Error(`Chromium did not open its DevTools port (see ${log})`);
}

// A new page of the browser at DevTools `port`, with what goes wrong in it collected in
// `problems` (exceptions, console errors, failed loads).
export async function openPage(port, problems, { width = 540, height = 960 } = {}) {
  let target;
  for (let i = 0; i < 100 && !target; i++) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/json/new?about:blank`, { method: 'PUT' });
      if (r.ok) target = await r.json();
    } catch (e) { /* Chromium is still starting */ }
    if (!target) await sleep(100);
  }
  if (!target) throw new Error('Chromium opens no page');
  const ws = new WebSocket(target.webSocketDebuggerUrl);
  await new Promise((ok, fail) => { ws.onopen = ok; ws.onerror = () => fail(new Error('no DevTools socket')); });
  let nextId = 1;
  const waiting = new Map();
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.id && waiting.has(msg.id)) {
      const { ok, fail } = waiting.get(msg.id);
      waiting.delete(msg.id);
      if (msg.error) fail(new Error(msg.error.message)); else ok(msg.result);
    } else if (msg.method === 'Runtime.exceptionThrown') {
      const d = msg.params.exceptionDetails;
      problems.push('JavaScript exception: ' + ((d.exception && d.exception.description) || d.text));
    } else if (msg.method === 'Runtime.consoleAPICalled' && msg.params.type === 'error') {
      problems.push('console.error: ' + msg.params.args.map((a) => a.value ?? a.description).join(' '));
    } else if (msg.method === 'Log.entryAdded' && msg.params.entry.level === 'error') {
      const e = msg.params.entry;
      problems.push('browser error: ' + e.text + (e.url ? ' (' + e.url + ')' : ''));
    }
  };
  const send = (method, params = {}) => new Promise((ok, fail) => {
    const id = nextId++;
    waiting.set(id, { ok, fail });
    ws.send(JSON.stringify({ id, method, params }));
  });
  for (const domain of ['Runtime', 'Log', 'Page']) await send(domain + '.enable');
  await send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  const page = { send, close: () => ws.close() };

  // `userGesture` runs it as if the player had just clicked (a new tab may open then).
  page.evaluate = async (expression, userGesture = false) => {
    const r = await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture });
    if (r.exceptionDetails)
      throw new Error('in the page: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  };
  // A read-only automation command, once the game runs (null before).
  page.query = (command) => page.evaluate(`window.Module && Module.fruitstackFirstFrameMs !== undefined ?
    Module.fruitstackQuery(${JSON.stringify(command)}) : null`);
  page.state = async () => (await page.query({ command: 'state' }))?.state;
  page.until = async (what, test, timeoutMs = 30000) => {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (problems.length) throw new Error(problems.join('\n'));
      let v = null;
      try {
        v = await test();
      } catch (e) {
        // A page on its way to the next document has no context to evaluate in for a moment.
        if (!/navigated or closed|context was destroyed|Cannot find context/.test(e.message)) throw e;
      }
      if (v) return v;
      if (Date.now() > end) {
        let seen = '';
        try { seen = JSON.stringify(await page.state()).slice(0, 300); } catch (e) { seen = String(e); }
        throw new Error('timed out waiting for ' + what + '; the game reports ' + seen);
      }
      await sleep(20);
    }
  };
  // A click at a point of the game's screen (its drawing pixels): the pointer moves there first.
  page.click = async (point) => {
    const r = await page.evaluate(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, sx: r.width / c.width, sy: r.height / c.height }; })()`);
    const x = r.x + point.x * r.sx, y = r.y + point.y * r.sy;
    await send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await sleep(40);
    await send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await sleep(40);
    await send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  };
  // The named button once it takes a press (found, shown, its entrance over).
  page.pressable = async (name, timeoutMs) => page.until(`the button ${name}`, async () => {
    const r = await page.query({ command: 'find', name });
    return r && r.found && r.activeInHierarchy && r.interactable !== false ? r : null;
  }, timeoutMs);
  page.screenshot = async (file) => {
    const r = await send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(r.data, 'base64'));
  };
  return page;
}

// Taps tiles until a triple clears: three tiles leave the board and none of them stays in the
// tray. Each tap takes a free tile of a kind already in the tray, else of the kind with the
// most free tiles; a tile the first level's guide holds back is left for another.
export async function playTriple(page, maxTaps = 40) {
  const start = await page.state();
  const tilesAtStart = start.board.tiles.length;
  const refused = new Set();
  for (let taps = 0; taps < maxTaps; taps++) {
    const s = await page.state();
    const free = s.board.tiles.filter((t) => t.touchable && t.state === 'FLOOR' && !refused.has(t.name));
    if (!free.length) throw new Error('no free tile to tap');
    const inTray = {}, freeOf = {};
    for (const t of s.board.tray) inTray[t.kind] = (inTray[t.kind] || 0) + 1;
    for (const t of free) freeOf[t.kind] = (freeOf[t.kind] || 0) + 1;
    const score = (t) => (inTray[t.kind] || 0) * 10 + freeOf[t.kind];
    const tile = free.sort((a, b) => score(b) - score(a))[0];
    const f = await page.query({ command: 'find', name: tile.name });
    if (!f.found) throw new Error('tile ' + tile.name + ' is not found');
    await page.click(f);
    let moved = false;
    for (let i = 0; i < 40 && !moved; i++) {
      await sleep(50);
      const n = await page.state();
      moved = !n.board.tiles.some((t) => t.name === tile.name && t.state === 'FLOOR');
    }
    if (!moved) { refused.add(tile.name); continue; }
    await sleep(700);  // the flight into the tray and a match's clearing
    const n = await page.state();
    const gone = tilesAtStart - n.board.tiles.length;
    if (gone >= 3 && gone > n.board.tray.length) return taps + 1;
  }
  throw new Error(`no triple cleared after ${maxTaps} taps`);
}
