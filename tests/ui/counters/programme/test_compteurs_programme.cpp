// The counting instruments of the real program on the simulated interface,
// from the keyboard alone: a 440 Hz tuning fork on EF0 read in the point
// mode, a heart at 72 then 90 beats a minute recorded beat by beat, an
// encoder turned by a known count recorded point by point.
#include <QFile>

#include "ui/acquisition/programme/banc_programme.h"

namespace {

using namespace programme;

class CompteursProgramme : public AcquisitionProgramme {
 protected:
  // Tab until the "Fréquence" box has the focus.
  bool vaALaBoite() {
    const QString choisie = QString::fromUtf8("fréquencemètre: boîte choisie");
    for (int i = 0; i < 80; ++i) {
      const qsizetype avant = lignes(trace).count(choisie);
      if (!touches({"Tab"})) return false;
      if (attends([&] { return lignes(trace).count(choisie) > avant; }, 300)) return true;
    }
    return false;
  }
};

// The last value traced for the frequency box, in hertz.
double frequenceTracee(const QStringList& t) {
  for (qsizetype i = t.size() - 1; i >= 0; --i) {
    if (!t[i].startsWith("valeur 5: ")) continue;
    const QStringList m = t[i].mid(10).split(' ');
    double x = m.value(0).toDouble();
    if (m.value(1).startsWith('k')) x *= 1000;
    return x;
  }
  return -1;
}

TEST_F(CompteursProgramme, DiapasonLuAuMilliemePres) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "ef0=square:amp=2.5,off=2.5,freq=440"}));
  ASSERT_TRUE(choisitMode({"alt+p", "alt+a", "Right", "Return"}, 2)) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(vaALaBoite()) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(touches({"Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("fréquencemètre: dialogue ouvert")); }))
      << lignes(trace).join(" | ").toStdString();
  // The dialog reads the input every second.
  ASSERT_TRUE(attends([&] { return !lignes(trace).filter(QString::fromUtf8("fréquencemètre: test 440")).isEmpty(); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(xdotool({"key", "--delay", "200", "alt+a"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("fréquencemètre: activé")); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] { return frequenceTracee(lignes(trace)) > 0; }, 10000)) << lignes(trace).join(" | ").toStdString();
  EXPECT_NEAR(frequenceTracee(lignes(trace)), 440, 0.44) << lignes(trace).join(" | ").toStdString();
  EXPECT_TRUE(commandes(journal).contains("WPER 0"));
  EXPECT_TRUE(lignes(trace).filter(QString::fromUtf8("fréquence: erreur")).isEmpty());
}

// Each drawing of the graph as traced: its point count, the last point's
// time and the value of slot 4 or 5 there.
struct Trace {
  int points;
  double t;
  double valeur;
};
std::vector<Trace> traces(const QStringList& t, int slot) {
  std::vector<Trace> r;
  static const QRegularExpression temps("^dernier point: (\\S+) s$");
  const QRegularExpression valeur(QString("^dernier point, voie %1: (\\S+)$").arg(slot));
  static const QRegularExpression graphe("^graphe: (\\d+) points$");
  double x = -1, y = -1;
  for (const QString& l : t) {
    if (const auto m = temps.match(l); m.hasMatch()) x = m.captured(1).toDouble();
    if (const auto m = valeur.match(l); m.hasMatch()) y = m.captured(1).toDouble();
    if (const auto m = graphe.match(l); m.hasMatch() && x >= 0 && y >= 0) {
      r.push_back({m.captured(1).toInt(), x, y});
      x = y = -1;
    }
  }
  return r;
}

TEST_F(CompteursProgramme, CoeurA72Puis90BattementParBattement) {
  // The cardiac mode, the rate averaged over 2 beats so that it follows
  // the heart within a few of them.
  const QString config = ecritFichier("coeur.VY2", "[Acquisition]\r\nMode=6\r\n[Cardiaque]\r\nMoyenne=2\r\n");
  // 72 a minute for 10 s from the start of the counting, then 90.
  ASSERT_NO_FATAL_FAILURE(demarre({"--heart", "72:10,90"}, {config}, "WCIRESUL"));
  EXPECT_TRUE(dansLOrdre(commandes(journal), {"WSDEF", "WDEF 0", "WCIRESUL"}));
  // " Acquisition ": one point per beat for the 15 s the mode keeps at least.
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] {
    const auto t = traces(lignes(trace), 5);
    return !t.empty() && t.back().t > 15;
  }, 30000)) << lignes(trace).join(" | ").toStdString();
  const std::vector<Trace> t = traces(lignes(trace), 5);
  ASSERT_GE(t.size(), 15u);
  // The intervals between beats, where the graph grew by one point.
  int a72 = 0, a90 = 0;
  bool apres = false;
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i].points != t[i - 1].points + 1) continue;
    const double dt = t[i].t - t[i - 1].t;
    if (std::fabs(dt - 60.0 / 72) < 0.06) {
      EXPECT_FALSE(apres) << "a beat at 72 after the change, at " << t[i].t << " s";
      ++a72;
    } else if (std::fabs(dt - 60.0 / 90) < 0.06) {
      apres = true;
      ++a90;
    } else {
      ADD_FAILURE() << "an interval of " << dt << " s at " << t[i].t << " s";
    }
  }
  EXPECT_GE(a72, 6);
  EXPECT_GE(a90, 6);
  // The recorded rate: 72 before the change, 90 at the end, never a spike.
  double avant = 0;
  for (const Trace& x : t) {
    EXPECT_GE(x.valeur, 59.9) << x.t;
    EXPECT_LE(x.valeur, 90.5) << x.t;
    if (x.valeur < 80) avant = x.valeur;
  }
  EXPECT_NEAR(avant, 72, 1);
  EXPECT_NEAR(t.back().valeur, 90, 1);
  EXPECT_LT(t.back().t, 17);
}

