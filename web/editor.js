"use strict";
// Tablele tale: five boards made by click, tap or keyboard, each judged at once by the game's own rules
// of the hints (respecta_sugestia in the game's wasm, as pisica --check judges them, and under each
// round what its hint asks, ce_cere_sugestia, in the game's language), then played,
// shared as a link or saved as matrice.in. It starts from the boards being played, read by the game's
// own reader (tableleCitite); a round the file does not fill keeps the round before's places, as --check
// shows them.
//
// editor.js: the board editor. It touches its own dialog (#tablele-tale, web/pisica.html) and the
// button that opens it; of the page it uses the helpers page.js shares (tr, pune, N_, legaturaCu,
// tableleCitite) and `pagina`, nothing else.
(function () {
  const dialog = document.getElementById("tablele-tale");
  const runde = dialog.querySelector(".runde");
  const stare = dialog.querySelector(".stare");
  const legatura = dialog.querySelector(".legatura");
  // A place's kinds, in the game's order (src/check.h): right, wrong, already picked.
  const LOCURI = [N_("corect"), N_("gresit"), N_("deja ales")];
  let semne = null;   // the symbols of the kinds, as the game's panels show them
  let valori = null;  // the values a file holds for them

  let table = null;   // five boards of nine places' kinds, row by row
  let citite = null;  // the played file these boards were read from, as text

  // As the sample is written: three lines a board, a blank line between boards.
  function fisierul() {
    return table.map((t) => [0, 3, 6].map((k) => t.slice(k, k + 3).map((v) => valori[v]).join(" ") + "\n").join(""))
      .join("\n");
  }
  // The address carries the boards as it carries a chosen file.
  const adresa = () => legaturaCu(new TextEncoder().encode(fisierul()));

  function judeca(r) {
    const joc = pagina.joc;
    const verdict = runde.children[r].querySelector(".verdict");
    if (!joc || !joc._respecta_sugestia) return;
    let locuri = 0;
    table[r].forEach((v, k) => { if (v === 0) locuri |= 1 << k; });  // kind 0: a right place
    const da = joc._respecta_sugestia(r + 1, locuri) !== 0;
    verdict.textContent = da ? tr("respecta sugestia") : tr("NU respecta sugestia");
    verdict.className = "verdict " + (da ? "da" : "nu");
  }

  function arata(r, k) {
    const loc = runde.children[r].querySelectorAll(".grila button")[k];
    const v = table[r][k];
    loc.textContent = semne[v];
    loc.className = "loc-" + v;
    const nume = pune(tr("Runda %d, linia %d, coloana %d"), r + 1, Math.floor(k / 3) + 1, k % 3 + 1);
    loc.setAttribute("aria-label", nume + ": " + tr(LOCURI[v]));
  }

  // What round r's hint asks, as the game's own rules say it (src/indicii.cpp), in the game's language.
  function sugestia(joc, r) { return joc.UTF8ToString(joc._ce_cere_sugestia(r + 1)); }

  function construieste(joc) {
    semne = joc.UTF8ToString(joc._semnele_locurilor());
    const la = joc._valorile_locurilor() / 4;
    valori = Array.from(joc.HEAP32.subarray(la, la + LOCURI.length));
    for (let r = 0; r < 5; r++) {
      const runda = document.createElement("fieldset");
      const titlu = document.createElement("legend");
      const sugestie = document.createElement("p");
      sugestie.className = "sugestie";
      sugestie.textContent = sugestia(joc, r);
      titlu.textContent = pune(tr("Runda %d"), r + 1);
      runda.setAttribute("aria-label", titlu.textContent + ": " + sugestie.textContent);
      const grila = document.createElement("div");
      grila.className = "grila";
      for (let k = 0; k < 9; k++) {
        const loc = document.createElement("button");
        loc.type = "button";
        loc.addEventListener("click", () => {
          table[r][k] = (table[r][k] + 1) % LOCURI.length;
          arata(r, k);
          judeca(r);
        });
        grila.append(loc);
      }
      // The arrows move between a board's places.
      grila.addEventListener("keydown", (e) => {
        const k = [...grila.children].indexOf(document.activeElement);
        const i = Math.floor(k / 3), j = k % 3;
        const spre = { ArrowLeft: [i, j - 1], ArrowRight: [i, j + 1], ArrowUp: [i - 1, j],
                       ArrowDown: [i + 1, j] }[e.key];
        if (k < 0 || !spre || spre.some((x) => x < 0 || x > 2)) return;
        e.preventDefault();
        grila.children[spre[0] * 3 + spre[1]].focus();
      });
      const verdict = document.createElement("p");
      verdict.className = "verdict";
      verdict.setAttribute("aria-live", "polite");
      runda.append(titlu, sugestie, grila, verdict);
      runde.append(runda);
    }
  }

  let deschizand = false;  // the boards are being read: the dialog opens when they are
  async function deschide() {
    const joc = pagina.joc;
    if (!joc || deschizand || dialog.open) return;  // not while the page's first game is not ready yet
    if (!runde.children.length) construieste(joc);
    let bytes = new Uint8Array(0);
    try { bytes = joc.FS.readFile("matrice.in"); } catch (e) { /* no file: the game reads nothing either */ }
    const text = new TextDecoder("latin1").decode(bytes);
    if (text !== citite) {
      deschizand = true;
      try {
        table = await tableleCitite(bytes);
        citite = text;
      } finally {
        deschizand = false;
      }
    }
    for (let r = 0; r < 5; r++) {
      for (let k = 0; k < 9; k++) arata(r, k);
      judeca(r);
    }
    stare.textContent = "";
    legatura.hidden = true;
    dialog.showModal();
  }

  const actiuni = {
    joaca() {
      // The page plays the boards of its address: the same road as a link opened over it.
      history.replaceState(null, "", adresa());
      citite = null;
      dialog.close();
      pagina.joacaAdresa();
    },
    async copiaza() {
      legatura.value = adresa();
      legatura.hidden = false;
      try {
        await navigator.clipboard.writeText(legatura.value);
        stare.textContent = tr("Legatura este copiata: cine o deschide joaca tablele acestea.");
      } catch (e) {
        legatura.select();
        stare.textContent = tr("Copiaza legatura de mai jos (Ctrl+C): cine o deschide joaca tablele acestea.");
      }
    },
    salveaza() {
      const a = document.createElement("a");
      a.href = URL.createObjectURL(new Blob([fisierul()], { type: "text/plain" }));
      a.download = "matrice.in";
      dialog.append(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 60000);
      stare.textContent = tr("matrice.in este salvat: deschide-l in joc, sau alege-l mai jos in pagina.");
    },
    inchide() { dialog.close(); },
  };
  dialog.querySelector(".actiuni").addEventListener("click", (e) => {
    const buton = e.target.closest("button");
    if (buton) actiuni[buton.dataset.actiune]();
  });
  // The keys go back to the game.
  dialog.addEventListener("close", () => document.getElementById("ecran").focus());
  document.getElementById("tablele-deschide").addEventListener("click", deschide);
  // Another language: the rounds are built again, in it, when the editor next opens.
  pagina.laLimba(() => { runde.textContent = ""; });
})();
