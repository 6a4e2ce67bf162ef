// The sections-and-keys file, on real files in a temporary folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/fichiers/fichier_ini.h"
#include "core/numbers/nombres.h"
#include "commun/separateur.h"

namespace fs = std::filesystem;

namespace {

// Makes a folder in the system temporary directory, named from the process id and a counter, so
// folders of several tests and of processes running in parallel never share a name.
class DossierTemporaire {
 public:
  DossierTemporaire() {
    static int n = 0;
    Fchemin = fs::temp_directory_path() /
              ("vyk2-ini-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::create_directories(Fchemin);
  }
  ~DossierTemporaire() {
    std::error_code ec;
    // The error_code overload is used so that a failed cleanup in the destructor does not throw.
    fs::remove_all(Fchemin, ec);
  }
  // Copying is refused: two copies would each remove the same folder.
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  std::string fichier(const std::string& nom) const { return (Fchemin / nom).string(); }
  // Binary mode writes the bytes exactly, so CR LF and the code page bytes reach the file
  // untranslated.
  void ecrit(const std::string& nom, const std::string& octets) const {
    std::ofstream(fichier(nom), std::ios::binary) << octets;
  }
  std::string lit(const std::string& nom) const {
    std::ifstream f(fichier(nom), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path Fchemin;
};

// As the Windows program leaves a configuration file: CR LF, code page
// 1252, one-byte codes, a comment, blanks around "=", repeated entries.
const std::string fichierWindows =
    "; configuration\r\n"
    "orphan=ignored\r\n"
    "[Acquisition]\r\n"
    "Mode=1\r\n"
    "Duree = 0,5 \r\n"
    "Defaut=1\r\n"
    "Mode=7\r\n"
    "\r\n"
    "[Voie1]\r\n"
    "Nom=\x88\r\n"
    "Unite=\xB5m\r\n"
    "Sens=Longueur d'onde \xE9mise\r\n"
    "Expr=\x88=532 nm, 10\xA5\r\n"
    "Vide=\r\n"
    "sans egal\r\n"
    "\r\n"
    "[acquisition]\r\n"
    "Mode=9\r\n"
    "Extra=1\r\n"
    "\r\n";

TEST(FichierIni, LitUnFichierDeWindows) {
  DossierTemporaire d;
  d.ecrit("cfg.VY2", fichierWindows);
  const TFichierIni ini(d.fichier("cfg.VY2"));
  // Mode is written three times under [Acquisition]; only the first, 1, is read, and a key name in
  // any case finds it.
  EXPECT_EQ(ini.ReadInteger("Acquisition", "Mode", 0), 1);  // first occurrence wins
  EXPECT_EQ(ini.ReadInteger("ACQUISITION", "mode", 0), 1);
  // The blanks around "=" and after the value are dropped: " 0,5 " reads "0,5", and the comma
  // stays as written.
  EXPECT_EQ(ini.ReadString("acquisition", "Duree", "?"), "0,5");
  // The later "[acquisition]" is the same name in another case, so its keys are not seen; "orphan"
  // comes before any section and belongs to none.
  EXPECT_EQ(ini.ReadString("Acquisition", "Extra", "absent"), "absent");  // hidden section
  EXPECT_EQ(ini.ReadString("Acquisition", "orphan", "absent"), "absent");
  // ReadString turns the code page bytes \xE9 and \xB5 into é and the micro sign.
  EXPECT_EQ(ini.ReadString("Voie1", "Sens", ""), "Longueur d'onde émise");
  EXPECT_EQ(ini.ReadString("Voie1", "Unite", ""), "µm");
  // litChaineIni reads the same bytes differently from ReadString: \x88 gives λ, \xA5 gives ⁴, and
  // \xB5 gives the Greek letter mu instead of the micro sign.
  EXPECT_EQ(litChaineIni(ini, "Voie1", "Nom", "x"), "λ");
  EXPECT_EQ(litChaineIni(ini, "Voie1", "Expr", ""), "λ=532 nm, 10⁴");
  EXPECT_EQ(litChaineIni(ini, "Voie1", "Unite", ""), "μm");
  EXPECT_EQ(litChaineIni(ini, "Voie1", "Absente", "défaut μ"), "défaut μ");
  EXPECT_EQ(ini.ReadString("Voie1", "Vide", "x"), "");
  EXPECT_TRUE(ini.ValueExists("voie1", "VIDE"));
  // A line without "=" is not a key.
  EXPECT_FALSE(ini.ValueExists("Voie1", "sans egal"));
  EXPECT_TRUE(ini.SectionExists("VOIE1"));
  EXPECT_FALSE(ini.SectionExists("Voie2"));
  // Sections are listed in the order they first appear, and the hidden second copy is not listed.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Acquisition", "Voie1"}));
  EXPECT_EQ(ini.ReadSection("voie1"),
            (std::vector<std::string>{"Nom", "Unite", "Sens", "Expr", "Vide"}));
}

// LF, CR LF and a lone CR each end a line on reading; GetText always writes CR LF and puts an
// empty line after each section.
TEST(FichierIni, FinsDeLigneLfEtCr) {
  for (const char* fin : {"\n", "\r\n", "\r"}) {
    TFichierIni ini;
    ini.SetText(std::string("[A]") + fin + "x=1" + fin + "[B]" + fin + "y=2");
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
    EXPECT_EQ(ini.ReadInteger("B", "y", 0), 2);
    EXPECT_EQ(ini.GetText(), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n");
  }
}

// A missing file, or a folder in its place, reads as empty and every read gives back its default;
// UpdateFile returns false for a folder, for a file without a name and for a missing parent
// folder.
TEST(FichierIni, FichierAbsentOuIllisibleLuVide) {
  DossierTemporaire d;
  const TFichierIni absent(d.fichier("nulle-part.VY2"));
  EXPECT_TRUE(absent.ReadSections().empty());
  EXPECT_EQ(absent.ReadInteger("Acquisition", "Mode", 4), 4);
  EXPECT_EQ(litChaineIni(absent, "Voie1", "Nom", "EA0"), "EA0");
  fs::create_directories(d.fichier("dossier.VY2"));
  const TFichierIni dossier(d.fichier("dossier.VY2"));
  EXPECT_TRUE(dossier.ReadSections().empty());
  EXPECT_FALSE(dossier.UpdateFile());
  TFichierIni sansNom;
  sansNom.WriteInteger("A", "x", 1);
  EXPECT_FALSE(sansNom.UpdateFile());
  TFichierIni ailleurs(d.fichier("pas/de/dossier.VY2"));
  ailleurs.WriteInteger("A", "x", 1);
  EXPECT_FALSE(ailleurs.UpdateFile());
}

TEST(FichierIni, EcritCommeWindows) {
  DossierTemporaire d;
  TFichierIni ini(d.fichier("neuf.VY2"));
  ini.WriteInteger("Acquisition", "Mode", 1);
  ini.WriteBool("Acquisition", "Defaut", true);
  ini.WriteString("Voie1", "Sens", "°C é ±");
  ecritChaineIni(ini, "Voie1", "Nom", "λ=532 nm, 10⁴");
  // Writing a key that exists in another case replaces its value where it stands, takes the new
  // spelling of the key and keeps the section's first spelling, as the expected text shows.
  ini.WriteString("acquisition", "MODE", "2");  // same key, the new spelling
  ini.WriteInteger("Acquisition", "Neg", -5);
  ASSERT_TRUE(ini.UpdateFile());
  // WriteBool writes true as 1, and the text is stored in code page bytes: °, é and ± become \xB0,
  // \xE9 and \xB1.
  const std::string attendu =
      "[Acquisition]\r\nMODE=2\r\nDefaut=1\r\nNeg=-5\r\n\r\n"
      "[Voie1]\r\nSens=\xB0" "C \xE9 \xB1\r\nNom=\x88=532 nm, 10\xA5\r\n\r\n";
  EXPECT_EQ(d.lit("neuf.VY2"), attendu);

  // Read back from the file, the same values come out and GetText gives the bytes that were
  // written.
  const TFichierIni relu(d.fichier("neuf.VY2"));
  EXPECT_EQ(litChaineIni(relu, "voie1", "nom", ""), "λ=532 nm, 10⁴");
  EXPECT_EQ(relu.ReadString("Voie1", "Sens", ""), "°C é ±");
  EXPECT_EQ(relu.ReadInteger("Acquisition", "Mode", 0), 2);
  EXPECT_EQ(relu.GetText(), attendu);
}

TEST(FichierIni, UnFichierWindowsRecritAlIdentique) {
  const std::string canonique =
      "[Acquisition]\r\nMode=1\r\nDuree=0,5\r\n\r\n[Voie1]\r\nNom=\x88\r\nUnite=\xB5m\r\n\r\n";
  TFichierIni ini;
  ini.SetText(canonique);
  // A file already in the written form comes out byte for byte the same, even after its values are
  // written again unchanged.
  EXPECT_EQ(ini.GetText(), canonique);
  ini.WriteString("Acquisition", "Mode", "1");
  ecritChaineIni(ini, "Voie1", "Nom", litChaineIni(ini, "Voie1", "Nom", ""));
  EXPECT_EQ(ini.GetText(), canonique);
}

TEST(FichierIni, LaValeurResteSurSaLigne) {
  TFichierIni ini;
  // The length 14 keeps the NUL inside the string; CR, LF and NUL each become one blank, so the
  // value stays on one line.
  ini.WriteString("A", "x", std::string("deux\r\nlignes\0x", 14));
  ecritChaineIni(ini, "A", "y", "a\nb");
  ecritChaineIni(ini, "A", "z", "\u010Aa");  // low byte 0x0A
  // A character whose low byte is 0x0A becomes a blank too, so no line break can reach the file.
  EXPECT_EQ(ini.GetText(), "[A]\r\nx=deux  lignes x\r\ny=a b\r\nz= a\r\n\r\n");
}

TEST(FichierIni, UnOctetNulSeLitCommeLeBlancQueLEcritureMettrait) {
  // A damaged file: the value reads the same before and after it is
  // written again (a channel's meaning lost its end otherwise).
  TFichierIni ini;
  // The length 31 keeps the NUL; it reads as a blank, so the rest of the value is not lost.
  ini.SetText(std::string("[V1]\r\nSignif=Longueur\0d'onde\r\n", 31));
  EXPECT_EQ(ini.ReadString("V1", "Signif", ""), "Longueur d'onde");
  TFichierIni copie;
  ecritChaineIni(copie, "V1", "Signif", litChaineIni(ini, "V1", "Signif", ""));
  EXPECT_EQ(litChaineIni(copie, "V1", "Signif", ""), litChaineIni(ini, "V1", "Signif", ""));
}

TEST(FichierIni, UneValeurCoupeeApresUnBlancSeRelitDeMeme) {
  // 253 bytes, two blanks, more: the 255 kept end with the blanks.
  TFichierIni ini;
  ini.SetText("[V1]\r\nSignif=" + std::string(253, 'a') + "  Grandeur bis\r\n");
  const std::string lu = litChaineIni(ini, "V1", "Signif", "");
  // Only 255 bytes are kept, the 253 letters and the two blanks; the trailing blanks are then
  // dropped, and that value reads back the same once written.
  EXPECT_EQ(lu, std::string(253, 'a'));
  TFichierIni copie;
  ecritChaineIni(copie, "V1", "Signif", lu);
  TFichierIni relu;
  relu.SetText(copie.GetText());
  EXPECT_EQ(litChaineIni(relu, "V1", "Signif", ""), lu);
}

TEST(FichierIni, EntiersEtBooleens) {
  TFichierIni ini;
  // ReadInteger takes decimal, hex with 0x or $, and a minus before $; text, an empty value, a
  // number too large for int (99999999999) or a decimal point give the default.
  ini.SetText(
      "[N]\na=12\nb=-5\nc=0x1F\nd=$FF\ne=abc\nf=\ng=99999999999\nh=2\ni=0\nj=-$10\nk=1.5\n");
  EXPECT_EQ(ini.ReadInteger("N", "a", 7), 12);
  EXPECT_EQ(ini.ReadInteger("N", "b", 7), -5);
  EXPECT_EQ(ini.ReadInteger("N", "c", 7), 31);
  EXPECT_EQ(ini.ReadInteger("N", "d", 7), 255);
  EXPECT_EQ(ini.ReadInteger("N", "e", 7), 7);
  EXPECT_EQ(ini.ReadInteger("N", "f", 7), 7);
  EXPECT_EQ(ini.ReadInteger("N", "g", 7), 7);
  EXPECT_EQ(ini.ReadInteger("N", "j", 7), -16);
  EXPECT_EQ(ini.ReadInteger("N", "k", 7), 7);
  EXPECT_EQ(ini.ReadInteger("N", "absent", 7), 7);
  // ReadBool reads any nonzero integer as true, 0 as false, and gives back the default when the
  // value is not a number.
  EXPECT_TRUE(ini.ReadBool("N", "h", false));
  EXPECT_FALSE(ini.ReadBool("N", "i", true));
  EXPECT_TRUE(ini.ReadBool("N", "e", true));
  EXPECT_FALSE(ini.ReadBool("N", "e", false));
}

// Run once for each decimal separator by the macro below; the expected text passes through sep for
// the separator in force.
class FichierIniReels : public AvecSeparateur {};

TEST_P(FichierIniReels, SeparateurDeLUtilisateur) {
  TFichierIni ini;
  ini.WriteFloat("R", "a", 0.1);
  ini.WriteFloat("R", "b", 1e20);
  ini.WriteFloat("R", "c", 1.0 / 3.0);
  ini.WriteFloat("R", "d", -2.5e-7);
  // Reals are written with at most 15 significant digits (1/3 gives 0.333333333333333) and an
  // upper-case E with no plus sign and no leading zeros.
  EXPECT_EQ(ini.GetText(), sep("[R]\r\na=0.1\r\nb=1E20\r\nc=0.333333333333333\r\nd=-2.5E-7\r\n\r\n"));
  EXPECT_EQ(ini.ReadFloat("R", "a", 0), 0.1);
  EXPECT_EQ(ini.ReadFloat("R", "d", 0), -2.5e-7);

  ini.SetText("[R]\npoint=0.5\nvirgule=0,5\nexp=1E-5\nvide=\nmot=abc\nk=4.7k\n");
  EXPECT_EQ(ini.ReadFloat("R", "point", 9), 0.5);
  // Both point and comma are read whatever the separator; a multiplier such as "4.7k" is refused
  // and gives the default.
  EXPECT_EQ(ini.ReadFloat("R", "virgule", 9), 0.5);
  EXPECT_EQ(ini.ReadFloat("R", "exp", 9), 1e-5);
  EXPECT_EQ(ini.ReadFloat("R", "vide", 9), 9);
  EXPECT_EQ(ini.ReadFloat("R", "mot", 9), 9);
  EXPECT_EQ(ini.ReadFloat("R", "k", 9), 9);
  EXPECT_EQ(ini.ReadFloat("R", "absent", 9), 9);
}

VYK2_SOUS_LES_DEUX_SEPARATEURS(FichierIniReels);

TEST(FichierIni, EffaceSectionsEtCles) {
  TFichierIni ini;
  ini.SetText("[A]\nx=1\nX=2\ny=3\n[B]\nz=1\n[a]\nx=4\n");
  // Keys are matched in any case, so both x and X go; the later [a] copy is only erased with the
  // section.
  ini.DeleteKey("a", "X");
  EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"y"}));
  ini.EraseSection("A");
  EXPECT_FALSE(ini.SectionExists("a"));  // no older copy comes back
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"B"}));
  // Deleting an absent key or section changes nothing.
  ini.DeleteKey("absente", "x");
  ini.EraseSection("absente");
  EXPECT_EQ(ini.GetText(), "[B]\r\nz=1\r\n\r\n");
  ini.Clear();
  EXPECT_EQ(ini.GetText(), "");
  EXPECT_FALSE(ini.SectionExists("B"));
}

