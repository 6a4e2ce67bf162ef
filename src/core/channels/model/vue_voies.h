#pragma once
// What the channel model and the sensor list share without knowing each
// other: where their messages go and which interface is in use.

#include <string>

// Where the model shows its messages (the windowing layer installs a box).
class IVueVoies {
 public:
  virtual ~IVueVoies() = default;
  virtual void afficheMessage(const std::string& message) = 0;
};
// nullptr restores the default, which goes to afficheErreur of the number
// library.
void fixeVueVoies(IVueVoies* vue);
IVueVoies& vueVoies();

// Which interface is in use, as far as channels care.
struct TcontexteVoies {
  bool PuxActif = false;
  int connecteurPux = 0;  // PUX II extension-connector setting 0..2
};
TcontexteVoies& contexteVoies();
