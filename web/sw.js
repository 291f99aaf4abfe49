// The game's service worker: the files of one build kept in a cache of their own, so that after
// the first visit the game starts from them, with or without a network, and a newer build
// replaces them only once all of it has arrived.
//
// scripts/web/stamp-worker.sh writes `const BUILD = {version, files}` in front of this text: the
// build's version (a hash of every file it lists) and the files, relative to this worker. A
// build whose files are the same keeps the same worker, byte for byte, so the browser's update
// check (at each visit) installs a worker only when a new build is published.
const CACHE = 'fruitstack-' + BUILD.version;
// What the page downloads to start the game.
const GAME = ['fruitstack.js', 'fruitstack.wasm', 'fruitstack.data'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const earlier = (await caches.keys()).some((n) => n.startsWith('fruitstack-') && n !== CACHE);
    // The first install comes with a page that waits for it and then downloads the game through
    // it (each file kept as it arrives, below), so only the rest comes now. A new build comes
    // whole, beside the old one, while a running page keeps what it loaded.
    const now = earlier ? BUILD.files : BUILD.files.filter((f) => !GAME.includes(f));
    const cache = await caches.open(CACHE);
    await cache.addAll(now.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('fruitstack-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  // The game's page under either of its addresses, with any query ("./?renderer=webgl").
  const folder = new URL(self.registration.scope).pathname;
  const page = request.mode === 'navigate' &&
    (url.pathname === folder || url.pathname === folder + 'index.html');
  const file = BUILD.files.find((f) => new URL(f, self.registration.scope).href === url.href);
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(page ? './' : request);
    if (kept || !file) return kept || fetch(request);
    // One of the build's files not kept yet: kept while it streams to the page.
    const response = await fetch(request);
    if (response.ok) event.waitUntil(cache.put(file, response.clone()));
    return response;
  })());
});
