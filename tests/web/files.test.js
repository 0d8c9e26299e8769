// The boards from a chosen file and from the address, a broken file's message on the page, and what
// a stranger's file or link cannot do: run markup, load anything from elsewhere (the page's
// Content-Security-Policy), or feed the game more than 64 KB.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { test } = require("node:test");
const { PAGE, SITE_PAGE, SAMPLE, pageUrl, gameKeys, reference, open, start, press, expectCanvas, spoken, serve } = require("./lib");

// Round 1's four guesses, and the pause after them: the solution panels show the boards.
const round = gameKeys().slice(0, 9);
const roundBytes = round.join("");
const message = (page) => page.locator("#mesaj").textContent();

async function choose(page, bytes, games) {
  await page.setInputFiles("#fisier", { name: "matrice.in", mimeType: "text/plain", buffer: Buffer.from(bytes) });
  await page.waitForFunction((n) => window.jocuri === n && window.pisica.wake, games);
}

test("a chosen file restarts the game with its boards and goes into the address, which plays them again", async () => {
  // Every place right in rounds 1 and 2, none after: not the sample.
  const boards = Buffer.from("0 0 0\n0 0 0\n0 0 0\n".repeat(2) + "7 7 7 7 7 7 7 7 7\n".repeat(3), "latin1");
  const b = await open();
  try {
    const { page } = b;
    await start(page);
    await press(page, ["1", "2"]);
    await choose(page, boards, 2);
    await expectCanvas(page, "chosen-intro", "", boards);
    await press(page, round);
    await expectCanvas(page, "chosen-round", roundBytes, boards);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran");

    const address = await page.evaluate(() => location.href);
    assert.equal(address, pageUrl + "#matrice=" + [...boards].map((c) => "%" + c.toString(16).toUpperCase()
      .padStart(2, "0")).join("").replace(/%3([0-9])/g, "$1"));
    await page.goto("about:blank");
    await start(page, address);
    await press(page, round);
    await expectCanvas(page, "address-round", roundBytes, boards);
    assert.equal(await message(page), "");

    // Another link opened over the page: only its fragment differs, and the game starts with its boards.
    const other = Buffer.from("7 ".repeat(9) + "0 ".repeat(36));
    await page.evaluate((hash) => { location.hash = hash; }, "#matrice=" + encodeURIComponent(other.toString()));
    await page.waitForFunction(() => window.jocuri === 2 && window.pisica.wake);
    await press(page, round);
    await expectCanvas(page, "other-link-round", roundBytes, other);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("a broken file's message is shown under the canvas, the file read as bytes", async () => {
  // A Latin-1 byte in the word the game quotes: read as bytes it is one '?', decoded as text three.
  const broken = Buffer.from("1 0 1 0 1 0 1 0 \xe9x 1", "latin1");
  const b = await open();
  try {
    const { page } = b;
    await start(page);
    await choose(page, broken, 2);
    await press(page, ["1"]);
    const told = reference("1", broken).stderr.trim();
    assert.match(told, /„\?x” nu este un număr întreg/);
    assert.equal(await message(page), told);
    await expectCanvas(page, "broken-file", "1", broken);
    // A new game with the same file tells it once more, in place of the last game's words.
    await press(page, ["x"]);
    await page.keyboard.press("x");
    await page.getByRole("button", { name: "Joacă din nou" }).click();
    await page.waitForFunction(() => window.jocuri === 3 && window.pisica.wake);
    await press(page, ["1"]);
    assert.equal(await message(page), told);
  } finally {
    await b.close();
  }
});

test("markup in a link's boards is shown as text and never runs", async () => {
  const evil = '1 0 <img src=x onerror="window.atacat=1"><script>window.atacat=2</script>';
  const b = await open();
  try {
    const { page } = b;
    await start(page, pageUrl + "#matrice=" + encodeURIComponent(evil));
    await press(page, ["1"]);
    const told = reference("1", Buffer.from(evil)).stderr.trim();
    assert.match(told, /„<img”/);
    assert.equal(await message(page), told);
    assert.equal(await page.evaluate(() => document.querySelectorAll("#mesaj *, img").length), 0);
    // Announced as it is shown: the status' text in the accessibility tree is the message, as text.
    assert.equal(await page.getByRole("status").ariaSnapshot(), "- status: " + JSON.stringify(spoken(told)));
    // No script but the page's own.
    const own = fs.readFileSync(PAGE, "latin1").split("<script").length - 1;
    assert.equal(await page.evaluate(() => document.scripts.length), own);
    assert.equal(await page.evaluate(() => window.atacat), undefined);
    assert.deepEqual(b.errors, []);
    assert.deepEqual(b.blocked, []);
  } finally {
    await b.close();
  }
});

// pisica.html's policy, and the site's page's, which lets it load its manifest, icons and worker from its
// own folder too.
for (const [which, file] of [["the page", PAGE], ["the site's page", SITE_PAGE]]) test(`${which}'s policy: its own scripts run, a script or an image from elsewhere is refused, and a script put in`, async () => {
  // Another origin that the browser may reach, the loopback: only the page's policy stands in the way.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-elsewhere-"));
  fs.writeFileSync(path.join(dir, "x.js"), "window.atacat = 3;");
  fs.writeFileSync(path.join(dir, "x.png"), reference("").png);
  const elsewhere = await serve(dir);
  const b = await open();
  try {
    const { page } = b;
    await start(page, "file://" + file);
    const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute("content");
    const directives = Object.fromEntries(policy.split(/;\s*/).map((d) => d.split(" ")).map(([n, ...v]) => [n, v]));
    for (const name of ["default-src", "object-src", "base-uri", "form-action"])
      assert.deepEqual(directives[name], ["'none'"], name);
    assert.ok(directives["script-src"].includes("'wasm-unsafe-eval'"));
    assert.ok(!/'unsafe-|[:*]/.test(policy.replace("'wasm-unsafe-eval'", "")), "no unsafe source, no scheme, no host: " + policy);
    // Its hashes are of the page as written: every letter beyond ASCII as an escape, so that the browser
    // decodes the page in its fast pass (bench/README.md).
    assert.doesNotMatch(fs.readFileSync(file, "latin1"), /[^\x00-\x7f]/);

    const refused = await page.evaluate(async (base) => {
      const seen = [];
      document.addEventListener("securitypolicyviolation", (e) => seen.push(e.effectiveDirective + " " + e.blockedURI));
      const script = document.createElement("script");
      script.src = base + "x.js";
      const image = new Image();
      image.src = base + "x.png";
      const inline = document.createElement("script");
      inline.textContent = "window.atacat = 4;";
      document.body.append(script, image, inline);
      for (let i = 0; i < 100 && seen.length < 3; i++) await new Promise((resolve) => setTimeout(resolve, 50));
      return { seen: seen.sort(), atacat: window.atacat, width: image.naturalWidth };
    }, elsewhere.url);
    assert.deepEqual(refused, { seen: [`img-src ${elsewhere.url}x.png`, `script-src-elem ${elsewhere.url}x.js`,
                                       "script-src-elem inline"], atacat: undefined, width: 0 });
    assert.deepEqual(elsewhere.requests, []);
    // The page plays on.
    await press(page, round);
    await expectCanvas(page, "policy-round", roundBytes, SAMPLE);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    await elsewhere.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("a file or a link over 64 KB is refused with a message, and the sample is played", async () => {
  const huge = Buffer.alloc(64 * 1024 + 1, "0");
  const b = await open();
  try {
    const { page } = b;
    await start(page, pageUrl + "#matrice=" + huge.toString());
    assert.match(await message(page), /Tabla din adresă are peste 64 KB/);
    await press(page, round);
    await expectCanvas(page, "huge-link", roundBytes, SAMPLE);

    await choose(page, huge, 2);
    assert.match(await message(page), /Fișierul ales are peste 64 KB/);
    assert.equal(await page.evaluate(() => location.hash.length), huge.length + 9);  // the link, unchanged
    await press(page, round);
    await expectCanvas(page, "huge-file", roundBytes, SAMPLE);
  } finally {
    await b.close();
  }
});
