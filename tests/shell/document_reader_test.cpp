#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/entity_comments.h"
#include "model/lookups.h"
#include "model/records.h"
#include "model/rings.h"
#include "model/room_candidates.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/document_bytes.h"
#include "support/frame_rooms.h"
#include "platform/core/codepage.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;
using testsupport::AssembleDocument;
using testsupport::SampleDocument;
using testsupport::TempStartFolder;

namespace {

struct Reader {
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  std::string motivo;

  int Read(const std::string& bytes, const char* name = "doc.DAT") {
    dir.write(name, bytes);
    return shell::LeerHorario(dir.file(name).c_str(), &motivo);
  }
};

// After a read that took a ring off: one message was shown, saying each of
// said, and the repair is a change to save (leaving asks, so that the next
// opening does not repeat it); the model as it now stands reads again
// silently and unchanged, with nothing to save.
void ExpectOneBoxThenReadsWhole(Reader& r, const std::vector<std::string>& said) {
  ASSERT_EQ(r.ui->boxes.size(), 1u);
  for (const std::string& s : said) EXPECT_NE(r.ui->boxes[0].text.find(s), std::string::npos) << r.ui->boxes[0].text;
  EXPECT_TRUE(shell::CambiosSinGuardar()) << "the repair is not offered to be saved";
  const std::string image = shell::ImagenDocumento();
  r.ui->boxes.clear();
  ASSERT_EQ(r.Read(image, "again.DAT"), 1) << r.motivo;
  EXPECT_TRUE(r.ui->boxes.empty());
  EXPECT_EQ(shell::ImagenDocumento(), image);
  EXPECT_FALSE(shell::CambiosSinGuardar());
}

// --- Hand-assembled documents of every layout family ------------------------

class LayoutFamily : public ::testing::TestWithParam<char> {};

TEST_P(LayoutFamily, ReadsTheSampleIntoTheModel) {
  const char v = GetParam();
  testsupport::ResetModel();
  Reader r;
  SampleDocument doc;
  doc.version = v;
  ASSERT_EQ(r.Read(AssembleDocument(doc)), 1) << r.motivo;
  EXPECT_EQ(shell::VersionHorario, v);
  EXPECT_EQ(shell::HorarioCargado, 1);
  EXPECT_EQ(HaySolucion, 1);

  // Subject names.
  ASSERT_EQ(NumNombresAsig, 2);
  EXPECT_STREQ(NombresAsig[1].ABREV, "LEN");
  EXPECT_STREQ(NombresAsig[1].NOMBRE, "LENGUA");
  EXPECT_EQ(NombresAsig[1].POND, 3);
  EXPECT_EQ(NombresAsig[1].COLORFONDO, 0x112233);
  EXPECT_EQ(NombresAsig[1].COLORFUENT, 7);
  EXPECT_EQ(NombresAsig[1].ACTIV, v >= 'K' ? 4 : 0);
  EXPECT_STREQ(NombresAsig[1].DENIVEL, v >= 'P' ? "ESO" : "");

  // Resources: grids cleaned (digits kept for rooms only), departments.
  ASSERT_EQ(NumGrupos, 1);
  ASSERT_EQ(NumProfesores, 2);
  ASSERT_EQ(NumAulas, 2);
  EXPECT_STREQ(Profesores[0].ABREV, "PR1");
  EXPECT_STREQ(Profesores[0].NOMBRE, "PROFESOR UNO");
  EXPECT_STREQ(Profesores[0].DEPART, "CIENCIAS");
  EXPECT_STREQ(Profesores[1].DEPART, "-");
  EXPECT_EQ(Profesores[0].MAXHDIA, 5);
  EXPECT_EQ(Profesores[0].Cuadro[0], '.');
  EXPECT_EQ(Profesores[0].Cuadro[1], '.');
  EXPECT_EQ(Profesores[0].Cuadro[2], 'x');
  EXPECT_EQ(Aulas[0].Cuadro[0], '3');
  EXPECT_EQ(Aulas[0].Cuadro[1], '.');
  EXPECT_NE(Aulas[0].Ocupacion, nullptr);
  EXPECT_EQ(shell::DepartamentosDocumento(), (std::vector<std::string>{"CIENCIAS", "-"}));

  // Lines.
  ASSERT_EQ(NumLineasAsig, 2);
  const TLineaAsig& len = LineasAsig[1];
  EXPECT_STREQ(len.ASIG, "LEN");
  EXPECT_STREQ(len.PROF, "PR2");
  EXPECT_STREQ(len.NHORAS, "2");
  EXPECT_STREQ(len.SESI, "11");
  EXPECT_STREQ(len.SESICON, "1");
  EXPECT_EQ(len.NALUM, 25);
  EXPECT_EQ(len.TIPO[0], 'G');
  EXPECT_EQ(len.EDIFICIO, 'N');
  EXPECT_STREQ(len.ACTIV, v >= 'K' ? "CLA" : "");
  EXPECT_STREQ(len.AULA[1], v >= 'M' ? "A2" : "");
  EXPECT_EQ(len.IndAula, v >= 'M' ? Variable : 0);
  EXPECT_EQ(AulasAlternativas, v >= 'M' ? 1 : 0);
  EXPECT_EQ(len.IndGrupo, v >= 'O' ? 0 : SinValor);
  EXPECT_EQ(LineasAsig[0].NCON, 1);

  // Teacher- and department-subject rows.
  ASSERT_EQ(NumAsigProf, 1);
  EXPECT_STREQ(AsigProfs[0].PR[0], "PR1");
  EXPECT_STREQ(AsigProfs[0].NIVEL, "ESO");
  EXPECT_EQ(AsigProfs[0].IndPR[0], 0);
  EXPECT_EQ(AsigProfs[0].IndPR[1], SinValor);
  EXPECT_EQ(AsigProfs[0].NGR[0], 1);
  if (v >= 'L') {
    ASSERT_EQ(NumAsigDepart, 1);
    EXPECT_STREQ(AsigDeparts[0].DEPART, "CIENCIAS");
    EXPECT_STREQ(AsigDeparts[0].SESI, "22");
    EXPECT_EQ(AsigDeparts[0].THORAS, 8);
    EXPECT_STREQ(AsigDeparts[0].PR[0], "PR1");
    EXPECT_EQ(AsigDeparts[0].NGR[0], 1);
    EXPECT_STREQ(AsigDeparts[0].GR[0], "1A");
  } else {
    EXPECT_EQ(NumAsigDepart, 0);
  }

  // Connection 1: a grid from "K" on, laid out W cells a row.
  const TConexion& c = Conexiones[1];
  EXPECT_EQ(c.Miembros, nullptr);
  EXPECT_EQ(c.Filas, 1);
  EXPECT_EQ(c.COLORFONDO, 0x00FF01);
  if (v >= 'K') {
    ASSERT_NE(c.Rejilla, nullptr);
    EXPECT_EQ(c.Columnas, ColumnasConexion());
    EXPECT_EQ(c.Rejilla[0].Linea, 0);
    EXPECT_EQ(c.Rejilla[0].Longitud, 2);
    EXPECT_EQ(c.Rejilla[1].Linea, SinValor);
    EXPECT_EQ(c.Rejilla[ColumnasConexion()].Linea, SinValor);
  } else {
    EXPECT_EQ(c.Rejilla, nullptr);
    EXPECT_EQ(c.Columnas, 2);
  }
  EXPECT_EQ(Conexiones[0].Rejilla, nullptr);

  // Sessions and the occupancy rebuilt from them.
  ASSERT_EQ(UltimaSesion, 1);
  EXPECT_EQ(Sesiones[1].Celda, 4);
  EXPECT_EQ(Sesiones[1].NAlum, 25);
  EXPECT_EQ(Grupos[0].Ocupacion[0], 0);
  EXPECT_EQ(Grupos[0].Ocupacion[1], 0);
  EXPECT_EQ(Grupos[0].Ocupacion[4], 1);
  EXPECT_EQ(Profesores[1].Ocupacion[5], 1);
  EXPECT_EQ(Aulas[0].Ocupacion[0], 0);
  EXPECT_EQ(Aulas[1].Ocupacion[4], 1);
  EXPECT_EQ(Grupos[0].Ocupacion[2], CeldaLibre);

  // Free text, comments.
  ASSERT_EQ(NumTextosLibres, 1);
  EXPECT_EQ(TextosLibres[0].Celda, 3);
  EXPECT_EQ(TextosLibres[0].Profesor, 0);
  EXPECT_EQ(TextosLibres[0].Aula, 0);
  EXPECT_STREQ(TextosLibres[0].TEXTO[1], "MUNDO");
  EXPECT_EQ(Comentarios[1].Tipo, 'P');
  EXPECT_EQ(Comentarios[1].Entidad, 0);
  EXPECT_STREQ(Comentarios[1].Texto, "NOTA DEL PROFESOR");
  EXPECT_STREQ(ComentarioDatos, "DATOS");
  EXPECT_STREQ(ComentarioSolucion, "SOLUCION");
}

INSTANTIATE_TEST_SUITE_P(Versions, LayoutFamily, ::testing::Values('H', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R'));

// --- Refused files leave everything as it was ---------------------------------

struct Refusal {
  const char* name;
  std::string bytes;
  const char* message;
};

std::vector<Refusal> Refusals() {
  std::vector<Refusal> out;
  const std::string whole = AssembleDocument(SampleDocument{});
  const size_t header = whole.find(" 0 ", 0);
  const char* incompatible = "Archivo incompatible.";
  out.push_back({"mid header", whole.substr(0, 25), incompatible});
  out.push_back({"header only", whole.substr(0, whole.find("MATEMATICAS") - 4), incompatible});
  out.push_back({"mid names", whole.substr(0, whole.find("MATEMATICAS") + 40), incompatible});
  out.push_back({"cells cut", whole.substr(0, whole.find("DATOS") - 30), incompatible});
  out.push_back({"last byte missing", whole.substr(0, whole.size() - 1), incompatible});
  (void)header;
  auto with = [](auto change) {
    SampleDocument d;
    change(d);
    return AssembleDocument(d);
  };
  out.push_back({"10001 lines", with([](SampleDocument& d) { d.numLineas = 10001; }),
                 "Este archivo no cabe en la memoria."});
  out.push_back({"20000 sessions", with([](SampleDocument& d) { d.ultimaSesion = 20000; }),
                 "Este archivo no cabe en la memoria."});
  out.push_back({"no days", with([](SampleDocument& d) { d.dias = 0; }), incompatible});
  out.push_back({"8 days", with([](SampleDocument& d) { d.dias = 8; }), incompatible});
  out.push_back({"21 hours", with([](SampleDocument& d) { d.horas = 21; }), incompatible});
  out.push_back({"negative count", with([](SampleDocument& d) { d.numGrupos = -1; }), incompatible});
  out.push_back({"group out of range", with([](SampleDocument& d) { d.sesiones[1].grupo = 7; }), incompatible});
  out.push_back({"line out of range", with([](SampleDocument& d) { d.sesiones[0].linea = 2; }), incompatible});
  out.push_back({"next outside table", with([](SampleDocument& d) { d.sesiones[1].siguiente = 2; }), incompatible});
  out.push_back({"open ring", with([](SampleDocument& d) { d.sesiones[0].siguiente = 1; }), incompatible});
  out.push_back({"columns beyond grid", with([](SampleDocument& d) { d.conexionColumnas = 31; }), incompatible});
  // A connection lays out at most 99 lines; a larger grid would only make
  // the reader allocate many times the file's size.
  out.push_back({"connection of 100 rows", with([](SampleDocument& d) { d.conexionFilas = 100; }), incompatible});
  // Switches are 0 or 1 (half hours 2 would divide cell steps by zero).
  for (auto [name, at, value] : {std::tuple{"half hours 2", 18, 2}, std::tuple{"half hours -1", 18, -1},
                                 std::tuple{"two frames 2", 28, 2}, std::tuple{"flexible connections 3", 23, 3}})
    out.push_back({name, with([at = at, value = value](SampleDocument& d) { d.header = {{at, value}}; }),
                   incompatible});
  out.push_back({"cut beyond any day", with([](SampleDocument& d) { d.header = {{10, 21}}; }), incompatible});
  out.push_back({"negative cut", with([](SampleDocument& d) { d.header = {{12, -1}}; }), incompatible});
  out.push_back({"other token", with([](SampleDocument& d) { d.token = "VANTEL-X.00E"; }), incompatible});
  out.push_back({"version before 2", with([](SampleDocument& d) { d.token = "VANTEL-V1.00E"; }), incompatible});
  return out;
}

TEST(DocumentReader, RefusedFilesLeaveModelAndDocumentAsTheyWere) {
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.name);
    testsupport::BuildTinySchool();
    shell::FijarArchivoActual("/previo/actual.DAT");
    shell::ArchivoModificado = 1;
    const std::string before = shell::ImagenDocumento();
    Reader r;
    // The settings beside a refused document are not taken either.
    shell::PesoHuecos = 77;
    r.dir.write("doc.CFG", shell::ImagenConfiguracion(2));
    shell::PesoHuecos = 50;
    EXPECT_EQ(r.Read(c.bytes), 0);
    EXPECT_EQ(shell::PesoHuecos, 50);
    EXPECT_FALSE(r.motivo.empty());
    ASSERT_EQ(r.ui->boxes.size(), 1u);
    EXPECT_EQ(r.ui->boxes[0].text.rfind(c.message, 0), 0u) << r.ui->boxes[0].text;
    EXPECT_EQ(shell::ArchivoActual, "/previo/actual.DAT");
    EXPECT_EQ(shell::ArchivoModificado, 1);
    EXPECT_EQ(shell::ImagenDocumento(), before);
  }
}

// The reason of a refusal names what is wrong: the record, its position,
// the field and the value, or what the file is.
TEST(DocumentReader, RefusalsNameTheRecordFieldAndValue) {
  auto with = [](auto change) {
    SampleDocument d;
    change(d);
    return AssembleDocument(d);
  };
  auto version = [](char letra) {
    std::string bytes = AssembleDocument(SampleDocument{});
    bytes[8] = letra;
    return bytes;
  };
  // The sample with one int32 of connection 1's header (found by its
  // background colour) changed.
  auto connectionHeader = [](size_t at, int value) {
    std::string bytes = AssembleDocument(SampleDocument{});
    const std::string mark("\x0D\xF0\xAD\x0B\x01\xFF\x00\x00", 8);
    const size_t header = bytes.find(mark);
    EXPECT_NE(header, std::string::npos);
    for (int i = 0; i < 4; ++i) bytes[header + at + i] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"connection -1", with([](SampleDocument& d) { d.sesiones[1].ncon = -1; }), "sesión 1, campo NCon: -1"},
      {"group out of range", with([](SampleDocument& d) { d.sesiones[1].grupo = 7; }), "sesión 1, campo Grupo: 7"},
      // A member 40 hours after its ring's first cell: no ring of a week
      // of 5 x 6 hours is that long.
      {"ordinal past the week", with([](SampleDocument& d) { d.sesiones[0].ordinal = 40; }),
       "sesión 0, campo Ordinal: 40"},
      {"negative ordinal", with([](SampleDocument& d) { d.sesiones[0].ordinal = -1; }), "sesión 0, campo Ordinal: -1"},
      // A current document whose version letter says it is an old one.
      {"version letter G", version('G'), "la versión G no corresponde a la cabecera"},
      {"version letter 2", version('2'), "la versión 2 no corresponde a la cabecera"},
      // A connection whose rows or columns are negative while its grid is
      // in the file: refused at the connection, not at the bytes its cells
      // would be taken for.
      {"connection rows -1", connectionHeader(24, -1), "conexión 1, campo Filas: -1"},
      {"connection columns -1", connectionHeader(28, -1), "conexión 1, campo Columnas: -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::BuildTinySchool();
    const std::string before = shell::ImagenDocumento();
    Reader r;
    EXPECT_EQ(r.Read(c.bytes), 0);
    EXPECT_NE(r.motivo.find(c.reason), std::string::npos) << r.motivo;
    ASSERT_EQ(r.ui->boxes.size(), 1u);
    EXPECT_NE(r.ui->boxes[0].text.find(platform::utf8ToCp1252(c.reason)), std::string::npos) << r.ui->boxes[0].text;
    EXPECT_EQ(shell::ImagenDocumento(), before);
  }
}

TEST(DocumentReader, MissingFileIsReportedAndChangesNothing) {
  testsupport::BuildTinySchool();
  const std::string before = shell::ImagenDocumento();
  Reader r;
  EXPECT_EQ(shell::LeerHorario(r.dir.file("none.DAT").c_str()), 0);
  ASSERT_EQ(r.ui->boxes.size(), 1u);
  // The sentence, the file it names, then the system's reason.
  EXPECT_EQ(r.ui->boxes[0].text,
            "Imposible abrir archivo.\n" + r.dir.file("none.DAT") + "\n(" + std::strerror(ENOENT) + ")");
  EXPECT_EQ(shell::ImagenDocumento(), before);
}

TEST(DocumentReader, ACutBeyondTheHoursIsKeptAndClosesNoStretch) {
  // The general parameters keep the cuts when the hours shrink.
  testsupport::ResetModel();
  Reader r;
  SampleDocument d;
  d.header = {{10, 3}, {11, 8}};
  ASSERT_EQ(r.Read(AssembleDocument(d)), 1) << r.motivo;
  EXPECT_EQ(Cortes[0], 3);
  EXPECT_EQ(Cortes[1], 8);
  EXPECT_EQ(NumTramos, 3);
  EXPECT_EQ(Tramos[1], 6);
  EXPECT_EQ(Tramos[2], 16);
  EXPECT_EQ(Tramos[3], 12);
}

TEST(DocumentReader, TokenInLowerCaseIsAccepted) {
  testsupport::ResetModel();
  Reader r;
  SampleDocument d;
  d.token = "vantel-vr.00e";
  EXPECT_EQ(r.Read(AssembleDocument(d)), 1) << r.motivo;
}

// --- A school whose records the reader must bring to agree -------------------
//
// A whole-hour school as a document holds it: MAT 1A PR1 in A1, one block of
// two hours on Monday at the first hour (a ring of two records, ordinals 0
// and 1); LEN 1A PR2 in A2, two one-hour lessons on Monday at the third
// hour and Tuesday at the second. In half hours the same school has four
// records of one half hour for MAT and two for each LEN lesson.
SampleDocument SchoolWithABlock(bool medias) {
  SampleDocument d;
  d.lineas = {{"MAT", "PR1", {"A1"}, 29999, 0, 0, "2", "", ""}, {"LEN", "PR2", {"A2"}, 29999, 1, 1, "11", "", ""}};
  d.grupoConCurso = true;
  d.conexionFilas = d.conexionColumnas = 0;
  d.textoCelda = 2;
  d.mediasHoras = medias ? 1 : 0;
  d.sesiones.clear();
  // A ring of partes records of one unit from cell celda on: the first
  // record links to the last, each later one to the one before.
  auto ring = [&](int linea, int celda, int partes, int multihora) {
    const int primero = static_cast<int>(d.sesiones.size()), u = medias ? 1 : 2;
    for (int k = 0; k < partes; ++k) {
      testsupport::SampleSession s{linea, linea, 0, linea, linea, k == 0 ? primero + partes - 1 : primero + k - 1,
                                   celda + k * u, u};
      s.ordinal = k;
      s.partes = partes;
      s.multihora = partes > 1 ? multihora : 29999;
      d.sesiones.push_back(s);
    }
  };
  ring(0, 0, medias ? 4 : 2, 1);
  ring(1, 4, medias ? 2 : 1, 2);
  ring(1, 14, medias ? 2 : 1, 3);
  return d;
}

// The cells each line's placed records take, line by line: the same cells
// are the same clock times in whole and half hours.
std::multiset<std::pair<int, int>> CellsOfLines(const std::vector<TSesion>& sesiones, int lineas) {
  std::multiset<std::pair<int, int>> celdas;
  for (const TSesion& x : sesiones)
    if (x.Linea >= 0 && x.Linea < lineas && x.Celda >= 0)
      for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) celdas.insert({x.Linea, c});
  return celdas;
}
std::multiset<std::pair<int, int>> CellsOfLines(const SampleDocument& d) {
  std::multiset<std::pair<int, int>> celdas;
  for (const testsupport::SampleSession& s : d.sesiones)
    for (int c = s.celda; s.celda >= 0 && c < s.celda + s.longitud; ++c) celdas.insert({s.linea, c});
  return celdas;
}

