// The channel dialog of the real program on the simulated interface,
// opened by a click on the first channel's box and driven from the
// keyboard as a user would: input EAD0 calibrated as U = 2 x the voltage.
#include <QProcess>

#include "banc_programme.h"

namespace {

using namespace programme;

class VoieProgramme : public AcquisitionProgramme {
 protected:
  // A click at this offset from the window's top right corner lands in
  // the first channel box (1280x900 screen).
  bool clicBoite(int deDroite, int deHaut) {
    QProcess x;
    x.setProcessEnvironment(env);
    x.start("xdotool", {"getwindowgeometry", "--shell", fenetre});
    x.waitForFinished(5000);
    int wx = 0, wy = 0, largeur = 0;
    for (const QString& l : QString::fromUtf8(x.readAllStandardOutput()).split('\n')) {
      if (l.startsWith("X=")) wx = l.mid(2).toInt();
      if (l.startsWith("Y=")) wy = l.mid(2).toInt();
      if (l.startsWith("WIDTH=")) largeur = l.mid(6).toInt();
    }
    return largeur > 0 && xdotool({"mousemove", QString::number(wx + largeur - deDroite),
                                   QString::number(wy + deHaut), "click", "1"});
  }
  // Keys to the dialog (the focused window is now the dialog).
  bool clavier(const QStringList& keys) { return xdotool(QStringList{"key", "--delay", "120"} + keys); }
};

TEST_F(VoieProgramme, EntreeEAD0EtalonneeDepuisSaBoite) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=constant:off=1.5"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("voie 6: V1 (EAD0)"); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(clicBoite(81, 87));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("dialogue voie 6: ouvert"); }))
      << lignes(trace).join(" | ").toStdString();
  // The dialog reads its input live.
  const qsizetype avant = commandes(journal).count("WEA 10");
  ASSERT_TRUE(attends([&] { return commandes(journal).count("WEA 10") >= avant + 2; }))
      << sansWEA(commandes(journal)).toStdString();
  // Symbol U; range ±1 V; then calibrated: 0 at 0 V, 2 per volt; OK.
  ASSERT_TRUE(clavier({"ctrl+a", "U", "alt+l", "Home", "Down", "Down", "Down"}));
  ASSERT_TRUE(clavier({"alt+p"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("dialogue voie: avec capteurs ou étalonnage")); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(clavier({"alt+o", "ctrl+a", "0", "Tab", "ctrl+a", "2", "Tab"}));
  ASSERT_TRUE(clavier({"alt+a"}));
  ASSERT_TRUE(attends([&] { return !lignes(trace).filter("dialogue voie 6: U").isEmpty(); }))
      << lignes(trace).join(" | ").toStdString();
  // The box: the symbol, the input and the range.
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("dialogue voie 6: U(EAD0)\u00b110.0 V")))
      << lignes(trace).join(" | ").toStdString();
  // 1.5 V reads 3 once the acquisition runs again.
  ASSERT_TRUE(attends([&] {
    const QStringList v = lignes(trace).filter("valeur 6: ");
    return !v.isEmpty() && v.last().startsWith("valeur 6: 3.0") && v.last().endsWith(" V");
  })) << lignes(trace).filter("valeur 6: ").mid(0, 5).join(" | ").toStdString() << " ... "
      << lignes(trace).join(" | ").right(600).toStdString();
}

}  // namespace
