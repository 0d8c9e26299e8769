// The page played as a child with one switch or with a gamepad plays it. "Joc cu un buton" (?buton=1)
// lights each wait's choices one by one on the on-screen keys; the test waits until the choice it wants
// is lit, then presses once: Space, or a tap on the game or on any key of the strip. A whole game each
// way, every wait's canvas and live region compared with pisica-headless's for the choices taken, a
// second press within half a second ignored, Tab (a second switch) moving the light and stopping its
// timer, the lit key the current one for assistive technology and the strip beside the canvas, never
// over it. A gamepad through the Gamepad API: in Firefox ESR through its own test service (a virtual
// pad the browser believes in), a whole game with the D-pad and A; in
// Chromium through a stand-in for navigator.getGamepads set before the page loads, round 1 with the
// stick and the D-pad, Y turning the voice on and off, and the pad looked at only while it is connected.
// With the voice on (the browser's speech stood in for), each choice said as it lights, cutting off.
"use strict";
const assert = require("node:assert/strict");
const { test } = require("node:test");
const { pageUrl, gameKeys, key, open, idle, expectCanvas, wholeGame, firefox, reference, AGAIN, sleep } = require("./lib");

// The keyboard tests' whole game as the strip offers it: where they press any key to go on, the one
// choice offered is Enter's ("Mai departe").
const switchKeys = gameKeys().map((k) => (/^[0-3]$/.test(k) ? k : "Return"));
const bytesOf = (names) => names.map((n) => key(n).bytes).join("");
// The steps are 1 s: the test presses within the lit step, on a machine that may be busy.
const SWITCH_URL = pageUrl + "?buton=1&pas=1";

// The strip's keys in the order offered, their names, the lit one; and whether it is shown.
function strip(page) {
  return page.evaluate(() => {
    const keys = [...document.querySelectorAll("#taste [data-alegere]")]
      .sort((a, b) => a.dataset.alegere - b.dataset.alegere);
    return { shown: document.documentElement.classList.contains("cu-alegeri"),
             names: keys.map((b) => b.textContent),
             lit: keys.findIndex((b) => b.getAttribute("aria-current") === "true") };
  });
}

// The strip's key for a key of the game: a digit's key starts with the digit ("1 Da"); Enter's is the
// strip's own key, with the choice's words.
const isKey = (name, k) => (k === "Return" ? !/^[0-9]/.test(name) : name.startsWith(k));

// Until the choice for `k` is lit.
async function lit(page, k) {
  await page.waitForFunction((k) => {
    const b = document.querySelector('#taste [aria-current="true"]');
    return b && (k === "Return" ? !/^[0-9]/.test(b.textContent) : b.textContent.startsWith(k));
  }, k, { polling: "raf", timeout: 30000 });
}

// The strip and the canvas: the lit key framed thick, the strip beside the drawn part and never over it.
async function checkStrip(page, label) {
  const s = await strip(page);
  assert.ok(s.shown, label + ": the strip is shown");
  const m = await page.evaluate(() => {
    const scena = document.querySelector(".scena").getBoundingClientRect();
    const keys = [...document.querySelectorAll("#taste [data-alegere]")].map((b) => {
      const r = b.getBoundingClientRect();
      return { x0: r.left, y0: r.top, x1: r.right, y1: r.bottom, frame: getComputedStyle(b).outlineWidth,
               current: b.getAttribute("aria-current") };
    });
    return { scena: { x0: scena.left, y0: scena.top, x1: scena.right, y1: scena.bottom }, keys };
  });
  for (const k of m.keys) {
    const over = k.x0 < m.scena.x1 && k.x1 > m.scena.x0 && k.y0 < m.scena.y1 && k.y1 > m.scena.y0;
    assert.ok(!over, `${label}: a key of the strip over the game: ${JSON.stringify([k, m.scena])}`);
    assert.ok(k.x1 - k.x0 >= 44 && k.y1 - k.y0 >= 44, `${label}: a key of the strip too small`);
    if (k.current) assert.ok(parseFloat(k.frame) >= 6, `${label}: the lit key's frame is ${k.frame}`);
  }
}