// A document image as the program's reader stages it, then counted here:
// every record of a line one time unit of the header's mode long (two cells
// in whole hours, on a whole hour), every ring a closed chain, and the
// members of a line of each ring all placed or none, the placed ones on one
// day where the ring's first cell and their offsets (block offset and
// ordinal, in units) put them.
::testing::AssertionResult HeaderAndRecordsAgree(const std::string& imagen) {
  shell::TDocumentoLeido doc;
  std::string motivo;
  if (shell::AnalizarDocumento(imagen, doc, motivo) != shell::TResultadoLectura::Correcto)
    return ::testing::AssertionFailure() << "the reader refuses the image: " << motivo;
  const auto& ses = doc.sesiones;
  const int n = static_cast<int>(ses.size()), lineas = doc.valores[shell::HLineas];
  const int u = doc.valores[shell::HMediasHoras] ? 1 : 2, dia = 2 * doc.valores[shell::HHoras];
  auto deLinea = [&](const TSesion& x) { return x.Linea >= 0 && x.Linea < lineas; };
  for (int s = 0; s < n; ++s)
    if (deLinea(ses[s]) && (ses[s].Longitud != u || (ses[s].Celda >= 0 && ses[s].Celda % u != 0)))
      return ::testing::AssertionFailure() << "record " << s << " of length " << int{ses[s].Longitud} << " at cell "
                                           << ses[s].Celda << " under a header of unit " << u;
  std::vector<char> visto(static_cast<size_t>(n), 0);
  for (int s = 0; s < n; ++s) {
    if (visto[s]) continue;
    std::vector<int> miembros;
    for (int m = s; miembros.size() <= static_cast<size_t>(n); m = ses[m].Siguiente) {
      if (m < 0 || m >= n || visto[m]) return ::testing::AssertionFailure() << "ring of " << s << " is no cycle";
      visto[m] = 1;
      miembros.push_back(m);
      if (ses[m].Siguiente == s) break;
    }
    int colocados = 0, deLineas = 0, base = -1;
    for (int m : miembros) {
      const TSesion& x = ses[m];
      if (!deLinea(x)) continue;
      ++deLineas;
      if (x.Celda < 0) continue;
      const int b = x.Celda - (x.DesplBloque + x.Ordinal) * u;
      if (colocados++ == 0) base = b;
      if (b != base || b < 0 || x.Celda / dia != b / dia || (x.Celda + u - 1) / dia != b / dia)
        return ::testing::AssertionFailure() << "member " << m << " of the ring of " << s << " is not at its place";
    }
    if (colocados != 0 && colocados != deLineas)
      return ::testing::AssertionFailure() << "ring of " << s << " with " << colocados << " of " << deLineas
                                           << " members placed";
  }
  return ::testing::AssertionSuccess();
}

