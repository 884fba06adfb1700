// A long random sequence of what a user does in the frame on a small school:
// typing into the lines grid, renaming subjects and teachers, inserting,
// suppressing, deleting (answering Yes and No), cutting, copying, pasting,
// duplicating and recovering lines, sorting by a title, the filter bar, tab
// changes and groups made from a template. A plain list of the lines the
// user made is kept beside it; after every step the lines grid, the lines in
// memory and that list must agree, and no two rows may share a record. Every
// hundred steps the document is saved and read back and the frame reopened.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data_frame_fixture.h"
#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "frame_template.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"

using namespace model;
using platform::Answer;
using platform::DbfCursor;
using testsupport::DataFrameTest;

namespace {

// Sequences of 500 steps, one per seed, that run side by side. 161806 empties
// the lines table and changes tab, then inserts into the empty table.
constexpr uint32_t Semillas[] = {5309, 5310, 5311, 5312, 5313, 5314, 5315, 5316, 5317, 5318, 161806};
constexpr int Pasos = 500;
constexpr int PasosEntreGuardados = 100;

// The seed of sequence k; TESALUMA_SEMILLA_EDICION, when set, replaces the
// list by that seed and the ones after it, for looking further.
// TESALUMA_PASOS_EDICION sets the number of steps.
uint32_t Semilla(int k) {
  const char* s = std::getenv("TESALUMA_SEMILLA_EDICION");
  if (s) return static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) + static_cast<uint32_t>(k);
  return Semillas[k];
}

// What the user sees of a line.
struct Linea {
  std::string asig, prof, grup, nhoras;
  auto operator<=>(const Linea&) const = default;
};
using Lineas = std::vector<Linea>;  // kept sorted

void PrintTo(const Linea& l, std::ostream* o) { *o << l.asig << "/" << l.prof << "/" << l.grup << "/" << l.nhoras; }

