// The sensor file, read from and written to real files in a temporary folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "channels/model/outils.h"
#include "core/channels/capteurs/fichier_capteurs.h"
#include "core/channels/model/vue_voies.h"
#include "core/numbers/nombres.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder under the temporary directory, named from the process id and a
// counter, so concurrent processes and successive tests never share files. The global sensor list
// and the recognised sensors are reset in both SetUp and TearDown, so no test inherits another's
// sensors.
class FichierCapteurs : public ::testing::Test {
 protected:
  void SetUp() override {
    separateur_ = separateurDecimal();
    fixeSeparateurDecimal('.');
    fixeVueVoies(&vue);
    listeCapteurs().Clear();
    recreeCapteursAuto();
    // The static counter keeps counting across every test in the process.
    static int n = 0;
    dossier_ = fs::temp_directory_path() /
               ("vyk2-cpt-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::create_directories(dossier_);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(dossier_, ec);
    listeCapteurs().Clear();
    recreeCapteursAuto();
    fixeVueVoies(nullptr);
    fixeSeparateurDecimal(separateur_);
  }

  std::string chemin(const std::string& nom) const { return (dossier_ / nom).string(); }
  // Binary mode writes CR LF and high bytes unchanged. The temporary stream closes at the end of
  // the statement, so the file is complete before its path is returned.
  std::string ecrit(const std::string& nom, const std::string& octets) const {
    std::ofstream(chemin(nom), std::ios::binary) << octets;
    return chemin(nom);
  }
  std::string lit(const std::string& nom) const {
    std::ifstream f(chemin(nom), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  // Reads a file the way the program does at start-up.
  void charge(const std::string& octets) {
    const TFichierIni ini(ecrit("vyk2.CPT", octets));
    litFichierCapteurs(ini);
  }
  // Titles in list order, used to check how the list is sorted.
  std::vector<std::string> titres() const {
    std::vector<std::string> t;
    for (std::size_t i = 0; i < listeCapteurs().Count(); ++i) t.push_back(listeCapteurs().Get(i)->titreC);
    return t;
  }

  VueEnregistreuse vue;

 private:
  fs::path dossier_;
  char separateur_ = '.';
};

// The one default sensor: name T, unit degree Celsius, 10 per volt.
void attendCapteurParDefaut(const TlisteCapteur& l) {
  ASSERT_EQ(l.Count(), 1u);
  EXPECT_EQ(l.Get(0)->nomC, "T");
  EXPECT_EQ(l.Get(0)->nomUniteC, "\u00b0C");
  EXPECT_EQ(l.Get(0)->UnVoltC, 10);
}

TEST_F(FichierCapteurs, SansCapteurUnCapteurParDefaut) {
  // A zero count, an empty file, a negative count and bytes that form no section all lead to the
  // same result. Only the default sensor is left, recognised sensors keep the model's values, and
  // the file is not taken to describe them.
  for (const std::string& contenu :
       {std::string("[Capteurs]\r\nNombre=0\r\n[1]\r\nNom=X\r\n"), std::string(),
        std::string("[Capteurs]\r\nNombre=-4\r\n[1]\r\nNom=X\r\n"),
        std::string("\x00\x01\xff\xfe[\x80\x81]=\x00\x02", 11)}) {
    // The trace prints the content on failure, so the failing case can be told apart.
    SCOPED_TRACE(contenu);
    charge(contenu);
    attendCapteurParDefaut(listeCapteurs());
    // Recognised sensors keep the model's defaults.
    EXPECT_EQ(capteurAuto(5)->nomC[0], "T");
    EXPECT_EQ(capteurAuto(5)->UnVoltC[0], 10);
    EXPECT_EQ(capteurAuto(5)->modeAcq, AcqTemps);
    EXPECT_FALSE(fichierDecritCapteursAuto());
  }
  // No file at all.
  litFichierCapteurs(TFichierIni(chemin("absent.CPT")));
  attendCapteurParDefaut(listeCapteurs());
}

// Sorting is by title and keeps file order among equal titles, so b1 stays before b2. Section 4
// has only Signif yet sorts as "A", which shows the title falls back to Signif.
TEST_F(FichierCapteurs, ListeTrieeParTitreStable) {
  charge(
      "[Capteurs]\r\nNombre=4\r\n"
      "[1]\r\nTitre=B\r\nNom=b1\r\n"
      "[2]\r\nTitre=A\r\nNom=a1\r\n"
      "[3]\r\nTitre=B\r\nNom=b2\r\n"
      "[4]\r\nSignif=A\r\nNom=a2\r\n");
  EXPECT_EQ(titres(), (std::vector<std::string>{"A", "A", "B", "B"}));
  std::vector<std::string> noms;
  for (std::size_t i = 0; i < listeCapteurs().Count(); ++i) noms.push_back(listeCapteurs().Get(i)->nomC);
  EXPECT_EQ(noms, (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
}

TEST_F(FichierCapteurs, DefautsDesCles) {
  // A section with only Signif leaves every other key at its default. Signif also fills the title
  // and the help text. Note that this default has 1 per volt and a maximum of 5, unlike the
  // default sensor checked above.
  charge("[Capteurs]\r\nNombre=1\r\n[1]\r\nSignif=Pression\r\n");
  const TCapteur& c = *listeCapteurs().Get(0);
  EXPECT_FALSE(c.AvecPotarC);
  EXPECT_FALSE(c.AvecAmpliC);
  EXPECT_TRUE(c.LinearC);
  EXPECT_EQ(c.OffsetC, 0);
  EXPECT_EQ(c.UnVoltC, 1);
  EXPECT_EQ(c.MiniAff, 0);
  EXPECT_EQ(c.MaxiAff, 5);
  EXPECT_EQ(c.nomC, "T");
  EXPECT_EQ(c.nomUniteC, "");
  EXPECT_EQ(c.titreC, "Pression");
  EXPECT_EQ(c.aideC, "Pression");
  EXPECT_EQ(c.numeroC, 0);
  EXPECT_EQ(c.constructeur, cDin);
  EXPECT_EQ(c.Genre, gNone);
}

// As the Windows program writes it: CR LF, code page 1252 and the one-byte
// code for Greek letters and the degree sign, a decimal comma.
TEST_F(FichierCapteurs, FichierDuProgrammeWindows) {
  // The same bytes are read under both separators. "-12,5", "2.5E1" and "1,2E2" read as -12.5, 25
  // and 120 whatever separator is set.
  for (char separateur : {'.', ','}) {
    SCOPED_TRACE(separateur);
    fixeSeparateurDecimal(separateur);
    charge(
        "[Capteurs]\r\nNombre=2\r\n"
        "[1]\r\nEtalonnage=1\r\nExpression=\r\nAmpli=0\r\n0V=-12,5\r\n1V=2.5E1\r\nMini=-20\r\n"
        "Maxi=1,2E2\r\nNom=\x80\r\nUnite=\xb0" "C\r\nSignif=Temp\xe9rature \x80\r\nTitre=Sonde\r\n"
        "Aide=prise A\r\nNumero=10\r\nConstructeur=1\r\nGenre=4\r\n\r\n"
        "[2]\r\nExpression=100*V/(5-V)\r\nNom=R\r\nUnite=\x9d\r\nTitre=Ohm\xe8tre\r\n\r\n"
        "[Auto7]\r\nValeurPotar2=700\r\nPotarActif2=1\r\nAidePotar2=Dans l'eau\r\nValeur2=0,5\r\n"
        "Nom=pH\r\nUnite=\r\nSignif=acidit\xe9\r\nTitre=pH-m\xe8tre\r\n0V=14\r\n1V=-3,5\r\n"
        "Mini=0\r\nMaxi=14\r\nNom1=E\r\nUnite1=mV\r\n1V1=1000\r\nCode=1\r\nmodeAcq=2\r\n"
        "Synchro=0\r\nPotarFige=1\r\n\r\n");
    ASSERT_EQ(listeCapteurs().Count(), 2u);
    // Section 2 comes first because "Ohmètre" sorts before "Sonde".
    const TCapteur& ohm = *listeCapteurs().Get(0);
    EXPECT_EQ(ohm.titreC, "Ohm\u00e8tre");
    EXPECT_EQ(ohm.nomUniteC, "\u03a9");
    // A non-empty Expression makes the sensor non-linear; section 1 has an empty one and stays
    // linear.
    EXPECT_FALSE(ohm.LinearC);
    EXPECT_EQ(ohm.ExpressionC, "100*V/(5-V)");
    const TCapteur& t = *listeCapteurs().Get(1);
    EXPECT_TRUE(t.AvecPotarC);
    EXPECT_TRUE(t.LinearC);
    EXPECT_EQ(t.OffsetC, -12.5);
    EXPECT_EQ(t.UnVoltC, 25);
    EXPECT_EQ(t.MiniAff, -20);
    EXPECT_EQ(t.MaxiAff, 120);
    EXPECT_EQ(t.nomC, "\u03b1");
    EXPECT_EQ(t.nomUniteC, "\u00b0C");
    EXPECT_EQ(t.signifC, "Temp\u00e9rature \u03b1");
    EXPECT_EQ(t.numeroC, 10);
    EXPECT_EQ(t.constructeur, cDB15);
    EXPECT_EQ(t.Genre, gChromavel);

    // In the Auto section, the digit after a key such as ValeurPotar2 or Nom1 is the array index.
    // Unit 1 being named E gives one extra unit.
    const TCapteurAuto& ph = *capteurAuto(7);
    EXPECT_EQ(ph.ValeurPotar[2], 700);
    EXPECT_TRUE(ph.PotarActif[2]);
    EXPECT_EQ(ph.AidePotar[2], "Dans l'eau");
    EXPECT_EQ(ph.ValeurAttendue[2], 0.5);
    EXPECT_EQ(ph.titreC[0], "pH-m\u00e8tre");
    EXPECT_EQ(ph.OffsetC[0], 14);
    EXPECT_EQ(ph.UnVoltC[0], -3.5);
    EXPECT_EQ(ph.nbreUniteBis, 1);
    EXPECT_EQ(ph.codeUniteC, 1);
    EXPECT_EQ(ph.modeAcq, AcqPoint);
    EXPECT_TRUE(ph.PotarFige);
    EXPECT_FALSE(ph.EtalonnageFait);  // a potentiometer is used
    // Recognised sensor 8 has no section in the file and keeps its calibration flag set.
    EXPECT_TRUE(capteurAuto(8)->EtalonnageFait);
    EXPECT_TRUE(fichierDecritCapteursAuto());
  }
}

TEST_F(FichierCapteurs, EnregistreEtRelitALIdentique) {
  // Reading a count of 0 leaves the default sensor in the list. With the added sensor, the save
  // writes a count of 2.
  charge("[Capteurs]\r\nNombre=0\r\n");
  auto c = std::make_unique<TCapteur>();
  c->titreC = "Luxm\u00e8tre \u03bb";
  c->nomC = "E";
  c->nomUniteC = "lx";
  c->signifC = "\u00e9clairement";
  c->aideC = "prise B";
  c->OffsetC = -0.125;
  c->UnVoltC = 1234.5;
  c->MiniAff = 0;
  c->MaxiAff = 1e5;
  c->LinearC = false;
  c->ExpressionC = "1000*V^2";
  c->numeroC = 4;
  c->constructeur = cCorvan;
  c->Genre = gGlowmetra;
  c->AvecAmpliC = true;
  listeCapteurs().Add(std::move(c));
  TCapteurAuto& a = *capteurAuto(12);  // replaced by the reading below
  a.PotarActif = {true, false, true, true, false};
  a.ValeurPotar = {1, 0, 1024, 333, 0};
  a.ValeurAttendue = {0, 0, 2.5, -1e-3, 0};
  a.AidePotar[2] = "\u00e0 z\u00e9ro";
  a.nomC = {"F", "m", ""};
  a.nomUniteC = {"N", "kg", ""};
  a.signifC = {"force", "masse", ""};
  a.titreC = {"Dynamom\u00e8tre", "Balance", ""};
  a.OffsetC = {0.5, 0.05, 0};
  a.UnVoltC = {10, 1.02, 0};
  a.MiniAff = {-10, -1, 0};
  a.MaxiAff = {10, 1, 0};
  a.codeUniteC = 1;
  a.modeAcq = AcqSortieAna;
  a.capteurSynchro = true;
  // Saving with the comma separator makes "-0,125" appear in the bytes; the title is checked in
  // its one-byte form with CR LF.
  fixeSeparateurDecimal(',');

  const TresultatEcriture r = enregistreFichierCapteurs(chemin("sauve.CPT"));
  ASSERT_TRUE(r.ok) << r.message;
  const std::string octets = lit("sauve.CPT");
  EXPECT_NE(octets.find("[Capteurs]\r\nNombre=2\r\n"), std::string::npos);
  EXPECT_NE(octets.find("Titre=Luxm\xe8tre \x88\r\n"), std::string::npos);
  EXPECT_NE(octets.find("0V=-0,125\r\n"), std::string::npos);
  // Unit 2 has no name, so none of its keys is written.
  EXPECT_EQ(octets.find("Nom2="), std::string::npos);
  // A section is also written for recognised sensor 22, which this test never touched.
  EXPECT_NE(octets.find("[Auto22]"), std::string::npos);

  // The list and recognised sensors are rebuilt and the separator switched to '.'. Every value
  // checked below must therefore come from the file and read correctly under the other separator.
  listeCapteurs().Clear();
  recreeCapteursAuto();
  fixeSeparateurDecimal('.');
  litFichierCapteurs(TFichierIni(chemin("sauve.CPT")));
  ASSERT_EQ(listeCapteurs().Count(), 2u);
  EXPECT_EQ(listeCapteurs().Get(0)->titreC, "");  // the default sensor comes first
  const TCapteur& l = *listeCapteurs().Get(1);
  EXPECT_EQ(l.titreC, "Luxm\u00e8tre \u03bb");
  EXPECT_EQ(l.signifC, "\u00e9clairement");
  EXPECT_EQ(l.OffsetC, -0.125);
  EXPECT_EQ(l.UnVoltC, 1234.5);
  EXPECT_EQ(l.MaxiAff, 1e5);
  EXPECT_FALSE(l.LinearC);
  EXPECT_EQ(l.ExpressionC, "1000*V^2");
  EXPECT_EQ(l.numeroC, 4);
  EXPECT_EQ(l.constructeur, cCorvan);
  EXPECT_EQ(l.Genre, gGlowmetra);
  EXPECT_TRUE(l.AvecAmpliC);

  const TCapteurAuto& b = *capteurAuto(12);
  EXPECT_EQ(b.PotarActif, (std::array<bool, 5>{true, false, true, true, false}));
  EXPECT_EQ(b.ValeurPotar, (std::array<std::uint16_t, 5>{1, 0, 1024, 333, 0}));
  EXPECT_EQ(b.ValeurAttendue[3], -1e-3);
  EXPECT_EQ(b.AidePotar[2], "\u00e0 z\u00e9ro");
  EXPECT_EQ(b.titreC[1], "Balance");
  EXPECT_EQ(b.UnVoltC[1], 1.02);
  EXPECT_EQ(b.nbreUniteBis, 1);
  EXPECT_EQ(b.codeUniteC, 1);
  EXPECT_EQ(b.modeAcq, AcqSortieAna);
  EXPECT_TRUE(b.capteurSynchro);
  EXPECT_FALSE(b.EtalonnageFait);
  // Unit 1 is chosen: 16384 reads as 5 V, and 5 × 1.02 + 0.05 gives 5.15.
  EXPECT_DOUBLE_EQ(b.ValeurReal(16384), 1.02 * 5 + 0.05);
}

TEST_F(FichierCapteurs, EnregistrementRateLaisseLeFichier) {
  const std::string ancien = "[Capteurs]\r\nNombre=0\r\n";
  ecrit("vyk2.CPT", ancien);
  // A folder in place of the file: the rename fails and nothing is lost.
  fs::create_directories(chemin("dossier.CPT"));
  EXPECT_FALSE(enregistreFichierCapteurs(chemin("dossier.CPT")).ok);
  // A folder that cannot be made: under a file.
  EXPECT_FALSE(enregistreFichierCapteurs(chemin("vyk2.CPT") + "/sous/vyk2.CPT").ok);
  // Neither failed save touched the existing file.
  EXPECT_EQ(lit("vyk2.CPT"), ancien);
  EXPECT_TRUE(fs::is_directory(chemin("dossier.CPT")));
}

TEST_F(FichierCapteurs, ValeursAbsurdes) {
  // A huge count does not stop the two numbered sections present from being read, and "[x]" is not
  // taken as a sensor. Out-of-range Numero, Constructeur and Genre fall back to 0, cDin and gNone.
  // "1e999", too large for a double, leaves the slope at 1.
  charge(
      "[Capteurs]\r\nNombre=1000000000\r\n"
      "[2]\r\nTitre=deux\r\nNumero=99\r\nConstructeur=-3\r\nGenre=200\r\n1V=1e999\r\n"
      "[999999999]\r\nTitre=loin\r\n"
      "[x]\r\nTitre=autre\r\n"
      "[Auto3]\r\nValeurPotar1=70000\r\nValeurPotar2=-5\r\nmodeAcq=42\r\nCode=2\r\n"
      "Nom1=a\r\n1V1=1\r\nExpression=\r\n"
      "[Auto4]\r\nNom1=x\r\nExpression1=2*(V\r\nCode=1\r\n");
  EXPECT_EQ(titres(), (std::vector<std::string>{"deux", "loin"}));
  const TCapteur& d = *listeCapteurs().Get(0);
  EXPECT_EQ(d.numeroC, 0);
  EXPECT_EQ(d.constructeur, cDin);
  EXPECT_EQ(d.Genre, gNone);
  EXPECT_EQ(d.UnVoltC, 1);
  const TCapteurAuto& a = *capteurAuto(3);
  // Potentiometer values are held to 0 to 1024: 70000 becomes 1024 and -5 becomes 0. An unknown
  // modeAcq falls back to AcqTemps.
  EXPECT_EQ(a.ValeurPotar[1], 1024);
  EXPECT_EQ(a.ValeurPotar[2], 0);
  EXPECT_EQ(a.modeAcq, AcqTemps);
  // Code 2 names a unit the sensor lacks.
  EXPECT_EQ(a.nbreUniteBis, 1);
  EXPECT_EQ(a.codeUniteC, 0);
  // A formula that does not compile: the message, the text kept, no formula.
  const TCapteurAuto& f = *capteurAuto(4);
  EXPECT_EQ(f.expressionC[1], "2*(V");
  EXPECT_FALSE(f.avecFormule());
  // The uncompiled formula reaches the user through the view installed in SetUp, as one message
  // for the whole file.
  EXPECT_EQ(vue.messages, (std::vector<std::string>{msgErreurFormuleCapteurAuto}));
}

TEST_F(FichierCapteurs, AncienOxymetreMisAJour) {
  // An Auto20 section with a degree Celsius unit, in a file that also has another Auto section, is
  // rewritten as the oxygen meter. That gives 1.5 per volt up to 15 mg/L, with potentiometer 3
  // active at 512.
  const std::string ancien = "[Auto1]\r\nSignif=d\xe9" "clencheur\r\n[Auto20]\r\nUnite=\xb0" "C\r\n";
  charge(ancien);
  const TCapteurAuto& o = *capteurAuto(20);
  EXPECT_EQ(o.nomC[0], "cO2");
  EXPECT_EQ(o.nomUniteC[0], "mg/L");
  EXPECT_EQ(o.signifC[0], "concentration O2");
  EXPECT_EQ(o.titreC[0], "Oxym\u00e8tre 15 mg/L");
  EXPECT_TRUE(o.PotarActif[3]);
  EXPECT_EQ(o.ValeurPotar[3], 512);
  EXPECT_EQ(o.UnVoltC[0], 1.5);
  EXPECT_EQ(o.MaxiAff[0], 15);
  // Without any described sensor, the file is left as it reads.
  charge("[Auto20]\r\nUnite=\xb0" "C\r\n");
  EXPECT_EQ(capteurAuto(20)->nomUniteC[0], "\u00b0C");
  EXPECT_FALSE(capteurAuto(20)->PotarActif[3]);
}

// Saving goes to the user's file, whose folder a first save creates; reading
// takes the first of the user's, the machine's and the installed file.
TEST_F(FichierCapteurs, FichierAEnregistrerEtALire) {
  // fichierCapteursALire returns the first candidate that is an existing file. A missing user file
  // gives the machine file, an empty file still counts, a folder is skipped, and with nothing
  // found it returns an empty string.
  charge("[Capteurs]\r\nNombre=1\r\n[1]\r\nTitre=Perso\r\n");
  const std::string utilisateur = chemin("config/VYK2/vyk2.CPT");
  const std::string machine = ecrit("machine.CPT", "[Capteurs]\r\nNombre=1\r\n[1]\r\nTitre=Machine\r\n");
  const std::string installe = ecrit("installe.CPT", "");
  const std::vector<std::string> candidats{utilisateur, machine, installe};
  EXPECT_EQ(fichierCapteursALire(candidats), machine);
  EXPECT_EQ(fichierCapteursALire({chemin("absent"), installe}), installe);
  EXPECT_EQ(fichierCapteursALire({chemin("absent"), chemin("")}), "");
  fs::create_directories(chemin("dossier.CPT"));
  EXPECT_EQ(fichierCapteursALire({chemin("dossier.CPT"), installe}), installe);

  // The first save creates the config/VYK2 folders; from then on the user's file comes first.
  ASSERT_TRUE(enregistreFichierCapteurs(utilisateur).ok);
  EXPECT_EQ(fichierCapteursALire(candidats), utilisateur);
  litFichierCapteurs(TFichierIni(fichierCapteursALire(candidats)));
  EXPECT_EQ(titres(), std::vector<std::string>{"Perso"});
}

// The list installed with the program describes the recognised sensors, so
// recognition stays on with it.
TEST_F(FichierCapteurs, ListeInstallee) {
  // The installed list is read from the source tree, through the VYK2_SOURCE_DIR path.
  litFichierCapteurs(TFichierIni(VYK2_SOURCE_DIR "/data/vyk2.CPT"));
  EXPECT_TRUE(fichierDecritCapteursAuto());
  attendCapteurParDefaut(listeCapteurs());
  EXPECT_TRUE(capteurAuto(1)->capteurSynchro);
  EXPECT_EQ(capteurAuto(11)->modeAcq, AcqClavier);
  EXPECT_EQ(capteurAuto(15)->modeAcq, AcqPivane);
  const TCapteurAuto& o = *capteurAuto(20);
  EXPECT_EQ(o.titreC[0], "Oxym\u00e8tre 15 mg/L");
  EXPECT_TRUE(o.PotarActif[3]);
  EXPECT_EQ(o.ValeurPotar[3], 512);
  EXPECT_EQ(o.nbreUniteBis, 1);
  EXPECT_EQ(o.MaxiAff[1], 15);
}

}  // namespace

// A save goes over the file as it was: sections this program does not
// write stay, the sections it writes carry no stale key.
TEST_F(FichierCapteurs, EnregistrementGardeLesAutresSections) {
  // The count is 2, so section 3 lies beyond it.
  charge("[Capteurs]\r\nNombre=2\r\n[1]\r\nTitre=A\r\n[2]\r\nTitre=B\r\n[3]\r\nTitre=Ancien\r\n"
         "[Reglages d'un autre programme]\r\nCle=valeur\r\n"
         "[Auto5]\r\nNom=P\r\nSignif=pression\r\nNom1=Q\r\n1V1=2\r\n");
  ASSERT_EQ(capteurAuto(5)->nbreUniteBis, 1);
  capteurAuto(5)->nomC[1].clear();  // unit 1 removed in the dialog
  listeCapteurs().Delete(1);
  // Unit 1 was unnamed and the second sensor deleted before saving. The write keeps sections it
  // does not produce, among them [3] and the other program's section, and drops Nom1.
  ASSERT_TRUE(enregistreFichierCapteurs(chemin("vyk2.CPT")).ok);
  const std::string texte = lit("vyk2.CPT");
  EXPECT_NE(texte.find("[Reglages d'un autre programme]\r\nCle=valeur\r\n"), std::string::npos);
  EXPECT_NE(texte.find("[3]\r\nTitre=Ancien"), std::string::npos);
  EXPECT_EQ(texte.find("Nom1="), std::string::npos);
  charge(texte);
  // Only "A" comes back, because the saved count is now 1 and the kept [3] lies beyond it.
  EXPECT_EQ(titres(), std::vector<std::string>{"A"});
  EXPECT_EQ(capteurAuto(5)->nbreUniteBis, 0);
  EXPECT_EQ(capteurAuto(5)->signifC[0], "pression");
}
