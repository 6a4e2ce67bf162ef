// The loader against real shared objects built beside this test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/pux/bibliotheque_pux.h"

namespace fs = std::filesystem;

namespace {

// Sets the library-path variable for one scope, or removes it when given nullptr so the search
// moves on to the next place; the destructor unsets it whatever it held before, so each scope ends
// with the variable absent.
struct Variable {
  explicit Variable(const char* valeur) {
    if (valeur) setenv(variableBibliothequePux, valeur, 1);
    else unsetenv(variableBibliothequePux);
  }
  ~Variable() { unsetenv(variableBibliothequePux); }
};

// Makes a fresh folder under the system temp directory named from the test and the process id,
// e.g. vyk2-pux-recherche-1234, so parallel runs stay apart; remove_all first clears anything left
// by an earlier run with the same id.
fs::path dossierTemporaire(const char* nom) {
  const fs::path d = fs::temp_directory_path() / (std::string("vyk2-pux-") + nom + "-" +
                                                  std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

}  // namespace

TEST(BibliothequePux, CompleteLieLesTreizePointsEtLesAppelle) {
  ChargementPux r;
  auto b = TbibliothequePux::charge(PUX_COMPLETE, r);
  ASSERT_NE(b, nullptr) << r.message;
  EXPECT_EQ(r.etat, ChargementPux::Etat::chargee);
  EXPECT_TRUE(r.message.empty());
  const TpointsEntreePux& p = b->points();
  // The bound pointers reach the library's own code.
  const std::uint32_t h = p.SetPortOpen(u"BrixoPUX2-0");
  char texte[256] = {};
  p.GetVersion(h, texte);
  EXPECT_STREQ(texte, "FAUSSE PUX2");
  EXPECT_EQ(p.GetLenH8(), 42);
  EXPECT_EQ(p.IsRunTHREAD(), 1);
  // These entry points give back nothing observable, so only their binding to a non-null address
  // is checked.
  for (const void* f : {(const void*)p.SetPortClose, (const void*)p.LanceTHREAD,
                        (const void*)p.StopTHREAD, (const void*)p.EmptyBuffer, (const void*)p.SendH8,
                        (const void*)p.GetH8, (const void*)p.LanceGenerateur,
                        (const void*)p.StopGenerateur, (const void*)p.ChangeVitesse})
    EXPECT_NE(f, nullptr);
  // The versioned file behind the link gives the library's version.
  EXPECT_EQ(b->versionFichier(), "2.0.1");
}

// PUX_INCOMPLETE is expected to lack _GetLenH8, the point the fake library drops under SANS_POINT;
// the loader must refuse it as a whole and name both the missing point and the file.
TEST(BibliothequePux, UnPointManquantRefuseLaBibliothequeEnLeNommant) {
  ChargementPux r;
  auto b = TbibliothequePux::charge(PUX_INCOMPLETE, r);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(r.etat, ChargementPux::Etat::incomplete);
  EXPECT_NE(r.message.find("incomplète"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("« _GetLenH8 »"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find(PUX_INCOMPLETE), std::string::npos) << r.message;
}

TEST(BibliothequePux, AbsenteOuIllisibleNeFaitQueLeDire) {
  const fs::path d = dossierTemporaire("illisible");
  const fs::path faux = d / "libpuxcommx.so";
  std::ofstream(faux) << "ceci n'est pas une bibliothèque";
  const fs::path vide = d / "vide.so";
  // A brace-initialised temporary stream creates an empty file and closes it at once; with the
  // text file and the folder itself this gives three paths that exist but cannot load, each
  // expected as illisible, unlike the missing path, which is absente.
  std::ofstream{vide};

  struct Cas {
    std::string chemin;
    ChargementPux::Etat etat;
    const char* mot;
  };
  for (const Cas& c : {Cas{(d / "absente.so").string(), ChargementPux::Etat::absente, "introuvable"},
                       Cas{faux.string(), ChargementPux::Etat::illisible, "illisible"},
                       Cas{vide.string(), ChargementPux::Etat::illisible, "illisible"},
                       Cas{d.string(), ChargementPux::Etat::illisible, "illisible"}}) {
    ChargementPux r;
    EXPECT_EQ(TbibliothequePux::charge(c.chemin, r), nullptr) << c.chemin;
    EXPECT_EQ(r.etat, c.etat) << c.chemin;
    EXPECT_NE(r.message.find(c.mot), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.chemin), std::string::npos) << r.message;
  }
  fs::remove_all(d);
}

TEST(BibliothequePux, LaVariableLeDossierDuProgrammePuisLeSysteme) {
  const fs::path d = dossierTemporaire("recherche");
  {
    // Nothing anywhere: quietly absent, the VYK II alone is looked for.
    Variable v(nullptr);
    ChargementPux r;
    // With the variable unset and no file in the folder, absence is only a state with an empty
    // message, so the caller has nothing to show.
    EXPECT_EQ(chargeBibliothequePux(d.string(), r), nullptr);
    EXPECT_EQ(r.etat, ChargementPux::Etat::absente);
    EXPECT_TRUE(r.message.empty());
  }
  // Copying under nomBibliothequePux puts the complete library where the program-folder search
  // looks.
  fs::copy_file(PUX_COMPLETE, d / nomBibliothequePux);
  {
    Variable v(nullptr);
    ChargementPux r;
    auto b = chargeBibliothequePux(d.string(), r);
    ASSERT_NE(b, nullptr) << r.message;
    EXPECT_EQ(fs::path(b->chemin()).parent_path(), d);
  }
  {
    // The variable wins over the program's folder, even when it names nothing.
    Variable v((d / "ailleurs.so").c_str());
    ChargementPux r;
    EXPECT_EQ(chargeBibliothequePux(d.string(), r), nullptr);
    EXPECT_EQ(r.etat, ChargementPux::Etat::absente);
    EXPECT_NE(r.message.find("ailleurs.so"), std::string::npos);
  }
  {
    // The variable still decides: it names the incomplete library, so the complete copy in d is
    // not tried and the state is incomplete.
    Variable v(PUX_INCOMPLETE);
    ChargementPux r;
    EXPECT_EQ(chargeBibliothequePux(d.string(), r), nullptr);
    EXPECT_EQ(r.etat, ChargementPux::Etat::incomplete);
  }
  fs::remove_all(d);
}
