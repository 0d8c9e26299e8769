// Chromium is one engine of three: the whole keyboard game again in Firefox ESR (driven over WebDriver
// BiDi by puppeteer-core) and in WebKitGTK (its MiniBrowser under an X server of the test's own, driven
// by WebKitWebDriver over classic WebDriver), with the canvas and the live region's words compared at
// every wait against pisica-headless: pisica.html opened from disk in Ukrainian (?lang=uk: the script
// beyond Latin-1, its letters in the page's words and drawn by the game's face), and the site's page
// (build-web/site/, PISICA_SITE) served from the loopback in Romanian, the same page with its worker; the
// way out of the game's screen (F10); and one game by the on-screen keys in WebKit. Its driver takes a "touch"
// pointer but delivers it as a mouse (pointerType "mouse"), so there the taps are the pointer events a
// finger gives (a touch pointerdown, then the tap's click), dispatched from the page's script.
"use strict";
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { test } = require("node:test");
const { SITE_PAGE, SAMPLE, AGAIN, pageUrl, gameKeys, key, reference, serve, wordsOf, wholeGame } = require("./lib");

const FIREFOX = process.env.PISICA_FIREFOX || "/usr/bin/firefox-esr";
const WEBDRIVER = process.env.PISICA_WEBKITDRIVER || "/usr/bin/WebKitWebDriver";
const MINIBROWSER = process.env.PISICA_MINIBROWSER ||
  fs.readdirSync("/usr/lib").map((d) => path.join("/usr/lib", d, "webkit2gtk-4.1/MiniBrowser")).find((f) => fs.existsSync(f));

const SITE_DIR = path.dirname(SITE_PAGE);
if (!fs.existsSync(SITE_PAGE)) throw new Error(`no ${SITE_PAGE}: build it with 'make web'`);

const keys = gameKeys();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// In the page: the canvas' SHA-256, the live region's lines (one paragraph a wait, one text a line),
// whether the game has ended, and where the focus is.
const SCREEN = `return (async () => {
  const c = document.getElementById("ecran");
  const d = c.getContext("2d").getImageData(0, 0, c.width, c.height);
  const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", d.data));
  return { size: [c.width, c.height], hash: [...hash].map((b) => b.toString(16).padStart(2, "0")).join(""),
           words: [...document.querySelectorAll("#voce p")].flatMap((p) => p.textContent.split("\\n")),
           ended: !document.getElementById("sfarsit").hidden, focus: document.activeElement.id };
})();`;
// The game waits, and the live region holds its words (the page writes it from a moment after its load on).
const IDLE = "return !!(window.pisica && window.pisica.wake && window.pisica.keys.length === 0 && " +
             "!document.getElementById('voce').hasAttribute('data-amanat'))";
const ENDED = "return !document.getElementById('sfarsit').hidden";
const LANG = "return [document.documentElement.lang, document.getElementById('din-nou').textContent]";
// Where a whole game is played, in which language: the other languages are played in Chromium
// (lang.test.js).
const GAMES = [["uk", null], ["ro", SITE_DIR]];

// Where the page is opened: pisica.html from disk, or the site's folder served from the loopback; its
// address, and what to stop after.
async function place(site) {
  if (!site) return { url: pageUrl, close: async () => {} };
  return serve(site);
}

async function expectScreen(engine, label, bytes, lang = "ro") {
  const ref = reference(bytes, SAMPLE, lang);
  const want = ref.hash;
  const got = await engine.run(SCREEN);
  assert.deepEqual(got.size, [1200, 650], `${engine.name} ${label}: the canvas' backing store`);
  assert.deepEqual(got.words, wordsOf(bytes, SAMPLE, got.ended, lang), `${engine.name} ${label}: the live region's words`);
  assert.equal(got.hash, want, `${engine.name} ${label}: the canvas differs from pisica-headless's`);
}

async function until(engine, script, what) {
  for (let i = 0; i < 500; i++) {
    if (await engine.run(script)) return;
    await sleep(20);
  }
  throw new Error(`${engine.name}: ${what} did not come within 10 s`);
}

// The whole game of the keyboard tests in the language `lang`, the canvas and the words compared at
// every wait.
async function playGame(engine, url, lang = "ro") {
  await engine.open(lang === "ro" ? url : url + "?lang=" + lang);
  await until(engine, IDLE, "the intro");
  assert.deepEqual(await engine.run(LANG), [lang, AGAIN[lang]], `${engine.name}: the page's language`);
  await wholeGame({
    label: lang + "-",
    give: async (k) => { await engine.press(key(k).press); await until(engine, IDLE, "the wait after " + k); },
    end: async (k) => { await engine.press(key(k).press); await until(engine, ENDED, "the end"); },
    check: (label, bytes) => expectScreen(engine, label, bytes, lang),
  });
}

