// The frequency meter of the real program on the simulated interface, from
// the keyboard alone: a 440 Hz tuning fork on EF0 read in the point mode.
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

}  // namespace
