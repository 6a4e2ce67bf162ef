// The outputs of the real program on the simulated interface, from the
// keyboard: a sine of the generator looped back to an input and recorded,
// the relays, and a sweep of the external generator to its end.
#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "ui/acquisition/programme/banc_programme.h"

namespace {

using namespace programme;

class SortiesProgramme : public AcquisitionProgramme {
 protected:
  void SetUp() override {
    AcquisitionProgramme::SetUp();
    if (IsSkipped()) return;
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is missing: run scripts/setup-deps";
  }
  // The "..." menu of the tool bar opened from the keyboard, then `keys`
  // typed in it; true once the window `ouverte` names shows.
  bool ouvreParMenu(const QStringList& keys, const QString& ouverte) {
    const QString menu = QString::fromUtf8("sorties: menu accessoires");
    const qsizetype avant = lignes(trace).count(menu);
    if (!tabJusqua("Accessoires") || !touches({"Return"})) return false;
    if (!attends([&] { return lignes(trace).count(menu) > avant; })) return false;
    return xdotool(QStringList{"key", "--delay", "200"} + keys) &&
           attends([&] { return lignes(trace).contains(ouverte); });
  }
  // Keys typed at a user's pace into whatever window has the focus.
  bool tape(const QStringList& keys) { return xdotool(QStringList{"key", "--delay", "200"} + keys); }
  // Tab until the control of this accessible name has the focus.
  bool tabJusqua(const QString& nom) {
    const QString focus = "focus: " + nom;
    for (int i = 0; i < 80; ++i) {
      const qsizetype avant = lignes(trace).count(focus);
      if (!touches({"Tab"})) return false;
      if (attends([&] { return lignes(trace).count(focus) > avant; }, 300)) return true;
    }
    return false;
  }
  QString pressePapiers() {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("xclip", {"-o", "-selection", "clipboard"});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

QString trace_(const QString& chemin) { return lignes(chemin).join(" | "); }

TEST_F(SortiesProgramme, SinusDuGenerateurBoucleEtEnregistre) {
  const QString config = ecritFichier(
      "gbf.VY2", "[VoieUtile]\r\n5=1\r\n[Balayage]\r\nDur\xe9" "e=0.2\r\nNombre=1000\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({"--loop", "0=SA1"}, {config}));
  ASSERT_TRUE(ouvreParMenu({"g"}, QString::fromUtf8("générateur: fenêtre ouverte")))
      << trace_(trace).toStdString();
  // Sine, on SA1, 50 Hz, then "MàJ".
  ASSERT_TRUE(tape({"alt+s", "alt+1", "alt+q", "5", "0", "Return", "alt+j"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("générateur: WSYNTH 1 78 0")); }))
      << trace_(trace).toStdString();
  EXPECT_TRUE(commandes(journal).contains("WTELE 256"));

  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 1000 points"); }))
      << trace_(trace).toStdString();
  // "Copier données", from the keyboard: the generator's window, on top,
  // may hide the tool bar.
  ASSERT_TRUE(tabJusqua("Fichier")) << trace_(trace).toStdString();
  ASSERT_TRUE(touches({"Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("données: menu Fichier")); }));
  ASSERT_TRUE(tape({"Up", "Up", "Up", "Return"}));
  QString texte;
  ASSERT_TRUE(attends([&] {
    texte = pressePapiers();
    return texte.count('\n') >= 6 + 1000;
  })) << texte.left(400).toStdString();

  // The rows: the time, then the inputs; the looped one swings most.
  std::vector<std::vector<double>> colonnes;
  const QStringList l = texte.split('\n');
  for (qsizetype k = 6; k < 6 + 1000; ++k) {
    const QStringList c = l[k].split('\t', Qt::SkipEmptyParts);
    if (colonnes.empty()) colonnes.resize(std::size_t(c.size()));
    ASSERT_EQ(std::size_t(c.size()), colonnes.size()) << l[k].toStdString();
    for (qsizetype j = 0; j < c.size(); ++j) {
      bool nombre = false;
      colonnes[std::size_t(j)].push_back(QString(c[j]).replace(',', '.').toDouble(&nombre));
      ASSERT_TRUE(nombre) << l[k].toStdString();
    }
  }
  ASSERT_GE(colonnes.size(), 2u);
  const auto etendue = [](const std::vector<double>& v) {
    const auto [mi, ma] = std::minmax_element(v.begin(), v.end());
    return std::pair{*mi, *ma};
  };
  std::size_t boucle = 1;
  for (std::size_t j = 2; j < colonnes.size(); ++j) {
    const auto [a, b] = etendue(colonnes[j]);
    const auto [c, d] = etendue(colonnes[boucle]);
    if (b - a > d - c) boucle = j;
  }
  const std::vector<double>& t = colonnes[0];
  const std::vector<double>& v = colonnes[boucle];
  // Rising zero crossings, interpolated.
  std::vector<double> montees;
  for (std::size_t k = 1; k < v.size(); ++k)
    if (v[k - 1] < 0 && v[k] >= 0) montees.push_back(t[k - 1] + (t[k] - t[k - 1]) * -v[k - 1] / (v[k] - v[k - 1]));
  ASSERT_GE(montees.size(), 8u) << texte.left(600).toStdString();
  const double periode = (montees.back() - montees.front()) / double(montees.size() - 1);
  EXPECT_NEAR(1 / periode, 50, 0.5);
  const auto [bas, haut] = etendue(v);
  const double amplitude = 100 * 10.0 / 255;  // 100 codes of SA1's -5..+5 V
  EXPECT_NEAR((haut - bas) / 2, amplitude, 0.02 * amplitude);
  RecordProperty("frequence_Hz", std::to_string(1 / periode));
  RecordProperty("amplitude_V", std::to_string((haut - bas) / 2));
}

TEST_F(SortiesProgramme, RelaisBasculesDepuisLaFenetre) {
  const QString config = ecritFichier("relais.VY2", "[Affichage]\r\nRelais=1\r\n[Binaire]\r\n1=1\r\n0=0\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({}, {config}));
  // The arming sets the interface to what the buttons show, SB1 first.
  ASSERT_TRUE(attends([&] { return dansLOrdre(commandes(journal), {"WSBIT 1", "WRBIT 0"}); }))
      << sansWEA(commandes(journal)).toStdString();
  ASSERT_TRUE(tabJusqua("Relais SB0")) << trace_(trace).toStdString();
  const qsizetype depuis = commandes(journal).size();
  ASSERT_TRUE(touches({"Return"}));
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(depuis).contains("WSBIT 0"); }))
      << sansWEA(commandes(journal)).toStdString();
  ASSERT_TRUE(tabJusqua("Relais SB1")) << trace_(trace).toStdString();
  ASSERT_TRUE(touches({"Return"}));
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(depuis).contains("WRBIT 1"); }))
      << sansWEA(commandes(journal)).toStdString();
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("relais SB0 fermé")));
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("relais SB1 ouvert")));
}

