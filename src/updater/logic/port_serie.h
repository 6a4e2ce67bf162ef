// The serial port as the updater uses it, and the real one on a POSIX tty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace majvyk2 {

// 8 data bits, no parity, 1 stop bit at the chosen speed ("9600,n,8,1").
class PortSerie {
public:
  virtual ~PortSerie() = default;
  virtual bool ouvrir(int numeroCom) = 0;  // false (and derniereErreur) on failure
  virtual void fermer() = 0;
  virtual bool estOuvert() const = 0;
  virtual void reglerVitesse(int bauds) = 0;  // applies now when open, else at the next open
  virtual int vitesse() const = 0;
  // Queues the bytes; false on a write error.
  virtual bool ecrire(std::string_view octets) = 0;
  virtual std::size_t enAttenteEntree() = 0;
  virtual std::string lireTout() = 0;
  virtual void viderEntree() = 0;
  // Bytes written but not yet on the line.
  virtual std::size_t enAttenteSortie() = 0;
  virtual std::size_t tailleTamponSortie() const = 0;
  // Blocks at most ms until input is waiting (or output can move on).
  virtual void attendre(int ms) = 0;
  virtual std::string derniereErreur() const = 0;
  // After ouvrir() failed because another program holds the port: the
  // French sentence naming it ("Le port COM1 est utilisé par vyk2");
  // empty otherwise.
  virtual std::string occupation() const { return {}; }
  // The port open again at another speed, held all along: no other program
  // may take it while it changes speed.
  virtual bool rouvrir(int numeroCom, int bauds) {
    fermer();
    reglerVitesse(bauds);
    return ouvrir(numeroCom);
  }
};

class PortPosix final : public PortSerie {
public:
  explicit PortPosix(std::size_t tailleTamponSortie = 512);
  ~PortPosix() override;
  PortPosix(const PortPosix&) = delete;
  PortPosix& operator=(const PortPosix&) = delete;

  bool ouvrir(int numeroCom) override;
  // nom: how the messages call the port (the path when empty).
  bool ouvrirChemin(const std::string& chemin, const std::string& nom = {});
  void fermer() override;
  std::string occupation() const override { return occupation_; }
  bool rouvrir(int numeroCom, int bauds) override;
  bool estOuvert() const override { return fd_ >= 0; }
  void reglerVitesse(int bauds) override;
  int vitesse() const override { return bauds_; }
  bool ecrire(std::string_view octets) override;
  std::size_t enAttenteEntree() override;
  std::string lireTout() override;
  void viderEntree() override;
  std::size_t enAttenteSortie() override;
  std::size_t tailleTamponSortie() const override { return tailleSortie_; }
  void attendre(int ms) override;
  std::string derniereErreur() const override { return erreur_; }

private:
  bool appliquerReglages();
  void pousser();
  void noterErreur(const std::string& quoi, int err);

  bool ouvrirDonnees();

  int fd_ = -1;
  // Our own descriptor holding the exclusive lock programs take on the
  // device (the acquisition program takes the same one).
  int verrou_ = -1;
  std::string chemin_;
  std::string occupation_;
  int bauds_ = 9600;
  std::size_t tailleSortie_;
  std::string enAttente_;  // accepted by ecrire, refused so far by the kernel
  std::string erreur_;
};

}  // namespace majvyk2
