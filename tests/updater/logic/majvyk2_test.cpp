// The updater's three steps against emulated interfaces, in simulated time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <sstream>
#include <vector>

#include "banc.h"
#include "outils_hex.h"
#include "updater/logic/majvyk2.h"

namespace fs = std::filesystem;
using majtest::PortSimule;
using majvyk2::MiseAJour;
namespace textes = majvyk2::textes;

namespace {

// True only for an exact, whole-line match. Used to prove that a command was or was not sent.
bool contient(const std::vector<std::string>& journal, const std::string& ligne) {
  return std::find(journal.begin(), journal.end(), ligne) != journal.end();
}

class DossierTemporaire {
public:
  // mkdtemp replaces the XXXXXX inside the string's own buffer with a unique name and creates that
  // folder. The destructor removes the folder and everything in it, and ignores any error.
  DossierTemporaire() {
    std::string modele = (fs::temp_directory_path() / "majvyk2-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
  }
  ~DossierTemporaire() {
    std::error_code ec;
    fs::remove_all(chemin_, ec);
  }
  const fs::path& chemin() const { return chemin_; }

private:
  fs::path chemin_;
};

// The updater reads codevyk2.hex from a temporary folder, talks through a simulated port and loop
// that share the clock h, and reports to a recording view.
class Updater : public ::testing::Test {
protected:
  Updater() { reglages.cheminFichier = (dossier.chemin() / "codevyk2.hex").string(); }

  // The updater is built and started lazily, on first use. A test can therefore plug in interfaces
  // and write the file before demarrer runs.
  MiseAJour& maj() {
    if (!m_) {
      m_ = std::make_unique<MiseAJour>(port, boucle, vue, reglages);
      m_->demarrer();
    }
    return *m_;
  }
  void fichier(const std::string& texte) { majtest::ecrire(reglages.cheminFichier, texte); }
  // Interface on COM1, found, versions read.
  sim::Emulateur& pretATelecharger(sim::ConfigEmulateur c = {}, std::size_t taille = 40000) {
    sim::Emulateur& e = port.brancher(1, std::move(c));
    fichier(majtest::fichierHex("2.10", taille));
    maj().Command4_Click();
    maj().Command4_Click();
    EXPECT_EQ(maj().etape, 2);
    return e;
  }

