// No session bus at all (a bare console, a broken session): the hand-off
// says it cannot start the companion, the service is simply not offered,
// and nothing crashes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/exchange/tavelmor/lien_tavelmor.h"
#include "platform/bus/noms_bus.h"
#include "platform/bus/serveur_bus.h"
#include "platform/bus/transport_bus.h"

namespace {

class SansBus : public ::testing::Environment {
 public:
  void SetUp() override {
    // Before anything asks for the bus: an address where nothing listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dossier.filePath("absent").toUtf8());
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  void TearDown() override { app.reset(); }
  QTemporaryDir dossier;
  int argc = 1;
  char nom[16] = "test_sans_bus";
  char* argv[2] = {nom, nullptr};
  std::unique_ptr<QCoreApplication> app;
};

[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new SansBus);

TEST(SansBus, TheHandOffSaysItCannotStartTheCompanion) {
  TtransportBus transport(bus::nomTavelmor);
  std::vector<std::string> messages;
  TlienTavelmor lien(transport, [&](const std::string& m) { messages.push_back(m); });
  // Even a companion that starts cannot be reached.
  lien.cheminTavelmor = VYK2_BINARY_DIR "/src/sim/tavelmor/tavelmor-sim";
  lien.attenteLancement = 300;
  lien.attenteReprise = 100;
  EXPECT_FALSE(transport.enMarche());
  EXPECT_FALSE(lien.EnvoieTavelmor(geClipLoad));
  EXPECT_EQ(messages, std::vector<std::string>{texteImpossibleLancer});
  EXPECT_EQ(transport.execute("CLIP|LOAD"), ItransportTavelmor::Issue::refuse);
}

TEST(SansBus, TheServiceIsNotOffered) {
  int appels = 0;
  TServeurBus s([&](const std::string&, bool) {
    ++appels;
    return TreponseServeur{};
  });
  EXPECT_FALSE(s.publie(bus::nomVYK2));
  // Commands from files still run.
  s.executeLocale("FOCUS", false);
  EXPECT_EQ(appels, 1);
}

}  // namespace