std::string Recortado(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string Texto(const char* campo, size_t tope) { return Recortado(std::string(campo, strnlen(campo, tope))); }

// A line without subject: "." while its new row is shown, "-" once stored.
std::string Asignatura(const std::string& s) { return s == "." ? "-" : s; }

Lineas Ordenadas(Lineas v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string Mostrar(const Lineas& v) {
  std::ostringstream o;
  for (const Linea& l : v) o << l.asig << "/" << l.prof << "/" << l.grup << "/" << l.nhoras << " ";
  return o.str();
}

Lineas EnMemoria() {
  Lineas v;
  for (int l = 0; l < NumLineasAsig; ++l) {
    const TLineaAsig& x = LineasAsig[l];
    if (x.Id == SinValor) continue;
    v.push_back({Asignatura(Texto(x.ASIG, sizeof x.ASIG)), Texto(x.PROF, sizeof x.PROF), Texto(x.GRUP, sizeof x.GRUP),
                 Texto(x.NHORAS, sizeof x.NHORAS)});
  }
  return Ordenadas(v);
}

Linea DeFila(DbfCursor& t, uint32_t r) {
  auto campo = [&](const char* c) { return Recortado(t.textAt(r, t.fieldIndex(c))); };
  return {Asignatura(campo("ASIG")), campo("PROF"), campo("GRUP"), campo("NHORAS")};
}

void Quitar(Lineas& v, const Linea& l) {
  auto it = std::find(v.begin(), v.end(), l);
  ASSERT_NE(it, v.end()) << "not in the list: " << Mostrar({l});
  v.erase(it);
}

void Cambiar(Lineas& v, std::string Linea::*campo, const std::string& antes, const std::string& despues) {
  for (Linea& l : v)
    if (l.*campo == antes) l.*campo = despues;
  std::sort(v.begin(), v.end());
}

class EditingSequenceTest : public DataFrameTest, public ::testing::WithParamInterface<int> {
 protected:
  uint32_t Semilla() const { return ::Semilla(GetParam()); }
  std::mt19937 azar{::Semilla(GetParam())};
  Lineas esperadas;             // what the user made
  // The one deposit of the frame: what Pegar brings back, in order, and
  // whose first line Recuperar brings back. Cut, copy, suppress and
  // duplicate fill it anew.
  Lineas deposito;
  int nuevos = 0;               // names made up so far
  std::string letras = "CDFGHJKLMNPQRSTVWXYZ";  // group letters not used yet

  // A name not used before: the letter and two more.
  std::string NombreNuevo(const char* letra) {
    ++nuevos;
    return letra + std::string(1, static_cast<char>('A' + nuevos / 26 % 26)) + static_cast<char>('A' + nuevos % 26);
  }
  int Azar(int n) { return std::uniform_int_distribution<int>(0, n - 1)(azar); }

  DbfCursor& T() { return M().TablaAsig; }
  platform::DbGrid* G() { return F().DBGridAsig; }
  // The rows that hold a line: the new row the lines tab of a school
  // without lines opens is not one of them until something is typed.
  int Filas() {
    const int n = G()->dataModel()->rowCount();
    return n == 1 && SoloFilaNueva() ? 0 : n;
  }
  bool SoloFilaNueva() {
    return T().state() == platform::DbfState::Insert && !T().modified() && T().visibleRows().empty();
  }

  // The line of a grid row.
  Linea LineaDe(int fila) {
    const int64_t r = G()->dataModel()->tableRow(fila);
    EXPECT_GE(r, 0) << fila;
    return r < 0 ? Linea{} : DeFila(T(), static_cast<uint32_t>(r));
  }

  std::vector<std::string> Abreviaturas(const TRecurso* tabla, int cuenta) {
    std::vector<std::string> v;
    for (int i = 0; i < cuenta; ++i)
      if (tabla[i].Id < Variable && tabla[i].ABREV[0]) v.push_back(Texto(tabla[i].ABREV, sizeof tabla[i].ABREV));
    return v;
  }
  std::vector<std::string> Nombres() {
    std::vector<std::string> v;
    for (int i = 0; i < NumNombresAsig; ++i)
      if (NombresAsig[i].Id != SinValor && NombresAsig[i].ABREV[0])
        v.push_back(Texto(NombresAsig[i].ABREV, sizeof NombresAsig[i].ABREV));
    return v;
  }
  template <typename V>
  const typename V::value_type& Uno(const V& v) {
    return v[static_cast<size_t>(Azar(static_cast<int>(v.size())))];
  }

  void Lineas_() {
    Tab(F().TabAsig);
    QApplication::setActiveWindow(&F());
    G()->setFocus();
    QApplication::processEvents();
  }
  // Leaves a row being typed, as a click on another row does.
  void Salir() {
    if (T().state() != platform::DbfState::Browse && Filas() > 1) Click(G(), T().state() == platform::DbfState::Insert && G()->currentIndex().row() == 0 ? 1 : 0);
    if (T().state() != platform::DbfState::Browse) T().post();
  }
  // Ctrl+clicks k rows (a plain click first empties the selection); their
  // lines in row order.
  Lineas Seleccionar(int k) {
    Click(G(), Azar(Filas()));
    std::vector<int> filas;
    for (int i = 0; i < k; ++i) {
      const int f = Azar(Filas());
      if (std::find(filas.begin(), filas.end(), f) != filas.end()) continue;
      Click(G(), f, Qt::ControlModifier);
      filas.push_back(f);
    }
    std::sort(filas.begin(), filas.end());
    Lineas v;
    for (const platform::DbfBookmark& b : G()->selectedRows()) v.push_back(DeFila(T(), static_cast<uint32_t>(b.row)));
    return v;
  }

  // The checks after every step: the grid shows what memory holds, that is
  // what the user made, and no two rows share a record.
  void Comprobar(int paso, const char* que) {
    SCOPED_TRACE(::testing::Message() << "step " << paso << " (" << que << "), seed " << Semilla());
    EXPECT_EQ(EnMemoria(), esperadas) << "memory: " << Mostrar(EnMemoria()) << "\nexpected: " << Mostrar(esperadas);
    Lineas_();
    // The lines tab shown with no line opens a new row to type into; it
    // holds nothing yet and is no record. Any other pending row is a fault.
    if (EnMemoria().empty() && T().state() == platform::DbfState::Insert) {
      ASSERT_TRUE(SoloFilaNueva());
      ASSERT_EQ(G()->dataModel()->rowCount(), 1);
      return;
    }
    ASSERT_EQ(T().state(), platform::DbfState::Browse);
    ASSERT_FALSE(T().isFiltered());
    Lineas enGrid;
    std::vector<int> ids;
    const std::vector<uint32_t> filas = T().visibleRows();
    ASSERT_EQ(static_cast<int>(filas.size()), Filas());
    for (uint32_t r : filas) {
      enGrid.push_back(DeFila(T(), r));
      const int id = std::atoi(T().textAt(r, T().fieldIndex("ID")).c_str());
      ids.push_back(id);
      ASSERT_TRUE(id >= 0 && id < NumLineasAsig && LineasAsig[id].Id == id) << id;
      const TLineaAsig& x = LineasAsig[id];
      EXPECT_EQ(Asignatura(Texto(x.ASIG, sizeof x.ASIG)), enGrid.back().asig) << id;
      EXPECT_EQ(Texto(x.NHORAS, sizeof x.NHORAS), enGrid.back().nhoras) << id;
    }
    EXPECT_EQ(Ordenadas(enGrid), esperadas) << "grid: " << Mostrar(Ordenadas(enGrid));
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two rows share a record";
    // Each line has a number of its own.
    std::vector<int> numeros;
    for (uint32_t r : filas) numeros.push_back(std::atoi(T().textAt(r, T().fieldIndex("N")).c_str()));
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(std::adjacent_find(numeros.begin(), numeros.end()), numeros.end()) << "two lines share a number";
  }

  // Saves the document, reads it back and opens the frame on it again.
  void GuardarYReabrir() {
    F().GuardarTablasEnMemoria();
    Close();
    const std::string ruta = dir.file("secuencia.DAT");
    shell::FijarArchivoActual(ruta);
    ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
    std::string motivo;
    ASSERT_EQ(shell::LeerHorario(ruta.c_str(), &motivo), 1) << motivo;
    PrepararDatos();
    database::CrearTablasTrabajo();
    Open();
    deposito.clear();
  }

  // --- The steps ------------------------------------------------------------
 public:
  void EscribirHoras() {
    if (Filas() == 0) return;
    const int f = Azar(Filas());
    const Linea antes = LineaDe(f);
    if (antes.prof == "*") return;  // its teachers' rows would disagree
    const int n = 1 + Azar(4);
    const std::string horas = std::to_string(n);
    TypeInto(G(), f, "NHORAS", QString::fromStdString(horas));
    TypeInto(G(), f, "SESI", QString(n, QLatin1Char('1')));
    Salir();
    Linea despues = antes;
    despues.nhoras = horas;
    Quitar(esperadas, antes);
    esperadas.push_back(despues);
    std::sort(esperadas.begin(), esperadas.end());
  }
  void EscribirAsignatura() {
    if (Filas() == 0) return;
    const int f = Azar(Filas());
    const Linea antes = LineaDe(f);
    if (antes.prof == "*") return;  // its teachers' rows would disagree
    const std::string asig = Uno(Nombres());
    TypeInto(G(), f, "ASIG", QString::fromStdString(asig));
    Salir();
    Linea despues = antes;
    despues.asig = asig;
    Quitar(esperadas, antes);
    esperadas.push_back(despues);
    std::sort(esperadas.begin(), esperadas.end());
  }
  // A new line typed in full; or left untouched, which leaves nothing.
  void Insertar() {
    if (Filas() > 0) Click(G(), Azar(Filas()));
    G()->setFocus();
    const int antes = Filas();
    F().MInsertar->trigger();
    ASSERT_TRUE(T().state() == platform::DbfState::Insert || Filas() == antes + 1)
        << "no new row: Insertar " << (F().MInsertar->isEnabled() ? "enabled" : "disabled") << ", current table "
        << (F().DatasetActual ? F().DatasetActual->tableName() : std::string("none"));
    if (Azar(4) == 0) {
      // Thought better of: the new row, nothing typed into it, is
      // suppressed at once and leaves no trace, the deposit included.
      const bool pendiente = T().state() == platform::DbfState::Insert;
      F().MSuprimirLinea->trigger();
      if (!pendiente) deposito = {{"-", "", "", ""}};
      return;
    }
    const int f = G()->currentIndex().row();
    const Linea l{Uno(Nombres()), Uno(Abreviaturas(Profesores, NumProfesores)), Uno(Abreviaturas(Grupos, NumGrupos)),
                  std::to_string(1 + Azar(3))};
    TypeInto(G(), f, "ASIG", QString::fromStdString(l.asig));
    TypeInto(G(), f, "PROF", QString::fromStdString(l.prof));
    TypeInto(G(), f, "GRUP", QString::fromStdString(l.grup));
    TypeInto(G(), f, "NHORAS", QString::fromStdString(l.nhoras));
    TypeInto(G(), f, "SESI", QString(std::stoi(l.nhoras), QLatin1Char('1')));
    Salir();
    esperadas.push_back(l);
    std::sort(esperadas.begin(), esperadas.end());
  }
  void Suprimir() {
    if (Filas() == 0) return;
    const int f = Azar(Filas());
    Click(G(), f);
    const Linea l = LineaDe(f);
    F().MSuprimirLinea->trigger();
    Quitar(esperadas, l);
    deposito = {l};
  }
  void BorrarConTeclado() {
    if (Filas() == 0) return;
    const int f = Azar(Filas());
    Click(G(), f);
    const Linea l = LineaDe(f);
    const bool si = Azar(2) == 0;
    ui->answers = {si ? Answer::Yes : Answer::No};
    G()->setFocus();
    QTest::keyClick(G(), Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    if (si) Quitar(esperadas, l);
  }
  void Cortar() {
    if (Filas() == 0) return;
    const Lineas v = Seleccionar(1 + Azar(2));
    F().MCortar->trigger();
    for (const Linea& l : v) Quitar(esperadas, l);
    deposito = v;
  }
  void Copiar() {
    if (Filas() == 0) return;
    deposito = Seleccionar(1 + Azar(2));
    F().MCopiar->trigger();
  }
  void Pegar() {
    if (!F().MPegar->isEnabled()) return;
    if (Filas() > 0) Click(G(), Azar(Filas()));
    F().MPegar->trigger();
    esperadas.insert(esperadas.end(), deposito.begin(), deposito.end());
    std::sort(esperadas.begin(), esperadas.end());
  }
  void Duplicar() {
    if (Filas() == 0) return;
    const int f = Azar(Filas());
    Click(G(), f);
    const Linea l = LineaDe(f);
    F().MDuplicarLinea->trigger();
    esperadas.push_back(l);
    std::sort(esperadas.begin(), esperadas.end());
    deposito = {l};
  }
  void Recuperar() {
    if (!F().MRecuperarLinea->isEnabled()) return;
    ASSERT_FALSE(deposito.empty());
    if (Filas() > 0) Click(G(), Azar(Filas()));
    F().MRecuperarLinea->trigger();
    esperadas.push_back(deposito.front());
    std::sort(esperadas.begin(), esperadas.end());
  }
  void Ordenar() {
    static const char* const campos[] = {"ASIG", "PROF", "GRUP", "NHORAS", "N"};
    QHeaderView* h = G()->horizontalHeader();
    const int c = G()->dataModel()->columnOfField(campos[Azar(5)]);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
    QApplication::processEvents();
  }
  // The filter bar on a subject: the grid shows its lines alone; the empty
  // entry lifts the filter.
  void Filtrar() {
    const std::string asig = Uno(Nombres());
    QLineEdit* e = F().CBAsigFiltro->lineEdit();
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QString::fromStdString(asig));
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
    // Lines with errors keep the filter off until they are put right.
    Lineas esas;
    for (const Linea& l : esperadas)
      if (l.asig == asig || database::HayErroresAsig) esas.push_back(l);
    Lineas enGrid;
    for (uint32_t r : T().visibleRows()) enGrid.push_back(DeFila(T(), r));
    EXPECT_EQ(Ordenadas(enGrid), esas) << "filter " << asig;
    F().CBAsigFiltro->setCurrentIndex(0);
    emit F().CBAsigFiltro->activated(0);
    QApplication::processEvents();
  }
  void OtraPestana() {
    QWidget* const pestanas[] = {F().TabNomAsg, F().TabProfes, F().TabGrupos, F().TabAulas,
                                 F().TabConex,  F().TabResPref, F().TabComent};
    Tab(pestanas[Azar(7)]);
  }
  // False when the frame keeps the lines tab (lines with errors).
  bool Ir(QWidget* pestana) {
    Tab(pestana);
    return F().PestanaActiva() == pestana;
  }
  void RenombrarAsignatura() {
    if (!Ir(F().TabNomAsg)) return;
    platform::DbGrid* g = F().DBGridNomAsg;
    QApplication::setActiveWindow(&F());
    g->setFocus();
    QApplication::processEvents();
    if (g->dataModel()->rowCount() == 0) return;
    const int f = Azar(g->dataModel()->rowCount());
    const std::string antes = Recortado(Column(g, "ABREV")[static_cast<size_t>(f)]);
    if (antes.empty()) return;
    const std::string despues = NombreNuevo("Q");
    TypeInto(g, f, "ABREV", QString::fromStdString(despues));
    Click(g, f == 0 && g->dataModel()->rowCount() > 1 ? 1 : 0);
    ASSERT_NE(RowOf(g, "ABREV", despues.c_str()), -1) << antes << " renamed " << despues;
    Cambiar(esperadas, &Linea::asig, antes, despues);
  }
  void RenombrarProfesor() {
    if (!Ir(F().TabProfes)) return;
    const std::vector<std::string> profes = Abreviaturas(Profesores, NumProfesores);
    if (profes.empty()) return;
    const std::string antes = Uno(profes);
    NavigateTo(F().wwDBNavigatorProf, antes);
    const std::string despues = NombreNuevo("P");
    TypeInto(F().wwDBEditAbrevProf, QString::fromStdString(despues));
    F().wwDBNavigatorProf->button(platform::DbNavigator::First)->click();
    Cambiar(esperadas, &Linea::prof, antes, despues);
  }
  // A group of the next free letter from the template: its common subjects.
  void GrupoDePlantilla() {
    if (letras.empty()) return;
    const std::string letra(1, letras.front());
    if (!Ir(F().TabGrupos)) return;
    ASSERT_TRUE(testsupport::CrearGrupoDePlantilla(F(), letra));
    letras.erase(0, 1);
    for (auto [asig, horas] : {std::pair{"MAT", "4"}, std::pair{"LEN", "3"}, std::pair{"HIS", "2"}})
      esperadas.push_back({asig, "", "E1" + letra, horas});
    std::sort(esperadas.begin(), esperadas.end());
  }
};

TEST_P(EditingSequenceTest, RandomEditingKeepsTheGridMemoryAndTheUsersLinesTogether) {
  // The line of the indeterminate teacher and its teachers' row go: the
  // sequence changes lines freely, which that row would not follow.
  LineasAsig[school.lineaIndeterminada].Id = SinValor;
  for (int i = 0; i < NumAsigProf; ++i) AsigProfs[i].Id = SinValor;
  NumAsigProf = 0;
  PrepararDatos();
  testsupport::PlantillaEscuela();
  testsupport::InstalarDialogos();
  Open();
  esperadas = EnMemoria();
  struct Paso {
    const char* nombre;
    int peso;
    void (EditingSequenceTest::*hacer)();
  };
  const Paso pasos[] = {
      {"horas", 6, &EditingSequenceTest::EscribirHoras},
      {"asignatura", 4, &EditingSequenceTest::EscribirAsignatura},
      {"insertar", 4, &EditingSequenceTest::Insertar},
      {"suprimir", 3, &EditingSequenceTest::Suprimir},
      {"borrar", 2, &EditingSequenceTest::BorrarConTeclado},
      {"cortar", 2, &EditingSequenceTest::Cortar},
      {"copiar", 2, &EditingSequenceTest::Copiar},
      {"pegar", 3, &EditingSequenceTest::Pegar},
      {"duplicar", 2, &EditingSequenceTest::Duplicar},
      {"recuperar", 2, &EditingSequenceTest::Recuperar},
      {"ordenar", 2, &EditingSequenceTest::Ordenar},
      {"filtrar", 1, &EditingSequenceTest::Filtrar},
      {"pestana", 2, &EditingSequenceTest::OtraPestana},
      {"renombrar asignatura", 1, &EditingSequenceTest::RenombrarAsignatura},
      {"renombrar profesor", 1, &EditingSequenceTest::RenombrarProfesor},
      {"grupo", 1, &EditingSequenceTest::GrupoDePlantilla},
  };
  std::vector<int> pesos;
  for (const Paso& p : pasos) pesos.push_back(p.peso);
  std::discrete_distribution<int> cual(pesos.begin(), pesos.end());
  const int total = std::getenv("TESALUMA_PASOS_EDICION") ? std::atoi(std::getenv("TESALUMA_PASOS_EDICION")) : Pasos;
  for (int paso = 1; paso <= total; ++paso) {
    const Paso& p = pasos[cual(azar)];
    Lineas_();
    ui->answers.clear();
    (this->*p.hacer)();
    ASSERT_FALSE(HasFatalFailure()) << "step " << paso << " " << p.nombre << ", seed " << Semilla();
    ASSERT_NO_FATAL_FAILURE(Comprobar(paso, p.nombre));
    if (HasFailure()) FAIL() << "step " << paso << " " << p.nombre << ", seed " << Semilla();
    if (paso % PasosEntreGuardados == 0) {
      ASSERT_NO_FATAL_FAILURE(GuardarYReabrir());
      ASSERT_NO_FATAL_FAILURE(Comprobar(paso, "guardar y reabrir"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Semillas, EditingSequenceTest, ::testing::Range(0, static_cast<int>(std::size(Semillas))));

}  // namespace
