// Table lifecycle, accessors, effective entities and rings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "model/tables.h"
#include "model/time_grid.h"
#include "support/small_schools.h"

using namespace model;

namespace {

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetModel(); }
};

bool TodoPuntos(const char* cuadro) {
  for (int i = 0; i < CeldasPorCapa; ++i)
    if (cuadro[i] != '.') return false;
  return true;
}

}  // namespace

TEST_F(TablesTest, CrearTablasSetsDefaultsAndReleaseFreesEverything) {
  LiberarTablas();
  EXPECT_EQ(nullptr, Sesiones);
  EXPECT_EQ(nullptr, Conexiones);
  // Changing the grid first shows that the defaults are set again.
  NumDias = 7;
  NumHoras = 10;
  Cortes[0] = 4;
  ASSERT_EQ(1, CrearTablas());
  EXPECT_EQ(5, NumDias);
  EXPECT_EQ(6, NumHoras);
  EXPECT_EQ(0, Cortes[0]);
  EXPECT_EQ(5, MaxHorasDia);
  EXPECT_EQ(2, MinHorasDia);
  EXPECT_EQ(SinValor, Profesores[999].Id);
  EXPECT_EQ(CeldaLibre, Aulas[999].Ocupacion[NumCapasAula * CeldasPorCapa - 1]);
  EXPECT_EQ(CeldaLibre, Grupos[0].Ocupacion[NumMarcos * CeldasPorCapa - 1]);
}

// A resource's occupancy reads as free cells before it is prepared; once
// prepared it is its own, and preparing more never clears what is placed.
TEST_F(TablesTest, OccupancyIsPreparedWhenWritten) {
  LiberarTablas();
  ASSERT_EQ(1, CrearTablas());
  EXPECT_EQ(CeldaLibre, Profesores[5].Ocupacion[NumMarcos * CeldasPorCapa - 1]);
  int* quinto = PrepararOcupacion(&Profesores[5]);
  EXPECT_EQ(quinto, Profesores[5].Ocupacion);
  quinto[7] = 3;
  EXPECT_EQ(CeldaLibre, Profesores[6].Ocupacion[7]);
  EXPECT_EQ(CeldaLibre, Profesores[4].Ocupacion[7]);
  EXPECT_NE(Profesores[4].Ocupacion, Profesores[5].Ocupacion);
  EXPECT_EQ(CeldaLibre, Grupos[5].Ocupacion[7]);  // each table on its own

  NumProfesores = 9;
  NumAulas = 2;
  PrepararOcupaciones();
  EXPECT_EQ(3, Profesores[5].Ocupacion[7]);
  EXPECT_EQ(quinto, PrepararOcupacion(&Profesores[5]));
  PrepararOcupacion(&Aulas[1])[9 * CeldasPorCapa] = 4;
  EXPECT_NE(Profesores[8].Ocupacion, Profesores[9].Ocupacion);

  VaciarSolucion(1);
  EXPECT_EQ(CeldaLibre, quinto[7]);
  EXPECT_EQ(CeldaLibre, Aulas[1].Ocupacion[9 * CeldasPorCapa]);
  TRecurso fuera{};
  EXPECT_EQ(nullptr, PrepararOcupacion(&fuera));
  EXPECT_EQ(nullptr, PrepararOcupacion(nullptr));
}

