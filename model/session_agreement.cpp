#include "model/session_agreement.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/ring_walk.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "platform/core/kept_memory.h"
#include "services/document_flags.h"

namespace model {

namespace {

// What a line's data give its sessions, worked out once per line.
struct TEsperado {
  TIndicesLinea indices{};
  int marco = 0;
  char edificio = 0;
  // Its members outside the connection: where they start in partes, and
  // how many there are.
  int primerMiembro = 0;
  int miembros = 0;
  // Its connected records: the grid's cells of the line, the time they
  // take, and the time its connected pattern pairs.
  int celdasRejilla = 0;
  int tiempoRejilla = 0;
  int tiempoConectado = 0;
  // What the session table holds of it.
  int conectadas = 0;
};

}  // namespace

bool SesionesAlDiaConLosDatos(bool anillosJuzgados, LineasEsperadas* calculadas) {
  // A rebuild writes its own version into the header.
  if (shell::VersionHorario < 'K') return false;
  if (!Sesiones || !LineasAsig || UltimaSesion < 0 || UltimaSesion >= MaxSesiones) return false;
  const int lineas = std::clamp(NumLineasAsig, 0, MaxLineasAsig);
  const int u = 2 - MediasHoras;

  // Kept from one call to the next while the document keeps its size
  // (platform::Kept): on the 10,000-line school the lines' table is about
  // half a megabyte, which freed would go back to the system and be
  // faulted in again at every call (twice per structure edit).
  thread_local platform::Kept<std::vector<TEsperado>> esperadoGuardado;
  thread_local platform::Kept<std::vector<int>> partesGuardadas;
  thread_local platform::Kept<std::vector<char>> vistoGuardado, anilloVistoGuardado;
  // The calls that worked the lines' table out, the last one's number.
  thread_local unsigned long long calculos = 0;
  std::vector<TEsperado>& esperado = *esperadoGuardado;
  // The parts of the session of each member outside the connections, the
  // lines' members one after the other (visto below: whether the session
  // table holds that member).
  std::vector<int>& partes = *partesGuardadas;
  const bool reusar = calculadas && calculadas->calculo_ != 0 && calculadas->calculo_ == calculos &&
                      calculadas->lineas_ == lineas && calculadas->unidad_ == u &&
                      esperado.size() == static_cast<size_t>(lineas);
  if (reusar) {
    // What the sessions hold of each line is counted afresh below.
    for (TEsperado& e : esperado) e.celdasRejilla = e.tiempoRejilla = e.conectadas = 0;
  } else {
    ++calculos;
    if (calculadas) *calculadas = LineasEsperadas{};
    esperado.assign(static_cast<size_t>(lineas), TEsperado{});
    partes.clear();
    ResolutorLineas resolutor;
    for (int l = 0; l < lineas; ++l) {
      const TLineaAsig& linea = LineasAsig[l];
      TEsperado& e = esperado[static_cast<size_t>(l)];
      e.primerMiembro = static_cast<int>(partes.size());
      if (linea.Id == SinValor) continue;
      e.indices = resolutor.Resolver(linea);
      const int g = e.indices.Grupo;
      e.marco = g >= 0 && g < MaxGrupos && IndiceValido(g) ? MarcoDeGrupo(Grupos[g], DosMarcos) : 0;
      e.edificio = EdificioDeLinea(linea, e.indices.Aula);
      uint8_t longSesi[LongPatronAux], patronCon[LongPatronAux];
      PatronesLinea(linea, longSesi, patronCon);
      // The lengths its connected pattern pairs go to the connection.
      uint8_t sinPareja[LongPatronAux];
      std::memcpy(sinPareja, longSesi, sizeof sinPareja);
      EmparejarSesiones(sinPareja, patronCon);
      for (int i = 0; i < LongPatronAux && longSesi[i] != 0; ++i)
        if (sinPareja[i] == '*') e.tiempoConectado += longSesi[i];
      std::memcpy(longSesi, sinPareja, sizeof longSesi);
      // As the session table lays them out: one record per unit of each
      // length left, each with its session's parts.
      for (int i = 0; i < 14; ++i) {
        const int largo = longSesi[i];
        if (largo == 0 || largo == '*') continue;
        for (int k = 0; k < (largo + u - 1) / u; ++k) partes.push_back(largo / u);
      }
      e.miembros = static_cast<int>(partes.size()) - e.primerMiembro;
    }
    if (calculadas) {
      calculadas->calculo_ = calculos;
      calculadas->lineas_ = lineas;
      calculadas->unidad_ = u;
    }
  }

  // The connections' grids: each cell that names a line names one whose
  // connection it is.
  for (int k = 0; k < MaxConexiones; ++k) {
    const TConexion& cx = Conexiones[k];
    if (!cx.Rejilla || cx.Filas <= 0 || cx.Columnas <= 0) continue;
    for (int c = 0; c < cx.Columnas; ++c)
      for (int f = 0; f < cx.Filas; ++f) {
        const TCeldaConexion* celda = AccederCeldaConexion(k, f, c);
        if (!celda || celda->Linea < 0 || celda->Linea >= MaxLineasAsig) continue;
        if (celda->Linea >= lineas || LineasAsig[celda->Linea].Id == SinValor ||
            ConexionDeLinea(LineasAsig[celda->Linea]) != k)
          return false;
        TEsperado& e = esperado[static_cast<size_t>(celda->Linea)];
        ++e.celdasRejilla;
        e.tiempoRejilla += celda->Longitud;
      }
  }

  // Whether the judge let every placed ring stand over what it reads now
  // (AnillosAdmitidosSinCambios: the reader entered each through it, or an
  // earlier test asked it of each), and need not be asked again: told when
  // the first placed ring is met (-1 until then).
  int juzgados = anillosJuzgados ? 1 : -1;
  std::vector<char>& visto = *vistoGuardado;
  visto.assign(partes.size(), 0);
  std::vector<char>& anilloVisto = *anilloVistoGuardado;
  anilloVisto.assign(static_cast<size_t>(UltimaSesion + 1), 0);
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Linea == SinValor) continue;  // a free record or a connection's empty cell
    if (x.Linea < 0 || x.Linea >= lineas || LineasAsig[x.Linea].Id == SinValor) return false;
    const TLineaAsig& linea = LineasAsig[x.Linea];
    TEsperado& e = esperado[static_cast<size_t>(x.Linea)];
    if (x.NombreAsig != e.indices.NombreAsig || x.Grupo != e.indices.Grupo || x.Profesor != e.indices.Profesor ||
        x.Aula != e.indices.Aula || x.FilaAsigProf != e.indices.FilaAsigProf || x.NAlum != linea.NALUM ||
        x.Tipo != linea.TIPO[0] || x.Edificio != e.edificio || x.Marco != e.marco)
      return false;
    if (x.NCon == SinValor && x.NConFlex == SinValor && x.NivelCon == SinValor) {
      if (x.Longitud != u || x.ColumnaConexion >= e.miembros) return false;
      const size_t m = static_cast<size_t>(e.primerMiembro + x.ColumnaConexion);
      if (visto[m] || (!x.Separada && x.NumPartes != partes[m])) return false;
      visto[m] = 1;
    } else {
      // The record's own connection's grid names at its cell the line whose
      // connected session it is, with its length.
      const int k = IndiceValido(x.NConFlex) ? x.NConFlex : x.NCon;
      const TCeldaConexion* celda =
          k >= 0 && k < MaxConexiones && x.FilaConexion < Conexiones[k].Filas && x.ColumnaConexion < Conexiones[k].Columnas
              ? AccederCeldaConexion(k, x.FilaConexion, x.ColumnaConexion)
              : nullptr;
      if (!celda || celda->Linea < 0 || celda->Linea >= lineas || celda->Longitud != x.Longitud) return false;
      const TLineaAsig& propia = LineasAsig[celda->Linea];
      TEsperado& ep = esperado[static_cast<size_t>(celda->Linea)];
      if (propia.Id == SinValor || x.NCon != propia.NCON || x.NConFlex != propia.NCONFLEX ||
          x.NivelCon != propia.NIVELCON || x.NombreAsig != ep.indices.NombreAsig || x.Grupo != ep.indices.Grupo ||
          x.Profesor != ep.indices.Profesor || celda->Linea != x.Linea)
        return false;
      ++ep.conectadas;
    }
    // An indeterminate teacher stays placed only with a teacher chosen or
    // reassigned.
    if (x.Celda >= 0 && x.Profesor == Variable && x.ProfesorElegido == SinValor &&
        !IndiceValido(x.ProfesorReasignado))
      return false;
    // Each placed ring once: in one piece where its anchor puts it, and let
    // stand there by the judge.
    if (x.Celda < 0 || anilloVisto[static_cast<size_t>(s)]) continue;
    const int ancla = BuscarPrimerMiembro(s);
    if (ancla < 0 || ancla > UltimaSesion || Sesiones[ancla].Celda < 0) return false;
    const TSesion& a = Sesiones[ancla];
    const int inicio = a.Celda - (a.DesplBloque + a.Ordinal) * u;
    bool junto = true;
    RecorrerAnillo(s, [&](int m) {
      if (m > UltimaSesion) return junto = false;
      anilloVisto[static_cast<size_t>(m)] = 1;
      const TSesion& y = Sesiones[m];
      if (LineaDeSesionValida(y.Linea) && y.Celda != inicio + (y.DesplBloque + y.Ordinal) * u) junto = false;
      return junto;
    });
    if (!junto) return false;
    if (juzgados < 0) juzgados = AnillosAdmitidosSinCambios() ? 1 : 0;
    if (!juzgados && !AnilloCabe(ancla, inicio)) return false;
  }

  for (int l = 0; l < lineas; ++l) {
    const TEsperado& e = esperado[static_cast<size_t>(l)];
    for (int m = e.primerMiembro; m < e.primerMiembro + e.miembros; ++m)
      if (!visto[static_cast<size_t>(m)]) return false;
    if (e.conectadas != e.celdasRejilla || e.tiempoRejilla != e.tiempoConectado) return false;
  }
  // The judge was asked of every placed ring, and let each stand.
  if (juzgados == 0) AnotarAnillosAdmitidos();
  return true;
}

}  // namespace model
