#include "interchange/core/exchange_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "database/core/working_tables.h"
#include "interchange/core/import_rows.h"
#include "interchange/exchange_tables.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace interchange {

namespace {

bool Valido(int i, int limite) { return i >= 0 && i < model::Variable && i < limite; }

std::string Abrev(const model::TRecurso* tabla, int i, int limite) {
  return Valido(i, limite) ? std::string(tabla[i].ABREV) : std::string();
}

std::string TextoCorto(const char* texto, size_t n) { return std::string(texto, strnlen(texto, n)); }

// The hourglass for the length of a step.
struct Reloj {
  Reloj() { platform::ui().setBusyCursor(true); }
  ~Reloj() { platform::ui().setBusyCursor(false); }
};

}  // namespace

std::vector<TFilaSoluc> FilasSolucion(bool conTarea, bool mediasHoras) {
  std::vector<TFilaSoluc> filas;
  const int celdasDia = 2 * model::NumHoras;
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    const model::TSesion& ses = model::Sesiones[s];
    if (ses.Linea == model::SinValor || ses.Linea < 0 || ses.Linea >= model::MaxLineasAsig) continue;
    const model::TLineaAsig& linea = model::LineasAsig[ses.Linea];
    TFilaSoluc f;
    if (Valido(ses.NombreAsig, model::MaxNombresAsig)) f.ASIG = model::NombresAsig[ses.NombreAsig].ABREV;
    for (int p : {ses.ProfesorReasignado, linea.IndProfesor, ses.ProfesorElegido})
      if (Valido(p, model::MaxProfesores)) {
        f.PROF = model::Profesores[p].ABREV;
        break;
      }
    const int g = Valido(ses.GrupoReasignado, model::MaxGrupos) ? ses.GrupoReasignado : ses.Grupo;
    if (Valido(g, model::MaxGrupos)) {
      model::TRecurso& grupo = model::Grupos[g];
      f.CODGRUPO = grupo.ABREV;
      f.TURNO = TextoCorto(model::TurnoGrupo(grupo), model::LongTurnoGrupo);
      f.NIVEL = TextoCorto(model::NivelGrupo(grupo), model::LongNivelGrupo);
      f.CURSO = TextoCorto(model::CursoGrupo(grupo), model::LongCursoGrupo);
      f.GRUPO = TextoCorto(model::LetraGrupo(grupo), model::LongLetraGrupo);
    }
    for (int a : {ses.AulaReasignada, linea.IndAula, ses.AulaElegida})
      if (Valido(a, model::MaxAulas)) {
        f.AULA = Abrev(model::Aulas, a, model::MaxAulas);
        break;
      }
    if (conTarea) f.TAREA = linea.ACTIV;
    const bool colocada = ses.Celda >= 0 && celdasDia > 0;
    const int franja = colocada ? ses.Celda % celdasDia : 0;
    f.DIA = colocada ? ses.Celda / celdasDia + 1 : 0;
    f.NALUM = ses.NAlum;
    f.MARCO = ses.Marco == 1 ? "1" : "0";
    const bool primera = ses.Ordinal <= 0;
    const bool ultima = ses.Ordinal >= ses.NumPartes - 1;
    if (!mediasHoras || !colocada) {
      // The exchange tables' time of day: hours from 1, by half hours.
      f.HORA = colocada ? 1 + franja * 0.5 : 0;
      f.SESIONES = !mediasHoras ? ses.Longitud * 0.5 : (ses.NumPartes <= 1 || ultima) ? 1 : 2;
      filas.push_back(std::move(f));
      continue;
    }
    // Half-hour mode: the half hours of a block are joined by the hour. Each
    // half hour the session covers (a whole-hour member of a merged
    // timetable covers two) counts in the row of its hour: a whole hour is
    // one row of SESIONES 2 at the hour, a half at either end of the block
    // one row of SESIONES 1; the second half of an hour inside the block
    // went with its first.
    const int longitud = std::max<int>(ses.Longitud, 1);
    bool escrita = false;
    for (int k = 0; k < longitud; ++k) {
      const int celda = franja + k;
      const bool impar = celda % 2 == 1;
      const bool inicioBloque = primera && k == 0;
      const bool finBloque = ultima && k == longitud - 1;
      const double sesiones = impar ? (inicioBloque ? 1 : 0) : (finBloque ? 1 : 2);
      // One row of SESIONES 0 stands for a member that is all second halves.
      if (sesiones == 0 && (escrita || k + 1 < longitud)) continue;
      TFilaSoluc fila = f;
      fila.HORA = 1 + celda * 0.5;
      fila.SESIONES = sesiones;
      filas.push_back(std::move(fila));
      escrita = true;
    }
  }
  return filas;
}