  DossierTemporaire dossier;
  majtest::Horloge h;
  PortSimule port{h};
  majtest::BoucleSimulee boucle{h};
  majtest::VueTest vue;
  majvyk2::Reglages reglages;

private:
  std::unique_ptr<MiseAJour> m_;
};

// Ports 2, 4 and 6 open with nothing behind them, and 3 and 5 hold interfaces that never answer.
// The search must stop at 7 and never query 8.
TEST_F(Updater, FoundOnCom7AfterSixAbsentOrSilentPorts) {
  port.portsVides = {2, 4, 6};
  for (int com : {3, 5}) port.brancher(com).pannes().silencieux = true;
  port.brancher(7);
  port.brancher(8);

  const double debut = h.t;
  maj().Command4_Click();

  EXPECT_TRUE(maj().interfaceTrouvee);
  EXPECT_EQ(maj().portTrouve, 7);
  EXPECT_EQ(maj().etape, 1);
  EXPECT_TRUE(port.estOuvert());
  EXPECT_EQ(vue.dernier.lab1, textes::detecte);
  EXPECT_EQ(vue.dernier.legendeCommand4, textes::poursuivre);
  EXPECT_EQ(vue.dernier.legendeCommande2, textes::terminer);
  EXPECT_TRUE(vue.dernier.commande2Actif);
  // Each silent interface still logged the WVERSION it received, which shows it was asked.
  for (int com : {3, 5, 7}) EXPECT_EQ(port.journaux[com], std::vector<std::string>{"WVERSION"}) << com;
  EXPECT_TRUE(port.journaux[8].empty());
  // Five ports opened and said nothing: 100 ms each.
  EXPECT_GE(h.t - debut, 500.0);
  EXPECT_LT(h.t - debut, 600.0);
}

// Each case builds its own clock, port, loop and view, so no state carries over from the case
// before it. A 60 ms delay is still found, and 150 ms is not.
TEST_F(Updater, AnswerMustComeWithin100ms) {
  struct Cas {
    int retardMs;
    bool trouve;
  };
  for (const Cas cas : {Cas{60, true}, Cas{150, false}}) {
    SCOPED_TRACE(cas.retardMs);
    majtest::Horloge horloge;
    PortSimule p{horloge};
    majtest::BoucleSimulee b{horloge};
    majtest::VueTest v;
    p.brancher(7).pannes().retardMs = cas.retardMs;
    MiseAJour m(p, b, v, reglages);
    m.demarrer();
    m.Command4_Click();
    EXPECT_EQ(m.interfaceTrouvee, cas.trouve);
    EXPECT_EQ(m.etape, cas.trouve ? 1 : 0);
    if (!cas.trouve) {
      EXPECT_EQ(v.dernier.lab1, textes::nonDetecte);
      EXPECT_EQ(v.dernier.legendeCommand4, textes::recommencer);
      EXPECT_TRUE(v.dernier.commande2Visible && v.dernier.commande2Actif);
      // A failed search leaves no port open.
      EXPECT_FALSE(p.estOuvert());
    }
  }
}

// With nothing plugged in, the first click fails and stays at step 0. After COM2 is plugged in,
// the same updater finds it, so a failed search can be repeated.
TEST_F(Updater, SearchAgainAfterNothingFound) {
  maj().Command4_Click();
  EXPECT_EQ(maj().etape, 0);
  port.brancher(2);
  maj().Command4_Click();
  EXPECT_EQ(maj().portTrouve, 2);
  EXPECT_EQ(maj().etape, 1);
}

TEST(VersionRecord, FoundWithinTheFirst201LinesOnly) {
  struct Cas {
    int avant;  // data records before the version record
    bool accepte;
  };
  for (const Cas cas : {Cas{0, true}, Cas{200, true}, Cas{201, false}}) {
    SCOPED_TRACE(cas.avant);
    std::istringstream texte(majtest::fichierHex("1.31", 20000, cas.avant));
    int ligne = 0;
    const auto v = majvyk2::chercheVersion(texte, &ligne);
    ASSERT_EQ(v.has_value(), cas.accepte);
    if (cas.accepte) {
      EXPECT_EQ(*v, "1.31");
      EXPECT_EQ(ligne, cas.avant + 1);
    }
  }
}

// Each line is the version marker followed by a damaged payload. The last is a whole record whose
// marker does not match.
TEST(VersionRecord, BadRecordsAreRefused) {
  const std::string m = majvyk2::marqueurVersion;
  for (const std::string& ligne : {m + "322E31",                  // cut short
                                   m + "322G3130AABB",            // not hexadecimal
                                   m + "0A2E3130AABB",            // control character
                                   std::string(":1501000056594B322057322E3130AA")}) {  // "W" for "V"
    std::istringstream texte(":0400000001020304F2\n" + ligne + "\n:00000001FF\n");
    EXPECT_FALSE(majvyk2::chercheVersion(texte).has_value()) << ligne;
  }
  // Lines may end with CR alone; the marker need not start the line.
  std::istringstream cr(":0400000001020304F2\r  " + m + "312E3239AA\r:00000001FF\r");
  EXPECT_EQ(majvyk2::chercheVersion(cr).value_or(""), "1.29");
}

TEST(FichierHex, EveryRecordAndTheEndAreChecked) {
  const std::string version = majtest::recordVersion("2.10");
  const std::string donnees = majtest::enregistrement(0x0200, 0, majtest::donnees(16, 1));
  const std::string fin = ":00000001FF";
  struct Cas {
    std::string texte;
    int ligne;  // 0: valid
    std::string raison;
  };
  const std::vector<Cas> cas = {
      {version + "\r\n" + donnees + "\r\n" + fin + "\r\n", 0, ""},
      {version + "\n" + donnees + "\n" + fin, 0, ""},  // LF, no last line end
      {version + "\r" + donnees + "\r\r" + fin + "\r", 0, ""},  // CR alone, an empty line
      {majtest::fichierHex("2.10", 6000), 0, ""},
      // Cut mid-line, no end record: the firmware would be half written.
      {version + "\r\n" + donnees + "\r\n" + donnees.substr(0, 20), 3, "enregistrement incomplet"},
      {version + "\r\n" + donnees + "\r\n", 2, "pas d'enregistrement de fin de fichier"},
      {version + "\r\n" + donnees.substr(0, 41) + "00\r\n" + fin, 2, "somme de contrôle fausse"},
      {version + "\r\n" + donnees + "00\r\n" + fin, 2, "enregistrement trop long"},
      {version + "\r\n" + donnees.substr(0, 9) + "G" + donnees.substr(10) + "\r\n" + fin, 2,
       "caractère non hexadécimal"},
      {version + "\r\n" + donnees + " \r\n" + fin, 2, "caractère non hexadécimal"},
      {version + "\r\n" + donnees.substr(1) + "\r\n" + fin, 2, "l'enregistrement ne commence pas par « : »"},
      {version + "\r\n:0000000BF5\r\n" + fin, 2, "type d'enregistrement inconnu"},
      {version + "\r\n:0100000100FE\r\n", 2, "longueur fausse pour ce type"},
      {version + "\r\n:00000001\r\n", 2, "enregistrement incomplet"},
      {version + "\r\n" + fin + "\r\n" + donnees + "\r\n", 3, "texte après l'enregistrement de fin"},
      {"", 1, "pas d'enregistrement de fin de fichier"},  // an empty file names line 1, not 0
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 80));
    const auto d = majvyk2::verifieHex(c.texte);
    if (c.raison.empty()) {
      // gtest evaluates the streamed message only when the expectation fails, that is when d holds
      // a value. So d-> is never applied to an empty optional.
      EXPECT_FALSE(d.has_value()) << d->ligne << " " << d->raison;
      continue;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->ligne, c.ligne);
    EXPECT_EQ(d->raison, c.raison);
  }
  // The user message combines the file name, the line and the reason, and says that nothing was
  // sent.
  EXPECT_EQ(majvyk2::texteDefautHex("codevyk2.hex", {3, "enregistrement incomplet"}),
            "Le fichier codevyk2.hex est corrompu, ligne 3 : enregistrement incomplet.\n"
            "Rien n'a été envoyé à l'interface.");
}