TEST_F(TablesTest, VaciarDatosEmptiesDataAndKeepsAllocations) {
  testsupport::BuildFeaturesSchool();
  NumAsigDepart = 3;
  AsigDeparts[0].Id = 0;
  MarcoEnUso[0] = MarcoEnUso[1] = 1;
  std::strcpy(ComentarioDatos, "datos");
  Comentarios[5].Entidad = 5;
  Conexiones[1].Miembros = new int[3]{0, 1, -1};
  Conexiones[1].Rejilla = new TCeldaConexion[4]();
  Conexiones[1].Filas = 1;
  Conexiones[1].Columnas = 2;
  ConexionesCopia[1].Rejilla = new TCeldaConexion[4]();
  PaletaColores[0] = 0;
  int* ocupacion = PrepararOcupacion(&Profesores[0]);
  ocupacion[3] = 7;

  VaciarDatos();

  EXPECT_EQ(0, NumNombresAsig);
  EXPECT_EQ(0, NumLineasAsig);
  EXPECT_EQ(0, NumGrupos);
  EXPECT_EQ(0, NumProfesores);
  EXPECT_EQ(0, NumAulas);
  EXPECT_EQ(0, NumAsigProf);
  EXPECT_EQ(0, NumAsigDepart);  // left stale before: the rows behind it are cleared
  EXPECT_EQ(0, NumTextosLibres);
  EXPECT_EQ(0, MarcoEnUso[0] + MarcoEnUso[1]);

  EXPECT_EQ(SinValor, NombresAsig[0].Id);
  EXPECT_EQ(0, NombresAsig[0].ABREV[0]);
  EXPECT_EQ(SinValor, Profesores[0].Id);
  EXPECT_EQ(ocupacion, Profesores[0].Ocupacion);
  EXPECT_EQ(CeldaLibre, ocupacion[3]);
  EXPECT_TRUE(TodoPuntos(Grupos[1].Cuadro));
  EXPECT_EQ(SinValor, AsigProfs[0].IndPR[9]);
  EXPECT_EQ(SinValor, AsigDeparts[0].Id);
  EXPECT_EQ(SinValor, AsigDeparts[0].IndNombreAsig);

  const TLineaAsig& l = LineasAsig[0];
  EXPECT_EQ(SinValor, l.Id);
  EXPECT_EQ(0, l.ASIG[0]);
  for (int indice : {l.IndNombreAsig, l.IndGrupo, l.IndProfesor, l.IndAula, l.IndActividad})
    EXPECT_EQ(SinValor, indice);
  EXPECT_EQ(SinValor, l.NCON);
  EXPECT_EQ(SinValor, l.NCONFLEX);
  EXPECT_EQ(SinValor, l.NIVELCON);
  EXPECT_TRUE(TodoPuntos(l.Cuadro));

  EXPECT_EQ(0, ComentarioDatos[0]);
  EXPECT_EQ(SinValor, Comentarios[5].Entidad);
  EXPECT_EQ(nullptr, Conexiones[1].Miembros);
  EXPECT_EQ(nullptr, Conexiones[1].Rejilla);
  EXPECT_EQ(nullptr, ConexionesCopia[1].Rejilla);
  EXPECT_EQ(0, Conexiones[1].Filas);
  EXPECT_EQ(5, Conexiones[1].ESTILOFOND);
  EXPECT_EQ(0, Conexiones[1].COLORFUENT);
  EXPECT_EQ(0xFF2020, PaletaColores[0]);
  for (int n : {0, 1, 22, 23, 999}) EXPECT_EQ(ObtenerColorConexion(n), Conexiones[n].COLORFONDO) << n;
  EXPECT_EQ(ObtenerColorConexion(0), ObtenerColorConexion(23));
  EXPECT_EQ(0xFF80FF, ObtenerColorConexion(22));
}

