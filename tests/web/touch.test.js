// The page on phones and tablets: Chromium with a touch screen, at the sizes of phones and tablets held
// either way. A whole game played by tapping the on-screen keys alone in each of the page's four layouts,
// compared at every wait with pisica-headless; the layout measured at every size (every digit in sight and
// big enough, nothing scrolls, nothing covers what the game draws); and, with a mouse and a keyboard, the
// page as it was.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { test } = require("node:test");
const { ARTIFACTS, PAGE, WINDOW, pageUrl, gameKeys, key, reference, rgbaOf, open, start, idle, press, expectCanvas,
        logOf, playGame } = require("./lib");

const DIGITS = [..."1234567890"];
// The whole game of the keyboard tests, with a digit wherever they press another key (at a pause and at
// the end, where any key goes on).
const spare = [..."50948"];
const taps = gameKeys().map((k, i) => (/^[0-9]$/.test(k) ? k : spare[i % spare.length]));
const keyOf = (page, digit) => page.getByRole("button", { name: digit, exact: true });

async function tap(page, digits) {
  for (const d of digits) {
    await keyOf(page, d).tap();
    await idle(page);
  }
}

// The canvas' size and the part of it that the game draws on, in canvas pixels, as the page's CSS has them.
async function cssSizes(page) {
  return page.evaluate(() => {
    const css = getComputedStyle(document.documentElement);
    const [w, h, x0, y0, x1, y1] = ["ecran-l", "ecran-h", "desen-x0", "desen-y0", "desen-x1", "desen-y1"]
      .map((name) => Number(css.getPropertyValue("--" + name)));
    return { canvas: [w, h], drawn: { x0, y0, x1, y1 } };
  });
}

// What the layout must hold, measured in the page.
async function measure(page) {
  const { drawn } = await cssSizes(page);
  return page.evaluate((drawn) => {
    const canvas = document.getElementById("ecran"), c = canvas.getBoundingClientRect();
    const scale = c.width / canvas.width;
    const keys = [...document.querySelectorAll("#taste button:not(#spune)")].map((b) => {
      const r = b.getBoundingClientRect();
      return { name: b.textContent, x0: r.left, y0: r.top, x1: r.right, y1: r.bottom };
    });
    // Points over the drawn part, every 10 canvas pixels and its edges: what a finger or an eye finds there.
    const missed = [];
    for (let y = drawn.y0; y <= drawn.y1; y += 10) {
      for (let x = drawn.x0; x <= drawn.x1; x += 10) {
        const px = c.left + (Math.min(x, drawn.x1 - 0.5)) * scale, py = c.top + (Math.min(y, drawn.y1 - 0.5)) * scale;
        if (document.elementFromPoint(px, py) !== canvas) missed.push([x, y]);
      }
    }
    return {
      viewport: [innerWidth, innerHeight],
      scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
      line: 21 * scale,
      drawn: { x0: c.left + drawn.x0 * scale, y0: c.top + drawn.y0 * scale, x1: c.left + drawn.x1 * scale,
               y1: c.top + drawn.y1 * scale },
      keys, missed,
      turn: getComputedStyle(document.querySelector(".intoarce")).display !== "none",
      zoom: document.querySelector("meta[name=viewport]").content,
      keysStyle: (() => { const s = getComputedStyle(document.querySelector("#taste button"));
        return [s.touchAction, s.userSelect || s.webkitUserSelect]; })(),
    };
  }, drawn);
}

