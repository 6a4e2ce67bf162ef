#include "core/link/flux/flux.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/channels/model/voie.h"
#include "core/link/liaison.h"

namespace {

constexpr double secondesParCodeBrulon = 5e-7;
constexpr int periodeTimerBrulonMs = 250;

// Points a sweep may hold whatever NbreInter says: the vectors end there.
std::int32_t limitePoints(std::int32_t nbreInter) {
  return std::clamp<std::int32_t>(nbreInter, 1, std::int32_t(maxPointsBalayage));
}

bool slotEntree(int s) { return s >= slotPremiereEntree && s <= slotDerniereEntree; }

// The stream's values are little-endian.
inline std::int16_t lit16(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  } else {
    return std::int16_t(p[0] | p[1] << 8);
  }
}

// Whole points of a K-input chain: one load and one store per value, the
// chain unrolled so that nothing is looked up per sample.
template <std::size_t... J>
void copiePoints(const std::uint8_t* src, std::int16_t* const* chaine, std::int32_t debut,
                 std::int32_t points, std::index_sequence<J...>) {
  constexpr std::size_t K = sizeof...(J);
  std::int16_t* const d[K] = {(chaine[J] + debut)...};
  for (std::int32_t r = 0; r < points; ++r, src += 2 * K) {
    ((d[J][r] = lit16(src + 2 * J)), ...);
  }
}

void copiePoints(int K, const std::uint8_t* src, std::int16_t* const* chaine, std::int32_t debut,
                 std::int32_t points) {
  switch (K) {
    case 1: return copiePoints(src, chaine, debut, points, std::make_index_sequence<1>{});
    case 2: return copiePoints(src, chaine, debut, points, std::make_index_sequence<2>{});
    case 3: return copiePoints(src, chaine, debut, points, std::make_index_sequence<3>{});
    case 4: return copiePoints(src, chaine, debut, points, std::make_index_sequence<4>{});
    case 5: return copiePoints(src, chaine, debut, points, std::make_index_sequence<5>{});
    default: return;
  }
}

}  // namespace

// The input ring is built at once, so the walk state is valid before the first arme.
TfluxResultats::TfluxResultats(ICibleFlux& cible, IControleFlux& controle)
    : cible_(cible), controle_(controle) {
  prepareChaine();
}

// Builds a ring over input slots 6..10. voieDebut is the first active slot among 6..9, or 10 if
// none is, even when 10 is itself inactive. Each slot's voieSuivante is the next active slot above
// it, wrapping to voieDebut. For example, with 6 and 8 active the links are 6→8, 7→8, 8→6, 9→6 and
// 10→6. A walk that starts on an inactive slot still reaches the ring.
void TfluxResultats::prepareChaine() {
  auto active = [this](int s) {
    const Tvoie* v = cible_.voieFlux(s);
    return v != nullptr && v->active;
  };
  voieDebut = slotDerniereEntree;
  for (int s = slotPremiereEntree; s < slotDerniereEntree; ++s) {
    if (active(s)) {
      voieDebut = s;
      break;
    }
  }
  int suivante = voieDebut;
  for (int s = slotDerniereEntree; s >= slotPremiereEntree; --s) {
    voieSuivante[s] = suivante;
    if (active(s)) suivante = s;
  }
  voieCouranteTemps = voieDebut;
}

// Caches each slot's vector pointer and the ring in walk order for the bulk copy. longueurChaine_
// stays 0, which turns bulk copying off, unless the walk returns to voieDebut within five steps
// and every slot on it has a channel. For ring 6→8→6, the walk visits 6 and then 8, closes, and
// gives a length of 2.
void TfluxResultats::prepareSorties() {
  codes_.fill(nullptr);
  longueurChaine_ = 0;
  bool entiere = true;
  bool fermee = false;
  // The slots of the chain, whatever became of their activity since.
  int s = voieDebut;
  int i = 0;
  for (; i <= slotDerniereEntree - slotPremiereEntree && slotEntree(s); ++i) {
    Tvoie* v = cible_.voieFlux(s);
    if (v != nullptr) codes_[std::size_t(s)] = v->vecteurCourant.data();
    chaine_[std::size_t(i)] = codes_[std::size_t(s)];
    entiere = entiere && v != nullptr;
    s = voieSuivante[std::size_t(s)];
    if (s == voieDebut) {
      fermee = true;
      ++i;
      break;
    }
  }
  if (fermee && entiere) longueurChaine_ = i;
  limite_ = limitePoints(cible_.nbreInter());
  // The count is kept by pointer so the bulk path can write it back once per run.
  nbreCourant_ = &cible_.refNbreCourant();
}

