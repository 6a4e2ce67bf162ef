// The commands other programs send: how a line is cut, which file a load
// reads, and the dispatch to the configuration hooks of the shell's logic
// (fakes here: the configuration files' reader and writer are their own).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/numbers/nombres.h"
#include "core/base/services_bureau.h"
#include "core/link/liaison.h"
#include "core/shell/logique_fenetre.h"
#include "core/shell/serveur_commandes.h"
#include "shell/vue_enregistree.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"

namespace {

TEST(AnalyseCommande, LineCutIntoWordAndArgument) {
  struct Cas {
    const char* texte;
    bool uneLigne;
    const char* mot;
    const char* argument;
  };
  const Cas cas[] = {
      {"FILE|LOAD(/a/b.vy2)", true, "FILE|LOAD", "/a/b.vy2"},
      {"FILE|LOAD(/a/b.vy2)\r\n", true, "FILE|LOAD", "/a/b.vy2"},
      {"FILE|LOAD(/a/b.vy2)\n", true, "FILE|LOAD", "/a/b.vy2"},
      {"FOCUS", true, "FOCUS", ""},
      {"FILE|LOAD(/a/b", true, "FILE|LOAD", ""},           // no ")"
      {"FILE|LOAD)x(", true, "FILE|LOAD)x", ""},          // ")" before "("
      {"FILE|LOAD()", true, "FILE|LOAD", ""},
      {"FILE|LOAD(/TP (2)/manip (copie).vy2)", true, "FILE|LOAD", "/TP (2)/manip (copie).vy2"},
      {"FILE|LOAD(a)\nFOCUS", false, "", ""},
      {"FILE|LOAD(a)\r\nFOCUS\r\n", false, "", ""},
      {"FILE|LOAD(a)\rFOCUS", false, "", ""},
      {"FILE|LOAD(a)\n\n", false, "", ""},
      {"", false, "", ""},
  };
  for (const Cas& c : cas) {
    const auto r = analyseCommande(c.texte);
    ASSERT_EQ(r.has_value(), c.uneLigne) << c.texte;
    if (!r) continue;
    EXPECT_EQ(r->mot, c.mot) << c.texte;
    EXPECT_EQ(r->argument, c.argument) << c.texte;
  }
}

class ServeurCommandes : public ::testing::Test {
 protected:
  ServeurCommandes() : port(horloge), liaison(port, horloge, vue), logique(vue, liaison), serveur(logique) {
    vue.logique = &logique;
    dossier = std::filesystem::temp_directory_path() /
              ("vyk2-serveur-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dossier);
    // Fakes in place of the configuration files' reader and writer.
    logique.LitConfig = [this](const std::string& nom) {
      lectures.push_back(nom);
      logique.config.nomFichierConfig = nom;
      return std::string();
    };
    logique.EcritConfig = [this](const std::string& nom) {
      ecritures.push_back(nom);
      return std::string();
    };
    logique.AfficheReglage = [this] { ++affichages; };
    serveur.prendFocus = [this] { ++focus; };
  }
  ~ServeurCommandes() override { std::filesystem::remove_all(dossier); }
  std::string fichier(const std::string& nom) {
    const std::string p = (dossier / nom).string();
    std::ofstream(p) << "[Acquisition]\n";
    return p;
  }

  sim::HorlogeSimulee horloge;
  sim::PortEmule port;
  VueEnregistree vue;
  TLiaison liaison;
  TLogiqueFenetre logique;
  TServeurDDE serveur;
  std::filesystem::path dossier;
  std::vector<std::string> lectures, ecritures;
  int affichages = 0, focus = 0;
};

TEST_F(ServeurCommandes, LoadWithoutExtensionReadsTheVY2FileAndRefreshes) {
  const std::string f = fichier("manip.VY2");
  serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + (dossier / "manip").string() + ")");
  ASSERT_EQ(lectures, std::vector<std::string>{f});
  EXPECT_EQ(affichages, 1);
  // The same file again, now the current configuration: nothing.
  serveur.ServeurDDEExecuteMacro("config|load(" + f + ")");
  EXPECT_EQ(lectures.size(), 1u);
  EXPECT_EQ(affichages, 1);
}

// A file opened from the file manager while the program runs comes through
// a second start: the user asked for it, so it is read again even when it
// is the configuration in use (the bus's command leaves it alone).
TEST_F(ServeurCommandes, ASecondStartReadsTheCurrentFileAgain) {
  const std::string f = fichier("manip.VY2");
  serveur.commandeSecondLancement("FILE|LOAD(" + f + ")");
  serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + f + ")");
  serveur.commandeSecondLancement("FILE|LOAD(" + f + ")");
  EXPECT_EQ(lectures, (std::vector<std::string>{f, f}));
  EXPECT_EQ(affichages, 2);
}

