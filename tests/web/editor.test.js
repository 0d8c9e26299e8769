// Tablele tale, the page's board editor: boards made by keyboard and by touch, judged by the game's own
// rules as pisica --check judges them, played, shared as a link and saved as matrice.in; each game
// against pisica-headless's canvas on the same file.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const { test } = require("node:test");
const { SAMPLE, pageUrl, check, open, start, press, expectCanvas } = require("./lib");

// The intro's key and round 1's four guesses, then for rounds 2 and 3 the pause's key and four guesses:
// each ends where the solution panels show the round's board.
const ROUNDS = [["1", "1", "2", "2", "1", "2", "3", "3", "3"], ["p", "1", "1", "1", "2", "2", "2", "3", "1"],
                ["p", "1", "1", "2", "2", "3", "3", "3", "2"]];

// Plays `rounds` of ROUNDS, the canvas checked against pisica-headless on `data` after each.
async function playRounds(page, label, data, rounds = 3) {
  let keys = [];
  for (let r = 0; r < rounds; r++) {
    await press(page, ROUNDS[r]);
    keys = keys.concat(ROUNDS[r]);
    await expectCanvas(page, `${label}-round${r + 1}`, keys.join(""), data);
  }
}

// A link to the page with these boards, every byte percent-encoded.
const linkTo = (data) => pageUrl + "#matrice=" + [...data].map((c) => "%" + c.toString(16).padStart(2, "0")).join("");

// Boards as pictures, one string of nine a round, row by row: '$' right (0), '-' wrong (1), '*' already
// picked (2); and the file the editor saves for them, laid out as the sample is.
const SAMPLE_BOARDS = ["-$-$-$-$-", "$$$--$--$", "----$$-$$", "$----$--$", "-$----$-$"];
const fileOf = (boards) => boards.map((b) => [0, 3, 6].map((k) => [...b.slice(k, k + 3)]
  .map((c) => ({ $: "0", "-": "1", "*": "2" })[c]).join(" ") + "\n").join("")).join("\n");

// What the editor shows: each round's places as pictures, and its verdicts.
async function shown(page) {
  return page.evaluate(() => [...document.querySelectorAll("#tablele-tale fieldset")].map((f) => ({
    board: [...f.querySelectorAll(".grila button")].map((b) => b.textContent).join(""),
    follows: f.querySelector(".verdict").textContent === "respectă sugestia",
  })));
}

// What pisica --check says of a file: each round's board as a picture, and whether it follows its hint.
function checked(data) {
  const c = check(data);
  const rounds = c.out.split("\nRunda ").slice(1).map((r) => {
    const lines = r.split("\n");
    return { board: lines.slice(1, 4).map((l) => l.replace(/ /g, "")).join(""),
             follows: lines.includes("  respectă sugestia") };
  });
  return { status: c.status, rounds };
}

async function openEditor(page, how = "click") {
  // On a phone the footer's controls are in its menu.
  const menu = page.locator("#meniu");
  if (await menu.isVisible()) await menu[how]();
  await page.locator("#tablele-deschide")[how]();
  await page.locator("#tablele-tale").waitFor({ state: "visible" });
}

// The place's button, by its name's start ("Runda 2, linia 3, coloana 1").
const place = (page, r, i, j) =>
  page.getByRole("button", { name: new RegExp(`^Runda ${r}, linia ${i}, coloana ${j}: `) });

