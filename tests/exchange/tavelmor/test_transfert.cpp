// The "Tavelmor" button's workflow on the acquisition control in simulated
// time, the companion reached over the private session bus: clicks during a
// long recording, and which command each destination sends.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "acquisition/controle/banc_acquisition.h"
#include "core/exchange/echange.h"
#include "core/exchange/tavelmor/lien_tavelmor.h"
#include "core/exchange/tavelmor/transfert.h"
#include "exchange/tavelmor/compagnon.h"
#include "platform/bus/noms_bus.h"
#include "platform/bus/transport_bus.h"
#include "sim/emulator/signal.h"

namespace {

using compagnon::Compagnon;

struct VueTransfert : IvueTransfert {
  explicit VueTransfert(TcontroleAcquisition& c) : controle(c) {}
  TcontroleAcquisition& controle;
  bool reponse = true;
  int dialogues = 0;
  std::vector<std::string> textes;
  bool reactiver = false;
  bool ConstanteDlg() override {
    ++dialogues;
    return reponse;
  }
  void pressePapiers(const std::string& t) override { textes.push_back(t); }
  void cocheMonocoup() override { controle.MonocoupCBClick(true); }
  void DebutLectureParametres() override { controle.DebutLectureParametres(); }
  void FinLectureParametres() override { controle.FinLectureParametres(); }
  void reactiveAuRetour() override { reactiver = true; }
  void messageErreur(const std::string& t) override { erreurs.push_back(t); }
  std::vector<std::string> erreurs;
};

// The first cells of the value lines of a transfer table: the lines ending
// with a TAB after the names, units and meanings lines.
std::vector<double> temps(const std::string& texte) {
  const QStringList l = QString::fromStdString(texte).split('\n');
  std::vector<double> t;
  int entetes = 0;
  for (const QString& x : l) {
    if (!x.endsWith('\t')) continue;
    if (entetes < 3) {
      ++entetes;
      continue;
    }
    t.push_back(x.section('\t', 0, 0).replace(',', '.').toDouble());
  }
  return t;
}

class TransfertTavelmor : public ::testing::Test {
 protected:
  TransfertTavelmor()
      : echange(b.graphe, b.horloge), vue(*b.controle), transport(bus::nomTavelmor),
        lien(transport, [this](const std::string& m) { messages.push_back(m); }),
        transfert(b.graphe, echange, *b.controle, vue,
                  [this](int g, const std::string& f) { return lien.EnvoieTavelmor(g, f); }) {
    lien.cheminTavelmor = compagnon::programme.toStdString();
    echange.infos.repertoireDonnees = compagnon.tmp.path().toStdString() + "/";
    echange.infos.cheminProgramme = "/usr/bin/vyk2";
    b.emulateur.etat().entrees[10].signal = {sim::Forme::constante, 0, 2.0, 1};
    b.emulateur.etat().entrees[11].signal = {sim::Forme::constante, 0, -1.0, 1};
  }
  void balayage(const char* duree, const char* points) {
    b.controle->AfficheReglage();
    ASSERT_TRUE(b.controle->editeDuree(duree));
    ASSERT_TRUE(b.controle->editeNombre(points));
    ASSERT_TRUE(b.controle->toucheEspace());
  }
  void jusquA(double secondes) {
    const double fin = b.maintenant() + secondes * 1000;
    b.jusqua([&] { return b.maintenant() >= fin; }, secondes * 1000 + 1000);
  }

