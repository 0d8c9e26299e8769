// pisica: guess where the cat is hidden on a 3x3 board, in five rounds.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board.h"
#include "check.h"
#include "game.h"
#include "graphics.h"
#include "limba.h"

// The usage, in the player's language; %s stands for the known languages, one a line (limbi_pe_randuri).
const char* ajutor = N_(
    "Folosire: pisica [--help | --version]\n"
    "          pisica [--lang LIMBA] [--voice] [--switch[=PAS]] [FISIER]\n"
    "          pisica [--lang LIMBA] --check [FISIER]\n"
    "\n"
    "pisica este un mic joc de ghicit, cu tastatura: o pisica e ascunsa pe o tabla de 3x3.\n"
    "In fiecare din cele cinci runde o sugestie spune unde sunt locurile corecte, numesti\n"
    "patru locuri prin linie si coloana (tastele 1, 2, 3), si fiecare loc corect aduce 10\n"
    "puncte. Jocul vorbeste romaneste, sau limba aleasa cu --lang; o tasta in afara lui 1..3\n"
    "il termina.\n"
    "\n"
    "Tablele rundelor sunt citite din FISIER, altfel din matrice.in din directorul curent:\n"
    "45 de numere intregi, cate noua pe runda, rand cu rand, 0 un loc corect. Meniul\n"
    "desktopului porneste jocul acolo unde sunt instalate tablele de proba; \"Deschide cu\"\n"
    "pe un fisier joaca acel fisier.\n"
    "\n"
    "Optiuni:\n"
    "  --check    spune tabla fiecarei runde, citita ca in joc, si daca respecta sugestia\n"
    "             rundei; fara fereastra\n"
    "  --help     scrie acest ajutor si iese\n"
    "  --lang LIMBA, --lang=LIMBA\n"
    "             limba jocului, a ecranelor si a mesajelor lui; romana e cea implicita,\n"
    "             oricare ar fi limba sistemului. LIMBA este una dintre:\n"
    "%s"
    "  --version  scrie versiunea si iese\n"
    "  --switch, --switch=PAS\n"
    "             joc cu un buton: alegerile fiecarei asteptari se aprind pe rand, la fiecare\n"
    "             PAS secunde (1.5 daca lipseste, intre 0.5 si 5); Space, Enter sau un clic\n"
    "             alege alegerea aprinsa, Tab (al doilea buton) o aprinde pe urmatoarea\n"
    "  --switch-debounce=SECUNDE\n"
    "             o a doua apasare a aceluiasi buton mai repede de SECUNDE (0.5 daca\n"
    "             lipseste, intre 0 si 5) e ignorata\n"
    "  --voice    jocul citeste ecranele cu voce tare de la inceput, in limba lui\n"
    "Orice alta optiune este ignorata.\n"
    "\n"
    "Tastele vocii, in orice moment al jocului: F2 porneste si opreste vocea, F3 spune din\n"
    "nou ecranul. Pe laptopurile al caror rand de sus are taste media, sunt Fn+F2 si Fn+F3.\n"
    "Un gamepad merge oricand, fara optiune: sagetile sau stickul muta alegerea, A o alege,\n"
    "B spune din nou ecranul (F3), Y porneste si opreste vocea (F2); cu --switch, orice\n"
    "buton este butonul de joc.\n"
    "\n"
    "Starea la iesire: 0 cand jocul se termina, si cand i se inchide fereastra;\n"
    "1 cand fereastra nu poate fi deschisa (niciun ecran); 2 cand FISIER nu poate fi\n"
    "deschis, sau LIMBA nu este o limba pe care jocul o stie.\n"
    "--check: 0 fiecare tabla respecta sugestia; 1 fisierul nu poate fi citit intreg;\n"
    "2 o tabla nu respecta sugestia.\n"
    "\n"
    "Manualul: man 6 pisica\n");

