/*
 * Keeps the message sink and the channel context as function-local statics. vueVoies returns the
 * default sink, which forwards to afficheErreur, whenever no view or nullptr was installed.
 */
#include "core/channels/model/vue_voies.h"
#include "core/base/services_bureau.h"

#include "core/numbers/nombres.h"

namespace {

class VueParDefaut : public IVueVoies {
 public:
  void afficheMessage(const std::string& message) override { afficheErreur(message); }
};

IVueVoies*& vueInstallee() {
  static IVueVoies* vue = nullptr;
  return vue;
}

}  // namespace

void fixeVueVoies(IVueVoies* vue) { vueInstallee() = vue; }

IVueVoies& vueVoies() {
  static VueParDefaut parDefaut;
  IVueVoies* v = vueInstallee();
  return v ? *v : parDefaut;
}

TcontexteVoies& contexteVoies() {
  static TcontexteVoies contexte;
  return contexte;
}
