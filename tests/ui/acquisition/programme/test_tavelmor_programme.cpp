// The hand-off and the command service of the real program under a private
// X server and the test's private session bus: "Tavelmor" pressed after a
// sweep starts the stand-in companion, which finds the table on the X
// clipboard; gdbus drives the program; a file opened while it runs reaches
// it; closing writes the ".vy2" association into the user's data folder.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "banc_programme.h"

#include <csignal>

namespace {

using namespace programme;

const QString tavelmorSim = VYK2_BINARY_DIR "/src/sim/tavelmor/tavelmor-sim";

class TavelmorProgramme : public AcquisitionProgramme {
 protected:
  void SetUp() override {
    AcquisitionProgramme::SetUp();
    if (IsSkipped()) return;
    ASSERT_FALSE(QStandardPaths::findExecutable("gdbus").isEmpty())
        << "gdbus is missing: run scripts/setup-deps";
    // The companion's folder setting names a folder whose "tavelmor" is the
    // stand-in; what it logs goes to `compagnon`.
    QDir(tmp.path()).mkpath("tavelmor");
    ASSERT_TRUE(QFile::link(tavelmorSim, tmp.filePath("tavelmor/tavelmor")));
    QDir(tmp.path()).mkpath("config/VYK2");
    QFile ini(tmp.filePath("config/VYK2/vyk2.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Repertoire]\nTavelmor=" + tmp.filePath("tavelmor") + "\n").toUtf8());
    ini.close();
    env.insert("TAVELMOR_SIM_LOG", compagnon);
  }
  void TearDown() override {
    // The stand-in the program started, by the process id the bus knows.
    const QString pid = gdbus({"call", "--session", "--dest", "org.freedesktop.DBus",
                               "--object-path", "/org/freedesktop/DBus", "--method",
                               "org.freedesktop.DBus.GetConnectionUnixProcessID",
                               "fr.vyk2.Tavelmor"});
    const QRegularExpressionMatch m = QRegularExpression("uint32 (\\d+)").match(pid);
    if (m.hasMatch()) ::kill(pid_t(m.captured(1).toLongLong()), SIGTERM);
    AcquisitionProgramme::TearDown();
  }
  QString gdbus(const QStringList& args, int* statut = nullptr) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("gdbus", args);
    p.waitForFinished(20000);
    if (statut) *statut = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  }
  int execute(const QString& commande, QString* sortie = nullptr) {
    int statut = -1;
    const QString s = gdbus({"call", "--session", "--dest", "fr.vyk2.VYK2", "--object-path",
                             "/ServeurDDE", "--method", "fr.vyk2.ServeurDDE.Execute", commande},
                            &statut);
    if (sortie) *sortie = s;
    return statut;
  }
  const QString compagnon = tmp.filePath("tavelmor.log");
};

