// desktop.js — a desktop of a test's own where a real screen reader, Orca, speaks: Xvfb and openbox, a
// private D-Bus session bus with the accessibility bus started on it, the accessibility settings on (or
// turned on later), PulseAudio with a null sink where speech-dispatcher's voice (espeak-ng) goes. What
// Orca speaks is read from its debug output (what it hands speech-dispatcher), written to a terminal of
// its own (script(1)) so that it comes line by line, not in blocks; when the voice ends is heard on the
// null sink's monitor.
// Keys are real X key presses (xdotool), so that Orca sees them first, as it sees a player's, each
// pressed only once the voice has finished. Every process started is stopped at the end; every wait has
// a time limit.
// With a braille display (withOrca's `braille`): a brltty of the desktop's own, its Virtual driver
// handing each line to a stand-in display of 40 cells on a socket in the work folder, which records
// them; Orca writes its braille line to that brltty through BrlAPI, on a local socket named after the
// test, with no key (auth=none). No braille hardware is needed, and no brltty of the system is touched.
"use strict";
const assert = require("node:assert/strict");
const { spawn, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const since = Date.now();
const log = (message) => console.log(`# ${((Date.now() - since) / 1000).toFixed(1)} s: ${message}`);

// Waits until check() gives a value, for at most `seconds`; else fails with what did not come.
async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(100);
  }
}

// The desktop: each process started is stopped at the end, in the reverse order.
class Desktop {
  constructor() {
    this.work = fs.mkdtempSync(path.join(os.tmpdir(), "pisica-orca-"));
    const home = path.join(this.work, "home"), run = path.join(this.work, "run");
    fs.mkdirSync(home);
    fs.mkdirSync(run, { mode: 0o700 });
    this.env = { PATH: process.env.PATH, HOME: home, XDG_RUNTIME_DIR: run, XDG_CONFIG_HOME: path.join(home, ".config"),
                 XDG_DATA_HOME: path.join(home, ".local/share"), XDG_CACHE_HOME: path.join(home, ".cache"),
                 LANG: "C.UTF-8", GTK_A11Y: "atspi" };
    this.processes = [];
  }

  start(name, command, args, options = {}) {
    const child = spawn(command, args, { env: this.env, stdio: ["ignore", "pipe", "pipe"], ...options });
    const entry = { name, child, exited: null, output: "" };
    child.on("exit", (code, signal) => { entry.exited = signal || code; });
    child.on("error", (e) => { entry.exited = e.message; });
    for (const stream of [child.stdout, child.stderr]) {
      if (stream && !options.keepOutput) stream.on("data", (d) => { entry.output = (entry.output + d).slice(-4000); });
    }
    this.processes.push(entry);
    return entry;
  }

  // A command run to its end, within 20 s.
  run(command, args) {
    const r = spawnSync(command, args, { env: this.env, encoding: "utf8", timeout: 20000 });
    if (r.status !== 0) throw new Error(`${command} ${args.join(" ")}: ${r.error || r.stderr}`);
    return r.stdout;
  }

  alive(entry) {
    if (entry.exited !== null) throw new Error(`${entry.name} ended (${entry.exited}): ${entry.output}`);
  }

  async stop() {
    for (const entry of this.processes.reverse()) {
      if (entry.stop) await entry.stop();
      if (entry.exited !== null) continue;
      entry.child.kill("SIGTERM");
      const end = Date.now() + 5000;
      while (entry.exited === null && Date.now() < end) await sleep(50);
      if (entry.exited === null) entry.child.kill("SIGKILL");
    }
    // What the processes leave in the work folder goes with it.
    fs.rmSync(this.work, { recursive: true, force: true, maxRetries: 5 });
  }
}

