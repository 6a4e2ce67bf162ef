/*
 * Exports the acquisition set held by reference: timestamped and multi-page save files, transfer
 * tables for the clipboard or a file, and XML. The monotonic clock horloge_ and the replaceable
 * wall clock horlogeMurale together turn stored millisecond readings into dates. infos and page,
 * set by the caller, choose the directory, the columns and the page range. Every table first makes
 * channel names unique.
 */
#include "core/exchange/echange.h"

#include <chrono>
#include <ctime>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/base/horloge.h"
#include "core/numbers/texte.h"
#include "core/exchange/fichier_donnees.h"
#include "core/exchange/table_transfert.h"
#include "core/exchange/texte_echange.h"
#include "core/exchange/xml_donnees.h"

namespace {

// Line end of the clipboard text (the desktop's); files get CR LF.
constexpr const char* finPressePapiers = "\n";
constexpr const char* finFichier = "\r\n";

}  // namespace

TechangeDonnees::TechangeDonnees(TgrapheVYK& graphe, IHorloge& horloge)
    : horlogeMurale([] { return std::chrono::system_clock::now(); }),
      graphe_(graphe),
      horloge_(horloge) {}

TDateHeure TechangeDonnees::dateDe(double ms) const {
  using namespace std::chrono;
  const duration<double, std::milli> ecart(horloge_.maintenantMs() - ms);
  // The wall time now, less the elapsed milliseconds: reading 10000 against ms 4000 gives six
  // seconds ago.
  return horlogeMurale() - duration_cast<system_clock::duration>(ecart);
}

std::optional<TresultatEcriture> TechangeDonnees::SauveDonnees(TDateHeure debut) {
  echange::rendNomsUniques(graphe_);
  const std::string octets = octetsSauvegarde(graphe_, infos, debut);
  // Empty bytes mean nothing to save, so no file is written.
  if (octets.empty()) return std::nullopt;
  const std::time_t t = std::chrono::system_clock::to_time_t(horlogeMurale());
  std::tm heure{};
  localtime_r(&t, &heure);
  // The file name comes from the local time of the wall clock, so a replaced horlogeMurale changes
  // both the date inside and the name.
  return ecritNouveauFichier(infos.repertoireDonnees + nomSauvegarde(heure, localeNoms), octets);
}

std::optional<TresultatEcriture> TechangeDonnees::SauvePlusieursPages() {
  const std::string octets = octetsPlusieursPages(graphe_, infos, page);
  if (octets.empty()) return std::nullopt;
  return ecritFichierSur(infos.repertoireDonnees + nomPlusieursPages, octets);
}

std::string TechangeDonnees::table(bool versTavelmor, bool pressePapiers, const char* finLigne) {
  echange::rendNomsUniques(graphe_);
  if (numerosDePoints(graphe_, infos)) {
    // This overwrites slot 1's display values with 0, 1, 2 … across the whole vector, so the time
    // channel keeps point numbers after the export.
    double* t = graphe_.voie(1)->vecteurAff.data();
    for (std::size_t k = 0; k < tailleVecteur; ++k) t[k] = double(k);
  }
  TformeTable forme;
  forme.versTavelmor = versTavelmor;
  forme.pressePapiers = pressePapiers;
  forme.finLigne = finLigne;
  std::string texte = tableTransfert(graphe_, infos, page, forme);
  // Whatever the destination, the next page dialog offers a new page.
  infos.destination = dtNouvellePage;
  return texte;
}

std::string TechangeDonnees::EnvoieDonnees(bool versTavelmor) {
  return table(versTavelmor, true, finPressePapiers);
}

TresultatEcriture TechangeDonnees::EnvoieDonnees(bool versTavelmor, const std::string& nomFichier) {
  // Files get CR LF ends and Windows-1252 text; the clipboard gets the desktop's line end and the
  // text unconverted.
  return ecritFichierSur(nomFichier, versWindows1252(table(versTavelmor, false, finFichier)));
}

std::string TechangeDonnees::AjouteColonnes() {
  return colonnesAjoutees(graphe_, finPressePapiers);
}

std::string TechangeDonnees::AjouteDonnees(std::int32_t debut, std::int32_t fin) {
  // Starting at 0 sends the whole table instead of rows.
  if (debut == 0) return EnvoieDonnees(true);
  return lignesAjoutees(graphe_, debut, fin, finPressePapiers);
}

std::optional<TresultatEcriture> TechangeDonnees::SauveDonneesXML(const std::string& nomFichier,
                                                                  TDateHeure debut) {
  if (echange::nbrePoints(graphe_) < minimumPointsFichier) return std::nullopt;
  // Sorting by frequency reorders the set's points in place before they are written.
  graphe_.tri();
  return ecritFichierSur(nomFichier,
                         [&](TflotOctets& f) { ecritXml(graphe_, infos, debut, f); });
}

bool TechangeDonnees::sauvegardeAutomatique(double debutMs, std::string& erreur) {
  const auto r = SauveDonnees(dateDe(debutMs));
  // Having nothing to save counts as success; only a failed write returns false and fills erreur.
  if (!r || r->ok) return true;
  erreur = r->message;
  return false;
}
