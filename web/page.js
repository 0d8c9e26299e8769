"use strict";
// page.js: the game's page. It starts a game (a fresh module of the game's wasm for each), keeps the
// screen reader's log of the game's words, takes boards from the address or a chosen file, switches the
// page's language, keeps the game's voice on or off, and gives the on-screen keys, the menu and F10's
// way out of the canvas. It touches the page's markup (web/pisica.html) and nothing of the board
// editor's but what `pagina` below offers; the module's JavaScript (pisicaCataloage, Pisica,
// pisicaInstantiate) stands before it.
//
// First, what the game and the board editor (editor.js) share: the page's language and its texts, the
// link that carries boards, a module of the game, and `pagina`.

// The page's language: ?lang=LL in its address, when a catalog of that language is built in
// (pisicaCataloage, po/LL.po); else Romanian, whatever the browser's language. tr() gives a text of the
// page in it, by its Romanian source (Romanian's catalog, po/ro.po, writes it with its letters); pune()
// puts values in a text's %d and %s, in order.
const LIMBI = ["ro"].concat(Object.keys(pisicaCataloage).filter((cod) => cod !== "ro").sort());
let limba = limbaCeruta();
function limbaCeruta() {
  const ceruta = new URLSearchParams(location.search).get("lang");
  return LIMBI.includes(ceruta) ? ceruta : "ro";
}
function tr(text) { return (pisicaCataloage[limba] && pisicaCataloage[limba][text]) || text; }
function pune(text, ...valori) { return text.replace(/%[ds]/g, () => String(valori.shift())); }
// Marks a text for the catalogs where it stands, to be looked up with tr() where it is shown.
function N_(text) { return text; }
// A language's own name: the Romanian "Română" as its catalog gives it.
function numeleLimbii(cod) { return (pisicaCataloage[cod] && pisicaCataloage[cod]["Română"]) || (cod === "ro" ? "Română" : cod); }

// The markup's words (data-tr names which: "text", or an attribute) in the page's language; the
// Romanian source of each is kept on the element for the way back.
function traducePagina() {
  document.documentElement.lang = limba;
  for (const el of document.querySelectorAll("[data-tr]")) {
    el.sursa = el.sursa || {};
    for (const ce of el.dataset.tr.split(" ")) {
      if (ce === "text") {
        if (!("text" in el.sursa)) el.sursa.text = el.textContent;
        el.textContent = tr(el.sursa.text);
      } else {
        if (!(ce in el.sursa)) el.sursa[ce] = el.getAttribute(ce);
        el.setAttribute(ce, tr(el.sursa[ce]));
      }
    }
  }
}
traducePagina();
// The board editor's markup stands after this script: it is translated too once the whole page is read.
if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", traducePagina);
// TRANSLATORS: the name of the catalog's own language, in that language: the page, --help and the installer's
// Start-menu shortcut, "pisica (English)", offer it by this name.
tr("Română");

// What the page offers the board editor, and all it offers, beside the helpers here:
//   pagina.joc            the module of the game being played (its wasm's rules, its matrice.in); null
//                         until the first game has started
//   pagina.joacaAdresa()  plays the boards of the page's address, as a link opened over the page does
//   pagina.laLimba(f)     f() is called each time the page has taken another language
const pagina = {
  joc: null,
  joacaAdresa: function () {},
  ascultaLimba: [],
  laLimba: function (f) { this.ascultaLimba.push(f); },
};

// A file or an address comes from anyone; the real file is 45 numbers. The limit is the one its message
// names, read from it.
const PREA_MARE = N_("%s are peste 64 KB: se joaca tablele de proba.");
const LIMITA = Number(/ (\d+) KB/.exec(PREA_MARE)[1]) * 1024;

// The page's address with these boards: the file percent-encoded, byte for byte, after #matrice=.
function legaturaCu(bytes) {
  let cod = "";
  for (const b of bytes) {
    const c = String.fromCharCode(b);
    cod += /[A-Za-z0-9._~-]/.test(c) ? c : "%" + b.toString(16).toUpperCase().padStart(2, "0");
  }
  return location.href.split("#")[0] + "#matrice=" + cod;
}

