// Keeps the page working offline: every request goes to the network first,
// and what it answered is kept; without a network the kept copy answers.
const CACHE = 'klichkoplet';

// Everything the page needs, kept at the first visit.
const FILES = [
  './', 'index.html', 'style.css', 'app.js', 'bridge.js', 'figures.js', 'files.js', 'form.js', 'grid.js',
  'nicklist.js', 'settings.js', 'shortlist.js', 'worker.js', 'workers.js', 'engine.js', 'engine.wasm',
  'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png',
  'starters/names.txt', 'starters/rules-offensive.txt', 'starters/syllables-latin.txt', 'starters/syllables-ru.txt',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())),
  );
});
