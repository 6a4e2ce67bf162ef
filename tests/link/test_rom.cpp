/*
 * Tests the firmware file checks and the ROM update that runs while the link detects its
 * interface. Helpers build Intel HEX records and whole firmware files, and a temporary folder
 * holds the file under nomFichierRom. Before each update test, the MiseAJour fixture points the
 * link's program folder there and plugs the bench emulator into the port. Each test then sets the
 * view's yes/no answer, a stop request or a clock hook, and calls detecteInterface. It checks the
 * recorded commands, the view's messages, the emulator state and the version the link ends up
 * reading.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "banc_liaison.h"
#include "core/link/fichier_rom.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace fs = std::filesystem;

namespace {

// Builds one Intel HEX record: ":", then the byte count, the 16-bit address, the type and the
// data, all in uppercase hex, then a checksum that brings the sum of all those bytes to zero
// modulo 256, then CRLF. For example, enregistrement(0, 1, "") sums to 1 and gives
// ":00000001FF\r\n", which is eleven characters before the line end.
std::string enregistrement(int adresse, int type, const std::string& donnees) {
  char tampon[16];
  std::string ligne = ":";
  // The address enters the checksum as its high byte and its low byte.
  int somme = int(donnees.size()) + (adresse >> 8) + (adresse & 0xFF) + type;
  std::snprintf(tampon, sizeof tampon, "%02X%04X%02X", unsigned(donnees.size()), unsigned(adresse),
                unsigned(type));
  ligne += tampon;
  for (unsigned char c : donnees) {
    std::snprintf(tampon, sizeof tampon, "%02X", unsigned(c));
    ligne += tampon;
    somme += c;
  }
  std::snprintf(tampon, sizeof tampon, "%02X", unsigned((-somme) & 0xFF));
  return ligne + tampon + "\r\n";
}

// A firmware file announcing the given version text ("1.30").
std::string fichierHex(const std::string& version) {
  // Padding to 21 bytes gives the version record a count of 0x15. The file is one 16-byte record
  // at 0x0000, the version record at 0x0100, 64 records from 0x0200 to 0x05F0 each filled with the
  // byte a >> 4 (0x20 for 0x0200), and the end record. Each 16-byte record is 45 characters with
  // CRLF and the version record is 55, so a file is 45 + 55 + 64 × 45 + 13 = 2993 characters.
  std::string donnees = "VYK2 V" + version;
  donnees.resize(21, ' ');
  std::string hex = enregistrement(0x0000, 0, std::string(16, '\x5A'));
  hex += enregistrement(0x0100, 0, donnees);
  for (int a = 0x0200; a < 0x0600; a += 16) hex += enregistrement(a, 0, std::string(16, char(a >> 4)));
  return hex + enregistrement(0, 1, "");
}

struct DossierTemporaire {
  fs::path chemin;
  DossierTemporaire() {
    // mkdtemp replaces XXXXXX with a unique suffix and creates the folder; the destructor removes
    // it with everything in it.
    char modele[] = "/tmp/vyk2-link-XXXXXX";
    chemin = mkdtemp(modele);
  }
  ~DossierTemporaire() { fs::remove_all(chemin); }
  std::string ecrit(const std::string& nom, const std::string& contenu) const {
    // Binary mode keeps "\r\n" as written, and the temporary stream closes at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(chemin / nom, std::ios::binary) << contenu;
    return (chemin / nom).string();
  }
};

TEST(FichierRom, VersionLueDansLEnregistrementVYK2) {
  DossierTemporaire d;
  // Count 0x15, address 0x0100 and type 00 come before the first four data bytes, which are the
  // ASCII codes of "VYK2"; this checks the record helper itself.
  EXPECT_EQ(enregistrement(0x0100, 0, "VYK2 V1.29           ").substr(0, 17), ":1501000056594B32");
  EXPECT_EQ(versionFichierRom(d.ecrit("a.hex", fichierHex("1.30"))), 130);
  EXPECT_EQ(versionFichierRom(d.ecrit("b.hex", fichierHex("2.05"))), 205);
  // Non-digit version text reads as 0. So do a record that claims 21 bytes but carries five, a
  // file holding only the end record, and a missing file.
  EXPECT_EQ(versionFichierRom(d.ecrit("c.hex", fichierHex("x.yz"))), 0);
  EXPECT_EQ(versionFichierRom(d.ecrit("d.hex", ":1501000056594B3220\r\n")), 0);
  EXPECT_EQ(versionFichierRom(d.ecrit("e.hex", enregistrement(0, 1, ""))), 0);
  EXPECT_EQ(versionFichierRom((d.chemin / "absent.hex").string()), 0);
}

// Members are built in declaration order, so the folder exists before SetUp writes the 1.30 file;
// a test that wants another file overwrites it after SetUp.
struct MiseAJour : ::testing::Test {
  DossierTemporaire dossier;
  std::string hex = fichierHex("1.30");
  BancLiaison b;
  void SetUp() override {
    dossier.ecrit(nomFichierRom, hex);
    b.liaison.dossierProgramme = dossier.chemin.string();
    b.port.branche(1, b.emulateur);
  }
};

TEST_F(MiseAJour, RefuseeSiLUtilisateurDitNon) {
  b.vue.reponseOuiNon = false;
  EXPECT_TRUE(b.liaison.detecteInterface());
  // A file newer than the interface's 129 asks once. Answering no skips WROM and the speed drop,
  // and the link goes on to its reset and binary mode.
  EXPECT_THAT(b.vue.questions, ElementsAre("Mise à jour de la ROM"));
  EXPECT_THAT(b.commandes, ElementsAre("WVERSION", "WRESET", "WBIN", "WBAUDS 1"));
  EXPECT_EQ(b.liaison.NumeroVersion, 129);
}

TEST_F(MiseAJour, PasDeQuestionQuandLaRomEstAJour) {
  // A 1.29 file against an interface at 129 asks nothing.
  dossier.ecrit(nomFichierRom, fichierHex("1.29"));
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_TRUE(b.vue.questions.empty());
}

TEST_F(MiseAJour, AccepteeEnvoieLeFichierEtRetrouveLaVitesse) {
  b.vue.reponseOuiNon = true;
  EXPECT_TRUE(b.liaison.detecteInterface());
  // The speed drops to index 0 for WROM and the transfer, which the bench records as the file's
  // byte count (2993 here). The speed is then restored before the usual reset.
  EXPECT_THAT(b.commandes,
              ElementsAre("WVERSION", "WBAUDS 0", "WROM", "HEX " + std::to_string(hex.size()) + " octets",
                          "WBAUDS 1", "WRESET", "WBIN", "WBAUDS 1"));
  EXPECT_EQ(b.emulateur.etat().misesAJour, 1);
  EXPECT_TRUE(b.emulateur.etat().hexValide);
  EXPECT_EQ(b.liaison.NumeroVersion, 130);
  EXPECT_TRUE(b.vue.erreurs.empty());
  EXPECT_THAT(b.vue.messagesRom,
              ElementsAre("Mise à jour de la ROM effectuée", "Attente de la réponse pendant 10 s"));
  // With integer arithmetic, 2993 / 32 = 93, × 32 = 2976, / 64 = 46, so the last progress value
  // counts only whole 32-byte blocks.
  EXPECT_EQ(b.vue.progression, int(hex.size() / 32 * 32 / 64));
  EXPECT_FALSE(b.vue.dialogueRom);
  // The link still works at the chosen speed afterwards.
  EXPECT_EQ(b.port.vitesse(), 19200);
  EXPECT_TRUE(b.emulateur.etat().binaire);
  // A value set in the emulator and read back through getInt shows the link still talks to it at
  // 19200 after the update.
  b.emulateur.etat().entrees[2].code = 99;
  EXPECT_EQ(b.liaison.getInt("WEA 2"), 99);
}

TEST_F(MiseAJour, ArreteeParLUtilisateur) {
  b.vue.reponseOuiNon = true;
  // arretMiseAJourDemande answers true on its third poll, once appelsArret exceeds 2, so the
  // update stops before it finishes.
  b.vue.arretApresAppels = 2;
  b.liaison.indexVitesse = 0;
  b.liaison.detecteInterface();
  EXPECT_THAT(b.vue.erreurs, ElementsAre("Arrêter et redémarrer Brixo (matériel et logiciel)"));
  EXPECT_EQ(b.liaison.NumeroVersion, 129);
  EXPECT_EQ(b.emulateur.etat().misesAJour, 0);
  EXPECT_FALSE(b.vue.dialogueRom);
}

TEST_F(MiseAJour, UneLigneBloqueeNeRetientPasLaFenetre) {
  b.vue.reponseOuiNon = true;
  b.liaison.indexVitesse = 0;
  // The hook runs each time the clock pumps; once the output is blocked it stays blocked for the
  // rest of the test.
  b.horloge.pendantPompe = [&] {
    if (b.commandes.size() >= 3) b.port.sortieBloquee = true;  // after "WROM"
  };
  b.liaison.detecteInterface();
  b.horloge.pendantPompe = nullptr;
  EXPECT_THAT(b.vue.erreurs, ElementsAre("La mise à jour a rencontré un problème"));
  EXPECT_EQ(b.liaison.NumeroVersion, 129);
  // On the simulated clock, the update gives up with an error within 20 s instead of waiting on
  // the stuck line.
  EXPECT_LT(b.horloge.maintenantMs(), 20000);

  const double t0 = b.horloge.maintenantMs();
  // With the line still blocked, emptying the output buffer must also return within about 5 s of
  // simulated time.
  b.liaison.videOutBuffer();
  EXPECT_LE(b.horloge.maintenantMs() - t0, 5100);
}

TEST_F(MiseAJour, CompteRenduDeLInterface) {
  struct Cas {
    char rapport;
    bool silencieux;
    int version;
    bool probleme;
  };
  // rapportRom '0' gives version 130 and no error, '2' keeps 129 with no error, and 'x' is an
  // error. An interface that falls silent before any hex byte arrives is also an error, even with
  // '0'.
  const Cas cas[] = {{'0', false, 130, false}, {'2', false, 129, false},
                     {'x', false, 129, true},  {'0', true, 129, true}};
  for (const Cas& c : cas) {
    // Each case gets its own bench and emulator configuration but reuses the fixture's folder and
    // its 1.30 file.
    BancLiaison l(sim::ConfigEmulateur{.rapportRom = c.rapport});
    l.liaison.dossierProgramme = dossier.chemin.string();
    l.port.branche(1, l.emulateur);
    l.vue.reponseOuiNon = true;
    l.liaison.indexVitesse = 0;
    l.horloge.pendantPompe = [&] {
      // Silence switches on once more than two commands are out and no hex byte has arrived, which
      // is the start of the transfer.
      if (l.emulateur.etat().octetsHex == 0 && l.commandes.size() > 2) l.emulateur.pannes().silencieux = c.silencieux;
    };
    l.liaison.detecteInterface();
    EXPECT_EQ(l.liaison.NumeroVersion, c.version) << c.rapport;
    EXPECT_EQ(!l.vue.erreurs.empty(), c.probleme) << c.rapport;
    if (c.probleme) {
      EXPECT_THAT(l.vue.erreurs, ElementsAre("La mise à jour a rencontré un problème"));
    }
  }
}

TEST(FichierRom, ChaqueEnregistrementEtLaFinSontVerifies) {
  const std::string v = enregistrement(0x0100, 0, "VYK2 V1.30           ");
  const std::string d = enregistrement(0x0200, 0, std::string(16, 'a'));
  const std::string fin = enregistrement(0, 1, "");
  struct Cas {
    std::string texte;
    int ligne;  // 0: sound
    const char* motif;
  };
  // d has 41 characters before its checksum (1 + 8 header + 32 data). So substr(0, 41) + "FF"
  // replaces the checksum, substr(0, 43) + "AB" adds a byte after it, and index 5 lies in the
  // address field. Type 4 with one data byte breaks the Intel HEX rule of two bytes for that type.
  const Cas cas[] = {
      {fichierHex("1.30"), 0, ""},
      {v + d + fin.substr(0, 11), 0, ""},  // no line end after the end record
      {v + "\n" + d + fin, 0, ""},          // an empty line
      {v + d + d.substr(0, 25), 3, "enregistrement incomplet"},
      {v + d, 2, "pas d'enregistrement de fin de fichier"},
      {v + d.substr(0, 41) + "FF\r\n" + fin, 2, "somme de contrôle fausse"},
      {v + d.substr(0, 5) + "x" + d.substr(6) + fin, 2, "caractère non hexadécimal"},
      {v + "\t" + d + fin, 2, "l'enregistrement ne commence pas par « : »"},
      {v + d.substr(0, 43) + "AB\r\n" + fin, 2, "enregistrement trop long"},
      {v + enregistrement(0, 7, "") + fin, 2, "type d'enregistrement inconnu"},
      {v + enregistrement(0, 4, "\x01") + fin, 2, "longueur fausse pour ce type"},
      {v + fin + d, 3, "texte après l'enregistrement de fin"},
  };
  for (const Cas& c : cas) {
    const auto e = defautFichierRom(c.texte);
    if (c.ligne == 0) {
      // The streamed message is evaluated only when the check fails, which is when e holds a
      // value.
      EXPECT_FALSE(e.has_value()) << c.texte << ": " << e->ligne << " " << e->motif;
      continue;
    }
    ASSERT_TRUE(e.has_value()) << c.texte;
    EXPECT_EQ(e->ligne, c.ligne) << c.texte;
    EXPECT_EQ(e->motif, c.motif) << c.texte;
  }
}

TEST_F(MiseAJour, UnFichierTronqueNEstPasEnvoye) {
  // A valid version record, then records cut mid-line and no end record.
  std::string tronque = hex.substr(0, hex.size() / 2 + 7);
  dossier.ecrit(nomFichierRom, tronque);
  b.vue.reponseOuiNon = true;
  b.liaison.indexVitesse = 0;
  // The file is checked before anything of the update is sent, so detecteInterface still succeeds
  // and only the usual reset and binary commands go out.
  EXPECT_TRUE(b.liaison.detecteInterface());
  // The newline count plus one is the number of the unfinished last line.
  const int ligne = int(std::count(tronque.begin(), tronque.end(), '\n')) + 1;
  ASSERT_EQ(b.vue.erreurs.size(), 1u);
  EXPECT_EQ(b.vue.erreurs[0], "Fichier codevyk2.hex invalide, ligne " + std::to_string(ligne) +
                                  " : enregistrement incomplet.\nLa mise à jour de la ROM n'est pas faite : "
                                  "rien n'a été envoyé à l'interface.");
  // Nothing of the update was sent, not even the speed change or "WROM".
  EXPECT_THAT(b.commandes, ElementsAre("WVERSION", "WRESET", "WBIN"));
  EXPECT_FALSE(b.vue.dialogueRom);
  EXPECT_EQ(b.liaison.NumeroVersion, 129);
}

}  // namespace
