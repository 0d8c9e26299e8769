// A real screen reader plays the game's window: Orca follows build/pisica through AT-SPI (the window's
// ATK objects and their bridge) on a desktop of the test's own (desktop.js), each key a real X key
// press, pressed once the voice has finished.
//
// It plays the intro and round 1 a key at a time, checking that each wait's new words are said as one
// text, in the screen's order, nothing else; Orca's review key for the current line (KP_8, Num Lock off:
// KP_Up) says a line of the current screen, and never reaches the game (which would take it for a row
// out of range and end); both panels come whole with their places' words. Then the other four rounds go
// at a player's quick pace, and the end, the final score, is said last; its key ends the game, status 0.
//
// With PISICA_ORCA_WAYLAND=1 the game is a Wayland client of weston, nested in the desktop's X server
// (the keys typed into weston's window reach it), and the test is shorter: the intro, the round's first
// row and column, the review key, then a row out of range (9) that ends the game.
//
// With PISICA_ORCA_LATE=1 the desktop's screen reader is off as the game's window opens, and turned on
// after it (the settings, then Orca): the intro must be said once, whole, then the round's screen and
// its first row, and a column out of range ends the game.
//
// With PISICA_ORCA_BRAILLE=1 Orca writes to a braille display of 40 cells too (desktop.js: brltty's
// Virtual driver and a stand-in display): at the intro and after each key of round 1, the display shows
// the line to answer from its start (the question, "Linia =", "Coloana =", the last panel row at the
// pause), while the speech is what it is without braille; then a row out of range ends the game.
"use strict";
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { test } = require("node:test");
const { log, until, said, turns, withOrca } = require("./desktop");
const { script, screenWords } = require("../kit/words");

const GAME = process.env.PISICA_WINDOW;
const HEADLESS = process.env.PISICA_HEADLESS;
const DATA = path.join(__dirname, "../../data/matrice.in");
const ARTIFACTS = process.env.PISICA_ARTIFACTS || "";
const WAYLAND = process.env.PISICA_ORCA_WAYLAND === "1";
const LATE = process.env.PISICA_ORCA_LATE === "1";
const BRAILLE = process.env.PISICA_ORCA_BRAILLE === "1";
const SCENARIOS = JSON.parse(fs.readFileSync(path.join(__dirname, "../scenarios.json"), "utf8"));

// The bytes of these keys (xdotool names, ../scenarios.json), in PISICA_KEYS' language.
const keysScript = (keys) => script(keys.map((k) => (SCENARIOS.keys.named[k] ? String.fromCharCode(...SCENARIOS.keys.named[k].bytes) : k)).join(""));

// What pisica-headless's listener hears of its current screen where it waits after these keys.
function heard(keys, work) {
  const file = path.join(work, "words.txt");
  fs.rmSync(file, { force: true });
  const run = spawnSync(HEADLESS, [DATA], { env: { PISICA_KEYS: keysScript(keys), PISICA_WORDS: file }, encoding: "utf8" });
  if (run.status !== 3 && run.status !== 0) throw new Error(`pisica-headless ended with ${run.status}: ${run.stderr}`);
  return screenWords(fs.readFileSync(file, "utf8"));
}

// Weston in the desktop's X server, the keyboard given to its window; the game's environment there.
async function weston(d) {
  const log = path.join(d.work, "weston.log");
  const w = d.start("weston", "weston", ["--backend=x11-backend.so", "--use-pixman", "--width=1200", "--height=700",
    "--socket=wayland-orca", "--log=" + log, "--config=" + path.join(__dirname, "../kit/weston.ini")]);
  let window = null;
  await until("weston's window", 30, () => {
    d.alive(w);
    window = fs.existsSync(log) && /window id (\d+)/.exec(fs.readFileSync(log, "utf8"));
    return window && fs.existsSync(path.join(d.env.XDG_RUNTIME_DIR, "wayland-orca"));
  });
  d.run("xdotool", ["mousemove", "0", "0", "mousemove", "0", "720", "windowfocus", "--sync", window[1]]);
  return { ...d.env, WAYLAND_DISPLAY: "wayland-orca", SDL_VIDEODRIVER: "wayland", MESA_SHADER_CACHE_DISABLE: "true" };
}

