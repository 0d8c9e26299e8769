// The site (build-web/site/) served from the loopback by the test itself, as a web app: Chromium finds
// it installable (its own report over the DevTools protocol, from a persistent profile), its service
// worker takes control and answers the site's own GETs alone; with the network gone a reload plays the
// whole game, compared at every wait with pisica-headless; a new deployment is taken whole at the next
// load after it is found, a half-copied one never; without its worker or its manifest the page plays
// online all the same; from disk, it plays as pisica.html does, without a worker. The rest of the page
// is pisica.html's, and its tests play it (game.test.js and the others; engines.test.js the site in
// Firefox and WebKit).
"use strict";
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { test } = require("node:test");
const { PAGE, SITE, WINDOW, gameKeys, bytesOf, open, start, idle, press, expectCanvas, serve, playGame } = require("./lib");

if (!SITE) throw new Error(`${PAGE} is not a site's page: run this with PISICA_PAGE=build-web/site/index.html`);
const DIR = path.dirname(PAGE);
const FILES = fs.readdirSync(DIR).filter((name) => name !== "sw.js").sort();
const keys = gameKeys();
const round = keys.slice(0, 9);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page once the site's worker controls it: the worker's script.
const controller = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller)
    await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true }));
  return navigator.serviceWorker.controller.scriptURL;
});

// The caches of the origin, each with the files it keeps (their paths).
const cachesOf = (page) => page.evaluate(async () => Promise.all((await caches.keys()).map(async (name) =>
  [name, (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort()])));

const versionOf = (page) => page.evaluate(() => document.querySelector('meta[name="version"]').content);

// Asks the browser to look for a new deployment; how the worker it found ended: "activated" when it
// took over, "redundant" when its install failed, "none" when there was nothing new.
const update = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const ended = new Promise((resolve) => registration.addEventListener("updatefound", () => {
    const worker = registration.installing;
    worker.addEventListener("statechange", () => {
      if (worker.state === "activated" || worker.state === "redundant") resolve(worker.state);
    });
  }, { once: true }));
  await registration.update().catch(() => {});
  return Promise.race([ended, new Promise((resolve) => setTimeout(resolve, 20000, "none"))]);
});

// No worker is being installed: an update that a load may have started has ended.
async function settled(page) {
  for (let i = 0; i < 100; i++) {
    if (await page.evaluate(async () => { const r = await navigator.serviceWorker.getRegistration();
                                          return !r.installing && !r.waiting; })) return;
    await sleep(100);
  }
  throw new Error("a worker is still being installed after 10 s");
}

// A PNG's width and height.
const pngSize = (file) => { const png = fs.readFileSync(file); return [png.readUInt32BE(16), png.readUInt32BE(20)]; };

