// The key table: what each key queues, seen where the game echoes the line it read, against
// pisica-headless for the bytes the table gives; which keys the page keeps from the browser; and the way
// out of the game's screen.
"use strict";
const assert = require("node:assert/strict");
const { test } = require("node:test");
const { open, start, idle, press, expectCanvas } = require("./lib");

// A step is a real key press (a key name) or a synthetic keydown on the canvas (its fields), for what
// the test keyboard cannot type: a character beyond its layout, the keypad with Num Lock off, AltGr.
const cases = [
  // Keys with a character, once '1' has started the game: that character is the line.
  ["a", ["1", "a"], "1a"],
  ["Z", ["1", "Shift+KeyZ"], "1Z"],
  ["9", ["1", "9"], "19"],
  ["e-acute", ["1", { key: "\u00e9", code: "Quote" }], "1\xe9"],
  ["Enter", ["1", "Enter"], "1\r"],
  ["Escape", ["1", "Escape"], "1\x1b"],
  ["Backspace", ["1", "Backspace"], "1\b"],
  ["Tab", ["1", "Tab"], "1\t"],
  ["AltGr", ["1", { key: "@", code: "KeyQ", ctrlKey: true, altKey: true }], "1@"],
  // Keys without a character: the byte 0 starts the game, the code is the line.
  ...[["ArrowUp", 72], ["ArrowDown", 80], ["ArrowLeft", 75], ["ArrowRight", 77], ["Home", 71], ["End", 79],
      ["PageUp", 73], ["PageDown", 81], ["Insert", 82], ["Delete", 83], ["F1", 59], ["F9", 67]]
    .map(([k, code]) => [k, [k], "\0" + String.fromCharCode(code)]),
  // The keypad with Num Lock off names its keys as the keys above; its 5 is "Clear".
  ...[["Home", "Numpad7", 71], ["ArrowUp", "Numpad8", 72], ["Clear", "Numpad5", 76], ["PageDown", "Numpad3", 81],
      ["Delete", "NumpadDecimal", 83]]
    .map(([k, code, byte]) => ["keypad-" + code, [{ key: k, code }], "\0" + String.fromCharCode(byte)]),
  // Nothing queued: the layer's F2 and F3 (the voice on, the screen again, the voice off); then 'a'.
  ["layers-keys", ["1", "F2", "F3", "F2", "a"], "1a"],
  // Nothing queued: keys of the browser, modifiers alone, a character beyond Latin-1; then 'a'.
  ["keys-without-a-byte", ["1", "F12", "Shift", "Control", "Control+a", "Alt+a", "Meta+a",
                           { key: "\u20ac", code: "KeyE" }, "a"], "1a"],
];

test("each key queues the bytes of the key table, and only the game's keys are kept from the browser", async () => {
  const b = await open({
    init: () => {
      window.vazute = [];
      window.addEventListener("keydown", (e) => window.vazute.push([e.key, e.ctrlKey || e.altKey || e.metaKey,
                                                                    e.defaultPrevented]));
    },
  });
  try {
    const { page } = b;
    const seen = [];
    for (const [label, steps, bytes] of cases) {
      await start(page);
      for (const step of steps) {
        if (typeof step === "string") await page.keyboard.press(step);
        else await page.evaluate((init) => document.getElementById("ecran").dispatchEvent(
          new KeyboardEvent("keydown", { ...init, bubbles: true, cancelable: true })), step);
        await idle(page);
      }
      await expectCanvas(page, "key-" + label, bytes);
      seen.push(...await page.evaluate(() => window.vazute));
    }
    // Kept from the browser: the keys that queued bytes, and the layer's; left to it: every other key.
    const kept = (k, mod) => seen.filter(([key, m]) => key === k && m === mod).map(([, , prevented]) => prevented);
    for (const k of ["1", "a", "Enter", "Tab", "Backspace", "ArrowUp", "F1", "F9", "Clear", "\u00e9", "F2", "F3"])
      assert.ok(kept(k, false).every(Boolean) && kept(k, false).length > 0, `${k} is kept from the browser`);
    assert.ok(kept("@", true).every(Boolean) && kept("@", true).length === 1, "AltGr's @ is kept");
    for (const k of ["F12", "Shift", "Control", "\u20ac"]) assert.ok(!kept(k, false).some(Boolean), `${k} is not kept`);
    assert.ok(kept("a", true).length === 3 && !kept("a", true).some(Boolean), "Ctrl, Alt and Meta with a are not kept");
  } finally {
    await b.close();
  }
});

test("F10 leaves the game's screen for the next control, with no byte for the game; Tab stays the game's", async () => {
  const b = await open();
  try {
    const { page } = b;
    const state = () => page.evaluate(() => ({ focus: document.activeElement.id || document.activeElement.textContent,
      line: getComputedStyle(document.getElementById("iesire")).visibility, keys: window.pisica.keys.length }));
    await start(page);
    await press(page, ["1"]);
    // While the canvas has the focus, the line under the game says the way out.
    assert.deepEqual(await state(), { focus: "ecran", line: "visible", keys: 0 });
    await page.keyboard.press("F10");
    await page.waitForFunction(() => document.activeElement.id === "alege-fisier");
    assert.deepEqual(await state(), { focus: "alege-fisier", line: "hidden", keys: 0 });
    await idle(page);
    await expectCanvas(page, "f10-mid-game", "1");
    // Back to the game, where Tab is the game's byte 9, read as a row.
    await page.keyboard.press("Shift+Tab");
    assert.deepEqual(await state(), { focus: "ecran", line: "visible", keys: 0 });
    await press(page, ["Tab"]);
    await expectCanvas(page, "tab-after-f10", "1\t");
    assert.equal((await state()).focus, "ecran");
    // With the on-screen keys, the next control is the first of them; Shift+F10 is not the way out.
    await page.getByRole("button", { name: "Taste pe ecran" }).click();
    assert.equal((await state()).focus, "ecran");
    await page.keyboard.press("Shift+F10");
    assert.equal((await state()).focus, "ecran");
    await page.keyboard.press("F10");
    await page.waitForFunction(() => document.activeElement.textContent === "1");
    assert.deepEqual(await state(), { focus: "1", line: "hidden", keys: 0 });
    await expectCanvas(page, "f10-with-keys", "1\t");
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
