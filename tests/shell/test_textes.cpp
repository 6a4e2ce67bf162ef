/*
 * Covers the shell's pure text and startup helpers: the window caption, the two halves of a '|'
 * hint, the caption font size, the connected-interface line, rebuilding the command-line file,
 * forcing the extension, and choosing the startup configuration files.
 */
#include <gtest/gtest.h>

#include "core/shell/demarrage.h"
#include "core/shell/textes.h"

namespace {

// An empty hint gives the product title, naming PUX II when the flag is true and VYK II otherwise.
// A non-empty hint is used as it stands.
TEST(Legende, IndiceOuTitreDuProduit) {
  EXPECT_EQ(legendeFenetre("", false), "Acquisition par Brixo VYK II pour Tavelmor");
  EXPECT_EQ(legendeFenetre("", true), "Acquisition par Brixo PUX II pour Tavelmor");
  EXPECT_EQ(legendeFenetre("Recherche Brixo VYK II sur Comi", true),
            "Recherche Brixo VYK II sur Comi");
}

// The short part is the text before '|' and the long part the text after it. Without '|', both are
// the whole text. A '|' at the end gives an empty long part.
TEST(Legende, PartiesDeLIndice) {
  EXPECT_EQ(indiceCourt("Test VYK II|Recherche Brixo VYK II sur Comi"), "Test VYK II");
  EXPECT_EQ(indiceLong("Test VYK II|Recherche Brixo VYK II sur Comi"),
            "Recherche Brixo VYK II sur Comi");
  EXPECT_EQ(indiceCourt("Aide"), "Aide");
  EXPECT_EQ(indiceLong("Aide"), "Aide");
  EXPECT_EQ(indiceLong("court|"), "");
}

// The font size steps at 28: a title bar under 28 gives 8, and 28 or more gives 10.
TEST(Legende, TaillePoliceSelonBarreDeTitre) {
  EXPECT_EQ(taillePolice(0), 8);
  EXPECT_EQ(taillePolice(27), 8);
  EXPECT_EQ(taillePolice(28), 10);
}

// With the flag false, the interface's name is followed by " sur COM" and the port. With it true,
// the second text stands alone, and the third text and port go unused.
TEST(Legende, InterfaceConnectee) {
  EXPECT_EQ(ligneInterfaceConnectee(false, "", "BRIXO VYK2 V1.29", 7), "BRIXO VYK2 V1.29 sur COM7");
  EXPECT_EQ(ligneInterfaceConnectee(true, "PUX2 V1.06", "x", 7), "PUX2 V1.06");
}

// Words are joined by exactly one space, so a path split at its space comes back whole. No words
// give an empty name.
TEST(Demarrage, ArgumentsJointsParUnBlanc) {
  EXPECT_EQ(fichierLigneCommande({}), "");
  EXPECT_EQ(fichierLigneCommande({"/home/prof/mes", "manips/pendule.vy2"}),
            "/home/prof/mes manips/pendule.vy2");
  // An empty word counts as one wherever it stands, the first one too.
  EXPECT_EQ(fichierLigneCommande({"a", "", "b"}), "a  b");
  EXPECT_EQ(fichierLigneCommande({"", "tp.vy2"}), " tp.vy2");
}

// An extension matching ".VY2" in any case is kept. Any other extension is replaced, but only the
// last one of the file name, and a dot in a folder is ignored. A name with no extension gets
// ".VY2" appended; ".vy20" does not match.
TEST(Demarrage, ExtensionForcee) {
  struct Cas { const char* nom; const char* attendu; };
  const Cas cas[] = {
      {"/a/b/vyk2", "/a/b/vyk2.VY2"},
      {"/a/b/pendule.vy2", "/a/b/pendule.vy2"},
      {"/a/b/pendule.Vy2", "/a/b/pendule.Vy2"},
      {"/a/b/pendule.vy20", "/a/b/pendule.VY2"},
      {"/a/b/x.txt", "/a/b/x.VY2"},
      {"/a.d/b/vyk2", "/a.d/b/vyk2.VY2"},
      {"/a/b/archive.tar.gz", "/a/b/archive.tar.VY2"},
      {"nom", "nom.VY2"},
  };
  for (const auto& c : cas) EXPECT_EQ(forceExtension(c.nom, ".VY2"), c.attendu) << c.nom;
}

// Existence check handed to the startup choice: only this one path is reported present.
bool existeSeulement(const std::string& chemin) { return chemin == "/m/mes manips/pendule.vy2"; }

// The fallback is always the install path with ".VY2" forced on. The command-line flag is set only
// when that file exists.
TEST(Demarrage, ChoixDesFichiersDeConfiguration) {
  // An existing command-line file is read first.
  auto c = choixConfigDemarrage("/m/mes manips/pendule.vy2", "/cfg/Tavelmor/", "/opt/vyk2/vyk2",
                                existeSeulement);
  EXPECT_TRUE(c.ligneCommande);
  EXPECT_EQ(c.premier, "/m/mes manips/pendule.vy2");
  EXPECT_EQ(c.secours, "/opt/vyk2/vyk2.VY2");
  // A missing one falls back to the personal file.
  c = choixConfigDemarrage("/m/absent.vy2", "/cfg/Tavelmor/", "/opt/vyk2/vyk2", existeSeulement);
  EXPECT_FALSE(c.ligneCommande);
  EXPECT_EQ(c.premier, "/cfg/Tavelmor/vyk2.VY2");
  c = choixConfigDemarrage("", "/cfg/Tavelmor/", "/opt/vyk2/vyk2", existeSeulement);
  EXPECT_FALSE(c.ligneCommande);
  EXPECT_EQ(c.premier, "/cfg/Tavelmor/vyk2.VY2");
}

}  // namespace
