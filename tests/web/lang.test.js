// The page in each language: ?lang=LL plays the whole game as pisica-headless --lang LL draws it, with
// the page's own words in that language; the control that switches languages, mid-game, keeping the boards and
// the address; Romanian whatever the browser's language or an unknown ?lang=.
"use strict";
const assert = require("node:assert/strict");
const { test } = require("node:test");
const { SAMPLE, pageUrl, gameKeys, bytesOf, open, start, idle, press, expectCanvas, playGame } = require("./lib");

const keys = gameKeys();
const button = (page, name) => page.getByRole("button", { name, exact: true });

// The page's words in the markup and the footer, as a player reads them.
const words = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  canvas: document.getElementById("ecran").getAttribute("aria-label"),
  log: document.getElementById("voce").getAttribute("aria-label"),
  keys: document.getElementById("taste").getAttribute("aria-label"),
  footer: [...document.querySelectorAll("footer button")].map((b) => b.textContent),
  failed: document.getElementById("esec").textContent,
}));

// The page's words in each language; the footer ends with the other languages, each by its own name.
const OWN_NAMES = { ro: "Română", en: "English", hu: "Magyar", uk: "Українська" };
const others = (lang) => Object.keys(OWN_NAMES).filter((l) => l !== lang).map((l) => OWN_NAMES[l]);
const ENGLISH = {
  lang: "en", canvas: "The game's screen", log: "What the screen says", keys: "The game's keys",
  footer: ["Menu", "Choose the game's boards (matrice.in)", "Your boards", "On-screen keys", "Read aloud", "Play with one button", ...others("en")],
  failed: "Attempt failed...",
};
const ROMANIAN = {
  lang: "ro", canvas: "Ecranul jocului", log: "Ce scrie pe ecran", keys: "Tastele jocului",
  footer: ["Meniu", "Alege tablele jocului (matrice.in)", "Tablele tale", "Taste pe ecran", "Citește cu voce tare", "Joc cu un buton", ...others("ro")],
  failed: "Tentativa nereusita ...",
};
const WORDS = {
  en: { page: ENGLISH },
  hu: {
    page: { lang: "hu", canvas: "A játék képernyője", log: "Ami a képernyőn áll", keys: "A játék billentyűi",
            footer: ["Menü", "Válaszd ki a játék tábláit (matrice.in)", "A te tábláid", "Billentyűk a képernyőn",
                     "Felolvasás", "Játék egy gombbal", ...others("hu")],
            failed: "Sikertelen próbálkozás..." },
  },
  uk: {
    page: { lang: "uk", canvas: "Екран гри", log: "Що написано на екрані", keys: "Клавіші гри",
            footer: ["Меню", "Вибери поля гри (matrice.in)", "Твої поля", "Клавіші на екрані", "Читати вголос", "Грати однією кнопкою", ...others("uk")],
            failed: "Невдала спроба..." },
  },
};

for (const lang of Object.keys(WORDS)) {
  test(`?lang=${lang}: the whole game in its language at every wait, and the page's words in it`, async () => {
    const b = await open();
    try {
      const { page } = b;
      await start(page, pageUrl + "?lang=" + lang);
      assert.deepEqual(await words(page), WORDS[lang].page);
      // The other languages are offered by their own names, each in its own language.
      assert.equal(await button(page, "Română").getAttribute("lang"), "ro");
      assert.equal(await button(page, OWN_NAMES[lang]).count(), 0);

      await playGame(page, { lang, label: lang + "-" });
      assert.deepEqual(b.errors, []);
    } finally {
      await b.close();
    }
  });
}

