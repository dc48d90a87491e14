// Keeps every file of the page, so that it starts with no network. The list and the version are filled
// in by the web build; a new version is fetched while the old one runs and takes over at the next start.
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'kelbrin-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith('kelbrin-') && k !== CACHE).map((k) => caches.delete(k)))));
});

// The game's threads need a cross-origin isolated page: every answer carries the two headers, whatever
// the server sent.
function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(event.request, { ignoreSearch: true }).then((hit) =>
      hit ? isolated(hit) : fetch(event.request).then(isolated))));
});