namespace {

// The known languages for the usage, each with its own name, one a line under --lang.
std::string limbi_pe_randuri() {
    std::string randuri;
    for (const std::string& cod : coduri_limbi()) randuri += "               " + cod + "  " + numele_limbii(cod) + "\n";
    return randuri;
}

// An unknown language is told in one line, with the ones there are, in both languages a player may read:
// the value as the player wrote it, cut short and through fara_control.
int limba_necunoscuta(std::string cod) {
    if (cod.size() > 20) cod = cod.substr(0, 20) + "...";
    std::fprintf(stderr, "pisica: --lang \"%s\": limba necunoscuta / unknown language; known: %s (pisica --help)\n",
                 fara_control(cod).c_str(), limbi_cunoscute().c_str());
    return 2;
}

// A scan's time from the command line (--switch=PAS, --switch-debounce=SECUNDE): a value that is no
// number, or one out of its range, is told in one line and replaced, and the game starts all the same.
double secunde(const std::string& argument, const std::string& valoare, double implicit, double minim,
               double maxim) {
    std::string aratat = argument.size() > 40 ? argument.substr(0, 40) + "..." : argument;
    char* sfarsit = nullptr;
    double s = std::strtod(valoare.c_str(), &sfarsit);
    if (valoare.empty() || *sfarsit != '\0' || !std::isfinite(s)) {
        std::fprintf(stderr, tr("pisica: %s: nu este un numar de secunde; folosesc %g (pisica --help)\n"),
                     fara_control(aratat).c_str(), implicit);
        return implicit;
    }
    if (s < minim || s > maxim) {
        double adus = s < minim ? minim : maxim;
        std::fprintf(stderr, tr("pisica: %s: trebuie sa fie intre %g si %g secunde; folosesc %g\n"),
                     fara_control(aratat).c_str(), minim, maxim, adus);
        return adus;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    bool verificare = false;
    bool cu_ajutor = false;  // told once every --lang is read, in the language chosen
    bool optiuni = true;  // until "--"
    int fisiere = 0;
    std::string fisier;
    bool cu_buton = false;  // --switch
    double pas = 1.5, pauza = 0.5;  // the scan's step, and the time a second press is ignored
    const std::vector<std::string> argumente = bgi::arguments(argc, argv);
    for (size_t k = 0; k < argumente.size(); k++) {
        const std::string& argument = argumente[k];
        // --lang LANG, --lang=LANG: chosen at once, so that every message after it is in that language.
        if (optiuni && (argument == "--lang" || argument.rfind("--lang=", 0) == 0)) {
            if (argument == "--lang" && k + 1 == argumente.size()) return limba_necunoscuta("");
            std::string cod = argument == "--lang" ? argumente[++k] : argument.substr(7);
            if (!alege_limba(cod)) return limba_necunoscuta(cod);
            continue;
        }
        if (optiuni && argument == "--version") {
            std::printf("pisica %s\n", PISICA_VERSION);
            return 0;
        }
        if (optiuni && argument == "--help") cu_ajutor = true;
        if (optiuni && argument == "--voice") {
            bgi::voice_from_start();
        } else if (optiuni && (argument == "--switch" || argument.rfind("--switch=", 0) == 0)) {
            cu_buton = true;
            if (argument != "--switch") pas = secunde(argument, argument.substr(9), 1.5, 0.5, 5);
        } else if (optiuni && argument.rfind("--switch-debounce=", 0) == 0) {
            pauza = secunde(argument, argument.substr(18), 0.5, 0, 5);
        } else if (optiuni && argument == "--check") {
            verificare = true;
        } else if (optiuni && argument == "--") {
            optiuni = false;
        } else if (!optiuni || argument.empty() || argument[0] != '-' || argument == "-") {
            fisier = argument;
            fisiere++;
        }
        // Any other option is ignored: a launcher's extra flags never keep the game from starting.
    }
    if (cu_ajutor) {
        std::printf(tr(ajutor), limbi_pe_randuri().c_str());
        return 0;
    }
    if (fisiere > 1) {
        std::fprintf(stderr, tr("pisica: un singur fisier cu table, nu %d (pisica --help)\n"), fisiere);
        return 2;
    }
    // A file the player named, or the one checked, must be there before anything else happens.
    bool deschis = fisiere ? deschide_fisier(fisier) : fin.is_open();
    if (!deschis && (verificare || fisiere)) {
        std::fprintf(stderr, tr("pisica: %s nu poate fi deschis\n"), cale_fisier.c_str());
        return verificare ? 1 : 2;
    }
    if (verificare) return verifica_tablele();

    int gdriver = VGA, gmode = VGAHI;
    // What a screen reader calls the window's drawing area, in the player's language.
    bgi::name_screen(tr("Ecranul jocului"));
    // The voice (F2, --voice) speaks the player's language, and says so of itself.
    bgi::name_language(limba());
    // The voice's message when the system has no voice of the language names the language as its
    // sentence wants it ("nicio voce românească", "no English voice").
    std::string fara_voce = tr("Nu am gasit nicio voce %s; vorbeste vocea implicita");
    const std::size_t limba_voce = fara_voce.find("%s");
    // TRANSLATORS: the language's name as it stands for %s in "Nu am gasit nicio voce %s; ...": "românească",
    // "English", "magyar", "українського".
    if (limba_voce != std::string::npos) fara_voce.replace(limba_voce, 2, tr("romaneasca"));
    bgi::voice_words(tr("Vocea e pornita"), tr("Vocea e oprita"),
                     tr("Un cititor de ecran ruleaza si el: F2 opreste vocea jocului"), fara_voce.c_str(),
                     tr("Vocea nu poate vorbi: %s"));
    // A switch's scan, and what it says when it stops for want of a press.
    if (cu_buton) bgi::scan_from_start(pas, pauza);
    bgi::scan_words(tr("Alegerile s-au oprit: apasa butonul ca sa porneasca din nou"));
    // A listener hears each drawn text in its heard form: Romanian with its letters, and no word a voice
    // would spell out ("Da: apasă 1" for "DA --> 1").
    bgi::hear_as(auzit);
    initgraph(&gdriver, &gmode, "");
    initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra, 0, 0, false, true);
    // A start that failed is a failure: a launcher or a script must be able to tell the game never ran.
    bool pornit = graphresult() == grOk;
    if (!pornit) {
        std::fputs(tr("Tentativa nereusita ..."), stdout);
    } else {
        joc();
        fin.close();
    }
    closegraph(ALL_WINDOWS);
    return pornit ? 0 : 1;
}