test("the editor starts from the boards being played, read by the game's reader as pisica --check reads them", async () => {
  // Files whose boards and verdicts the page must show as --check shows them: the sample, broken
  // hints, another 7, a short file (its later rounds keep the rounds before), a byte-order mark, a 2;
  // then what only the game's reader knows: a failure mid-file that sticks though numbers follow it (a
  // word, a number beyond 32 bits), a mark cut short, a mark after a blank, and more than 45 numbers.
  const bom = Buffer.from([0xef, 0xbb, 0xbf]);
  const sample = fileOf(SAMPLE_BOARDS);
  const files = [
    SAMPLE,
    Buffer.from(fileOf(["$$-$-$-$-", "$$$-$-$--", "--$-$$-$$", "$---$---$", "$$$------"])),
    Buffer.from(fileOf(["-$-$-$-$-", "$$$$--$--", "----$$-$$", "$---$--$-", "$-$---$--"])),
    Buffer.from("1 0 1 0 1 0 1 0 1  0 0 0 1 1 0 1"),
    Buffer.concat([bom, Buffer.from(sample.replace(/\n/g, "\r\n"))]),
    Buffer.from("2 0 7 0 -3 0 1 0 +1 " + fileOf(SAMPLE_BOARDS.slice(1))),
    Buffer.from(sample.slice(0, 30) + " x " + sample.slice(30)),
    Buffer.from(sample.slice(0, 50) + " 2147483648 " + sample.slice(50)),
    Buffer.concat([bom.subarray(0, 2), Buffer.from(sample)]),
    Buffer.concat([Buffer.from(" "), bom, Buffer.from(sample)]),
    Buffer.from(sample + "\n0 2 0 2 0 2 0 2 0\n" + "7 ".repeat(100)),
  ];
  const b = await open();
  try {
    const { page } = b;
    for (const [n, data] of files.entries()) {
      await start(page, linkTo(data));
      await openEditor(page);
      const want = checked(data);
      assert.equal(want.rounds.length, 5, `file ${n}: --check shows five rounds`);
      assert.deepEqual(await shown(page), want.rounds, `file ${n}: the editor shows what --check shows`);
      await page.keyboard.press("Escape");
      await page.goto("about:blank");
    }
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("by keyboard: boards made, judged at once, played as pisica-headless plays their file", async () => {
  const b = await open();
  try {
    const { page } = b;
    await start(page);
    // Nothing of the editor is made before it is opened but its four actions.
    assert.equal(await page.locator("#tablele-tale button").count(), 4);
    await page.locator("#tablele-deschide").focus();
    await page.keyboard.press("Enter");
    await page.locator("#tablele-tale").waitFor({ state: "visible" });
    assert.deepEqual((await shown(page)).map((r) => r.board), SAMPLE_BOARDS);

    // The first place has the focus; Space cycles it: wrong, already picked, right.
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")),
                 "Runda 1, linia 1, coloana 1: greșit");
    await page.keyboard.press("Space");
    assert.equal(await place(page, 1, 1, 1).textContent(), "*");
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")),
                 "Runda 1, linia 1, coloana 1: deja ales");
    const verdict1 = page.locator("#tablele-tale fieldset").first().locator(".verdict");
    assert.equal(await verdict1.textContent(), "respectă sugestia");  // a 2 is no right place
    await page.keyboard.press("Space");
    assert.equal(await verdict1.textContent(), "NU respectă sugestia");
    assert.equal(await verdict1.getAttribute("aria-live"), "polite");
    await page.keyboard.press("Enter");  // back to wrong: the hint is followed again
    assert.equal(await verdict1.textContent(), "respectă sugestia");

    // The arrows move within a board: (1,1) -> (2,1) -> (2,2), which becomes right: no longer round 1's.
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Space");
    await page.keyboard.press("Space");
    assert.equal(await place(page, 1, 2, 2).getAttribute("aria-label"), "Runda 1, linia 2, coloana 2: corect");
    assert.equal(await verdict1.textContent(), "NU respectă sugestia");
    // Tab goes on through the places to the next board: round 2's 7 turned into its other shape, (2,2)
    // and (3,1) for (2,3) and (3,3).
    const focused = () => page.evaluate(() => document.activeElement.getAttribute("aria-label"));
    for (let k = 0; k < 9 && !(await focused()).startsWith("Runda 2,"); k++) await page.keyboard.press("Tab");
    assert.equal(await focused(), "Runda 2, linia 1, coloana 1: corect");
    for (const [key, presses] of [["ArrowDown", 0], ["ArrowRight", 2], ["ArrowRight", 1], ["ArrowDown", 1],
                                  ["ArrowLeft", 0], ["ArrowLeft", 2]]) {
      await page.keyboard.press(key);
      for (let k = 0; k < presses; k++) await page.keyboard.press("Space");
    }
    const boards = ["-$-$$$-$-", "$$$-$-$--", ...SAMPLE_BOARDS.slice(2)];
    assert.deepEqual(await shown(page), boards.map((board, r) => ({ board, follows: r !== 0 })));

    // On to "Joacă tablele acestea", and Enter: a new game on these boards, keys on the canvas.
    for (let k = 0; k < 60; k++) {
      if (await page.evaluate(() => document.activeElement.textContent) === "Joacă tablele acestea") break;
      await page.keyboard.press("Tab");
    }
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.jocuri === 2 && window.pisica.wake);
    assert.equal(await page.locator("#tablele-tale").isVisible(), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran");
    const data = Buffer.from(fileOf(boards));
    await playRounds(page, "editor-keyboard", data, 2);
    // The address carries them, as for a chosen file.
    assert.equal(await page.evaluate(() => decodeURIComponent(location.hash)), "#matrice=" + data.toString());
    assert.equal(checked(data).status, 2);
    assert.deepEqual(b.errors, []);
    assert.deepEqual(b.blocked, []);
  } finally {
    await b.close();
  }
});

test("by touch on a phone: boards made, saved as a matrice.in that --check accepts, and played", async () => {
  const b = await open({ touch: true, viewport: { width: 412, height: 860 } });
  try {
    const { page } = b;
    await start(page);
    await openEditor(page, "tap");
    // Every hint still followed: round 2's other 7, round 4's obtuse corner in the middle, round 5 a
    // right isosceles triangle. A tap cycles a place: right -> wrong -> already picked -> right.
    const taps = [[2, 2, 2, 2], [2, 2, 3, 1], [2, 3, 1, 2], [2, 3, 3, 1], [2, 3, 2, 1],
                  [4, 2, 2, 2], [4, 3, 2, 2], [4, 2, 3, 1], [4, 3, 3, 1],
                  [5, 1, 1, 2], [5, 1, 2, 1], [5, 1, 3, 2], [5, 3, 3, 1]];
    for (const [r, i, j, n] of taps)
      for (let k = 0; k < n; k++) await place(page, r, i, j).tap();
    const boards = ["-$-$-$-$-", "$$$-$-$*-", "----$$-$$", "$---$--$-", "$-$---$--"];
    assert.deepEqual(await shown(page), boards.map((board) => ({ board, follows: true })));
    const box = await place(page, 1, 1, 1).boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, "a place is big enough for a finger");
    const dialog = await page.locator("#tablele-tale").boundingBox();
    assert.ok(dialog.x >= 0 && dialog.x + dialog.width <= 412, "the editor fits the phone's width");

    // Saved as matrice.in: byte for byte the boards, and what --check accepts.
    const download = page.waitForEvent("download");
    await page.getByRole("button", { name: "Salvează matrice.in" }).tap();
    const saved = await download;
    assert.equal(saved.suggestedFilename(), "matrice.in");
    const data = fs.readFileSync(await saved.path());
    assert.equal(data.toString("latin1"), fileOf(boards));
    const c = checked(data);
    assert.equal(c.status, 0);
    assert.deepEqual(c.rounds, boards.map((board) => ({ board, follows: true })));
    assert.match(await page.locator("#tablele-tale").getByRole("status").textContent(), /matrice\.in este salvat/);

    await page.getByRole("button", { name: "Joacă tablele acestea" }).tap();
    await page.waitForFunction(() => window.jocuri === 2 && window.pisica.wake);
    await playRounds(page, "editor-touch", data, 2);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("the copied link opens the same game; edits stay while the boards played do not change", async () => {
  const b = await open();
  try {
    const { page } = b;
    await b.page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
    await start(page);
    await openEditor(page);
    await place(page, 3, 1, 1).click();
    await place(page, 3, 1, 1).click();
    await place(page, 3, 1, 1).click();  // wrong -> picked -> right -> wrong: as it was
    await place(page, 3, 3, 1).click();
    await place(page, 3, 3, 1).click();  // wrong -> picked -> right
    await page.getByRole("button", { name: "Închide" }).click();
    await page.waitForFunction(() => document.activeElement.id === "ecran");  // the keys are the game's again
    await openEditor(page);
    const boards = [...SAMPLE_BOARDS.slice(0, 2), "----$$$$$", ...SAMPLE_BOARDS.slice(3)];
    assert.deepEqual(await shown(page), boards.map((board, r) => ({ board, follows: r !== 2 })));

    await page.getByRole("button", { name: "Copiază legătura" }).click();
    await page.locator("#tablele-tale").getByRole("status").filter({ hasText: "Legătura este copiată" }).waitFor();
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(await page.getByRole("textbox", { name: "Legătura către tablele tale" }).inputValue(), link);
    const data = Buffer.from(fileOf(boards));
    assert.equal(link, pageUrl + "#matrice=" + [...data].map((c) => /[A-Za-z0-9]/.test(String.fromCharCode(c))
      ? String.fromCharCode(c) : "%" + c.toString(16).toUpperCase().padStart(2, "0")).join(""));
    // Copying plays nothing: the sample's game goes on.
    assert.equal(await page.evaluate(() => window.jocuri), 1);

    const other = await b.page.context().newPage();
    await start(other, link);
    await playRounds(other, "editor-link", data);
    // That page's editor starts from the link's boards.
    await openEditor(other);
    assert.deepEqual((await shown(other)).map((r) => r.board), boards);

    // A file chosen under the game replaces the edits: the editor starts from the boards played.
    await page.getByRole("button", { name: "Închide" }).click();
    const allRight = Buffer.from("0 ".repeat(45));
    await page.setInputFiles("#fisier", { name: "matrice.in", mimeType: "text/plain", buffer: allRight });
    await page.waitForFunction(() => window.jocuri === 2 && window.pisica.wake);
    await openEditor(page);
    assert.deepEqual((await shown(page)).map((r) => r.board), Array(5).fill("$$$$$$$$$"));
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