// A fresh module of the game (its wasm, written into the page, compiled once), whose matrice.in in its
// current directory holds `date` (null: the sample built into the game). `optiuni` adds the module's
// other settings; its `nereusit` is called if the wasm cannot be made.
function modulCu(date, optiuni) {
  return Pisica(Object.assign({
    instantiateWasm: function (imports, receive) {
      pisicaInstantiate(imports, receive).catch(optiuni.nereusit || function () {});
      return {};
    },
    print: function () {},
    printErr: function () {},
    preRun: [function (m) {
      if (!date) return;
      m.FS.mkdir("/ales");
      m.FS.writeFile("/ales/matrice.in", date);
      m.FS.chdir("/ales");
    }],
  }, optiuni));
}

// A text as the game's voice says it, by the game's own rule (voice.h's spoken(): punctuation and
// symbols left out), asked of the module `m`: the text is written into its memory for the call.
function rostit(m, text) {
  const bytes = new TextEncoder().encode(text);
  const la = m._malloc(bytes.length + 1);
  const memorie = new Uint8Array(m.HEAP32.buffer);  // after malloc, which may have grown it
  memorie.set(bytes, la);
  memorie[la + bytes.length] = 0;
  const spus = m.UTF8ToString(m._voice_spoken(la));
  m._free(la);
  return spus;
}

// The boards of a file as the game will play them, read by the game's own reader (citeste_tablele,
// src/check.h) in a module of their own that never starts the game: five boards of nine places, row by
// row, each place its kind: 0 right, 1 wrong, 2 shown as already picked, the game's own order of them
// (valorile_locurilor: the values a file holds for each; any value but the right and the picked one's
// is wrong).
function tableleCitite(bytes) {
  return modulCu(bytes, { noInitialRun: true }).then(function (m) {
    const la = m._citeste_tablele() / 4, felurile = m._valorile_locurilor() / 4;
    const [corect, , ales] = m.HEAP32.subarray(felurile, felurile + 3);
    const valori = Array.from(m.HEAP32.subarray(la, la + 45), (v) => (v === corect ? 0 : v === ales ? 2 : 1));
    return [0, 1, 2, 3, 4].map((r) => valori.slice(9 * r, 9 * r + 9));
  });
}

