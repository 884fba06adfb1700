#include "generation/engine/run_loops.h"

#include <cstdio>
#include <filesystem>

#include "generation/engine/generation_state.h"
#include "generation/engine/member_test.h"
#include "generation/engine/search_cells.h"
#include "generation/engine/search_conditions.h"
#include "generation/engine/teacher_retries.h"
#include "model/measures.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace generation {

using namespace model;
using celdas::Unidad;

void (*GuardarCopiaRespaldo)() = nullptr;
int SesionReanudacion = -1;
int UltimoIntentado = -1;
int PasadaRepaso = 0;
int ParadaUsuario = 0;
double HoraFallo = 0;
int Regenerando = 0;
int SesionesDesplazadas[LongSesionesDesplazadas];
int SesionEditadaGen = -1;
std::string ModoGeneracion;  // empty until the first entry

namespace {

// How many sessions record i counts for in the run's figures: the sessions
// as the user typed them, in hours as whole-hour mode holds them. In
// half-hour mode a typed session is split into half-hour members, of which
// the first of each hour (an even Ordinal) counts, so that the figures stay
// what whole-hour mode shows for the same data.
int SesionesDelRegistro(int i) {
  if (!LineaDeSesionValida(Sesiones[i].Linea)) return 0;
  return MediasHoras && Sesiones[i].Ordinal % 2 != 0 ? 0 : 1;
}

// Running sums over the session records (a Fenwick tree): a value changed or
// the sum of the first i values in a few steps, whatever the number of
// records.
class TSumasRegistros {
 public:
  // The values [0, n) from valores, in one pass.
  void Iniciar(const uint8_t* valores, int n) {
    n_ = n;
    for (int i = 1; i <= n; ++i) arbol_[i] = valores[i - 1];
    for (int i = 1; i <= n; ++i) {
      const int padre = i + (i & -i);
      if (padre <= n) arbol_[padre] += arbol_[i];
    }
  }
  void Sumar(int i, int d) {
    for (++i; i <= n_; i += i & -i) arbol_[i] += d;
  }
  // The sum of the values [0, i), i within [0, n].
  int Hasta(int i) const {
    int suma = 0;
    for (; i > 0; i -= i & -i) suma += arbol_[i];
    return suma;
  }