// Must be called before each sweep. It rebuilds the ring from the current activity and clears
// every byte and point counter, so no half value carries over from the previous stream.
void TfluxResultats::arme(TetatAvail etat) {
  prepareChaine();
  indexOctet = 0;
  indexPivane = 0;
  NbreUnMega = 0;
  indexDataPoincare = 0;
  cible_.refNbreCourant() = 0;
  etatAvail = etat;
  etatAvailBalayage_ = etat == eaResul;
  complet_ = false;
  // octetsApresFin_ counts the bytes that arrive after the sweep is complete. It restarts at zero
  // here.
  octetsApresFin_ = 0;
}

// From here on, decode discards the bytes and counts them in octetsApresFin_.
void TfluxResultats::marqueComplet() {
  controle_.fixeEtatAcq(eaMajResul);
  etatAvail = eaNone;
  complet_ = true;
}

void TfluxResultats::TriggerAvailBin(const std::uint8_t* octets, std::size_t n) {
  decodeOctets(octets, n, false);
}

// etatAvail is checked again before each step, because a decoder can change it partway through a
// buffer.
void TfluxResultats::decodeOctets(const std::uint8_t* octets, std::size_t n, bool pux) {
  std::size_t i = 0;
  while (i < n) {
    // With the PUX II the port carries only the 1 MHz and cardiac streams;
    // anything else on it is not for the decoder, and those two streams
    // never come from the driver.
    if (PuxActif && (pux ? litLePort() : !litLePort())) return;
    // While an ultrasound sweep still waits for its clap delay, the bytes go one by one so
    // decodeResul can take that first value. If decodeResulBloc stops early, the rest of the
    // buffer falls to decode.
    if (etatAvail == eaResul && !(cible_.synchroBrulon() && cible_.refAttenteDeltat())) {
      i += decodeResulBloc(octets + i, n - i);
    } else {
      decode(octets[i++]);
    }
  }
}

// The time sweep's values in a run of bytes, as decodeResul one by one.
std::size_t TfluxResultats::decodeResulBloc(const std::uint8_t* octets, std::size_t n) {
  // Looked up afresh for each run: the channels' storage may have been
  // given back between two reads of the port.
  prepareSorties();
  // The count is worked on locally and written back once at the end.
  std::int32_t& nbreCourant = *nbreCourant_;
  std::int32_t nbre = nbreCourant;
  const std::int32_t avant = nbre;
  int voie = voieCouranteTemps;
  std::size_t k = 0;
  bool complet = false;
  while (k < n) {
    // Bulk copying only starts at the start of a point with no half value pending. It also needs
    // the sweep to have started and not be full, and the ring to be complete.
    if (voie == voieDebut && indexOctet == 0 && nbre > 0 && nbre < limite_ && longueurChaine_ > 0) {
      // Whole points at once; the first point of a sweep (its date) and the
      // edges of the read go one value at a time below.
      const std::size_t taillePoint = 2 * std::size_t(longueurChaine_);
      // The count is capped both by the whole points in the buffer and by the room left. With 2
      // inputs, 11 bytes and room for 100 points, 2 points take 8 bytes. The last 3 bytes then go
      // through one value, and one byte is kept as a half value.
      const auto points =
          std::int32_t(std::min<std::size_t>((n - k) / taillePoint, std::size_t(limite_ - nbre)));
      if (points > 0) {
        copiePoints(longueurChaine_, octets + k, chaine_.data(), nbre, points);
        k += std::size_t(points) * taillePoint;
        nbre += points;
        if (nbre >= limite_) {
          complet = true;
          break;
        }
        continue;
      }
    }
    std::int16_t v;
    // The low byte kept from the previous read is completed with this byte as the high byte.
    if (indexOctet == 1) {
      v = std::int16_t(ValeurMot.octets[0] | octets[k] << 8);
      ValeurMot.octets[1] = octets[k];
      k += 1;
      indexOctet = 0;
    } else if (k + 1 < n) {
      v = std::int16_t(octets[k] | octets[k + 1] << 8);
      k += 2;
    } else {
      // A lone last byte is kept as the low half for the next read.
      ValeurMot.octets[0] = octets[k++];
      indexOctet = 1;
      break;
    }
    if (nbre < 0 || nbre >= limite_ || !slotEntree(voie)) {
      // The sweep is already full: nothing more belongs to it.
      etatAvail = eaNone;
      break;
    }
    // A slot with no channel still uses up its value, so the walk stays in step with the stream.
    if (std::int16_t* codes = codes_[std::size_t(voie)]) codes[nbre] = v;
    voie = voieSuivante[std::size_t(voie)];
    // A point only counts once its last input is read and the walk is back at voieDebut.
    if (voie != voieDebut) continue;
    if (nbre == 0) dateDebutReception = controle_.maintenant();
    ++nbre;
    if (nbre >= limite_) {
      complet = true;
      break;
    }
  }
  voieCouranteTemps = voie;
  nbreCourant = nbre;
  // The acquisition timer is only touched when at least one point arrived.
  if (nbre != avant) controle_.assureTimerAcquisition();
  // The full state is set after the count is written back, so the handover sees the final count.
  if (complet) marqueComplet();
  // The number of bytes consumed. It is less than n when the sweep filled or decoding stopped.
  return k;
}