void EscribirFilasSolucion(platform::DbfDatabase& db, const std::string& nombre,
                           const std::vector<TFilaSoluc>& filas, bool sinCeros) {
  db.emptyTable(nombre);
  platform::DbfCursor c(db, nombre);
  c.open();
  c.refresh();
  auto poner = [&](const char* campo, const std::string& valor) {
    const int i = c.fieldIndex(campo);
    if (i >= 0) c.setText(i, valor);
  };
  for (const TFilaSoluc& f : filas) {
    if (sinCeros && std::nearbyint(f.SESIONES) == 0) continue;
    c.append();
    poner("ASIG", f.ASIG);
    poner("PROF", f.PROF);
    poner("CODGRUPO", f.CODGRUPO);
    poner("TURNO", f.TURNO);
    poner("NIVEL", f.NIVEL);
    poner("CURSO", f.CURSO);
    poner("GRUPO", f.GRUPO);
    poner("AULA", f.AULA);
    poner("TAREA", f.TAREA);
    poner("DIA", std::to_string(f.DIA));
    poner("HORA", TextoNumero(f.HORA));
    poner("SESIONES", TextoNumero(f.SESIONES));
    poner("NALUM", std::to_string(f.NALUM));
    poner("MARCO", f.MARCO);
    c.post();
  }
  c.close();
}

namespace {

// The minute of the day of a time text "H:MM" or "H:MM:SS"; nothing for a
// text that is not a time.
std::optional<int> MinutoDelDia(const std::string& texto) {
  int partes[3] = {0, 0, 0};
  int n = 0, digitos = 0;
  for (char ch : texto) {
    if (ch >= '0' && ch <= '9') {
      if (++digitos > 2) return std::nullopt;
      partes[n] = partes[n] * 10 + (ch - '0');
    } else if (ch == ':' && digitos > 0 && n < 2) {
      ++n;
      digitos = 0;
    } else {
      return std::nullopt;
    }
  }
  if (n < 1 || digitos == 0 || partes[0] > 23 || partes[1] > 59 || partes[2] > 59) return std::nullopt;
  return partes[0] * 60 + partes[1];
}

}  // namespace

std::optional<std::string> HoraHasta(const std::string& inicio, const std::string& minutos) {
  const std::optional<int> minuto = MinutoDelDia(inicio);
  if (!minuto) return std::nullopt;
  size_t a = minutos.find_first_not_of(' ');
  const std::string duracion =
      a == std::string::npos ? std::string() : minutos.substr(a, minutos.find_last_not_of(' ') - a + 1);
  char* fin = nullptr;
  const double d = std::strtod(duracion.c_str(), &fin);
  if (duracion.empty() || *fin != 0 || !std::isfinite(d) || std::fabs(d) > 1e6)
    throw ErrorExportacion(shell::FormatearTexto(
        shell::TraducirTexto("SExportarMinutos", "La duración '%s' de la franja que empieza a las %s no es un número."),
        "La duración '%s' de la franja que empieza a las %s no es un número.", {minutos, inicio}));
  // A slot that ends at midnight ends at 24:00, as the administration
  // systems write it: "0:00" is the start of the day, and the way back read
  // such a slot as ending before it starts.
  int total = *minuto + static_cast<int>(std::lround(d));
  if (total != 24 * 60) {
    total %= 1440;
    if (total < 0) total += 1440;
  }
  char texto[8];
  std::snprintf(texto, sizeof texto, "%d:%02d", total / 60, total % 60);
  return std::string(texto);
}