// The cut file still has its version record, yet the second click already checks the whole file.
// It refuses the file with a warning box that names the line left incomplete.
TEST_F(Updater, TruncatedFileIsRefusedBeforeAnythingIsSent) {
  // A valid version record, then records cut mid-line and no end record.
  const std::string entier = majtest::fichierHex("2.10", 6000);
  const std::string tronque = entier.substr(0, 3000 - 17);
  sim::Emulateur& e = port.brancher(1);
  fichier(tronque);
  maj().Command4_Click();
  maj().Command4_Click();
  ASSERT_EQ(vue.boites.size(), 1u);
  EXPECT_EQ(vue.boites[0].first, majvyk2::Icone::avertissement);
  // The cut text has no final line end, so the faulty line number is the count of newlines plus
  // one.
  const int ligne = int(std::count(tronque.begin(), tronque.end(), '\n')) + 1;
  EXPECT_EQ(vue.boites[0].second,
            majvyk2::texteDefautHex(reglages.cheminFichier, {ligne, "enregistrement incomplet"}));
  EXPECT_EQ(vue.dernier.lab1, textes::mauvaisCode);
  EXPECT_EQ(vue.dernier.legendeCommand4, textes::recommencer);
  EXPECT_EQ(maj().etape, 0);

  // Damaged after the versions were read: refused at 9600 bauds, nothing of
  // it sent.
  fichier(entier);
  maj().Command4_Click();
  maj().Command4_Click();
  ASSERT_EQ(maj().etape, 2);
  // A 'Z' halfway through the text leaves the version record near the start intact. The third
  // click checks the whole file again and reports a non-hexadecimal character.
  std::string abime = entier;
  abime[abime.size() / 2] = 'Z';
  fichier(abime);
  maj().Command4_Click();
  ASSERT_EQ(vue.boites.size(), 2u);
  EXPECT_NE(vue.boites[1].second.find("caractère non hexadécimal"), std::string::npos);
  EXPECT_EQ(maj().etape, 0);
  // No interface heard the speed change or the ROM command, and the port stays at 9600 bauds.
  for (const auto& [com, journal] : port.journaux) {
    EXPECT_FALSE(contient(journal, "WBAUDS 1"));
    EXPECT_FALSE(contient(journal, "WROM"));
  }
  EXPECT_EQ(e.etat().misesAJour, 0);
  EXPECT_EQ(port.vitesse(), 9600);
}

TEST_F(Updater, VersionsShownFromInterfaceAndFile) {
  port.brancher(1);
  const std::string texte = majtest::fichierHex("2.10", 5000);
  ASSERT_NE(texte.find(":1501000056594B322056322E3130"), std::string::npos);
  fichier(texte);
  maj().Command4_Click();
  maj().Command4_Click();
  EXPECT_EQ(maj().versionFichier, "2.10");
  EXPECT_EQ(maj().etape, 2);
  EXPECT_EQ(vue.dernier.lab1,
            "\nLa version actuelle de votre\n BRIXO VYK2 est la V  V1.29"
            "\nLa version à votre disposition est la : V2.10");
  EXPECT_EQ(vue.dernier.legendeCommand4, textes::telecharger);
}