// Found by name in any case, the first of a name winning, also after
// sections are erased and added again.
TEST(FichierIni, SectionsRetrouveesApresEffacementsEtAjouts) {
  TFichierIni ini;
  ini.SetText("[S1]\nx=1\n[s2]\nx=2\n[S1]\nx=3\n[S3]\nx=4\n[s3]\nx=5\n");
  EXPECT_EQ(ini.ReadInteger("s1", "x", 0), 1);
  EXPECT_EQ(ini.ReadInteger("S3", "x", 0), 4);
  // Each name in the list erases every copy of that section in any case; a name that is absent is
  // passed over.
  ini.EraseSections({"S1", "absente", "S3"});
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"s2"});
  EXPECT_EQ(ini.ReadInteger("S2", "x", 0), 2);
  // A section written after it was erased is new and goes at the end, with the spelling of its
  // first write; "s1" then writes into it.
  ini.WriteInteger("S1", "x", 6);
  ini.WriteInteger("s1", "y", 7);
  ini.WriteInteger("S4", "x", 8);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"s2", "S1", "S4"}));
  EXPECT_EQ(ini.ReadInteger("S1", "y", 0), 7);
  EXPECT_EQ(ini.ReadInteger("s4", "x", 0), 8);
  // A copy finds sections by name just as the original does.
  const TFichierIni copie = ini;
  EXPECT_EQ(copie.ReadInteger("s1", "x", 0), 6);
  EXPECT_EQ(copie.GetText(), ini.GetText());
}

