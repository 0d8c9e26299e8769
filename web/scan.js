"use strict";
// scan.js: the game's choices for a player who plays with one switch, two switches or a gamepad. The
// game's module lights each wait's choices one by one (its scanner, src/bgi/scan/scanner.h) and tells the
// page what to show (onScan); here the page shows them on its on-screen keys, beside the canvas, and
// turns the player's switches and pads into the module's presses (Module.press). It stands before
// page.js, which asks it for the game's settings (butonul.argumente) and the module's calls
// (butonul.optiuni).
//
//   - "Joc cu un buton" (remembered, or ?buton=1 / ?buton=0 in the address), with its step beside it
//     (?pas=2.5 too): the choices light one by one; Space, Enter, a click or a tap on the game or on the
//     keys take the lit one, Tab (the second switch) lights the next. Those keys then never reach the
//     game; a key held down presses once.
//   - A gamepad, with no setting: looked at on animation frames only while one is connected (the
//     browser tells of it: gamepadconnected), never otherwise. Its first press shows the keys; the D-pad
//     and the left stick move, A takes, B says the screen again, Y turns the voice on and off; with the
//     switch on, every button is the switch. Its presses count as the gesture a browser waits for
//     before it lets the page speak.
const butonul = (function () {
  const html = document.documentElement;
  const ecran = document.getElementById("ecran");
  const taste = document.getElementById("taste");
  const comutator = document.getElementById("buton");
  const alegePas = document.getElementById("pas");
  const setarePas = document.getElementById("setare-pas");

  function amintit(nume) {
    try { return localStorage.getItem(nume); } catch (e) { return null; }
  }
  function tine(nume, valoare) {
    try { localStorage.setItem(nume, valoare); } catch (e) { /* not remembered, then */ }
  }

  // The settings: the address first, then what the player chose last.
  const adresa = new URLSearchParams(location.search);
  const cerut = adresa.get("buton");
  let pornit = cerut === "1" || (cerut !== "0" && amintit("pisica-buton") === "1");
  const PASI = [...alegePas.options].map((o) => Number(o.value));
  let pas = Number(adresa.get("pas") || amintit("pisica-pas") || 1.5);
  if (!(pas >= 0.5 && pas <= 5)) pas = 1.5;
  if (!PASI.includes(pas)) {
    const o = document.createElement("option");
    o.value = o.textContent = String(pas);
    alegePas.append(o);
  }
  alegePas.value = String(pas);

  let modul = null;     // the game whose choices are shown, as its last onScan named it
  let alegeri = [];     // the choices shown: [{keys, words}], in the order offered
  const joc = () => modul || window.pisica || null;

  function arataSetarile() {
    comutator.setAttribute("aria-pressed", String(pornit));
    setarePas.hidden = alegePas.hidden = !pornit;
  }
  arataSetarile();
  comutator.addEventListener("click", function (e) {
    pornit = !pornit;
    tine("pisica-buton", pornit ? "1" : "0");
    arataSetarile();
    const m = joc();
    if (m && m.scanSet) m.scanSet(pornit, pas);
    // Clicked with a pointer, it gives the keys back to the game; from the keyboard, the focus stays.
    if (e.detail > 0) ecran.focus();
  });
  alegePas.addEventListener("change", function () {
    pas = Number(alegePas.value);
    tine("pisica-pas", String(pas));
    const m = joc();
    if (pornit && m && m.scanSet) m.scanSet(pornit, pas);
  });

  // The keys' strip: the offered choices on the on-screen keys, beside the canvas, the others hidden; a
  // digit's key says its words too ("1 Da"), a choice with no key of its own ("Mai departe") gets one.
  // The lit key has a thick frame and is the current one for assistive technology (aria-current).
  let adaugateDeNoi = false;  // the on-screen keys' layout was put on for the strip
  function arata(aratat, aprins, lista, m) {
    modul = m;
    alegeri = lista;
    for (const b of [...taste.querySelectorAll("[data-alegere]")]) {
      if (b.classList.contains("in-plus")) { b.remove(); continue; }
      delete b.dataset.alegere;
      b.removeAttribute("aria-current");
      b.style.order = "";
      const cuvinte = b.querySelector(".cuvinte");
      if (cuvinte) cuvinte.remove();
    }
    html.classList.toggle("cu-alegeri", aratat);
    if (aratat && !html.classList.contains("cu-taste")) {
      html.classList.add("cu-taste");
      adaugateDeNoi = true;
    } else if (!aratat && adaugateDeNoi) {
      html.classList.remove("cu-taste");
      adaugateDeNoi = false;
    }
    if (!aratat) return;
    const cifre = [...taste.querySelectorAll("button:not(.spune)")];
    lista.forEach(function (alegere, i) {
      const tasta = alegere.keys.length === 1 ? String.fromCharCode(alegere.keys[0]) : "";
      let b = cifre.find((c) => c.textContent === tasta);
      if (b) {
        if (alegere.words && alegere.words !== tasta) {
          const cuvinte = document.createElement("span");
          cuvinte.className = "cuvinte";
          cuvinte.textContent = " " + alegere.words;
          b.append(cuvinte);
        }
      } else {
        b = document.createElement("button");
        b.type = "button";
        b.className = "in-plus";
        b.textContent = alegere.words;
        taste.append(b);
      }
      b.dataset.alegere = String(i);
      b.style.order = String(i);
      if (i === aprins) b.setAttribute("aria-current", "true");
    });
  }

  // The switches. Space and Enter take, Tab moves: on the canvas and on the keys, while the switch is on.
  const SWITCH = { " ": 100, Enter: 100, Tab: 101 };
  const alSwitchului = (e) => pornit && e.key in SWITCH && !(e.ctrlKey || e.altKey || e.metaKey) &&
                              (e.target === ecran || taste.contains(e.target));
  document.addEventListener("keydown", function (e) {
    if (!alSwitchului(e)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    const m = joc();
    if (!e.repeat && m && m.press) m.press(SWITCH[e.key]);
  }, true);
  // A key's own activation (a button clicked by Space or Enter) is the switch's, never the key's.
  document.addEventListener("keyup", function (e) {
    if (!alSwitchului(e)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);
  // A click or a tap on the game or on its keys. The on-screen keys are the switch then: their own
  // handlers (page.js) never see it. A key activated without a pointer (a screen reader's click) takes
  // its own choice, as a key of the keyboard would. The click that follows a pointer's press is the same
  // press: it reaches nothing (the last press ends the game, and "Joaca din nou" then stands under the
  // finger).
  let apasatLa = -1;  // when a pointer pressed the switch
  document.addEventListener("pointerdown", function (e) {
    const peTaste = taste.contains(e.target);
    const inPlus = e.target.closest && e.target.closest(".in-plus");
    if (e.button !== 0 || !(pornit || inPlus) || !(peTaste || e.target === ecran)) return;
    if (peTaste) {
      e.preventDefault();
      e.stopImmediatePropagation();
    }
    const m = joc();
    if (!m) return;
    apasatLa = e.timeStamp;
    if (pornit) m.press(100);
    else m.queue(alegeri[Number(inPlus.dataset.alegere)].keys);
  }, true);
  document.addEventListener("click", function (e) {
    if (apasatLa >= 0 && e.detail > 0 && e.timeStamp - apasatLa < 1000) {
      apasatLa = -1;
      e.preventDefault();
      e.stopImmediatePropagation();
      return;
    }
    apasatLa = -1;
    const b = e.target.closest && e.target.closest("#taste button");
    if (!b || !(pornit || b.classList.contains("in-plus"))) return;
    e.stopImmediatePropagation();
    const m = joc(), alegere = alegeri[Number(b.dataset.alegere)];
    if (e.detail === 0 && m && alegere) m.queue(alegere.keys);
  }, true);

  // Gamepads, "standard" mapping: each button's index, the Pad it is for the module (scanner.h's order:
  // south, east, west, north, left and right shoulder, back, start, guide, left and right stick, up,
  // down, left, right, other). A pad of another mapping has buttons only, each of them "other": the
  // switch when it is on, nothing else.
  const STANDARD = [0, 1, 2, 3, 4, 5, 15, 15, 6, 7, 9, 10, 11, 12, 13, 14, 8];
  const SUS = 11, JOS = 12, STANGA = 13, DREAPTA = 14, ALTUL = 15;
  const vazute = new Map();  // a pad's index -> what was pressed at the last look
  let cadru = 0;
  function padurile() {
    try {
      return [...(navigator.getGamepads ? navigator.getGamepads() : [])].filter((p) => p && p.connected);
    } catch (e) {
      return [];  // a page the browser's policy keeps from gamepads
    }
  }
  function apasaPad(cod) {
    // The press is the player's gesture: the voice may speak from now on.
    globalThis.pisicaGestGamepad = true;
    const m = joc();
    if (!m) return;
    if (m.speech && m.speech.flush) m.speech.flush();
    if (m.press) m.press(cod);
  }
  // The left stick past its dead zone is a direction; it lets go below a smaller one, so that a stick
  // resting near the edge presses once.
  function directie(inainte, valoare) {
    if (Math.abs(valoare) > 0.5) return Math.sign(valoare);
    return Math.abs(valoare) < 0.3 ? 0 : inainte;
  }
  function citeste() {
    cadru = 0;
    const toate = padurile();
    const acum = new Map();
    for (const pad of toate) {
      const standard = pad.mapping === "standard";
      const inainte = vazute.get(pad.index) || { butoane: [], x: 0, y: 0 };
      const butoane = Array.from(pad.buttons, (b) => !!(b.pressed || b.value > 0.5));
      butoane.forEach(function (apasat, i) {
        if (apasat && !inainte.butoane[i]) apasaPad(standard ? (STANDARD[i] === undefined ? ALTUL : STANDARD[i]) : ALTUL);
      });
      const x = standard ? directie(inainte.x, pad.axes[0] || 0) : 0;
      const y = standard ? directie(inainte.y, pad.axes[1] || 0) : 0;
      if (x && x !== inainte.x) apasaPad(x < 0 ? STANGA : DREAPTA);
      if (y && y !== inainte.y) apasaPad(y < 0 ? SUS : JOS);
      acum.set(pad.index, { butoane, x, y });
    }
    vazute.clear();
    acum.forEach((v, k) => vazute.set(k, v));
    if (toate.length) cadru = requestAnimationFrame(citeste);
  }
  // Looked for when the browser says one came, and once as the page opens (one used before).
  function cauta() {
    if (!cadru && padurile().length) cadru = requestAnimationFrame(citeste);
  }
  window.addEventListener("gamepadconnected", cauta);
  cauta();

  return {
    // The game's command line: the switch's scan from the start, at its step.
    argumente: () => (pornit ? ["--switch=" + pas] : []),
    // The module's calls: the strip, for the game `curent()` says is the page's.
    optiuni: (curent) => ({
      onScan: function (aratat, aprins, lista, m) { if (curent()) arata(aratat, aprins, lista, m); },
    }),
  };
})();