namespace {

std::string CeroDelante(const std::string& t) { return t.size() < 5 ? "0" + t : t; }

// The rows of the working table whose key is missing from the exchange table
// are appended to it.
void AnadirNombresNuevos(platform::DbfDatabase& trabajo, const char* tablaTrabajo, platform::DbfDatabase& vtemp,
                         const char* tablaIntercambio, const char* clave, const char* claveTrabajo,
                         bool sinAsterisco, const std::vector<std::pair<const char*, const char*>>& campos) {
  if (!vtemp.tableExists(tablaIntercambio)) return;
  platform::DbfCursor origen(trabajo, tablaTrabajo);
  platform::DbfCursor destino(vtemp, tablaIntercambio);
  origen.open();
  destino.open();
  for (origen.first(); !origen.eof(); origen.next()) {
    const std::string valor = origen.text(claveTrabajo);
    if (sinAsterisco && valor == "*") continue;
    bool hay = false;
    for (destino.first(); !destino.eof() && !hay; destino.next()) hay = destino.text(clave) == valor;
    if (hay) continue;
    destino.append();
    for (const auto& [campoDestino, campoOrigen] : campos)
      destino.setText(destino.fieldIndexChecked(campoDestino), origen.text(campoOrigen));
    destino.post();
  }
  destino.close();
  origen.close();
}

void CopiarTabla(const std::string& carpetaOrigen, const std::string& nombre, const std::string& destino,
                 bool obligatoria) {
  const auto origen = platform::findExistingNoCase(carpetaOrigen, nombre);
  if (!origen) {
    if (obligatoria)
      throw ErrorExportacion(shell::FormatearTexto(shell::TraducirTexto("SExportarFalta", "No existe %s"),
                                                   "No existe %s",
                                                   {platform::utf8ToCp1252(platform::joinPath(carpetaOrigen, nombre))}));
    return;
  }
  if (database::CopiarArchivo(destino.c_str(), origen->c_str()) != 1)
    throw ErrorExportacion(shell::FormatearTexto(shell::TraducirTexto("SExportarCopia", "No se puede copiar %s en %s"),
                                                 "No se puede copiar %s en %s",
                                                 {platform::utf8ToCp1252(*origen), platform::utf8ToCp1252(destino)}));
}

}  // namespace

void ExportarCopias(const std::string& inicio) {
  Reloj reloj;
  const std::string carpeta = platform::joinPath(inicio, "Export");
  std::error_code error;
  std::filesystem::create_directories(carpeta, error);
  if (!platform::folderExists(carpeta))
    throw ErrorExportacion(shell::FormatearTexto(shell::TraducirTexto("SExportarCarpeta", "No se puede crear %s"),
                                                 "No se puede crear %s", {platform::utf8ToCp1252(carpeta)}));
  for (const char* extension : {".dbf", ".mdx"})
    for (const char* base : {"nomasg", "prof", "grup", "aula", "asig", "soluc"}) {
      const auto origen = platform::findExistingNoCase(inicio, std::string(base) + extension);
      if (!origen) continue;
      CopiarTabla(inicio, std::string(base) + extension,
                  platform::joinPath(carpeta, platform::fileNameOf(*origen)), false);
    }
  platform::DbfDatabase exportacion(carpeta);
  for (const char* tabla : {"PROF", "AULA"}) {
    if (!exportacion.tableExists(tabla)) continue;
    platform::DbfCursor c(exportacion, tabla);
    c.open();
    for (c.first(); !c.eof();)
      if (c.text("ABREV") == "*")
        c.remove();
      else
        c.next();
    c.close();
  }
  EscribirFilasSolucion(exportacion, "Soluc.dbf", FilasSolucion(false, false), false);
}

