// The PUX II driver: the link's commands, queries and result stream through
// the maker library's entry points instead of the serial port.
//
// Every call the window's thread makes into the library runs on a helper
// thread and is waited for with a bound, so that a library that hangs never
// freezes the window: the PUX II is then taken as lost and the library is
// never called again. The reception thread fills a byte buffer and announces
// each block through a callback that must queue the count to the window's
// thread (the decoding always runs there).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/horloge.h"
#include "core/link/flux/cible_flux.h"
#include "core/link/generateur_g0.h"
#include "core/link/liaison.h"
#include "core/link/pux/api_pux.h"

TfrequenceGBF frequenceGBF(int hz);

class TPUX2 : public IPilotePux, public ISourcePux, public IGenerateurPux {
public:
  // Device names tried in turn.
  static constexpr const char16_t* nomsPeripherique[2] = {u"BrixoPUX2-0", u"BrixoPUX2-1"};
  // Longest wait for one call into the library before it is taken as hung.
  static constexpr double delaiAppelMs = 2000;
  // Most bytes one recording can ask: 5 inputs of 60000 points of 2 bytes.
  static constexpr int octetsMax = 5 * 60000 * 2;

  // posteMessage: called on the reception thread with the count of bytes
  // just received; it must hand the count to the window's thread (queued)
  // and return at once.
  TPUX2(const TpointsEntreePux& points, std::string versionDll, IHorloge& horloge,
        std::function<void(int)> posteMessage);
  ~TPUX2() override;
  TPUX2(const TPUX2&) = delete;
  TPUX2& operator=(const TPUX2&) = delete;

  // --- IPilotePux ---
  bool ouvre() override;          // Open
  std::string version() override; // Version
  void ferme() override;          // Close
  void ecrit(const std::string& ordre) override;  // envoieOrdre
  void requete(const std::string& ordre, int ticks, int n, pseudoWord& dest) override;  // getValeurMot
  void videSortie() override;     // FlushOutBuffer
  void lanceReception(int nbreOctets, int nbreVoies) override;  // LanceThreadZresul
  void arreteReception(bool arret) override;                    // StopThreadZresul
  bool perdue() const override { return bloquee_ || perdue_; }
  ISourcePux* source() override { return this; }
  std::string occupation() const override { return occupation_; }
  IGenerateurPux* generateur() override { return this; }

  // --- ISourcePux ---
  std::size_t lit(std::uint8_t* dest, std::size_t max) override;
  void relanceReception(int nOctets) override;

  bool connecte() const { return handle_ != 0; }
  std::uint8_t getChar();
  void StopThreadPivane();
  void FlushInBuffer();
  // Bytes received for the current recording, and those it asked for.
  int recus() const;
  int attendus() const;
  bool receptionEnCours() const;
  // The library handed over fewer bytes than it said were waiting: what
  // follows in the stream is no longer in step, so the reception ended there.
  bool receptionCourte() const override;

  // --- IGenerateurPux ---
  const TfrequenceGBF& fixeFreqGBF(int hz) override;
  const TfrequenceGBF& frequence() const { return gbf_; }
  void LanceGenerateur(std::span<const std::int32_t> echantillons) override;
  void StopGenerateur() override;

  // Called (on the window's thread) when a call into the library hung or
  // the device went away.
  std::function<void()> surPerte;
  // Claims the PUX II for this program before it is opened: empty when it
  // is ours, else the French sentence saying who holds it. rendExclusivite
  // gives it back at close.
  std::function<std::string()> prendExclusivite;
  std::function<void()> rendExclusivite;
  // The library stopped answering: the caller must keep it loaded.
  bool bloquee() const { return bloquee_; }

private:
  struct Executeur;
  struct Reception;
  // Runs f() (which must capture by value only: after a time-out it may
  // still run) on the helper thread and waits for it at most maxMs of real
  // time; nullopt when the library is taken as hung.
  template <class F>
  auto appel(F f, double maxMs = delaiAppelMs) -> std::optional<decltype(f())> {
    using R = decltype(f());
    struct Etat {
      std::optional<R> valeur;
    };
    auto etat = std::make_shared<Etat>();
    if (!attendsTache([f, etat] { etat->valeur.emplace(f()); }, maxMs)) return std::nullopt;
    return std::move(etat->valeur);
  }
  bool attendsTache(std::function<void()> tache, double maxMs);
  int longueurEnAttente();
  std::vector<std::uint8_t> litOctets(int attente);
  void arreteThread(bool arret, bool pause);
  void declarePerdue();
  void rendLaMain();

  TpointsEntreePux p_;
  std::string versionDll_;
  IHorloge& horloge_;
  std::function<void(int)> poste_;
  std::unique_ptr<Executeur> executeur_;
  std::uint32_t handle_ = 0;        // FhandlePUX2
  std::string version_;             // Fversion
  bool bloquee_ = false;            // a call never came back
  bool perdue_ = false;
  bool exclusif_ = false;
  std::string occupation_;
  // The reception: shared with its thread, which may outlive a stop that
  // timed out.
  std::shared_ptr<Reception> reception_;
  int index_ = 0;  // Findex
  TfrequenceGBF gbf_;
};
