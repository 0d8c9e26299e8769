// What the web tests share: headless Chromium with every request off the machine blocked, the page
// driven key by key, and the reference canvases drawn by pisica-headless for the same data and keys.
"use strict";
const assert = require("node:assert/strict");
const { spawn, spawnSync } = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const http = require("node:http");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { script, screenWords } = require("../kit/words");

let chromium;
try {
  ({ chromium } = require("playwright-core"));
} catch (e) {
  throw new Error("playwright-core is not installed here: run 'make web-test-deps' (make test does)");
}

const PAGE = path.resolve(process.env.PISICA_PAGE || path.join(__dirname, "../../build-web/pisica.html"));
const HEADLESS = path.resolve(process.env.PISICA_HEADLESS || path.join(__dirname, "../../build/pisica-headless"));
const SAMPLE = fs.readFileSync(path.join(__dirname, "../../data/matrice.in"));
const ARTIFACTS = process.env.PISICA_ARTIFACTS || os.tmpdir();
const CHROMIUM = process.env.PISICA_CHROMIUM || "/usr/bin/chromium";
const WEBDRIVER = process.env.PISICA_WEBKITDRIVER || "/usr/bin/WebKitWebDriver";
const MINIBROWSER = process.env.PISICA_MINIBROWSER ||
  fs.readdirSync("/usr/lib").map((d) => path.join("/usr/lib", d, "webkit2gtk-4.1/MiniBrowser")).find((f) => fs.existsSync(f));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const pageUrl = "file://" + PAGE;
if (!fs.existsSync(PAGE)) throw new Error(`no ${PAGE}: build it with 'make web'`);
// The page is the site's (build-web/site/index.html) when its manifest lies beside it.
const SITE = fs.existsSync(path.join(path.dirname(PAGE), "manifest.webmanifest"));
// The site's page, which the tests of pisica.html play where it differs from it (PISICA_SITE: the site's folder).
const SITE_PAGE = path.join(process.env.PISICA_SITE || path.join(path.dirname(PAGE), "site"), "index.html");

// What the window tests play too (../scenarios.json; ../README.md tells its format).
const SCENARIOS = JSON.parse(fs.readFileSync(path.join(__dirname, "../scenarios.json"), "utf8"));
const WINDOW = SCENARIOS.window;

// A sequence's keys, whole ("game") or sliced as in Python ("game[:9]"), or a list of keys as it is.
function keysOf(keys) {
  if (Array.isArray(keys)) return keys;
  const m = /^(\w+)(?:\[(-?\d*):(-?\d*)\])?$/.exec(keys);
  if (!m || !SCENARIOS.sequences[m[1]]) throw new Error("no such sequence: " + keys);
  const whole = SCENARIOS.sequences[m[1]].keys;
  if (m[2] === undefined) return [...whole];
  const bound = (b, none) => (b === "" ? none : Number(b) < 0 ? whole.length + Number(b) : Number(b));
  return whole.slice(bound(m[2], 0), bound(m[3], whole.length));
}

// The whole game that the window tests play, as key names.
const gameKeys = () => keysOf("game");

// Every key a scenario types, in order.
const scenarioKeys = (name) => SCENARIOS.scenarios[name].steps.flatMap((step) => keysOf(step.keys || []));

// A key: how the page is given it (a key name for a real key press) and the bytes the game must read for it.
function key(name) {
  const named = SCENARIOS.keys.named[name];
  if (named && named.page) return { press: named.page, bytes: String.fromCharCode(...named.bytes) };
  if (!named && name.length === 1) return { press: name, bytes: name };
  throw new Error("no such key on the page: " + name);
}

// The bytes the game reads for these keys.
const bytesOf = (names) => names.map((n) => key(n).bytes).join("");

const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

// What pisica-headless shows where it waits after these bytes: its canvas as a PNG, the texts of its
// current screen (PISICA_TEXT: one a line, the bytes the game drew, UTF-8 but for a key's echo, its one
// byte; kept here byte for byte, a byte a character), what a listener hears of that screen (PISICA_WORDS:
// the words of every wait since the screen began, UTF-8, the panels' rows with their places' words) and
// what it told stderr; in the language `lang` (--lang); and `hash`, the SHA-256 of its canvas' RGBA
// pixels, as the page's canvas is hashed. The same pisica-headless, bytes, data and language give the
// same answer, so each is asked once: in the test's process, and with PISICA_REFERENCES (a folder the
// build gives the web tests) once for all of them, the folder keeping only the answers of the
// pisica-headless they now play against.
const references = new Map();
function reference(bytes, data = SAMPLE, lang = "ro") {
  const id = sha256(Buffer.concat([Buffer.from(bytes, "latin1"), Buffer.from([0]), data || Buffer.from("-")])) + !!data + lang;
  if (!references.has(id)) references.set(id, kept(id, () => runHeadless(bytes, data, lang)));
  return references.get(id);
}

