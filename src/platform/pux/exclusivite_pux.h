// One program at a time on the PUX II: an advisory lock (flock) in the
// user's private run-time folder, taken before the device is opened and
// given back when it is closed. A second program is refused with a sentence
// instead of fighting the first one over the device.
#pragma once

#include <string>

class TexclusivitePux {
public:
  // dossier: where the lock file lives (the private run-time folder).
  explicit TexclusivitePux(std::string dossier) : dossier_(std::move(dossier)) {}
  ~TexclusivitePux() { rend(); }
  TexclusivitePux(const TexclusivitePux&) = delete;
  TexclusivitePux& operator=(const TexclusivitePux&) = delete;

  // "" when the PUX II is now ours; else the French reason.
  std::string prend();
  void rend();

private:
  std::string dossier_;
  int fd_ = -1;
};

inline constexpr const char* texteOccupationPux = "la PUX II est utilisée par un autre programme";