// A load stops the acquisition before the file is read and resumes it
// after, whatever became of the file; only a file read is applied.
TEST_F(ServeurCommandes, ALoadIsBracketedBySuspension) {
  const std::string f = fichier("manip.VY2");
  const std::string g = fichier("autre.VY2");
  std::vector<std::string> etapes;
  logique.debutLecture = [&] { etapes.push_back("debut"); };
  logique.finLecture = [&] { etapes.push_back("fin"); };
  logique.AfficheReglage = [&] { etapes.push_back("affiche"); };
  logique.LitConfig = [&](const std::string& nom) -> std::string {
    etapes.push_back("lit");
    if (nom == g) throw std::runtime_error("illisible");
    return "pas une configuration";
  };
  // Refused or failing, the caller is told and the bracket is closed.
  TreponseServeur r = serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + f + ")");
  EXPECT_EQ(etapes, (std::vector<std::string>{"debut", "lit", "fin"}));
  EXPECT_EQ(r.issue, TreponseServeur::Issue::refusee);
  EXPECT_EQ(r.message, "pas une configuration");
  etapes.clear();
  r = serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + g + ")");
  EXPECT_EQ(etapes, (std::vector<std::string>{"debut", "lit", "fin"}));
  EXPECT_EQ(r.issue, TreponseServeur::Issue::refusee);
  EXPECT_NE(r.message.find("illisible"), std::string::npos);
  etapes.clear();
  logique.LitConfig = [&](const std::string&) {
    etapes.push_back("lit");
    return std::string();
  };
  r = serveur.ServeurDDEExecuteMacro("CONFIG|LOAD(" + f + ")");
  EXPECT_EQ(etapes, (std::vector<std::string>{"debut", "lit", "affiche", "fin"}));
  EXPECT_EQ(r.issue, TreponseServeur::Issue::faite);
}

TEST_F(ServeurCommandes, LowerCaseExtensionFoundOnACaseSensitiveDisk) {
  // The file manager opens "essai.vy2"; "essai.VY2" would miss it here.
  const std::string f = fichier("essai.vy2");
  const std::string g = fichier("essai.VY2");
  serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + f + ")");
  EXPECT_EQ(lectures, std::vector<std::string>{f});
  // Another extension, or none: ".VY2" first, then another case.
  serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + (dossier / "essai.txt").string() + ")");
  ASSERT_EQ(lectures.size(), 2u);
  EXPECT_EQ(lectures[1], g);
  std::filesystem::remove(g);
  const std::string h = fichier("autre.Vy2");
  serveur.ServeurDDEExecuteMacro("CONFIG|LOAD(" + (dossier / "autre").string() + ")");
  ASSERT_EQ(lectures.size(), 3u);
  EXPECT_EQ(lectures[2], h);
}

TEST_F(ServeurCommandes, PathWithParenthesesArrivesWhole) {
  std::filesystem::create_directories(dossier / "TP (2)");
  const std::string f = fichier("TP (2)/manip (copie).VY2");
  serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + f + ")");
  EXPECT_EQ(lectures, std::vector<std::string>{f});
}

TEST_F(ServeurCommandes, SaveWritesToThePathAsGiven) {
  const std::string f = (dossier / "sortie.txt").string();
  serveur.ServeurDDEExecuteMacro("CONFIG|SAVE(" + f + ")");
  serveur.ServeurDDEExecuteMacro("File|Save(" + f + ".vy2)\r\n");
  EXPECT_EQ(ecritures, (std::vector<std::string>{f, f + ".vy2"}));
  EXPECT_TRUE(lectures.empty());
}

TEST_F(ServeurCommandes, FocusAndGetDataTakeTheFocus) {
  serveur.ServeurDDEExecuteMacro("FOCUS");
  serveur.ServeurDDEExecuteMacro("getdata");
  serveur.ServeurDDEExecuteMacro("GetData(x)");
  EXPECT_EQ(focus, 3);
  EXPECT_TRUE(lectures.empty());
  EXPECT_TRUE(ecritures.empty());
}

TEST_F(ServeurCommandes, WhatIsNotACommandDoesNothing) {
  const std::string f = fichier("manip.VY2");
  std::filesystem::create_directories(dossier / "dossier.VY2");
  const std::string cas[] = {
      "FILE|LOAD(" + f + ")\nFOCUS",              // two lines
      "FILE|LOAD(" + f + ")\r\n\r\n",             // an empty second line
      "FILE|LOAD",                                // no argument
      "FILE|LOAD(" + f,                           // no ")"
      " FILE|LOAD(" + f + ")",                    // not the word
      "FILE|OPEN(" + f + ")",                     // not in the table
      "FILE|LOAD(" + (dossier / "absent").string() + ")",
      "FILE|LOAD(" + (dossier / "dossier").string() + ")",  // a folder
      "CONFIG|SAVE()",
      "FOCUS\nFOCUS",
      std::string("FILE|LOAD(\0)", 12),
  };
  for (const std::string& c : cas) serveur.ServeurDDEExecuteMacro(c);
  EXPECT_TRUE(lectures.empty());
  EXPECT_TRUE(ecritures.empty());
  EXPECT_EQ(affichages, 0);
  EXPECT_EQ(focus, 0);
}