TEST_F(SortiesProgramme, BalayageDuKB712JusquAuBout) {
  const QString config = ecritFichier("kb.VY2", "[VoieUtile]\r\n4=1\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({}, {config}));
  ASSERT_TRUE(ouvreParMenu({"k"}, QString::fromUtf8("kb71-2: fenêtre ouverte")))
      << trace_(trace).toStdString();
  const qsizetype depuis = commandes(journal).size();
  ASSERT_TRUE(tape({"alt+a"}));  // "active": the sweep of "t*255", 55 ms a step
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(depuis).contains("WSBLOC 31"); }))
      << sansWEA(commandes(journal)).toStdString();
  // To its end, 255, then round again from 0.
  ASSERT_TRUE(attends([&] { return dansLOrdre(commandes(journal), {"WDAC 0 255", "WDAC 0 0"}, depuis); }, 40000))
      << sansWEA(commandes(journal).mid(depuis)).toStdString();
  // Rising all the way.
  int precedent = -1;
  for (const QString& c : commandes(journal).mid(depuis)) {
    if (!c.startsWith("WDAC 0 ")) continue;
    const int x = c.mid(7).toInt();
    if (x == 0 && precedent == 255) break;
    EXPECT_GT(x, precedent) << c.toStdString();
    precedent = x;
  }
  EXPECT_EQ(precedent, 255);
}

}  // namespace
