#pragma once
// Slot 11 of the acquisition set: a quantity computed by a formula of the
// channels of slots 1..10, e.g. V2*V1/15.2.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/channels/model/voie_non_ea.h"
#include "core/shell/aide.h"

class TParser;

class TvoieCalculee : public TvoieNonEA {
 public:
  TvoieCalculee();
  ~TvoieCalculee() override;

  std::string GetNomVoieBrixo() const override;
  std::string calibreVoie() const override;
  // Declares a variable for each active channel of slots 1..10 (its symbol),
  // then compiles the text without blanks. A text that does not compile
  // deactivates the channel (with a message when it was active); "" clears
  // the formula.
  void setExpression(const std::string& texte) override;
  // The formula on the current values; valeurAbsente without a formula or
  // when the evaluation fails.
  double CalcValeur();
  // The formula on the shown values (valeurAff) of the channels.
  double CalcValeurAffichee();
  // vecteurAff[0..N-1] from the shown values of the channels.
  void recopieC(std::int32_t N);

  // Channel of a slot 1..10 of the set (nullptr when none); set by the set.
  std::function<Tvoie*(int)> voieDuSlot;

  // --- fields, in the order of the model ---
  // Variable of the formula for slots 1..10 (index 0 unused).
  std::array<double*, 11> VoltEAParser{};

 private:
  Tvoie* voie(int i) const { return voieDuSlot ? voieDuSlot(i) : nullptr; }
  double formuleSur(double Tvoie::*valeur);
  // The formula's variables are fed by slot: false while a channel it
  // reads is inactive (it has no value, so neither has the formula; both
  // come back with the channel). A channel renamed meanwhile is followed
  // in the formula's text. The user's formula is never dropped here.
  bool reprendSiPerimee();
  // The text with the names of the channels as they are now, compiled in
  // place of the old one when it compiles (the old one, fed by slot, goes
  // on computing otherwise).
  void suitRenommage();
  // Declares the channels of slots 1..10 the text names and compiles the
  // text into p; throws EMathParserError when it does not compile.
  void compile(const std::string& t, TParser& p, std::array<double*, 11>& variables,
               std::array<std::string, 11>& noms);

  std::array<std::string, 11> nomsDeclares_;
};

inline constexpr const char* msgErreurSyntaxeCalcul = " : erreur de syntaxe";
// Help context of the syntax-error box and of the dialog's "Aide".
inline constexpr int contexteAideCalcul = aide::syntaxeFormule;
// Help context of the computed channel's dialog (F1).
inline constexpr int contexteDialogueCalcul = aide::voieCalculee;