 private:
  int n_ = 0;
  int arbol_[MaxSesiones + 1] = {};
};

// The figures MostrarProgreso shows, kept by record: what each record counts
// for (SesionesDelRegistro), and the same again while it is unplaced. While
// a loop runs they are kept as sessions are placed and taken out: the
// placing primitives note every ring whose cells they write
// (model::LeerCeldasEscritas), and the members of the rings noted since the
// last ring are counted again when the figures are shown; a step that
// writes records itself names them (RecontarRegistros). So showing the
// figures at every ring costs a few steps per record written since the last
// one, on any school, instead of a walk over every record, and the search's
// many writes of the same rings cost a test each. Outside a loop they are
// counted afresh at each call.
struct TCuentasProgreso {
  int registros = 0;  // the records counted: UltimaSesion + 1 when counted
  uint8_t sesiones[MaxSesiones];
  uint8_t sinColocar[MaxSesiones];
  TSumasRegistros sumaSesiones, sumaSinColocar;
};
TCuentasProgreso Cuentas;
int LoopsConCuentas = 0;

void ContarRegistro(int i) {
  if (i < 0 || i >= Cuentas.registros) return;
  const int n = SesionesDelRegistro(i);
  const int libre = Sesiones[i].Celda == NoColocada ? n : 0;
  if (n != Cuentas.sesiones[i]) Cuentas.sumaSesiones.Sumar(i, n - Cuentas.sesiones[i]);
  if (libre != Cuentas.sinColocar[i]) Cuentas.sumaSinColocar.Sumar(i, libre - Cuentas.sinColocar[i]);
  Cuentas.sesiones[i] = static_cast<uint8_t>(n);
  Cuentas.sinColocar[i] = static_cast<uint8_t>(libre);
}

// Counts again every member of the ring walked from s.
void ContarAnillo(int s) {
  RecorrerAnillo(s, [](int m) {
    ContarRegistro(m);
    return true;
  });
}

void ContarRegistros() {
  LeerCeldasEscritas([](int) {});  // every record is counted here
  const int n = UltimaSesion + 1 < 0 ? 0 : (UltimaSesion + 1 > MaxSesiones ? MaxSesiones : UltimaSesion + 1);
  Cuentas.registros = n;
  for (int i = 0; i < n; ++i) {
    Cuentas.sesiones[i] = static_cast<uint8_t>(SesionesDelRegistro(i));
    Cuentas.sinColocar[i] = Sesiones[i].Celda == NoColocada ? Cuentas.sesiones[i] : 0;
  }
  Cuentas.sumaSesiones.Iniciar(Cuentas.sesiones, n);
  Cuentas.sumaSinColocar.Iniciar(Cuentas.sinColocar, n);
}

// While one lives (loops nest: a full run's review passes), the figures are
// kept as the primitives place and take out sessions.
class TCuentasEnCurso {
 public:
  TCuentasEnCurso() {
    if (LoopsConCuentas++ > 0) return;
    ContarRegistros();
    AnotarCeldasEscritas(true);
  }
  ~TCuentasEnCurso() {
    if (--LoopsConCuentas == 0) AnotarCeldasEscritas(false);
  }
  TCuentasEnCurso(const TCuentasEnCurso&) = delete;
  TCuentasEnCurso& operator=(const TCuentasEnCurso&) = delete;
};

TVistaGeneracion vistaSilenciosa;
TVistaGeneracion* vistaActual = &vistaSilenciosa;

void Repintar() { Control().RepintarCuadritos(); }

bool Colocada(int s) { return Sesiones[s].Celda != NoColocada; }

// Every valid member of the ring of s.
template <class F>
void ParaMiembros(int s, F&& f) {
  RecorrerAnillo(s, [&](int m) {
    if (LineaDeSesionValida(Sesiones[m].Linea)) f(Sesiones[m]);
    return true;
  });
}

void GuardarElecciones(int s) {
  ParaMiembros(s, [](TSesion& x) {
    x.AulaGuardada = x.AulaElegida;
    x.ProfesorGuardado = x.ProfesorElegido;
  });
}
void RestaurarElecciones(int s) {
  ParaMiembros(s, [](TSesion& x) {
    x.AulaElegida = x.AulaGuardada;
    x.ProfesorElegido = x.ProfesorGuardado;
  });
}

void Mensaje(const char* clave, const char* texto) { shell::MostrarAtencion(shell::TraducirTexto(clave, texto)); }

bool EnDesplazadas(int s) {
  for (int i = 0; i < 200; ++i)
    if (SesionesDesplazadas[i] == s) return true;
  return false;
}

// After a ring in a review pass: a failure is silent and stops nothing; a
// Parar ends the pass; lack of memory ends it and the run (Repasar).
// False when the loop must return.
bool SeguirEnRepaso() {
  if (MemoriaAgotada) return false;
  if (ParadaUsuario) {
    ParadaUsuario = 0;
    return false;
  }
  SesionEnCurso = SaltarAnillo(SesionReanudacion);
  EstadoGeneracion = GenEnMarcha;
  return true;
}

// After a ring, by the run-state word: stop (reporting the ring), skip, stop
// after an applied combination, or go on. The moving loops also move the
// resume point past a failed or skipped ring. False when the loop must return.
bool SeguirTrasAnillo(bool moverReanudacion) {
  switch (EstadoGeneracion) {
    case GenParar:
      AvisarFallo(UltimoIntentado);
      SesionEnCurso = SaltarAnillo(UltimoIntentado);
      if (moverReanudacion) SesionReanudacion = SesionEnCurso;
      return false;
    case GenSaltarSesion: {
      const bool enMedio = SesionEnCurso > 0;
      SesionEnCurso = SaltarAnillo(SesionEnCurso);
      if (enMedio) {
        if (moverReanudacion) SesionReanudacion = SesionEnCurso;
        EstadoGeneracion = GenEnMarcha;
      }
      return true;
    }
    case GenPararTrasCombinacion:
      SesionEnCurso = SaltarAnillo(UltimoIntentado);
      return false;
    default:
      SesionEnCurso = SaltarAnillo(SesionEnCurso);
      return true;
  }
}

enum class Recorrido { NoColocadas, Desplazadas };

// The common walk of the placing loops. Returns true when the walk reached
// the end of the table, false when it stopped.
bool RecorrerAnillos(Recorrido modo) {
  const TCuentasEnCurso cuentas;
  ModoColocar = 1;
  EstadoGeneracion = GenEnMarcha;
  MemoriaAgotada = 0;
  while (SesionEnCurso >= 0) {
    while (SesionEnCurso >= 0 && Sesiones[SesionEnCurso].Linea == SinValor) --SesionEnCurso;
    if (SesionEnCurso < 0) break;
    SesionReanudacion = SesionEnCurso;
    if (modo == Recorrido::Desplazadas) {
      if (Colocada(SesionEnCurso) && SesionEnCurso > 0) --SesionEnCurso;
      // A listed ring that stands placed again is not placed a second time.
      if (!EnDesplazadas(SesionEnCurso) || CeldaDeAnillo(SesionEnCurso) >= 0) {
        SesionEnCurso = SaltarAnillo(SesionEnCurso);
        continue;
      }
    } else if ((Sesiones[SesionEnCurso].Estado & SesFija) || Colocada(SesionEnCurso)) {
      SesionEnCurso = SaltarAnillo(SesionEnCurso);
      continue;
    }
    // A ring of the same lines and lengths as the one that just failed
    // would fail too.
    if (UltimoIntentado >= 0 && AnillosEquivalentes(UltimoIntentado, SesionEnCurso) == 1 &&
        !Colocada(UltimoIntentado)) {
      SesionEnCurso = SaltarAnillo(SesionEnCurso);
      continue;
    }
    UltimoIntentado = SesionEnCurso;
    MostrarProgreso(SesionEnCurso);
    ColocarAnillo(SesionEnCurso, -1);
    if (PasadaRepaso != 0 && modo == Recorrido::NoColocadas) {
      if (!SeguirEnRepaso()) return false;
      continue;
    }
    if (!SeguirTrasAnillo(false)) return false;
  }
  return true;
}

// Whether the placed member m breaks a condition at the dialog's levels.
bool IncumpleCondiciones(int m) {
  const TSesion& x = Sesiones[m];
  if (!LineaDeSesionValida(x.Linea) || x.Celda == NoColocada || (x.Estado & SesFija)) return false;
  if (ComprobarPreferencias(m, x.Celda, PreferenciasMax) == 2) return false;
  if (GenAvanzada) return true;
  if (ComprobarPonderacion(m, x.Celda, PonderacionMax) == 0) return true;
  if (ComprobarAlternancia(m, x.Celda, AlternanciaMin) < AlternanciaMin) return true;
  if (ComprobarContiguidad(m, x.Celda, 100) == 0) return true;
  if (ComprobarPreferencias(m, x.Celda, PreferenciasMax) == 0) return true;
  if (ComprobarMinimoSesiones(-1, m, x.Celda, MinSesionesProf) == 0) return true;
  return false;
}

enum class Movimiento { NoCondic, Marcadas };

// The common walk of the moving loops; true when it reached the end.
bool RecorrerMiembros(Movimiento modo) {
  const TCuentasEnCurso cuentas;
  ModoColocar = 0;
  EstadoGeneracion = GenEnMarcha;
  MemoriaAgotada = 0;
  while (SesionEnCurso >= 0) {
    while (SesionEnCurso >= 0 && Sesiones[SesionEnCurso].Linea == SinValor) --SesionEnCurso;
    if (SesionEnCurso < 0) break;
    SesionReanudacion = SesionEnCurso;
    const TSesion& x = Sesiones[SesionEnCurso];
    const bool elegida = modo == Movimiento::Marcadas ? Colocada(SesionEnCurso) && (x.Estado & SesMarcada)
                                                      : IncumpleCondiciones(SesionEnCurso);
    if (!elegida) {
      --SesionEnCurso;
      continue;
    }
    UltimoIntentado = SesionEnCurso;
    MostrarProgreso(SesionEnCurso);
    const int ancla = AnclaDeMiembro(SesionEnCurso);
    GuardarElecciones(SesionEnCurso);
    QuitarSesion(SesionEnCurso);
    Repintar();
    ColocarAnillo(SesionEnCurso, ancla);
    if (!Colocada(UltimoIntentado)) {
      RestaurarElecciones(UltimoIntentado);
      ColocarSesion(UltimoIntentado, ancla);
      Repintar();
    }
    if (modo == Movimiento::NoCondic && PasadaRepaso != 0) {
      if (!SeguirEnRepaso()) return false;
      continue;
    }
    if (!SeguirTrasAnillo(true)) return false;
  }
  return true;
}

}  // namespace