test("the language switched mid-game: the intro again, the same boards, the address keeping both", async () => {
  // Every place right in rounds 1 and 2, none after: not the sample.
  const boards = Buffer.from("0 0 0\n0 0 0\n0 0 0\n".repeat(2) + "7 7 7 7 7 7 7 7 7\n".repeat(3));
  const hash = "#matrice=" + encodeURIComponent(boards.toString());
  const round = keys.slice(0, 9);
  const b = await open();
  try {
    const { page } = b;
    await start(page, pageUrl + hash);
    assert.deepEqual(await words(page), ROMANIAN);
    await press(page, round.slice(0, 4));

    await button(page, "English").click();
    await page.waitForFunction(() => window.jocuri === 2 && window.pisica.wake);
    assert.deepEqual(await words(page), ENGLISH);
    assert.equal(await page.evaluate(() => location.search + location.hash), "?lang=en" + hash);
    await expectCanvas(page, "switched-en-intro", "", boards, "en");
    await press(page, round);
    await expectCanvas(page, "switched-en-round", bytesOf(round), boards, "en");

    // The board editor in English: its words, the names of its places, what each hint asks (the
    // game's own text, as pisica --lang en --check says it), and its link keeping the language.
    await page.locator("#tablele-deschide").click();
    await page.locator("#tablele-tale").waitFor({ state: "visible" });
    const editor = await page.evaluate(() => ({
      title: document.getElementById("tablele-titlu").textContent,
      first: [...document.querySelectorAll("#tablele-tale fieldset")][0].querySelector(".grila button").getAttribute("aria-label"),
      round: [...document.querySelectorAll("#tablele-tale fieldset")].map((f) => [f.querySelector("legend").textContent,
        f.querySelector(".sugestie").textContent, f.querySelector(".verdict").textContent]),
      actions: [...document.querySelectorAll("#tablele-tale .actiuni button")].map((x) => x.textContent),
    }));
    assert.deepEqual(editor, {
      title: "Your boards",
      first: "Round 1, row 1, column 1: right",
      round: [
        ["Round 1", "the right places are exactly those where row+column is odd", "does NOT follow the hint"],
        ["Round 2", "the right places draw the digit 7: the top row with the right column, or with (2, 2) and (3, 1)",
         "does NOT follow the hint"],
        ["Round 3", "the right places are exactly those where row*column is greater than 3", "does NOT follow the hint"],
        ["Round 4", "exactly three right places, the corners of an obtuse triangle", "does NOT follow the hint"],
        ["Round 5", "exactly three right places, the corners of an isosceles triangle", "does NOT follow the hint"],
      ],
      actions: ["Play these boards", "Copy the link", "Save matrice.in", "Close"],
    });
    await button(page, "Copy the link").click();
    const link = await page.locator("#tablele-tale .legatura").inputValue();
    assert.ok(link.startsWith(pageUrl + "?lang=en#matrice="), link);
    await button(page, "Close").click();

    // And back: Romanian, the same boards again, the address without ?lang=.
    await button(page, "Română").click();
    await page.waitForFunction(() => window.jocuri === 3 && window.pisica.wake);
    assert.deepEqual(await words(page), ROMANIAN);
    assert.equal(await page.evaluate(() => location.search + location.hash), hash);
    await expectCanvas(page, "switched-ro-intro", "", boards);

    // A copied link keeps the language: opened again, the page is English.
    await page.goto("about:blank");
    await start(page, link);
    assert.deepEqual(await words(page), ENGLISH);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test("Romanian whatever the browser's language, and for a ?lang= the page does not know", async () => {
  for (const locale of ["en-US", "en-GB", "ro-RO", "de-DE"]) {
    const b = await open({ locale });
    try {
      const { page } = b;
      assert.equal(await page.evaluate(() => navigator.language), locale);
      for (const query of ["", "?lang=xx", "?lang=", "?lang=EN", "?lang=en-US", "?lang=<b>"]) {
        await start(page, pageUrl + query);
        assert.deepEqual(await words(page), ROMANIAN, locale + " " + query);
        await expectCanvas(page, "ro-intro", "");
        await page.goto("about:blank");
      }
      assert.deepEqual(b.errors, []);
    } finally {
      await b.close();
    }
  }
});

test("the page's own file button, in the page's language, opens the browser's chooser", async () => {
  const boards = Buffer.from("0 ".repeat(45));
  const b = await open();
  try {
    const { page } = b;
    await start(page, pageUrl + "?lang=en");
    const chooser = page.waitForEvent("filechooser");
    await button(page, "Choose the game's boards (matrice.in)").click();
    await (await chooser).setFiles({ name: "matrice.in", mimeType: "text/plain", buffer: boards });
    await page.waitForFunction(() => window.jocuri === 2 && window.pisica.wake);
    await press(page, keys.slice(0, 9));
    await expectCanvas(page, "chosen-en-round", bytesOf(keys.slice(0, 9)), boards, "en");
    // The address carries both.
    assert.match(await page.evaluate(() => location.search + location.hash), /^\?lang=en#matrice=0%200%20/);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

// The footer's controls in the menu, named in English, the other languages among them; on a phone held
// sideways, where the menu has least room, and a whole game by taps on the larger one.
test("touch: a whole game in English by taps on a phone held sideways, its controls in English in its menu", async () => {
  const taps = keys.map((k, i) => (/^[0-9]$/.test(k) ? k : "50948"[i % 5]));
  for (const viewport of [{ width: 844, height: 390 }, { width: 667, height: 375 }]) {
    const b = await open({ viewport, touch: true });
    try {
      const { page } = b;
      const label = `en-touch-${viewport.width}x${viewport.height}`;
      await start(page, pageUrl + "?lang=en");
      await button(page, "Menu").tap();
      const shown = await page.evaluate(() => [...document.querySelectorAll("#comenzi button")].map((el) => {
        const r = el.getBoundingClientRect();
        return [el.textContent, r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth &&
                r.bottom <= innerHeight && r.height >= 44];
      }));
      assert.deepEqual(shown, [["Choose the game's boards (matrice.in)", true], ["Your boards", true],
                               ["On-screen keys", true], ["Read aloud", true], ["Play with one button", true], ...others("en").map((name) => [name, true])], `${label}: the menu`);
      await button(page, "Menu").tap();
      if (viewport.width === 844) await playGame(page, { keys: taps, lang: "en", label: label + "-", tap: true });
      else {
        for (const digit of taps.slice(0, 9)) {
          await button(page, digit).tap();
          await idle(page);
        }
        await expectCanvas(page, `${label}-round`, taps.slice(0, 9).join(""), SAMPLE, "en");
      }
      assert.deepEqual(b.errors, []);
    } finally {
      await b.close();
    }
  }
});
