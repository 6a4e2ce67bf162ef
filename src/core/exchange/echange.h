#pragma once
// The recording leaving the program, with what goes with it: names made
// unique, the point numbers of the point-by-point mode, the backup
// bookkeeping, the files written whole or not at all. The texts come from
// the builders beside it; the window places the clipboard text and asks
// for file names.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/acquisition/contexte/sauvegarde_automatique.h"
#include "core/numbers/nombres.h"
#include "core/exchange/infos_echange.h"
#include "core/fichiers/ecriture_sure.h"

class TgrapheVYK;
class IHorloge;

class TechangeDonnees : public IsauvegardeAutomatique {
 public:
  TechangeDonnees(TgrapheVYK& graphe, IHorloge& horloge);

  TinfosEchange infos;
  TconstantePage page;
  // The date and time now (tests fix it).
  std::function<TDateHeure()> horlogeMurale;
  // Locale of the backup names' day and month ("": the user's).
  std::string localeNoms;

  // Date and time of a moment of the program's clock.
  TDateHeure dateDe(double ms) const;

  // --- the companion program's data files ---
  // The backup of the recording that started at `debut`, in the data
  // folder, named after the time of writing; a name already taken (a
  // second backup within the minute) becomes "NAME (2).qv3". Names are
  // made unique first. Nothing (nullopt) when fewer than 8 points.
  std::optional<TresultatEcriture> SauveDonnees(TDateHeure debut);
  // "VYK2.qv3" in the data folder, one page per channel, replaced.
  // Nothing (nullopt) when fewer than 8 points or no channel of 2..12.
  std::optional<TresultatEcriture> SauvePlusieursPages();

  // --- the transfer table ---
  // To the clipboard: the text, header lines first.
  std::string EnvoieDonnees(bool versTavelmor);
  // To a file: Windows-1252, CR LF.
  TresultatEcriture EnvoieDonnees(bool versTavelmor, const std::string& nomFichier);
  // New columns (slots 6..12) for the clipboard.
  std::string AjouteColonnes();
  // New rows debut..fin for the clipboard; from 0, the whole table for the
  // companion program.
  std::string AjouteDonnees(std::int32_t debut, std::int32_t fin);

  // --- XML ---
  // The XML data file of the recording that started at `debut` (the set
  // sorted first). Nothing (nullopt) when fewer than 8 points.
  std::optional<TresultatEcriture> SauveDonneesXML(const std::string& nomFichier,
                                                   TDateHeure debut);

  // --- IsauvegardeAutomatique ---
  bool sauvegardeAutomatique(double debutMs, std::string& erreur) override;

 private:
  // Names made unique, slot 1 numbered where the table asks, the table.
  std::string table(bool versTavelmor, bool pressePapiers, const char* finLigne);

  TgrapheVYK& graphe_;
  IHorloge& horloge_;
};