TEST(FichierIni, FichierEnregistreEnUtf8) {
  TFichierIni ini;
  // With the UTF-8 mark the text is read as UTF-8; ReadRawString gives the code page bytes, and a
  // character the code page lacks reads as "?".
  ini.SetText("\xEF\xBB\xBF[Voie1]\nSens=émise\nNom=中\n");
  EXPECT_EQ(ini.ReadString("Voie1", "Sens", ""), "émise");
  EXPECT_EQ(ini.ReadRawString("Voie1", "Sens", ""), "\xE9mise");
  EXPECT_EQ(ini.ReadString("Voie1", "Nom", ""), "?");
}

// An editor that saves in UTF-8 writes no mark: valid UTF-8 with a letter
// past ASCII is UTF-8; an accent alone, as the code page has it, is not.
TEST(FichierIni, Utf8SansMarqueOuCodePage) {
  struct Cas { const char* octets; const char* signif; const char* brut; };
  const Cas cas[] = {
      {"[V1]\r\nSignif=Temp\xC3\xA9rature\r\n", "Température", "Temp\xE9rature"},
      {"[V1]\r\nSignif=Temp\xE9rature\r\n", "Température", "Temp\xE9rature"},
      {"[V1]\r\nSignif=\xC5\x92 \xE2\x82\xAC\r\n", "Œ €", "\x8C \x80"},
      {"[V1]\r\nSignif=Temperature\r\n", "Temperature", "Temperature"},
      // One byte of the code page among UTF-8 sequences: the whole file is
      // the code page's.
      {"[V1]\r\nSignif=\xC3\xA9t\xE9\r\n", "Ã©té", "\xC3\xA9t\xE9"},
  };
  // Each case is read as one whole file, and the value is written back in code page bytes
  // whichever way it was read.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.octets);
    TFichierIni ini;
    ini.SetText(c.octets);
    EXPECT_EQ(ini.ReadString("V1", "Signif", ""), c.signif);
    EXPECT_EQ(ini.ReadRawString("V1", "Signif", ""), c.brut);
    // Written back in the code page, as the peers read it.
    EXPECT_EQ(ini.GetText(), std::string("[V1]\r\nSignif=") + c.brut + "\r\n\r\n");
  }
}