let keptIn = null;
function kept(id, make) {
  if (!process.env.PISICA_REFERENCES) return make();
  if (!keptIn) {
    keptIn = path.join(process.env.PISICA_REFERENCES, sha256(fs.readFileSync(HEADLESS)));
    fs.mkdirSync(keptIn, { recursive: true });
    // Another pisica-headless's answers, from an earlier build, once nothing has used them for an hour.
    for (const other of fs.readdirSync(process.env.PISICA_REFERENCES)) {
      const dir = path.join(process.env.PISICA_REFERENCES, other);
      if (dir !== keptIn && Date.now() - fs.statSync(dir).mtimeMs > 3600e3) fs.rmSync(dir, { recursive: true, force: true });
    }
  }
  const file = path.join(keptIn, sha256(id) + ".json");
  if (fs.existsSync(file)) {
    const r = JSON.parse(fs.readFileSync(file, "utf8"));
    return { ...r, png: Buffer.from(r.png, "base64") };
  }
  const r = make();
  // Written whole under another name, then renamed: a test beside it reads it whole or not at all.
  const part = `${file}.${process.pid}`;
  fs.writeFileSync(part, JSON.stringify({ ...r, png: r.png.toString("base64") }));
  fs.renameSync(part, file);
  return r;
}
function runHeadless(bytes, data, lang) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-web-ref-"));
  try {
    if (data) fs.writeFileSync(path.join(dir, "matrice.in"), data);
    const png = path.join(dir, "canvas.png"), text = path.join(dir, "canvas.txt"), heard = path.join(dir, "words.txt");
    const run = spawnSync(HEADLESS, lang === "ro" ? [] : ["--lang", lang], { cwd: dir, env: { ...process.env, PISICA_KEYS: script(bytes), PISICA_PNG: png,
                                                           PISICA_TEXT: text, PISICA_WORDS: heard },
                                          stdio: ["ignore", "ignore", "pipe"], encoding: "utf8" });
    // 3: it waits past its keys, as the page does; 0: the keys ended the game.
    if (run.status !== 3 && run.status !== 0) throw new Error(`pisica-headless ended with ${run.status}: ${run.stderr}`);
    const texts = fs.readFileSync(text, "latin1").split("\n").slice(0, -1);
    const words = screenWords(fs.readFileSync(heard, "utf8"));
    const canvas = fs.readFileSync(png);
    return { png: canvas, hash: sha256(rgbaOf(canvas)), texts, words,
             stderr: run.stderr.replace(/pisica-headless: the game waits.*\n/, "") };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The RGBA pixels of an 8-bit RGB PNG, as stb_image_write saves it: each row unfiltered by its own
// filter, one loop a filter (a test decodes a picture at every wait).
function rgbaOf(png) {
  let w = 0, h = 0;
  const idat = [];
  for (let at = 8; at < png.length;) {
    const len = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
    if (type === "IHDR") {
      w = png.readUInt32BE(at + 8);
      h = png.readUInt32BE(at + 12);
      assert.equal(png[at + 16] * 100 + png[at + 17], 802, "an 8-bit RGB PNG");
    }
    if (type === "IDAT") idat.push(png.subarray(at + 8, at + 8 + len));
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = w * 3;
  const rgb = new Uint8Array(stride * h), out = Buffer.alloc(w * h * 4);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)], from = y * (stride + 1) + 1, row = y * stride, up = row - stride;
    if (filter === 0) {
      rgb.set(raw.subarray(from, from + stride), row);
    } else if (filter === 1) {
      for (let i = 0; i < stride; i++) rgb[row + i] = raw[from + i] + (i >= 3 ? rgb[row + i - 3] : 0);
    } else if (filter === 2) {
      for (let i = 0; i < stride; i++) rgb[row + i] = raw[from + i] + (y ? rgb[up + i] : 0);
    } else if (filter === 3) {
      for (let i = 0; i < stride; i++)
        rgb[row + i] = raw[from + i] + (((i >= 3 ? rgb[row + i - 3] : 0) + (y ? rgb[up + i] : 0)) >> 1);
    } else if (filter === 4) {
      for (let i = 0; i < stride; i++) {
        const a = i >= 3 ? rgb[row + i - 3] : 0, b = y ? rgb[up + i] : 0, c = i >= 3 && y ? rgb[up + i - 3] : 0;
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        rgb[row + i] = raw[from + i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
    } else {
      throw new Error("a PNG row with filter " + filter);
    }
  }
  for (let i = 0, o = 0; i < w * h * 3; i += 3, o += 4) {
    out[o] = rgb[i];
    out[o + 1] = rgb[i + 1];
    out[o + 2] = rgb[i + 2];
    out[o + 3] = 255;
  }
  return out;
}

// Headless Chromium that reaches nothing but files and this machine's loopback; with `touch`, a phone's
// or a tablet's: a touch screen (the primary pointer coarse) and a mobile viewport; `args` more of its
// command line, `env` beside its environment.
async function open(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-web-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    viewport: options.viewport || { width: 1200, height: 720 },
    hasTouch: options.touch, isMobile: options.touch,
    // The browser's language (navigator.language, Accept-Language), when a test sets one.
    locale: options.locale,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync",
           "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1", ...(options.args || [])],
    env: options.env && { ...process.env, ...options.env },
  });
  const blocked = [];
  await context.route("**/*", (route) => {
    const url = new URL(route.request().url());
    const local = ["file:", "data:", "blob:"].includes(url.protocol) ||
                  ["127.0.0.1", "localhost", "[::1]"].includes(url.hostname);
    if (local) return route.continue();
    blocked.push(url.href);
    return route.abort();
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  if (options.init) await page.addInitScript(options.init);
  return {
    page, blocked, errors,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page and waits for the game's first wait: the intro drawn, the game waiting for a key.
async function start(page, url = pageUrl) {
  await page.goto(url);
  await idle(page);
}

// The game has taken every key given and waits for the next one, and the live region holds its words
// (data-amanat: the page has not begun to write it, which it does from a moment after its load on).
async function idle(page) {
  await page.waitForFunction(() => window.pisica && window.pisica.wake && window.pisica.keys.length === 0 &&
                             !document.getElementById("voce").hasAttribute("data-amanat"), null, { timeout: 10000 });
}

async function press(page, names) {
  for (const n of names) {
    await page.keyboard.press(key(n).press);
    await idle(page);
  }
}

// A text as the accessibility tree gives it: white space collapsed and trimmed.
const spoken = (text) => text.replace(/[\u200b\u00ad]/g, "").replace(/\s+/g, " ").trim();

// What the page's live region holds, as Chromium's accessibility tree gives it (Playwright's aria
// snapshot): its name, and the text of each paragraph in it ("" for an empty one); and, from the page,
// each paragraph's lines: one paragraph a wait, one text a line.
async function logOf(page) {
  const snapshot = await page.getByRole("log").ariaSnapshot();
  const [head, ...lines] = snapshot.split("\n");
  const unquote = (v) => (v.startsWith('"') ? v.slice(1, -1).replace(/\\(x[0-9a-f]{2}|.)/g, (_, c) =>
    c.length === 3 ? String.fromCharCode(parseInt(c.slice(1), 16)) : { b: "\b", f: "\f", n: "\n", r: "\r", t: "\t" }[c] || c) : v);
  const texts = lines.map((line) => {
    const m = /^  - paragraph(?:: (.*))?$/.exec(line);
    assert.ok(m, "the log holds paragraphs only: " + line);
    return unquote(m[1] || "");
  });
  const waits = await page.evaluate(() => [...document.querySelectorAll("#voce p")].map((p) => p.textContent.split("\n")));
  return { head, texts, waits };
}

// The live region's name in each language the tests play.
const LOG_NAME = { ro: "Ce scrie pe ecran", en: "What the screen says", hu: "Ami a képernyőn áll",
                   uk: "Що написано на екрані" };

// What the live region says where pisica-headless waits after these bytes: what a listener of
// pisica-headless hears of its current screen, in order, with the panels' words. Once the game has ended, the page's end follows, after the
// screen's words again when the last key wrote nothing (the final message: the score first).
const END = { ro: "Jocul s-a terminat.", en: "The game has ended.", hu: "A játék véget ért.", uk: "Гру закінчено." };
function wordsOf(bytes, data = SAMPLE, ended = false, lang = "ro") {
  const texts = reference(bytes, data, lang).words;
  if (!ended) return texts;
  const before = reference(bytes.slice(0, -1), data, lang).words;
  const same = before.length === texts.length && before.every((t, i) => t === texts[i]);
  return [...texts, ...(same ? texts : []), END[lang]];
}

// The live region says these words and no more, one text a line; in the accessibility tree as in the
// page's paragraphs.
async function expectWords(page, label, words, lang = "ro") {
  const log = await logOf(page);
  assert.ok(log.head.startsWith(`- log "${LOG_NAME[lang]}"`), label + ": the live region is named " + log.head);
  assert.deepEqual(log.waits.flat(), words, label + ": the live region's words");
  assert.equal(spoken(log.texts.join(" ")), spoken(words.join(" ")), label + ": the words in the accessibility tree");
}

// The canvas equals pisica-headless's for the same bytes, data and language, byte for byte, and the live
// region holds the same screen's words (and the end, once the page offers a new game).
async function expectCanvas(page, label, bytes, data = SAMPLE, lang = "ro") {
  const ref = reference(bytes, data, lang);
  const ended = await page.evaluate(() => !document.getElementById("sfarsit").hidden);
  await expectWords(page, label, wordsOf(bytes, data, ended, lang), lang);
  const want = ref.hash;
  const got = await page.evaluate(async () => {
    const c = document.getElementById("ecran");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height);
    const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", d.data));
    return { w: c.width, h: c.height, hash: [...hash].map((b) => b.toString(16).padStart(2, "0")).join("") };
  });
  assert.deepEqual([got.w, got.h], [WINDOW.width, WINDOW.height], label + ": the canvas' backing store");
  if (got.hash === want) return ref;
  const stem = path.join(ARTIFACTS, (SITE ? "web-site-" : "web-") + label.replace(/[^A-Za-z0-9_-]/g, "_"));
  fs.writeFileSync(stem + "-expected.png", ref.png);
  const shown = await page.evaluate(() => document.getElementById("ecran").toDataURL("image/png"));
  fs.writeFileSync(stem + "-page.png", Buffer.from(shown.split(",")[1], "base64"));
  assert.fail(`${label}: the canvas differs from pisica-headless's; see ${stem}-expected.png and -page.png`);
}

// A whole game (`keys`, the window tests' by default), checked at every wait against pisica-headless
// for the keys so far, whatever drives the browser: `check(label, bytes, i)` checks the intro (i = 0)
// and the wait after each key i that `give` gives (it returns once the game waits again); `end` gives
// the last key, which ends the game, and returns once the page says so; the end is checked too.
async function wholeGame({ keys = gameKeys(), label = "", give, end, check }) {
  await check(label + "intro", "", 0);
  for (let i = 1; i < keys.length; i++) {
    await give(keys[i - 1]);
    await check(`${label}key${i}-${keys[i - 1]}`, bytesOf(keys.slice(0, i)), i);
  }
  await end(keys[keys.length - 1]);
  await check(label + "after-the-end", bytesOf(keys), keys.length);
}

// The page's "Joacă din nou" in each language the tests play.
const AGAIN = { ro: "Joacă din nou", en: "Play again", hu: "Játssz újra", uk: "Грати знову" };

// A whole game in Chromium's `page`, already at its intro, in `lang` on `data`: each key pressed, or with
// `tap` tapped on its on-screen key; each wait's canvas and live region compared (expectCanvas), then
// `each(i)` for what a test checks more at wait i; `beforeEnd()` just before the last key; the end is the
// page's "Joacă din nou" (in `lang`) shown.
async function playGame(page, { keys = gameKeys(), lang = "ro", data = SAMPLE, label = "", tap = false,
                                each = async () => {}, beforeEnd = async () => {} } = {}) {
  const give = (k) => (tap ? page.getByRole("button", { name: k, exact: true }).tap() : page.keyboard.press(key(k).press));
  await wholeGame({
    keys, label,
    give: async (k) => { await give(k); await idle(page); },
    end: async (k) => {
      await beforeEnd();
      await give(k);
      await page.getByRole("button", { name: AGAIN[lang], exact: true }).waitFor({ state: "visible" });
    },
    check: async (l, bytes, i) => {
      await expectCanvas(page, l, bytes, data, lang);
      if (i < keys.length) await each(i);
    },
  });
}

// pisica-headless --check on these bytes: its exit status, standard output and standard error.
function check(data) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-web-check-"));
  try {
    fs.writeFileSync(path.join(dir, "matrice.in"), data);
    const run = spawnSync(HEADLESS, ["--check", "matrice.in"], { cwd: dir, encoding: "utf8" });
    return { status: run.status, out: run.stdout, err: run.stderr };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A static web server on the loopback, on a free port, for a folder's files as a host serves them, never
// cached, at the root or under a sub-path `base` ("/a/b/"): the folder itself is index.html. `root` can change between requests (another deployment); `from` names a
// file's own folder instead (a deployment half copied), or null for a file that is missing. It keeps
// each request it had, as "METHOD /path".
async function serve(root, base = "/") {
  const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".png": "image/png",
                  ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8" };
  const site = { root, from: {}, requests: [] };
  const server = http.createServer((req, res) => {
    site.requests.push(req.method + " " + req.url);
    const pathname = new URL(req.url, "http://host").pathname;
    const name = pathname.startsWith(base) ? pathname.slice(base.length) || "index.html" : "";
    const dir = Object.hasOwn(site.from, name) ? site.from[name] : site.root;
    const file = dir && /^[\w.-]+$/.test(name) && !/^\.\.?$/.test(name) ? path.join(dir, name) : null;
    if (req.method !== "GET" || !file || !fs.existsSync(file)) return res.writeHead(req.method === "GET" ? 404 : 405).end();
    res.writeHead(200, { "Content-Type": TYPES[path.extname(name)] || "text/plain; charset=utf-8", "Cache-Control": "no-cache" });
    res.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  site.url = `http://127.0.0.1:${server.address().port}${base}`;
  site.close = () => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
  return site;
}

// Firefox ESR, driven over WebDriver BiDi by puppeteer-core, with `env` beside its own environment,
// `prefs` beside its preferences and `init` run in each page before its own scripts; the same engine as
// webkit()'s, and the page's errors.
async function firefox({ env = {}, init, prefs } = {}) {
  const FIREFOX = process.env.PISICA_FIREFOX || "/usr/bin/firefox-esr";
  assert.ok(fs.existsSync(FIREFOX), `no ${FIREFOX}: install firefox-esr (scripts/deps.sh web)`);
  const puppeteer = require("puppeteer-core");
  const browser = await puppeteer.launch({ browser: "firefox", protocol: "webDriverBiDi", executablePath: FIREFOX,
                                           headless: true, defaultViewport: { width: 1280, height: 800 },
                                           env: { ...process.env, ...env }, extraPrefsFirefox: prefs });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    if (init) await page.evaluateOnNewDocument(init);
    assert.match(await browser.version(), /^firefox\//);
    return {
      name: "Firefox", errors, close: () => browser.close(),
      open: (url) => page.goto(url),
      run: (script) => page.evaluate(new Function(script)),
      // puppeteer's evaluate counts as the user's gesture (it asks WebDriver BiDi for one), and a page
      // that waits for a gesture must not get one from a test that only looks: this asks for none.
      peek: async (script) => {
        const realm = page.mainFrame().mainRealm().realm;
        const r = await realm.callFunction(`function () { return JSON.stringify((function () { ${script} })()); }`, true,
                                           { resultOwnership: "none", userActivation: false });
        if (r.type === "exception") throw new Error(`Firefox: ${r.exceptionDetails.text}`);
        return r.result.type === "string" ? JSON.parse(r.result.value) : undefined;
      },
      press: async (name) => {
        const [modifier, k] = name.includes("+") ? name.split("+") : [null, name];
        if (modifier) await page.keyboard.down(modifier);
        await page.keyboard.press(k === "Space" ? " " : k);
        if (modifier) await page.keyboard.up(modifier);
      },
      click: (selector) => page.click(selector),
    };
  } catch (e) {
    await browser.close();
    throw e;
  }
}

// A free TCP port on the loopback, for the WebDriver server.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().on("error", reject);
    server.listen(0, "127.0.0.1", () => { const { port } = server.address(); server.close(() => resolve(port)); });
  });
}

// A dbus-daemon of the test's own, in `dir`, with no service to start: its address and how to stop it.
async function privateBus(dir) {
  const config = path.join(dir, "bus.conf");
  fs.writeFileSync(config, `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${dir}</listen>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
`);
  const daemon = spawn("dbus-daemon", ["--config-file=" + config, "--nofork", "--print-address=1"],
                       { stdio: ["ignore", "pipe", "ignore"] });
  const address = await Promise.race([
    new Promise((resolve) => daemon.stdout.once("data", (d) => resolve(String(d).trim().split("\n")[0]))),
    new Promise((resolve, reject) => daemon.once("error", reject)),
    sleep(10000).then(() => { throw new Error("dbus-daemon did not start (scripts/deps.sh web)"); })]);
  return { address, stop: () => daemon.kill() };
}

// WebKitGTK: an X server of the test's own, on a free display; the WebDriver server; a MiniBrowser
// session, with `env` beside its own environment. The engine opens an address, runs a script in the page
// (its value, awaited), presses a key or a chord ("Shift+Tab"), clicks an element.
async function webkit(env = {}) {
  for (const [file, pkg] of [[WEBDRIVER, "webkit2gtk-driver"], [MINIBROWSER, "libwebkit2gtk-4.1-0"]])
    assert.ok(file && fs.existsSync(file), `no ${file || "MiniBrowser"}: install ${pkg} (scripts/deps.sh web)`);
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-webkit-"));
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                     { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const stop = [() => xvfb.kill(), () => fs.rmSync(home, { recursive: true, force: true })];
  const close = async () => { for (const s of stop.reverse()) await s(); };
  try {
    const display = await Promise.race([
      new Promise((resolve) => xvfb.stdio[3].once("data", (d) => resolve(":" + String(d).trim()))),
      sleep(10000).then(() => { throw new Error("Xvfb did not start"); })]);
    const port = await freePort();
    // A session bus of the test's own, which can start nothing: without one the browser would start a
    // bus on this X server, and with it a document portal whose file system, mounted in the home,
    // outlives the test; and a bus of the machine's could start that portal too.
    const bus = await privateBus(home);
    stop.push(bus.stop);
    env = { ...process.env, ...env, DISPLAY: display, HOME: home, XDG_DATA_HOME: home, XDG_CACHE_HOME: home, XDG_CONFIG_HOME: home,
                  DBUS_SESSION_BUS_ADDRESS: bus.address };
    delete env.WAYLAND_DISPLAY;
    const driver = spawn(WEBDRIVER, ["--port=" + port], { env, stdio: "ignore" });
    stop.push(() => driver.kill());
    const base = `http://127.0.0.1:${port}`;
    const call = async (method, url, body) => {
      const r = await fetch(base + url, { method, headers: { "Content-Type": "application/json" },
                                          body: body && JSON.stringify(body) });
      const answer = await r.json();
      if (!r.ok) throw new Error(`WebKitWebDriver ${method} ${url}: ${JSON.stringify(answer.value)}`);
      return answer.value;
    };
    for (let i = 0; ; i++) {
      try { await fetch(base + "/status"); break; } catch (e) { if (i > 200) throw e; await sleep(50); }
    }
    const session = await call("POST", "/session", { capabilities: { alwaysMatch: {
      "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] } } } });
    const at = "/session/" + session.sessionId;
    stop.push(() => call("DELETE", at).catch(() => {}));
    // W3C WebDriver's codes for the keys that are not characters.
    const codes = { Enter: "\uE007", Escape: "\uE00C", Backspace: "\uE003", Tab: "\uE004", Space: " ", F2: "\uE032", F3: "\uE033", F10: "\uE03A",
                    Shift: "\uE008" };
    const code = (name) => codes[name] || name;
    return {
      name: "WebKit", version: session.capabilities.browserVersion, close,
      open: (url) => call("POST", at + "/url", { url }),
      run: (script) => call("POST", at + "/execute/async", {
        script: `const done = arguments[arguments.length - 1]; Promise.resolve((function () { ${script} })()).then(done);`,
        args: [] }),
      // A key, or a modifier and a key ("Shift+Tab").
      press: (name) => {
        const chord = name.length > 1 && name.includes("+") ? name.split("+") : [name];
        return call("POST", at + "/actions", { actions: [{ type: "key", id: "keyboard", actions: [
          ...chord.map((k) => ({ type: "keyDown", value: code(k) })),
          ...chord.reverse().map((k) => ({ type: "keyUp", value: code(k) }))] }] });
      },
      click: async (selector) => {
        const element = Object.values(await call("POST", at + "/element", { using: "css selector", value: selector }))[0];
        await call("POST", at + "/element/" + element + "/click", {});
      },
    };
  } catch (e) {
    await close();
    throw e;
  }
}

module.exports = { PAGE, SITE, SITE_PAGE, SAMPLE, ARTIFACTS, WINDOW, pageUrl, gameKeys, scenarioKeys, key, bytesOf, reference, rgbaOf, sha256,
                   check, open, start, idle, press, expectCanvas, logOf, expectWords, wordsOf, END, AGAIN, spoken, serve,
                   wholeGame, playGame, firefox, webkit, sleep };