TEST_F(TavelmorProgramme, TavelmorButtonHandsTheSweepToTheCompanion) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=sine:amp=3,off=0,freq=2"}));
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 128 points"); }))
      << lignes(trace).join(" | ").toStdString();
  // "Tavelmor", the second button of the tool bar; OK is the dialog's default.
  ASSERT_TRUE(xdotool({"mousemove", "--window", fenetre, "86", "25", "click", "1"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("tavelmor: dialogue page"); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(xdotool({"key", "--delay", "100", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("tavelmor: CLIP|LOAD envoyé")); }))
      << lignes(trace).join(" | ").toStdString();
  const QStringList l = lignes(compagnon);
  ASSERT_FALSE(l.isEmpty());
  EXPECT_EQ(l[0], "commande: CLIP|LOAD");
  // The table as the companion read it from the X clipboard.
  ASSERT_GT(l.size(), 1 + 6 + 128);
  EXPECT_EQ(l[1], "| " + vyk2);
  EXPECT_EQ(l[2], "| Acquisition par Brixo VYK-2");
  EXPECT_TRUE(l[7].startsWith("| 0\t")) << l[7].toStdString();
}

TEST_F(TavelmorProgramme, ScriptsAndFilesReachTheRunningProgram) {
  ASSERT_NO_FATAL_FAILURE(demarre({}));
  const QString cfg = tmp.filePath("manip.VY2");
  EXPECT_EQ(execute("CONFIG|SAVE(" + cfg + ")"), 0);
  EXPECT_TRUE(lignes(trace).contains("serveur: CONFIG|SAVE(" + cfg + ")"))
      << lignes(trace).join(" | ").toStdString();
  // The configuration written by the real writer, and read back by a load.
  ASSERT_TRUE(QFileInfo::exists(cfg));
  {
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[Acquisition]\r\n"));
  }
  EXPECT_EQ(execute("CONFIG|LOAD(" + cfg + ")"), 0);
  // Two lines, and a huge one: the program runs on and answers.
  EXPECT_EQ(execute("FOCUS\nFOCUS"), 0);
  // No such file: the script is told (within argv's bound).
  EXPECT_NE(execute("FILE|LOAD(" + QString(1 << 16, 'x') + ")"), 0);
  EXPECT_EQ(execute("GETDATA"), 0);
  EXPECT_TRUE(attends([&] { return lignes(trace).contains("serveur: GETDATA"); }));

  // A file opened from the file manager while the program runs: a second
  // start with its path (relative here) passes it on and ends.
  QProcess second;
  second.setProcessEnvironment(env);
  second.setWorkingDirectory(tmp.path());
  second.start(vyk2, {"essai.vy2"});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(attends([&] {
    return lignes(trace).contains("second lancement: FILE|LOAD(" + tmp.filePath("essai.vy2") + ")");
  })) << lignes(trace).join(" | ").toStdString();
  EXPECT_EQ(programme.state(), QProcess::Running);

  // Closing writes the association into the user's data folder.
  programme.terminate();
  ASSERT_TRUE(programme.waitForFinished(20000));
  QFile entree(tmp.filePath("data/applications/vyk2.desktop"));
  ASSERT_TRUE(entree.open(QIODevice::ReadOnly));
  const QString e = QString::fromUtf8(entree.readAll());
  EXPECT_TRUE(e.contains("Exec=\"" + vyk2 + "\" %f\n")) << e.toStdString();
  EXPECT_TRUE(e.contains("MimeType=application/x-vyk2;\n"));
  if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
    QProcess v;
    v.start("desktop-file-validate", {entree.fileName()});
    ASSERT_TRUE(v.waitForFinished(10000));
    EXPECT_EQ(v.exitCode(), 0) << v.readAll().toStdString();
  }
  QFile globs(tmp.filePath("data/mime/globs2"));
  if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(globs.readAll().contains("application/x-vyk2:*.vy2"));
  }
}

// A script learns what its command did, at once: a save that cannot be
// written is an error with its reason; a load whose computed channel does
// not read is done and answered with the message, no box holding the call.
TEST_F(TavelmorProgramme, AScriptIsToldAtOnceWhatItsCommandDid) {
  ASSERT_NO_FATAL_FAILURE(demarre({}));
  QFile(tmp.filePath("fichier")).open(QIODevice::WriteOnly);
  QString sortie;
  EXPECT_NE(execute("CONFIG|SAVE(" + tmp.filePath("fichier/manip.VY2") + ")", &sortie), 0);
  EXPECT_TRUE(sortie.contains("fr.vyk2.Erreur.Refusee")) << sortie.toStdString();
  EXPECT_TRUE(sortie.contains("Impossible d'enregistrer la configuration")) << sortie.toStdString();

  const QString calcul =
      ecritFichier("calcul.VY2", "[Acquisition]\r\nMode=1\r\n[VoieUtile]\r\n0=1\r\n"
                                 "[VoieCalc]\r\nPermis=1\r\nNom=P\r\nExpression=V1+\r\nActive=1\r\n");
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(execute("CONFIG|LOAD(" + calcul + ")", &sortie), 0);
  EXPECT_LT(t.elapsed(), 10000);
  EXPECT_TRUE(sortie.contains("erreur de syntaxe")) << sortie.toStdString();
  for (const QString& l : lignes(trace)) EXPECT_FALSE(l.startsWith("message: ")) << l.toStdString();
  EXPECT_TRUE(attends([&] {
    for (const QString& l : lignes(trace))
      if (l.startsWith("statut 1: ") && l.contains("erreur de syntaxe")) return true;
    return false;
  })) << lignes(trace).join(" | ").toStdString();
  EXPECT_EQ(programme.state(), QProcess::Running);
}

}  // namespace