TEST_F(CompteursProgramme, CodeurTourneEnregistrePointParPoint) {
  // The point mode with the encoder offered and active, 1 mm a count, a
  // point only when asked.
  const QString config = ecritFichier(
      "codeur.VY2",
      "[Acquisition]\r\nMode=2\r\n[Affichage]\r\nCodeur=1\r\n[Pivane]\r\nActive=1\r\ncodinc=1\r\n"
      "increment=0.001\r\n[Point]\r\nAuto=0\r\n");
  // 500 counts over 1 s, 2 s after the count is started.
  ASSERT_NO_FATAL_FAILURE(demarre({"--encoder", "500:1:2"}, {config}, "WLPOSITION"));
  const QStringList c = commandes(journal);
  ASSERT_TRUE(dansLOrdre(c, {"WPOSITION 0 5", "WRPOSITION", "WLPOSITION"})) << sansWEA(c).toStdString();
  // The encoder at rest: the first point.
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return !traces(lignes(trace), 4).empty(); })) << lignes(trace).join(" | ").toStdString();
  EXPECT_DOUBLE_EQ(traces(lignes(trace), 4).back().valeur, 0);
  // The interface's clock in its journal: a position read once the turn
  // is over, then the second point.
  double debut = -1;
  for (const QString& l : lignes(journal))
    if (debut < 0 && l.section(' ', 1) == "WPOSITION 0 5") debut = l.section(' ', 0, 0).toDouble();
  ASSERT_GT(debut, 0);
  ASSERT_TRUE(attends([&] {
    for (const QString& l : lignes(journal))
      if (l.section(' ', 1) == "WLPOSITION" && l.section(' ', 0, 0).toDouble() > debut + 3.2) return true;
    return false;
  }));
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] {
    const auto t = traces(lignes(trace), 4);
    return !t.empty() && t.back().points == 2;
  })) << lignes(trace).join(" | ").toStdString();
  EXPECT_NEAR(traces(lignes(trace), 4).back().valeur, 0.5, 1e-9);
}

}  // namespace
