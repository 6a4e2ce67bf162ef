#pragma once
// The named controls of the main window: what the views render the core's
// state into, what the later subsystems attach to, what tests look at.

#include <QString>
#include <QStringList>
#include <map>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTimer;
class QToolBar;

struct TcontrolesFenetre {
  QToolBar* ToolBar1 = nullptr;
  QAction *FichierBtn = nullptr, *TavelmorBtn = nullptr, *AcquisitionBtn = nullptr,
          *StopBtn = nullptr, *RazBtn = nullptr, *RepereBtn = nullptr, *DefaireBtn = nullptr,
          *FourierBtn = nullptr, *ReconBtn = nullptr, *OptionsBtn = nullptr,
          *MenuBtn = nullptr, *AideBtn = nullptr, *AproposBtn = nullptr;
  QMenu *FileMenu = nullptr, *Menu = nullptr, *GraphePopupMenu = nullptr;
  std::map<QString, QAction*> actions;  // menu items by caption
  QFrame *DeconnecteP = nullptr, *PanelOscillo = nullptr, *Oscillo = nullptr,
         *FFTPaintBox = nullptr, *PanelAbscisse = nullptr, *PanelMode = nullptr,
         *PanelVoies = nullptr, *BrixoAbsent = nullptr;
  QGroupBox* PanelSA = nullptr;
  QProgressBar* Gauge = nullptr;
  QSplitter* SplitterFFT = nullptr;
  QLabel* DureeLabel = nullptr;
  QLabel* Header[2] = {nullptr, nullptr};
  QPushButton *VerifierBtn = nullptr, *AbandonBtn = nullptr;
  QTimer* TimerTop = nullptr;
  std::map<int, QGroupBox*> GBvoie;      // channel boxes by slot
  std::map<int, QLabel*> LabelVoie;      // their value labels
  std::map<int, QPushButton*> AbscisseBtn;

  // Commands whose feature is not built yet stay greyed with the hint
  // "Bientôt disponible", whatever the acquisition state asks; the feature
  // lifts the mark with livre() once it has connected its handler.
  void marqueAVenir(QAction* a);
  void livre(QAction* a);
  bool aVenir(const QAction* a) const;
  // The commands still marked, by their text (without '&').
  QStringList commandesAVenir() const;
  // Enabled as asked, unless not built yet.
  void active(QAction* a, bool actif);
  // A channel's box after its dialog: the caption (for screen readers too),
  // and no value until the next reading under the new settings.
  void legendeApresReglage(int slot, const QString& titre);

 private:
  std::map<const QAction*, QString> aVenir_;  // marked commands and their own hint
};