// A whole game by one switch: `take(k, i)` presses it once the choice for key k is lit.
async function switchGame(page, take) {
  let last = 0;
  await wholeGame({
    keys: switchKeys,
    give: async (k) => {
      await lit(page, k);
      // A second press within half a second of the last is a tremor's, and ignored: the test waits.
      const since = Date.now() - last;
      if (since < 600) {
        await sleep(600 - since);
        await lit(page, k);
      }
      last = Date.now();
      await take(k);
      await idle(page);
    },
    end: async (k) => {
      await lit(page, k);
      await sleep(Math.max(0, 600 - (Date.now() - last)));
      await lit(page, k);
      await take(k);
      await page.getByRole("button", { name: AGAIN.ro, exact: true }).waitFor({ state: "visible" });
    },
    check: async (label, bytes, i) => {
      await expectCanvas(page, label, bytes);
      if (i < switchKeys.length) await checkStrip(page, label);
    },
  });
}

test("one switch by Space: a whole game, a second press within half a second ignored; Tab, the second switch, steps the light", async () => {
  const b = await open();
  try {
    const { page } = b;
    await page.goto(SWITCH_URL);
    await idle(page);
    assert.equal(await page.locator("#buton").getAttribute("aria-pressed"), "true", "?buton=1 turns the switch on");
    // The intro offers its two choices, with their words; the first lit at once, held, then the next.
    let s = await strip(page);
    assert.deepEqual(s.names, ["1 Da", "0 Nu"]);
    assert.equal(s.lit, 0);
    await page.waitForFunction(() => document.querySelector('#taste [aria-current="true"]')?.textContent === "0 Nu",
                               null, { timeout: 10000 });
    // A tremor: Space twice in quick succession takes once (the row after the intro offers 1 first, which
    // a second press would take).
    await lit(page, "1");
    await page.keyboard.press("Space");
    await sleep(100);
    await page.keyboard.press("Space");
    await idle(page);
    await expectCanvas(page, "double-press", bytesOf(["1"]));
    s = await strip(page);
    assert.deepEqual(s.names, ["1", "2", "3"], "a row's three places");
    // Tab, the second switch, lights the next choice and stops the timer for good: the light stays where
    // it is for longer than two steps, Tab moves it on, and Space takes the choice it lit.
    await page.keyboard.press("Tab");
    await sleep(500);
    const held = (await strip(page)).lit;
    await sleep(2500);
    assert.equal((await strip(page)).lit, held, "the light held after the second switch's first press");
    await page.keyboard.press("Tab");
    const next = (held + 1) % 3;
    await page.waitForFunction((n) => document.querySelectorAll("#taste [data-alegere]")[n]?.getAttribute("aria-current") === "true",
                               next, { timeout: 10000 });
    await page.keyboard.press("Space");
    await idle(page);
    await expectCanvas(page, "Tab, then Space", bytesOf(["1", String(next + 1)]));
    // The rest of the game from there, the reload being the simplest way back to its intro.
    await page.goto(SWITCH_URL);
    await idle(page);
    await switchGame(page, () => page.keyboard.press("Space"));
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("one switch by taps on the game and on the strip's keys: a whole game", async () => {
  const b = await open({ touch: true, viewport: { width: 1024, height: 600 } });
  try {
    const { page } = b;
    await page.goto(SWITCH_URL);
    await idle(page);
    let n = 0;
    // Every other tap on a key of the strip that is not lit: a tap anywhere takes the lit choice.
    await switchGame(page, async () => {
      if (n++ % 2 === 0) return page.locator(".scena").tap();
      const other = await page.evaluate(() => {
        const keys = [...document.querySelectorAll("#taste [data-alegere]")];
        const b = keys.find((k) => k.getAttribute("aria-current") !== "true") || keys[0];
        return b.dataset.alegere;
      });
      return page.locator(`#taste [data-alegere="${other}"]`).tap();
    });
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

// The standard mapping's buttons the tests press.
const A = 0, Y = 3, DOWN = 13, UP = 12;

// A stand-in gamepad in the page, before its scripts: navigator.getGamepads gives it once it is
// connected, and counts its calls; padPress(i) holds button i for a few frames, then lets it go;
// padStick(y) pushes the left stick down or up and lets it go.
function standIn() {
  const pad = { id: "stand-in (STANDARD GAMEPAD)", index: 0, connected: false, mapping: "standard", timestamp: 0,
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
                axes: [0, 0, 0, 0] };
  window.padReads = 0;
  Object.defineProperty(navigator, "getGamepads", { configurable: true, value: function () {
    window.padReads++;
    return [pad.connected ? pad : null, null, null, null];
  } });
  const frames = (n) => new Promise((resolve) => {
    const next = () => (n-- <= 0 ? resolve() : requestAnimationFrame(next));
    next();
  });
  window.padConnect = function (on) {
    pad.connected = on;
    window.dispatchEvent(new Event(on ? "gamepadconnected" : "gamepaddisconnected"));
  };
  window.padPress = async function (i) {
    pad.buttons[i] = { pressed: true, touched: true, value: 1 };
    await frames(3);
    pad.buttons[i] = { pressed: false, touched: false, value: 0 };
    await frames(3);
  };
  window.padStick = async function (y) {
    pad.axes[1] = y;
    await frames(3);
    pad.axes[1] = 0.1;  // within the dead zone
    await frames(3);
  };
}

test("a gamepad in Chromium: looked at only while connected; round 1 with the D-pad, the stick and A; Y the voice", async () => {
  const b = await open({ init: standIn });
  try {
    const { page } = b;
    await page.goto(pageUrl + "?buton=0");
    await idle(page);
    // At rest with no pad: the page asked once, as it opened, and never again.
    await sleep(1000);
    const atRest = await page.evaluate(() => window.padReads);
    assert.ok(atRest <= 1, `navigator.getGamepads was called ${atRest} times with no pad`);
    assert.equal((await strip(page)).shown, false, "no strip before the pad's first press");
    await page.evaluate(() => window.padConnect(true));
    // Its first press shows the strip and lights the first choice, and takes nothing.
    await page.evaluate((A) => window.padPress(A), A);
    await idle(page);
    let s = await strip(page);
    assert.deepEqual([s.shown, s.lit, s.names], [true, 0, ["1 Da", "0 Nu"]]);
    await expectCanvas(page, "pad-first-press", "");
    // Y: the voice on, then off, as F2.
    await page.evaluate((Y) => window.padPress(Y), Y);
    await page.waitForFunction(() => document.getElementById("citeste").getAttribute("aria-pressed") === "true");
    await page.evaluate((Y) => window.padPress(Y), Y);
    await page.waitForFunction(() => document.getElementById("citeste").getAttribute("aria-pressed") === "false");
    // Up from the first choice goes round to the last, and down back to the first.
    await page.evaluate((UP) => window.padPress(UP), UP);
    assert.equal((await strip(page)).lit, 1, "up from the first lights the last");
    await page.evaluate((DOWN) => window.padPress(DOWN), DOWN);
    assert.equal((await strip(page)).lit, 0, "down from the last lights the first");
    // Round 1: each choice reached by moving down from the first lit one (the stick and the D-pad in
    // turn), then taken with A.
    const round = switchKeys.slice(0, 10);
    let n = 0;
    const move = async (k) => {
      for (let i = 0; i < 4; i++) {
        const now = await strip(page);
        if (isKey(now.names[now.lit] || "", k)) break;
        if (n++ % 2 === 0) await page.evaluate(() => window.padStick(1));
        else await page.evaluate((DOWN) => window.padPress(DOWN), DOWN);
      }
      const now = await strip(page);
      assert.ok(isKey(now.names[now.lit] || "", k), `the pad lit ${now.names[now.lit]}, not ${k}`);
    };
    for (let i = 0; i < round.length; i++) {
      await move(round[i]);
      await page.evaluate((A) => window.padPress(A), A);
      await idle(page);
      await expectCanvas(page, `pad-key${i + 1}-${round[i]}`, bytesOf(round.slice(0, i + 1)));
    }
    // Pulled out: the page stops looking.
    await page.evaluate(() => window.padConnect(false));
    await sleep(300);
    const before = await page.evaluate(() => window.padReads);
    await sleep(1000);
    const after = await page.evaluate(() => window.padReads);
    assert.ok(after - before <= 1, `navigator.getGamepads was called ${after - before} times after the pad went`);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("a gamepad in Firefox ESR, through its test service: a whole game with the D-pad and A", async () => {
  // The test service is there only for a browser under automation: its pref, and the one that lets a
  // page ask for it, which Firefox honours only with non-local connections turned off.
  const ff = await firefox({
    env: { MOZ_DISABLE_NONLOCAL_CONNECTIONS: "1" },
    prefs: { "dom.gamepad.test.enabled": true,
             "security.turn_off_all_security_so_that_viruses_can_take_over_this_computer": true },
  });
  try {
    await ff.open(pageUrl + "?buton=0");
    const run = (body) => ff.run(body);
    const until = async (what, body) => {
      for (let i = 0; i < 400; i++) {
        if (await run(body)) return;
        await sleep(25);
      }
      assert.fail("Firefox: never " + what);
    };
    await until("the game's first wait", "return !!(window.pisica && window.pisica.wake)");
    await run(`window.padService = navigator.requestGamepadServiceTest();
               return padService.addGamepad("virtual pad", padService.standardMapping, padService.noHand, 17, 4, 0, 0, 0)
                 .then((i) => { window.padIndex = i; return i; });`);
    const press = async (button) => {
      await run(`return padService.newButtonEvent(padIndex, ${button}, true, true)`);
      await sleep(120);
      await run(`return padService.newButtonEvent(padIndex, ${button}, false, false)`);
      await sleep(120);
    };
    const litName = () => run(`const b = document.querySelector('#taste [aria-current="true"]'); return b ? b.textContent : "";`);
    // The pad's first press shows the strip and lights the first choice.
    await press(A);
    await until("the strip shown", `return document.documentElement.classList.contains("cu-alegeri")`);
    assert.equal(await litName(), "1 Da");
    const hash = () => run(`const c = document.getElementById("ecran");
      const d = c.getContext("2d").getImageData(0, 0, c.width, c.height);
      return crypto.subtle.digest("SHA-256", d.data).then((h) => [...new Uint8Array(h)].map((x) => x.toString(16).padStart(2, "0")).join(""));`);
    for (let i = 0; i < switchKeys.length; i++) {
      const k = switchKeys[i];
      for (let moves = 0; !isKey(await litName(), k); moves++) {
        assert.ok(moves < 4, `Firefox: the D-pad never lit ${k} (lit: ${await litName()})`);
        await press(DOWN);
      }
      await press(A);
      if (i === switchKeys.length - 1) break;
      await until(`the wait after key ${i + 1}`, "return !!(window.pisica.wake && window.pisica.keys.length === 0)");
      assert.equal(await hash(), reference(bytesOf(switchKeys.slice(0, i + 1))).hash, `Firefox: the canvas after key ${i + 1}`);
    }
    await until("the game's end", `return !document.getElementById("sfarsit").hidden`);
    assert.deepEqual(ff.errors, []);
  } finally {
    await ff.close();
  }
});

test("with the voice on, each choice is said as it lights, what was said cut off", async () => {
  // The browser's speech stood in for: what the page hands it, and each cut.
  const b = await open({ init: () => {
    window.said = [];
    speechSynthesis.speak = (u) => window.said.push(u.text);
    speechSynthesis.cancel = () => window.said.push("<cut>");
  } });
  try {
    const { page } = b;
    await page.goto(pageUrl + "?buton=1&pas=0.5&voce=1");
    await idle(page);
    // The player's first key lets the page speak; F3 is the layer's own and takes nothing.
    await page.keyboard.press("F3");
    await page.waitForFunction(() => window.said.filter((t) => t === "Nu").length >= 2, null, { timeout: 15000 });
    const said = await page.evaluate(() => window.said);
    const lit = said.filter((t) => t === "Da" || t === "Nu");
    assert.deepEqual(lit.slice(0, 3), ["Da", "Nu", "Da"].slice(0, Math.min(3, lit.length)), "the choices in turn");
    // Each choice after the first cuts off what was being said.
    const second = said.indexOf("Nu");
    assert.equal(said[second - 1], "<cut>", "a choice cuts off what was said before it");
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
