// Whatever the interface answers to each command of majvyk2 (the version,
// "WDEBUG", the transfer report), the three steps end, the window's texts
// stay valid UTF-8 and the bar stays within its scale.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "updater/logic/fichier_hex.h"
#include "updater/logic/majvyk2.h"

namespace {

// One clock shared by the loop and the port; it moves only when the port's attendre runs, so every
// wait is simulated time.
struct Temps {
  std::int64_t ms = 0;
};

// laisserPasser does nothing, so only the port's waits move the clock this loop reports.
class BoucleScriptee final : public majvyk2::Boucle {
public:
  explicit BoucleScriptee(Temps& t) : t_(t) {}
  std::int64_t maintenantMs() override { return t_.ms; }
  void laisserPasser() override {}

private:
  Temps& t_;
};

// COM1 answers each write with the next reply of the input; other ports do
// not open.
class PortScripte final : public majvyk2::PortSerie {
public:
  PortScripte(Temps& t, std::string_view reponses) : t_(t), reponses_(reponses) {}
  // Only port 1 opens; the result is both stored and returned, so asking for port 2 fails and any
  // later write is refused.
  bool ouvrir(int n) override { return ouvert_ = n == 1; }
  void fermer() override { ouvert_ = false; }
  bool estOuvert() const override { return ouvert_; }
  void reglerVitesse(int b) override { bauds_ = b; }
  int vitesse() const override { return bauds_; }
  bool ecrire(std::string_view) override {
    if (!ouvert_) return false;
    // One byte of length, then the reply.
    if (!reponses_.empty()) {
      // The length byte taken modulo 40 is capped by what is left: a length byte of 0x53 (83)
      // gives 83 % 40 = 3 reply bytes, and a length byte with nothing after it gives an empty
      // reply but is still consumed.
      const std::size_t n = std::min<std::size_t>(std::uint8_t(reponses_[0]) % 40, reponses_.size() - 1);
      entree_.append(reponses_.substr(1, n));
      reponses_.remove_prefix(1 + n);
    }
    return true;
  }
  std::size_t enAttenteEntree() override { return entree_.size(); }
  // The swap hands back all pending input and leaves the buffer empty for the next reply.
  std::string lireTout() override {
    std::string r;
    r.swap(entree_);
    return r;
  }
  void viderEntree() override { entree_.clear(); }
  std::size_t enAttenteSortie() override { return 0; }
  std::size_t tailleTamponSortie() const override { return 64; }
  // Each call adds at least 1 ms, so a wait of zero or less still advances time and the bound
  // checked at the end can stop a loop that never ends.
  void attendre(int ms) override { t_.ms += std::max(ms, 1); }
  std::string derniereErreur() const override { return "erreur"; }

private:
  Temps& t_;
  std::string_view reponses_;
  std::string entree_;
  bool ouvert_ = false;
  int bauds_ = 9600;
};

bool utf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = std::uint8_t(s[i]);
    // The lead byte's high bits give the sequence length (1 to 4); a stray continuation byte or a
    // lead of 0xF8 or more gives 0 and fails the check.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((std::uint8_t(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

struct VueControlee final : majvyk2::Vue {
  void afficher(const majvyk2::EtatFenetre& e) override {
    if (!utf8(e.lab1) || e.jaugeValeur < 0 || e.jaugeValeur > e.jaugeMax) std::abort();
  }
  void boite(majvyk2::Icone, const std::string& t) override {
    if (!utf8(t)) std::abort();
  }
  void terminer() override { fini = true; }
  bool fini = false;
};

// The static lambda runs on the first call only: it writes a fixed three-record hex file into a
// fresh folder made by mkdtemp, and every later input reuses that path.
const std::string& fichier() {
  static const std::string chemin = [] {
    char modele[] = "/tmp/vyk2-fuzz-majvyk2-XXXXXX";
    if (!::mkdtemp(modele)) std::abort();
    const std::string c = std::string(modele) + "/codevyk2.hex";
    FILE* f = std::fopen(c.c_str(), "wb");
    if (!f) std::abort();
    std::fputs(":1501000056594B322056312E3330000000000000000000000086\r\n"
               ":100200005A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A4E\r\n:00000001FF\r\n",
               f);
    std::fclose(f);
    return c;
  }();
  return chemin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  // The helpers on the raw text.
  const std::string s(texte);
  const std::string t = majvyk2::sansBlancs(s);
  // Whatever sansBlancs keeps must neither start nor end with a byte at or below the space.
  if (!t.empty() && (std::uint8_t(t.front()) <= ' ' || std::uint8_t(t.back()) <= ' ')) std::abort();
  if (!utf8(majvyk2::finAffichable(s, 6))) std::abort();
  const int code = majvyk2::codeCompteRendu(s);
  if (!utf8(majvyk2::nombreAvecSigne(code))) std::abort();

  // The three steps against the scripted interface.
  Temps temps;
  BoucleScriptee boucle(temps);
  PortScripte port(temps, texte);
  VueControlee vue;
  majvyk2::Reglages r;
  r.cheminFichier = fichier();
  r.dernierPort = 2;
  majvyk2::MiseAJour maj(port, boucle, vue, r);
  maj.demarrer();
  // At most three clicks, stopping once the view is told to end; after each one, the step must lie
  // within 0 to 2 and nothing may still be running.
  for (int i = 0; i < 3 && !vue.fini; ++i) {
    maj.Command4_Click();
    if (maj.etape < 0 || maj.etape > 2 || maj.occupe()) std::abort();
  }
  // Every wait is bounded: the report wait is the longest (10 s).
  if (temps.ms > 60000) std::abort();
  return 0;
}