TVistaGeneracion& Vista() { return *vistaActual; }
TVistaGeneracion* InstalarVista(TVistaGeneracion* vista) {
  TVistaGeneracion* previa = vistaActual == &vistaSilenciosa ? nullptr : vistaActual;
  vistaActual = vista ? vista : &vistaSilenciosa;
  return previa;
}

void ReiniciarRun() {
  SesionReanudacion = -1;
  UltimoIntentado = -1;
  PasadaRepaso = 0;
  ParadaUsuario = 0;
  HoraFallo = 0;
  Regenerando = 0;
  for (int& s : SesionesDesplazadas) s = -1;
  SesionEditadaGen = -1;
  ModoGeneracion = "PonerTodas";
  MemoriaAgotada = 0;
}

int SaltarAnillo(int i) {
  if (i < 0) return i;
  while (i > 0 && Sesiones[i].Siguiente < i) --i;
  return i - 1;
}

int AnilloSuperior(int i) {
  if (i < 0) return i;
  while (i < UltimaSesion && i > 0 && Sesiones[i].Siguiente == i - 1) ++i;
  return i + 1;
}

int AnclaDeMiembro(int s) {
  const TSesion& x = Sesiones[s];
  if (x.Celda == NoColocada) return NoColocada;
  return x.Celda - (x.DesplBloque + x.Ordinal) * Unidad();
}

