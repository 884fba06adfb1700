#pragma once
// The export of the teachers and the placed sessions to the attendance
// service: the service's identifier of the school asked by an HTTP POST,
// the XML file "fiexport<identifier>.xml" written in the start folder and
// stored by FTP in the service's folder "html", and a second POST that
// makes the service take it; its answer is shown to the user.

#include <string>
#include <vector>

#include "interchange/core/connection_settings.h"
#include "platform/core/dbf_table.h"

namespace interchange {

// The export marks of the teachers, by record number - 1 of Prof.DBF (1
// marked). At least 1000 entries; set anew whenever the form is made.
extern std::vector<int> MarcasProfesores;
void FijarMarcasProfesores(int valor, size_t registros);
bool ProfesorMarcado(int registro);
void CambiarMarcaProfesor(int registro);

// A teacher row of Prof.DBF and a subject line of Asig.DBF, as the export
// reads them (code page 1252 texts without trailing blanks).
struct TProfesorAsistencia {
  int Registro = 0;  // record number, from 1
  std::string ABREV, NOMBRE, DEPART;
};
struct TAsigAsistencia {
  std::string PROF, GRUP, ASIG;
};

// The live rows of the working tables in record order. Throws
// platform::DbfError when a table cannot be read.
std::vector<TProfesorAsistencia> LeerProfesoresAsistencia(platform::DbfDatabase& base);
std::vector<TAsigAsistencia> LeerAsigsAsistencia(platform::DbfDatabase& base);

struct TDatosAsistencia {
  std::vector<TProfesorAsistencia> Profesores;
  std::vector<TAsigAsistencia> Asigs;
  std::string Curso;             // four digits
  bool BorrarAntiguo = false;    // the service erases what it holds first
  char SeparadorDecimal = ',';   // of "hora" and "dura"
};

// A number of half hours in the shortest decimal form: 2 "1", 3 "1,5".
std::string MediasHoras(int medias, char separador);

// The XML file's bytes (code page 1252, declared iso-8859-1, no line
// breaks): the marked teachers but "*" with their subject lines, then every
// placed session that has a teacher. Every teacher carries the teachers'
// key clave. contados receives the number of teachers written.
std::string XmlAsistencia(const TDatosAsistencia& datos, const std::string& clave, int* contados = nullptr);

// The course must be four digits; the service's identifier of the school
// 1 to 32 letters, digits, '_' or '-' (it names a local and a remote file).
bool CursoAsistenciaValido(const std::string& curso);
bool IdServicioValido(const std::string& id);
// The text of a server's answer without the blanks and control characters
// around it.
std::string RespuestaServidor(const std::string& cuerpo);

// The two request targets, every value percent-encoded.
std::string RutaActivacion(const std::string& idCentro);
std::string RutaExportacion(const std::string& idServicio, const std::string& curso, bool borrar);

enum class ResultadoAsistencia {
  CursoNoValido,  // refused before anything was asked or written
  Fallida,        // stopped on the way
  Enviada,        // the service took the file; its answer was shown
};

// The whole export, to the servers of ajustes and with its teachers' key.
// Every way it stops says why in a box.
ResultadoAsistencia ExportacionAsistencia(const TDatosAsistencia& datos, const TAjustesConexion& ajustes);

}  // namespace interchange
