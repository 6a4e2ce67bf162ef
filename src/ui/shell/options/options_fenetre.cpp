/*
 * Connects the toolbar's Options action to the options dialog and applies its result. ouvre pauses
 * parameter reading with DebutLectureParametres, then runs the dialog modally. On cancel it ends
 * the pause with FinLectureParametres. On OK it applies the options and updates the cardiac
 * average and the companion folder. It then calls AfficheReglage when appliqueOptions returns
 * true, or ends the pause otherwise, and redraws the oscilloscope view.
 */
#include "ui/shell/options/options_fenetre.h"

#include <QAction>

#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/liaison.h"
#include "platform/link/ports.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/display/oscillo.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

// Port numbers with no path are skipped. Only a port other than portOuvert whose probe says
// refused gets a reason, so portOuvert 0 probes every port.
std::vector<TportPropose> portsDeLaCarte(int portOuvert) {
  CartePorts carte;
  std::vector<TportPropose> r;
  for (int n = 1; n <= 50; ++n) {
    const std::string chemin = carte.chemin(n);
    if (chemin.empty()) continue;
    TportPropose p{n, QString::fromStdString(chemin), {}};
    if (n != portOuvert && sondePort(chemin) == SondePort::refuse)
      p.aide = QString::fromStdString(aideAccesRefuse(chemin));
    r.push_back(p);
  }
  return r;
}

TOptionsFenetre::TOptionsFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : fenetre_(fenetre), acquisition_(acquisition) {
  ports = [this] {
    const TLiaison& l = fenetre_.liaison();
    // When no device is present, 0 is passed, which matches no port, so every port is probed.
    return portsDeLaCarte(l.BrixoPresent ? l.NumCom : 0);
  };
  if (QAction* a = fenetre_.OptionsBtn) {
    connect(a, &QAction::triggered, this, [this] { ouvre(); });
    fenetre_.livre(a);
  }
}

TOptionsFenetre::~TOptionsFenetre() = default;

bool TOptionsFenetre::ouvre() {
  TLogiqueFenetre& l = fenetre_.logique();
  TLiaison& liaison = fenetre_.liaison();
  TgrapheVYK& g = acquisition_.graphe();
  TcontroleAcquisition& c = acquisition_.controle();
  c.DebutLectureParametres();
  TOptionsDlg d(litOptions(l, liaison, g), ports ? ports() : std::vector<TportPropose>{},
                [this](int contexte) { fenetre_.logique().Aide(contexte); }, &fenetre_);
  d.tavelmorChoisi = [this](const QString& dossier) {
    if (majTavelmor) majTavelmor(dossier.toStdString());
  };
  traceProgramme("options: dialogue ouvert");
  emit dialogue(&d);
  // Cancel or close ends the pause and applies nothing.
  if (d.exec() != QDialog::Accepted) {
    c.FinLectureParametres();
    return false;
  }
  const bool refaire = appliqueOptions(d.options(), l, liaison, g);
  // The cardiac average is read from l.config after appliqueOptions and handed to the acquisition
  // control.
  c.fixeMoyenneCardiaque(l.config.NbreMoyCardiaque);
  if (majTavelmor) majTavelmor(l.repertoireTavelmor);
  traceProgramme(QString("options: appliquées%1").arg(refaire ? ", acquisition reconfigurée" : ""));
  // Exactly one of the two calls runs: either the settings are shown again, or the pause ends.
  if (refaire) c.AfficheReglage();
  else c.FinLectureParametres();
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo)) o->redessine();
  return true;
}