  BancAcquisition b;
  TechangeDonnees echange;
  VueTransfert vue;
  Compagnon compagnon;
  TtransportBus transport;
  std::vector<std::string> messages;
  TlienTavelmor lien;
  TtransfertTavelmor transfert;
};

TEST_F(TransfertTavelmor, ThreeClicksDuringATwentyMinuteRecording) {
  ASSERT_NO_FATAL_FAILURE(balayage("1200", "1200"));  // a point a second
  for (double t : {300.0, 300.0, 300.0}) {
    jusquA(t);
    ASSERT_EQ(b.etat(), eaAttenteResul);
    transfert.TavelmorBtnClick();
  }
  EXPECT_TRUE(messages.empty());
  // The dialog once, then only the rows recorded since the previous click.
  EXPECT_EQ(vue.dialogues, 1);
  EXPECT_EQ(compagnon.commandes(), (QStringList{"CLIP|LOAD", "CLIP|PLUS", "CLIP|PLUS"}));
  ASSERT_EQ(vue.textes.size(), 3u);
  std::vector<double> tout;
  std::size_t tailles[3];
  for (int i = 0; i < 3; ++i) {
    const std::vector<double> t = temps(vue.textes[std::size_t(i)]);
    tailles[i] = t.size();
    tout.insert(tout.end(), t.begin(), t.end());
  }
  // Some 300 rows each, together 0, 1, 2 ... without a gap or a repeat.
  for (std::size_t n : tailles) EXPECT_NEAR(double(n), 300.0, 5.0);
  ASSERT_EQ(std::int32_t(tout.size()), transfert.oldNbreAff);
  for (std::size_t k = 0; k < tout.size(); ++k) ASSERT_DOUBLE_EQ(tout[k], double(k)) << k;
  // The recording goes on: the long-recording clicks never suspend it.
  EXPECT_EQ(b.etat(), eaAttenteResul);
  EXPECT_FALSE(vue.reactiver);
}

TEST_F(TransfertTavelmor, CancelledFirstClickDuringALongRecordingSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(balayage("1200", "1200"));
  jusquA(100);
  vue.reponse = false;
  transfert.TavelmorBtnClick();
  EXPECT_FALSE(b.controle->etat().ajoutePermis);
  vue.reponse = true;
  jusquA(100);
  transfert.TavelmorBtnClick();
  // Asked again, and the whole table: nothing was sent before.
  EXPECT_EQ(vue.dialogues, 2);
  EXPECT_EQ(compagnon.commandes(), QStringList{"CLIP|LOAD"});
  ASSERT_EQ(vue.textes.size(), 1u);
  EXPECT_DOUBLE_EQ(temps(vue.textes[0]).front(), 0.0);
}

TEST_F(TransfertTavelmor, DestinationsAndTheirCommands) {
  ASSERT_NO_FATAL_FAILURE(balayage("1", "128"));
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 128 && b.etat() != eaAttenteResul; }));
  transfert.TavelmorBtnClick();  // "Nouveau fichier"
  EXPECT_TRUE(vue.reactiver);
  EXPECT_TRUE(b.graphe.monocoup);
  // A full transfer leaves "Nouvelle page" chosen for the next one.
  EXPECT_EQ(echange.infos.destination, dtNouvellePage);
  transfert.TavelmorBtnClick();
  // Same points and duration: new columns may be added.
  echange.infos.destination = dtNouvelleColonne;
  transfert.TavelmorBtnClick();
  EXPECT_TRUE(transfert.ajoutColPermis);
  echange.infos.destination = dtUnePageParGrandeur;
  transfert.TavelmorBtnClick();
  const QString fichier = compagnon.tmp.filePath("VYK2.qv3");
  EXPECT_TRUE(QFile::exists(fichier));
  EXPECT_EQ(compagnon.commandes(), (QStringList{"CLIP|LOAD", "CLIP|ADD", "CLIP|ADDCOL",
                                                "FILE|LOAD(" + fichier + ")"}));
  ASSERT_EQ(vue.textes.size(), 3u);
  // A new page starts with an empty line in place of the title.
  EXPECT_EQ(QString::fromStdString(vue.textes[0]).section('\n', 1, 1), "Acquisition par Brixo VYK-2");
  EXPECT_EQ(QString::fromStdString(vue.textes[1]).section('\n', 1, 1), "");
  EXPECT_TRUE(messages.empty());
}

// "&Une page par grandeur" when the file cannot be written now: the
// previous experiment's file is never loaded in its place, and the user is
// told why nothing went.
TEST_F(TransfertTavelmor, OnePagePerQuantityWithNothingWrittenSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(balayage("1", "128"));
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 128 && b.etat() != eaAttenteResul; }));
  echange.infos.destination = dtUnePageParGrandeur;
  transfert.TavelmorBtnClick();
  const QString fichier = compagnon.tmp.filePath("VYK2.qv3");
  ASSERT_EQ(compagnon.commandes(), QStringList{"FILE|LOAD(" + fichier + ")"});

  // A sweep stopped after a few points.
  ASSERT_NO_FATAL_FAILURE(balayage("100", "1000"));
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff >= 2; }));
  b.controle->StopBtnClick();
  ASSERT_LT(b.graphe.NbreAff, 8);
  echange.infos.destination = dtUnePageParGrandeur;
  transfert.TavelmorBtnClick();
  EXPECT_EQ(compagnon.commandes().size(), 1);
  EXPECT_EQ(vue.erreurs, std::vector<std::string>{texteRienAEnvoyer});

  // Enough points, but the data folder takes no file.
  ASSERT_NO_FATAL_FAILURE(balayage("1", "128"));
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 128 && b.etat() != eaAttenteResul; }));
  echange.infos.repertoireDonnees = compagnon.tmp.filePath("tavelmor.log").toStdString() + "/";
  echange.infos.destination = dtUnePageParGrandeur;
  transfert.TavelmorBtnClick();
  EXPECT_EQ(compagnon.commandes().size(), 1);
  ASSERT_EQ(vue.erreurs.size(), 2u);
  EXPECT_NE(vue.erreurs[1].find("Impossible d'enregistrer le fichier"), std::string::npos);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TransfertTavelmor, NewColumnAfterThePointCountChangedIsAFullTransfer) {
  ASSERT_NO_FATAL_FAILURE(balayage("1", "128"));
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 128 && b.etat() != eaAttenteResul; }));
  transfert.TavelmorBtnClick();
  ASSERT_NO_FATAL_FAILURE(balayage("1", "256"));
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 256 && b.etat() != eaAttenteResul; }));
  echange.infos.destination = dtNouvelleColonne;
  transfert.TavelmorBtnClick();
  EXPECT_FALSE(transfert.ajoutColPermis);
  EXPECT_EQ(compagnon.commandes(), (QStringList{"CLIP|LOAD", "CLIP|LOAD"}));
  ASSERT_EQ(vue.textes.size(), 2u);
  // With the title line and all 256 rows.
  EXPECT_EQ(QString::fromStdString(vue.textes[1]).section('\n', 1, 1), "Acquisition par Brixo VYK-2");
  EXPECT_EQ(temps(vue.textes[1]).size(), 256u);
}

TEST_F(TransfertTavelmor, CancelledDialogResumesAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(balayage("1", "128"));
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 128 && b.etat() != eaAttenteResul; }));
  vue.reponse = false;
  transfert.TavelmorBtnClick();
  EXPECT_TRUE(compagnon.commandes().isEmpty());
  EXPECT_TRUE(vue.textes.empty());
  EXPECT_FALSE(vue.reactiver);
  EXPECT_EQ(transfert.oldModeAcq, AcqFiltre);  // nothing remembered
}

}  // namespace