test("served over HTTP: installable in Chromium, its manifest without errors, its worker in control of the site's GETs", async () => {
  const site = await serve(DIR);
  const other = await serve(DIR);
  const b = await open();
  const requests = [];
  b.page.on("request", (r) => requests.push(r.url()));
  try {
    const { page } = b;
    await start(page, site.url);
    assert.equal(await controller(page), site.url + "sw.js");
    // The page asks for nothing beyond its own folder: its manifest, its icons and its worker.
    assert.ok(requests.every((r) => r.startsWith(site.url)), requests.join(" "));
    // Every file of the site is kept, in one cache named by this deployment.
    const kept = await cachesOf(page);
    assert.equal(kept.length, 1);
    assert.deepEqual(kept[0][1], FILES);

    const cdp = await page.context().newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.equal(manifest.url, site.url + "manifest.webmanifest");
    assert.deepEqual(manifest.errors, []);
    const app = JSON.parse(manifest.data);
    assert.deepEqual([app.name, app.lang, app.dir, app.start_url, app.scope, app.display, app.orientation,
                      app.background_color, app.theme_color],
                     ["Pisica", "ro", "ltr", "./", "./", "fullscreen", "any", "#000000", "#000000"]);
    assert.ok(app.short_name);
    // The page's description, in Romanian as the manifest is, and a host's robots.txt that hides nothing.
    assert.equal(app.description, await page.locator('meta[name="description"]').getAttribute("content"));
    assert.equal(fs.readFileSync(path.join(DIR, "robots.txt"), "utf8"), "User-agent: *\nAllow: /\n");
    const icons = app.icons.map((i) => [i.src, i.sizes, i.purpose || "any"]);
    assert.deepEqual(icons, [["icon-192.png", "192x192", "any"], ["icon-512.png", "512x512", "any"],
                             ["icon-maskable.png", "512x512", "maskable"]]);
    for (const [src, sizes] of icons) assert.equal(pngSize(path.join(DIR, src)).join("x"), sizes, src);
    const touch = await page.locator('link[rel="apple-touch-icon"]').getAttribute("href");
    assert.deepEqual(pngSize(path.join(DIR, touch)), [180, 180]);
    // Chromium's own verdict, asked until the worker's control has counted.
    let errors = [];
    for (let i = 0; i < 50; i++) {
      ({ installabilityErrors: errors } = await cdp.send("Page.getInstallabilityErrors"));
      if (!errors.length) break;
      await sleep(200);
    }
    assert.deepEqual(errors, []);

    // From a page of the origin that is not the site's (so without its policy), under the worker's
    // control: what the worker answers from its cache, and what reaches a server.
    const probe = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-probe-"));
    fs.writeFileSync(path.join(probe, "probe.html"), "<!doctype html><title>probe</title>");
    site.from["probe.html"] = probe;
    await page.goto(site.url + "probe.html");
    assert.equal(await controller(page), site.url + "sw.js");
    fs.rmSync(probe, { recursive: true });
    for (const [what, url, method, answers] of [
      ["the page", site.url + "index.html", "GET", "cache"],
      ["the page with a query", site.url + "?lang=ro", "GET", "cache"],
      ["an icon", site.url + "icon-512.png", "GET", "cache"],
      ["a POST", site.url + "index.html", "POST", "server"],
      ["a HEAD", site.url + "index.html", "HEAD", "server"],
      ["a file that is not the site's", site.url + "elsewhere.txt", "GET", "server"],
      ["another origin's", other.url + "index.html", "GET", "other"],
    ]) {
      const before = [site.requests.length, other.requests.length];
      await page.evaluate(([u, m]) => fetch(u, { method: m, mode: "no-cors", cache: "no-store" }).catch(() => {}), [url, method]);
      const reached = site.requests.length > before[0] ? "server" : other.requests.length > before[1] ? "other" : "cache";
      assert.equal(reached, answers, `${what}: ${method} ${url}`);
    }
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    await site.close();
    await other.close();
  }
});

test("offline, a reload plays the whole game; a link's boards and ?lang= too; anything else fails as offline does", async () => {
  // In a folder of the host, not at its root.
  const site = await serve(DIR, "/jocuri/pisica/");
  const b = await open();
  try {
    const { page } = b;
    await start(page, site.url);
    assert.equal(await controller(page), site.url + "sw.js");
    await page.context().setOffline(true);
    await site.close();
    await page.reload();
    await idle(page);
    await playGame(page, { label: "offline-" });

    // Every place right in round 1, none after: not the sample.
    const boards = Buffer.from("0 0 0\n0 0 0\n0 0 0\n" + "7 7 7 7 7 7 7 7 7\n".repeat(4), "latin1");
    const link = [...boards].map((c) => "%" + c.toString(16).padStart(2, "0")).join("");
    await start(page, site.url + "index.html?lang=ro#matrice=" + link);
    await press(page, round);
    await expectCanvas(page, "offline-link", bytesOf(round), boards);

    await assert.rejects(page.goto(site.url + "elsewhere.html"), /net::ERR_INTERNET_DISCONNECTED/);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    await site.close();
  }
});

