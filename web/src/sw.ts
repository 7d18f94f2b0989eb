// Offline: the edition's few files are kept on first visit and served from the cache after,
// so the page opens without a network. A new build has a new cache name (the build writes the
// list and its digest in), and the old cache goes when the new one is complete.
declare const self: ServiceWorkerGlobalScope;
export {};
declare const OCENIUM_FILES: string[];
declare const OCENIUM_VERSION: string;

const CACHE = `ocenium-${OCENIUM_VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(OCENIUM_FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('ocenium-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address with a shared table in its fragment is the page itself.
  event.respondWith(
    caches.match(request, { ignoreSearch: true }).then((hit) => hit ?? fetch(request)),
  );
});
