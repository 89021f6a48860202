// Keeps every file of the site on the first visit, so that the page loads and runs offline.
// The build fills in the list and the version (a hash of the files). Each file is fetched past
// the browser's HTTP cache (cache: "reload"): a server that sends Last-Modified without
// Cache-Control (python3 -m http.server, as scripts/web.sh serves) lets the browser keep a file
// for a while on its own reckoning, and a new version must never keep an old version's file
// under its name. A new version waits until no page of the old one is open, or until a page
// asks it to take over («обновить», update.js; that page and every other of the old version
// then reload), so a page and the engine its workers load are always of one version. Once it
// is active, it takes the pages that no version serves yet.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "quorvane-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" })))));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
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