namespace {

// The frame whose times a DIASHORAST row holds: its MARCO as the converters
// compare it ("0" or "1"); -1 for any other.
int MarcoDeFila(const platform::DbfCursor& c) {
  const std::string marco = TextoAlmacenado(c.text("MARCO"), 0);
  return marco == "0" ? 0 : marco == "1" ? 1 : -1;
}

// The unit a row stands for, in half hours from the start of the day (the
// exchange tables' time of day); nothing for a HORA that is none.
std::optional<int> MediasDeFila(const platform::DbfCursor& c) { return MediasDeTextoHora(c.text("HORA")); }

// The rows of day dia, frame marco, whose unit starts medias half hours
// into the day.
bool EsFila(const platform::DbfCursor& c, const std::string& dia, int marco, int medias) {
  return TextoAlmacenado(c.text("DIA"), 0) == dia && MarcoDeFila(c) == marco && MediasDeFila(c) == medias;
}

// The units the export writes into DIASHORAST, as f(day from 1, frame, slot
// of the frame): every day of the timetable, frame in use (marcos) and time
// unit (paso 1 in half-hour mode, 2 in whole hours).
template <class F>
void RecorrerUnidades(int marcos, int paso, F&& f) {
  for (int d = 1; d <= model::NumDias; ++d)
    for (int marco = 0; marco < marcos; ++marco)
      for (int p = 0; p < 2 * model::NumHoras && p < model::FranjasPorMarco; p += paso) f(d, marco, p);
}

}  // namespace

void ActualizarDiasHoras(platform::DbfDatabase& vtemp) {
  if (!vtemp.tableExists("DiasHorast")) return;
  platform::DbfCursor c(vtemp, "DiasHorast");
  c.open();
  const bool conTextoHora = c.hasField("TEXTOHOR");
  const bool conClave = c.hasField("CODDIHO");
  const bool conDiho = c.hasField("DIHO");
  const int paso = model::MediasHoras ? 1 : 2;
  const int marcos = model::DosMarcos ? model::NumMarcos : 1;
  // The rows of half hours that an export in half-hour mode wrote are no
  // unit of a whole-hour timetable: left, they would give an hour the end
  // of another's half.
  if (!model::MediasHoras)
    for (c.first(); !c.eof();) {
      const std::optional<int> medias = MediasDeFila(c);
      if (MarcoDeFila(c) >= 0 && medias && *medias % 2)
        c.remove();
      else
        c.next();
    }
  // Only the rows of the timetable's units keep their DIHO: the import and
  // the converters' way back take the rows with one as the timetable's
  // (FilaDelHorario). A row that this export does not write (an
  // administration system's period past the timetable's hours, a day past
  // its week, an hour an earlier export wrote that the timetable no longer
  // has, a row of the second frame while one frame is in use) loses its
  // DIHO and its day's name; its key and times stay. A day's name is no
  // sign of the timetable's rows: a day the user left unnamed is one of
  // them.
  for (c.first(); !c.eof(); c.next()) {
    const int marco = MarcoDeFila(c);
    const bool conNombre = c.text("TEXTODIA").find_first_not_of(' ') != std::string::npos;
    const bool conDihoEscrito = conDiho && c.text("DIHO").find_first_not_of(' ') != std::string::npos;
    if (marco < 0 || (!conNombre && !conDihoEscrito)) continue;
    bool delHorario = false;
    RecorrerUnidades(marcos, paso,
                     [&](int d, int m, int p) { delHorario = delHorario || EsFila(c, std::to_string(d), m, p); });
    if (delHorario) continue;
    c.edit();
    c.setText(c.fieldIndexChecked("TEXTODIA"), "");
    if (conDiho) c.setText(c.fieldIndexChecked("DIHO"), "");
    c.post();
  }
  RecorrerUnidades(marcos, paso, [&](int d, int marco, int p) {
    // One row per time unit of each frame in use, with the unit's own
    // times: in half-hour mode the hour's row holds its first half.
    const std::string D = std::to_string(d), H = TextoHoraIntercambio(p);
    const std::string& dia = shell::NombresDias[d - 1];
    const model::TFranjaMarco& franja = model::FranjasMarco[marco][p];
    const std::string inicio(franja.Inicio.Texto, std::min<size_t>(franja.Inicio.Longitud, 5));
    const std::string minutos(franja.Duracion.Texto, std::min<size_t>(franja.Duracion.Longitud, 3));
    const std::optional<std::string> hasta = HoraHasta(inicio, minutos);
    bool hay = false;
    for (c.first(); !c.eof(); c.next()) {
      if (!EsFila(c, D, marco, p)) continue;
      hay = true;
      c.edit();
      c.setText(c.fieldIndexChecked("TEXTODIA"), dia);
      if (conDiho) c.setText(c.fieldIndexChecked("DIHO"), D + H);
      if (conTextoHora) c.setText(c.fieldIndexChecked("TEXTOHOR"), TextoCorto(franja.Texto, sizeof franja.Texto));
      c.setText(c.fieldIndexChecked("HORADESDE"), CeroDelante(inicio));
      // A start that is no time has no end: the row's old end would
      // belong to another start.
      c.setText(c.fieldIndexChecked("HORAHASTA"), hasta ? CeroDelante(*hasta) : std::string());
      c.setText(c.fieldIndexChecked("MINUTOS"), minutos);
      c.post();
    }
    if (hay) return;
    // A second half lies in the administration system's period of its
    // hour: it takes that row's key.
    std::string clave;
    if (p % 2 && conClave)
      for (c.first(); !c.eof() && clave.empty(); c.next())
        if (EsFila(c, D, marco, p - 1)) clave = c.text("CODDIHO");
    c.append();
    c.setText(c.fieldIndexChecked("DIA"), D);
    c.setText(c.fieldIndexChecked("HORA"), H);
    c.setText(c.fieldIndexChecked("DIHO"), D + H);
    c.setText(c.fieldIndexChecked("MARCO"), std::to_string(marco));
    if (!clave.empty()) c.setText(c.fieldIndexChecked("CODDIHO"), clave);
    c.setText(c.fieldIndexChecked("TEXTODIA"), dia);
    c.setText(c.fieldIndexChecked("HORADESDE"), inicio);
    if (hasta) c.setText(c.fieldIndexChecked("HORAHASTA"), *hasta);
    c.setText(c.fieldIndexChecked("MINUTOS"), minutos);
    c.post();
  });
  c.close();
}

