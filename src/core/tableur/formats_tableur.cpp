/*
 * Turns a spreadsheet table into CSV text or into an HTML table that spreadsheet programs open,
 * with numbers written using the user's decimal separator. Both formats write a header row of
 * column headings and then one row for each line index; where the table has no value, the cell is
 * left empty.
 */
#include "core/tableur/formats_tableur.h"

#include <algorithm>

namespace {

void ajouteChamp(std::string& s, const std::string& champ, char separateur) {
  // A field is quoted only when it contains a quote, CR, LF or the separator, and its quotes are
  // doubled inside: a"b becomes "a""b".
  if (champ.find_first_of(std::string("\"\r\n") + separateur) == std::string::npos) {
    s += champ;
    return;
  }
  s += '"';
  for (char c : champ) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
}

void ajouteHtml(std::string& s, const std::string& texte) {
  for (char c : texte) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default: s += c;
    }
  }
}

// The number with the point, then the same with the user's separator.
void nombre(double v, char decimal, std::string& point, std::string& local) {
  // ajouteEchange appends, so the buffer is cleared first; both buffers are reused from one cell
  // to the next.
  point.clear();
  ajouteEchange(point, v);
  local = point;
  // Example: 3.5 with a ',' decimal gives "3.5" and "3,5".
  if (decimal != '.') std::replace(local.begin(), local.end(), '.', decimal);
}

}  // namespace

// A comma decimal takes ';' between fields, so that 3,5 stays a single field.
char separateurChamps(char decimal) { return decimal == ',' ? ';' : ','; }

std::string csvTableur(const TtableTableur& t, char decimal) {
  const char sep = separateurChamps(decimal);
  // The UTF-8 byte order mark.
  std::string s = "\xEF\xBB\xBF";
  // The size estimate allows about 12 characters per cell and 2 for each CR LF.
  s.reserve(std::size_t(t.lignes) * (t.colonnes.size() * 12 + 2) + 256);
  for (std::size_t c = 0; c < t.colonnes.size(); ++c) {
    if (c) s += sep;
    ajouteChamp(s, t.colonnes[c].entete(), sep);
  }
  s += "\r\n";
  std::string point, local;
  for (std::int32_t k = 0; k < t.lignes; ++k) {
    for (std::size_t c = 0; c < t.colonnes.size(); ++c) {
      if (c) s += sep;
      if (const auto v = t.valeur(c, k)) {
        nombre(*v, decimal, point, local);
        s += local;
      }
    }
    s += "\r\n";
  }
  return s;
}

std::string htmlTableur(const TtableTableur& t, char decimal) {
  std::string s =
      "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>\n"
      "<body>\n<table>\n<tr>";
  s.reserve(std::size_t(t.lignes) * (t.colonnes.size() * 48 + 10) + 512);
  for (const TcolonneTableur& c : t.colonnes) {
    s += "<th>";
    ajouteHtml(s, c.entete());
    s += "</th>";
  }
  s += "</tr>\n";
  std::string point, local;
  for (std::int32_t k = 0; k < t.lignes; ++k) {
    s += "<tr>";
    for (std::size_t c = 0; c < t.colonnes.size(); ++c) {
      const auto v = t.valeur(c, k);
      if (!v) {
        s += "<td></td>";
        continue;
      }
      nombre(*v, decimal, point, local);
      // The attributes carry the number with the point, while the visible text uses the local
      // separator.
      s += "<td sdval=\"" + point + "\" sdnum=\"1033;0;General\" x:num=\"" + point + "\">";
      s += local;
      s += "</td>";
    }
    s += "</tr>\n";
  }
  s += "</table>\n</body>\n</html>\n";
  return s;
}
