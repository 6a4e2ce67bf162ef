// The Qt application of a test program: made once before the first test and
// gone before the program's static objects. With dossiersPrives the settings
// folders are a fresh temporary folder, never the user's.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

namespace commun {

template <class Application = QApplication>
class EnvironnementQt : public ::testing::Environment {
 public:
  EnvironnementQt(const char* nom, bool dossiersPrives) : nom_(nom), prives_(dossiersPrives) {}
  void SetUp() override {
    if (prives_) {
      dossier_ = std::make_unique<QTemporaryDir>();
      setenv("XDG_CONFIG_HOME", (dossier_->path() + "/config").toUtf8().constData(), 1);
      setenv("XDG_CONFIG_DIRS", (dossier_->path() + "/xdg").toUtf8().constData(), 1);
    }
    argv_[0] = nom_.data();
    app_ = std::make_unique<Application>(argc_, argv_);
  }
  void TearDown() override {
    app_.reset();
    dossier_.reset();
  }

 private:
  std::string nom_;
  bool prives_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QTemporaryDir> dossier_;
  std::unique_ptr<Application> app_;
};

// One line at namespace scope of a test file installs it for the program.
template <class Application = QApplication>
::testing::Environment* installeQt(const char* nom, bool dossiersPrives = false) {
  return ::testing::AddGlobalTestEnvironment(
      new EnvironnementQt<Application>(nom, dossiersPrives));
}

}  // namespace commun