TEST_F(TablesTest, VaciarSolucionResetsSessionsAndKeepsOrFreesTexts) {
  for (int conTextos : {0, 1}) {
    SCOPED_TRACE(conTextos);
    testsupport::ResetModel();
    TSesion& s = Sesiones[MaxSesiones - 1];
    s.Linea = 3;
    s.Celda = 5;
    s.Siguiente = 8;
    s.Estado = SesFija;
    s.NumPartes = 4;
    UltimaSesion = 40;
    PrepararOcupacion(&Aulas[2])[9 * CeldasPorCapa + 4] = 12;
    PrepararOcupacion(&Grupos[3])[CeldasPorCapa + 1] = 12;
    AsigProfs[0].Usos[9] = 2;
    TextosLibres[7].Celda = 4;
    TextosLibres[7].Profesor = 1;
    std::strcpy(TextosLibres[7].TEXTO[0], "Guardia");
    SesionEditada = TextoEditado = SesionActual = TextoActual = 3;
    SesionCopiada = 9;
    HaySolucion = SolucionModificada = 1;

    VaciarSolucion(conTextos);

    EXPECT_EQ(SinValor, s.Linea);
    for (int v : {s.NombreAsig, s.Grupo, s.Profesor, s.ProfesorElegido, s.ProfesorGuardado, s.Aula, s.AulaElegida,
                  s.AulaGuardada, s.GrupoReasignado, s.ProfesorReasignado, s.AulaReasignada})
      EXPECT_EQ(SinValor, v);
    EXPECT_EQ(SinValor, s.NCon);
    EXPECT_EQ(SinValor, s.NConFlex);
    EXPECT_EQ(SinValor, s.NivelCon);
    EXPECT_EQ(SinValor, s.IdMultihora);
    EXPECT_EQ(255, s.FilaConexion);
    EXPECT_EQ(255, s.ColumnaConexion);
    EXPECT_EQ(1, s.NumPartes);
    EXPECT_EQ(0, s.Celda);  // zero-filled, as the reset defines it
    EXPECT_EQ(0, s.Siguiente);
    EXPECT_EQ(0, s.Estado);
    EXPECT_EQ(0, UltimaSesion);
    EXPECT_EQ(CeldaLibre, Aulas[2].Ocupacion[9 * CeldasPorCapa + 4]);
    EXPECT_EQ(CeldaLibre, Grupos[3].Ocupacion[CeldasPorCapa + 1]);
    EXPECT_EQ(0, AsigProfs[0].Usos[9]);
    EXPECT_EQ(-1, SesionEditada);
    EXPECT_EQ(-1, TextoEditado);
    EXPECT_EQ(-1, SesionActual);
    EXPECT_EQ(-1, TextoActual);
    EXPECT_EQ(9, SesionCopiada);
    EXPECT_EQ(1, HaySolucion);
    EXPECT_EQ(1, SolucionModificada);
    if (conTextos) {
      EXPECT_EQ(-1, TextosLibres[7].Celda);
      EXPECT_EQ(SinValor, TextosLibres[7].Profesor);
      EXPECT_EQ(SinValor, TextosLibres[7].Aula);
      EXPECT_EQ(0, TextosLibres[7].TEXTO[0][0]);
    } else {
      EXPECT_EQ(4, TextosLibres[7].Celda);
      EXPECT_STREQ("Guardia", TextosLibres[7].TEXTO[0]);
    }
  }
}

// Replacing a document empties data and solution alike, with or without the
// free texts, and leaves every occupancy cell free.
TEST_F(TablesTest, VaciarDocumentoEmptiesDataAndSolution) {
  for (int conTextos : {0, 1}) {
    SCOPED_TRACE(conTextos);
    testsupport::BuildFeaturesSchool();
    Sesiones[4].Linea = 1;
    UltimaSesion = 4;
    PrepararOcupacion(&Profesores[0])[3] = 4;
    PrepararOcupacion(&Aulas[999])[NumCapasAula * CeldasPorCapa - 1] = 4;
    TextosLibres[2].Celda = 6;

    VaciarDocumento(conTextos);

    EXPECT_EQ(0, NumLineasAsig + NumProfesores + NumGrupos + NumAulas + NumNombresAsig);
    EXPECT_EQ(SinValor, LineasAsig[0].Id);
    EXPECT_EQ(SinValor, Profesores[0].Id);
    EXPECT_EQ(SinValor, Sesiones[4].Linea);
    EXPECT_EQ(0, UltimaSesion);
    EXPECT_EQ(CeldaLibre, Profesores[0].Ocupacion[3]);
    EXPECT_EQ(CeldaLibre, Aulas[999].Ocupacion[NumCapasAula * CeldasPorCapa - 1]);
    EXPECT_EQ(conTextos ? -1 : 6, TextosLibres[2].Celda);
  }
}

