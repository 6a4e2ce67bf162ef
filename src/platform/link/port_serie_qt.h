// The serial port of the link on QtSerialPort: 9600 8N1 at open, no flow
// control, DTR off, 4096-byte input buffer; data and loss reported on the
// user-interface thread.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <functional>

#include "core/link/port_serie.h"
#include "platform/link/ports.h"

class PortSerieQt : public QObject, public IPortSerie {
  Q_OBJECT
public:
  explicit PortSerieQt(CartePorts carte = CartePorts(), QObject* parent = nullptr);
  ~PortSerieQt() override;

  bool existe(int numero) override;
  ResultatOuverture ouvre(int numero) override;
  std::string aideAccesRefuse(int numero) override;
  std::string occupation(int numero) override;
  void ferme() override;
  bool estOuvert() const override;
  bool fixeVitesse(int baud) override;
  bool ecrit(const std::uint8_t* octets, std::size_t n) override;
  std::size_t disponibles() override;
  std::size_t lit(std::uint8_t* dest, std::size_t max) override;
  void videEntree() override;
  // Empty means the system's output queue (TIOCOUTQ) is empty and the line
  // has had the time to carry every byte written: a pseudo-terminal or a USB
  // adapter's own buffer hides what it still holds, and the queue alone
  // would say "empty" seconds early.
  bool sortieVide() override;
  double delaiSortieMs() override;
  void surDonnees(std::function<void()> rappel) override { surDonnees_ = std::move(rappel); }
  void surPerte(std::function<void()> rappel) override { surPerte_ = std::move(rappel); }

  CartePorts& carte() { return carte_; }
  // Device path of the open port (empty when closed).
  std::string cheminOuvert() const { return ouvert_ ? chemin_ : std::string(); }

private:
  void erreur(QSerialPort::SerialPortError e);
  double dureeOctetMs() const { return 10000.0 / baud_; }  // start, 8 data and stop bits

  CartePorts carte_;
  QSerialPort port_;
  std::string chemin_;
  int baud_ = 9600;
  bool ouvert_ = false;
  int verrou_ = -1;  // our own fd holding the advisory lock of the device
  int refusPermission_ = 0;  // COM number whose last open lacked permission
  int occupe_ = 0;           // COM number another program held at its last open
  std::string occupant_;     // that program, when the lock table names it
  double finLigneMs_ = 0;  // when the last byte written will have left (steady clock)
  std::function<void()> surDonnees_;
  std::function<void()> surPerte_;
};
