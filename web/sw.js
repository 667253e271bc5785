// The page's service worker: keeps the site's files in a cache so that the
// page opens and runs without the network. The build fills in CACHE, named
// from a hash of the files, and FILES; a new build thus brings a new worker,
// which caches its own files, takes over once every page of the old one is
// closed, and deletes the old cache.
"use strict";

// The build writes the name and the list here.
const CACHE = "torubaniku";
const FILES = [];

self.addEventListener("install", (event) => {
  // Past the browser's own cache, so that the files are those of this build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("torubaniku-") && name !== CACHE)
      .map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
