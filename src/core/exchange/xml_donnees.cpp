#include "core/exchange/xml_donnees.h"

#include <pugixml.hpp>

#include <string_view>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/exchange/fichier_donnees.h"
#include "core/exchange/texte_echange.h"

namespace {

using echange::cellule;

class Tecriture : public pugi::xml_writer {
 public:
  explicit Tecriture(TflotOctets& sortie) : sortie_(sortie) {}
  void write(const void* donnees, std::size_t taille) override {
    sortie_.ecrit(std::string_view(static_cast<const char*>(donnees), taille));
  }

 private:
  TflotOctets& sortie_;
};

class TflotTexte : public TflotOctets {
 public:
  void ecrit(std::string_view octets) override { texte.append(octets); }
  std::string texte;
};

constexpr const char* indentation = "\t";
constexpr unsigned format = pugi::format_default;

void texte(pugi::xml_node parent, const char* nom, const std::string& valeur) {
  parent.append_child(nom).text().set(valeur.c_str(), valeur.size());
}

// One VARIABLE element, built once with its N "Valeur" elements and then
// given each channel's texts in turn, each written out as soon as it is
// complete: a recording of 60000 points per channel is never held whole as
// a tree (a few megabytes instead of tens, and no node made twice).
class Tvariable {
 public:
  explicit Tvariable(std::int32_t N) {
    pugi::xml_node v = doc_.append_child("VARIABLE");
    v.append_attribute("genre") = "0";
    v.append_attribute("precision") = "5";
    nom_ = v.append_child("nom");
    unite_ = v.append_child("unite");
    description_ = v.append_child("Description");
    texte(v, "VarControle", "false");
    pugi::xml_node page = v.append_child("Page");
    page.append_attribute("NroPage") = "0";
    // The values hold their text in the element itself (a node less each);
    // copies of one model share its names' storage.
    static constexpr char modele[] = "<Valeur id=\"0\">0</Valeur>";
    page.append_buffer(modele, sizeof modele - 1, pugi::parse_default | pugi::parse_embed_pcdata,
                       pugi::encoding_utf8);
    const pugi::xml_node premier = page.first_child();
    for (std::int32_t k = 1; k < N; ++k) page.append_copy(premier).first_attribute().set_value(k);
    premiere_ = premier;
  }
  void textes(const std::string& nom, const std::string& unite, const std::string& description) {
    nom_.text().set(cellule(nom).c_str());
    unite_.text().set(cellule(unite).c_str());
    description_.text().set(cellule(description).c_str());
  }
  // Value k's text; k goes up from 0 by one at each call.
  void valeur(std::int32_t k, const char* texte, std::size_t taille) {
    courant_ = k == 0 ? premiere_ : courant_.next_sibling();
    courant_.text().set(texte, taille);
  }
  void ecrit(pugi::xml_writer& w) const {
    doc_.first_child().print(w, indentation, format, pugi::encoding_utf8, 1);
  }

 private:
  pugi::xml_document doc_;
  pugi::xml_node nom_, unite_, description_, premiere_, courant_;
};

// Stands in the document's tree for the variables, written apart; a comment
// no text can produce (text and attributes are escaped).
constexpr const char* marqueVariables = "VARIABLES";

}  // namespace

bool ecritXml(const TgrapheVYK& g, const TinfosEchange& infos, TDateHeure debut,
              TflotOctets& sortie) {
  const std::int32_t N = echange::nbrePoints(g);
  if (N < minimumPointsFichier) return false;
  // The document around the variables.
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node racine = doc.append_child("racine");
  pugi::xml_node source = racine.append_child("SOURCE");
  texte(source, "logiciel", logicielXml);
  texte(source, "version", cellule(infos.versionBrixo));
  racine.append_child(pugi::node_comment).set_value(marqueVariables);
  std::string selection;
  for (int s : echange::slotsActifs(g))
    selection = cellule(g.voie(s)->nom) + "(" + cellule(g.voie(s)->nomUnite()) + ")";
  pugi::xml_node commentaire = racine.append_child("COMMENTAIRE");
  commentaire.append_child("Texte").append_attribute("nroPage") = "0";
  texte(commentaire, "VarSelect", selection);
  TflotTexte cadre;
  Tecriture ecritureCadre(cadre);
  doc.save(ecritureCadre, indentation, format, pugi::encoding_utf8);
  // The marker's line gives way to the variables.
  const std::string marque = std::string("<!--") + marqueVariables + "-->";
  const std::size_t m = cadre.texte.find(marque);
  const std::size_t debutLigne = cadre.texte.rfind('\n', m) + 1;
  const std::size_t finLigne = cadre.texte.find('\n', m) + 1;

  sortie.ecrit(std::string_view(cadre.texte).substr(0, debutLigne));
  Tecriture ecriture(sortie);
  Tvariable variable(N);
  if (echange::avecDate(g)) {
    variable.textes("Date", "", "");
    echange::TdatesPoints dates(g, debut);
    for (std::int32_t k = 0; k < N; ++k) {
      // Date, blank, time and a blank after them.
      const std::string t = dates.texte(k) + " ";
      variable.valeur(k, t.c_str(), t.size());
    }
    variable.ecrit(ecriture);
  }
  char nombre[tailleTexteGeneral];
  for (int s : echange::slotsActifs(g)) {
    const Tvoie& v = *g.voie(s);
    variable.textes(v.nom, v.nomUnite(), v.signif);
    const double* x = echange::valeurs(v);
    for (std::int32_t k = 0; k < N; ++k)
      variable.valeur(k, nombre, ecritEchange(nombre, echange::valeur(x, k)));
    variable.ecrit(ecriture);
  }
  sortie.ecrit(std::string_view(cadre.texte).substr(finLigne));
  return true;
}

std::string documentXml(const TgrapheVYK& g, const TinfosEchange& infos, TDateHeure debut) {
  TflotTexte t;
  ecritXml(g, infos, debut, t);
  return std::move(t.texte);
}
