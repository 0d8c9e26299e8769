// A real screen reader plays the page: Orca reads headed Chromium through AT-SPI, on a desktop of the
// test's own (../orca/desktop.js), each key pressed once the voice has finished.
//
// It opens the page as a player does (its address typed, then Enter), plays the intro, round 1's four
// guesses and its pause, then ends the game with Tab, and checks what Orca said at each step, in order:
// the game starts on its own key with no switch of mode by hand, each wait's words come as one
// announcement in the screen's order, both panels come whole with their places' words, the end is said,
// and nothing is said twice. Every process it starts is stopped at the end, also when it fails; every
// wait has a time limit.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { test } = require("node:test");
const { chromium } = require("playwright-core");
const { ARTIFACTS, pageUrl, reference } = require("./lib");
const { sleep, log, until, said, turns, withOrca } = require("../orca/desktop");

const CHROMIUM = process.env.PISICA_CHROMIUM || "/usr/bin/chromium";

// Headed Chromium with its accessibility tree for AT-SPI, no offer to translate the page, nothing off
// the machine.
async function startChromium(d) {
  const profile = path.join(d.work, "chromium");
  fs.mkdirSync(path.join(profile, "Default"), { recursive: true });
  fs.writeFileSync(path.join(profile, "Default", "Preferences"), JSON.stringify({ translate: { enabled: false } }));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM, headless: false, env: d.env, viewport: null, timeout: 60000,
    args: ["--no-sandbox", "--force-renderer-accessibility", "--disable-features=Translate", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-gpu",
           "--password-store=basic", "--window-position=0,0", "--window-size=1280,1000",
           "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1"],
  });
  d.processes.push({ name: "chromium", exited: 0,
                     stop: () => Promise.race([context.close().catch(() => {}), sleep(15000)]) });
  return context;
}

test("Orca speaks the intro, round 1 and its panels whole and in order; the keys reach the game", { timeout: 480000 }, async () => {
  await withOrca(path.join(ARTIFACTS, "web-orca-debug.log"), async (d, orca, voice) => {
    const context = await startChromium(d);
    const page = context.pages()[0] || await context.newPage();
    await until("Orca's start", 60, () => { d.alive(orca); return orca.spoken.length > 0; });

    const { quiet, step } = turns(d, orca, voice);
    const words = (bytes) => said(reference(bytes).words.join(" "));

    // The page opened as a player opens it: its address typed into the address bar, then Enter.
    await quiet();
    await step("the address bar", ["ctrl+l"]);
    d.run("xdotool", ["type", "--delay", "20", pageUrl]);
    const opened = await step("the page", ["Return"], (texts) => texts.includes(words("")) && texts.includes("Focus mode"));
    await until("the intro", 60, () => page.evaluate(() => !!(window.pisica && window.pisica.wake)).catch(() => false));
    // The intro is said once, whole; Orca is in focus mode on the game's screen by itself.
    assert.equal(opened.filter((t) => t === words("")).length, 1, "the intro, once: " + JSON.stringify(opened));
    assert.ok(opened.includes("Focus mode"), "focus mode, with no switch by hand: " + JSON.stringify(opened));
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran");

    // The game starts on its own key, and each key's wait is said as one text, nothing else.
    const guesses = ["1", "1", "2", "2", "1", "2", "3", "3", "3"];
    for (let i = 1; i <= guesses.length; i++) {
      const got = await step(`key ${i}`, [guesses[i - 1]]);
      // The game's words since the last wait: round 1's screen whole, then what each key added.
      const now = reference(guesses.slice(0, i).join("")).words;
      const before = reference(guesses.slice(0, i - 1).join("")).words;
      assert.deepEqual(got, [said((i === 1 ? now : now.slice(before.length)).join(" "))], `key ${i}`);
    }
    // At the pause: the last echo, then both panels whole, each row with its places' words.
    const pause = orca.spoken.at(-1).text;
    assert.deepEqual(pause.split("\n").map((t) => t.trim()), ["3;",
      "Soluția ta", "- * -: neales, ales, neales", "* - *: ales, neales, ales", "- - *: neales, neales, ales",
      "Soluția corectă", "- $ -: greșit, corect, greșit", "$ - $: corect, greșit, corect", "- $ -: greșit, corect, greșit"]);
    assert.deepEqual(await step("the pause", ["4"]), [words("1122123334")]);

    // Tab is the game's: as a row and as a column it ends the game, and the end is said in the page's
    // words. (Orca 43 takes the application for a document of its own, and does not say a focus that
    // leaves it: "Joacă din nou" has the focus, but is not said.)
    assert.deepEqual(await step("Tab as a row", ["Tab"]), [said("\t;\nColoana =")]);
    const end = await step("Tab as a column", ["Tab"]);
    assert.equal(end[0], said("\t;\nJocul s-a terminat."), "the end: " + JSON.stringify(end));
    await until("the focus on Joacă din nou", 10, () => page.evaluate(() => document.activeElement.id === "din-nou"));

    // Nothing of the game was said twice.
    const game = orca.spoken.map((s) => said(s.text)).filter((t) => /Linia =|Coloana =|Soluția|Dorești|Jocul/.test(t));
    assert.deepEqual(game.filter((t, i) => game.indexOf(t) !== i && !/^\d; (Linia|Coloana) =$/.test(t)), [],
                     "said twice: " + JSON.stringify(game));
  });
});