TEST_F(Updater, FileWithoutRecordInItsFirst201LinesIsCorrupt) {
  std::string cent50;
  for (int i = 0; i < 149; ++i)
    cent50 += majtest::enregistrement(i * 16, 0, majtest::donnees(16, static_cast<std::uint8_t>(i))) + "\r\n";
  cent50 += ":00000001FF\r\n";
  for (const std::string& texte : {majtest::fichierHex("2.10", 20000, 201), cent50}) {
    majtest::Horloge horloge;
    PortSimule p{horloge};
    majtest::BoucleSimulee b{horloge};
    majtest::VueTest v;
    p.brancher(1);
    fichier(texte);
    MiseAJour m(p, b, v, reglages);
    m.demarrer();
    m.Command4_Click();
    m.Command4_Click();
    EXPECT_EQ(v.dernier.lab1, textes::mauvaisCode);
    EXPECT_EQ(v.dernier.legendeCommand4, textes::recommencer);
    EXPECT_EQ(m.etape, 0);
    EXPECT_TRUE(v.boites.empty());
  }
}

// The two cases are no file at all, and a folder where the file should be. Both are errors at the
// version step that end the program once and close the port.
TEST_F(Updater, MissingOrUnreadableFileWhenVersionsAreReadEndsTheProgram) {
  for (const bool dossierALaPlace : {false, true}) {
    SCOPED_TRACE(dossierALaPlace);
    majtest::Horloge horloge;
    PortSimule p{horloge};
    majtest::BoucleSimulee b{horloge};
    majtest::VueTest v;
    p.brancher(1);
    if (dossierALaPlace) fs::create_directory(reglages.cheminFichier);
    MiseAJour m(p, b, v, reglages);
    m.demarrer();
    m.Command4_Click();
    m.Command4_Click();
    ASSERT_EQ(v.boites.size(), 1u);
    EXPECT_EQ(v.boites[0].first, majvyk2::Icone::erreur);
    EXPECT_EQ(v.boites[0].second, reglages.cheminFichier + (dossierALaPlace ? " : c'est un dossier" : " non trouvé"));
    EXPECT_EQ(v.fins, 1);
    EXPECT_FALSE(p.estOuvert());
  }
}

TEST_F(Updater, DebugAnswerDecidesWhetherToTransfer) {
  struct Cas {
    std::optional<std::string> reponse;
    bool transfert;
  };
  // A "0,0" answer and no answer at all both let the transfer go on. A "1,0" answer stops it at
  // 9600 bauds before the gauge ever shows.
  for (const Cas& cas : {Cas{"0,0", true}, Cas{std::nullopt, true}, Cas{"1,0", false}}) {
    SCOPED_TRACE(cas.reponse.value_or("(rien)"));
    majtest::Horloge horloge;
    PortSimule p{horloge};
    majtest::BoucleSimulee b{horloge};
    majtest::VueTest v;
    sim::ConfigEmulateur c;
    c.reponseDebug = cas.reponse;
    sim::Emulateur& e = p.brancher(1, c);
    fichier(majtest::fichierHex("2.10", 3000));
    MiseAJour m(p, b, v, reglages);
    m.demarrer();
    for (int i = 0; i < 3; ++i) m.Command4_Click();
    EXPECT_EQ(m.etape, 0);
    EXPECT_EQ(contient(p.journaux[1], "WBAUDS 1"), cas.transfert);
    EXPECT_EQ(e.etat().misesAJour, cas.transfert ? 1 : 0);
    if (!cas.transfert) {
      EXPECT_EQ(v.dernier.lab1, textes::probleme);
      EXPECT_EQ(v.dernier.legendeCommand4, textes::recommencer);
      EXPECT_EQ(p.vitesse(), 9600);
      EXPECT_TRUE(v.jauges.empty());
    }
  }
}