// Each whole game of GAMES, in its place.
async function playGames(engine) {
  for (const [lang, site] of GAMES) {
    const at = await place(site);
    try {
      await engine.open("about:blank");
      await playGame(engine, at.url, lang);
    } finally {
      await at.close();
    }
  }
}

// The way out of the game's screen: F10 mid-game moves the focus to the next control (the file chooser)
// with no byte for the game; back on the canvas, Tab is the game's byte 9.
async function wayOut(engine) {
  const state = `return { focus: document.activeElement.id, keys: window.pisica.keys.length,
                          line: getComputedStyle(document.getElementById("iesire")).visibility }`;
  await engine.open("about:blank");
  await engine.open(pageUrl);
  await until(engine, IDLE, "the intro");
  await engine.press("1");
  await until(engine, IDLE, "the wait after 1");
  assert.deepEqual(await engine.run(state), { focus: "ecran", keys: 0, line: "visible" }, `${engine.name}: on the canvas`);
  await engine.press("F10");
  await until(engine, "return document.activeElement.id === 'alege-fisier'", "the focus on the file chooser");
  assert.deepEqual(await engine.run(state), { focus: "alege-fisier", keys: 0, line: "hidden" }, `${engine.name}: F10`);
  await until(engine, IDLE, "the wait after F10");
  await expectScreen(engine, "f10-mid-game", "1");
  await engine.press("Shift+Tab");
  assert.equal((await engine.run(state)).focus, "ecran", `${engine.name}: Shift+Tab from the file chooser`);
  await engine.press("Tab");
  await until(engine, IDLE, "the wait after Tab");
  await expectScreen(engine, "tab-after-f10", "1\t");
}

test("Firefox ESR plays the whole game as Chromium does, and its way out", async () => {
  assert.ok(fs.existsSync(FIREFOX), `no ${FIREFOX}: install firefox-esr (scripts/deps.sh web)`);
  const puppeteer = require("puppeteer-core");
  const browser = await puppeteer.launch({ browser: "firefox", protocol: "webDriverBiDi", executablePath: FIREFOX,
                                           headless: true, defaultViewport: { width: 1280, height: 800 } });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    assert.match(await browser.version(), /^firefox\//);
    const firefox = {
      name: "Firefox",
      open: (url) => page.goto(url),
      run: (script) => page.evaluate(new Function(script)),
      press: async (name) => {
        const [modifier, k] = name.includes("+") ? name.split("+") : [null, name];
        if (modifier) await page.keyboard.down(modifier);
        await page.keyboard.press(k === "Space" ? " " : k);
        if (modifier) await page.keyboard.up(modifier);
      },
    };
    await playGames(firefox);
    await wayOut(firefox);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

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

// An X server of the test's own, on a free display; the WebDriver server; a MiniBrowser session.
async function webkit() {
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
    const env = { ...process.env, DISPLAY: display, HOME: home, XDG_DATA_HOME: home, XDG_CACHE_HOME: home, XDG_CONFIG_HOME: home,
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
    const codes = { Enter: "\uE007", Escape: "\uE00C", Backspace: "\uE003", Tab: "\uE004", Space: " ", F10: "\uE03A",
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

test("WebKitGTK plays the whole game as Chromium does, its way out, and a game by the on-screen keys", async () => {
  const engine = await webkit();
  try {
    assert.match(engine.version, /^2\./);
    await playGames(engine);
    await wayOut(engine);

    // The on-screen keys, shown by their switch; each tap as a finger gives it: a touch pointerdown on
    // the key, then the tap's click, which must not press it twice.
    await engine.open("about:blank");
    await engine.open(pageUrl);
    await until(engine, IDLE, "the intro");
    await engine.click("#arata-taste");
    assert.equal(await engine.run("return getComputedStyle(document.getElementById('taste')).display"), "grid");
    const taps = keys.map((k, i) => (/^[0-9]$/.test(k) ? k : "50948"[i % 5]));
    const tap = (digit) => engine.run(`
      const key = [...document.querySelectorAll("#taste button")].find((b) => b.textContent === ${JSON.stringify(digit)});
      key.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, cancelable: true, pointerType: "touch",
                                                          isPrimary: true, button: 0 }));
      key.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, detail: 1 }));
      return true;`);
    await wholeGame({
      keys: taps, label: "tap-",
      give: async (d) => { await tap(d); await until(engine, IDLE, "the wait after a tap on " + d); },
      end: async (d) => { await tap(d); await until(engine, ENDED, "Joaca din nou"); },
      check: (label, bytes) => expectScreen(engine, label, bytes),
    });
  } finally {
    await engine.close();
  }
});