// Xvfb, openbox, the session bus (its services: dconf only, for the settings), the accessibility bus
// on it, the accessibility settings (unless `accessible` is false: then off), PulseAudio with its null
// sink, speech-dispatcher.
async function bringUp(d, accessible) {
  const xvfb = d.start("Xvfb", "Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let display = "";
  xvfb.child.stdio[3].on("data", (data) => { display += data; });
  await until("Xvfb's display", 20, () => /\n/.test(display));
  d.env.DISPLAY = ":" + display.trim();

  const services = path.join(d.work, "services");
  fs.mkdirSync(services);
  fs.copyFileSync("/usr/share/dbus-1/services/ca.desrt.dconf.service", path.join(services, "ca.desrt.dconf.service"));
  const config = path.join(d.work, "session.conf");
  fs.writeFileSync(config, `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${d.work}</listen>
  <servicedir>${services}</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
`);
  const bus = d.start("dbus-daemon", "dbus-daemon", ["--config-file=" + config, "--nofork", "--print-address=1"]);
  let address = "";
  bus.child.stdout.on("data", (data) => { address += data; });
  await until("the session bus", 20, () => /\n/.test(address) || d.alive(bus));
  d.env.DBUS_SESSION_BUS_ADDRESS = address.trim();

  d.start("openbox", "openbox", []);
  const atspi = d.start("at-spi-bus-launcher", "/usr/libexec/at-spi-bus-launcher", ["--launch-immediately"]);
  const call = ["--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"];
  await until("the accessibility bus", 20, () => {
    d.alive(atspi);
    return spawnSync("dbus-send", [...call, "org.a11y.Bus.GetAddress"], { env: d.env, timeout: 5000 }).status === 0;
  });
  accessibility(d, accessible);

  // speech-dispatcher waits for ever on a voice with nowhere to go: PulseAudio gives it a null sink.
  const pulse = d.start("pulseaudio", "pulseaudio", ["-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
    "--use-pid-file=no", "-L", "module-native-protocol-unix", "-L", "module-null-sink sink_name=pisica"]);
  await until("PulseAudio", 20, () => { d.alive(pulse); return fs.existsSync(path.join(d.env.XDG_RUNTIME_DIR, "pulse/native")); });
  const speechd = d.start("speech-dispatcher", "speech-dispatcher", ["--run-single", "--timeout", "0",
    "--communication-method", "unix_socket", "--socket-path", "default"]);
  await until("speech-dispatcher", 20, () => {
    d.alive(speechd);
    return fs.existsSync(path.join(d.env.XDG_RUNTIME_DIR, "speech-dispatcher/speechd.sock"));
  });
}

// The accessibility settings on or off, as a desktop turns its screen reader on: the setting, and the
// accessibility bus's status.
function accessibility(d, on) {
  const value = on ? "true" : "false";
  const call = ["--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"];
  d.run("gsettings", ["set", "org.gnome.desktop.a11y.applications", "screen-reader-enabled", value]);
  assert.equal(d.run("gsettings", ["get", "org.gnome.desktop.a11y.applications", "screen-reader-enabled"]).trim(), value);
  for (const property of ["IsEnabled", "ScreenReaderEnabled"]) {
    d.run("dbus-send", [...call, "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:" + property,
                        "variant:boolean:" + value]);
  }
}

// The stand-in braille display, and the brltty that drives it; Orca finds it through BRLAPI_HOST. The
// display announces 40 cells and records every line shown on it (the Virtual driver's "Visual" line, the
// text of its cells) in `lines`, each with when it came.
const CELLS = 40;
async function brailleDisplay(d) {
  const socket = path.join(d.work, "display.sock");
  const display = { name: "the braille display", exited: null, lines: [], connections: [] };
  // A string of the driver's: its backslash escapes undone; the text is UTF-8.
  const unescape = (s) => s.replace(/\\X([0-9a-fA-F]{2})|\\(.)/g, (_, hex, c) => (hex ? String.fromCharCode(parseInt(hex, 16)) : c));
  const server = net.createServer((c) => {
    display.connections.push(c);
    c.setEncoding("utf8");
    c.on("error", () => {});
    c.write(`cells ${CELLS}\n`);
    let pending = "";
    c.on("data", (data) => {
      const lines = (pending + data).split("\n");
      pending = lines.pop();
      for (const line of lines) {
        const m = /^Visual "((?:[^"\\]|\\.)*)"/.exec(line);
        if (!m) continue;
        const text = unescape(m[1]).trimEnd();
        display.lines.push({ at: Date.now(), text });
        log("braille: " + JSON.stringify(text));
      }
    });
  });
  await new Promise((resolve, reject) => { server.once("error", reject); server.listen(socket, resolve); });
  display.stop = async () => {
    for (const c of display.connections) c.destroy();
    await new Promise((resolve) => server.close(resolve));
    display.exited = "closed";
  };
  d.processes.push(display);

  // brltty in the foreground, its files in the work folder, no screen, no speech, no configuration file.
  const dir = path.join(d.work, "brltty");
  fs.mkdirSync(dir);
  const api = `:pisica-${process.pid}`;
  const brltty = d.start("brltty", "brltty", ["-n", "-e", "-q", "-f", "/dev/null", "-U", dir, "-W", dir, "-x", "no", "-s", "no",
    "-b", "vr", "-d", "client:" + socket, "-A", `auth=none,host=${api}`]);
  await until("brltty's display", 20, () => { d.alive(brltty); return display.lines.length > 0; });
  d.env.BRLAPI_HOST = api;
  return display;
}

