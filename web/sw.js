// Keeps every file of the site on the first visit, so that the page loads and runs offline.
// The build fills in the list and the version (a hash of the files). A new version waits until
// no page of the old one is open (no skipWaiting): a page and the engine its workers load are
// always of one version. Once it is active, it takes the pages that no version serves yet.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "quorvane-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("quorvane-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