// Emptying gives a record written anywhere in a table (first, middle, last)
// the bytes of a record never written, whether the table's count covers it
// or not, emptying after emptying; the spare sessions after the capacity
// keep what they hold.
TEST_F(TablesTest, EmptiedRecordsMatchRecordsNeverWritten) {
  struct Caso {
    const char* nombre;
    char* (*base)();
    size_t tamano;
    int registros;
    void (*contar)(int);
    void (*vaciar)();
    bool recurso = false;
  };
  auto datos = [] { VaciarDatos(); };
  const Caso casos[] = {
      {"nombres", [] { return reinterpret_cast<char*>(NombresAsig); }, sizeof(TNombreAsig),
       MaxNombresAsig + RegistrosDeReserva, [](int n) { NumNombresAsig = n; }, datos},
      {"lineas", [] { return reinterpret_cast<char*>(LineasAsig); }, sizeof(TLineaAsig),
       MaxLineasAsig + RegistrosDeReserva, [](int n) { NumLineasAsig = n; }, datos},
      {"grupos", [] { return reinterpret_cast<char*>(Grupos); }, sizeof(TRecurso), MaxGrupos,
       [](int n) { NumGrupos = n; }, datos, true},
      {"profesores", [] { return reinterpret_cast<char*>(Profesores); }, sizeof(TRecurso), MaxProfesores,
       [](int n) { NumProfesores = n; }, datos, true},
      {"aulas", [] { return reinterpret_cast<char*>(Aulas); }, sizeof(TRecurso), MaxAulas,
       [](int n) { NumAulas = n; }, datos, true},
      {"asigprof", [] { return reinterpret_cast<char*>(AsigProfs); }, sizeof(TAsigProf),
       MaxAsigProf + RegistrosDeReserva, [](int n) { NumAsigProf = n; }, datos},
      {"asigdepart", [] { return reinterpret_cast<char*>(AsigDeparts); }, sizeof(TAsigDepart),
       MaxAsigDepart + RegistrosDeReserva, [](int n) { NumAsigDepart = n; }, datos},
      {"comentarios", [] { return reinterpret_cast<char*>(Comentarios); }, sizeof(TComentario), MaxComentarios + 2,
       [](int n) { NumGrupos = n; }, datos},
      {"sesiones", [] { return reinterpret_cast<char*>(Sesiones); }, sizeof(TSesion), MaxSesiones,
       [](int n) { UltimaSesion = std::max(n - 1, 0); }, [] { VaciarSolucion(0); }},
      {"textos", [] { return reinterpret_cast<char*>(TextosLibres); }, sizeof(TTextoLibre), MaxTextosLibres,
       [](int n) { NumTextosLibres = n; }, [] { VaciarSolucion(1); }},
  };
  // A resource's own occupancy slice stays with it: the pointer is left out.
  auto bytes = [](const Caso& c, int i) {
    std::vector<char> b(c.base() + i * c.tamano, c.base() + (i + 1) * c.tamano);
    if (c.recurso) std::memset(b.data() + offsetof(TRecurso, Ocupacion), 0, sizeof(int*));
    return b;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::vector<char> libre = bytes(c, c.registros - 2);
    const int escritos[] = {0, 1, c.registros / 2, c.registros - 1};
    // Counted: none, the first two (the others were written past the count),
    // all of them, none again.
    for (int contados : {0, 2, c.registros, 0}) {
      for (int i : escritos) std::memset(c.base() + i * c.tamano, 0x5A, c.tamano);
      c.contar(contados);
      c.vaciar();
      for (int i : escritos) EXPECT_EQ(libre, bytes(c, i)) << contados << " counted, record " << i;
    }
  }
  Sesiones[MaxSesiones].Linea = 7;
  Sesiones[MaxSesiones + RegistrosDeReserva - 1].Celda = 9;
  VaciarSolucion(0);
  EXPECT_EQ(7, Sesiones[MaxSesiones].Linea);
  EXPECT_EQ(9, Sesiones[MaxSesiones + RegistrosDeReserva - 1].Celda);
  EXPECT_EQ(SinValor, Sesiones[MaxSesiones - 1].Linea);
}