// The intro, said once and whole once the game's window is there; what Orca had said by then.
async function introSaidOnce(d, orca, app, quiet) {
  const intro = said(heard([], d.work).join(" "));
  await until("the intro", 60, () => { d.alive(app); return orca.spoken.some((s) => said(s.text) === intro); });
  await quiet();
  const opened = orca.spoken.map((s) => said(s.text));
  log("opened: " + JSON.stringify(opened));
  assert.equal(opened.filter((t) => t === intro).length, 1, "the intro, once: " + JSON.stringify(opened));
  return { intro, opened };
}

test("Orca follows the window: each wait said in order, the panels with their words, review, the end",
     { timeout: 400000, skip: (LATE || BRAILLE) && "the run with Orca started after the window, or with braille" }, async () => {
  assert.ok(GAME && HEADLESS, "PISICA_WINDOW and PISICA_HEADLESS name the game and pisica-headless");
  const game = SCENARIOS.sequences.game.keys;
  await withOrca(ARTIFACTS && path.join(ARTIFACTS, WAYLAND ? "e2e-orca-weston-debug.log" : "e2e-orca-debug.log"), async (d, orca, voice) => {
    await until("Orca's start", 60, () => { d.alive(orca); return orca.spoken.length > 0; });
    const { quiet, step } = turns(d, orca, voice);
    await quiet();

    const folder = path.join(d.work, "game");
    fs.mkdirSync(folder);
    const app = d.start("pisica", GAME, [DATA], { cwd: folder, env: WAYLAND ? await weston(d) : d.env });
    // The window, its screen, then the intro: said once, whole.
    const { intro, opened } = await introSaidOnce(d, orca, app, quiet);
    assert.equal(opened.at(-1), intro, "the intro after the window: " + JSON.stringify(opened));

    // Round 1 a key at a time: each wait's new words, as one text. The review key after the first row.
    for (let i = 0; i < (WAYLAND ? 3 : 10); i++) {
      const got = await step(`key ${i + 1}`, [game[i]]);
      const now = heard(game.slice(0, i + 1), d.work), before = heard(game.slice(0, i), d.work);
      const fresh = i === 0 || i === 9 ? now : now.slice(before.length);  // 1 and the pause's key: a new screen
      assert.deepEqual(got, [said(fresh.join(" "))], `key ${i + 1}`);
      if (i === 1) {
        const line = await step("the current line", ["KP_Up"]);
        assert.deepEqual(line, [said(now.at(-1))], "the review key says the current screen's last line");
      }
      if (i === 8) {
        // The pause: both panels whole, their titles and each of their rows with its places' words.
        assert.equal(fresh.filter((t) => /^[-*$] [-*$] [-*$]: \S/.test(t)).length, 6, "six rows: " + JSON.stringify(fresh));
        assert.equal(fresh.filter((t) => /^Soluția (ta|corectă)$/.test(t)).length, 2, "two panels: " + JSON.stringify(fresh));
      }
    }

    if (WAYLAND) {
      // A row out of range ends the game once its column is read.
      assert.deepEqual(await step("9 as a row", ["9"]), [said(heard([...game.slice(0, 3), "9"], d.work).slice(-2).join(" "))]);
      d.run("xdotool", ["key", "9"]);
      await until("the game's end", 10, () => app.exited !== null);
      assert.equal(app.exited, 0, "the game ends well: " + app.output);
      return;
    }

    // The other rounds at a player's quick pace; the end, said last, is the final screen.
    await quiet();
    const from = orca.spoken.length;
    d.run("xdotool", ["key", "--delay", "150", ...game.slice(10, -1)]);
    const end = said(heard(game.slice(0, -1), d.work).join(" "));
    await until("the end", 120, () => { d.alive(app); return orca.spoken.slice(from).some((s) => said(s.text) === end); });
    await quiet();
    assert.equal(said(orca.spoken.at(-1).text), end, "the end, last");
    d.run("xdotool", ["key", game.at(-1)]);
    await until("the game's end", 10, () => app.exited !== null);
    assert.equal(app.exited, 0, "the game ends well: " + app.output);
  });
});