// Reads what the driver holds in pieces of up to 256 bytes. It stops early when the source returns
// nothing or when the port becomes the reader again.
void TfluxResultats::TriggerAvailBinPux(int count) {
  if (sourcePux == nullptr || !PuxActif) return;
  std::uint8_t tampon[256];
  while (count > 0) {
    if (litLePort()) return;
    const std::size_t voulu = std::min<std::size_t>(std::size_t(count), sizeof tampon);
    const std::size_t lu = sourcePux->lit(tampon, voulu);
    if (lu == 0) return;
    decodeOctets(tampon, lu, true);
    count -= int(lu);
  }
}

// Both handlers refresh PuxActif and dtPivane from the link before decoding. They hold the link by
// reference, so the link must outlive them.
void TfluxResultats::installe(TLiaison& liaison, std::function<void(std::size_t)> avant,
                              std::function<void()> apres) {
  // The same hooks around the port's bytes and the PUX II driver's.
  liaison.installeDispatcheurBinaire([this, &liaison, avant, apres](const std::uint8_t* octets,
                                                                    std::size_t n) {
    if (avant) avant(n);
    PuxActif = liaison.PuxActif;
    dtPivane = liaison.dtPivane;
    TriggerAvailBin(octets, n);
    if (apres) apres();
  });
  liaison.installeDispatcheurPux([this, &liaison, avant, apres](int nombre) {
    PuxActif = liaison.PuxActif;
    dtPivane = liaison.dtPivane;
    // The source is looked up again on each event and is null when there is no driver.
    sourcePux = liaison.pilotePux ? liaison.pilotePux->source() : nullptr;
    if (avant) avant(std::size_t(nombre));
    TriggerAvailBinPux(nombre);
    if (apres) apres();
  });
}

bool TfluxResultats::receptionPuxCourte() const {
  return PuxActif && sourcePux != nullptr && sourcePux->receptionCourte();
}

void TfluxResultats::decode(std::uint8_t octet) {
  switch (etatAvail) {
    case eaNone:
      // Only bytes after a completed sweep are counted, not those in any other idle state.
      if (complet_) ++octetsApresFin_;
      break;
    case eaResul:
      decodeResul(octet);
      break;
    case eaPivane:
      if (cible_.lireChute()) {
        decodePivaneChute(octet);
      } else {
        decodePivaneOscillation(octet);
      }
      break;
    case eaResulUnMega:
      decodeUnMega(octet);
      break;
    case eaBrulon:
      decodeBrulon(octet);
      break;
    case eaPoincare:
      decodePoincare(octet);
      break;
    case eaCardiaque:
      decodeCardiaque(octet);
      break;
  }
}

// Joins two bytes, low byte first, into ValeurMot and returns true on the second. indexOctet is
// shared with the bulk path, so a half value carries over between the two paths.
bool TfluxResultats::collecte2(std::uint8_t octet, std::int16_t& v) {
  if (indexOctet != 1) {
    ValeurMot.octets[0] = octet;
    indexOctet = 1;
    return false;
  }
  ValeurMot.octets[1] = octet;
  indexOctet = 0;
  v = ValeurMot.entier();
  return true;
}