// Orca's settings in the desktop's home: its defaults, but each voice at Orca's rate 90 (of 100; its own
// default is 50). What it says, and when, is the same; saying it takes half as long, and so do the
// tests, which wait for every text to be said.
const RATE = 90;
function orcaSettings(d) {
  const dir = path.join(d.env.XDG_DATA_HOME, "orca");
  fs.mkdirSync(dir, { recursive: true });
  const voices = { default: { rate: RATE }, uppercase: { "average-pitch": 7.0, rate: RATE }, hyperlink: { rate: RATE },
                   system: { rate: RATE } };
  fs.writeFileSync(path.join(dir, "user-settings.conf"), JSON.stringify({
    general: {}, pronunciations: {}, keybindings: {},
    profiles: { default: { profile: ["Default", "default"], voices, pronunciations: {}, keybindings: {} } },
  }, null, 1));
}

// Orca, its debug output read as it comes: each text it hands speech-dispatcher is one thing spoken.
// script(1) runs it in a session of its own, so it is stopped by its own process id. With `braille`,
// braille is forced on (--enable braille; the settings leave it at Orca's default, on), and Orca finds
// the desktop's brltty through BRLAPI_HOST (brailleDisplay); without, it finds none and writes no braille.
function startOrca(d, braille = false) {
  orcaSettings(d);
  const command = `exec orca ${braille ? "--enable braille " : ""}--debug --debug-file=/dev/stdout`;
  const orca = d.start("orca", "script", ["-qfec", command, "/dev/null"],
                       { keepOutput: true });
  orca.stop = async () => {
    let children = "";
    try { children = fs.readFileSync(`/proc/${orca.child.pid}/task/${orca.child.pid}/children`, "utf8"); } catch (e) { /* gone */ }
    for (const pid of children.split(" ").filter(Boolean).map(Number)) {
      try { process.kill(pid, "SIGTERM"); } catch (e) { continue; }
      for (let i = 0; i < 50 && fs.existsSync("/proc/" + pid); i++) await sleep(100);
      try { process.kill(pid, "SIGKILL"); } catch (e) { /* ended */ }
    }
  };
  orca.spoken = [];
  orca.lines = 0;
  // All of it in the work folder; a failed test leaves it beside its log.
  orca.debug = path.join(d.work, "orca-debug.log");
  const debug = fs.openSync(orca.debug, "w");
  let pending = "", entry = null;
  const take = () => {
    if (entry === null) return;
    // What Orca hands speech-dispatcher, as SSML: its marks and tags go, its entities are decoded.
    const m = /^\d\d:\d\d:\d\d\.\d+ - SPEECH DISPATCHER: Speaking '([\s\S]*?)' ?(?:\n|$)/.exec(entry);
    if (m) {
      // Its log writes a line break as \n.
      const text = m[1].replace(/<[^>]*>/g, "").replace(/\\n/g, "\n").replace(/&(lt|gt|amp|apos|quot);/g, (_, e) =>
        ({ lt: "<", gt: ">", amp: "&", apos: "'", quot: '"' })[e]);
      orca.spoken.push({ at: Date.now(), text });
      log("Orca: " + JSON.stringify(text));
    }
    entry = null;
  };
  orca.child.stdout.on("data", (data) => {
    const lines = (pending + data).split(/\r?\n/);
    pending = lines.pop();
    for (const line of lines) {
      orca.lines++;
      fs.writeSync(debug, line + "\n");
      orca.output = (orca.output + line + "\n").slice(-4000);
      if (/^ {18}/.test(line) && entry !== null) {
        entry += "\n" + line.slice(18);
      } else {
        take();
        entry = line;
      }
    }
    // An entry is whole once the next one begins; the last is taken when nothing follows soon.
    clearTimeout(orca.flush);
    orca.flush = setTimeout(take, 300);
  });
  return orca;
}