int ContarNoColocadas() {
  int n = 0;
  for (int i = 0; i <= UltimaSesion; ++i)
    if (LineaDeSesionValida(Sesiones[i].Linea) && Sesiones[i].Celda == NoColocada) ++n;
  return n;
}

void RecontarRegistros(int desde, int n) {
  if (LoopsConCuentas == 0) return;
  for (int i = desde < 0 ? 0 : desde; i < desde + n && i < Cuentas.registros; ++i) ContarRegistro(i);
}

void MostrarProgreso(int s) {
  TVistaGeneracion& v = Vista();
  if (LoopsConCuentas == 0 || Cuentas.registros != UltimaSesion + 1)
    ContarRegistros();
  else
    LeerCeldasEscritas(ContarAnillo);
  // The total counts the sessions themselves (the table's last index is one
  // short of it, the gaps of flexible connections are none, and half-hour
  // members count as the sessions they were typed as), so that it agrees
  // with the unplaced count, which counts the same way.
  const int registros = Cuentas.registros;
  auto hasta = [registros](int i) { return i < 0 ? 0 : (i > registros ? registros : i); };
  const int total = Cuentas.sumaSesiones.Hasta(registros);
  const int sinColocarTodas = Cuentas.sumaSinColocar.Hasta(registros);
  const int sinColocarEncima = sinColocarTodas - Cuentas.sumaSinColocar.Hasta(hasta(s + 1));
  // The records below s are still to be placed by a full run: each record,
  // or in half-hour mode the sessions it counts for.
  const int debajo = MediasHoras ? Cuentas.sumaSesiones.Hasta(hasta(s)) : hasta(s);
  v.MostrarEtiqueta(TEtiqueta::TotSes, std::to_string(total));
  v.MostrarEtiqueta(TEtiqueta::ActSes, std::to_string(s == SesionInterrumpida ? 1 : s + 1));
  v.MostrarEtiqueta(TEtiqueta::CombEncontradas, "0");
  const int sinColocar = ModoGeneracion == "PonerTodas" ? debajo + sinColocarEncima : sinColocarTodas;
  v.MostrarEtiqueta(TEtiqueta::SinColSes, std::to_string(sinColocar));
  std::string cabecera;
  if (PasadaRepaso == 1)
    cabecera = shell::TraducirTexto("SRepasando1", "*\n * *   R E P A S A N D O   1  * *\n");
  else if (PasadaRepaso == 2)
    cabecera = shell::TraducirTexto("SRepasando2", "*\n * *   R E P A S A N D O   2  * *\n");
  else if (Regenerando == 1)
    cabecera = shell::TraducirTexto("SRegenerando", "*\n * *   R E G E N E R A N D O   * *\n");
  else
    cabecera = shell::TraducirTexto("Sgenerando", "*\n * *     G E N E R A N D O     * *\n");
  v.MostrarEtiqueta(TEtiqueta::TextoGen, cabecera + "* " + DescribirSesionBreve(s) + "  *\n*");
}