function checkLayout(label, m, viewport) {
  assert.deepEqual(m.viewport, [viewport.width, viewport.height], `${label}: the viewport`);
  assert.deepEqual(m.scroll, m.viewport, `${label}: nothing to scroll`);
  assert.deepEqual(m.missed, [], `${label}: the drawn part of the canvas is in sight and uncovered`);
  assert.ok(m.drawn.x0 >= 0 && m.drawn.y0 >= 0 && m.drawn.x1 <= viewport.width + 0.5 && m.drawn.y1 <= viewport.height + 0.5,
            `${label}: the drawn part fits`);
  assert.deepEqual(m.keys.map((k) => k.name), [..."1234567890"], `${label}: ten keys, as a dial pad`);
  for (const k of m.keys) {
    assert.ok(k.x0 >= 0 && k.y0 >= 0 && k.x1 <= viewport.width && k.y1 <= viewport.height, `${label}: key ${k.name} in sight`);
    assert.ok(k.x1 - k.x0 >= 44 && k.y1 - k.y0 >= 44, `${label}: key ${k.name} is ${k.x1 - k.x0}x${k.y1 - k.y0}`);
    const d = m.drawn;
    assert.ok(k.x0 >= d.x1 || k.x1 <= d.x0 || k.y0 >= d.y1 || k.y1 <= d.y0, `${label}: key ${k.name} covers the game`);
  }
  // A gap between any two keys.
  for (const a of m.keys) {
    for (const b of m.keys) {
      if (a === b) continue;
      const gap = Math.max(b.x0 - a.x1, a.x0 - b.x1, b.y0 - a.y1, a.y0 - b.y1);
      assert.ok(gap >= 4, `${label}: keys ${a.name} and ${b.name} are ${gap} px apart`);
    }
  }
  // The dial pad's rows: 1 2 3 / 4 5 6 / 7 8 9, and 0 under 8.
  const at = (n) => m.keys.find((k) => k.name === n);
  for (const [left, right] of [["1", "2"], ["2", "3"], ["4", "5"], ["7", "8"]]) assert.ok(at(left).x1 <= at(right).x0 && at(left).y0 === at(right).y0);
  for (const [up, down] of [["1", "4"], ["4", "7"], ["8", "0"]]) assert.ok(at(up).y1 <= at(down).y0 && at(up).x0 === at(down).x0);
  assert.deepEqual(m.keysStyle, ["manipulation", "none"], `${label}: the keys neither zoom, scroll nor select`);
  assert.doesNotMatch(m.zoom, /user-scalable|maximum-scale/, `${label}: the page can be zoomed`);
}

// Every control of the footer (those in #comenzi), where a finger finds it: the menu's button first when
// there is one (on a phone), then each control, in sight, uncovered and at least 44 px tall (a button
// also 44 px wide), without scrolling anything. A tap on the menu's button closes it again, and gives the
// keys back to the game.
async function checkControls(page, label, tap = true) {
  const place = (selector) => page.evaluate((selector) => [...document.querySelectorAll(selector)].map((el) => {
    const r = el.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return { name: el.id || el.textContent, button: el.tagName === "BUTTON", width: r.width, height: r.height,
             inside: r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
             uncovered: !!hit && (el === hit || el.contains(hit) || el.closest("label") === hit.closest("label")) };
  }), selector);
  const expect = (c) => {
    assert.ok(c.inside && c.uncovered, `${label}: ${c.name} in sight and uncovered`);
    assert.ok(c.height >= 44 && (!c.button || c.width >= 44), `${label}: ${c.name} is ${c.width}x${c.height}`);
  };
  const menu = page.locator("#meniu");
  const inMenu = await menu.isVisible();
  if (inMenu) {
    const [button] = await place("#meniu");
    expect(button);
    await menu[tap ? "tap" : "click"]();
    assert.equal(await menu.getAttribute("aria-expanded"), "true", `${label}: the menu opens`);
  }
  const controls = await place("#comenzi :is(button, input, select, a[href]):not([hidden])");
  assert.ok(controls.length >= 3, `${label}: the footer's controls`);
  controls.forEach(expect);
  const scroll = await page.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight,
                                           innerWidth, innerHeight]);
  assert.deepEqual(scroll.slice(0, 2), scroll.slice(2), `${label}: nothing to scroll with the controls shown`);
  if (inMenu) {
    await menu[tap ? "tap" : "click"]();
    assert.equal(await page.locator("#comenzi").isVisible(), false, `${label}: the menu closes`);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran", `${label}: the keys are the game's again`);
  }
  return inMenu;
}

// The sizes of phones and tablets held either way. The layout is one of four: a phone sideways (the
// keys beside the game, the footer's controls in a menu), a phone upright (the keys below, the hint to
// turn it), a tablet upright and a tablet sideways (the controls in the footer's row). A whole game is
// played by taps at the first size of each (`game`); at the others, round 1, then a row out of range
// that ends the game, each wait of round 1 and the end checked.
const viewports = [
  { width: 844, height: 390, game: true },   // a phone held sideways
  { width: 390, height: 844, game: true },   // the same phone upright
  { width: 768, height: 1024, game: true },  // a tablet upright
  { width: 1024, height: 768, game: true },  // a tablet held sideways
  { width: 360, height: 640 },               // a small phone upright
  { width: 667, height: 375 },               // a small phone held sideways
  { width: 640, height: 360 },               // a smaller one
];

