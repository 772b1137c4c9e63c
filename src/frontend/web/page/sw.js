// The page's offline copy: every file of the page is cached at the first visit, and a later
// visit is served from the cache first, so the game starts without a network. The cache is named
// after the build (scripts/web-stamp fills VERSION), so a new build replaces the old copy.
"use strict";
const CACHE = "lettrail-@VERSION@";
const FILES = ["./", "index.html", "lettrail.js", "lettrail.wasm", "lettrail.data",
               "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((n) => n.startsWith("lettrail-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  // Only the page's own files: the game's requests to its server always go to the network.
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const name = url.pathname.split("/").pop() || "./";
  if (!FILES.includes(name) && url.pathname !== new URL("./", self.location).pathname) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