void MostrarMemoria() {
  Vista().MostrarEtiqueta(TEtiqueta::MemDisp, std::to_string(static_cast<long long>(MemoriaUsada) * 100));
  platform::ui().processEvents();
}

void AvisarFallo(int s) {
  if (s < 0) return;
  platform::ui().playSound("nopuedo.wav");
  if (PasadaRepaso != 0) return;
  HoraFallo = Vista().HoraTotal();
  const std::string cabecera =
      ModoColocar ? shell::TraducirTexto("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ")
                  : shell::TraducirTexto("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ");
  Vista().MostrarEtiqueta(TEtiqueta::TextoGen, cabecera + " " + DescribirSesionBreve(s) + " *\n*");
  Vista().AspectoParado();
}

void FinGeneracion() {
  platform::ui().playSound("eureka.wav");
  platform::ui().playSound("eureka.wav");
  TVistaGeneracion& v = Vista();
  v.MostrarEtiqueta(TEtiqueta::ActSes, "0");
  v.MostrarEtiqueta(TEtiqueta::MemDisp, "1048576");
  int sinColocar = 0;
  for (int i = 0; i <= UltimaSesion; ++i) {
    TSesion& x = Sesiones[i];
    if (!LineaDeSesionValida(x.Linea) || x.Celda != NoColocada) continue;
    sinColocar += SesionesDelRegistro(i);
    if (x.Aula == Variable) x.AulaElegida = SinValor;
    if (x.Profesor == Variable) x.ProfesorElegido = SinValor;
  }
  v.MostrarEtiqueta(TEtiqueta::SinColSes, std::to_string(sinColocar));
  v.MostrarEtiqueta(TEtiqueta::TextoGen, " \n* * *   F I N   * * * ");
  HoraFallo = 0;
  HaySolucion = 1;
  SolucionModificada = 1;
  // The backup copy goes to another path than the document's, so it leaves
  // the document's name and modified flags as they are.
  if (GuardarCopiaRespaldo) GuardarCopiaRespaldo();
  v.AspectoFinal();
}