for (const { game, ...viewport } of viewports) {
  const label = `${viewport.width}x${viewport.height}`;
  test(`touch ${label}: the layout, and ${game ? "a whole game" : "round 1 and an end"} played by taps alone`, async () => {
    const b = await open({ viewport, touch: true });
    try {
      const { page } = b;
      await start(page);
      const m = await measure(page);
      checkLayout(label, m, viewport);
      // On a phone either way up the footer's controls are in a menu; on a tablet, in the footer's row.
      assert.equal(await checkControls(page, label), Math.min(viewport.width, viewport.height) <= 500, `${label}: the menu`);
      if (viewport.width === 844) assert.ok(m.line >= 12, `${label}: a line of text is ${m.line} px tall`);
      // Upright on a phone the page suggests turning it; sideways, or on a tablet, it does not.
      assert.equal(m.turn, viewport.width < viewport.height && viewport.width < 600, `${label}: the hint to turn`);

      // Round 1's panels: the picture of the page as a player sees it.
      const picture = async () => {
        await page.waitForTimeout(200);  // the pressed key's light goes out
        await page.screenshot({ path: path.join(ARTIFACTS, `web-phone-${label}.png`) });
      };
      // The keys never take the keyboard's place: the canvas keeps the focus all along.
      const focused = async () => assert.equal(await page.evaluate(() => document.activeElement.id), "ecran");
      const played = game ? taps : [...taps.slice(0, 10), "4", "9"];
      await playGame(page, { keys: played, label: `touch-${label}-`, tap: true, beforeEnd: focused,
                             each: async (i) => { if (i === 9) await picture(); } });
      // A tap on "Joacă din nou" starts a fresh game, played by taps again.
      await page.getByRole("button", { name: "Joacă din nou", exact: true }).tap();
      await page.waitForFunction(() => window.jocuri === 2 && window.pisica.wake);
      await tap(page, taps.slice(0, 3));
      await expectCanvas(page, `touch-${label}-again`, taps.slice(0, 3).join(""));
      assert.deepEqual(b.errors, []);
    } finally {
      await b.close();
    }
  });
}

test("the page's CSS has the game's canvas size, and its crop holds all the game draws with a margin of at most 10 pixels", async () => {
  // Where any screen of a whole game has a pixel that is not black: each wait's canvas, from pisica-headless.
  const keys = gameKeys();
  const box = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
  for (let i = 0; i <= keys.length; i++) {
    const rgba = rgbaOf(reference(keys.slice(0, i).map((k) => key(k).bytes).join("")).png);
    for (let y = 0; y < WINDOW.height; y++) {
      for (let x = 0; x < WINDOW.width; x++) {
        const at = (y * WINDOW.width + x) * 4;
        if (!(rgba[at] || rgba[at + 1] || rgba[at + 2])) continue;
        box.x0 = Math.min(box.x0, x); box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x + 1); box.y1 = Math.max(box.y1, y + 1);
      }
    }
  }
  const b = await open({ viewport: viewports[0], touch: true });
  try {
    const { page } = b;
    await start(page);
    const css = await cssSizes(page);
    const canvas = await page.evaluate(() => [document.getElementById("ecran").width, document.getElementById("ecran").height]);
    assert.deepEqual(css.canvas, canvas, "the CSS's canvas is the game's");
    assert.deepEqual(canvas, [WINDOW.width, WINDOW.height]);
    // The canvas' size before the game sets it, so that the page does not move as the game starts.
    const tag = /<canvas\b[^>]*\bid="ecran"[^>]*>/.exec(fs.readFileSync(PAGE, "utf8"))[0];
    assert.deepEqual([/\bwidth="(\d+)"/.exec(tag)[1], /\bheight="(\d+)"/.exec(tag)[1]].map(Number), canvas);
    const d = css.drawn;
    for (const [edge, margin] of [["x0", box.x0 - d.x0], ["y0", box.y0 - d.y0], ["x1", d.x1 - box.x1], ["y1", d.y1 - box.y1]])
      assert.ok(margin >= 0 && margin <= 10, `the crop's ${edge} is ${d[edge]}, the game draws to ${box[edge]}`);
  } finally {
    await b.close();
  }
});

test("touch: 0 declines at the intro, and a digit out of 1 to 3 ends a round, as on a keyboard", async () => {
  const b = await open({ viewport: viewports[0], touch: true });
  try {
    const { page } = b;
    const again = page.getByRole("button", { name: "Joacă din nou", exact: true });
    for (const [label, digits] of [["decline", "0"], ["out-of-range", "12249"], ["column-0", "110"]]) {
      await start(page);
      await tap(page, digits.slice(0, -1));
      await keyOf(page, digits[digits.length - 1]).tap();
      await again.waitFor({ state: "visible" });
      await expectCanvas(page, "touch-" + label, digits);
    }
  } finally {
    await b.close();
  }
});