// The screen reader turned on once the game's window is open (PISICA_ORCA_LATE=1): the game, which
// found it off, follows the desktop's settings, and Orca reads it from the screen that waits on.
test("Orca started after the window is open: the intro whole, then a key's words, and the end", { timeout: 300000, skip: !LATE && "PISICA_ORCA_LATE=1 runs it" }, async () => {
  assert.ok(GAME && HEADLESS, "PISICA_WINDOW and PISICA_HEADLESS name the game and pisica-headless");
  const game = SCENARIOS.sequences.game.keys;
  await withOrca(ARTIFACTS && path.join(ARTIFACTS, "e2e-orca-late-debug.log"), async (d, turnOn, voice) => {
    const folder = path.join(d.work, "game");
    fs.mkdirSync(folder);
    const app = d.start("pisica", GAME, [DATA], { cwd: folder, env: d.env });
    await until("the window", 30, () => {
      d.alive(app);
      return spawnSync("xdotool", ["search", "--onlyvisible", "--pid", String(app.child.pid)], { env: d.env }).status === 0;
    });
    const orca = turnOn();
    await until("Orca's start", 60, () => { d.alive(orca); return orca.spoken.length > 0; });
    const { quiet, step } = turns(d, orca, voice);
    await introSaidOnce(d, orca, app, quiet);

    // The round's screen, then its first row.
    for (let i = 0; i < 2; i++) {
      const got = await step(`key ${i + 1}`, [game[i]]);
      const now = heard(game.slice(0, i + 1), d.work), before = heard(game.slice(0, i), d.work);
      assert.deepEqual(got, [said((i === 0 ? now : now.slice(before.length)).join(" "))], `key ${i + 1}`);
    }
    // A column out of range ends the game.
    d.run("xdotool", ["key", "9"]);
    await until("the game's end", 10, () => app.exited !== null);
    assert.equal(app.exited, 0, "the game ends well: " + app.output);
  }, { late: true });
});

// Orca with a braille display (PISICA_ORCA_BRAILLE=1): the line to answer on the display at every wait.
test("Orca with a braille display: the line to answer shown at the intro and after each key", { timeout: 300000, skip: !BRAILLE && "PISICA_ORCA_BRAILLE=1 runs it" }, async () => {
  assert.ok(GAME && HEADLESS, "PISICA_WINDOW and PISICA_HEADLESS name the game and pisica-headless");
  const game = SCENARIOS.sequences.game.keys;
  await withOrca(ARTIFACTS && path.join(ARTIFACTS, "e2e-orca-braille-debug.log"), async (d, orca, voice, display) => {
    await until("Orca's start", 60, () => { d.alive(orca); return orca.spoken.length > 0; });
    const { quiet, step } = turns(d, orca, voice);
    await quiet();
    const folder = path.join(d.work, "game");
    fs.mkdirSync(folder);
    const app = d.start("pisica", GAME, [DATA], { cwd: folder, env: d.env });
    await introSaidOnce(d, orca, app, quiet);

    // The display's line, once Orca has said it all: the line to answer, from its start, as much of it
    // as 40 cells hold.
    const shows = async (label, keys) => {
      const line = heard(keys, d.work).at(-1).slice(0, 40).trimEnd();
      const last = () => (display.lines.length ? display.lines.at(-1).text : "");
      await until(`${label}: ${JSON.stringify(line)} on the braille display (it shows ${JSON.stringify(last())})`, 10,
                  () => { d.alive(app); return last() === line; });
    };
    await shows("the intro", []);
    for (let i = 0; i < 10; i++) {
      const got = await step(`key ${i + 1}`, [game[i]]);
      const now = heard(game.slice(0, i + 1), d.work), before = heard(game.slice(0, i), d.work);
      const fresh = i === 0 || i === 9 ? now : now.slice(before.length);
      assert.deepEqual(got, [said(fresh.join(" "))], `key ${i + 1}: the same words as without braille`);
      await shows(`key ${i + 1}`, game.slice(0, i + 1));
    }
    // A row out of range ends the game once its column is read.
    d.run("xdotool", ["key", "9"]);
    d.run("xdotool", ["key", "9"]);
    await until("the game's end", 10, () => app.exited !== null);
    assert.equal(app.exited, 0, "the game ends well: " + app.output);
  }, { braille: true });
});
