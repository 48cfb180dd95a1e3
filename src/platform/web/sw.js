// The page's files kept by the browser under one version (the build's hash), so that a second
// start needs no connection and waits for none. A new build's worker fills its own set whole
// before it takes over, and takes over only once no tab runs the old one: a page is never made
// of half old, half new files.
'use strict';
const version = '/*VERSION*/';
const files = /*FILES*/[];
const name = 'fashion-street-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(name).then((cache) =>
    cache.addAll(files.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('fashion-street-') && k !== name).map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries its options (?scene=Home): the same page for every query.
  const page = request.mode === 'navigate';
  // The music comes when its area first plays: kept then, with the rest of this version.
  const later = new URL(request.url).pathname.includes('/music/');
  event.respondWith(caches.open(name).then((cache) =>
    cache.match(page ? './' : request, { ignoreSearch: page }).then((kept) => kept || fetch(request).then((r) => {
      if (later && r.ok) cache.put(request, r.clone());
      return r;
    }))));
});
