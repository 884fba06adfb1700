#include "interchange/core/exchange_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/core/error_table.h"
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

// Walks every row of a table of origen; nothing when the file is missing.
template <typename F>
bool RecorrerTabla(platform::DbfDatabase& origen, const char* tabla, F&& fila) {
  if (!origen.tableExists(tabla)) return false;
  LeerTabla(tabla, [&] {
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
  if (RecorrerTabla(origen, "AsigNomt", [&](platform::DbfCursor& c, int i) {
        TFilaTrabajo f;
        f.Poner("N", i + 1).Poner("ID", i).Poner("NOMBRE", c.text("NOMBRE")).Poner("ABREV", c.text("COD"));
        f.Poner("ABREV8", c.text("CODLARGO")).Poner("COLORFONDO", model::ObtenerColorConexion(i));
        f.Poner("COLORFUENT", 0).Poner("ESTILOFOND", 5).Poner("POND", 1);
        f.Poner("ACTIV", c.hasField("ESTAREA") && c.asBool("ESTAREA") ? 1 : 0);
        if (c.hasField("DENIVEL")) f.Poner("DENIVEL", c.text("DENIVEL"));
        if (c.hasField("DECURSO")) f.Poner("DECURSO", c.text("DECURSO"));
        nombres.filas.push_back(std::move(f));
      })) {
    ComprobarCapacidad(nombres.filas.size(), model::MaxNombresAsig, "ASIGNOMT");
    plan.push_back(std::move(nombres));
  }

  TTablaTrabajo grupos{"grup.DBF", {}};
  if (RecorrerTabla(origen, "GRUPOST", [&](platform::DbfCursor& c, int i) {
        TFilaTrabajo f;
        f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
        for (const char* campo : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) f.Poner(campo, c.text(campo));
        long long marco = 0;
        if (c.hasField("MARCO") && !c.text("MARCO").empty())
          marco = static_cast<long long>(NumeroDeCampo(c, "GRUPOST", i + 1, "MARCO"));
        f.Poner("BANDAH", marco);
        if (c.hasField("MAXALUM"))
          f.Poner("MAXALUM", static_cast<long long>(NumeroDeCampo(c, "GRUPOST", i + 1, "MAXALUM")));
        f.Poner("CUAD1", CuadroVacio()).Poner("CUAD2", CuadroVacio());
        if (c.hasField("DESCRIP")) f.Poner("DESCRIP", c.text("DESCRIP"));
        if (c.hasField("TUTOR")) f.Poner("TUTOR", c.text("TUTOR"));
        grupos.filas.push_back(std::move(f));
      })) {
    ComprobarCapacidad(grupos.filas.size(), model::MaxGrupos, "GRUPOST");
    plan.push_back(std::move(grupos));
  }

  TTablaTrabajo profes{"prof.dbf", {}};
  if (RecorrerTabla(origen, "proft", [&](platform::DbfCursor& c, int i) {
        TFilaTrabajo f;
        f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
        for (const char* campo : {"ABREV", "NOMBRE", "DEPART"}) f.Poner(campo, c.text(campo));
        f.Poner("MAXHDIA", 5).Poner("MINHDIA", 2);
        f.Poner("CUAD1", CuadroVacio()).Poner("CUAD2", CuadroVacio());
        profes.filas.push_back(std::move(f));
      })) {
    ComprobarCapacidad(profes.filas.size(), model::MaxProfesores, "PROFT");
    plan.push_back(std::move(profes));
  }

  TTablaTrabajo aulas{"aula.DBF", {}};
  if (RecorrerTabla(origen, "aulat", [&](platform::DbfCursor& c, int i) {
        TFilaTrabajo f;
        f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
        for (const char* campo : {"ABREV", "NOMBRE", "EDIFICIO"}) f.Poner(campo, c.text(campo));
        if (c.hasField("MAXALUM"))
          f.Poner("MAXALUM", static_cast<long long>(NumeroDeCampo(c, "AULAT", i + 1, "MAXALUM")));
        f.Poner("CUAD1", CuadroVacio()).Poner("CUAD2", CuadroVacio());
        aulas.filas.push_back(std::move(f));
      })) {
    ComprobarCapacidad(aulas.filas.size(), model::MaxAulas, "AULAT");
    plan.push_back(std::move(aulas));
  }
  return plan;
}

std::optional<TTablaTrabajo> PlanLineasIntercambio(platform::DbfDatabase& origen) {
  TTablaTrabajo lineas{"asig.dbf", {}};
  if (!RecorrerTabla(origen, "ASIGT", [&](platform::DbfCursor& c, int n) {
        TFilaTrabajo f;
        f.Poner("N", n + 1).Poner("ID", n);
        f.Poner("ASIG", c.text("CASIG")).Poner("PROF", c.text("CPROF"));
        f.Poner("GRUP", c.text("CGRUP")).Poner("AULA0", c.text("CAULA"));
        f.Poner("ACTIV", c.hasField("CTAREA") ? c.text("CTAREA") : std::string());
        f.Poner("NALUM", 0);
        const double horas = NumeroDeCampo(c, "ASIGT", n + 1, "HORAS");
        const double h = std::trunc(horas);
        const std::string sesi = h >= 1 ? c.text("SESIONES").substr(0, 14) : std::string("1");
        f.Poner("NHORAS", h >= 1 ? TextoNumero(h) : std::string("1")).Poner("SESI", sesi);
        const std::string ncon = c.hasField("NCONEX") ? c.text("NCONEX") : std::string();
        f.Poner("NCON", ncon);
        if (!ncon.empty()) f.Poner("SESICON", sesi);
        lineas.filas.push_back(std::move(f));
      }))
    return std::nullopt;
  ComprobarCapacidad(lineas.filas.size(), model::MaxLineasAsig, "ASIGT");
  return lineas;
}

std::optional<TDiasHorasImportados> LeerDiasHoras(platform::DbfDatabase& origen) {
  struct Fila {
    std::string dia, marco, hora, textoDia, textoHora, desde, minutos;
    bool tieneTextoHora;
  };
  std::vector<Fila> filas;
  if (!RecorrerTabla(origen, "DIASHORAST", [&](platform::DbfCursor& c, int) {
        const bool th = c.hasField("TEXTOHOR");
        filas.push_back({c.text("DIA"), c.text("MARCO"), c.text("HORA"), c.text("TEXTODIA"),
                         th ? c.text("TEXTOHOR") : std::string(), c.text("HORADESDE"), c.text("MINUTOS"), th});
      }))
    return std::nullopt;

  TDiasHorasImportados r;
  for (const Fila& f : filas)
    if (f.marco == "1") r.dosMarcos = 1;
  for (const Fila& f : filas) {
    const auto d = EnteroDeTexto(f.dia);
    if (d && *d >= 1 && *d <= 7 && !f.textoDia.empty()) r.nombresDias[*d - 1] = f.textoDia;
  }
  for (const Fila& f : filas)
    if (f.dia == "1" && f.marco == "0") ++r.numHoras;
  // The slot tables hold 20 hours a frame: more would be written outside
  // the model.
  if (r.numHoras > model::FranjasPorMarco / 2)
    throw TImportacionRechazada(shell::FormatearTexto(
        shell::TraducirTexto("SImportarHoras", "La tabla DIASHORAST define %d horas por día; el máximo es %d."),
        "La tabla DIASHORAST define %d horas por día; el máximo es %d.",
        {static_cast<long long>(r.numHoras), static_cast<long long>(model::FranjasPorMarco / 2)}));
  for (int m = 0; m < 2; ++m) {
    r.franjas[m].resize(r.numHoras);
    const char* marco = m == 0 ? "0" : "1";
    for (const Fila& f : filas) {
      const auto h = EnteroDeTexto(f.hora);
      if (!h || *h < 1 || *h > r.numHoras || f.marco != marco) continue;
      TDiasHorasImportados::Franja& franja = r.franjas[m][*h - 1];
      if (f.tieneTextoHora && !f.textoHora.empty()) franja.texto = f.textoHora;
      if (!f.desde.empty()) franja.inicio = f.desde;
      if (!f.minutos.empty()) franja.duracion = f.minutos;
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

void ImportarTablasIntercambio(platform::DbfDatabase& origen, platform::DbfDatabase& destino) {
  std::vector<TTablaTrabajo> plan = PlanNombresRecursos(origen);
  if (auto lineas = PlanLineasIntercambio(origen)) plan.push_back(std::move(*lineas));
  const std::optional<TDiasHorasImportados> dias = LeerDiasHoras(origen);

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