// Emptying after a small document costs what it used, not the tables'
// capacity: the pages after its counted records that were only read (the
// loops over a table's capacity read them all) are left as they are, and a
// record written far past the counts costs its own page alone, which then
// reads free again. Rooms prepared past the counted ones give their
// occupancy back, so later emptyings do not clear it again.
TEST_F(TablesTest, EmptyingCostsWhatTheDocumentUsed) {
  if (access("/proc/self/pagemap", R_OK) != 0) GTEST_SKIP() << "without a page map every page is dropped";
  struct Caso {
    const char* nombre;
    int registros;
    bool (*libre)(int);
    void (*escribir)(int);
  };
  const Caso casos[] = {
      {"nombres", MaxNombresAsig, [](int i) { return NombresAsig[i].Id == SinValor; },
       [](int i) { NombresAsig[i].Id = 1; }},
      {"lineas", MaxLineasAsig, [](int i) { return LineasAsig[i].Id == SinValor; },
       [](int i) { LineasAsig[i].Id = 1; }},
      {"sesiones", MaxSesiones, [](int i) { return Sesiones[i].Linea == SinValor; },
       [](int i) { Sesiones[i].Linea = 1; }},
      {"grupos", MaxGrupos, [](int i) { return Grupos[i].Id == SinValor; }, [](int i) { Grupos[i].Id = 1; }},
      {"profesores", MaxProfesores, [](int i) { return Profesores[i].Id == SinValor; },
       [](int i) { Profesores[i].Id = 1; }},
      {"aulas", MaxAulas, [](int i) { return Aulas[i].Id == SinValor; }, [](int i) { Aulas[i].Id = 1; }},
      {"asigprof", MaxAsigProf, [](int i) { return AsigProfs[i].Id == SinValor; },
       [](int i) { AsigProfs[i].Id = 1; }},
      {"asigdepart", MaxAsigDepart, [](int i) { return AsigDeparts[i].Id == SinValor; },
       [](int i) { AsigDeparts[i].Id = 1; }},
      {"textos", MaxTextosLibres, [](int i) { return TextosLibres[i].Celda == -1; },
       [](int i) { TextosLibres[i].Celda = 1; }},
      {"comentarios", MaxComentarios, [](int i) { return Comentarios[i].Entidad == SinValor; },
       [](int i) { Comentarios[i].Entidad = 1; }},
  };
  auto documentoPequeno = [] {
    testsupport::BuildFeaturesSchool();
    for (int s = 0; s < 4; ++s) Sesiones[s].Linea = s % NumLineasAsig;
    UltimaSesion = 3;
    TextosLibres[0].Celda = 2;
    NumTextosLibres = 1;
  };
  documentoPequeno();
  VaciarDocumento(1);  // what earlier tests wrote anywhere is dropped here
  documentoPequeno();
  int libres = 0;
  for (const Caso& c : casos)
    for (int i = 0; i < c.registros; ++i) libres += c.libre(i) ? 1 : 0;
  EXPECT_GT(libres, 0);
  size_t antes = PaginasDevueltas();
  VaciarDocumento(1);
  EXPECT_EQ(0u, PaginasDevueltas() - antes) << "pages only read were dropped";

  documentoPequeno();
  for (const Caso& c : casos) c.escribir(c.registros * 3 / 4);
  antes = PaginasDevueltas();
  VaciarDocumento(1);
  EXPECT_EQ(std::size(casos), PaginasDevueltas() - antes) << "one page a table";
  for (const Caso& c : casos) EXPECT_TRUE(c.libre(c.registros * 3 / 4)) << c.nombre;

  documentoPequeno();
  ASSERT_LT(NumAulas, 500);
  PrepararOcupacion(&Aulas[999])[5] = 4;
  VaciarDocumento(1);
  EXPECT_EQ(CeldaLibre, Aulas[999].Ocupacion[5]);
  EXPECT_EQ(Aulas[500].Ocupacion, Aulas[999].Ocupacion) << "the room past the counted ones keeps its occupancy";
  EXPECT_EQ(CeldaLibre, PrepararOcupacion(&Aulas[999])[5]);
}

