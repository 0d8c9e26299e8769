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
const fs = require("node:fs");
const path = require("node:path");
const { test } = require("node:test");
const { SITE_PAGE, SAMPLE, AGAIN, WINDOW, pageUrl, gameKeys, key, reference, serve, wordsOf, wholeGame, firefox,
        webkit, sleep } = require("./lib");

const SITE_DIR = path.dirname(SITE_PAGE);
if (!fs.existsSync(SITE_PAGE)) throw new Error(`no ${SITE_PAGE}: build it with 'make web'`);

const keys = gameKeys();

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
  assert.deepEqual(got.size, [WINDOW.width, WINDOW.height], `${engine.name} ${label}: the canvas' backing store`);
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
  const engine = await firefox();
  try {
    await playGames(engine);
    await wayOut(engine);
    assert.deepEqual(engine.errors, []);
  } finally {
    await engine.close();
  }
});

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
      end: async (d) => { await tap(d); await until(engine, ENDED, "Joacă din nou"); },
      check: (label, bytes) => expectScreen(engine, label, bytes),
    });
  } finally {
    await engine.close();
  }
});
