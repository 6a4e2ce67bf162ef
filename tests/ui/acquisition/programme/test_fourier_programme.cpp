// The spectrum of the real program: a 100 Hz square wave recorded over
// 0.1 s in 1000 points, then "Fourier" (F7), "Harmoniques" and "dB" from
// the keyboard; what the spectrum shows is read from the trace.
#include "banc_programme.h"

namespace {

using namespace programme;

// The numbers of the last trace line starting with `debut`, in order: for
// "spectre raies V1: 97.656=1.22 302.73=0.40", 97.656 1.22 302.73 0.40.
QList<double> nombres(const QString& trace, const QString& debut) {
  QList<double> n;
  const QStringList t = lignes(trace).filter(QRegularExpression("^" + QRegularExpression::escape(debut)));
  if (t.isEmpty()) return n;
  static const QRegularExpression nombre(R"([-+]?\d+(\.\d+)?(e[-+]?\d+)?)");
  const QString reste = t.last().mid(debut.size());
  for (auto it = nombre.globalMatch(reste.section('(', 0, 0)); it.hasNext();)
    n << it.next().captured(0).toDouble();
  return n;
}

TEST_F(AcquisitionProgramme, SpectreDUnCarreDe100Hz) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=square:amp=1,off=0,freq=100"}));
  ASSERT_TRUE(touches({"alt+d", "ctrl+a"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "40", "0.1s"}));
  ASSERT_TRUE(touches({"Return", "alt+n", "ctrl+a"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "40", "1000"}));
  ASSERT_TRUE(touches({"Return", "space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 1000 points"); }))
      << lignes(trace).join(" | ").toStdString();

  ASSERT_TRUE(touches({"F7"}));
  ASSERT_TRUE(attends([&] { return nombres(trace, "spectre raies V1: ").size() == 6; }))
      << lignes(trace).join(" | ").toStdString();
  const QList<double> raies = nombres(trace, "spectre raies V1: ");
  // Lines are 1 / (1024 × 100 µs) = 9.77 Hz apart.
  EXPECT_NEAR(raies[0], 100, 9.77);
  EXPECT_NEAR(raies[2], 300, 9.77);
  EXPECT_NEAR(raies[4], 500, 9.77);
  EXPECT_GT(raies[1], raies[3]);
  EXPECT_GT(raies[3], raies[5]);

  ASSERT_TRUE(touches({"alt+h"}));
  ASSERT_TRUE(attends([&] { return nombres(trace, "spectre harmoniques V1: ").size() == 6; }))
      << lignes(trace).join(" | ").toStdString();
  const QList<double> h = nombres(trace, "spectre harmoniques V1: ");
  EXPECT_NEAR(h[2] / h[0], 1.0 / 3, 0.05 / 3);
  EXPECT_NEAR(h[4] / h[0], 1.0 / 5, 0.05 / 5);
  EXPECT_LT(h[1] / h[0], 0.05);
  EXPECT_LT(h[3] / h[0], 0.05);

  ASSERT_TRUE(touches({"alt+b"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("spectre: échelle dB"); }))
      << lignes(trace).join(" | ").toStdString();
}

}  // namespace