// The 40 000 bytes go out in pieces of the port's 512-byte buffer: 78 full pieces make 39 936
// bytes, and one last piece carries 64, so 79 pieces in all.
TEST_F(Updater, FileGoesOutInPiecesOfTheOutputBuffer) {
  sim::Emulateur& e = pretATelecharger();
  port.ecritures.clear();
  maj().Command4_Click();

  EXPECT_EQ(maj().morceaux, 79u);
  EXPECT_EQ(maj().dernierMorceau, 64u);
  // "WDEBUG", "WBAUDS 1", "WERR" and "WROM" come first.
  ASSERT_GE(port.ecritures.size(), 4u + 79u);
  // Writes 4 to 81 are the 78 full pieces; write 82 is the 64-byte rest.
  EXPECT_EQ(std::vector<std::size_t>(port.ecritures.begin() + 4, port.ecritures.begin() + 82),
            std::vector<std::size_t>(78, 512));
  EXPECT_EQ(port.ecritures[82], 64u);
  EXPECT_EQ(e.etat().octetsHex, 40000u);
  EXPECT_TRUE(e.etat().hexValide);
  // The bar: 400 steps for 40 000 bytes, 5 a piece, full at the end.
  ASSERT_GE(vue.jauges.size(), 80u);  // shown empty, then one per piece
  EXPECT_EQ(vue.jauges.front(), 0);
  EXPECT_EQ(vue.jauges[1], 10);
  EXPECT_TRUE(std::is_sorted(vue.jauges.begin(), vue.jauges.end()));
  EXPECT_EQ(vue.jauges.back(), 400);
  EXPECT_EQ(vue.dernier.jaugeMax, 400);
  EXPECT_FALSE(vue.dernier.jaugeVisible);
}

// The bar advances by the piece size / 100, rounded halves to even.
TEST_F(Updater, BarStepRoundsHalvesToEven) {
  struct Cas {
    std::size_t tampon;
    int pas;
  };
  // 250 and 350 give 2.5 and 3.5, which round to the even values 2 and 4. 149 and 151 check plain
  // rounding on either side of 1.5.
  for (const Cas cas : {Cas{250, 2}, Cas{350, 4}, Cas{149, 1}, Cas{151, 2}}) {
    SCOPED_TRACE(cas.tampon);
    majtest::Horloge horloge;
    PortSimule p{horloge, cas.tampon};
    majtest::BoucleSimulee b{horloge};
    majtest::VueTest v;
    p.brancher(1);
    fichier(majtest::fichierHex("2.10", 3000));
    MiseAJour m(p, b, v, reglages);
    m.demarrer();
    for (int i = 0; i < 3; ++i) m.Command4_Click();
    // Pieces are the file size divided by the buffer size, rounded up. For example, 3000 bytes
    // with a 350-byte buffer give 9.
    EXPECT_EQ(m.morceaux, (3000 + cas.tampon - 1) / cas.tampon);
    ASSERT_GE(v.jauges.size(), 3u);
    EXPECT_EQ(v.jauges[1], 2 * cas.pas);
    EXPECT_EQ(v.jauges[2], 3 * cas.pas);
  }
}

// The first two WVERSION come from the first two clicks. The last reads the version that runs
// after the ROM.
TEST_F(Updater, CommandsOfAFullUpdateInOrder) {
  pretATelecharger();
  maj().Command4_Click();
  const std::vector<std::string> attendu = {"WVERSION", "WVERSION", "WDEBUG", "WBAUDS 1",
                                            "WERR",     "WROM",     "HEX 40000 octets", "WVERSION"};
  EXPECT_EQ(port.journaux[1], attendu);
}

TEST_F(Updater, ReportDecidesTheOutcome) {
  struct Cas {
    char rapport;
    std::string lab1;
    bool command4;
  };
  // nombreAvecSigne writes 5 as " 5", hence the two spaces in "(Erreur  5)" that the window test
  // also expects.
  const std::string erreur5 = std::string(textes::erreurDebut) + " 5" + textes::erreurFin;
  ASSERT_NE(erreur5.find("(Erreur  5) \nEteindre"), std::string::npos);
  // '0' means success with the file's version and '5' gives error 5. A report that is not a number
  // is shown as -1. Every case ends at step 0 on the same port at 9600 bauds.
  for (const Cas& cas :
       {Cas{'0', std::string(textes::succes) + " V2.10", false}, Cas{'5', erreur5, true},
        // Noise is not a success.
        Cas{'X', std::string(textes::erreurDebut) + "-1" + textes::erreurFin, true}}) {
    SCOPED_TRACE(cas.rapport);
    majtest::Horloge horloge;
    PortSimule p{horloge};
    majtest::BoucleSimulee b{horloge};
    majtest::VueTest v;
    sim::ConfigEmulateur c;
    c.rapportRom = cas.rapport;
    p.brancher(1, c);
    fichier(majtest::fichierHex("2.10", 4000));
    MiseAJour m(p, b, v, reglages);
    m.demarrer();
    for (int i = 0; i < 3; ++i) m.Command4_Click();
    EXPECT_EQ(v.dernier.lab1, cas.lab1);
    EXPECT_EQ(v.dernier.command4Visible, cas.command4);
    EXPECT_EQ(v.dernier.command4Actif, cas.command4);
    if (cas.command4) {
      EXPECT_EQ(v.dernier.legendeCommand4, textes::recommencer);
    }
    EXPECT_TRUE(v.dernier.commande2Visible && v.dernier.commande2Actif);
    EXPECT_FALSE(v.dernier.jaugeVisible);
    EXPECT_EQ(m.etape, 0);
    // Back at 9600 bauds on the same port.
    EXPECT_TRUE(p.estOuvert());
    EXPECT_EQ(p.vitesse(), 9600);
    EXPECT_FALSE(m.enTransfert());
  }
}

