// vyk2-sim: the simulated interface on a pseudo-terminal published as DIR/COMn.
// The manual page vyk2-sim(1) lists the same options as the help: keep them
// together.
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <cmath>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/dossier_prive.h"
#include "sim/emulator/demonstration.h"
#include "sim/pty/pty_sim.h"

namespace {

// Printed to standard output for --help, and to standard error after every usage error.
void aide(std::ostream& o) {
  o << "Usage: vyk2-sim --com N [options]\n"
       "Publishes a simulated VYK II interface on a pseudo-terminal linked as DIR/COMN\n"
       "and serves it until SIGTERM or SIGINT (the link is then removed).\n"
       "SIGUSR1 pulls the cable (the pty and the link disappear); SIGUSR2 plugs it back.\n"
       "SIGRTMIN unplugs the DB15 sensors (WRECO reports code 0); SIGRTMIN+1 plugs them back.\n"
       "Line faults at run time, the interface running on (each one logged):\n"
       "  SIGRTMIN+2 cuts the line both ways for --cut-seconds (what is sent meanwhile\n"
       "             is lost; a running sweep goes on)\n"
       "  SIGRTMIN+3 makes the interface silent (commands still taken, nothing sent);\n"
       "             sent again, it speaks again\n"
       "  SIGRTMIN+4 puts one stray byte (--stray-byte) on the line, amid a stream\n"
       "  e.g. kill -s RTMIN+2 PID  (bash: kill -SIGRTMIN+2 PID)\n"
       "\n"
       "  --com N             port number (1..50)\n"
       "  --ports-dir DIR     folder of the COMn links; default $VYK2_PORTS_DIR if set,\n"
       "                      else $XDG_RUNTIME_DIR/vyk2/ports when that folder is the\n"
       "                      user's own (mode 0700), else\n"
       "                      ${XDG_STATE_HOME:-~/.local/state}/vyk2/HOST/ports; a folder\n"
       "                      that someone else owns or may write is refused\n"
       "  --log FILE          write each command line received, one a line:\n"
       "                      \"<Unix time, 3 decimals> <text>\"; raw blocks as one line\n"
       "                      with their count (\"HEX 40000 octets\", \"TELE 256 octets\"),\n"
       "                      single-byte commands as \"octet N\"; the file is emptied first\n"
       "  --firmware-version TEXT  answer to WVERSION (default \"BRIXO VYK2 V1.29\");\n"
       "                      --version TEXT is the older spelling\n"
       "  --rom-report D      digit answered after a firmware file (default 0); with 0,\n"
       "                      the interface then runs the version in the file's version record\n"
       "  --debug-reply TEXT  answer to WDEBUG, or \"none\" for no answer (default \"0,0\")\n"
       "  --line-timing       bytes take their line time at the current speed\n"
       "  --time-scale K      while no program has the port open, simulated time runs K\n"
       "                      times faster than the clock (1..1000000; default 1): an hour\n"
       "                      of a recording left in the interface passes in 3600/K s;\n"
       "                      log times are simulated\n"
       "  --own-supply        the interface has its own supply: SIGUSR1 pulls the cable\n"
       "                      only, and after SIGUSR2 it is found as it was (its\n"
       "                      recording, its speed)\n"
       "  --silent            answer nothing (from the start; see SIGRTMIN+3)\n"
       "  --cut-seconds S     length of the line cut of SIGRTMIN+2 (default 3)\n"
       "  --stray-byte B      value (0..255) of the stray byte of SIGRTMIN+4 (default 85)\n"
       "  --late MS           answer MS milliseconds late\n"
       "  --garbage           answer noise instead of the real answers\n"
       "  --demo              the demonstration signals (sine 2 V 3 Hz on 10, square on 11,\n"
       "                      slow drift on 0, TTL 5 Hz on ef0); --input options override them\n"
       "  --input N=MODEL     signal of analog input N (0..11; 10 = EAD0, 11 = EAD1),\n"
       "                      or of edge input EF0..EF2 written ef0..ef2; MODEL is\n"
       "                      FORM[:amp=V,off=V,freq=HZ,lag=DEG] with FORM one of constant, sine,\n"
       "                      square, triangle, noise (volts; constant is off)\n"
       "                      e.g. --input 10=sine:amp=2,off=0,freq=5\n"
       "  --sensor N=CODE     DB15 sensor code (0..255) reported by WRECO on input 10 or 11; its\n"
       "                      potentiometers condition the input's signal; 20 is an oxygen probe\n"
       "  --binary B=V        state (0..255) of binary input B (0..7) answered by WEBIT\n"
       "  --position P        encoder position answered by WLPOSITION (default 30000)\n"
       "  --encoder N:S[:A]   the encoder turns N counts (negative: the other way) evenly\n"
       "                      over S seconds, A seconds (default 0) after its count is\n"
       "                      first started (WPOSITION ef eb); the position wraps on 16 bits\n"
       "  --period F=TICKS    WPER F answer for edge input F (0..2), instead of its model\n"
       "  --auto TICKS        WAUTO answer, instead of the period of input 11's model\n"
       "  --loop N=SA0|SA1[:diode]  analog input N wired to an analog output: it reads\n"
       "                      the output's level and the pulses of WGENEACQUI; with\n"
       "                      :diode, the voltage of 1 kohm in series with a diode\n"
       "  --clap N[,N...]     echo delay answered by each WBRULON in 0.5 us steps, the\n"
       "                      last one repeating; 0: no clap heard (default 2000)\n"
       "  --microphones MS[:S] the ultrasound module's two microphones, the second\n"
       "                      hearing the clap MS milliseconds after the first (0: too\n"
       "                      weak for it); each WSON hears its clap S seconds later\n"
       "                      (default 1) and answers the delay in 0.5 us steps\n"
       "  --move N=MS:VOLTS   analog input N steps by VOLTS, MS milliseconds after it is\n"
       "                      first polled by its single-byte command (logged as\n"
       "                      \"mouvement N\" when a poll first reads it)\n"
       "  --fork-fall HALF[:LENGTH]  a striped rule of stripes HALF metres wide (half\n"
       "                      period, e.g. 0.0018) and LENGTH metres long (default 0.3)\n"
       "                      falls through the optical fork 0.2 s after WCIRESUL\n"
       "  --fork-pendulum HALF:AMP:PERIOD:TAU  a striped disc of HALF degrees per count\n"
       "                      on a pendulum swinging AMP degrees, PERIOD s, damped\n"
       "                      with time constant TAU s\n"
       "  --heart R[:S][,R[:S]...]  a heart on EF0 (chest belt) beating R per minute for S\n"
       "                      seconds, then the next rate (the last goes on), from the\n"
       "                      first start of the beat counting (WDEF, WCIRESUL)\n"
       "  --fork-bounce       the first edge of the fork is doubled 50 us later\n"
       "  --help              this text\n"
       "  --version           the program's version\n";
}

// Prints the reason followed by the whole help text and gives exit status 2, kept apart from the
// status 1 of run-time failures.
int erreur(const std::string& texte) {
  std::cerr << "vyk2-sim: " << texte << "\n";
  aide(std::cerr);
  return 2;
}

// Accepts only a whole decimal number: "12" gives 12, while "12a" and "" give nothing. errno is
// reset first, so a value beyond long's range is refused through ERANGE and an earlier error is
// never mistaken for one. strtol still accepts leading spaces and a sign.
std::optional<long> entier(const std::string& s) {
  char* fin = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &fin, 10);
  if (s.empty() || *fin != '\0' || errno != 0) return std::nullopt;
  return v;
}