// Emptying the open document's solution drops no page of the most session
// records it has held, which a rebuild making as many again writes into
// (the half-hour switch doubles the records and its way back halves them:
// each switch on faulted in again the pages the emptying before it had
// dropped); a document taking its place drops them.
TEST_F(TablesTest, EmptyingTheSolutionKeepsThePagesOfTheMostSessionsTheDocumentHeld) {
  if (access("/proc/self/pagemap", R_OK) != 0) GTEST_SKIP() << "without a page map every page is dropped";
  auto llenar = [](int n) {
    for (int s = 0; s < n; ++s) Sesiones[s].Linea = 0;
    UltimaSesion = n - 1;
  };
  VaciarDocumento(1);  // what earlier tests wrote is dropped here
  const size_t antes = PaginasDevueltas();
  for (int n : {2000, 1000, 2000, 1000}) {
    llenar(n);
    VaciarSolucion(0);
  }
  EXPECT_EQ(0u, PaginasDevueltas() - antes) << "pages of records the document held were dropped";
  for (int s = 0; s < 2000; ++s) ASSERT_EQ(SinValor, Sesiones[s].Linea) << s;
  VaciarDocumento(1);
  EXPECT_GE(PaginasDevueltas() - antes, 1999 * sizeof(TSesion) / static_cast<size_t>(sysconf(_SC_PAGESIZE)) - 1);
  for (int s = 0; s < 2000; ++s) ASSERT_EQ(SinValor, Sesiones[s].Linea) << s;
}

TEST_F(TablesTest, VaciarSolucionClearsDerivedLineData) {
  delete[] LineasAux;  // an earlier test may have prepared data
  LineasAux = nullptr;
  VaciarLineasAux();  // nothing to clear yet
  LineasAux = new TLineaAux[MaxLineasAsig + RegistrosDeReserva]();
  LineasAux[MaxLineasAsig - 1].NumSesi = 4;
  VaciarSolucion(0);
  EXPECT_EQ(0, LineasAux[MaxLineasAsig - 1].NumSesi);
  EXPECT_EQ(LineasAux + 3, AccederLineaAux(3));
  EXPECT_EQ(nullptr, AccederLineaAux(MaxLineasAsig));
  delete[] LineasAux;
  LineasAux = nullptr;
  EXPECT_EQ(nullptr, AccederLineaAux(0));
}

TEST_F(TablesTest, AccessorsRefuseIndicesOutsideCapacity) {
  struct Caso {
    const char* nombre;
    const void* (*acceder)(int);
    const void* base;
    size_t tamano;
    int capacidad;
  };
  const Caso casos[] = {
      {"linea", [](int i) -> const void* { return AccederLineaAsig(i); }, LineasAsig, sizeof(TLineaAsig),
       MaxLineasAsig},
      {"sesion", [](int i) -> const void* { return AccederSesion(i); }, Sesiones, sizeof(TSesion), MaxSesiones},
      {"texto", [](int i) -> const void* { return AccederTextoLibre(i); }, TextosLibres, sizeof(TTextoLibre),
       MaxTextosLibres},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const char* base = static_cast<const char*>(c.base);
    EXPECT_EQ(base, c.acceder(0));
    EXPECT_EQ(base + (c.capacidad - 1) * c.tamano, c.acceder(c.capacidad - 1));
    EXPECT_EQ(nullptr, c.acceder(c.capacidad));  // the spare records are not reachable
    EXPECT_EQ(nullptr, c.acceder(SinValor));
    EXPECT_EQ(nullptr, c.acceder(-1));
  }
}