// A report of success is not enough: another program's "WVERSION" got
// into the firmware, the interface reported 0 and still ran V1.29.
TEST_F(Updater, SuccessOnlyWhenTheFilesVersionRuns) {
  sim::Emulateur& e = pretATelecharger({}, 8000);
  // Runs on each loop pass. After the fifth piece, while the transfer still runs, nine bytes go
  // straight into the emulator. The callback then clears itself, so this happens only once.
  boucle.pendant = [&] {
    if (maj().morceaux == 5 && !maj().transfertFini) {
      static const std::uint8_t autre[] = {'W', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '\r'};
      e.recoit(autre, sizeof autre, h.t);
      boucle.pendant = nullptr;
    }
  };
  maj().Command4_Click();
  // The injected bytes are counted as part of the hex stream: 8000 + 9.
  EXPECT_EQ(e.etat().octetsHex, 8000u + 9u);
  EXPECT_EQ(maj().dernierCompteRendu, 0);
  EXPECT_EQ(vue.dernier.lab1, std::string(textes::autreVersionDebut) + "V1.29 au lieu de V2.10." +
                                  textes::autreVersionFin);
  EXPECT_EQ(vue.dernier.legendeCommand4, textes::recommencer);
  EXPECT_TRUE(vue.dernier.command4Visible);
  for (const std::string& t : vue.textes) EXPECT_EQ(t.find("succès"), std::string::npos) << t;
}

// A file larger than the interface's program memory (40 MB was taken, for
// an hour of transfer) is refused with the limit, before anything is sent.
TEST_F(Updater, AFileLargerThanTheProgramMemoryIsRefused) {
  // 200 000 data bytes exceed memoireProgramme. The box gives the limit in bytes and as 64 Ko, and
  // the label repeats the same text.
  sim::Emulateur& e = port.brancher(1);
  const std::string grand = majtest::fichierHex("2.10", 200000);
  ASSERT_GT(majvyk2::octetsProgramme(grand), majvyk2::memoireProgramme);
  fichier(grand);
  maj().Command4_Click();
  maj().Command4_Click();
  ASSERT_EQ(vue.boites.size(), 1u);
  EXPECT_NE(vue.boites[0].second.find("65 536"), std::string::npos) << vue.boites[0].second;
  EXPECT_NE(vue.boites[0].second.find("64 Ko"), std::string::npos);
  EXPECT_EQ(vue.dernier.lab1, vue.boites[0].second);
  EXPECT_EQ(vue.dernier.legendeCommand4, textes::recommencer);
  EXPECT_EQ(maj().etape, 0);
  EXPECT_FALSE(contient(port.journaux[1], "WROM"));
  EXPECT_EQ(e.etat().misesAJour, 0);
  // What fits is taken: the test files of this suite, and a 112 613-byte file.
  const std::string normal = majtest::fichierHex("2.10", 112613);
  EXPECT_LE(majvyk2::octetsProgramme(normal), majvyk2::memoireProgramme);
  EXPECT_EQ(majvyk2::texteTropGrand("f", normal), std::nullopt);
}

