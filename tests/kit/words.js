// What the JavaScript tests (the page's, tests/web/, and Orca's, tests/orca/) share with pisica-headless:
// its PISICA_KEYS escapes and its PISICA_WORDS record read. words.py reads the same record for the
// shell's tests.
"use strict";

// pisica-headless's escapes for a byte string (each character one byte, as Latin-1 holds it).
function script(bytes) {
  let s = "";
  for (const c of bytes) s += c === "\\" ? "\\\\" : c.charCodeAt(0) < 32 || c.charCodeAt(0) > 126
    ? "\\x" + c.charCodeAt(0).toString(16).padStart(2, "0") : c;
  return s;
}

// A PISICA_WORDS record (one line each: "screen" where a screen begins, "= TEXT" a text heard, "wait"
// and "close"): the texts of the current screen, the last one begun, as its listener heard them.
function screenWords(record) {
  const lines = record.split("\n").slice(0, -1);
  return lines.slice(lines.lastIndexOf("screen") + 1).filter((l) => l.startsWith("= ")).map((l) => l.slice(2));
}

module.exports = { script, screenWords };