TEST_F(TablesTest, AccederCeldaConexionIncludesTheSummaryRow) {
  TConexion& c = Conexiones[4];
  c.Filas = 2;
  c.Columnas = 3;
  EXPECT_EQ(nullptr, AccederCeldaConexion(4, 0, 0));  // no grid yet
  c.Rejilla = new TCeldaConexion[(2 + 1) * 3]();
  EXPECT_EQ(c.Rejilla, AccederCeldaConexion(4, 0, 0));
  EXPECT_EQ(c.Rejilla + 1 * 3 + 2, AccederCeldaConexion(4, 1, 2));
  EXPECT_EQ(c.Rejilla + 2 * 3 + 1, AccederCeldaConexion(4, 2, 1));  // summary row
  EXPECT_EQ(nullptr, AccederCeldaConexion(4, 3, 0));
  EXPECT_EQ(nullptr, AccederCeldaConexion(4, 0, 3));
  EXPECT_EQ(nullptr, AccederCeldaConexion(4, -1, 0));
  EXPECT_EQ(nullptr, AccederCeldaConexion(4, 0, -1));
  EXPECT_EQ(nullptr, AccederCeldaConexion(MaxConexiones, 0, 0));
  EXPECT_EQ(nullptr, AccederCeldaConexion(-1, 0, 0));
  VaciarDatos();  // frees the grid
  EXPECT_EQ(nullptr, AccederCeldaConexion(4, 0, 0));
}

TEST_F(TablesTest, EffectiveEntitiesOfAMember) {
  TSesion s = Sesiones[0];  // a reset member: everything SinValor
  EXPECT_EQ(-1, ObtenerGrupoSesion(s));
  EXPECT_EQ(-1, ObtenerProfesorSesion(s));
  EXPECT_EQ(-1, ObtenerAulaSesion(s));
  s.Grupo = 2;
  s.Profesor = Variable;
  s.Aula = Variable;
  EXPECT_EQ(2, ObtenerGrupoSesion(s));
  EXPECT_EQ(-1, ObtenerProfesorSesion(s));  // indeterminate, nobody chosen
  EXPECT_EQ(-1, ObtenerAulaSesion(s));
  s.ProfesorElegido = 5;
  s.AulaElegida = 6;
  EXPECT_EQ(5, ObtenerProfesorSesion(s));
  EXPECT_EQ(6, ObtenerAulaSesion(s));
  s.GrupoReasignado = 7;
  s.ProfesorReasignado = 8;
  s.AulaReasignada = 9;
  EXPECT_EQ(7, ObtenerGrupoSesion(s));
  EXPECT_EQ(8, ObtenerProfesorSesion(s));
  EXPECT_EQ(9, ObtenerAulaSesion(s));
  // A chosen teacher counts only for an indeterminate one.
  TSesion t = Sesiones[0];
  t.Profesor = SinValor;
  t.ProfesorElegido = 5;
  EXPECT_EQ(-1, ObtenerProfesorSesion(t));
}

TEST_F(TablesTest, RingAnchorAndLastMember) {
  // A single member pointing to itself.
  Sesiones[10].Linea = 0;
  Sesiones[10].Siguiente = 10;
  EXPECT_EQ(10, BuscarPrimerMiembro(10));
  EXPECT_EQ(10, BuscarUltimoMiembro(10));

  // m0..m3 at 20..23 chained m0 -> m3 -> m2 -> m1 -> m0, offsets 0..3.
  for (int k = 0; k < 4; ++k) {
    Sesiones[20 + k].Linea = 1;
    Sesiones[20 + k].Ordinal = static_cast<int16_t>(k);
    Sesiones[20 + k].Siguiente = k == 0 ? 23 : 20 + k - 1;
  }
  EXPECT_EQ(20, BuscarPrimerMiembro(21));
  EXPECT_EQ(21, BuscarUltimoMiembro(20));

  // Placeholders never win; the only valid member is the one passed.
  Sesiones[20].Linea = SinValor;
  Sesiones[22].Linea = SinValor;
  Sesiones[23].Linea = SinValor;
  EXPECT_EQ(21, BuscarPrimerMiembro(21));
  EXPECT_EQ(21, BuscarUltimoMiembro(21));

  // Offsets of 1000 or more never win: the member passed is the answer.
  for (int k = 0; k < 4; ++k) {
    Sesiones[20 + k].Linea = 1;
    Sesiones[20 + k].DesplBloque = 1000;
  }
  EXPECT_EQ(22, BuscarPrimerMiembro(22));

  EXPECT_EQ(-1, BuscarPrimerMiembro(-1));
  EXPECT_EQ(-1, BuscarUltimoMiembro(-3));
}