test("touch: a data file's long message stays inside the footer, and the layout holds", async () => {
  for (const viewport of [viewports[0], viewports[4], viewports[6]]) {
    const b = await open({ viewport, touch: true });
    try {
      const { page } = b;
      // Every round reads a word that is not a number: five messages.
      await start(page, pageUrl + "#matrice=" + encodeURIComponent("x ".repeat(45)));
      await tap(page, taps.slice(0, 10));
      assert.match(await page.locator("#mesaj").textContent(), /runda 1 a citit 0/);
      const label = `${viewport.width}x${viewport.height} with messages`;
      checkLayout(label, await measure(page), viewport);
      await checkControls(page, label);
    } finally {
      await b.close();
    }
  }
});

test("in a short window the menu works from the keyboard: Enter opens it, Tab reaches its controls, Esc and a control's work close it", async () => {
  const b = await open({ viewport: { width: 900, height: 450 } });
  try {
    const { page } = b;
    await start(page);
    const menu = page.getByRole("button", { name: "Meniu", exact: true });
    const focused = () => page.evaluate(() => document.activeElement.id);
    assert.equal(await menu.getAttribute("aria-expanded"), "false");
    assert.equal(await page.locator("#alege-fisier").isVisible(), false);
    await menu.focus();
    await page.keyboard.press("Enter");
    assert.equal(await menu.getAttribute("aria-expanded"), "true");
    for (const id of ["alege-fisier", "tablele-deschide", "arata-taste"]) {
      await page.keyboard.press("Tab");
      assert.equal(await focused(), id);
    }
    await page.keyboard.press("Escape");
    assert.equal(await menu.getAttribute("aria-expanded"), "false");
    assert.equal(await focused(), "meniu");
    // Tablele tale from the menu: the editor opens, the menu closes.
    await page.keyboard.press("Enter");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    await page.locator("#tablele-tale").waitFor({ state: "visible" });
    assert.equal(await menu.getAttribute("aria-expanded"), "false");
    assert.equal(await page.locator("#comenzi").isVisible(), false);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("with a mouse and a keyboard the page is as it was; its switch shows the keys, which then work beside the keyboard", async () => {
  const viewport = { width: 1280, height: 800 };
  const b = await open({ viewport });
  try {
    const { page } = b;
    await start(page);
    // No keys: the canvas whole, 1:1, centred at the top; the footer at the foot.
    assert.equal(await page.getByRole("button", { name: "1", exact: true }).count(), 0);
    assert.equal(await page.locator("#taste").isVisible(), false);
    const box = await page.locator("canvas").boundingBox();
    assert.deepEqual([box.x, box.y, box.width, box.height], [(viewport.width - WINDOW.width) / 2, 0, WINDOW.width, WINDOW.height]);
    const footer = await page.locator("footer").boundingBox();
    assert.equal(footer.y + footer.height, viewport.height);
    assert.equal(await page.locator(".intoarce").isVisible(), false);
    const toggle = page.getByRole("button", { name: "Taste pe ecran", exact: true });
    assert.equal(await toggle.getAttribute("aria-pressed"), "false");

    // Shown by the switch: the same layout rules as on a touch screen, the game still 1:1.
    await toggle.click();
    assert.equal(await toggle.getAttribute("aria-pressed"), "true");
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran", "a click on the switch gives the keys back");
    const m = await measure(page);
    checkLayout("1280x800 with the keys", m, viewport);
    assert.equal(await checkControls(page, "1280x800 with the keys", false), false, "no menu on a large screen");
    assert.equal(m.line, 21);
    // A click on a key, a key of the keyboard, a key's button activated by the keyboard (Enter on it),
    // and by a screen reader (a click of its own): each queues one key.
    await keyOf(page, "1").click();
    await idle(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran", "a click on a key keeps the canvas' focus");
    await press(page, ["2"]);
    await keyOf(page, "2").focus();
    await page.keyboard.press("Enter");
    await idle(page);
    await keyOf(page, "3").evaluate((button) => button.click());
    await idle(page);
    await expectCanvas(page, "mouse-and-keyboard", "1223");
    assert.ok((await logOf(page)).waits.flat().includes("3;"));

    // Hidden again: the page as it was.
    await toggle.click();
    assert.equal(await page.locator("#taste").isVisible(), false);
    const again = await page.locator("canvas").boundingBox();
    assert.deepEqual([again.x, again.y, again.width, again.height], [(viewport.width - WINDOW.width) / 2, 0, WINDOW.width, WINDOW.height]);
  } finally {
    await b.close();
  }
});
