// The game's service worker (site/sw.js, written from this file by cmake/web_offline.py, which fills
// in BUILD, the hash of every file of the build, and FILES, their names). It keeps one build in a
// cache of its own and serves every page file from there, so the game starts and plays without a
// network.
//
// A new build arrives as a new sw.js: the browser installs it in the background (it fetches the whole
// new build into a new cache) while the running page stays on its own build. It takes over when a
// page asks it to before its game starts (offline.js does at the next start), or once every tab of
// the old build has closed: one page never mixes two builds.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const PREFIX = 'mergeway-';
const CACHE = PREFIX + BUILD;

// The scope's own address ("/" or "/game/") is the page.
function cachedName(request) {
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || request.method !== 'GET')
    return null;
  const scope = new URL(self.registration.scope).pathname;
  if (!url.pathname.startsWith(scope))
    return null;
  const name = url.pathname.slice(scope.length) || 'index.html';
  return FILES.includes(name) ? name : null;
}

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files must be this build's.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE)
        await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const name = cachedName(event.request);
  if (name === null)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = await cache.match(name);
    // A cache the browser evicted: the network, as without a worker.
    return cached || fetch(event.request);
  })());
});

// Messages: {type: 'build'} answers this worker's build (the tests ask); {type: 'take-over'}, sent
// to a waiting worker by a page that has not started its game yet (offline.js), makes it the active
// one. Another tab that still runs the old build is claimed too, but it fetched the whole build when
// it started and fetches nothing more: it plays on with the old build, and its next start is the new.
self.addEventListener('message', (event) => {
  const message = event.data || {};
  if (message.type === 'build')
    event.ports[0]?.postMessage(BUILD);
  else if (message.type === 'take-over')
    self.skipWaiting();  // not waited for: this worker cannot activate while its event still runs
});