void ExportarIntercambio(platform::DbfDatabase& trabajo, platform::DbfDatabase& vtemp) {
  Reloj reloj;
  AnadirNombresNuevos(trabajo, "NomAsg.dbf", vtemp, "AsigNomt", "COD", "ABREV", false,
                      {{"NOMBRE", "NOMBRE"}, {"COD", "ABREV"}, {"CODLARGO", "ABREV8"}});
  AnadirNombresNuevos(trabajo, "grup.DBF", vtemp, "GRUPOST", "ABREV", "ABREV", false,
                      {{"ABREV", "ABREV"}, {"TURNO", "TURNO"}, {"NIVEL", "NIVEL"}, {"CURSO", "CURSO"},
                       {"GRUPO", "GRUPO"}});
  AnadirNombresNuevos(trabajo, "prof.dbf", vtemp, "proft", "ABREV", "ABREV", true,
                      {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"DEPART", "DEPART"}});
  AnadirNombresNuevos(trabajo, "aula.DBF", vtemp, "aulat", "ABREV", "ABREV", true,
                      {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"EDIFICIO", "EDIFICIO"}});

  const std::string& carpeta = vtemp.folder();
  vtemp.closeAll();
  CopiarTabla(trabajo.folder(), "SOLUC.DBF", platform::findFileNoCase(carpeta, "SOLUC.DBF"), true);
  if (platform::findExistingNoCase(trabajo.folder(), "SOLUC.MDX"))
    CopiarTabla(trabajo.folder(), "SOLUC.MDX", platform::findFileNoCase(carpeta, "SOLUC.MDX"), false);
  EscribirFilasSolucion(vtemp, "Soluc.dbf", FilasSolucion(true, model::MediasHoras != 0), true);

  ActualizarDiasHoras(vtemp);
}

}  // namespace interchange