// Splits "K=V".
bool paire(const std::string& s, std::string& k, std::string& v) {
  // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". A text without '=' fails.
  const auto egal = s.find('=');
  if (egal == std::string::npos) return false;
  k = s.substr(0, egal);
  v = s.substr(egal + 1);
  return true;
}

// One model option; "" when taken, else the error text.
std::string reglageEntrees(const std::string& option, const std::string& valeur,
                           std::vector<std::function<void(sim::Emulateur&)>>& modeles) {
  // Each accepted option appends a closure to modeles instead of changing an emulator now. main
  // later runs them in order on the emulator being prepared, so a later option that sets the same
  // state wins.
  std::string k, v;
  if (option == "--position" || option == "--auto") {
    const auto n = entier(valeur);
    // --position must fit 16 bits (0..65535) and --auto 32 bits. The 4294967295 bound can only
    // trigger where long holds more than 32 bits.
    if (!n || *n < 0 || (option == "--position" && *n > 65535) || *n > 4294967295L) {
      return option + " takes a count";
    }
    if (option == "--position") {
      modeles.push_back([p = static_cast<std::uint16_t>(*n)](sim::Emulateur& e) { e.etat().positionCodeur = p; });
    } else {
      modeles.push_back([p = static_cast<std::uint32_t>(*n)](sim::Emulateur& e) { e.etat().periodeAuto = p; });
    }
    return "";
  }
  if (option == "--fork-fall" || option == "--fork-pendulum") {
    std::vector<double> x;
    std::size_t debut = 0;
    // Splits on ':' into positive finite numbers: "0.0018:0.3" gives {0.0018, 0.3}. An empty
    // field, as in "0.0018:", is refused.
    for (;;) {
      const auto fin = valeur.find(':', debut);
      const std::string mot = valeur.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
      char* bout = nullptr;
      const double d = std::strtod(mot.c_str(), &bout);
      if (mot.empty() || *bout != '\0' || !(d > 0) || !std::isfinite(d)) return option + " takes positive numbers";
      x.push_back(d);
      if (fin == std::string::npos) break;
      debut = fin + 1;
    }
    if (option == "--fork-fall") {
      // --fork-fall takes one or two numbers. Without the second, longueurRegle keeps its model
      // default.
      if (x.size() > 2) return "--fork-fall takes HALF[:LENGTH]";
      modeles.push_back([x](sim::Emulateur& e) {
        auto& f = e.etat().fourche;
        f.genre = sim::ModeleFourche::Genre::chute;
        f.demiPeriode = x[0];
        if (x.size() > 1) f.longueurRegle = x[1];
      });
    } else {
      // --fork-pendulum needs all four numbers.
      if (x.size() != 4) return "--fork-pendulum takes HALF:AMP:PERIOD:TAU";
      modeles.push_back([x](sim::Emulateur& e) {
        auto& f = e.etat().fourche;
        f.genre = sim::ModeleFourche::Genre::pendule;
        f.demiPeriode = x[0];
        f.amplitude = x[1];
        f.periode = x[2];
        f.amortissement = x[3];
      });
    }
    return "";
  }
  if (option == "--encoder") {
    std::vector<std::string> mots;
    std::size_t debut = 0;
    // Empty fields are kept here and refused by the checks below. mots always holds at least one
    // element, so mots[0] exists.
    for (;;) {
      const auto fin = valeur.find(':', debut);
      mots.push_back(valeur.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
      if (fin == std::string::npos) break;
      debut = fin + 1;
    }
    const auto n = entier(mots[0]);
    // The count is within ±1e9, with two or three fields. The duration must be positive and the
    // delay may be 0. For example, "-400:2:0.5" turns 400 counts backwards over 2 s, starting 0.5
    // s after the count starts.
    bool lu = n && *n >= -1000000000L && *n <= 1000000000L && mots.size() >= 2 && mots.size() <= 3;
    std::vector<double> x;
    for (std::size_t i = 1; lu && i < mots.size(); ++i) {
      char* bout = nullptr;
      const double d = std::strtod(mots[i].c_str(), &bout);
      lu = !mots[i].empty() && *bout == '\0' && std::isfinite(d) && (i == 1 ? d > 0 : d >= 0);
      x.push_back(d);
    }
    if (!lu) return "--encoder takes COUNTS:SECONDS[:AFTER]";
    modeles.push_back([n = *n, x](sim::Emulateur& e) {
      auto& c = e.etat().codeur;
      c.pas = n;
      c.dureeS = x[0];
      // Without a third field, apresS keeps its default.
      if (x.size() > 1) c.apresS = x[1];
    });
    return "";
  }
  if (option == "--heart") {
    std::vector<std::pair<double, double>> rythmes;
    std::size_t debut = 0;
    // Each comma-separated entry is RATE[:SECONDS]: "60:30,90" beats 60 per minute for 30 s, then
    // 90 per minute from then on.
    for (;;) {
      const auto fin = valeur.find(',', debut);
      const std::string mot = valeur.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
      const auto deux = mot.find(':');
      char* bout = nullptr;
      const std::string r = mot.substr(0, deux);
      const double parMinute = std::strtod(r.c_str(), &bout);
      if (r.empty() || *bout != '\0' || !(parMinute >= 10 && parMinute <= 300))
        return "--heart takes rates 10..300 per minute, each with :SECONDS but the last";
      // An entry without a duration gets 1e9 s, about 31 years, so in practice it lasts for the
      // rest of the run.
      double secondes = 1e9;
      if (deux != std::string::npos) {
        const std::string d = mot.substr(deux + 1);
        secondes = std::strtod(d.c_str(), &bout);
        if (d.empty() || *bout != '\0' || !(secondes > 0) || !std::isfinite(secondes))
          return "--heart takes rates 10..300 per minute, each with :SECONDS but the last";
      } else if (fin != std::string::npos) {
        return "--heart takes rates 10..300 per minute, each with :SECONDS but the last";
      }
      rythmes.emplace_back(parMinute, secondes);
      if (fin == std::string::npos) break;
      debut = fin + 1;
    }
    modeles.push_back([rythmes](sim::Emulateur& e) { e.etat().coeur.rythmes = rythmes; });
    return "";
  }
  if (option == "--clap") {
    std::vector<std::uint16_t> delais;
    std::size_t debut = 0;
    for (;;) {
      const auto fin = valeur.find(',', debut);
      // entier refuses an empty field, so "2000," and ",2000" both fail.
      const auto n = entier(valeur.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
      if (!n || *n < 0 || *n > 65535) return "--clap takes counts 0..65535 separated by commas";
      delais.push_back(static_cast<std::uint16_t>(*n));
      if (fin == std::string::npos) break;
      debut = fin + 1;
    }
    modeles.push_back([delais](sim::Emulateur& e) { e.etat().delaisClap = delais; });
    return "";
  }
  if (option == "--microphones") {
    const std::string texte = "--microphones takes a delay 0..32.7 ms, optionally :SECONDS (0..4.9)";
    const auto deux = valeur.find(':');
    const std::string r = valeur.substr(0, deux);
    char* bout = nullptr;
    const double ms = std::strtod(r.c_str(), &bout);
    // The microphone delay must lie in 0..32.7 ms. The delay before hearing defaults to 1 s and
    // must lie in 0..4.9 s when given.
    if (r.empty() || *bout != '\0' || !(ms >= 0 && ms <= 32.7)) return texte;
    double apres = 1;
    if (deux != std::string::npos) {
      const std::string a = valeur.substr(deux + 1);
      apres = std::strtod(a.c_str(), &bout);
      if (a.empty() || *bout != '\0' || !(apres >= 0 && apres <= 4.9)) return texte;
    }
    modeles.push_back([ms, apres](sim::Emulateur& e) {
      e.etat().micros.retardMs = ms;
      e.etat().micros.apresS = apres;
    });
    return "";
  }
  // Every option still unhandled takes N=VALUE, split at the first '='.
  if (!paire(valeur, k, v)) return option + " takes N=VALUE";
  if (option == "--loop") {
    const auto n = entier(k);
    // The value is exactly "SA0" or "SA1", or one of those followed by ":diode" (9 characters).
    // Any other length fails the test below.
    const bool diode = v.size() == 9 && v.substr(3) == ":diode";
    const std::string sortie = v.substr(0, 3);
    if (!n || *n < 0 || *n >= sim::nombreEntrees || (sortie != "SA0" && sortie != "SA1") ||
        (v.size() != 3 && !diode))
      return "--loop takes an input 0..11 and SA0 or SA1, optionally :diode";
    // sortie[2] - '0' gives 0 for SA0 and 1 for SA1.
    modeles.push_back([i = static_cast<std::size_t>(*n), o = sortie[2] - '0', diode](sim::Emulateur& e) {
      e.etat().bouclages[i] = o;
      e.etat().diodes[i] = diode;
    });
    return "";
  }
  if (option == "--move") {
    const auto n = entier(k);
    const auto deux = v.find(':');
    if (deux == std::string::npos) return "--move takes N=MS:VOLTS";
    // A milliseconds part that is not an integer becomes -1, which the check below refuses.
    const long ms = entier(v.substr(0, deux)).value_or(-1);
    char* fin = nullptr;
    const double volts = std::strtod(v.c_str() + deux + 1, &fin);
    // fin equal to the start of the volts means no number was read, so "3=100:" fails. A trailing
    // character after the number fails too.
    if (!n || *n < 0 || *n >= sim::nombreEntrees || ms < 0 || *fin != '\0' || fin == v.c_str() + deux + 1)
      return "--move takes N=MS:VOLTS";
    // Each --move assigns the single mouvement, so only the last one given takes effect.
    modeles.push_back([i = static_cast<int>(*n), apres = static_cast<double>(ms), volts](sim::Emulateur& e) {
      e.etat().mouvement = sim::Mouvement{i, apres, volts};
    });
    return "";
  }
  if (option == "--input") {
    const auto m = sim::lisModeleSignal(v);
    if (!m) return "unreadable signal model " + v;
    // An edge input is written ef0..ef2 or EF0..EF2; mixed case such as "Ef0" is read as an analog
    // input number and refused.
    if (k.size() == 3 && (k.rfind("ef", 0) == 0 || k.rfind("EF", 0) == 0) && k[2] >= '0' && k[2] <= '2') {
      const auto f = static_cast<std::size_t>(k[2] - '0');
      modeles.push_back([f, m = *m](sim::Emulateur& e) { e.etat().entreesFront[f] = m; });
      return "";
    }
    const auto n = entier(k);
    if (!n || *n < 0 || *n >= sim::nombreEntrees) return "--input takes an input 0..11 or ef0..ef2";
    modeles.push_back([n = static_cast<std::size_t>(*n), m = *m](sim::Emulateur& e) { e.etat().entrees[n].signal = m; });
    return "";
  }
  // --sensor, --binary and --period need integers on both sides of '='.
  const auto n = entier(k);
  const auto x = entier(v);
  if (!n || !x) return option + " takes N=VALUE";
  if (option == "--sensor") {
    if ((*n != 10 && *n != 11) || *x < 0 || *x > 255) return "--sensor takes 10 or 11 and a code 0..255";
    // Inputs 10 and 11 map to slots 0 and 1 of the DB15 arrays.
    modeles.push_back([i = static_cast<std::size_t>(*n - 10), c = static_cast<std::uint8_t>(*x)](sim::Emulateur& e) {
      e.etat().capteursDB15[i] = c;
      // A recognised sensor conditions its signal through its
      // potentiometers; code 20 is the oxygen probe, in air at 20 °C.
      e.etat().conditionneurDB15[i] = true;
      // Any code turns the conditioning on, but only code 20 marks an oxygen probe as present. A
      // later --sensor with another code on the same input clears that mark.
      e.etat().oxymetres[i].presente = c == 20;
    });
  } else if (option == "--binary") {
    if (*n < 0 || *n > 7 || *x < 0 || *x > 255) return "--binary takes an input 0..7 and a state 0..255";
    modeles.push_back([i = static_cast<std::size_t>(*n), b = static_cast<std::uint8_t>(*x)](sim::Emulateur& e) {
      e.etat().entreesBinaires[i] = b;
    });
  } else {
    if (*n < 0 || *n > 2 || *x < 0 || *x > 4294967295L) return "--period takes an edge input 0..2 and a count";
    modeles.push_back([i = static_cast<std::size_t>(*n), p = static_cast<std::uint32_t>(*x)](sim::Emulateur& e) {
      e.etat().periodesFront[i] = p;
    });
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  int com = 0;
  std::string dossier;
  std::string log;
  sim::ConfigEmulateur config;
  sim::Pannes pannes;
  double coupureMs = 3000;
  std::uint8_t octetParasite = 85;
  std::vector<std::function<void(sim::Emulateur&)>> modeles;
  // Arguments are read left to right. A repeated option replaces its earlier value, except the
  // model options, which add to modeles.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the value and advances i. It gives nothing at the end of the
    // list, and an argument starting with '-' is still taken as a value.
    auto valeur = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      aide(std::cout);
      return 0;
    } else if (a == "--version" && (i + 1 >= argc || argv[i + 1][0] == '-')) {
      // Without a text of its own it asks for the program's version.
      std::cout << "vyk2-sim " << VYK2_VERSION << "\n";
      return 0;
    } else if (a == "--silent") {
      pannes.silencieux = true;
    } else if (a == "--garbage") {
      pannes.charabia = true;
    } else if (a == "--demo") {
      // Before the --input models, which may replace one of its signals.
      modeles.insert(modeles.begin(), sim::prepareDemonstration);
    } else if (a == "--fork-bounce") {
      modeles.push_back([](sim::Emulateur& e) { e.etat().fourche.rebond = true; });
    } else if (a == "--line-timing") {
      config.debitReel = true;
    } else if (a == "--own-supply") {
      config.alimentationPropre = true;
    } else if (a == "--input" || a == "--sensor" || a == "--binary" || a == "--position" || a == "--encoder" || a == "--heart" || a == "--period" ||
               a == "--auto" || a == "--loop" || a == "--clap" || a == "--microphones" || a == "--move" || a == "--fork-fall" ||
               a == "--fork-pendulum") {
      const auto v = valeur();
      if (!v) return erreur(a + " needs a value");
      if (auto e = reglageEntrees(a, *v, modeles); !e.empty()) return erreur(e);
    } else if (a == "--time-scale") {
      const auto v = valeur();
      char* fin = nullptr;
      const double x = v ? std::strtod(v->c_str(), &fin) : 0;
      // Without a value, x stays 0 and fails the check. A NaN also fails, through !(x >= 1).
      if (!v || v->empty() || *fin != '\0' || !(x >= 1) || x > 1000000)
        return erreur("--time-scale takes a factor from 1 to 1000000");
      config.echelleTemps = x;
    } else if (a == "--cut-seconds" || a == "--stray-byte") {
      const auto v = valeur();
      if (!v) return erreur(a + " needs a value");
      if (a == "--cut-seconds") {
        char* fin = nullptr;
        const double x = std::strtod(v->c_str(), &fin);
        // The duration must be in (0, 3600] seconds and is stored in milliseconds: 2.5 gives 2500.
        if (v->empty() || *fin != '\0' || !(x > 0) || x > 3600) return erreur("--cut-seconds takes seconds (0..3600)");
        coupureMs = x * 1000;
      } else {
        const auto n = entier(*v);
        if (!n || *n < 0 || *n > 255) return erreur("--stray-byte takes a byte 0..255");
        octetParasite = static_cast<std::uint8_t>(*n);
      }
    } else if (a == "--com" || a == "--ports-dir" || a == "--log" || a == "--version" || a == "--firmware-version" ||
               a == "--rom-report" ||
               a == "--debug-reply" || a == "--late") {
      const auto v = valeur();
      if (!v) return erreur(a + " needs a value");
      if (a == "--com") {
        const auto n = entier(*v);
        if (!n || *n < 1 || *n > 50) return erreur("--com takes a number from 1 to 50");
        com = static_cast<int>(*n);
      } else if (a == "--ports-dir") {
        dossier = *v;
      } else if (a == "--log") {
        log = *v;
      } else if (a == "--version" || a == "--firmware-version") {
        config.version = *v;
      } else if (a == "--rom-report") {
        // Exactly one character, kept as it is: "12" is refused and "7" gives '7'.
        if (v->size() != 1) return erreur("--rom-report takes one character");
        config.rapportRom = (*v)[0];
      } else if (a == "--debug-reply") {
        if (*v == "none") {
          // "none" empties the optional, so WDEBUG gets no answer at all.
          config.reponseDebug.reset();
        } else {
          config.reponseDebug = *v;
        }
      } else {
        const auto n = entier(*v);
        // The delay is bounded to 0..3600000 ms, one hour.
        if (!n || *n < 0 || *n > 3600000) return erreur("--late takes milliseconds");
        pannes.retardMs = static_cast<int>(*n);
      }
    } else {
      return erreur("unknown option " + a);
    }
  }
  // 0 means --com was never given, since only 1..50 is accepted.
  if (com == 0) return erreur("--com is required");
  // The closures are copied into one function that runs them in the order they were collected.
  config.prepare = [modeles](sim::Emulateur& e) {
    for (const auto& m : modeles) m(e);
  };
  // An empty --ports-dir also falls back to the default folder.
  if (dossier.empty()) dossier = dossierPortsParDefaut();
  if (dossier.empty()) return erreur("no home folder: give --ports-dir");

  std::FILE* fichier = nullptr;
  if (!log.empty()) {
    // Mode "w" empties an existing file, as the help states.
    fichier = std::fopen(log.c_str(), "w");
    if (!fichier) {
      std::cerr << "vyk2-sim: cannot write " << log << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }

  // Signals are taken by sigwait below; block them before the serving thread starts.
  sigset_t signaux;
  sigemptyset(&signaux);
  // Blocked in the main thread before PtySim starts its threads, so those threads inherit the
  // mask. These signals then wait for sigwait below instead of killing the process or taking their
  // default action. SIGHUP, absent from the help, ends the loop like SIGTERM.
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGRTMIN, SIGRTMIN + 1, SIGRTMIN + 2, SIGRTMIN + 3,
                SIGRTMIN + 4})
    sigaddset(&signaux, s);
  pthread_sigmask(SIG_BLOCK, &signaux, nullptr);

  sim::PtySim::JournalUnix journal;
  if (fichier) {
    journal = [fichier](double t, const std::string& ligne) {
      // Flushed after each line so the log holds every command even if the process is killed.
      std::fprintf(fichier, "%.3f %s\n", t, ligne.c_str());
      std::fflush(fichier);
    };
  }
  std::optional<sim::PtySim> pty;
  try {
    // A construction failure is thrown. The log file is closed before exiting with status 1.
    pty.emplace(com, dossier, config, pannes, journal);
  } catch (const std::exception& e) {
    std::cerr << "vyk2-sim: " << e.what() << "\n";
    if (fichier) std::fclose(fichier);
    return 1;
  }
  // Shows which link points at which pseudo-terminal, for whoever started the simulator.
  std::cout << pty->lien() << " -> " << pty->cheminEsclave() << std::endl;

  // The sensors unplugged by SIGRTMIN, plugged back by SIGRTMIN+1.
  std::array<std::uint8_t, 2> capteursDebranches{};
  bool muet = pannes.silencieux;
  for (;;) {
    int s = 0;
    // A failed sigwait is skipped and the loop waits again.
    if (sigwait(&signaux, &s) != 0) continue;
    if (s == SIGRTMIN + 2) {
      pty->coupeLigne(coupureMs);
    } else if (s == SIGRTMIN + 3) {
      // Each SIGRTMIN+3 toggles, starting from the state set by --silent.
      muet = !muet;
      pty->silence(muet);
    } else if (s == SIGRTMIN + 4) {
      pty->injecteOctet(octetParasite);
    } else if (s == SIGRTMIN) {
      pty->avec([&](sim::Emulateur& e) {
        // Codes are saved only while some sensor is plugged. A second SIGRTMIN therefore does not
        // overwrite the saved codes with zeros: {20,0} is kept through two unplugs.
        if (e.etat().capteursDB15 != std::array<std::uint8_t, 2>{}) capteursDebranches = e.etat().capteursDB15;
        e.etat().capteursDB15 = {};
      });
    } else if (s == SIGRTMIN + 1) {
      pty->avec([&](sim::Emulateur& e) {
        // Nothing is restored when no sensor was ever unplugged. The saved codes stay for any
        // later SIGRTMIN+1.
        if (capteursDebranches != std::array<std::uint8_t, 2>{}) e.etat().capteursDB15 = capteursDebranches;
      });
    } else if (s == SIGUSR1) {
      pty->debrancher();
    } else if (s == SIGUSR2) {
      try {
        // A failed replug is reported and the loop goes on, so another SIGUSR2 can try again.
        pty->rebrancher();
      } catch (const std::exception& e) {
        std::cerr << "vyk2-sim: " << e.what() << "\n";
      }
    } else {
      // Only SIGTERM, SIGINT and SIGHUP remain at this point, and each ends the loop.
      break;
    }
  }
  // Destroyed before the log file is closed, since its journal callback writes to that file.
  pty.reset();
  if (fichier) std::fclose(fichier);
  return 0;
}
