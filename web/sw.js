// The site's service worker (build-web/site/sw.js): it keeps the game playable without a network.
//
// At install it fetches every file of the site, past the HTTP cache, checks each against the SHA-256
// this deployment was built with, and keeps them in a cache named by the hash of them all. A file that
// does not match (a deployment being copied, a host that changed it) fails the install: the worker
// before it, and its cache, stay as they were, and the browser tries again at a later load. So a page
// is always served from one deployment, never from a mix of two.
//
// A new deployment is found when the browser sees that this file changed (it looks at each load). Its
// worker takes over at once (skipWaiting): the page already open goes on as it was (it is one file and
// asks for nothing more), and the next load is the new deployment, whole. The caches of the deployments
// before it are deleted then.
//
// It answers GET requests for the site's own files only, from the cache; anything else (another origin,
// another method, a file that is not the site's) goes to the network as if there were no worker, and
// offline fails as the browser's own offline error. The page reads its address itself, so "?lang=..."
// and "#matrice=..." are the same index.html.
"use strict";

// Written by cmake/web_site.py: the cache's name and each file's SHA-256, in hex.
const SITE = {{{ SITE }}};

// Caches of this site only, at this scope: another site on the same host keeps its own.
const PREFIX = "pisica " + self.registration.scope + " ";
const CACHE = PREFIX + SITE.cache;
const has = (name) => Object.prototype.hasOwnProperty.call(SITE.files, name);

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");

async function keep(cache, name) {
  const response = await fetch(new Request(name, { cache: "no-store" }));
  if (!response.ok) throw new Error(`pisica: ${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest("SHA-256", body)) !== SITE.files[name])
    throw new Error(`pisica: ${name} is not the file of this deployment`);
  // Kept as a plain response, with its type alone: one that came through a redirect may not answer a
  // navigation, and the body is kept decoded, whatever encoding it came in.
  const type = response.headers.get("Content-Type");
  await cache.put(name, new Response(body, { status: 200, headers: type ? { "Content-Type": type } : {} }));
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.keys(SITE.files).map((name) => keep(cache, name)));
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== "GET" || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  if (!has(name)) return;
  event.respondWith(caches.match(name, { cacheName: CACHE }).then((kept) => kept || fetch(request)));
});