bool Repasar() {
  int sinColocar = ContarNoColocadas();
  if (sinColocar > UltimaSesion / 10) return true;
  TVistaGeneracion& v = Vista();
  v.InicioRepaso(sinColocar);
  v.AspectoEnMarcha();
  const std::string modo = ModoGeneracion;
  // Lack of memory in either pass ends the run as a failure: the ring is
  // reported as outside the passes, and there is no second pass, no end
  // and no backup copy.
  auto sinMemoria = [&] {
    if (!MemoriaAgotada) return false;
    PasadaRepaso = 0;
    ModoGeneracion = modo;
    AvisarFallo(UltimoIntentado);
    return true;
  };
  SesionEnCurso = UltimaSesion;
  PasadaRepaso = 1;
  BuclePonerNoColocadas();
  if (sinMemoria()) return false;
  PasadaRepaso = 0;
  v.AspectoEnMarcha();
  SesionEnCurso = UltimaSesion;
  PasadaRepaso = 2;
  ModoGeneracion = "MoverNoCondic";
  BucleMoverNoCondic();
  if (sinMemoria()) return false;
  PasadaRepaso = 0;
  ModoGeneracion = modo;
  return true;
}

void BuclePonerTodas() {
  if (!RecorrerAnillos(Recorrido::NoColocadas)) return;
  if (Repasar()) FinGeneracion();
}

void BuclePonerNoColocadas() {
  const bool completo = RecorrerAnillos(Recorrido::NoColocadas);
  if (completo && PasadaRepaso == 0) FinGeneracion();
}

void BuclePonerDesplazadas() {
  if (SesionesDesplazadas[0] == -1 || SesionesDesplazadas[0] == SesionEnCurso) return;
  if (RecorrerAnillos(Recorrido::Desplazadas)) FinGeneracion();
}

void PonerSesionEditada(int s) {
  const TCuentasEnCurso cuentas;
  ModoColocar = 1;
  if (s < 0 || s > UltimaSesion) {
    Mensaje("SNoSesEdit", "No hay sesión editada");
    Vista().Parar();
    return;
  }
  if (Colocada(s)) {
    for (int i = 0; i <= UltimaSesion; ++i)
      if (Sesiones[i].Linea == Sesiones[s].Linea && Sesiones[i].Celda == NoColocada) {
        s = i;
        break;
      }
    if (Colocada(s)) {
      Mensaje("SSesEditColoc", "La sesión editada ya está colocada");
      Vista().Parar();
      return;
    }
  }
  MostrarProgreso(s);
  ColocarAnillo(s, -1);
  if (EstadoGeneracion == GenParar) {
    ParadaUsuario = 1;
    AvisarFallo(s);
  } else {
    FinGeneracion();
  }
}

void MoverSesionEditada(int s) {
  const TCuentasEnCurso cuentas;
  ModoColocar = 0;
  if (s < 0 || s > UltimaSesion) {
    Mensaje("SNoSesEdit", "No hay sesión editada");
    Vista().Parar();
    return;
  }
  if (!Colocada(s)) {
    Mensaje("SSesEditnoColoc", "La sesión editada no está colocada");
    Vista().Parar();
    return;
  }
  MostrarProgreso(s);
  const int ancla = AnclaDeMiembro(s);
  GuardarElecciones(s);
  QuitarSesion(s);
  Repintar();
  ColocarAnillo(s, ancla);
  if (!Colocada(s)) {
    RestaurarElecciones(s);
    ColocarSesion(s, ancla);
    Repintar();
  }
  if (EstadoGeneracion == GenParar) {
    ParadaUsuario = 1;
    AvisarFallo(s);
  } else {
    FinGeneracion();
  }
}

void BucleMoverNoCondic() {
  if (RecorrerMiembros(Movimiento::NoCondic) && PasadaRepaso == 0) FinGeneracion();
}

void BucleMoverMarcadas() {
  if (RecorrerMiembros(Movimiento::Marcadas)) FinGeneracion();
}

}  // namespace generation