TEST_F(ServeurCommandes, FailuresAreSwallowed) {
  const std::string f = fichier("manip.VY2");
  logique.LitConfig = [](const std::string&) -> std::string { throw std::runtime_error("illisible"); };
  logique.EcritConfig = [](const std::string&) -> std::string { throw std::runtime_error("disque plein"); };
  EXPECT_NO_THROW(serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + f + ")"));
  EXPECT_NO_THROW(serveur.ServeurDDEExecuteMacro("FILE|SAVE(" + f + ")"));
  // Until the configuration files are wired in, a load or save is nothing.
  logique.LitConfig = nullptr;
  logique.EcritConfig = nullptr;
  EXPECT_NO_THROW(serveur.ServeurDDEExecuteMacro("FILE|LOAD(" + f + ")"));
  EXPECT_NO_THROW(serveur.ServeurDDEExecuteMacro("FILE|SAVE(" + f + ")"));
  EXPECT_EQ(affichages, 0);
}

// What comes back to the caller: done, not done with the reason, or done
// with what the program said meanwhile (a box it would have shown).
TEST_F(ServeurCommandes, TheAnswerTellsWhatWasDone) {
  using Issue = TreponseServeur::Issue;
  const std::string f = fichier("manip.VY2");
  const std::string g = fichier("autre.VY2");
  struct Cas {
    std::string commande;
    std::function<std::string(const std::string&)> lit;
    std::function<std::string(const std::string&)> ecrit;
    Issue issue;
    const char* message;
  };
  const auto litOk = [this](const std::string& nom) {
    logique.config.nomFichierConfig = nom;
    return std::string();
  };
  const Cas cas[] = {
      {"FOCUS", litOk, nullptr, Issue::faite, ""},
      {"FOCUS\nFOCUS", litOk, nullptr, Issue::faite, ""},
      {"FILE|LOAD(" + f + ")", litOk, nullptr, Issue::faite, ""},
      // Already the current one: not read again, and the caller is told.
      {"FILE|LOAD(" + f + ")", litOk, nullptr, Issue::faite, "manip.VY2 d\u00e9j\u00e0 charg\u00e9e"},
      {"FILE|LOAD(" + (dossier / "absent").string() + ")", litOk, nullptr, Issue::refusee,
       "absent.VY2 introuvable"},
      {"CONFIG|LOAD(" + g + ")", [](const std::string&) { return std::string("pas une configuration"); },
       nullptr, Issue::refusee, "pas une configuration"},
      {"CONFIG|LOAD(" + g + ")",
       [](const std::string&) -> std::string { throw std::runtime_error("illisible"); }, nullptr,
       Issue::refusee, "La commande a \u00e9chou\u00e9 : illisible"},
      {"CONFIG|LOAD(" + g + ")",
       [this](const std::string& nom) {
         afficheErreur("Erreur de syntaxe");
         afficheErreur("Erreur de syntaxe");
         afficheErreur("Voie inconnue");
         logique.config.nomFichierConfig = nom;
         return std::string();
       },
       nullptr, Issue::avertissement, "Erreur de syntaxe ; Voie inconnue"},
      {"CONFIG|SAVE(/x/y)", litOk, [](const std::string&) { return std::string("disque plein"); },
       Issue::refusee, "Impossible d'enregistrer la configuration /x/y : disque plein"},
      {"CONFIG|SAVE(/x/y)", litOk, [](const std::string&) { return std::string(); }, Issue::faite, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    logique.LitConfig = c.lit;
    logique.EcritConfig = c.ecrit;
    const TreponseServeur r = serveur.ServeurDDEExecuteMacro(c.commande);
    EXPECT_EQ(r.issue, c.issue);
    if (std::string(c.message).empty()) {
      EXPECT_EQ(r.message, "");
    } else {
      EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
  }
}

TEST_F(ServeurCommandes, HugeCommandsAreHandled) {
  // 100 MB on one line, and the same cut by a line break at its end.
  std::string c = "FILE|LOAD(" + std::string(100u << 20, 'a') + ")";
  serveur.ServeurDDEExecuteMacro(c);
  c[c.size() / 2] = '\n';
  serveur.ServeurDDEExecuteMacro(c);
  EXPECT_TRUE(lectures.empty());
}

}  // namespace