(function () {
  const ecran = document.getElementById("ecran");
  const esec = document.getElementById("esec");
  const sfarsit = document.getElementById("sfarsit");
  const dinNou = document.getElementById("din-nou");
  const fisier = document.getElementById("fisier");
  const mesaj = document.getElementById("mesaj");
  const voce = document.getElementById("voce");
  const citeste = document.getElementById("citeste");
  const taste = document.getElementById("taste");
  const arataTaste = document.getElementById("arata-taste");
  const meniu = document.getElementById("meniu");
  const comenzi = document.getElementById("comenzi");

  // The page's own words beside the game's: the end of a game, and what the page offers then, in the
  // page's language.
  const CUVINTE = {
    get sfarsit() { return tr("Jocul s-a terminat."); },
    get dinNou() { return dinNou.textContent; },
  };

  let tabla = null;  // the chosen boards' bytes; null plays the sample built into the game
  let aviz = null;   // where boards over the limit came from (a Romanian source), said above the game's messages
  let joc = null;    // the game being played
  let jocuri = 0;    // games started so far

  // Everything shown here is text, never markup: a file's words and the game's messages quoting them.
  function adauga(text) { mesaj.textContent += (mesaj.textContent ? "\n" : "") + text; }

  // The log: one paragraph a wait, the game's words for it (a panel's rows come with the words of their
  // places). The end is said in the same paragraph as what the game wrote last, or, when it wrote
  // nothing since its last wait (the final message, whose key ends the game), after its screen's words
  // again.
  let ecranul = [];   // the current screen's words
  // Orca forgets what a live region said before it has taken the page as loaded: the log is written
  // only from 1.5 s after the page's load on, what came before in its order.
  let deScris = [];
  function scrie(fapta) {
    if (deScris) deScris.push(fapta);
    else fapta();
  }
  window.addEventListener("load", function () {
    setTimeout(function () {
      const fapte = deScris;
      deScris = null;
      fapte.forEach(function (fapta) { fapta(); });
      delete voce.dataset.amanat;
    }, 1500);
  });

  // A new screen: the log empty, and nothing of the screen before.
  function ecranNou() {
    scrie(function () { voce.textContent = ""; });
    ecranul = [];
  }

  let ultimele = [];  // the words that the game wrote as it ended, since its last wait
  function spune(nouEcran, cuvinte, gata) {
    if (nouEcran) ecranNou();
    const linii = cuvinte.slice();
    ecranul.push(...linii);
    if (gata) ultimele = cuvinte.slice();
    if (gata) linii.splice(0, linii.length, ...(linii.length ? linii : ecranul), CUVINTE.sfarsit);
    if (!linii.length) return;
    const p = document.createElement("p");
    p.textContent = linii.join("\n");
    scrie(function () { voce.appendChild(p); });
  }

  // The end of a game, in the game's voice while it is on: what the game wrote as it ended, the end as
  // the log says it, and what the page offers next (the focus is on it), each by the voice's rule. So a
  // key that ends the game in the middle of a round leaves no one on a silent, still picture.
  function spuneSfarsitul(m) {
    if (!vorbeste || !m || !m.speech || !m.speech.speak) return;
    for (const text of ultimele.concat(CUVINTE.sfarsit, CUVINTE.dinNou)) {
      const spus = rostit(m, text);
      if (spus) m.speech.speak(spus);
    }
  }
  // Leaving the page, or closing its tab, leaves nothing to be said.
  window.addEventListener("pagehide", function () {
    if (typeof speechSynthesis === "object" && speechSynthesis) speechSynthesis.cancel();
  });

  function nereusit() {
    ecran.hidden = true;
    sfarsit.hidden = true;
    esec.hidden = false;
  }

  // The address carries the file percent-encoded (legaturaCu).
  function decodeaza(text) {
    const bytes = [];
    for (let i = 0; i < text.length; i++) {
      if (text[i] === "%" && /^[0-9A-Fa-f]{2}$/.test(text.substr(i + 1, 2))) {
        bytes.push(parseInt(text.substr(i + 1, 2), 16));
        i += 2;
      } else {
        bytes.push(...new TextEncoder().encode(text[i]));
      }
    }
    return new Uint8Array(bytes);
  }

  // The game's voice (F2 in the game, the toggle here): remembered, and on from the start with ?voce=1.
  // Each game starts with it as it is (--voice); the toggle and F2 both go through the game, which tells
  // the page (onVoice).
  const ceruta = new URLSearchParams(location.search).get("voce");
  let vorbeste = ceruta === "1" || (ceruta !== "0" && amintit() === "1");
  function amintit() {
    try { return localStorage.getItem("pisica-voce"); } catch (e) { return null; }
  }
  function cuVocea(da) {
    vorbeste = da;
    citeste.setAttribute("aria-pressed", String(da));
    document.documentElement.classList.toggle("cu-voce", da);
    try { localStorage.setItem("pisica-voce", da ? "1" : "0"); } catch (e) { /* not remembered, then */ }
    asteaptaGestul();
  }
  citeste.setAttribute("aria-pressed", String(vorbeste));
  document.documentElement.classList.toggle("cu-voce", vorbeste);
  citeste.addEventListener("click", function (e) {
    deschideMeniul(false);
    const da = !vorbeste;
    cuVocea(da);
    if (joc) joc.command(da ? "voice-on" : "voice-off");
    // Clicked with a pointer, it gives the keys back to the game; from the keyboard, the focus stays.
    if (e.detail > 0) ecran.focus();
  });
  // A browser lets a page speak only once the player has pressed a key or touched it: until then, with
  // the voice on, the log says when it will speak.
  const GEST = N_("Vocea va vorbi de la prima ta tasta sau atingere.");
  const activ = () => globalThis.pisicaGestGamepad || !navigator.userActivation || navigator.userActivation.hasBeenActive;
  function asteaptaGestul() {
    const rand = tr(GEST);
    const linii = mesaj.textContent ? mesaj.textContent.split("\n") : [];
    const are = linii.includes(rand);
    if (vorbeste && !activ() && !are) adauga(rand);
    if ((!vorbeste || activ()) && are) mesaj.textContent = linii.filter((l) => l !== rand).join("\n");
  }
  for (const tip of ["keydown", "pointerdown", "pointerup", "click"]) {
    window.addEventListener(tip, function () { if (activ()) asteaptaGestul(); }, true);
  }

  function porneste() {
    if (joc) joc.detach();
    joc = null;
    const numar = ++jocuri;
    const date = tabla;
    sfarsit.hidden = true;
    ecran.hidden = false;
    esec.hidden = true;
    // The game says again what it has to say of its boards, in its language.
    mesaj.textContent = aviz ? pune(tr(PREA_MARE), tr(aviz)) : "";
    ecranNou();
    ultimele = [];
    const cuVoce = vorbeste;
    asteaptaGestul();
    // Each game is a fresh module, the chosen boards its matrice.in.
    modulCu(date, Object.assign({
      canvas: ecran,
      arguments: ["--lang", limba].concat(cuVoce ? ["--voice"] : [], butonul.argumente()),
      // The voice on from the game before goes on in this one without saying again that it is on: it
      // says so when the player turns it on, and in the page's first game.
      voiceGoesOn: cuVoce && numar > 1,
      nereusit: nereusit,
      printErr: function (text) { if (numar === jocuri) adauga(text); },
      // The screen's words, told as the game waits: a new screen empties the log first; what the game
      // wrote since its last wait is one paragraph, one text a line, put in as text, so that a screen
      // reader gets it as one announcement in the screen's order.
      onWords: function (nouEcran, cuvinte, gata) {
        if (numar === jocuri) spune(nouEcran, cuvinte, gata);
      },
      // The canvas' name, as the game names its screen.
      onName: function (nume) { if (numar === jocuri) ecran.setAttribute("aria-label", nume); },
      // F2, or the toggle: the page follows the game's voice.
      onVoice: function (da) { if (numar === jocuri) cuVocea(da); },
      onGameEnd: function (pornit) {
        if (numar !== jocuri) return;
        if (!pornit) return nereusit();
        sfarsit.hidden = false;
        spuneSfarsitul(this);
        // The end is in the log first (onWords); the focus follows once it is there.
        requestAnimationFrame(function () { if (numar === jocuri) dinNou.focus(); });
      },
    }, butonul.optiuni(() => numar === jocuri))).then(function (m) {
      if (numar !== jocuri) return m.detach();
      joc = m;
      pagina.joc = m;
      // The toggle pressed while the game was starting.
      if (vorbeste !== cuVoce) m.command(vorbeste ? "voice-on" : "voice-off");
      // For whoever watches the page (its tests and benchmarks): the game, and how many have started.
      window.pisica = m;
      window.jocuri = numar;
    }, nereusit);
    ecran.focus();
  }

  function joacaCu(bytes, unde) {
    const prea_mare = bytes.length > LIMITA;
    tabla = prea_mare ? null : bytes;
    aviz = prea_mare ? unde : null;
    porneste();
    return !prea_mare;
  }

  // Boards in the address: when the page opens, and when a link with other boards is opened over it.
  function dinAdresa() {
    const adresa = /^#matrice=(.*)$/s.exec(location.hash);
    if (!adresa) return porneste();
    const unde = N_("Tabla din adresa");
    if (adresa[1].length > 3 * LIMITA) return joacaCu({length: adresa[1].length}, unde);
    joacaCu(decodeaza(adresa[1]), unde);
  }

  fisier.addEventListener("change", async function () {
    deschideMeniul(false);
    const f = fisier.files[0];
    if (!f) return;
    fisier.value = "";  // the same file chosen again is a change again
    if (f.size > LIMITA) return joacaCu({length: f.size}, N_("Fisierul ales"));
    const bytes = new Uint8Array(await f.arrayBuffer());
    // The address now carries the boards: copying it shares them.
    if (joacaCu(bytes, N_("Fisierul ales"))) history.replaceState(null, "", legaturaCu(bytes));
  });
  document.getElementById("alege-fisier").addEventListener("click", function () { fisier.click(); });
  dinNou.addEventListener("click", porneste);

  // The other languages, each a button by its own name, in its own language: it switches the page at
  // once, and the game starts again at the intro with the same boards. The address keeps the language
  // (?lang=), beside the boards, so that a copied link, or one the board editor makes, keeps it too.
  const limbi = document.getElementById("limbi");
  function arataLimbile() {
    limbi.textContent = "";
    for (const cod of LIMBI) {
      if (cod === limba) continue;
      const buton = document.createElement("button");
      buton.type = "button";
      buton.lang = cod;
      buton.textContent = numeleLimbii(cod);
      buton.addEventListener("click", function () { schimbaLimba(cod); });
      limbi.append(buton);
    }
  }
  function schimbaLimba(cod) {
    limba = cod;
    const adresa = new URL(location.href);
    if (cod === "ro") adresa.searchParams.delete("lang");
    else adresa.searchParams.set("lang", cod);
    history.replaceState(null, "", adresa.href);
    traducePagina();
    arataLimbile();
    deschideMeniul(false);
    pagina.ascultaLimba.forEach(function (f) { f(); });
    porneste();
  }
  arataLimbile();

  // The on-screen keys act as the finger touches them (pointerdown), without waiting for a click, and
  // keep the focus where it is, on the canvas, so that a keyboard goes on working beside them. The click
  // that follows a pointer's press is not a second press; a click of its own (Enter or Space on the
  // button, a screen reader's activation) is one.
  let tinut = null;  // the key a pointer pressed, whose click may follow
  function apasa(tasta) {
    if (joc && tasta.id === "spune") joc.command("again");
    else if (joc) joc.queue([tasta.textContent.charCodeAt(0)]);
    tasta.classList.add("apasat");
    clearTimeout(tasta.stinge);
    tasta.stinge = setTimeout(function () { tasta.classList.remove("apasat"); }, 150);
  }
  taste.addEventListener("pointerdown", function (e) {
    const tasta = e.target.closest("button");
    if (!tasta || e.button !== 0) return;
    e.preventDefault();
    tinut = tasta;
    apasa(tasta);
  });
  taste.addEventListener("click", function (e) {
    const tasta = e.target.closest("button");
    if (!tasta) return;
    const apasata = tasta === tinut && e.detail > 0;
    tinut = null;
    if (!apasata) apasa(tasta);
  });
  function cuTaste(da) {
    document.documentElement.classList.toggle("cu-taste", da);
    arataTaste.setAttribute("aria-pressed", String(da));
  }
  cuTaste(document.documentElement.classList.contains("cu-taste"));
  arataTaste.addEventListener("click", function (e) {
    deschideMeniul(false);
    cuTaste(!document.documentElement.classList.contains("cu-taste"));
    // Clicked with a pointer, it gives the keys back to the game; from the keyboard, the focus stays.
    if (e.detail > 0) ecran.focus();
  });
  // The menu of a small screen (see the footer's style).
  function deschideMeniul(da) {
    comenzi.classList.toggle("deschis", da);
    meniu.setAttribute("aria-expanded", String(da));
  }
  meniu.addEventListener("click", function (e) {
    const da = meniu.getAttribute("aria-expanded") !== "true";
    deschideMeniul(da);
    // Closed with a pointer, it gives the keys back to the game; from the keyboard, the focus stays.
    if (!da && e.detail > 0) ecran.focus();
  });
  document.getElementById("tablele-deschide").addEventListener("click", function () { deschideMeniul(false); });
  comenzi.parentElement.addEventListener("keydown", function (e) {
    if (e.key !== "Escape" || meniu.getAttribute("aria-expanded") !== "true") return;
    deschideMeniul(false);
    meniu.focus();
  });
  // A touch or the focus elsewhere closes it.
  document.addEventListener("pointerdown", function (e) {
    if (!comenzi.parentElement.contains(e.target)) deschideMeniul(false);
  });
  comenzi.parentElement.addEventListener("focusout", function (e) {
    if (e.relatedTarget && !comenzi.parentElement.contains(e.relatedTarget)) deschideMeniul(false);
  });
  // The way out of the game's screen. Tab, Shift+Tab and Esc are keys of the game, so F10 is the page's:
  // no key of the game, and the one key that each browser engine lets a page keep (Chromium and Firefox
  // would otherwise open their menus; WebKitGTK gives the page F10 but keeps F12). It moves the focus to
  // the next control, as Tab would; Shift+F10 stays the context menu.
  function iesi(e) {
    if (e.key !== "F10" || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    const urmator = [...document.querySelectorAll("button, input, select, textarea, a[href], [tabindex]")].find(
      function (el) {
        return ecran.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING && el.tabIndex >= 0 &&
               !el.disabled && !el.closest("dialog:not([open])") && el.getClientRects().length > 0;
      });
    if (urmator) urmator.focus();
    else ecran.blur();
  }
  ecran.addEventListener("keydown", iesi);
  ecran.addEventListener("keydown", function () { document.documentElement.classList.add("tastatura"); });

  // A click anywhere but on a control gives the keys back to the game.
  document.addEventListener("click", function (e) {
    if (!e.target.closest("input, button, label")) ecran.focus();
  });

  if (typeof WebAssembly !== "object") return nereusit();

  pagina.joacaAdresa = dinAdresa;
  window.addEventListener("hashchange", function () {
    if (location.hash.startsWith("#matrice=")) dinAdresa();
  });
  dinAdresa();
})();
