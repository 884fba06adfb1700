/*
 * Starts a generation run without its widgets. PrepararEntrada resets the run globals and seeds
 * the search. PrepararRegeneracion checks that a solution and subject lines exist, may clear the
 * free texts, and rebuilds the sessions with automatic reorganisation switched off. A
 * TDesplazadasGuardadas is built before that rebuild and keeps copies of the displaced rings. Its
 * Seguir runs only when the rebuild returns 1, and it points SesionesDesplazadas at the rebuilt
 * counterparts.
 */
#include "generation/core/run_start.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/data_check.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "shell/core/settings_file.h"
#include "shell/core/translation.h"

namespace generation {

// The default seed is the clock's tick count cut to 32 bits, so each entry seeds differently
// unless a test replaces this function.
std::function<uint32_t()> SemillaEntrada = [] {
  return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
};

void PrepararEntrada(const std::string& modo) {
  ReiniciarCachesProfesor();
  // An emptied SemillaEntrada gives the fixed seed 1 instead of calling an empty function.
  FijarSemilla(SemillaEntrada ? SemillaEntrada() : 1);
  ModoGeneracion = modo;
  UltimoIntentado = -1;
  model::HacerComprobaciones = modo == "PonerTodas" ? 1 : 0;
}

// The records of every unplaced ring SesionesDesplazadas lists, as the
// rebuild reads old rings: consecutive, the lowest pointing to the highest.
TDesplazadasGuardadas::TDesplazadasGuardadas() {
  using namespace model;
  std::vector<int> inicios;  // each ring once, whichever member is listed
  for (int d : SesionesDesplazadas) {
    // The loop skips entries out of range, records AccederSesion refuses, and rings already in a
    // cell (CeldaDeAnillo at or above 0).
    if (d < 0 || d > UltimaSesion || !AccederSesion(d) || CeldaDeAnillo(d) >= 0) continue;
    int inicio = d, miembros = 0;
    RecorrerAnillo(d, [&](int m) {
      inicio = std::min(inicio, m);
      ++miembros;
      return true;
    });
    // The ring must lie as one block whose lowest record's Siguiente names the last one. For
    // example, start 10 with Siguiente 12 gives n 3, and the ring is kept only if the walk met 3
    // members and 12 is within UltimaSesion.
    const int n = Sesiones[inicio].Siguiente - inicio + 1;
    if (n != miembros || inicio + n - 1 > UltimaSesion) continue;
    // Two listed members of one ring give the same start, and only the first of them copies it.
    if (std::find(inicios.begin(), inicios.end(), inicio) != inicios.end()) continue;
    inicios.push_back(inicio);
    anillos_.emplace_back(Sesiones + inicio, Sesiones + inicio + n);
    for (TSesion& x : anillos_.back()) x.MarcaTrabajo = 0;
  }
}

// After the rebuild: SesionesDesplazadas lists, for each old ring, an
// unplaced new ring of the same lines (the closest match first), each new
// ring once.
void TDesplazadasGuardadas::Seguir() const {
  using namespace model;
  // Every entry is cleared first, then filled from index 0 in the order the rings were saved, so
  // an old ring without a match leaves no gap.
  for (int& e : SesionesDesplazadas) e = -1;
  std::vector<int> tomados;
  int k = 0;
  for (const auto& viejo : anillos_) {
    std::vector<int> nuevos, posiciones;
    // Its own ring first (the same place among rings alike), then the closest.
    int r = 0;
    // The match kinds are tried in the order 3, 1, 2, and the first one that returns nonzero is
    // used.
    for (int tipo : {3, 1, 2}) {
      int n = static_cast<int>(viejo.size());
      if ((r = EmparejarAnillo(viejo.data(), nuevos, posiciones, tipo, n)) != 0) break;
    }
    // An old ring with no counterpart is dropped from the list.
    if (r == 0) continue;
    int alto = -1;
    for (int s : nuevos) {
      if (!AccederSesion(s) || s > UltimaSesion) continue;
      Sesiones[s].MarcaTrabajo = 1;  // no other old ring takes it
      tomados.push_back(s);
      // The entry listed is the highest-numbered matched record with a real line.
      if (Sesiones[s].Linea != SinValor && s > alto) alto = s;
    }
    // Rings beyond LongSesionesDesplazadas entries are dropped.
    if (alto >= 0 && k < LongSesionesDesplazadas) SesionesDesplazadas[k++] = alto;
  }
  // The marks are cleared only after every old ring is matched, so each new record is taken at
  // most once.
  for (int s : tomados) Sesiones[s].MarcaTrabajo = 0;
}

int PrepararRegeneracion() {
  using namespace model;
  // Regenerando is set before any check, so it stays 1 even after the early returns.
  Regenerando = 1;
  if (!HaySolucion) {
    shell::MostrarAtencion(shell::TextoDeMensaje("SNoHaySoluc", "No hay solución en memoria."));
    return 0;
  }
  if (NumLineasAsig <= 0) {
    platform::ui().messageBox(shell::TextoDeMensaje("SNoHayAsig", "No hay asignaturas para colocar."),
                              shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
    return 0;
  }
  if (ModoGeneracion == "PonerNoColocadas" || ModoGeneracion == "PonerTodas") {
    bool hayTextos = false;
    for (int i = 0; i < MaxTextosLibres && !hayTextos; ++i) hayTextos = TextosLibres[i].Celda != -1;
    if (hayTextos) {
      const int r = shell::PreguntarSiNoCancelar(
          shell::TextoDeMensaje("SHayTextosLibres", "Esta solución contiene textos libres. ¿Conservarlos?"));
      // A negative answer cancels the run. An answer of 0 empties every free-text slot, and its
      // Celda is set to -1, the value the check above treats as empty.
      if (r < 0) return 0;
      if (r == 0)
        for (int i = 0; i < MaxTextosLibres; ++i) {
          TextosLibres[i] = TTextoLibre{};
          TextosLibres[i].Celda = -1;
        }
    }
  }
  // This must be built before RegenerarSesiones, because it copies the records that the rebuild
  // replaces.
  const TDesplazadasGuardadas desplazados;
  const int reorganizar = shell::ReorganizacionAutomatica;
  // Reorganisation is off for the rebuild and is restored whatever the rebuild returns.
  shell::ReorganizacionAutomatica = 0;
  const int r = RegenerarSesiones();
  shell::ReorganizacionAutomatica = reorganizar;
  if (r == 1) desplazados.Seguir();
  return r == 1 ? 1 : 0;
}

}  // namespace generation
