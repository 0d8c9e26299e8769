// The game's voice in the page. In Chromium it speaks through a real speech-dispatcher of the test's own
// (on its own runtime folder, its one output module a generic one whose command writes each message and
// its language to a file, its sound to ALSA's null device): the whole game with the voice on, each
// message compared with what the page's live region said at the same wait, through the game's own rule
// for punctuation (the wasm's); F3, F2 off and on, the toggle, the end of the game said, the setting
// remembered across a reload and turned on by ?voce=1, and "Spune din nou" on a phone. Debian's Chromium
// speaks through speech-dispatcher only with --enable-speech-dispatcher. Then games one after another in
// a browser that never tells of its voices (its calls recorded): the end said when a key ends a round,
// "on" said when the player turns the voice on and not at each new game, no listener left behind by a
// game, speech cancelled as the page goes. Firefox ESR and WebKitGTK are checked at the page's own calls
// (speechSynthesis.speak wrapped, nothing spoken): their texts and language, and the log's word when the
// browser has no voice of the language.
"use strict";
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { test, before, after } = require("node:test");
const { pageUrl, gameKeys, key, open, start, idle, press, expectCanvas, END, AGAIN, firefox, webkit, sleep } =
  require("./lib");

const keys = gameKeys();
const bytesOf = (names) => names.map((n) => key(n).bytes).join("");
// What the voice says of itself, in Romanian (po/ro.po's, with its letters).
const ON = "Vocea e pornită", OFF = "Vocea e oprită";
const GESTURE = "Vocea va vorbi de la prima ta tastă sau atingere.";
// The log's word that no voice of the language was found, which names the language by its name.
const NO_VOICE = { ro: "Nu am găsit nicio voce românească", hu: "Nem találtam magyar hangot",
                   uk: "Не знайдено українського голосу" };

// The voice's words for these texts by the game's own rule (voice.h's spoken(), which the wasm offers
// as voice_spoken, and the page's rostit() asks of it): one message a text, none for a text with nothing
// to say. `run` runs a script in the page and gives back what it returns.
const SPOKEN = (lines) => `return ${JSON.stringify(lines)}.map((l) => rostit(window.pisica, l)).filter((s) => s);`;
const messagesBy = (run, lines) => run(SPOKEN(lines));
const messages = (page, lines) => messagesBy((script) => page.evaluate(`(() => { ${script} })()`), lines);