TEST_F(TablesTest, BrokenRingEndsTheWalk) {
  // A chain leaving the table, and one that never comes back to its start.
  Sesiones[30].Linea = 0;
  Sesiones[30].Ordinal = 1;
  Sesiones[30].Siguiente = MaxSesiones + 7;
  EXPECT_EQ(30, BuscarPrimerMiembro(30));
  EXPECT_EQ(30, BuscarUltimoMiembro(30));
  Sesiones[31].Linea = 0;
  Sesiones[31].Ordinal = 2;
  Sesiones[31].Siguiente = 32;
  Sesiones[32].Linea = 0;
  Sesiones[32].Siguiente = 32;
  EXPECT_EQ(32, BuscarPrimerMiembro(31));
  EXPECT_EQ(32, BuscarUltimoMiembro(31));
}

// A document in the place of one that counted more teachers: the
// occupancy slices of those it does not count go back, and such a teacher
// reads the shared free cells again until it is prepared anew, with every
// cell free. Before, a large school's occupancy stayed prepared (and
// resident, and cleared at every emptying) until the document after.
TEST_F(TablesTest, ADocumentGivesBackTheOccupancyOfResourcesItDoesNotCount) {
  NumProfesores = 30;
  PrepararOcupaciones();
  int* grande = PrepararOcupacion(&Profesores[25]);
  grande[7] = 3;
  // A smaller document takes its place.
  VaciarDocumento(1);
  NumProfesores = 5;
  EXPECT_EQ(grande, Profesores[25].Ocupacion);
  AjustarMemoriaAlDocumento();
  EXPECT_EQ(detalle::OcupacionLibre, Profesores[25].Ocupacion);
  EXPECT_NE(detalle::OcupacionLibre, Profesores[4].Ocupacion);
  int* otra = PrepararOcupacion(&Profesores[25]);
  EXPECT_NE(detalle::OcupacionLibre, otra);
  EXPECT_TRUE(std::all_of(otra, otra + NumMarcos * CeldasPorCapa, [](int c) { return c == CeldaLibre; }));
}

// Freeing cells writes only the blocks that hold a taken cell, and leaves
// every cell free whatever the length and wherever the taken cells stand
// (the first or last cell of a block, a block cut short at the end).
TEST(OccupancyCellsTest, FreeingLeavesEveryCellFreeWhereverTheTakenOnesStand) {
  struct Caso {
    size_t n;
    std::vector<size_t> tomadas;
  };
  const std::vector<Caso> casos = {
      {0, {}},        {1, {}},         {1, {0}},          {255, {254}},        {256, {255}},
      {257, {256}},   {600, {0, 599}}, {2800, {511, 512}}, {2800, {2799}},      {2800, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.n << " cells, " << c.tomadas.size() << " taken");
    std::vector<int> celdas(c.n + 2, CeldaLibre);
    celdas.front() = celdas.back() = 7;  // outside the n cells: never written
    for (size_t t : c.tomadas) celdas[1 + t] = 3;
    EXPECT_EQ(CeldasLibres(celdas.data() + 1, c.n), c.tomadas.empty());
    LiberarCeldas(celdas.data() + 1, c.n);
    EXPECT_TRUE(CeldasLibres(celdas.data() + 1, c.n));
    EXPECT_TRUE(std::all_of(celdas.begin() + 1, celdas.end() - 1, [](int x) { return x == CeldaLibre; }));
    EXPECT_EQ(celdas.front(), 7);
    EXPECT_EQ(celdas.back(), 7);
  }
}
