#pragma once
// Movement: while armed, one input is polled by its single-byte command and
// the sweep starts when it moves away from its first reading. Not on the
// PUX II.
//
// The port belongs to the user-interface thread, so the watch runs there,
// one step per tick of a 2 ms watch timer: a poll is sent, its answer read
// on a later tick (at most 7 ticks later), the next poll sent at once. The
// window keeps running between ticks, and stopping is immediate.

#include <array>
#include <cstdint>
#include <optional>

#include "core/acquisition/declenchement/declenchement.h"

// The first non-zero reading is the reference; a reading further from it
// than the allowed change (in converter steps) is a movement.
class TdetecteurMouvement {
 public:
  explicit TdetecteurMouvement(int ecart = 2) : ecart_(ecart) {}
  // True when this reading is a movement.
  bool lecture(std::int16_t v);
  std::optional<int> reference() const { return reference_; }

 private:
  int ecart_;
  std::optional<int> reference_;
};

class TdeclenchementBouge : public Tdeclenchement {
 public:
  static constexpr int periodeSondageMs = 2;
  static constexpr int cyclesAttenteReponse = 7;

  TdeclenchementBouge() : Tdeclenchement(s_bouge) {}
  bool arme(TcontexteAcq& c) override;
  TordresLancement ordres(const TparametresLancement& p) const override;
  void arrete(TcontexteAcq& c) override;
  void surveille(TcontexteAcq& c) override;
  bool surveillanceEnCours() const override { return actif_; }
  bool instantAuxPremieresValeurs() const override { return true; }
  bool permisSurPux() const override { return false; }
  std::string texteArme(const TgrapheVYK& g) const override;

  // The single-byte poll command of the watched input.
  std::uint8_t octetSondage() const { return octet_; }
  const TdetecteurMouvement& detecteur() const { return detecteur_; }

 private:
  void envoieSondage(TcontexteAcq& c);

  bool actif_ = false;
  bool attenteReponse_ = false;
  int cycles_ = 0;
  std::uint8_t octet_ = 64;
  std::array<std::uint8_t, 2> reponse_{};
  std::size_t recus_ = 0;
  TdetecteurMouvement detecteur_;
};