// The one-byte-at-a-time form of decodeResulBloc, used for the clap delay and while waiting for
// it.
void TfluxResultats::decodeResul(std::uint8_t octet) {
  std::int16_t v = 0;
  if (!collecte2(octet, v)) return;

  if (cible_.synchroBrulon() && cible_.refAttenteDeltat()) {
    // The first value of an ultrasound-started sweep is the clap delay, a
    // count of 0.5 µs steps (never negative).
    const auto delai = std::uint16_t(v);
    if (Tvoie* brulon = cible_.voieFlux(slotBrulon)) {
      // For example, a code of 2000 is 2000 × 0.5 µs = 1 ms.
      brulon->ValeurCourante = delai * secondesParCodeBrulon;
    }
    cible_.refAttenteDeltat() = false;
    controle_.afficheValeurVoie(slotBrulon);
    // A delay of zero means no clap was heard, so the user is told and the sweep starts again.
    if (delai == 0) {
      controle_.afficheErreur(msgClapNonDetecte);
      controle_.relanceBalayage();
    }
    return;
  }

  std::int32_t& nbre = cible_.refNbreCourant();
  const std::int32_t limite = limitePoints(cible_.nbreInter());
  // A sweep that is already full stops decoding.
  if (nbre < 0 || nbre >= limite || !slotEntree(voieCouranteTemps)) {
    // The sweep is already full: nothing more belongs to it.
    etatAvail = eaNone;
    return;
  }
  if (Tvoie* voie = cible_.voieFlux(voieCouranteTemps)) voie->vecteurCourant[std::size_t(nbre)] = v;
  voieCouranteTemps = voieSuivante[std::size_t(voieCouranteTemps)];
  if (voieCouranteTemps != voieDebut) return;

  // The first point's date is recorded when its last input arrives.
  if (nbre == 0) dateDebutReception = controle_.maintenant();
  ++nbre;
  controle_.assureTimerAcquisition();
  if (nbre >= limite) marqueComplet();
}

// Each record is 6 bytes: a 4-byte counter time, scaled by dtPivane, followed by a 2-byte
// position.
void TfluxResultats::decodePivaneOscillation(std::uint8_t octet) {
  if (indexPivane < 0 || indexPivane > 5) indexPivane = 0;
  valeurPivane[std::size_t(indexPivane)] = octet;
  if (indexPivane < 5) {
    ++indexPivane;
    return;
  }
  indexPivane = 0;
  const std::uint32_t n = std::uint32_t(valeurPivane[0]) | std::uint32_t(valeurPivane[1]) << 8 |
                          std::uint32_t(valeurPivane[2]) << 16 | std::uint32_t(valeurPivane[3]) << 24;
  const auto p = std::uint16_t(valeurPivane[4] | valeurPivane[5] << 8);
  const double t = n * dtPivane;

  std::int32_t& nbre = cible_.refNbreCourant();
  // Records past the vectors' end are dropped without any state change.
  if (nbre < 0 || nbre >= std::int32_t(maxPointsBalayage)) return;
  // The first record sets the origin of both time and position.
  if (nbre == 0) {
    dateDebutPivane = t;
    posDebutPivane = p;
    oldPosPivane = p;
  }
  double h = t - dateDebutPivane;
  // If the time goes back, the counter has wrapped, so the origin moves back one counter period.
  if (h < 0) {
    dateDebutPivane -= periodeCompteurPivane;
    h += periodeCompteurPivane;
  }
  if (Tvoie* temps = cible_.voieFlux(slotTemps)) temps->vecteurAff[std::size_t(nbre)] = h;
  if (Tvoie* pivane = cible_.voieFlux(slotPivane)) {
    pivane->vecteurCourant[std::size_t(nbre)] = std::int16_t(std::uint16_t(p - posDebutPivane));
  }
  // Positions are a 16-bit counter: a step across its wrap is one step.
  const int saut = std::int16_t(std::uint16_t(p - oldPosPivane));
  // A jump of more than 2 does not advance the count or the reference position, so the next record
  // writes over this point.
  if (std::abs(saut) > 2) return;
  ++nbre;
  oldPosPivane = p;
}