// In half hours no hour of either frame's period table overlaps its second
// half.
bool HalvesFollowTheirHours() {
  auto minutos = [](const TFranjaMarco& f) {
    if (f.Inicio.Longitud != 5) return -1;
    return std::atoi(std::string(f.Inicio.Texto, 2).c_str()) * 60 + std::atoi(std::string(f.Inicio.Texto + 3, 2).c_str());
  };
  auto duracion = [](const TFranjaMarco& f) {
    const int d = std::atoi(std::string(f.Duracion.Texto, strnlen(f.Duracion.Texto, sizeof f.Duracion.Texto)).c_str());
    return d > 0 ? d : 60;
  };
  for (const auto& marco : FranjasMarco)
    for (int h = 0; h < NumHoras; ++h) {
      const TFranjaMarco &hora = marco[2 * h], &media = marco[2 * h + 1];
      if (!MediasHoras || minutos(hora) < 0) continue;
      if (minutos(media) < minutos(hora) + duracion(hora)) return false;
    }
  return true;
}

// The period tables of a settings image as the user sets them: each row's
// label, text, start and length (bytes 0 to 46 of its 56), without the
// minutes the program works out from them.
std::string PeriodTables(const std::string& ajustes) {
  std::string filas;
  for (size_t fila = 0; fila < 2 * 40; ++fila) filas += ajustes.substr(14138 + fila * 56, 47);
  return filas;
}

