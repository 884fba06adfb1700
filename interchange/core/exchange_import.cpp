#include "interchange/core/exchange_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "database/core/error_table.h"
#include "interchange/exchange_tables.h"
#include "model/data_preparation.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "services/translation.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"

namespace interchange {

namespace {

// What the working fields hold: students of a group or room (a numeric
// field of six characters) and weekly hours of a line (three characters).
constexpr long long MaxAlumnos = 999999;
constexpr long long MaxHorasLinea = 999;

// A whole number in a text ("3", " 12"); nothing for anything else.
std::optional<long> EnteroDeTexto(const std::string& texto) {
  size_t i = 0;
  while (i < texto.size() && texto[i] == ' ') ++i;
  size_t j = i;
  if (j < texto.size() && (texto[j] == '-' || texto[j] == '+')) ++j;
  if (j == texto.size()) return std::nullopt;
  long valor = 0;
  for (size_t k = j; k < texto.size(); ++k) {
    if (texto[k] < '0' || texto[k] > '9') return std::nullopt;
    if (valor > 100000000) return std::nullopt;
    valor = valor * 10 + (texto[k] - '0');
  }
  return texto[i] == '-' ? -valor : valor;
}

// A text without the blanks around it.
std::string Recortado(const std::string& texto) {
  const size_t inicio = texto.find_first_not_of(' ');
  return inicio == std::string::npos ? std::string() : texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

// A start time with the hour in two digits: the slot tables read "HH:MM" by
// position, so "8:00" of a file that leaves out the leading zero becomes
// "08:00". Anything else stays as it is for validation to report.
std::string HoraConDosCifras(const std::string& hora) {
  auto cifra = [](char c) { return c >= '0' && c <= '9'; };
  if (hora.size() == 4 && cifra(hora[0]) && hora[1] == ':' && cifra(hora[2]) && cifra(hora[3])) return "0" + hora;
  return hora;
}

// Walks every row of a table of origen; nothing when the file is missing.
template <typename F>
bool RecorrerTabla(platform::DbfDatabase& origen, const char* tabla, F&& fila) {
  if (!TablaPresente(origen, tabla)) return false;
  LeerTabla(origen, tabla, [&] {
    ComprobarFilasTabla(origen, tabla);
    platform::DbfCursor c(origen, tabla);
    c.open();
    int i = 0;
    for (c.first(); !c.eof(); c.next()) fila(c, i++);
    c.close();
    return 0;
  });
  return true;
}

}  // namespace

std::vector<TTablaTrabajo> PlanNombresRecursos(platform::DbfDatabase& origen) {
  std::vector<TTablaTrabajo> plan;

  TTablaTrabajo nombres{"NomAsg.dbf", {}};
  if (RecorrerTabla(origen, kASIGNOMT, [&](platform::DbfCursor& c, int i) {
        TFilaTrabajo f;
        f.Poner("N", i + 1).Poner("ID", i);
        f.Copiar("NOMBRE", c, "ASIGNOMT", i + 1, "NOMBRE").Copiar("ABREV", c, "ASIGNOMT", i + 1, "COD");
        f.Copiar("ABREV8", c, "ASIGNOMT", i + 1, "CODLARGO").Poner("COLORFONDO", model::ObtenerColorConexion(i));
        f.Poner("COLORFUENT", 0).Poner("ESTILOFOND", 5).Poner("POND", 1);
        f.Poner("ACTIV", c.hasField("ESTAREA") && c.asBool("ESTAREA") ? 1 : 0);
        if (c.hasField("DENIVEL")) f.Copiar("DENIVEL", c, "ASIGNOMT", i + 1, "DENIVEL");
        if (c.hasField("DECURSO")) f.Copiar("DECURSO", c, "ASIGNOMT", i + 1, "DECURSO");
        nombres.filas.push_back(std::move(f));
      })) {
    ComprobarCapacidad(nombres.filas.size(), CapacidadDeTabla(kASIGNOMT)->filas, kASIGNOMT);
    plan.push_back(std::move(nombres));
  }

  TTablaTrabajo grupos{"grup.DBF", {}};
  if (RecorrerTabla(origen, "GRUPOST", [&](platform::DbfCursor& c, int i) {
        TFilaTrabajo f;
        f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
        for (const char* campo : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) f.Copiar(campo, c, "GRUPOST", i + 1, campo);
        // The group's frame: one of the two the program has.
        long long marco = 0;
        if (c.hasField("MARCO") && !c.storedText(c.fieldIndexChecked("MARCO")).empty())
          marco = EnteroDeCampo(c, "GRUPOST", i + 1, "MARCO", 0, model::NumMarcos - 1, TBlanco::Cero);
        f.Poner("BANDAH", marco);
        if (c.hasField("MAXALUM"))
          f.Poner("MAXALUM", EnteroDeCampo(c, "GRUPOST", i + 1, "MAXALUM", 0, MaxAlumnos, TBlanco::Cero));
        f.Poner("CUAD1", CuadroVacio()).Poner("CUAD2", CuadroVacio());
        if (c.hasField("DESCRIP")) f.Copiar("DESCRIP", c, "GRUPOST", i + 1, "DESCRIP");
        if (c.hasField("TUTOR")) f.Copiar("TUTOR", c, "GRUPOST", i + 1, "TUTOR");
        grupos.filas.push_back(std::move(f));
      })) {
    ComprobarCapacidad(grupos.filas.size(), CapacidadDeTabla(kGRUPOST)->filas, kGRUPOST);
    plan.push_back(std::move(grupos));
  }

  TTablaTrabajo profes{"prof.dbf", {}};
  // A teacher is found by the abbreviation: two rows of one would be two
  // teachers of one name, each line and session taken by the first.
  std::map<std::string, int> filaProfesor;
  if (RecorrerTabla(origen, kPROFT, [&](platform::DbfCursor& c, int i) {
        const std::string abreviatura = Recortado(c.text("ABREV"));
        if (!abreviatura.empty())
          if (const auto [otra, primera] = filaProfesor.try_emplace(abreviatura, i + 1); !primera)
            RechazarRepetida(origen, kPROFT, otra->second, i + 1, "ABREV", abreviatura);
        TFilaTrabajo f;
        f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
        for (const char* campo : {"ABREV", "NOMBRE", "DEPART"}) f.Copiar(campo, c, "PROFT", i + 1, campo);
        f.Poner("MAXHDIA", 5).Poner("MINHDIA", 2);
        f.Poner("CUAD1", CuadroVacio()).Poner("CUAD2", CuadroVacio());
        profes.filas.push_back(std::move(f));
      })) {
    ComprobarCapacidad(profes.filas.size(), CapacidadDeTabla(kPROFT)->filas, kPROFT);
    plan.push_back(std::move(profes));
  }

  TTablaTrabajo aulas{"aula.DBF", {}};
  if (RecorrerTabla(origen, kAULAT, [&](platform::DbfCursor& c, int i) {
        TFilaTrabajo f;
        f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
        for (const char* campo : {"ABREV", "NOMBRE", "EDIFICIO"}) f.Copiar(campo, c, "AULAT", i + 1, campo);
        if (c.hasField("MAXALUM"))
          f.Poner("MAXALUM", EnteroDeCampo(c, "AULAT", i + 1, "MAXALUM", 0, MaxAlumnos, TBlanco::Cero));
        f.Poner("CUAD1", CuadroVacio()).Poner("CUAD2", CuadroVacio());
        aulas.filas.push_back(std::move(f));
      })) {
    ComprobarCapacidad(aulas.filas.size(), CapacidadDeTabla(kAULAT)->filas, kAULAT);
    plan.push_back(std::move(aulas));
  }
  return plan;
}

std::optional<TTablaTrabajo> PlanLineasIntercambio(platform::DbfDatabase& origen) {
  TTablaTrabajo lineas{"asig.dbf", {}};
  if (!RecorrerTabla(origen, "ASIGT", [&](platform::DbfCursor& c, int n) {
        TFilaTrabajo f;
        f.Poner("N", n + 1).Poner("ID", n);
        f.Copiar("ASIG", c, "ASIGT", n + 1, "CASIG").Copiar("PROF", c, "ASIGT", n + 1, "CPROF");
        f.Copiar("GRUP", c, "ASIGT", n + 1, "CGRUP").Copiar("AULA0", c, "ASIGT", n + 1, "CAULA");
        if (c.hasField("CTAREA"))
          f.Copiar("ACTIV", c, "ASIGT", n + 1, "CTAREA");
        else
          f.Poner("ACTIV", std::string());
        f.Poner("NALUM", 0);
        // Weekly hours go to a field of three characters; no hours count
        // as one.
        const long long h = EnteroDeCampo(c, "ASIGT", n + 1, "HORAS", 0, MaxHorasLinea, TBlanco::Rechazar);
        const std::string sesi = h >= 1 ? PatronDeCampo(c, "ASIGT", n + 1, "SESIONES", false) : std::string("1");
        f.Poner("NHORAS", h >= 1 ? h : 1).Poner("SESI", sesi);
        const std::string ncon = c.hasField("NCONEX") ? ConexionDeCampo(c, "ASIGT", n + 1, "NCONEX") : std::string();
        f.Poner("NCON", ncon);
        if (!ncon.empty()) f.Poner("SESICON", sesi);
        lineas.filas.push_back(std::move(f));
      }))
    return std::nullopt;
  ComprobarCapacidad(lineas.filas.size(), CapacidadDeTabla(kASIGT)->filas, kASIGT);
  return lineas;
}

namespace {

// The minute of the day of a start "HH:MM" (as HoraConDosCifras leaves it);
// nothing for another text.
std::optional<long> MinutoDeInicio(const std::string& hora) {
  if (hora.size() != 5 || hora[2] != ':') return std::nullopt;
  const std::optional<long> hh = EnteroDeTexto(hora.substr(0, 2)), mm = EnteroDeTexto(hora.substr(3));
  if (!hh || !mm || *hh < 0 || *mm < 0 || *mm > 59) return std::nullopt;
  return *hh * 60 + *mm;
}

}  // namespace

std::optional<TDiasHorasImportados> LeerDiasHoras(platform::DbfDatabase& origen) {
  struct Fila {
    std::optional<long> dia;
    // The start of the row's unit in half hours from the start of the day
    // (the exchange tables' time of day): even for an hour, odd for the
    // second half of one, which an export in half-hour mode writes.
    std::optional<int> medias;
    std::string marco, textoDia, textoHora, desde, minutos;
    bool tieneTextoHora;
    bool delHorario;  // FilaDelHorario
    int numero = 0;   // the row's, from 1
    bool Mitad() const { return medias && *medias % 2; }
  };
  std::vector<Fila> filas;
  if (!RecorrerTabla(origen, "DIASHORAST", [&](platform::DbfCursor& c, int i) {
        const bool th = c.hasField("TEXTOHOR");
        // A table without DIHO (another program's) has no row the export
        // took out of the timetable.
        Fila f{EnteroDeTexto(c.text("DIA")),
               MediasDeTextoHora(c.text("HORA")),
               c.text("MARCO"),
               c.text("TEXTODIA"),
               th ? c.text("TEXTOHOR") : std::string(),
               c.text("HORADESDE"),
               c.text("MINUTOS"),
               th,
               !c.hasField("DIHO") || FilaDelHorario(c.text("DIHO"))};
        // A day the week cannot hold is an error of the table, not a row
        // to pass over.
        if (f.dia && (*f.dia < 1 || *f.dia > 7))
          RechazarFueraDeRango("DIASHORAST", i + 1, "DIA", c.text("DIA"), 1, 7);
        // The minutes go to a period's duration of three characters.
        ComprobarCabe(f.minutos, static_cast<int>(sizeof(model::TFranjaMarco{}.Duracion.Texto)), "DIASHORAST", i + 1,
                      "MINUTOS");
        const size_t inicio = f.marco.find_first_not_of(' ');
        f.marco = inicio == std::string::npos ? std::string() : f.marco.substr(inicio);
        f.numero = i + 1;
        filas.push_back(std::move(f));
      }))
    return std::nullopt;
  // One row a unit of a day and frame: a second would count as one more
  // hour of the day, and the first's times would be taken for both.
  std::map<std::tuple<long, int, std::string>, int> filaDe;
  for (const Fila& f : filas)
    if (f.dia && f.medias)
      if (const auto [otra, primera] = filaDe.try_emplace({*f.dia, *f.medias, f.marco}, f.numero); !primera)
        RechazarHoraRepetida(origen, "DIASHORAST", otra->second, f.numero, TextoHoraIntercambio(*f.medias), *f.dia,
                             f.marco);

  TDiasHorasImportados r;
  for (const Fila& f : filas)
    if (f.marco == "1") r.dosMarcos = 1;
  for (const Fila& f : filas)
    if (f.dia && !f.textoDia.empty()) r.nombresDias[*f.dia - 1] = f.textoDia;
  // The hours of a frame: its rows of day 1, halves aside, that are the
  // timetable's (FilaDelHorario). The main program's export takes the DIHO
  // out of the rows past the timetable's hours: the administration
  // system's periods past them, with the system's times, which would add
  // hours overlapping the timetable's own. The slot tables hold 20 hours a
  // frame, and a day without hours is no timetable (the document could not
  // be read again).
  auto horaDelDia1 = [](const Fila& f, const char* marco) { return f.dia == 1 && f.marco == marco && !f.Mitad(); };
  int horasMarco[2] = {0, 0};
  for (int m = 0; m < 2; ++m)
    for (const Fila& f : filas)
      if (horaDelDia1(f, m == 0 ? "0" : "1") && f.delHorario) ++horasMarco[m];
  if (horasMarco[0] < 1 || horasMarco[0] > kMaxHorasDia) {
    const char* defecto = "La tabla DIASHORAST define %d horas por día (filas del día 1 en el marco 0); deben ser "
                          "de 1 a %d.";
    throw TImportacionRechazada(shell::FormatearTexto(
        shell::TraducirTexto("SImportarHoras", defecto), defecto,
        {static_cast<long long>(horasMarco[0]), static_cast<long long>(kMaxHorasDia)}));
  }
  if (horasMarco[1] > kMaxHorasDia) {
    const char* defecto = "La tabla DIASHORAST define %d horas por día en el marco 1 (filas del día 1 en el marco "
                          "1); deben ser %d como máximo.";
    throw TImportacionRechazada(shell::FormatearTexto(
        shell::TraducirTexto("SImportarHorasMarco1", defecto), defecto,
        {static_cast<long long>(horasMarco[1]), static_cast<long long>(kMaxHorasDia)}));
  }
  // Both frames share the day's hours: the day has those of the frame with
  // more, so that every period of each frame is an hour of its own. A
  // frame's hours past its periods keep the times its period table had.
  r.numHoras = std::max(horasMarco[0], horasMarco[1]);
  // Each unit's times come from its row of the earliest day. Every day
  // holds the same times, but an export writes only the days of the
  // timetable: the converters leave rows for seven days, and the rows of the
  // days past the timetable's keep the administration system's times.
  std::vector<const Fila*> porDia;
  for (const Fila& f : filas) porDia.push_back(&f);
  std::stable_sort(porDia.begin(), porDia.end(), [](const Fila* a, const Fila* b) {
    return a->dia.value_or(8) < b->dia.value_or(8);
  });
  for (int m = 0; m < 2; ++m) {
    r.franjas[m].resize(r.numHoras);
    const char* marco = m == 0 ? "0" : "1";
    // The end of each hour's second half, where a table of half hours has one.
    std::vector<std::optional<long>> finMitad(static_cast<size_t>(r.numHoras));
    std::vector<bool> leida(2 * static_cast<size_t>(r.numHoras));
    for (const Fila* f : porDia) {
      if (!f->medias || f->marco != marco) continue;
      const int h = *f->medias / 2;
      if (h >= r.numHoras || leida[static_cast<size_t>(*f->medias)]) continue;
      leida[static_cast<size_t>(*f->medias)] = true;
      if (f->Mitad()) {
        const std::optional<long> desde = MinutoDeInicio(HoraConDosCifras(f->desde)),
                                  minutos = EnteroDeTexto(f->minutos);
        if (desde && minutos) finMitad[h] = *desde + *minutos;
        continue;
      }
      TDiasHorasImportados::Franja& franja = r.franjas[m][h];
      if (f->tieneTextoHora && !f->textoHora.empty()) franja.texto = f->textoHora;
      if (!f->desde.empty()) franja.inicio = HoraConDosCifras(f->desde);
      if (!f->minutos.empty()) franja.duracion = f->minutos;
    }
    // A whole-hour timetable's hour runs on to the end of its second half.
    for (int h = 0; h < r.numHoras; ++h) {
      TDiasHorasImportados::Franja& franja = r.franjas[m][h];
      const std::optional<long> desde = franja.inicio ? MinutoDeInicio(*franja.inicio) : std::nullopt;
      if (!finMitad[h] || !desde || *finMitad[h] <= *desde || *finMitad[h] - *desde > kMaxMinutosPeriodo) continue;
      franja.duracion = std::to_string(*finMitad[h] - *desde);
    }
  }
  return r;
}

namespace {

template <int N>
void CopiarCorto(model::TTextoCorto<N>& destino, const std::string& texto) {
  const size_t n = std::min<size_t>(texto.size(), N);
  std::memset(destino.Texto, ' ', N);
  std::memcpy(destino.Texto, texto.data(), n);
  destino.Longitud = static_cast<uint8_t>(n);
}

template <size_t N>
void CopiarTexto(char (&destino)[N], const std::string& texto) {
  const size_t n = std::min(texto.size(), N - 1);
  std::memcpy(destino, texto.data(), n);
  destino[n] = 0;
}

}  // namespace

void AplicarDiasHoras(const TDiasHorasImportados& dias) {
  model::DosMarcos = dias.dosMarcos;
  for (int d = 0; d < 7; ++d)
    if (dias.nombresDias[d]) CopiarTexto(shell::NombresDias[d], *dias.nombresDias[d]);
  model::NumHoras = dias.numHoras;
  for (int m = 0; m < 2; ++m)
    for (size_t h = 0; h < dias.franjas[m].size(); ++h) {
      const TDiasHorasImportados::Franja& f = dias.franjas[m][h];
      model::TFranjaMarco& destino = model::FranjasMarco[m][2 * h];
      if (f.texto) CopiarTexto(destino.Texto, *f.texto);
      if (f.inicio) CopiarCorto(destino.Inicio, *f.inicio);
      if (f.duracion) CopiarCorto(destino.Duracion, *f.duracion);
    }
  // The hours up to the last imported start are the table's own: only
  // hours after them are filled in when the views are fitted to the
  // imported shape.
  int importadas = 0;
  for (const auto& marco : dias.franjas)
    for (size_t h = 0; h < marco.size(); ++h)
      if (marco[h].inicio) importadas = std::max(importadas, static_cast<int>(h) + 1);
  if (importadas > 0) shell::HorasFranjas = importadas;
}

void ImportarNombresRecursos(platform::DbfDatabase& origen, platform::DbfDatabase& destino) {
  EscribirTablasTrabajo(destino, PlanNombresRecursos(origen));
}

void ReiniciarModeloImportacion() {
  database::HayErrores = 0;
  model::VaciarDocumento(1);
  model::MediasHoras = 0;
  shell::HorarioCargado = 1;
  model::HaySolucion = 0;
  model::SolucionModificada = 0;
  shell::SesionesActualizadas = 0;
  shell::ArchivoModificado = 0;
  model::PrepararDatosActivo = 1;
}

namespace {

// Refuses a line of ASIGT whose group or teacher the tables of the plan
// (GRUPOST, PROFT) lack: the data-entry frame finds them by abbreviation,
// and such a line was taken without a word, of no group or teacher. A
// line without either, or a plan without that table, is not asked.
void ComprobarRecursosLineas(const platform::DbfDatabase& origen, const std::vector<TTablaTrabajo>& plan) {
  auto tablaDelPlan = [&](const char* nombre) {
    const auto t = std::find_if(plan.begin(), plan.end(), [&](const TTablaTrabajo& x) { return x.nombre == nombre; });
    return t == plan.end() ? nullptr : &*t;
  };
  const TTablaTrabajo* lineas = tablaDelPlan("asig.dbf");
  if (!lineas) return;
  struct Recurso {
    const char* campo;       // of the line
    const char* campoAsigt;  // of ASIGT, for the message
    const char* tabla;       // of the plan
    const char* tablaOrigen;
  };
  for (const Recurso r : {Recurso{"GRUP", "CGRUP", "grup.DBF", kGRUPOST}, Recurso{"PROF", "CPROF", "prof.dbf", kPROFT}}) {
    const TTablaTrabajo* tabla = tablaDelPlan(r.tabla);
    if (!tabla) continue;
    std::set<std::string> abreviaturas;
    for (const TFilaTrabajo& f : tabla->filas) abreviaturas.insert(Recortado(f.Valor("ABREV")));
    for (size_t n = 0; n < lineas->filas.size(); ++n) {
      const std::string valor = Recortado(lineas->filas[n].Valor(r.campo));
      if (!valor.empty() && !abreviaturas.count(valor))
        RechazarNoEsta(origen, kASIGT, static_cast<int>(n) + 1, r.campoAsigt, valor, r.tablaOrigen);
    }
  }
}

}  // namespace

void ImportarTablasIntercambio(platform::DbfDatabase& origen, platform::DbfDatabase& destino) {
  std::vector<TTablaTrabajo> plan = PlanNombresRecursos(origen);
  if (auto lineas = PlanLineasIntercambio(origen)) plan.push_back(std::move(*lineas));
  const std::optional<TDiasHorasImportados> dias = LeerDiasHoras(origen);
  // A text that a working field would cut refuses the import while the
  // model and the working tables are as they were.
  ComprobarTextosPlan(destino, plan);
  ComprobarRecursosLineas(origen, plan);

  ReiniciarModeloImportacion();
  platform::ui().setStatusText(0, shell::TraducirTexto("SImportando", "Importando"));
  platform::ui().setBusyCursor(true);
  struct Restaurar {
    ~Restaurar() { platform::ui().setBusyCursor(false); }
  } restaurar;
  EscribirTablasTrabajo(destino, plan);
  if (dias) {
    AplicarDiasHoras(*dias);
    if (dias->dosMarcos)
      platform::ui().messageBox(
          shell::TextoDeMensaje("SDosMarcos",
                                "Sus datos importados pertenecen a 2 marcos horarios distintos. Indique para "
                                "cada Grupo el marco al que pertenece."),
          shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
  }
}

}  // namespace interchange