// Each record is a 4-byte time only. The stored position is simply the point's index, and times
// are taken from the first record with no wrap correction.
void TfluxResultats::decodePivaneChute(std::uint8_t octet) {
  if (indexPivane < 0 || indexPivane > 3) indexPivane = 0;
  valeurPivane[std::size_t(indexPivane)] = octet;
  if (indexPivane < 3) {
    ++indexPivane;
    return;
  }
  indexPivane = 0;
  const std::uint32_t n = std::uint32_t(valeurPivane[0]) | std::uint32_t(valeurPivane[1]) << 8 |
                          std::uint32_t(valeurPivane[2]) << 16 | std::uint32_t(valeurPivane[3]) << 24;
  const double t = n * dtPivane;
  std::int32_t& nbre = cible_.refNbreCourant();
  if (nbre < 0 || nbre >= std::int32_t(maxPointsBalayage)) return;
  if (nbre == 0) dateDebutPivane = t;
  if (Tvoie* temps = cible_.voieFlux(slotTemps)) temps->vecteurAff[std::size_t(nbre)] = t - dateDebutPivane;
  if (Tvoie* pivane = cible_.voieFlux(slotPivane)) {
    pivane->vecteurCourant[std::size_t(nbre)] = std::int16_t(nbre);
  }
  ++nbre;
}

// Values come in stream order. n is the value's index and V, from 1 to 2, is the number of inputs.
void TfluxResultats::decodeUnMega(std::uint8_t octet) {
  std::int16_t v = 0;
  if (!collecte2(octet, v)) return;
  AttenteMegaEnCours = false;
  const std::int64_t V = std::clamp<std::int32_t>(cible_.lireNbreVoie(), 1, 2);
  const std::int32_t nbreInter = limitePoints(cible_.nbreInter());
  const std::int64_t total = std::int64_t(nbreInter) * V;
  std::int32_t& nbre = cible_.refNbreCourant();
  const std::int64_t n = NbreUnMega;
  if (n < 0 || n >= total) {
    etatAvail = eaNone;
    return;
  }
  // The shown point count advances once every V values.
  nbre = std::int32_t(n / V);

  const ParametresMega m = cible_.lireParametresMega();
  const std::int64_t B = std::max<std::int32_t>(m.nbreBlocMega, 1);
  const std::int64_t L = m.blocMega;
  // Consecutive values go to consecutive blocks at the same offset. With V=1, B=4 and L=100, n =
  // 0, 1, 2, 3, 4 land at 0, 100, 200, 300 and 1.
  std::int64_t d = n / (B * V) + ((n % (B * V)) / V) * L;
  int slot = slotPremiereEntree;
  // With two inputs, odd values go to the second slot, shifted by 10 × FreqMega and wrapped at
  // maxPointsBalayage.
  if (V == 2 && n % 2 == 1) {
    slot = slotPremiereEntree + 1;
    d = (d + 10 * std::int64_t(m.FreqMega)) % std::int64_t(maxPointsBalayage);
  }
  // Values whose position falls outside the vectors are read but not stored.
  if (d >= 0 && d < std::int64_t(tailleVecteur)) {
    if (Tvoie* voie = cible_.voieFlux(slot)) {
      voie->vecteurCourant[std::size_t(d)] = v;
      // The display value is only computed on the first acquisition after a change.
      if (controle_.premiereAcquisition()) voie->vecteurAff[std::size_t(d)] = voie->ValeurReal(v);
    }
  }
  NbreUnMega = std::int32_t(n + 1);
  // At the last value the count is set to the full sweep and decoding stops.
  if (NbreUnMega >= total) {
    nbre = nbreInter;
    controle_.fixeEtatAcq(eaMajResul);
    MegaEnCours = false;
    etatAvail = eaNone;
  }
}

// One two-byte echo delay per request. A zero shows the error button and keeps the previous value.
// Decoding then stops, and the timer asks again after 250 ms.
void TfluxResultats::decodeBrulon(std::uint8_t octet) {
  std::int16_t v = 0;
  if (!collecte2(octet, v)) return;
  const auto delai = std::uint16_t(v);
  controle_.montreErreurBrulon(delai == 0);
  if (delai != 0) {
    if (Tvoie* brulon = cible_.voieFlux(slotBrulon)) {
      brulon->ValeurCourante = delai * secondesParCodeBrulon;
    }
    controle_.afficheValeurVoie(slotBrulon);
  }
  etatAvail = eaNone;
  controle_.relanceTimerAcquisition(periodeTimerBrulonMs);
}