TEST_F(Updater, NoReportWithin10Seconds) {
  sim::Emulateur& e = pretATelecharger({}, 3000);
  double finTransfert = -1;
  // The interface goes silent once WROM is in its log, so no report ever comes. finTransfert
  // records the simulated time of the first loop pass after the last piece.
  boucle.pendant = [&] {
    if (!port.journaux[1].empty() && port.journaux[1].back() == "WROM") e.pannes().silencieux = true;
    if (finTransfert < 0 && maj().transfertFini && maj().morceaux > 0) finTransfert = h.t;
  };
  maj().Command4_Click();
  EXPECT_EQ(vue.dernier.lab1, textes::pasDeCompteRendu);
  EXPECT_EQ(vue.dernier.legendeCommand4, textes::recommencer);
  EXPECT_TRUE(vue.dernier.command4Visible && vue.dernier.commande2Visible);
  // The updater waits 10 s after the file ends, with less than 100 ms of slack, then goes back to
  // 9600 bauds.
  EXPECT_GE(h.t - finTransfert, 10000.0);
  EXPECT_LT(h.t - finTransfert, 10100.0);
  EXPECT_EQ(port.vitesse(), 9600);
}

// The cable pulled during the transfer (a write error, or output that no
// longer moves): one French message with how far it went, at once, never
// "Transfert terminé" (the port's own English error came first, then
// "terminé" at 47 %, then the advice ten seconds later).
// The cable pulled during the transfer (a write error, or output that no
// longer moves): one French message with how far it went, at once, never
// "Transfert terminé" (the port's own English error came first, then
// "terminé" at 47 %, then the advice ten seconds later).
TEST_F(Updater, ACutTransferSaysSoOnceInFrenchAndNeverFinished) {
  pretATelecharger({}, 8000);
  boucle.pendant = [&] {
    // Writes fail from the eighth piece on, while the seven pieces before went out.
    if (maj().morceaux == 7) port.panneEcriture = true;
  };
  const double debut = h.t;
  maj().Command4_Click();
  EXPECT_TRUE(vue.boites.empty());
  // 7 pieces of 512 bytes of 8000 went out.
  EXPECT_EQ(maj().octetsEnvoyes, 7u * 512u);
  // 3584 of 8000 bytes is 44.8 %, shown as 45.
  EXPECT_EQ(vue.dernier.lab1, std::string(textes::coupeDebut) + "45" + textes::coupeFin);
  for (const std::string& t : vue.textes) EXPECT_EQ(t.find("termin"), std::string::npos) << t;
  EXPECT_EQ(vue.dernier.legendeCommand4, textes::recommencer);
  EXPECT_TRUE(vue.dernier.command4Visible && vue.dernier.commande2Visible);
  EXPECT_FALSE(vue.dernier.jaugeVisible);
  EXPECT_EQ(maj().etape, 0);
  EXPECT_LT(h.t - debut, 5000.0);  // no ten-second wait for a report
}

// The file is removed after the versions were read. The third click shows a warning and never
// sends WBAUDS, so the emulator stays at speed index 0, and the program ends.
TEST_F(Updater, FileGoneBeforeTheTransferStopsAt9600) {
  sim::Emulateur& e = pretATelecharger();
  fs::remove(reglages.cheminFichier);
  maj().Command4_Click();
  ASSERT_EQ(vue.boites.size(), 1u);
  EXPECT_EQ(vue.boites[0].first, majvyk2::Icone::avertissement);
  EXPECT_EQ(vue.boites[0].second, reglages.cheminFichier + " non trouvé");
  EXPECT_FALSE(contient(port.journaux[1], "WBAUDS 1"));
  EXPECT_EQ(e.etat().indexVitesse, 0);
  EXPECT_EQ(vue.fins, 1);
  EXPECT_FALSE(port.estOuvert());
}

// A folder in place of the file also gives one box, but the program does not end. The updater
// returns to step 0 and offers to start again.
TEST_F(Updater, UnreadableFileBeforeTheTransferOffersToStartAgain) {
  pretATelecharger();
  fs::remove(reglages.cheminFichier);
  fs::create_directory(reglages.cheminFichier);
  maj().Command4_Click();
  ASSERT_EQ(vue.boites.size(), 1u);
  EXPECT_EQ(vue.fins, 0);
  EXPECT_EQ(maj().etape, 0);
  EXPECT_EQ(vue.dernier.legendeCommand4, textes::recommencer);
  EXPECT_FALSE(contient(port.journaux[1], "WBAUDS 1"));
}