TEST(FichierIni, NomsAccentuesSansCasse) {
  TFichierIni ini;
  // Case folding covers accented letters: É and é match.
  ini.WriteString("Étalon", "Clé", "1");
  EXPECT_EQ(ini.ReadString("ÉTALON", "CLÉ", ""), "1");
  EXPECT_EQ(ini.ReadString("étalon", "clé", ""), "1");
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Étalon"});
}

TEST(FichierIni, RenommeEtRecharge) {
  DossierTemporaire d;
  d.ecrit("a.CPT", "[C]\nx=1\n");
  d.ecrit("b.CPT", "[C]\nx=2\n");
  TFichierIni ini(d.fichier("a.CPT"));
  // With false, only the name changes and the content already read stays; with true, the content
  // is read again from the new file.
  ini.Rename(d.fichier("b.CPT"), false);
  EXPECT_EQ(ini.ReadInteger("C", "x", 0), 1);
  EXPECT_EQ(ini.FileName(), d.fichier("b.CPT"));
  ini.Rename(d.fichier("b.CPT"), true);
  EXPECT_EQ(ini.ReadInteger("C", "x", 0), 2);
}

}  // namespace

namespace {

// Local time of day, whatever the machine's time zone.
TDateHeure locale(int annee, int mois, int jour, int h, int m, int s) {
  std::tm tm{};
  tm.tm_year = annee - 1900;
  tm.tm_mon = mois - 1;
  tm.tm_mday = jour;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  // With -1, mktime works out daylight saving itself, so the hour given is local time all through
  // the year.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

TEST(FichierIniDates, CommeLesEcritWindows) {
  TFichierIni ini;
  // The 250 milliseconds are dropped when written: dates are written day/month/year with seconds,
  // and midnight as the date alone.
  ini.WriteDateTime("Balayage", "DebutAcq", locale(2026, 12, 9, 16, 5, 3) + std::chrono::milliseconds(250));
  ini.WriteDateTime("Balayage", "Minuit", locale(2026, 1, 2, 0, 0, 0));
  EXPECT_EQ(ini.GetText(), "[Balayage]\r\nDebutAcq=09/12/2026 16:05:03\r\nMinuit=02/01/2026\r\n\r\n");
  EXPECT_EQ(ini.ReadDateTime("balayage", "debutacq", {}), locale(2026, 12, 9, 16, 5, 3));
  EXPECT_EQ(ini.ReadDateTime("Balayage", "Minuit", {}), locale(2026, 1, 2, 0, 0, 0));
}

TEST(FichierIniDates, Lecture) {
  struct Cas {
    const char* texte;
    bool lisible;
    TDateHeure attendu;
  };
  // Every unreadable text must give this value back.
  const TDateHeure defaut = locale(2000, 1, 1, 12, 0, 0);
  const std::vector<Cas> cas = {
      {"9/12/2026 16:05", true, locale(2026, 12, 9, 16, 5, 0)},
      {"09.12.2026 16:05:03", true, locale(2026, 12, 9, 16, 5, 3)},
      {"2026-12-09 16:05:03", true, locale(2026, 12, 9, 16, 5, 3)},
      {"29/02/2024", true, locale(2024, 2, 29, 0, 0, 0)},
      {"09/12/26", true, locale(2026, 12, 9, 0, 0, 0)},
      {"29/02/2025", false, {}},
      {"31/04/2026", false, {}},
      {"09/13/2026", false, {}},
      {"09/12/2026 24:00", false, {}},
      {"09/12/2026 16", false, {}},
      {"09/12-2026", false, {}},
      {"hier", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cas) {
    TFichierIni ini;
    ini.WriteString("B", "d", c.texte);
    // Readable texts use /, . or - between date parts, optional seconds and a year of two digits;
    // a day the month lacks, hour 24, an hour without minutes or mixed separators give the
    // default.
    EXPECT_EQ(ini.ReadDateTime("B", "d", defaut), c.lisible ? c.attendu : defaut) << c.texte;
  }
}

}  // namespace