// The settings of a whole-hour document, as the program writes them beside
// it: its period tables hold one row of 60 minutes an hour.
std::string WholeHourSettings() {
  Reader r;
  EXPECT_EQ(r.Read(AssembleDocument(SchoolWithABlock(false))), 1) << r.motivo;
  EXPECT_EQ(MediasHoras, 0);
  return shell::ImagenConfiguracion(2);
}

// --- What the reader repairs --------------------------------------------------

TEST(DocumentReader, OccupancyRebuildRules) {
  // Two rings of a document that meet in a group, a teacher or a room: one
  // stays, the other is unplaced and named in the reader's message, and
  // the timetable holds no clash (it is written back without one).
  const struct {
    const char* name;
    std::function<void(SampleDocument&)> change;
    int unplaced, kept;
    const char* listed;
  } clashes[] = {
      {"same group cell: the later session takes it", [](SampleDocument& d) { d.sesiones[1].celda = 0; }, 0, 1,
       "MAT 1A PR1, día 1, hora 1: coincide con otra sesión del grupo 1A"},
      {"same teacher cell: the later session takes it",
       [](SampleDocument& d) {
         d.sesiones[1].celda = 0;
         d.sesiones[1].grupo = 29999;
         d.sesiones[1].profesor = 0;
       },
       0, 1, "MAT 1A PR1, día 1, hora 1: coincide con otra sesión del profesor PR1"},
      {"a room of capacity 1 claimed twice: the second ring is taken off",
       [](SampleDocument& d) {
         d.sesiones[0].celda = 6;
         d.sesiones[1].celda = 6;
         d.sesiones[1].grupo = 29999;
         d.sesiones[1].aula = 0;
       },
       1, 0, "LEN PR2, día 1, hora 4: no tiene sitio en el aula A1"},
  };
  for (const auto& c : clashes) {
    SCOPED_TRACE(c.name);
    Reader r;
    SampleDocument d;
    c.change(d);
    const int celda = d.sesiones[c.kept].celda;
    ASSERT_EQ(r.Read(AssembleDocument(d)), 1) << r.motivo;
    EXPECT_EQ(Sesiones[c.unplaced].Celda, NoColocada);
    EXPECT_EQ(Sesiones[c.kept].Celda, celda);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    ExpectOneBoxThenReadsWhole(r, {platform::utf8ToCp1252(c.listed)});
  }
  Reader r;
  {
    SCOPED_TRACE("a session past the grid is unplaced");
    SampleDocument d;
    d.sesiones[1].celda = 2 * 5 * 6;
    ASSERT_EQ(r.Read(AssembleDocument(d)), 1) << r.motivo;
    EXPECT_EQ(Sesiones[1].Celda, NoColocada);
    EXPECT_EQ(MediasHoras, 0);
  }
  {
    SCOPED_TRACE("a session of length 1 switches half hours on");
    SampleDocument d = SchoolWithABlock(false);
    d.sesiones[2].longitud = 1;
    ASSERT_EQ(r.Read(AssembleDocument(d)), 1) << r.motivo;
    EXPECT_EQ(MediasHoras, 1);
  }
}