test("a new deployment is taken whole at the next load after it is found; a half-copied one never", async () => {
  // The second deployment: the same page built again with another version.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-update-"));
  const build = path.dirname(DIR);
  const v1 = /<meta name="version" content="([^"]*)">/.exec(fs.readFileSync(PAGE, "utf8"))[1];
  const v2 = v1 + "-2";
  // The build's own command for its site, with another version and another folder.
  const command = fs.readFileSync(path.join(build, "site-command.txt"), "utf8").replace(/\n$/, "").split("\n")
    .map((arg, i, all) => all[i - 1] === "--version" ? v2 : arg === path.join(build, "site") ? path.join(work, "site") : arg);
  const made = spawnSync(command[0], command.slice(1), { encoding: "utf8" });
  assert.equal(made.status, 0, made.stderr);
  const DIR2 = path.join(work, "site");

  const site = await serve(DIR);
  const b = await open();
  try {
    const { page } = b;
    await start(page, site.url);
    await controller(page);
    assert.equal(await versionOf(page), v1);
    const [[first]] = await cachesOf(page);

    // Half copied: the new worker beside the old files. It finds them wrong and is dropped; the old
    // deployment goes on, whole.
    site.from["sw.js"] = DIR2;
    assert.equal(await update(page), "redundant");
    await page.reload();
    await idle(page);
    assert.equal(await versionOf(page), v1);
    assert.deepEqual((await cachesOf(page)).map(([name]) => name), [first]);
    await settled(page);

    // Whole: found by the browser at a load, which is still the old deployment's, and taken over, its
    // cache the only one left...
    site.from = {};
    site.root = DIR2;
    await page.reload();
    await idle(page);
    assert.equal(await versionOf(page), v1);
    for (let i = 0; i < 200 && (await cachesOf(page)).some(([name]) => name === first); i++) await sleep(100);
    assert.equal((await cachesOf(page)).length, 1, "the new deployment has taken over");
    // ... and the next load is the new deployment, the old one's cache gone.
    await page.reload();
    await idle(page);
    assert.equal(await versionOf(page), v2);
    const kept = await cachesOf(page);
    assert.equal(kept.length, 1);
    assert.notEqual(kept[0][0], first);
    assert.deepEqual(kept[0][1], FILES);
    await press(page, round);
    await expectCanvas(page, "updated-round", bytesOf(round));

    // It is the one kept for offline play.
    await page.context().setOffline(true);
    await site.close();
    await page.reload();
    await idle(page);
    assert.equal(await versionOf(page), v2);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    await site.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test("a worker or a manifest that fails to load leaves the page playing online, and tells the console only", async () => {
  const broken = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-broken-"));
  fs.writeFileSync(path.join(broken, "sw.js"), "this is not a worker {");
  fs.writeFileSync(path.join(broken, "manifest.webmanifest"), "{ not a manifest");
  try {
    for (const [label, from] of [["missing", null], ["broken", broken]]) {
      const site = await serve(DIR);
      site.from["sw.js"] = from;
      site.from["manifest.webmanifest"] = from;
      const b = await open();
      const told = [];
      b.page.on("console", (m) => told.push(m.text()));
      try {
        const { page } = b;
        await start(page, site.url);
        await press(page, round);
        await expectCanvas(page, `no-worker-${label}`, bytesOf(round));
        assert.equal(await page.locator("#mesaj").textContent(), "", label + ": nothing said to the player");
        for (let i = 0; i < 100 && !told.some((t) => t.startsWith("pisica: no offline play")); i++) await sleep(100);
        assert.ok(told.some((t) => t.startsWith("pisica: no offline play")), `${label}: the console says why: ${told}`);
        assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
        assert.deepEqual(b.errors, []);
      } finally {
        await b.close();
        await site.close();
      }
    }
  } finally {
    fs.rmSync(broken, { recursive: true, force: true });
  }
});

test("from disk the site's page plays as pisica.html does, without a worker", async () => {
  const b = await open();
  try {
    const { page } = b;
    await start(page, "file://" + PAGE);
    assert.equal(await page.evaluate(() => document.querySelector("title").textContent), WINDOW.title);
    await press(page, round);
    await expectCanvas(page, "from-disk-round", bytesOf(round));
    assert.equal(await page.evaluate(() => (navigator.serviceWorker && navigator.serviceWorker.controller) || null), null);
    assert.deepEqual(b.errors, []);
    assert.deepEqual(b.blocked, []);
  } finally {
    await b.close();
  }
});
