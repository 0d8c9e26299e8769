// A whole game in the page, opened from disk, with the canvas and the live region's words compared at
// every wait against pisica-headless for the same keys; the end and "Joacă din nou"; the page served from
// loopback; what a screen reader finds in the page.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { test } = require("node:test");
const { PAGE, WINDOW, pageUrl, gameKeys, scenarioKeys, key, bytesOf, open, start, idle, press, expectCanvas, logOf, reference,
        playGame } = require("./lib");

const keys = gameKeys();

test("the page from disk: title, canvas, focus, a whole game, the end and a fresh game", async () => {
  const b = await open();
  try {
    const { page } = b;
    await start(page);
    assert.equal(await page.evaluate(() => document.querySelector("title").textContent), WINDOW.title);
    // One level-one heading, which names the game (for screen readers: it is out of sight).
    assert.deepEqual(await page.getByRole("heading", { level: 1 }).allTextContents(), ["Pisica"]);
    assert.equal(await page.locator("canvas").count(), 1);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran");
    // Shown 1:1 when the viewport has room.
    const box = await page.locator("canvas").boundingBox();
    assert.deepEqual([box.width, box.height], [WINDOW.width, WINDOW.height]);

    // One paragraph a wait: on round 1's screen, the round's start, then an echo and the next prompt at
    // each key; at its pause the last echo and both panels whole, each row with its places' words.
    // Round 2's log holds nothing of round 1.
    const each = async (i) => {
      const { waits } = await logOf(page);
      if (i === 1) assert.deepEqual(waits[0].map((t) => t.trim()), ["Prima rundă",
        "Locurile indicate de tine trebuie să țină cont de sugestia: locurile unde linia plus coloana este un număr impar",
        "Răspunsurile tale sunt:", "Linia ="]);
      if (i > 1 && i < 9) assert.deepEqual(waits[i - 1], [key(keys[i - 1]).bytes + ";", i % 2 ? "Linia =" : "Coloana ="]);
      if (i === 9) {
        assert.equal(waits.length, 9);
        assert.deepEqual(waits[8].map((t) => t.trim()), ["3;", "Soluția ta",
          "- * -: neales, ales, neales", "* - *: ales, neales, ales", "- - *: neales, neales, ales",
          "Soluția corectă", "- $ -: greșit, corect, greșit", "$ - $: corect, greșit, corect", "- $ -: greșit, corect, greșit"]);
      }
      if (i === 10) assert.deepEqual(waits.map((w) => w[0].trim()), ["Runda a doua"]);
    };
    // The key after the final score ends the game: the picture stays, a button offers a new game. The
    // page says the end, the score first, in the log before the button takes the focus.
    const beforeEnd = () => page.evaluate(() => {
      window.order = [];
      new MutationObserver((changes) => changes.forEach((c) => c.addedNodes.forEach((n) => window.order.push(n.textContent))))
        .observe(document.getElementById("voce"), { childList: true });
      document.addEventListener("focusin", (e) => window.order.push("focus " + e.target.id));
    });
    await playGame(page, { each, beforeEnd });
    const button = page.getByRole("button", { name: "Joacă din nou", exact: true });
    await page.waitForFunction(() => document.activeElement.id === "din-nou");
    assert.deepEqual(await page.evaluate(() => window.order),
                     [reference(bytesOf(keys)).words[0] + "\nJocul s-a terminat.", "focus din-nou"]);
    // A click elsewhere gives the keys back to the canvas; keys there reach no game now.
    await page.mouse.click(1100, 600);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran");

    // A fresh game: the intro again, the boards read from the start and the score from 0.
    await button.click();
    await page.waitForFunction(() => window.jocuri === 2 && window.pisica.wake);
    assert.equal(await button.isVisible(), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran");
    await expectCanvas(page, "again-intro", "");
    await press(page, keys.slice(0, -1));
    await expectCanvas(page, "again-final", bytesOf(keys.slice(0, -1)));
    assert.deepEqual(b.errors, []);
    assert.deepEqual(b.blocked, []);
  } finally {
    await b.close();
  }
});

test("declining at the intro and a guess out of range end the game too", async () => {
  const b = await open();
  try {
    const { page } = b;
    const button = page.getByRole("button", { name: "Joacă din nou", exact: true });
    for (const [label, names] of [["decline", scenarioKeys("decline")], ["out-of-range", scenarioKeys("out_of_range")]]) {
      await start(page);
      await press(page, names.slice(0, -1));
      await page.keyboard.press(key(names[names.length - 1]).press);
      await button.waitFor({ state: "visible" });
      await expectCanvas(page, label, bytesOf(names));
    }
    // Tab is a key of the game: mid-round, out of range, it ends the game, and the end is said.
    await start(page);
    await press(page, ["1", "2"]);
    await page.keyboard.press("Tab");
    await button.waitFor({ state: "visible" });
    await expectCanvas(page, "tab-ends", "12\t");
    assert.deepEqual((await logOf(page)).waits.at(-1), ["\t;", "Jocul s-a terminat."]);
  } finally {
    await b.close();
  }
});

test("the page from a loopback static server plays as from disk", async () => {
  const server = http.createServer((req, res) => {
    if (req.url.split(/[?#]/)[0] !== "/pisica.html") return res.writeHead(404).end();
    res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    fs.createReadStream(PAGE).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const b = await open();
  const requests = [];
  b.page.on("request", (r) => requests.push(r.url()));
  try {
    const url = `http://127.0.0.1:${server.address().port}/pisica.html`;
    await start(b.page, url);
    await press(b.page, keys.slice(0, 9));
    await expectCanvas(b.page, "loopback-round", bytesOf(keys.slice(0, 9)));
    // One file: the page asks for nothing beyond itself (the site's page, app.test.js, nothing beyond
    // its own folder).
    assert.deepEqual(requests, [url]);
    assert.deepEqual(b.blocked, []);
  } finally {
    await b.close();
    server.close();
  }
});

test("without WebAssembly, a 2D context or a way to inflate the wasm, the page says the start failed", async () => {
  for (const init of [() => { delete window.WebAssembly; },
                      () => { HTMLCanvasElement.prototype.getContext = () => null; },
                      () => { delete window.DecompressionStream; }]) {
    const b = await open({ init });
    try {
      await b.page.goto(pageUrl);
      const failed = b.page.getByText("Tentativa nereusita ...");
      await failed.waitFor({ state: "visible" });
      assert.equal(await b.page.locator("canvas").isVisible(), false);
    } finally {
      await b.close();
    }
  }
});

test("a browser without Uint8Array.fromBase64 or WebAssembly.compileStreaming makes the page's wasm all the same", async () => {
  for (const [label, init] of [["atob-decoded", () => { delete Uint8Array.fromBase64; }],
                               ["compiled-whole", () => { delete WebAssembly.compileStreaming; }]]) {
    const b = await open({ init });
    try {
      await start(b.page);
      await press(b.page, keys.slice(0, 3));
      await expectCanvas(b.page, label, bytesOf(keys.slice(0, 3)));
    } finally {
      await b.close();
    }
  }
});

test("in a smaller viewport the canvas fits whole, its aspect kept, with no scroll bars", async () => {
  for (const viewport of [{ width: 640, height: 480 }, { width: 500, height: 900 }, { width: 1600, height: 500 }]) {
    const b = await open({ viewport });
    try {
      await start(b.page);
      const box = await b.page.locator("canvas").boundingBox();
      const label = `${viewport.width}x${viewport.height}`;
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.5 &&
                box.y + box.height <= viewport.height + 0.5, `${label}: the canvas fits`);
      assert.ok(Math.abs(box.width / box.height - WINDOW.width / WINDOW.height) < 0.01, `${label}: its aspect is kept`);
      assert.ok(Math.max(box.width / viewport.width, box.height / viewport.height) > 0.99, `${label}: it fills one side`);
      const scroll = await b.page.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
      assert.deepEqual(scroll, [viewport.width, viewport.height], `${label}: nothing to scroll`);
    } finally {
      await b.close();
    }
  }
});

test("a flood of typed-ahead keys: the log holds the screen the game waits on, and no more", async () => {
  const b = await open();
  try {
    const { page } = b;
    await start(page);
    // A whole game typed in one go, keys far ahead of the game: it draws screen after screen and
    // waits only at the final message.
    const flood = bytesOf(keys.slice(0, -1));
    await page.evaluate((bytes) => {
      const canvas = document.getElementById("ecran");
      for (const key of bytes) {
        canvas.dispatchEvent(new KeyboardEvent("keydown", { key: { "\r": "Enter", "\x1b": "Escape" }[key] || key,
                                                              bubbles: true, cancelable: true }));
      }
    }, flood);
    await idle(page);
    await expectCanvas(page, "flood-final", flood);
    assert.equal(await page.locator("#voce p").count(), 1);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("to a screen reader: an application with its keys and its way out, the live region, labelled controls, a visible focus", async () => {
  const b = await open();
  try {
    const { page } = b;
    await start(page);
    // The canvas is an application with a name, described by its keys, the voice's and its way out; its words are in
    // the log, which is out of sight only.
    const screen = page.getByRole("application", { name: "Ecranul jocului", exact: true });
    await screen.waitFor();
    assert.equal(await page.getByRole("img").count(), 0);
    const cdp = await page.context().newCDPSession(page);
    const { root } = await cdp.send("DOM.getDocument");
    const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#ecran" });
    const [node] = (await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false })).nodes;
    assert.deepEqual([node.role.value, node.name.value], ["application", "Ecranul jocului"]);
    assert.match(node.description.value, /^1 începe jocul, 0 îl refuză\. .*1, 2 sau 3 .*orice altă tastă termină jocul\. F2 pornește și oprește vocea, F3 spune din nou ecranul\. F10 iese din ecranul jocului/);
    const log = await page.evaluate(() => {
      const v = document.getElementById("voce"), style = getComputedStyle(v);
      return { live: v.getAttribute("aria-live"), display: style.display, visibility: style.visibility,
               hidden: !!v.closest("[aria-hidden=true], [hidden]"), box: v.getBoundingClientRect().width };
    });
    assert.deepEqual(log, { live: "polite", display: "block", visibility: "visible", hidden: false, box: 1 });
    // The file chooser is the page's own button, named in the page's language, for a file input of its own.
    await page.getByRole("button", { name: "Alege tablele jocului (matrice.in)", exact: true }).waitFor();
    assert.equal(await page.locator("#fisier").getAttribute("type"), "file");
    assert.equal(await page.getByRole("status").count(), 1);
    const ring = (sel) => page.evaluate((s) => {
      const style = getComputedStyle(document.querySelector(s));
      return style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2;
    }, sel);
    assert.ok(await ring("#ecran"), "the canvas shows its focus");

    // At the end the focus is on "Joacă din nou"; Tab goes on to the file chooser and back, in the
    // page's order, each with its ring.
    await page.keyboard.press("0");
    const again = page.getByRole("button", { name: "Joacă din nou", exact: true });
    await again.waitFor({ state: "visible" });
    const focused = () => page.evaluate(() => document.activeElement.id);
    await page.waitForFunction(() => document.activeElement.id === "din-nou");
    await page.keyboard.press("Tab");
    assert.equal(await focused(), "alege-fisier");
    assert.ok(await ring("#alege-fisier"), "the file chooser shows its focus");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "din-nou");
    assert.ok(await ring("#din-nou"), "the button shows its focus");
  } finally {
    await b.close();
  }
});