// A whole-hour document with a one-hour record on the second half of an
// hour (a damaged or hand-made file): it shares a cell with the ring of the
// hour it reaches into, whichever of the two records comes first. The
// record on the odd cell is the one taken off and named, whatever the order
// of the records, and no clash stays; half hours stay off.
TEST(DocumentReader, AWholeHourRecordOnAnOddCellMeetsTheHourItReachesIntoInEitherOrder) {
  struct Caso {
    const char* nombre;
    int celda0, celda1;  // MAT (record 0) and LEN (record 1)
    bool profesor;       // LEN given MAT's teacher instead of its group
    int quitada;         // the record taken off: the one on the odd cell
    const char* listado;
  } const casos[] = {
      {"odd record later, group", 2, 1, false, 1, "LEN 1A PR2, día 1, hora 1,5: coincide con otra sesión del grupo 1A"},
      {"odd record first, group", 1, 2, false, 0, "MAT 1A PR1, día 1, hora 1,5: coincide con otra sesión del grupo 1A"},
      {"odd record later, teacher", 2, 1, true, 1,
       "LEN PR1, día 1, hora 1,5: coincide con otra sesión del profesor PR1"},
      {"odd record first, teacher", 1, 2, true, 0,
       "MAT 1A PR1, día 1, hora 1,5: coincide con otra sesión del profesor PR1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reader r;
    SampleDocument d;
    d.sesiones[0].celda = c.celda0;
    d.sesiones[1].celda = c.celda1;
    if (c.profesor) {
      d.sesiones[1].grupo = 29999;
      d.sesiones[1].profesor = 0;
    }
    ASSERT_EQ(r.Read(AssembleDocument(d)), 1) << r.motivo;
    EXPECT_EQ(MediasHoras, 0);
    const int queda = 1 - c.quitada;
    EXPECT_EQ(Sesiones[c.quitada].Celda, NoColocada);
    EXPECT_EQ(Sesiones[queda].Celda, queda == 0 ? c.celda0 : c.celda1);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    ExpectOneBoxThenReadsWhole(r, {platform::utf8ToCp1252(c.listado)});
  }
}

// A document that holds two rings in one room at overlapping times of two
// time frames (MAT 1A on Monday 09:00-10:00, LEN 1B on Monday 08:30-09:30,
// both in R) is read as other clashes are: the ring entered later is taken
// off and named, and the document then reads whole.
TEST(DocumentReader, ARoomHeldAtOverlappingTimesOfTwoFramesTakesTheLaterRingOff) {
  const testsupport::RoomAcrossFrames f = testsupport::BuildRoomAcrossFrames();
  // Placing refuses LEN 1B there; its record is put there, as a damaged or
  // hand-made document may hold it.
  Sesiones[f.len].AulaElegida = f.aulaR;
  ASSERT_FALSE(AnilloCabe(f.len, f.celdaLen));
  ASSERT_EQ(Sesiones[f.len].Siguiente, f.len);
  Sesiones[f.len].Celda = f.celdaLen;
  ASSERT_EQ(1, SolapanSesiones(f.len, f.mat));
  const int despues = std::max(f.len, f.mat), antes = std::min(f.len, f.mat);
  const std::string quitada = despues == f.len ? "LEN 1B P2" : "MAT 1A P1";
  const int celda = Sesiones[antes].Celda;
  Reader r;
  ASSERT_EQ(r.Read(shell::ImagenDocumento()), 1) << r.motivo;
  EXPECT_EQ(NoColocada, Sesiones[despues].Celda);
  EXPECT_EQ(celda, Sesiones[antes].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  ExpectOneBoxThenReadsWhole(r, {quitada, "no tiene sitio en el aula R"});
  DosMarcos = 0;
}

// Placing judges a room by its capacity at the cells of the ring it places.
// R holds two rings at the cells of the ring the reader enters first and one
// at the cells of the other: placed in the order that lets them both in (the
// one-place ring first), the two rings share R at overlapping times of the
// two frames, and the document reads whole whichever of them it enters last.
TEST(DocumentReader, RingsThatPlacingLetsShareARoomAcrossTheFramesStayPlaced) {
  const testsupport::RoomAcrossFrames f = testsupport::BuildRoomAcrossFrames(true);
  QuitarSesion(f.mat);
  const int antes = std::min(f.len, f.mat), despues = std::max(f.len, f.mat);
  auto celdaDe = [&](int s) { return s == f.mat ? CeldaDeDiaFranja(0, 2) : f.celdaLen; };
  TRecurso& aula = Aulas[f.aulaR];
  for (int c = celdaDe(antes); c < celdaDe(antes) + Sesiones[antes].Longitud; ++c) aula.Cuadro[c] = '2';
  ColocarSesion(despues, celdaDe(despues));
  const int capacidad = CapacidadAula(aula.Cuadro, celdaDe(antes), Sesiones[antes].Longitud);
  ASSERT_EQ(2, capacidad);
  ASSERT_FALSE(AulaLlena(aula, antes, celdaDe(antes), Sesiones[antes].Longitud));
  ColocarSesion(antes, celdaDe(antes));
  ASSERT_EQ(1, SolapanSesiones(f.len, f.mat));
  ASSERT_TRUE(testsupport::CheckOccupancy());
  const std::string image = shell::ImagenDocumento();
  Reader r;
  ASSERT_EQ(r.Read(image), 1) << r.motivo;
  EXPECT_EQ(celdaDe(antes), Sesiones[antes].Celda);
  EXPECT_EQ(celdaDe(despues), Sesiones[despues].Celda);
  EXPECT_TRUE(r.ui->boxes.empty()) << r.ui->boxes[0].text;
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_TRUE(testsupport::CheckNoClashesByClockTime());
  DosMarcos = 0;
}

// One ring with a member in each frame at the same cell number, both in R:
// the members sit at different times of day (09:00 and 09:30), so each
// keeps its own layer of R, when placed and when the document is read, and
// a ring of either frame meets them there.
TEST(DocumentReader, ARingWithAMemberInEachFrameKeepsBothInTheRoom) {
  const testsupport::RoomAcrossFrames f = testsupport::BuildRoomAcrossFrames(true);
  QuitarSesion(f.mat);
  Sesiones[f.mat].Siguiente = f.len;
  Sesiones[f.len].Siguiente = f.mat;
  const int celda = CeldaDeDiaFranja(0, 2);
  auto enAula = [&](int s) {
    for (int l = 0; l < NumCapasAula; ++l)
      if (Aulas[f.aulaR].Ocupacion[l * CeldasPorCapa + celda] == s) return true;
    return false;
  };
  ColocarSesion(f.mat, celda);
  ASSERT_EQ(celda, Sesiones[f.len].Celda);
  EXPECT_TRUE(enAula(f.mat));
  EXPECT_TRUE(enAula(f.len));
  Reader r;
  ASSERT_EQ(r.Read(shell::ImagenDocumento()), 1) << r.motivo;
  EXPECT_EQ(celda, Sesiones[f.mat].Celda);
  EXPECT_EQ(celda, Sesiones[f.len].Celda);
  EXPECT_TRUE(r.ui->boxes.empty()) << r.ui->boxes[0].text;
  EXPECT_TRUE(enAula(f.mat));
  EXPECT_TRUE(enAula(f.len));
  DosMarcos = 0;
}

// A document in which one teacher gives two rings at overlapping times of
// the two frames, at cells apart (PR1: MAT 1A in frame 0 on Monday
// 01:00-02:00, MAT 1B in frame 1 on Monday 00:30-01:30), is read as a clash
// within one frame is: one ring is taken off and named, and the document
// then reads whole. The same holds for a group that a ring of the other
// frame was given.
TEST(DocumentReader, ATeacherOrGroupHeldAtOverlappingTimesOfTwoFramesTakesARingOff) {
  struct Caso {
    const char* nombre;
    int linea0, linea1;  // of the tiny school: in frame 0, in frame 1
    bool grupo;          // the frame-1 ring given group 1A
    const char* motivo;
  };
  const Caso casos[] = {
      {"teacher", 0, 5, false, "coincide con otra sesi\xF3n del profesor PR1"},
      {"group", 1, 8, true, "coincide con otra sesi\xF3n del grupo 1A"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const testsupport::FeaturesSchool escuela = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    HaySolucion = 1;
    const int a = testsupport::RingsOfLine(escuela.tiny.lineas[static_cast<size_t>(caso.linea0)]).at(0);
    const int b = testsupport::RingsOfLine(escuela.tiny.lineas[static_cast<size_t>(caso.linea1)]).at(0);
    if (caso.grupo) Sesiones[b].GrupoReasignado = Sesiones[a].Grupo;
    ColocarSesion(a, CeldaDeDiaFranja(0, 2));
    // Placing refuses b there; its record is put there, as a damaged or
    // hand-made document may hold it.
    ASSERT_FALSE(AnilloCabe(b, CeldaDeDiaFranja(0, 0)));
    ColocarSesion(b, CeldaDeDiaFranja(2, 0));
    ASSERT_EQ(CeldaDeDiaFranja(2, 0), CeldaDeAnillo(b));
    RecorrerAnillo(b, [](int m) {
      if (Sesiones[m].Celda >= 0) Sesiones[m].Celda -= CeldaDeDiaFranja(2, 0);
      return true;
    });
    ASSERT_EQ(1, SolapanSesiones(a, b));
    ASSERT_FALSE(testsupport::CheckNoClashesByClockTime());
    Reader r;
    ASSERT_EQ(r.Read(shell::ImagenDocumento()), 1) << r.motivo;
    EXPECT_NE(Sesiones[a].Celda == NoColocada, Sesiones[b].Celda == NoColocada);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_TRUE(testsupport::CheckNoClashesByClockTime());
    ExpectOneBoxThenReadsWhole(r, {caso.motivo});
  }
  DosMarcos = 0;
}

TEST(DocumentReader, UseCountersAreCountedFromThePlacedSessionsOnEveryOpen) {
  // MUS 1A with "*" taught by PR2 in both its placed sessions: one use of
  // PR2, however often the document is saved and opened again.
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  const auto rings = testsupport::AddLineSessions(f.lineaIndeterminada);
  for (size_t k = 0; k < rings.size(); ++k) {
    Sesiones[rings[k]].ProfesorElegido = 1;
    ColocarSesion(rings[k], static_cast<int>(k) * 12);
  }
  AsigProfs[f.filaAsigProf].Usos[0] = 7;  // a stale count the file keeps
  Reader r;
  std::string bytes = shell::ImagenDocumento();
  for (int vez = 0; vez < 3; ++vez) {
    ASSERT_EQ(r.Read(bytes), 1) << r.motivo;
    EXPECT_EQ(0, AsigProfs[f.filaAsigProf].Usos[0]) << vez;
    EXPECT_EQ(1, AsigProfs[f.filaAsigProf].Usos[1]) << vez;
    EXPECT_TRUE(testsupport::CheckOccupancy()) << vez;
    bytes = shell::ImagenDocumento();
  }
}

TEST(DocumentReader, VersionNTeacherSubjectRowWithAnotherIdIsEmptied) {
  SampleDocument d;
  d.version = 'N';
  std::string bytes = AssembleDocument(d);
  // The row follows the header, 2 names of 76, 5 resources of 440 and 2 lines of 188.
  const size_t row = bytes.find("MATEMATICAS") - 4 + 2 * 76 + 5 * 440 + 2 * 188;
  bytes[row] = 3;
  Reader r;
  ASSERT_EQ(r.Read(bytes), 1) << r.motivo;
  EXPECT_EQ(NumAsigProf, 0);
  EXPECT_EQ(AsigProfs[0].Id, SinValor);
  EXPECT_EQ(AsigProfs[0].IndPR[0], SinValor);
}

// --- Records that disagree with themselves ------------------------------------

// A file whose header's half-hour mode and records disagree (a whole-hour
// header over half-hour records or a record of half an hour, a half-hour
// header over whole-hour records or over records of both units, as an
// earlier version that switched the mode, or merged, without rebuilding the
// records wrote them, or a damaged or hand-made file holds them) opens in
// the mode the header and its data ask for, with every record of a line in
// that mode's unit and every lesson at the clock time the file gave it,
// beside whole-hour settings or none: the period tables, split into
// halves, give no hour that overlaps its second half. A lesson that cannot
// stay (a one-hour lesson stored as half an hour) is named. Saved, header
// and records agree (counted here), and it opens again the same, without a
// word.
TEST(DocumentReader, AFileWhoseHeaderAndRecordsDisagreeOpensInOneUnitWithEveryLessonKept) {
  const std::string ajustes = WholeHourSettings();
  const struct Caso {
    const char* nombre;
    std::function<SampleDocument()> documento;
    bool medias;  // the mode it opens in
    const char* listado = nullptr;  // the lesson named as taken off
    std::pair<int, int> perdida = {-1, -1};  // its line and cell
  } casos[] = {
      {"whole hours: header and records agree", [] { return SchoolWithABlock(false); }, false},
      {"half hours: header and records agree", [] { return SchoolWithABlock(true); }, true},
      {"half-hour header over whole-hour records",
       [] {
         SampleDocument d = SchoolWithABlock(false);
         d.mediasHoras = 1;
         return d;
       },
       true},
      {"two time frames: half-hour header over whole-hour records",
       [] {
         SampleDocument d = SchoolWithABlock(false);
         d.mediasHoras = 1;
         d.header = {{shell::HDosMarcos, 1}};
         return d;
       },
       true},
      {"whole-hour header over half-hour records",
       [] {
         SampleDocument d = SchoolWithABlock(true);
         d.mediasHoras = 0;
         return d;
       },
       true},
      {"whole-hour header over one record of half an hour",
       [] {
         SampleDocument d = SchoolWithABlock(false);
         d.sesiones[3].longitud = 1;
         return d;
       },
       true, "LEN 1A PR2, día 2, hora 2: no ha quedado en su sitio al rehacer las sesiones en medias horas", {1, 14}},
      {"half-hour header over records of both units",
       [] {
         SampleDocument d = SchoolWithABlock(true), enteras = SchoolWithABlock(false);
         // MAT's block in whole hours, the LEN lessons in halves.
         d.sesiones.erase(d.sesiones.begin(), d.sesiones.begin() + 4);
         for (auto& s : d.sesiones) s.siguiente -= 2;
         d.sesiones.insert(d.sesiones.begin(), enteras.sesiones.begin(), enteras.sesiones.begin() + 2);
         return d;
       },
       true},
  };
  for (const Caso& c : casos)
    for (const bool conAjustes : {true, false}) {
      SCOPED_TRACE(std::string(c.nombre) + (conAjustes ? ", whole-hour settings" : ", no settings"));
      Reader r;
      if (conAjustes) r.dir.write("doc.CFG", ajustes);
      const SampleDocument d = c.documento();
      ASSERT_EQ(r.Read(AssembleDocument(d)), 1) << r.motivo;
      if (c.listado) {
        ASSERT_EQ(r.ui->boxes.size(), 1u);
        EXPECT_NE(r.ui->boxes[0].text.find(platform::utf8ToCp1252(c.listado)), std::string::npos)
            << r.ui->boxes[0].text;
      } else {
        EXPECT_TRUE(r.ui->boxes.empty()) << r.ui->boxes[0].text;
      }
      EXPECT_EQ(MediasHoras, c.medias ? 1 : 0);
      std::multiset<std::pair<int, int>> celdas = CellsOfLines(d);
      celdas.erase(c.perdida);
      EXPECT_EQ(CellsOfLines(std::vector<TSesion>(Sesiones, Sesiones + UltimaSesion + 1), NumLineasAsig), celdas);
      EXPECT_TRUE(testsupport::CheckOccupancy());
      EXPECT_TRUE(HalvesFollowTheirHours());
      const std::string imagen = shell::ImagenDocumento(), guardados = shell::ImagenConfiguracion(2);
      EXPECT_TRUE(HeaderAndRecordsAgree(imagen));
      Reader otra;
      otra.dir.write("doc.CFG", guardados);
      ASSERT_EQ(otra.Read(imagen), 1) << otra.motivo;
      EXPECT_TRUE(otra.ui->boxes.empty());
      EXPECT_TRUE(shell::ImagenDocumento() == imagen);
      EXPECT_TRUE(PeriodTables(shell::ImagenConfiguracion(2)) == PeriodTables(guardados));
    }
}

// A whole-hour or half-hour file in which one member of MAT's block does not
// stand at the block's first cell plus its offset (half an hour on, into
// its own block or past it, on another lesson, on another day, not placed
// while the other is), or a member's record is of another length: the block
// is taken off, named in the reader's one message with why, whichever
// member is out of place; every other lesson keeps its place. The
// timetable then holds no clash, is saved with its blocks whole (counted
// here) and reads again unchanged and silently.
TEST(DocumentReader, ABlockWhoseMembersAreNotAtTheirPlacesIsTakenOffAndNamed) {
  const struct Caso {
    const char* nombre;
    bool medias;
    int miembro, celda, longitud;  // the record of MAT's block changed, and how
    const char* listado;
  } casos[] = {
      {"second hour half an hour early, into the first", false, 1, 1, 2, "día 1, hora 1"},
      {"second hour half an hour late", false, 1, 3, 2, "día 1, hora 1"},
      {"second hour on the first", false, 1, 0, 2, "día 1, hora 1"},
      {"second hour on LEN's lesson", false, 1, 4, 2, "día 1, hora 1"},
      {"second hour on the next day", false, 1, 14, 2, "día 1, hora 1"},
      {"second hour not placed", false, 1, -1, 2, "día 1, hora 1"},
      {"first hour half an hour late, onto the second", false, 0, 1, 2, "día 1, hora 1,5"},
      {"a member of another length", false, 1, 2, 1, "día 1, hora 1"},
      {"a half hour one cell late", true, 2, 3, 1, "día 1, hora 1"},
      {"a half hour on LEN's lesson", true, 3, 4, 1, "día 1, hora 1"},
      {"a member of another length in half hours", true, 1, 1, 2, "día 1, hora 1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reader r;
    SampleDocument d = SchoolWithABlock(c.medias);
    d.sesiones[c.miembro].celda = c.celda;
    d.sesiones[c.miembro].longitud = c.longitud;
    ASSERT_EQ(r.Read(AssembleDocument(d)), 1) << r.motivo;
    // MAT has no placed record left; LEN's lessons keep their cells.
    auto celdas = CellsOfLines(std::vector<TSesion>(Sesiones, Sesiones + UltimaSesion + 1), NumLineasAsig);
    std::multiset<std::pair<int, int>> len = CellsOfLines(SchoolWithABlock(c.medias));
    len.erase({0, 0}), len.erase({0, 1}), len.erase({0, 2}), len.erase({0, 3});
    EXPECT_EQ(celdas, len);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_TRUE(HeaderAndRecordsAgree(shell::ImagenDocumento()));
    ExpectOneBoxThenReadsWhole(
        r, {platform::utf8ToCp1252(std::string("MAT 1A PR1, ") + c.listado +
                                   ": sus partes no estaban juntas en el sitio que les corresponde")});
  }
}

// A file whose records must be rebuilt in its mode that cannot be (its data
// do not pass the data check: a line with three sessions for two hours) is
// refused with a message that names it and what disagrees; the open
// document, its settings and its flags stay as they were. (The open
// document comes back as the reader reads it: this one, like every
// document opened from a file, reads back unchanged.)
TEST(DocumentReader, AFileWhoseRecordsCannotBeRebuiltInItsModeIsRefusedAndChangesNothing) {
  shell::FijarConfiguracionPorDefecto(false);
  testsupport::BuildTinySchool();
  for (int p = 0; p < NumProfesores; ++p) std::strcpy(Profesores[p].DEPART, "-");
  const auto rings = testsupport::AddSessionsForLines({0, 1});
  ColocarSesion(rings[0], 2);
  shell::FijarArchivoActual("/previo/actual.DAT");
  shell::ArchivoModificado = 1;
  SolucionModificada = 1;
  const std::string antes = shell::ImagenDocumento(), ajustes = shell::ImagenConfiguracion(2);
  const int medias = MediasHoras;
  Reader r;
  shell::PesoHuecos = 77;
  r.dir.write("doc.CFG", shell::ImagenConfiguracion(2));
  shell::PesoHuecos = 50;
  SampleDocument d = SchoolWithABlock(false);
  d.mediasHoras = 1;
  d.lineas[1].sesi = "111";
  EXPECT_EQ(r.Read(AssembleDocument(d)), 0);
  EXPECT_EQ(r.motivo,
            "el archivo doc.DAT tiene la cabecera en medias horas y sesiones de otra duración, que no se han "
            "podido rehacer en medias horas: sus datos tienen errores");
  ASSERT_EQ(r.ui->boxes.size(), 1u);
  EXPECT_EQ(r.ui->boxes[0].text.rfind("Archivo incompatible.", 0), 0u) << r.ui->boxes[0].text;
  EXPECT_NE(r.ui->boxes[0].text.find("doc.DAT"), std::string::npos);
  EXPECT_EQ(shell::ArchivoActual, "/previo/actual.DAT");
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(shell::PesoHuecos, 50);
  EXPECT_EQ(MediasHoras, medias);
  EXPECT_TRUE(shell::ImagenDocumento() == antes);
  EXPECT_TRUE(shell::ImagenConfiguracion(2) == ajustes);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

}  // namespace

// --- Committed fixtures (the fuzz target's seeds) -----------------------------
// Set TESALUMA_WRITE_DOCUMENT_FIXTURES=1 to write them again.

namespace {

std::string FixturePath(const std::string& name) { return std::string(TESALUMA_FIXTURES) + "/documents/" + name; }

bool WriteFixtures() { return std::getenv("TESALUMA_WRITE_DOCUMENT_FIXTURES") != nullptr; }

// The reader keeps the storage of a reading for the next one: a document
// read after a larger one holds nothing of it, neither records nor fields
// its own layout lacks nor the comments of the other's legacy comments
// file; a file refused in between leaves the larger one open.
TEST(DocumentReader, ADocumentReadAfterALargerOneHoldsNothingOfIt) {
  // The sample in the latest layout, with forty lines and eighty sessions
  // (the ones added unplaced), and a comment for PR2 and 1A beside it.
  SampleDocument grande;
  for (int i = 2; i < 40; ++i) grande.lineas.push_back(grande.lineas[static_cast<size_t>(i % 2)]);
  for (int s = 2; s < 80; ++s) grande.sesiones.push_back({s % 40, s % 2, 0, s % 2, s % 2, s, NoColocada, 2});
  std::string vom(14, 'h');
  for (auto [tipo, abrev, texto] : {std::tuple{'P', "PR2", "DEL GRANDE"}, std::tuple{'G', "1A", "DEL GRANDE"}}) {
    std::string registro(316, '\0');
    registro[0] = tipo;
    registro.replace(1, std::strlen(abrev), abrev);
    registro.replace(6, std::strlen(texto), texto);
    vom += registro;
  }
  Reader r;
  r.dir.write("grande.VOM", vom);
  for (const char v : {'H', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R'}) {
    SCOPED_TRACE(std::string("version ") + v);
    SampleDocument pequeno;
    pequeno.version = v;
    const std::string bytes = AssembleDocument(pequeno);
    // What the small one reads as, staged afresh and committed.
    testsupport::ResetModel();
    shell::TDocumentoLeido nuevo;
    ASSERT_EQ(shell::AnalizarDocumento(bytes, nuevo, r.motivo), shell::TResultadoLectura::Correcto) << r.motivo;
    shell::CargarDocumento(nuevo);
    const std::string solo = shell::ImagenDocumento();

    ASSERT_EQ(r.Read(AssembleDocument(grande), "grande.DAT"), 1) << r.motivo;
    ASSERT_EQ(UltimaSesion, 79);
    const std::string abierto = shell::ImagenDocumento();
    EXPECT_EQ(r.Read(bytes.substr(0, bytes.size() - 1), "cortado.DAT"), 0);
    EXPECT_TRUE(shell::ImagenDocumento() == abierto);
    ASSERT_EQ(r.Read(bytes, "pequeno.DAT"), 1) << r.motivo;
    EXPECT_TRUE(shell::ImagenDocumento() == solo);
  }
}

// A document staged and emptied keeps its grids' storage for the next one
// read into it: a grid of the same connection and size is laid out in that
// storage afresh, and holds what it holds staged in storage of its own.
TEST(DocumentReader, AGridStagedInTheStorageOfTheLastOneHoldsNothingOfIt) {
  Reader r;
  ASSERT_EQ(r.Read(AssembleDocument(SampleDocument{})), 1) << r.motivo;
  ASSERT_NE(Conexiones[1].Rejilla, nullptr);
  ASSERT_GT(Conexiones[1].Columnas, 5);
  const std::string segunda = shell::ImagenDocumento();
  // The first document: the lesson of the grid's first cell five columns
  // on, a grid stored wider than the second's.
  TCeldaConexion* rejilla = Conexiones[1].Rejilla;
  rejilla[5] = rejilla[0];
  IniciarCeldaConexion(rejilla[0]);
  const std::string primera = shell::ImagenDocumento();

  shell::TDocumentoLeido doc, aparte;
  ASSERT_EQ(shell::AnalizarDocumento(primera, doc, r.motivo), shell::TResultadoLectura::Correcto) << r.motivo;
  const TCeldaConexion* almacen = doc.rejillas[1].get();
  doc.Vaciar();
  ASSERT_EQ(shell::AnalizarDocumento(segunda, doc, r.motivo), shell::TResultadoLectura::Correcto) << r.motivo;
  ASSERT_EQ(shell::AnalizarDocumento(segunda, aparte, r.motivo), shell::TResultadoLectura::Correcto) << r.motivo;
  EXPECT_EQ(doc.rejillas[1].get(), almacen);
  ASSERT_EQ(doc.CeldasRejilla(1), aparte.CeldasRejilla(1));
  auto campos = [](const TCeldaConexion& c) {
    return std::tuple(c.Linea, c.Longitud, c.Ordinal, c.NumPartes, c.DesplBloque, c.Conexion, c.IdMultihora,
                      c.ValorTrabajo, c.Sesion);
  };
  for (size_t i = 0; i < doc.CeldasRejilla(1); ++i)
    EXPECT_EQ(campos(doc.rejillas[1][i]), campos(aparte.rejillas[1][i])) << "cell " << i;
  EXPECT_EQ(doc.rejillas[1][0].Linea, 0);
  EXPECT_EQ(doc.rejillas[1][5].Linea, SinValor);
}

TEST(DocumentFixtures, HandAssembledFilesMatchTheirLayoutsAndRead) {
  testsupport::ResetModel();
  for (char v : {'H', 'K', 'M', 'O', 'R'}) {
    SCOPED_TRACE(v);
    SampleDocument d;
    d.version = v;
    const std::string bytes = AssembleDocument(d);
    const std::string path = FixturePath(std::string("sample_") + v + ".DAT");
    if (WriteFixtures()) ASSERT_TRUE(platform::writeFileAtomically(path, bytes));
    const auto stored = platform::readWholeFile(path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(*stored == bytes);
    Reader r;
    EXPECT_EQ(shell::LeerHorario(path.c_str(), &r.motivo), 1) << r.motivo;
  }
}

// Header switches, cuts and connection grids at and past their limits.
TEST(DocumentFixtures, LimitCasesAreReadOrRefusedAsNamed) {
  testsupport::ResetModel();
  struct Caso {
    const char* nombre;
    void (*cambio)(SampleDocument&);
    int leido;
  };
  const Caso casos[] = {
      {"limit_half_hours_2.DAT", [](SampleDocument& d) { d.header = {{18, 2}}; }, 0},
      {"limit_two_frames_minus_1.DAT", [](SampleDocument& d) { d.header = {{28, -1}}; }, 0},
      {"limit_cut_beyond_hours.DAT", [](SampleDocument& d) { d.header = {{10, 20}}; }, 1},
      {"limit_connection_99_rows.DAT", [](SampleDocument& d) { d.conexionFilas = 99; }, 1},
      {"limit_connection_100_rows.DAT", [](SampleDocument& d) { d.conexionFilas = 100; }, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SampleDocument d;
    c.cambio(d);
    const std::string bytes = AssembleDocument(d);
    const std::string path = FixturePath(c.nombre);
    if (WriteFixtures()) {
      ASSERT_TRUE(platform::writeFileAtomically(path, bytes));
    }
    const auto stored = platform::readWholeFile(path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(*stored == bytes);
    Reader r;
    EXPECT_EQ(shell::LeerHorario(path.c_str(), &r.motivo), c.leido) << r.motivo;
  }
}

TEST(DocumentFixtures, WrittenFilesReadAndWriteBackUnchanged) {
  testsupport::BuildTinySchool();
  for (int p = 0; p < NumProfesores; ++p) std::strcpy(Profesores[p].DEPART, "-");
  const auto rings = testsupport::AddSessionsForLines({0, 1, 2, 5, 6});
  for (size_t k = 0; k < rings.size(); ++k) ColocarSesion(rings[k], static_cast<int>(k) * 2);
  const std::string path = FixturePath("tiny_written.DAT");
  if (WriteFixtures()) ASSERT_TRUE(platform::writeFileAtomically(path, shell::ImagenDocumento()));
  const auto stored = platform::readWholeFile(path);
  ASSERT_TRUE(stored.has_value());
  Reader r;
  ASSERT_EQ(shell::LeerHorario(path.c_str(), &r.motivo), 1) << r.motivo;
  EXPECT_GT(UltimaSesion, 0);
  EXPECT_TRUE(shell::ImagenDocumento() == *stored);
}

}  // namespace


namespace {

std::vector<std::string> Column(const char* file, const char* field) {
  platform::DbfDatabase db(platform::startFolder());
  platform::DbfCursor c(db, file);
  c.open();
  std::vector<std::string> values;
  for (c.first(); !c.eof(); c.next()) values.push_back(c.text(field));
  return values;
}

TEST(DocumentReader, FillsTheDepartmentAndFreeTextTables) {
  testsupport::ResetModel();
  Reader r;
  std::filesystem::create_directories(platform::vtempFolder());
  database::CrearTablasTrabajo();
  auto modulo = std::make_unique<database::TModuloDatos>();
  ASSERT_EQ(r.Read(AssembleDocument(SampleDocument{})), 1) << r.motivo;
  EXPECT_EQ(Column("Depart.dbf", "DEP"), (std::vector<std::string>{"CIENCIAS", "-"}));
  EXPECT_EQ(Column("textocel.dbf", "TEXTO"), (std::vector<std::string>{"HOLA", "MUNDO"}));
  // Reading again adds nothing that is already there.
  ASSERT_EQ(r.Read(AssembleDocument(SampleDocument{})), 1) << r.motivo;
  EXPECT_EQ(Column("Depart.dbf", "DEP").size(), 2u);
}

}  // namespace

namespace {

TEST(DocumentReader, LegacyCommentsFileFillsWhatTheDocumentDoesNotHold) {
  testsupport::ResetModel();
  Reader r;
  auto record = [](char tipo, const char* abrev, const std::string& texto) {
    std::string rec(316, '\0');
    rec[0] = tipo;
    rec.replace(1, std::strlen(abrev), abrev);
    rec.replace(6, texto.size(), texto);
    return rec;
  };
  std::string vom(14, 'h');
  vom += record('P', "PR2", "SUSTITUIDO");
  vom += record('P', "PR1", "VIEJA");  // the document's own comment stays
  for (int i = 0; i < 4; ++i) vom += record('G', "1A", "X");
  vom += record('\xFF', "", "LIBRE");
  vom += record('A', "ZZ", "SIN AULA");
  vom += record('A', "A2", "AULA \x82");  // OEM code page: e acute
  vom += record('Q', "A1", "FIN");        // another kind ends the records
  vom += record('A', "A1", "NUNCA");
  r.dir.write("doc.VOM", vom);
  ASSERT_EQ(r.Read(AssembleDocument(SampleDocument{})), 1) << r.motivo;
  // What the comment lookups of the views and reports find.
  auto comentario = [](const TRecurso* tabla, int entidad) {
    return CargarComentario(tabla, entidad) ? std::string(ComentarioEntidad) : std::string("(ninguno)");
  };
  EXPECT_EQ(comentario(Profesores, 0), "NOTA DEL PROFESOR");
  EXPECT_EQ(comentario(Profesores, 1), "SUSTITUIDO");
  EXPECT_EQ(comentario(Grupos, 0), "X");
  EXPECT_EQ(comentario(Aulas, 1), "AULA \xE9");
  EXPECT_EQ(comentario(Aulas, 0), "(ninguno)");
}

// Each line's room is looked up by its abbreviation as the lookup answers
// (the first of repeated abbreviations, case and trailing blanks counting,
// a pattern matching any room giving an undetermined room), through an
// index of the rooms built once per opening: a scan of every room for each
// line was most of opening a large school. The records the lookups compare
// stay of the order of the rooms and lines, not their product.
TEST(DocumentReader, EachLinesRoomIsLookedUpInAnIndexOfTheRoomsBuiltOnce) {
  testsupport::ResetModel();
  testsupport::AddSubjectName("MAT");
  testsupport::AddGroup("1A", "1", "A", "A");
  testsupport::AddTeacher("PR1");
  for (const char* aula : {"A1", "a1", "A1 ", "A1", "LAB"}) testsupport::AddRoom(aula);
  constexpr int Relleno = 300;
  for (int i = 0; i < Relleno; ++i) testsupport::AddRoom(("R" + std::to_string(i)).c_str());
  // The last line's room a pattern, which is compared with every room.
  const std::vector<std::string> textos = {"A1", "a1", "A1 ", "LAB", "R299", "R0", "X", "", "R1"};
  constexpr int Lineas = 201;
  for (int i = 0; i < Lineas; ++i) {
    const std::string aula = i + 1 == Lineas ? "A*" : textos[static_cast<size_t>(i) % textos.size()];
    testsupport::LineSpec l;
    l.asig = "MAT";
    l.grupo = "1A";
    l.prof = "PR1";
    if (!aula.empty()) l.aulas = {aula.c_str()};
    l.nhoras = "1";
    testsupport::AddLine(l);
  }
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  const std::string ruta = dir.file("aulas.DAT");
  shell::FijarArchivoActual(ruta);
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  for (int i = 0; i < NumLineasAsig; ++i) LineasAsig[i].IndAula = SinValor - 1;

  const size_t antes = RegistrosComparadosPorAbrev();
  ASSERT_EQ(shell::LeerHorario(ruta.c_str()), 1);
  const size_t comparados = RegistrosComparadosPorAbrev() - antes;
  EXPECT_LE(comparados, static_cast<size_t>(3 * NumAulas + 2 * NumLineasAsig));

  ASSERT_EQ(NumLineasAsig, Lineas);
  NumTablaBusqueda = &NumAulas;
  for (int i = 0; i < NumLineasAsig; ++i) {
    SCOPED_TRACE(LineasAsig[i].AULA[0]);
    EXPECT_EQ(LineasAsig[i].IndAula, BuscarPorAbrev(Aulas, LineasAsig[i].AULA[0], -1));
  }
  EXPECT_EQ(LineasAsig[0].IndAula, 0);  // "A1": the first of the two
  EXPECT_EQ(LineasAsig[1].IndAula, 1);  // "a1"
  EXPECT_EQ(LineasAsig[2].IndAula, 2);  // "A1 "
  EXPECT_EQ(LineasAsig[6].IndAula, SinValor);  // "X"
  EXPECT_EQ(LineasAsig[Lineas - 1].IndAula, Variable);  // "A*"
}

}  // namespace
