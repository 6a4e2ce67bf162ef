// The oscilloscope of the real program under the mouse and the keyboard:
// the readout of a point, the drag of the trigger level, F5 and F6, the
// graph copied to the X clipboard and a marker during a long sweep.
#include <QPoint>
#include <QtEndian>

#include "banc_programme.h"

namespace {

using namespace programme;

class OscilloProgramme : public AcquisitionProgramme {
 protected:
  // The window's top-left corner on the screen.
  QPoint origine() {
    QProcess x;
    x.setProcessEnvironment(env);
    x.start("xdotool", {"getwindowgeometry", "--shell", fenetre});
    x.waitForFinished(5000);
    QPoint p;
    for (const QString& l : QString::fromUtf8(x.readAllStandardOutput()).split('\n')) {
      if (l.startsWith("X=")) p.setX(l.mid(2).toInt());
      if (l.startsWith("Y=")) p.setY(l.mid(2).toInt());
    }
    return p;
  }
  bool souris(const QPoint& p) {
    return xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
  }
  // Moves down a column of the graph `pas` pixels at a time until the
  // trace shows a line starting with `debut`; where it was found.
  QPoint cherche(int x, const QString& debut, int pas) {
    const QPoint o = origine();
    for (int y = 80; y < 760; y += pas) {
      souris(o + QPoint(x, y));
      if (attends([&] { return !lignes(trace).filter(QRegularExpression("^" + debut)).isEmpty(); }, 300))
        return o + QPoint(x, y);
    }
    return {};
  }
};

TEST_F(OscilloProgramme, LectureGlisserPleinEcranCopieEtRepere) {
  if (QStandardPaths::findExecutable("xclip").isEmpty()) GTEST_SKIP() << "xclip reads the X clipboard";
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=constant:off=2", "--input", "11=sine:amp=3,off=0,freq=2"}));
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 128 points"); }))
      << lignes(trace).join(" | ").toStdString();

  // Hover: the readout of a point of the 2 V line.
  ASSERT_FALSE(cherche(400, "lecture:", 16).isNull()) << lignes(trace).join(" | ").toStdString();
  const QString lecture = lignes(trace).filter(QRegularExpression("^lecture:")).last();
  // The 2 V line of V1, or V2's sine where the column crosses it first.
  EXPECT_TRUE(lecture.contains(QRegularExpression(R"(\| (V1=2\.0\d?|V2=-?\d\.\d+) V $)"))) << lecture.toStdString();
  EXPECT_TRUE(lecture.contains(" ms ")) << lecture.toStdString();

  // F5, F6: the two full-window states and back.
  ASSERT_TRUE(touches({"F5"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("écran: graphe")); }));
  ASSERT_TRUE(touches({"F6"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("écran: voltmètre")); }));
  ASSERT_TRUE(touches({"F6"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).last() == QString::fromUtf8("écran: normal"); }));

  // "Copier graphe" from the graph's menu: a 640 x 400 picture that another
  // program reads from the clipboard.
  const QPoint o = origine();
  souris(o + QPoint(400, 300));
  ASSERT_TRUE(xdotool({"click", "3"}));
  ASSERT_TRUE(xdotool({"key", "--delay", "100", "Down", "Down", "Down", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("graphe copié")); }));
  QByteArray png;
  ASSERT_TRUE(attends([&] {
    QProcess x;
    x.setProcessEnvironment(env);
    x.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    x.waitForFinished(5000);
    png = x.readAllStandardOutput();
    return png.startsWith("\x89PNG");
  }));
  // The size from the PNG header (IHDR: width then height, big-endian).
  ASSERT_GE(png.size(), 24);
  EXPECT_EQ(qFromBigEndian<quint32>(png.constData() + 16), 640u);
  EXPECT_EQ(qFromBigEndian<quint32>(png.constData() + 20), 400u);

  // The trigger level dragged: a threshold trigger on V2 chosen in the
  // dialog, then its level line found and moved up.
  ASSERT_TRUE(touches({"alt+c"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("synchronisation: ouverte"); }));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+s", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("synchronisation: OK"); }));
  const QPoint ligne = cherche(600, "survol: seuil", 6);
  ASSERT_FALSE(ligne.isNull()) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(xdotool({"mousedown", "1"}));
  souris(ligne - QPoint(0, 30));
  souris(ligne - QPoint(0, 60));
  ASSERT_TRUE(xdotool({"mouseup", "1"}));
  ASSERT_TRUE(attends([&] { return !lignes(trace).filter(QRegularExpression(QString::fromUtf8("^seuil glissé: "))).isEmpty(); }))
      << lignes(trace).join(" | ").toStdString();
  const double seuil = lignes(trace).filter(QRegularExpression(QString::fromUtf8("^seuil glissé: "))).last().section(' ', 2, 2).toDouble();
  EXPECT_GT(seuil, 0.5);

  // Back to the space bar, a 20 s sweep and a marker with Ctrl+R.
  ASSERT_TRUE(touches({"alt+c"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).count("synchronisation: ouverte") == 2; }));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+c", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).count("synchronisation: OK") == 2; }));
  ASSERT_TRUE(touches({"alt+d", "ctrl+a"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "40", "20s"}));
  ASSERT_TRUE(touches({"Return", "space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("statut 0: Attente des valeurs envoyées par Brixo") ||
                                   lignes(trace).last().startsWith("graphe:"); }));
  // Some points in: the marker goes at the next one.
  ASSERT_TRUE(attends([&] {
    const QString l = lignes(trace).last();
    return l.startsWith("graphe:") && l.section(' ', 1, 1).toInt() >= 3;
  }));
  ASSERT_TRUE(touches({"ctrl+r"}));
  ASSERT_TRUE(attends([&] {
    return !lignes(trace).filter(QRegularExpression(QString::fromUtf8("^repère 1: "))).isEmpty();
  })) << lignes(trace).join(" | ").toStdString();
  const double instant =
      lignes(trace).filter(QRegularExpression(QString::fromUtf8("^repère 1: "))).last().section(' ', 2, 2).toDouble();
  EXPECT_GT(instant, 0);
  EXPECT_LT(instant, 20);
}

}  // namespace
