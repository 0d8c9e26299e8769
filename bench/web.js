// The page's benchmarks, in headless Chromium, against a bare Emscripten page (bare_page.cpp):
// its size, navigation -> intro on the canvas (and its main thread's time on a core, from a trace), the
// script time while waiting for a key, and key -> echo and tap -> echo on the canvas, measured in the
// page. Prints rows of one table (bench/README.md).
//   node bench/web.js BUILD_WEB_DIR [--smoke]      (make bench runs it; RUNS sets the runs, default 7)
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { chromium } = require(path.join(__dirname, "../tests/web/node_modules/playwright-core"));

const dir = path.resolve(process.argv[2] || "build-web");
const smoke = process.argv.includes("--smoke");
const runs = smoke ? 1 : Number(process.env.RUNS || 7);
const idleSeconds = smoke ? 1 : 5;
const games = smoke ? 1 : 5;
const game = "file://" + path.join(dir, "pisica.html"), bare = "file://" + path.join(dir, "bare_page.html");

// Notes when the canvas was painted, first and last since both were set to 0, in the page's own clock
// (from the start of navigation).
function watchPaints() {
  window.firstPaint = window.lastPaint = 0;
  for (const name of ["putImageData", "fillRect"]) {
    const paint = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      paint.apply(this, args);
      window.lastPaint = performance.now();
      if (!window.firstPaint) window.firstPaint = window.lastPaint;
    };
  }
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const pct = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)]; };

// Headless Chromium, at a desktop's size, or a phone's held sideways (a touch screen) with `touch`.
async function browser(profile, touch) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.PISICA_CHROMIUM || "/usr/bin/chromium", headless: true,
    viewport: touch ? { width: 844, height: 390 } : { width: 1200, height: 720 }, hasTouch: touch, isMobile: touch,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--host-resolver-rules=MAP * ~NOTFOUND"],
  });
  // Nothing leaves the machine: both pages are files.
  await context.route("**/*", (r) => (r.request().url().startsWith("file:") ? r.continue() : r.abort()));
  await context.addInitScript(watchPaints);
  return context;
}

// Whole games, in the page: the intro's key and every row and column key of the five rounds, each from
// the event that gives it (a keydown on the canvas, or a pointerdown on an on-screen key) to the end of
// the first paint after it, which is the echo at a prompt.
async function echoes(page, how) {
  const waiting = () => page.waitForFunction(() => window.pisica && window.pisica.wake, null, { timeout: 20000 });
  await page.goto(game);
  await waiting();
  const keys = ["1", ..."12213332p11121323p22233233p11233312p12313312p".split("").map((k) => (k === "p" ? "5" : k))];
  const times = [];
  for (let g = 0; g < games; g++) {
    times.push(...await page.evaluate(async ([keys, how]) => {
      const times = [];
      const canvas = document.getElementById("ecran");
      // The on-screen key of each, found before the clock starts: the figure is the page's, not the lookup's.
      const buttons = new Map([...document.querySelectorAll("#taste button")].map((b) => [b.textContent, b]));
      for (const [i, key] of keys.entries()) {
        const before = performance.now();
        window.firstPaint = 0;
        if (how === "tap") {
          buttons.get(key).dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, cancelable: true,
                                                                           pointerType: "touch", isPrimary: true, button: 0 }));
        } else {
          canvas.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
        }
        await new Promise((resolve) => setTimeout(resolve, 2));  // the game draws, then waits again
        // The echo is the first thing the game draws after a key it reads at a prompt (not the intro's,
        // nor a pause's, every ninth).
        if (i > 0 && i % 9 !== 0) times.push(window.firstPaint - before);
      }
      return times;
    }, [keys, how]));
    await page.keyboard.press("q");  // the final score's key ends the game
    await page.locator("#din-nou").click();
    await page.waitForFunction((n) => window.jocuri === n && window.pisica.wake, g + 2);
  }
  return times;
}