TEST_F(Updater, QuitDuringTheTransferIsRefused) {
  pretATelecharger({}, 6000);
  int refus = 0;
  // Each loop pass during the transfer asks to quit and is refused. The transfer still ends in
  // success.
  boucle.pendant = [&] {
    if (maj().enTransfert() && !maj().demanderFin()) ++refus;
  };
  maj().Command4_Click();
  EXPECT_GT(refus, 0);
  EXPECT_EQ(vue.fins, 0);
  EXPECT_EQ(vue.dernier.lab1, std::string(textes::succes) + " V2.10");
  // At rest the request is granted and the port closed.
  EXPECT_TRUE(maj().demanderFin());
  EXPECT_FALSE(port.estOuvert());
}

TEST_F(Updater, QuitDuringTheSearchEndsWhenTheStepStops) {
  port.portsVides = {1, 2, 3};
  port.brancher(9);
  // The request made at the second port opened is refused at once, but the program ends when the
  // search step returns. The port is closed by then and COM9 is never queried.
  boucle.pendant = [&] {
    if (port.ouvertures == 2) {
      EXPECT_FALSE(maj().demanderFin());
    }
  };
  maj().Command4_Click();
  EXPECT_EQ(vue.fins, 1);
  EXPECT_FALSE(port.estOuvert());
  EXPECT_TRUE(port.journaux[9].empty());
}

TEST_F(Updater, ClickWhileAStepWaitsIsIgnored) {
  port.portsVides = {1};
  port.brancher(2);
  // A click made inside the loop, while the search waits, is ignored. The search still ends at
  // step 1, and COM2 was asked only once.
  boucle.pendant = [&] { maj().Command4_Click(); };
  maj().Command4_Click();
  EXPECT_EQ(maj().etape, 1);
  EXPECT_EQ(port.journaux[2].size(), 1u);
}

// The line at 19200 bauds carries 1920 bytes a second: 40 000 bytes take
// 20.8 s; waiting for each piece to drain must not add 10 % to that.
TEST_F(Updater, TransferKeepsTheLineBusy) {
  // Skips the three clicks: the emulator and the port are set to 19200 bauds by hand, and
  // TransmetFichier is called directly.
  sim::Emulateur& e = port.brancher(1);
  maj();
  e.etat().indexVitesse = 1;
  port.reglerVitesse(19200);
  ASSERT_TRUE(port.ouvrir(1));
  const std::string contenu = majtest::fichierHex("2.10", 40000);
  double debutFichier = -1;
  boucle.pendant = [&] {
    // Timing starts at the first loop pass after one piece is counted.
    if (debutFichier < 0 && maj().morceaux == 1) debutFichier = h.t;
  };
  maj().TransmetFichier(contenu);
  // 40 000 bytes × 10 bits / 19 200 bit/s ≈ 20 833 ms. The measured time must fall between that
  // and 10 % more.
  const double tempsLigne = 40000 * 10000.0 / 19200;
  EXPECT_EQ(e.etat().octetsHex, 40000u);
  EXPECT_GE(h.t - debutFichier, tempsLigne);
  EXPECT_LE(h.t - debutFichier, tempsLigne * 1.10);
}

// sansBlancs trims spaces, CR and LF at both ends. finAffichable keeps the last characters, up to
// the given count, and turns a control byte into '?'. codeCompteRendu reads a leading signed
// integer and gives -1 when there is none. nombreAvecSigne puts a space before a value that is not
// negative.
TEST(Textes, ReplyHelpers) {
  EXPECT_EQ(majvyk2::sansBlancs("  BRIXO VYK2 V1.29\r\n"), "BRIXO VYK2 V1.29");
  EXPECT_EQ(majvyk2::sansBlancs("\r"), "");
  EXPECT_EQ(majvyk2::finAffichable("BRIXO VYK2 V1.29", 6), " V1.29");
  EXPECT_EQ(majvyk2::finAffichable("1.3", 6), "1.3");
  EXPECT_EQ(majvyk2::finAffichable(std::string("V\x01\xE9"), 6), "V?é");
  struct Cas {
    const char* texte;
    int code;
  };
  for (const Cas c : {Cas{"0", 0}, Cas{" 0\r", 0}, Cas{"5", 5}, Cas{"12x", 12}, Cas{"-3", -3},
                      Cas{"", -1}, Cas{"X", -1}, Cas{"\xFF", -1}})
    EXPECT_EQ(majvyk2::codeCompteRendu(c.texte), c.code) << c.texte;
  EXPECT_EQ(majvyk2::nombreAvecSigne(5), " 5");
  EXPECT_EQ(majvyk2::nombreAvecSigne(0), " 0");
  EXPECT_EQ(majvyk2::nombreAvecSigne(-1), "-1");
}

}  // namespace