// The null sink's monitor, a few hundred samples a time: when the voice last made a sound.
function listen(d) {
  const monitor = d.start("parec", "parec", ["--raw", "--format=s16le", "--rate=8000", "--channels=1",
                                             "--latency-msec=50", "-d", "pisica.monitor"], { keepOutput: true });
  monitor.heard = 0;
  monitor.child.stdout.on("data", (data) => {
    for (let i = 0; i + 1 < data.length; i += 2) {
      if (Math.abs(data.readInt16LE(i)) > 300) {
        monitor.heard = Date.now();
        return;
      }
    }
  });
  return monitor;
}

// What Orca says for a live region's paragraph: its lines, said as one text.
const said = (text) => text.replace(/\s+/g, " ").trim();

// Turns of speech: quiet() is done when the voice has been silent for 1.5 s, and Orca has handed it
// nothing new meanwhile; step() presses keys as a player does, once speech has ended, and gives what
// Orca said for them once it has said it all (Orca's own echo of the key, when it gives one, left out).
function turns(d, orca, voice) {
  const quiet = () => until("the end of speech", 90, () => {
    d.alive(orca);
    d.alive(voice);
    const last = Math.max(voice.heard, orca.spoken.length ? orca.spoken.at(-1).at : 0);
    return Date.now() - last > 1500;
  });
  const step = async (label, keys, answered = (texts) => texts.length > 0) => {
    await quiet();
    const from = orca.spoken.length;
    for (const k of keys) d.run("xdotool", ["key", k]);
    await until(label + ": Orca's answer", 60, () => answered(orca.spoken.slice(from).map((s) => said(s.text))));
    await quiet();
    const texts = orca.spoken.slice(from).map((s) => said(s.text));
    log(`${label}: ${JSON.stringify(texts)}`);
    if (texts[0] === keys.at(-1).toLowerCase()) texts.shift();
    return texts;
  };
  return { quiet, step };
}

// A desktop with Orca running and its voice heard: body(d, orca, voice) plays there. When it fails,
// Orca's whole debug output is left as `debugCopy`; the desktop is stopped whatever happens.
// withOrca(debugCopy, body, { late: true }): the desktop comes up with its screen reader off, and
// body(d, turnOn, voice) turns it on when it likes: turnOn() sets the accessibility settings on and
// starts Orca, whom it gives. withOrca(debugCopy, body, { braille: true }): Orca writes to a braille
// display too, which body(d, orca, voice, display) is given (brailleDisplay).
async function withOrca(debugCopy, body, { late = false, braille = false } = {}) {
  const d = new Desktop();
  let orca = null;
  try {
    await bringUp(d, !late);
    log("the desktop is up on " + d.env.DISPLAY);
    const voice = listen(d);
    const display = braille ? await brailleDisplay(d) : null;
    const turnOn = () => {
      accessibility(d, true);
      orca = startOrca(d, braille);
      return orca;
    };
    await body(d, late ? turnOn : turnOn(), voice, display);
  } catch (e) {
    if (orca && debugCopy && fs.existsSync(orca.debug)) fs.copyFileSync(orca.debug, debugCopy);
    throw e;
  } finally {
    await d.stop();
  }
}

module.exports = { sleep, log, until, said, turns, withOrca };
