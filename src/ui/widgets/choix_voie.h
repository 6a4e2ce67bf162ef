#pragma once
// Controls shared by the channel dialogs: the colour and marker choices and
// the symbol field's filter.
#include <QComboBox>
#include <QValidator>
#include <cstdint>

// Colours by name with a swatch; a colour not in the list (from an older
// file) is added as "Personnalisée" so that it survives the dialog.
class TCouleurCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit TCouleurCombo(QWidget* parent = nullptr);
  // 0x00BBGGRR, as channels store it.
  std::int32_t couleur() const;
  void setCouleur(std::int32_t c);
};

// "Croix", "Croix diag.", "Cercle", "Carré", "Losange", in marker order.
class TMotifCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit TMotifCombo(QWidget* parent = nullptr);
  int motif() const { return currentIndex(); }
  void setMotif(int m);
};

// A computed channel's symbol: ASCII letters and # $ % ', no digit. A
// refused key leaves the field as it was.
class TValideurSymbole : public QValidator {
 public:
  explicit TValideurSymbole(QObject* parent);
  State validate(QString& texte, int& position) const override;
};
