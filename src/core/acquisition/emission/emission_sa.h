#pragma once
// The computed waveform of the analog output: an expression of the sweep
// just recorded (Vsa[i] = V1[i]*0.3), evaluated for each point and sent to
// the interface as a table it plays in a loop at the sweep's interval.

#include <functional>
#include <string>
#include <vector>

#include "core/formulas/expression/expression.h"

class TgrapheVYK;
class TLiaison;
class IHorloge;

class TemissionSA {
 public:
  TemissionSA(TgrapheVYK& graphe, TLiaison& liaison, IHorloge& horloge);

  // The user's choice (acquisition-mode and options dialogs): the computed
  // waveform is wanted, and on which output (0: SA0, 1: SA1). Not wanted
  // when not given.
  std::function<bool()> demandee;
  std::function<int()> numeroSortie;
  // The table starts or stops playing (the window's state button follows).
  std::function<void()> changement;

  // The panel can play what the sweep records: wanted, a time or 1 MHz
  // sweep, an interval the interface can play back.
  bool disponible() const;
  // The table of the sweep just complete, sent and started on the chosen
  // output (the expression loaded from a file compiled first); false when
  // nothing was sent.
  bool envoieApresBalayage();

  // The expression typed (expressionFiltre) compiled under the channels'
  // current names; false with the compiler's message in erreur().
  bool valide(const std::string& texte);
  bool compilee() const { return sortie_.calcul.racine != nullptr; }
  const std::string& erreur() const { return contexte_.erreur; }

  // Sends the table of the last complete sweep on SA0 (numero 0) or SA1 and
  // starts it: "WTELE n", n raw bytes, the output emptied, "WSYNTH numero p
  // 0". False (nothing sent) when the sweep is not complete.
  bool lance(int numero);
  // "WSYNTH 2" while a table plays, then 10 ms for the interface to take it.
  void arrete();
  bool joue() const { return joue_; }
  // What the last table held: its samples and the period sent.
  const std::vector<double>& echantillons() const { return echantillons_; }
  int periode() const { return periode_; }

  // The names the expression may use, and the edit's hint.
  std::string texteVariables() const;
  std::string indiceSyntaxe() const;

 private:
  std::vector<std::string> nomsEntrees() const;
  void nomme();

  TgrapheVYK& g_;
  TLiaison& l_;
  IHorloge& h_;
  TcontexteExpression contexte_;
  Tgrandeur sortie_;
  std::vector<double> echantillons_;
  int periode_ = 0;
  bool joue_ = false;
};