// A speech-dispatcher of the test's own: its address, what it has said so far ({ lang, text }), a stop.
async function dispatcher() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-web-speech-"));
  const conf = path.join(dir, "conf"), log = path.join(dir, "log"), socket = path.join(dir, "speechd.sock");
  const said = path.join(dir, "said.txt");
  fs.mkdirSync(path.join(conf, "modules"), { recursive: true });
  fs.mkdirSync(log);
  fs.writeFileSync(said, "");
  // The module's command: the message's language and text, a line each, into the file.
  const say = path.join(dir, "say.sh");
  fs.writeFileSync(say, '#!/bin/sh\nprintf "%s\\t%s\\n" "$1" "$2" >>"$PISICA_SAID"\n', { mode: 0o755 });
  fs.writeFileSync(path.join(conf, "speechd.conf"), `AddModule "said" "sd_generic" "said.conf"
DefaultModule said
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogLevel 3
LogDir "${log}"
`);
  // Voices for Romanian and English only: a page in Ukrainian finds none of its language.
  fs.writeFileSync(path.join(conf, "modules", "said.conf"), `GenericExecuteSynth "${say} \\'$LANGUAGE\\' \\'$DATA\\'"
AddVoice "ro" "FEMALE1" "ro"
AddVoice "en" "FEMALE1" "en"
GenericLanguage "ro" "ro" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "uk" "uk" "utf-8"
`);
  const env = { PATH: process.env.PATH, HOME: dir, XDG_RUNTIME_DIR: dir, PISICA_SAID: said };
  const daemon = spawn("speech-dispatcher", ["--run-single", "--timeout", "0", "--config-dir", conf,
                                             "--communication-method", "unix_socket", "--socket-path", socket,
                                             "--pid-file", path.join(dir, "speechd.pid"), "--log-dir", log],
                       { env, stdio: "ignore" });
  const failed = new Promise((resolve) => daemon.once("error", resolve));
  for (let i = 0; !fs.existsSync(socket); i++) {
    const e = await Promise.race([failed, sleep(50)]);
    if (e || daemon.exitCode !== null || i > 200)
      throw new Error("speech-dispatcher did not start (scripts/deps.sh web): " + (e ? e.message : "see " + log));
  }
  return {
    address: "unix_socket:" + socket,
    said: () => fs.readFileSync(said, "utf8").split("\n").slice(0, -1).map((l) => {
      const [lang, ...text] = l.split("\t");
      return { lang, text: text.join("\t") };
    }),
    stop: () => {
      daemon.kill();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

let speech;
before(async () => { speech = await dispatcher(); });
after(() => speech && speech.stop());

// Chromium speaking through the test's speech-dispatcher; the live region's paragraphs kept as they come
// (window.heard: each paragraph's lines, null where a new screen emptied it).
const HEARD = () => {
  window.heard = [];
  new MutationObserver((records) => {
    for (const r of records) {
      if (r.target.id !== "voce") continue;
      if (r.removedNodes.length) window.heard.push(null);
      for (const n of r.addedNodes) if (n.nodeName === "P") window.heard.push(n.textContent.split("\n"));
    }
  }).observe(document, { childList: true, subtree: true });
};
const speaking = (options = {}) => open({ ...options, init: HEARD, args: ["--enable-speech-dispatcher"],
                                          env: { SPEECHD_ADDRESS: speech.address } });
const heard = (page) => page.evaluate(() => window.heard);
// The current screen's words, as the live region said them.
const screenOf = (h) => h.slice(h.lastIndexOf(null) + 1).flat();

// What speech-dispatcher said from its message `from` on grows to `want` (texts, in Romanian), and no further.
async function expectSaid(label, from, want) {
  for (let i = 0; i < 200 && speech.said().length < from + want.length; i++) await sleep(50);
  await sleep(100);
  assert.deepEqual(speech.said().slice(from), want.map((text) => ({ lang: "ro", text })), label);
}

const state = (page) => page.evaluate(() => ({
  pressed: document.getElementById("citeste").getAttribute("aria-pressed"),
  remembered: localStorage.getItem("pisica-voce"),
  log: document.getElementById("mesaj").textContent,
}));

test("Chromium speaks the whole game through speech-dispatcher as the live region says it; F3, F2, the toggle, the setting remembered", async () => {
  const b = await speaking();
  try {
    const { page } = b;
    const toggle = page.getByRole("button", { name: "Citește cu voce tare", exact: true });
    const from = speech.said().length;
    await start(page, pageUrl + "?voce=1");
    // On from the address, silent until the player's first key or touch, and the log says so.
    assert.deepEqual(await state(page), { pressed: "true", remembered: "1", log: GESTURE });
    assert.equal(speech.said().length, from);
    await page.locator("#ecran").click();
    let want = [ON, ...await messages(page, screenOf(await heard(page)))];
    await expectSaid("the intro, from the first touch", from, want);
    assert.equal((await state(page)).log, "", "the log no longer waits for a touch");

    // The whole game, with the layer's keys in it: F3 in round 1; F2 off, a key unheard, F2 on in round
    // 2; the toggle off and on in round 3. None reaches the game (its canvas and words at the end).
    const layer = {
      3: ["F3"], 12: ["F2"], 13: ["F2"], 20: ["toggle"], 21: ["toggle"],
    };
    let seen = (await heard(page)).length;
    let silent = false;
    for (let i = 0; i < keys.length - 1; i++) {
      for (const l of layer[i] || []) {
        if (l === "F3") {
          await page.keyboard.press("F3");
          want.push(...await messages(page, screenOf(await heard(page))));
        } else {
          if (l === "F2") await page.keyboard.press("F2");
          else await toggle.click();
          silent = !silent;
          want.push(silent ? OFF : ON);
          if (!silent) want.push(...await messages(page, screenOf(await heard(page))));
          await page.waitForFunction((on) => document.getElementById("citeste").getAttribute("aria-pressed") === on,
                                     String(!silent));
          assert.equal((await state(page)).remembered, silent ? "0" : "1", `${l} at key ${i}: remembered`);
        }
        await idle(page);
        await expectSaid(`${l} at key ${i}`, from, want);
      }
      await press(page, [keys[i]]);
      const h = await heard(page);
      if (!silent) want.push(...await messages(page, h.slice(seen).filter((p) => p).flat()));
      seen = h.length;
      await expectSaid(`key ${i + 1} (${keys[i]})`, from, want);
    }
    // The last key ends the game: the end is said, as the log says it, and what the page offers next.
    await page.keyboard.press(key(keys[keys.length - 1]).press);
    await page.locator("#din-nou").waitFor({ state: "visible" });
    want.push(...await messages(page, [END.ro, AGAIN.ro]));
    await expectSaid("the end", from, want);
    await expectCanvas(page, "voice-game-end", bytesOf(keys));

    // Remembered on, without ?voce=1: the log waits for a touch again. Turned off by the toggle, it
    // stays off at the next reload: no word for a touch and a key.
    await page.goto(pageUrl);
    await idle(page);
    assert.deepEqual(await state(page), { pressed: "true", remembered: "1", log: GESTURE });
    await toggle.click();
    await page.waitForFunction(() => document.getElementById("citeste").getAttribute("aria-pressed") === "false");
    await page.goto(pageUrl);
    await idle(page);
    assert.deepEqual(await state(page), { pressed: "false", remembered: "0", log: "" });
    const before = speech.said().length;
    await page.locator("#ecran").click();
    await press(page, ["1"]);
    await sleep(300);
    assert.equal(speech.said().length, before, "a voice turned off says nothing");

    // No voice of the language (the dispatcher has none for Ukrainian): the log says so, once, naming it.
    await page.goto(pageUrl + "?lang=uk&voce=1");
    await idle(page);
    await page.locator("#ecran").click();
    await page.waitForFunction((told) => document.getElementById("mesaj").textContent.includes(told), NO_VOICE.uk);
    await sleep(300);
    const lines = (await state(page)).log.split("\n");
    assert.equal(lines.filter((l) => l.includes(NO_VOICE.uk)).length, 1, "told once: " + lines.join(" | "));
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("on a phone, 'Spune din nou' stands among the on-screen keys while the voice is on, and says the screen again", async () => {
  const viewport = { width: 844, height: 390 };
  const b = await speaking({ touch: true, viewport });
  try {
    const { page } = b;
    await start(page, pageUrl + "?voce=1");
    const again = page.getByRole("button", { name: "Spune din nou", exact: true });
    const box = await again.boundingBox();
    const canvas = await page.locator("#ecran").boundingBox(), scene = await page.locator(".scena").boundingBox();
    const zero = await page.getByRole("button", { name: "0", exact: true }).boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `its size: ${box.width}x${box.height}`);
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height, "in sight");
    assert.ok(box.x >= scene.x + scene.width || box.y >= scene.y + scene.height, "beside the game, not over it");
    assert.ok(box.x >= zero.x + zero.width + 4 && box.y === zero.y, "beside the 0");
    assert.ok(canvas.width > 0);
    const from = speech.said().length;
    await page.locator(".scena").tap();
    const screen = await messages(page, screenOf(await heard(page)));
    await expectSaid("the intro, from the first tap", from, [ON, ...screen]);
    await again.tap();
    await idle(page);
    await expectSaid("the screen again", from, [ON, ...screen, ...screen]);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ecran", "the keys stay the game's");
    // Turned off, the button goes with it.
    await page.evaluate(() => document.getElementById("citeste").click());
    await page.waitForFunction(() => document.getElementById("citeste").getAttribute("aria-pressed") === "false");
    assert.equal(await again.isVisible(), false);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

// A browser that never tells of its voices: getVoices() stays empty and no voiceschanged comes. What the
// page hands to speechSynthesis is recorded (window.calls, the texts), and so are its cancels and the
// listeners alive on speechSynthesis and on the window (window.live: each type's count).
const NO_VOICES = () => {
  window.calls = [];
  window.cancels = 0;
  window.live = {};
  const synth = window.speechSynthesis;
  synth.getVoices = () => [];
  synth.speak = (u) => window.calls.push(u.text);
  synth.cancel = () => { window.cancels++; };
  const counted = new Map();  // target → the (type, listener, capture) alive on it
  for (const [target, name] of [[synth, "speechSynthesis"], [window, "window"]]) {
    const add = target.addEventListener.bind(target), remove = target.removeEventListener.bind(target);
    const alive = new Set();
    counted.set(target, alive);
    const id = (type, f, o) => [type, f, !!(o === true || (o && o.capture))];
    const find = (k) => [...alive].find((a) => a[0] === k[0] && a[1] === k[1] && a[2] === k[2]);
    const count = () => {
      window.live[name] = {};
      for (const [type] of alive) window.live[name][type] = (window.live[name][type] || 0) + 1;
    };
    target.addEventListener = (type, f, o) => {
      if (!find(id(type, f, o))) alive.add(id(type, f, o));
      count();
      return add(type, f, o);
    };
    target.removeEventListener = (type, f, o) => {
      const k = find(id(type, f, o));
      if (k) alive.delete(k);
      count();
      return remove(type, f, o);
    };
  }
};

test("games one after another: the end said when a key ends a round, 'on' said once, no listener left behind, speech cancelled as the page goes", async () => {
  const b = await open({ init: NO_VOICES });
  try {
    const { page } = b;
    const calls = () => page.evaluate(() => window.calls.slice());
    const newGame = async (n) => {
      await page.locator("#din-nou").click();
      await page.waitForFunction((n) => window.jocuri === n, n);
      await idle(page);
    };
    await start(page, pageUrl + "?voce=1");
    await page.locator("#ecran").click();
    const intro = await messages(page, screenOf(await page.evaluate(() => [...document.querySelectorAll("#voce p")]
      .map((p) => p.textContent.split("\n")))));
    await page.waitForFunction((n) => window.calls.length >= n, intro.length + 1);
    assert.deepEqual(await calls(), [ON, ...intro], "the page's first game says that the voice is on");
    const end = await messages(page, [END.ro, AGAIN.ro]);

    // Tab mid-round ends the game: the end is said, after what the game wrote as it ended (nothing that
    // a voice says: "\t;").
    await press(page, ["1", "2"]);
    let from = (await calls()).length;
    await page.keyboard.press("Tab");
    await page.locator("#din-nou").waitFor({ state: "visible" });
    await page.waitForFunction((n) => window.calls.length >= n, from + end.length);
    await sleep(200);
    assert.deepEqual((await calls()).slice(from), end, "the end, said");

    // Ten games more, each ended at its intro by 0: each goes on with the voice on without saying so,
    // says its screen and its end, and leaves no listener of its own behind.
    let alive = null;
    for (let n = 2; n <= 11; n++) {
      from = (await calls()).length;
      await newGame(n);
      const live = await page.evaluate(() => JSON.parse(JSON.stringify(window.live)));
      assert.equal(live.speechSynthesis.voiceschanged, 1, `game ${n}: its own voiceschanged listener alone`);
      if (n === 2) alive = live;
      assert.deepEqual(live, alive, `game ${n}: the listeners alive are those of one game`);
      await page.keyboard.press("0");
      await page.locator("#din-nou").waitFor({ state: "visible" });
      await sleep(100);
      const said = (await calls()).slice(from);
      assert.ok(!said.includes(ON), `game ${n}: "on" is not said again: ${said.join(" | ")}`);
      assert.deepEqual(said.slice(-end.length), end, `game ${n}: its end`);
    }

    // Turned off and on by the player in a game: then it says so.
    await newGame(12);
    from = (await calls()).length;
    await page.keyboard.press("F2");
    await page.keyboard.press("F2");
    await page.waitForFunction(() => document.getElementById("citeste").getAttribute("aria-pressed") === "true");
    await idle(page);
    assert.equal((await calls()).slice(from).filter((t) => t === ON).length, 1, "F2 on: said once");

    // The page goes (a tab closed, another address): what is still being said is cancelled.
    const cancels = await page.evaluate(() => window.cancels);
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false })));
    assert.equal(await page.evaluate(() => window.cancels), cancels + 1, "pagehide cancels");
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

// Firefox ESR and WebKitGTK: the page's calls, recorded instead of spoken.
const WRAP = `window.calls = [];
  speechSynthesis.speak = function (u) { window.calls.push({ text: u.text, lang: u.lang, rate: u.rate }); };`;
const CALLS = "return { calls: window.calls, log: document.getElementById('mesaj').textContent, " +
              "words: [...document.querySelectorAll('#voce p')].flatMap((p) => p.textContent.split('\\n')), " +
              "pressed: document.getElementById('citeste').getAttribute('aria-pressed') }";
const IDLE = "return !!(window.pisica && window.pisica.wake && window.pisica.keys.length === 0 && " +
             "!document.getElementById('voce').hasAttribute('data-amanat'))";

async function until(engine, script, what, look = engine.run) {
  for (let i = 0; i < 500; i++) {
    const got = await look(script);
    if (got) return got;
    await sleep(20);
  }
  throw new Error(`${engine.name}: ${what} did not come within 10 s`);
}

// The voice's calls after `act`: the voice's word for itself, then the screen's words; each in `lang`, at
// 80 % of the default rate; and the log's word that no voice of `lang` was found.
async function expectCalls(engine, lang, act) {
  await act();
  await until(engine, `return window.calls.length > 1 && window.pisica.wake && document.getElementById('mesaj').textContent.includes(${JSON.stringify(NO_VOICE[lang])})`,
              "the voice's words");
  await sleep(200);
  const got = await engine.run(CALLS);
  assert.ok(got.calls[0].text, `${engine.name}: the voice says it is on`);
  assert.deepEqual(got.calls.slice(1).map((c) => c.text), await messagesBy(engine.run, got.words),
                   `${engine.name}: the screen's words`);
  for (const c of got.calls) assert.deepEqual([c.lang, Math.round(c.rate * 100)], [lang, 80], `${engine.name}: ${c.text}`);
  assert.equal(got.log.split("\n").filter((l) => l.includes(NO_VOICE[lang])).length, 1,
               `${engine.name}: the log says once that no voice of ${lang} was found: ${got.log}`);
  assert.equal(got.pressed, "true");
}

test("Firefox ESR: the page's speechSynthesis calls in Hungarian, from ?voce=1 and the first touch", async () => {
  // Its speech goes to the test's own dispatcher, never to one it would start.
  const engine = await firefox({ env: { SPEECHD_ADDRESS: speech.address }, init: new Function(WRAP) });
  try {
    await engine.open(pageUrl + "?lang=hu&voce=1");
    // Looked at without a gesture of the test's own, which would let the page speak.
    await until(engine, IDLE, "the intro", engine.peek);
    assert.deepEqual((await engine.peek(CALLS)).calls, [], "silent until the first touch");
    await expectCalls(engine, "hu", () => engine.click("#ecran"));
    assert.deepEqual(engine.errors, []);
  } finally {
    await engine.close();
  }
});

test("WebKitGTK: the page's speechSynthesis calls from F2, and F3 says the screen again", async () => {
  const engine = await webkit({ SPEECHD_ADDRESS: speech.address });
  try {
    await engine.open(pageUrl);
    await until(engine, IDLE, "the intro");
    await engine.run(WRAP + " return true;");
    // Its voices speak English only.
    await expectCalls(engine, "ro", () => engine.press("F2"));
    const before = (await engine.run(CALLS)).calls.length;
    await engine.press("F3");
    await until(engine, `return window.calls.length > ${before}`, "the screen again");
    await sleep(200);
    const got = await engine.run(CALLS);
    assert.deepEqual(got.calls.slice(before).map((c) => c.text), await messagesBy(engine.run, got.words));
  } finally {
    await engine.close();
  }
});
