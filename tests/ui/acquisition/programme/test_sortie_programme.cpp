// The analog output of the real program on the simulated interface, set by
// configuration files: a ramp sweep through a diode, and the computed
// waveform sent back after a time sweep.
#include <QFile>

#include "banc_programme.h"

namespace {

using namespace programme;

QString ecritConfig(const QString& chemin, const QByteArray& texte) {
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly)) f.write(texte);
  return chemin;
}

TEST_F(AcquisitionProgramme, RampeAtraversUneDiode) {
  const QString config = ecritConfig(tmp.filePath("diode.VY2"),
                                     "[Acquisition]\r\nMode=4\r\n[SA]\r\nDebut=0\r\nFin=160\r\nNrampes=1\r\n"
                                     "Code=0\r\nDeltat=100\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({"--loop", "0=SA0:diode"}, {config}));
  ASSERT_TRUE(attends([&] { return commandes(journal).contains("WDAC 0 0"); }));
  // The space bar does not start a ramp sweep: " Acquisition " in the
  // toolbar does.
  QProcess x;
  x.setProcessEnvironment(env);
  x.start("xdotool", {"getwindowgeometry", "--shell", fenetre});
  x.waitForFinished(5000);
  int wx = 0, wy = 0;
  for (const QString& l : QString::fromUtf8(x.readAllStandardOutput()).split('\n')) {
    if (l.startsWith("X=")) wx = l.mid(2).toInt();
    if (l.startsWith("Y=")) wy = l.mid(2).toInt();
  }
  ASSERT_TRUE(xdotool({"mousemove", QString::number(wx + 157), QString::number(wy + 25), "click", "1"}));
  ASSERT_TRUE(attends([&] { return commandes(journal).contains("WDAC 0 160"); }, 40000))
      << sansWEA(commandes(journal)).toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("statut 0: Acquisition terminée")); }))
      << lignes(trace).join(" | ").toStdString();
  // Each level once, in order, each followed by the reading of the input
  // the file's first channel uses (EA0, wired through the diode).
  const QStringList c = commandes(journal);
  const qsizetype premier = c.lastIndexOf("WDAC 0 0");
  ASSERT_GE(premier, 0);
  EXPECT_TRUE(dansLOrdre(c, {"WDAC 0 0", "WEA 0", "WDAC 0 1", "WEA 0", "WDAC 0 159", "WEA 0", "WDAC 0 160", "WEA 0"},
                         premier))
      << c.mid(premier, 12).join(" | ").toStdString() << " ... " << c.mid(c.size() - 8).join(" | ").toStdString();
}

TEST_F(AcquisitionProgramme, SortieCalculeeRenvoyeeApresLeBalayage) {
  const QString config = ecritConfig(tmp.filePath("calcul.VY2"),
                                     "[Acquisition]\r\nMode=1\r\n[SAemission]\r\nActive=1\r\nNum=0\r\n"
                                     "[SA]\r\nExpressionFiltre=V1[i]*0.3\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=sine:amp=3,off=0,freq=2"}, {config}));
  ASSERT_TRUE(touches({"space"}));
  // The sweep the file programs ("WPE 1 n p ..."): n values at period p.
  ASSERT_TRUE(attends([&] { return !commandes(journal).filter(QRegularExpression("^WSYNTH 0 ")).isEmpty(); }, 20000))
      << sansWEA(commandes(journal)).toStdString();
  const QStringList pe = commandes(journal).filter(QRegularExpression("^WPE \\d"));
  ASSERT_FALSE(pe.isEmpty());
  const QString n = pe.last().section(' ', 2, 2), p = pe.last().section(' ', 3, 3);
  EXPECT_TRUE(dansLOrdre(commandes(journal), {"WGOR", "WTELE " + n, "TELE " + n + " octets", "WSYNTH 0 " + p + " 0"}))
      << sansWEA(commandes(journal)).toStdString();
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("sortie analogique: %1 valeurs, période %2 µs").arg(n, p)))
      << lignes(trace).join(" | ").toStdString();
}

}  // namespace