// The page's main thread on a core from the navigation's start to the intro, from a trace of one load
// (Chromium's tracing: its tasks, each with the time its thread ran, and the navigation's start): every
// task of the renderer's main thread that began from the navigation's start to the paint of the intro,
// the intro's own task whole. The machine's load moves it far less than the wall clock: a task waiting
// for a core is not on one. NaN when the trace lacks what it needs.
async function tracedStart(page, cdp, url, waiting) {
  const events = [];
  const collect = (d) => events.push(...d.value);
  cdp.on("Tracing.dataCollected", collect);
  const complete = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  // The thread's tasks as the browser's own performance panel reads them ("RunTask"), and the navigation's
  // start.
  await cdp.send("Tracing.start", { traceConfig: { includedCategories: ["disabled-by-default-devtools.timeline",
                                                                         "blink.user_timing"] },
                                    transferMode: "ReportEvents" });
  await page.goto(url);
  await waiting();
  const intro = await page.evaluate(() => window.lastPaint);
  await cdp.send("Tracing.end");
  await complete;
  cdp.off("Tracing.dataCollected", collect);
  const start = events.filter((e) => e.name === "navigationStart" && e.args?.data?.isLoadingMainFrame &&
                                     e.args.data.documentLoaderURL === url).pop();
  if (!start || !(intro > 0)) return NaN;
  const until = start.ts + intro * 1000;
  const tasks = events.filter((e) => e.pid === start.pid && e.tid === start.tid && e.ph === "X" &&
                                     e.name === "RunTask" && e.ts >= start.ts && e.ts <= until)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  if (!tasks.length || tasks.some((t) => !(t.tdur >= 0))) return NaN;
  // A task run inside another (a nested loop) is part of the outer one's time.
  let end = -Infinity, us = 0;
  for (const t of tasks) {
    if (t.ts < end) continue;
    end = t.ts + t.dur;
    us += t.tdur;
  }
  return us / 1000;
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-bench-profile-"));
  const context = await browser(profile, false);
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const waiting = () => page.waitForFunction(() => window.pisica && window.pisica.wake, null, { timeout: 20000 });

  // navigation -> the intro on the canvas: the last paint before the first wait for a key.
  const start = { game: [], bare: [] }, busy = { game: [], bare: [] };
  // The page's JavaScript and wasm time on its main thread: none while the game waits for a key. The
  // window opens once the page has settled: its screen reader's log is written only from 1.5 s after
  // the load (the log's #voce loses data-amanat then), a one-shot of the start, not a tick while idle.
  const settled = () => page.waitForFunction(() => { const voce = document.getElementById("voce");
                                                     return !voce || !("amanat" in voce.dataset); });
  const scriptTime = async () => (await cdp.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "ScriptDuration").value;
  for (let i = 0; i < runs + (smoke ? 0 : 1); i++) {
    for (const [name, url] of [["bare", bare], ["game", game]]) {
      await page.goto(url);
      await waiting();
      const t = await page.evaluate(() => window.lastPaint);
      if (i > 0 || smoke) start[name].push(t);  // the first of each warms the caches, uncounted
      if (i === 1 || smoke) {
        await settled();
        const before = await scriptTime();
        await page.waitForTimeout(idleSeconds * 1000);
        busy[name].push((await scriptTime()) - before);
      }
    }
  }

  // The main thread's time on a core by the intro, traced, interleaved; both pages were loaded above.
  const onCore = { game: [], bare: [] };
  for (let i = 0; i < runs; i++)
    for (const [name, url] of [["bare", bare], ["game", game]]) onCore[name].push(await tracedStart(page, cdp, url, waiting));

  // key -> echo, then tap -> echo on a phone held sideways.
  const keyEchoes = await echoes(page, "key");
  await context.close();
  const touch = await browser(profile, true);
  const tapEchoes = await echoes(touch.pages()[0] || await touch.newPage(), "tap");
  await touch.close();
  fs.rmSync(profile, { recursive: true, force: true });

  const size = (f) => fs.statSync(path.join(dir, f)).size;
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
  const kb = (n) => (n / 1024).toFixed(1);
  // Every figure of the table, or no table: a figure that was not measured (empty, NaN, a negative time)
  // fails the run. "-" stands where a row has no such figure.
  const row = (...c) => {
    for (const f of c.slice(1, 4))
      if (!/^(-|\d+(\.\d+)?)$/.test(String(f))) throw new Error(`no figure in the row "${c[0]}": ${f}`);
    console.log(`${c[0].padEnd(42)} ${String(c[1]).padStart(12)} ${String(c[2]).padStart(12)} ` +
                `${String(c[3]).padStart(7)}   ${c[4]}`);
  };
  const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) : "-");
  const sg = median(start.game), sb = median(start.bare);
  console.log(`medians of ${runs} page loads each, interleaved; key -> echo over ${keyEchoes.length} keys, ` +
              `tap -> echo over ${tapEchoes.length} taps`);
  console.log(`${"figure".padEnd(42)} ${"pisica.html".padStart(12)} ${"bare page".padStart(12)} ${"ratio".padStart(7)}   goal`);
  row("page size, raw (KB)", kb(size("pisica.html")), kb(size("bare_page.html")),
      ratio(size("pisica.html"), size("bare_page.html")), "");
  row("page size, gzipped (KB)", kb(gz("pisica.html")), kb(gz("bare_page.html")),
      ratio(gz("pisica.html"), gz("bare_page.html")), "<= 150 KB");
  // The site (build-web/site/, which make web lays beside the page): what its files add to the page's.
  const site = fs.readdirSync(path.join(dir, "site")).reduce((sum, f) => sum + gz(path.join("site", f)), 0) - gz("pisica.html");
  row("site/ beyond the page, gzipped (KB)", kb(site), "-", "-", "<= 60 KB");
  row("navigation -> intro on the canvas (ms)", sg.toFixed(1), sb.toFixed(1), ratio(sg, sb), "<= 1.25x");
  // A load whose trace lacked a figure leaves the row without one.
  const [cg, cb] = [onCore.game, onCore.bare].map((v) => (v.some(Number.isNaN) ? NaN : median(v)));
  row("  its main thread on a core (ms, traced)", cg.toFixed(1), cb.toFixed(1), ratio(cg, cb), "tracked");
  row(`script time while waiting ${idleSeconds} s for a key (ms)`, (busy.game[0] * 1000).toFixed(2),
      (busy.bare[0] * 1000).toFixed(2), "-", "0");
  row("key -> echo on the canvas, median (ms)", median(keyEchoes).toFixed(3), "-", "-", "<= 1 ms");
  row("key -> echo on the canvas, 99th pct (ms)", pct(keyEchoes, 0.99).toFixed(3), "-", "-", "<= 1 ms");
  row("tap -> echo on the canvas, median (ms)", median(tapEchoes).toFixed(3), "-", "-", "<= 1 ms");
  row("tap -> echo on the canvas, 99th pct (ms)", pct(tapEchoes, 0.99).toFixed(3), "-", "-", "<= 1 ms");
}

main().catch((e) => { console.error("web.js:", e.message); process.exit(1); });
