#include "core/exchange/xml_donnees.h"

#include <pugixml.hpp>

#include <vector>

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

void texte(pugi::xml_node parent, const char* nom, const std::string& valeur) {
  parent.append_child(nom).text().set(valeur.c_str(), valeur.size());
}

// A VARIABLE with its texts; returns its Page.
pugi::xml_node variable(pugi::xml_node racine, const std::string& nom, const std::string& unite,
                        const std::string& description) {
  pugi::xml_node v = racine.append_child("VARIABLE");
  v.append_attribute("genre") = "0";
  v.append_attribute("precision") = "5";
  texte(v, "nom", cellule(nom));
  texte(v, "unite", cellule(unite));
  texte(v, "Description", cellule(description));
  texte(v, "VarControle", "false");
  pugi::xml_node page = v.append_child("Page");
  page.append_attribute("NroPage") = "0";
  return page;
}

// The "Valeur" elements: copies of one model, which share its names' storage
// and hold their text in the element itself (hundreds of thousands of
// them: a node and three strings less each).
class Tvaleurs {
 public:
  explicit Tvaleurs(pugi::xml_node racine) : racine_(racine) {
    static constexpr char texte[] = "<Valeur id=\"0\">0</Valeur>";
    racine.append_buffer(texte, sizeof texte - 1, pugi::parse_default | pugi::parse_embed_pcdata,
                         pugi::encoding_utf8);
    modele_ = racine.last_child();
  }
  // The model leaves the document.
  void termine() { racine_.remove_child(modele_); }
  void ajoute(pugi::xml_node page, std::int32_t k, const char* texte, std::size_t taille) {
    pugi::xml_node n = page.append_copy(modele_);
    n.first_attribute().set_value(k);
    n.text().set(texte, taille);
  }

 private:
  pugi::xml_node racine_;
  pugi::xml_node modele_;
};

}  // namespace

bool ecritXml(const TgrapheVYK& g, const TinfosEchange& infos, TDateHeure debut,
              TflotOctets& sortie) {
  const std::int32_t N = echange::nbrePoints(g);
  if (N < minimumPointsFichier) return false;
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node racine = doc.append_child("racine");
  pugi::xml_node source = racine.append_child("SOURCE");
  texte(source, "logiciel", logicielXml);
  texte(source, "version", cellule(infos.versionBrixo));

  Tvaleurs valeurs(racine);
  if (echange::avecDate(g)) {
    pugi::xml_node page = variable(racine, "Date", "", "");
    echange::TdatesPoints dates(g, debut);
    for (std::int32_t k = 0; k < N; ++k) {
      // Date, blank, time and a blank after them.
      const std::string t = dates.texte(k) + " ";
      valeurs.ajoute(page, k, t.c_str(), t.size());
    }
  }
  std::string selection;
  for (int s : echange::slotsActifs(g)) {
    const Tvoie& v = *g.voie(s);
    pugi::xml_node page = variable(racine, v.nom, v.nomUnite(), v.signif);
    const double* x = echange::valeurs(v);
    char nombre[tailleTexteGeneral];
    for (std::int32_t k = 0; k < N; ++k) {
      const std::size_t n = ecritEchange(nombre, echange::valeur(x, k));
      valeurs.ajoute(page, k, nombre, n);
    }
    selection = cellule(v.nom) + "(" + cellule(v.nomUnite()) + ")";
  }
  valeurs.termine();
  pugi::xml_node commentaire = racine.append_child("COMMENTAIRE");
  commentaire.append_child("Texte").append_attribute("nroPage") = "0";
  texte(commentaire, "VarSelect", selection);

  Tecriture ecriture(sortie);
  doc.save(ecriture, "\t", pugi::format_default, pugi::encoding_utf8);
  return true;
}

std::string documentXml(const TgrapheVYK& g, const TinfosEchange& infos, TDateHeure debut) {
  TflotTexte t;
  ecritXml(g, infos, debut, t);
  return std::move(t.texte);
}