void TfluxResultats::decodePoincare(std::uint8_t octet) {
  std::int16_t v = 0;
  if (!collecte2(octet, v)) return;
  if (!slotEntree(voieCouranteTemps)) {
    etatAvail = eaNone;
    return;
  }
  // The time is taken when the first input of a pass arrives.
  if (voieCouranteTemps == voieDebut) {
    if (Tvoie* temps = cible_.voieFlux(slotTemps)) {
      temps->ValeurCourante = controle_.secondesDepuisDebutAcquisition();
    }
  }
  if (Tvoie* voie = cible_.voieFlux(voieCouranteTemps)) voie->ValeurCourante = voie->ValeurReal(v);
  voieCouranteTemps = voieSuivante[std::size_t(voieCouranteTemps)];
  if (voieCouranteTemps != voieDebut) return;

  // A point counts after two full passes over the inputs. The values it keeps are those of the
  // second pass, which overwrote the first.
  ++indexDataPoincare;
  if (indexDataPoincare < 2) return;
  ++indexPointPoincare;
  // Only every lireUnPointSur-th point is recorded. With 3, the 3rd, 6th and so on are recorded.
  if (indexPointPoincare >= controle_.lireUnPointSur()) {
    controle_.enregistrePointPoincare();
    indexPointPoincare = 0;
  }
  indexDataPoincare = 0;
  // The launch is sent again after each counted point. On the PUX II, the driver is also rearmed
  // for two bytes per input.
  controle_.relanceOrdreR();
  if (PuxActif && sourcePux != nullptr) sourcePux->relanceReception(cible_.lireNbreVoie() * 2);
}

// Each record is a 4-byte edge time. It is built in ValeurMot through indexOctet, which it shares
// with the two-byte decoders.
void TfluxResultats::decodeCardiaque(std::uint8_t octet) {
  if (indexOctet < 0 || indexOctet > 3) indexOctet = 0;
  ValeurMot.octets[std::size_t(indexOctet)] = octet;
  ++indexOctet;
  if (indexOctet < 4) return;

  const std::uint32_t n = ValeurMot.longMot();
  // A zero date means there is no previous beat to measure from.
  if (oldDateEF != 0) {
    // The unsigned difference stays right across a counter wrap.
    const double c = std::uint32_t(n - oldDateEF) * dtPivane;
    // Only intervals from 0.2 to 5 s, which is 12 to 300 beats per minute, are accepted. An
    // interval of 0.8 s gives 75.
    if (c > 0.2 && c < 5) {
      const double e = 60 / c;
      // The filter only takes a rate that is within 20 % of the previous one. The first accepted
      // interval only sets that reference.
      if (oldFreqC > 0 && std::fabs(oldFreqC - e) < 0.2 * e) {
        const double k = coeffFiltreCardiaque;
        valeurFrequence = (1 - k) * valeurFrequence + k * e;
      }
      oldFreqC = e;
    }
  }
  oldDateEF = n;
  indexOctet = 0;
  // Past the limit, the interface's count restarts. The last date is then forgotten, so no
  // interval is measured across the reset.
  if (oldDateEF > limiteDateCardiaque) {
    controle_.relanceComptageCardiaque();
    oldDateEF = 0;
  }

  Tvoie* frequence = cible_.voieFlux(slotFrequence);
  if (frequence != nullptr) {
    frequence->ValeurCourante = valeurFrequence;
    frequence->valeurAff = valeurFrequence;
  }
  controle_.afficheValeurVoie(slotFrequence);

  // The rate is shown at every beat, but points are only stored while waiting for results.
  if (controle_.lireEtatAcq() != eaAttenteResul) return;
  std::int32_t& nbre = cible_.refNbreCourant();
  if (nbre < 0 || nbre >= std::int32_t(maxPointsBalayage)) {
    controle_.fixeEtatAcq(eaMajResul);
    return;
  }
  double t = 0;
  // The first point resets the start date, so its time is 0.
  if (nbre == 0) {
    controle_.razDebutAcquisition();
  } else {
    t = controle_.secondesDepuisDebutAcquisition();
  }
  Tvoie* temps = cible_.voieFlux(slotTemps);
  if (temps != nullptr) temps->ValeurCourante = t;
  if (frequence != nullptr) frequence->vecteurAff[std::size_t(nbre)] = valeurFrequence;
  if (temps != nullptr) temps->vecteurAff[std::size_t(nbre)] = t;
  cible_.refVecteurTemps()[std::size_t(nbre)] = t;
  ++nbre;
  // The sweep ends when its duration is passed or the vectors are full.
  if (t > cible_.lireDureeBalayage() || nbre >= std::int32_t(maxPointsBalayage)) {
    controle_.fixeEtatAcq(eaMajResul);
  }
}
