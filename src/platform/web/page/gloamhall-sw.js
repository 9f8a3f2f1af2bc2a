// The site's service worker: it keeps one version of the whole site (the
// files data/manifest.json lists) in a cache named by that version, and
// answers the page from it, so that a second visit starts without the
// network. The page registers it as gloamhall-sw.js?version=V once the
// site's files are all in; a new version installs a cache of its own and,
// once that is whole, deletes every other. A request marked ?fresh goes to
// the network alone (the page's look for a new version).
'use strict';

const version = new URL(self.location.href).searchParams.get('version') || '';
const cacheName = `gloamhall-${version}`;

const siteFiles = (manifest) => ['./', 'data/manifest.json', ...manifest.site,
                                 ...manifest.files.map((file) => `data/${file.path}`)];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const response = await fetch('data/manifest.json?fresh', { cache: 'no-store' });
    const manifest = await response.json();
    if (manifest.version !== version)
      throw new Error(`the site is at version ${manifest.version}, not ${version}`);
    const cache = await caches.open(cacheName);
    await cache.put('data/manifest.json', new Response(JSON.stringify(manifest),
                                                       { headers: { 'Content-Type': 'application/json' } }));
    // What the page put in already is not fetched again.
    for (const url of siteFiles(manifest))
      if (!(await cache.match(url)))
        await cache.add(url);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('gloamhall-') && name !== cacheName)
        await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin || url.searchParams.has('fresh'))
    return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(event.request, { ignoreSearch: true });
    return kept || fetch(event.request);
  })());
});
