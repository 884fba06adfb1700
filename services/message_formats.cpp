/*
 * Keeps the built-in default text of every message format under its key, in a constant table
 * sorted by key. The keys are the names passed to TraducirTexto; for example, SCarpetaNoExiste and
 * SImposibleGuardar hold the same defaults that failure_texts.cpp passes for them. FormatoMensaje
 * finds one key's default by binary search over the table and yields null for a key it lacks.
 * FormatosMensajes copies the whole table, keys and texts, in its sorted order. The table is fixed
 * at compile time and never written, so the two functions share no changing state and need no
 * order of calls.
 */
#include "services/message_formats.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace shell {

namespace {

// One row of the table: a key and its default format. Both are string literals, so each points at
// static storage that no one frees. The row owns nothing and can be copied freely.
struct TFormatoMensaje {
  // Unique name of the format. The binary search compares it byte by byte, so digits sort before
  // letters and uppercase before lowercase. For example, SErr1Marco comes before SErrAbrevRep, and
  // SErrAulaDesc before SErrAulaindetConF. A new row must go where that order puts it; otherwise
  // the search can step past it or past its neighbours and return null for keys that are present.
  const char* clave;
  // Format used when no translation replaces it. It holds printf-style markers (%s, %d, %1.1f,
  // %2.1f) that the caller fills in order. For example, SCarpetaNoExiste has two %s that
  // failure_texts.cpp fills with the path and then the folder. Some formats span several lines
  // through \n, and some end in a question for a yes/no box. A translation must keep the same
  // markers in the same order, as the SMarcadoresTraduccion message states.
  const char* defecto;
};

// Sorted by key (byte order) for the binary search.
constexpr TFormatoMensaje Formatos[] = {
    {"SAEsaHora", "A esa hora, no hay aula disponible para la asignatura %s"},
    {"SAltasNoAnadidas", "La tabla está llena (%d como máximo). No se han añadido: %s"},
    {"SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?"},
    {"SArchivoCambiado",
     "El archivo %s ha cambiado en el disco desde que este programa lo abrió o lo guardó por última vez "
     "(quizá lo ha guardado otro programa). ¿Sobrescribirlo?\n"
     "Sí: sobrescribirlo y perder esos cambios.\nNo: guardar este horario con otro nombre.\n"
     "Cancelar: no guardar."},
    {"SArchivoDemasiadoGrande", "El archivo %s es demasiado grande (%s; como máximo %s): no se ha leído."},
    {"SArchivoNoLeido", "No se ha podido leer el archivo %s (%s)."},
    {"SArchivoSoloLectura", "El archivo %s es de solo lectura: no se ha cambiado."},
    {"SAsigMismaAulaDistProf",
     "Revise la conexión nº %d. Asigs.en conexión tienen igual aula y distinto profesor. Línea nº %d."},
    {"SAsigXSinAula", "La asignatura %s %s %s no tiene aula:\n"},
    {"SAulaReasig",
     "El aula reasignada tiene %s del profesor %s grupo %s en esa misma sesión.\n ¿Efectuar el cambio?."},
    {"SAulaXOcup", "El aula %s está ocupada."},
    {"SBloqueIncompleto", "Solo se han añadido %d filas: no hay más abreviaturas libres con ese comienzo."},
    {"SBorrarEstado", "Se borrará este estado del horario %s:%s\n¿Continuar?"},
    {"SBorrarEstados", "Se borrarán estos estados del horario %s:%s\n¿Continuar?"},
    {"SCarpetaInicio",
     "No se puede trabajar en la carpeta de inicio del programa, %s (%s).\n"
     "El programa guarda allí sus tablas de trabajo y su configuración. Compruebe que esa carpeta existe, "
     "que tiene espacio libre y que puede escribir en ella, o indique otra en la variable de entorno "
     "TESALUMA_INICIO, y vuelva a abrir el programa."},
    {"SCarpetaInicioEnlace", "es un enlace simbólico a %s, que no existe"},
    {"SCarpetaNoExiste", "No se ha podido guardar el archivo %s porque la carpeta %s no existe."},
    {"SCarpetaSinEscritura",
     "No se puede escribir en la carpeta %s, así que el horario no se ha guardado como %s. Guárdelo con "
     "\"Salvar horario como\" en una carpeta en la que pueda escribir, por ejemplo %s."},
    {"SCarpetaSinEscrituraSinEjemplo",
     "No se puede escribir en la carpeta %s, así que el horario no se ha guardado como %s. Guárdelo con "
     "\"Salvar horario como\" en una carpeta en la que pueda escribir."},
    {"SCodigoServidor", "%s (código del servidor: %d)"},
    {"SConexFiltroIncorr", "Nº de conexión incorrecto en el filtro: %s"},
    {"SConfiguracionNoLeida",
     "No se ha podido leer el archivo de configuración %s (%s): se usan los valores por defecto."},
    {"SCopiaSinGuardar",
     "Archivo actual (%s) es una copia de seguridad que aún no se ha guardado con un nombre suyo. "
     "¿Salvarlo con un nombre suyo?\nSi contesta No, la copia se queda como estaba al abrirla, sin los "
     "cambios que haya hecho desde entonces."},
    {"SCopiasGuardadas",
     "En %s hay %d copias de seguridad guardadas para usted de veces que el programa no terminó bien. Cada "
     "carpeta admite %d copias: cuando no quede ningún nombre libre, el programa no podrá hacer más copias de "
     "seguridad en ella. Abra con \"Abrir horario\" las que quiera conservar y guárdelas con \"Salvar horario "
     "como\"; después borre las copias que ya no necesite (cada una con su archivo .CFG)."},
    {"SCopiasSinAnotar",
     "El programa no ha podido anotar en %s todas las copias de seguridad que ha hecho, así que no sabe cuáles "
     "tienen trabajo que no se había guardado. Estas copias pueden tenerlo, y ser más recientes que las que el "
     "programa tiene anotadas: ábralas con \"Abrir horario\" y guarde con \"Salvar horario como\" las que "
     "quiera conservar."},
    {"SDatosQuita", "Con los cambios efectuados en los datos estas sesiones no tienen sitio y se quitarán:%s"},
    {"SDemaSelecDepart", "Demasiadas líneas seleccionadas (más de %d): no se ha enviado ninguna"},
    {"SDemasAsigConect", "Demasiadas asignaturas conectadas (mas de 100) en conexión %d"},
    {"SDemasiadasSesiones",
     "El horario necesita %s sesiones de una hora y un documento admite como máximo %s: sobran %s. No se ha "
     "creado ninguna sesión. Reduzca las horas de clase de las líneas de asignaturas hasta no pasar de ese máximo."},
    {"SDemasiadasSesionesMedias",
     "El horario necesita %s sesiones de media hora (por medias horas, cada media hora de clase es una sesión) y "
     "un documento admite como máximo %s: sobran %s. No se ha creado ninguna sesión. Reduzca las horas de clase "
     "de las líneas de asignaturas hasta no pasar de ese máximo."},
    {"SDepartGruposLlenos", "La lista de grupos está llena: %d asignaturas no se han añadido"},
    {"SDepartLleno", "No caben más líneas de departamento: %d asignaturas no se han añadido"},
    {"SDesplazaMovida", "Es necesario desplazar una sesión que ya se mueve en este cambio: (%s)"},
    {"SDesplazarSesFija", "Es necesario desplazar una sesión fija: (%s)"},
    {"SDiscoLlenoHorario",
     "No se ha podido guardar el archivo %s; si ya existía, sigue como estaba. Libere espacio en el disco o "
     "guarde el horario con \"Salvar horario como\" en otro disco, por ejemplo %s."},
    {"SDiscoLlenoHorarioSinEjemplo",
     "No se ha podido guardar el archivo %s; si ya existía, sigue como estaba. Libere espacio en el disco o "
     "guarde el horario con \"Salvar horario como\" en otro disco."},
    {"SElimTexto", "Se eliminará un texto del prof: %s grupo: %s y aula: %s. dia: %d hora: %1.1f"},
    {"SEnteroNoValido", "'%s' no es un número entero válido."},
    {"SErr1Marco", "Superposición de hora %d con hora %d en marco %d"},
    {"SErr1MarcoMedias", "Superposición de hora %s con hora %s en marco %d"},
    {"SErr2AsigNivelCon", "Dos asignaturas del mismo nivel conectadas en conexión flexible %d en línea nº %d"},
    {"SErrAbrevRep", "Abreviatura repetida en nº %d"},
    {"SErrActivDesc", "Actividad desconocida en línea nº %d"},
    {"SErrAsigDesc", "Asignatura desconocida en línea nº %d"},
    {"SErrAsigIgualNSes", "Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº %d"},
    {"SErrAulaDesc", "Aula desconocida en línea nº %d"},
    {"SErrAulaindetConF", "Aula indeterminada o alternativa usada en Conexión Flexible en línea nº %d."},
    {"SErrCaracIncorr", "Caracter incorrecto en el cuadro horario Nº %d"},
    {"SErrConFSinNiv", "Nº de conexión flexible sin nivel en línea nº %d"},
    {"SErrConexSinSes", "Hay nº de conexión y no hay sesiones conectadas en línea nº %d"},
    {"SErrCursoDepart", "Curso desconocido en línea nº %d"},
    {"SErrDemaGruposDepart", "Demasiados grupos (más de 20) en línea nº %d"},
    {"SErrDemaLineasDepart", "Demasiadas asignaturas (más de 500) en línea nº %d"},
    {"SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d"},
    {"SErrDemasHorasNiv", "Demasiadas horas en el nivel %d de la conexión flexible %d en línea nº %d"},
    {"SErrDifMarcoEnConex", "Marco horario diferente dentro de conexión %d en línea nº %d"},
    {"SErrFaltParent", "Falta cierre de paréntesis en línea nº %d"},
    {"SErrGrupDesc", "Grupo desconocido en línea nº %d"},
    {"SErrGrupIndet", "Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº %d"},
    {"SErrGrupSinCurso", "Grupo nº %d sin curso"},
    {"SErrGrupSinGrupo", "Grupo nº %d sin grupo"},
    {"SErrGrupSinNivel", "Grupo nº %d sin nivel"},
    {"SErrGrupoNoExisteProfDepart", "Grupo no existe en un profesor en línea nº %d"},
    {"SErrIgualNivCon", "Igual nivel en la conexión %d dentro de conexión flexible %d en línea nº %d"},
    {"SErrNConFlexIncorr", "Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº %d"},
    {"SErrNConFlexNoFlex", "Conex. normal %d usada dentro y fuera de conex. flexible %d. Línea nº %d"},
    {"SErrNConIncorr", "Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d"},
    {"SErrNHIncorr", "Nº de horas incorrecto en línea nº %d"},
    {"SErrNUsaConConF", "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d"},
    {"SErrNivConIncorr", "Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº %d"},
    {"SErrNivSinNconF", "Hay nivel de conexión sin nº de conexión flexible en línea nº %d"},
    {"SErrNivelDepart", "Nivel desconocido en línea nº %d"},
    {"SErrNoExistAsig", "No existe asignatura de línea nº %d"},
    {"SErrNoExistNivCur", "No existe Nivel/Curso de línea nº %d"},
    {"SErrNoPtosFlex", "No se puede poner puntos en conexión flexible - línea nº %d"},
    {"SErrNumGruposDepart", "Nº de grupos erróneo en línea nº %d"},
    {"SErrNumGruposProfDepart", "Nº de grupos erróneo en un profesor en línea nº %d"},
    {"SErrParentVac", "Paréntesis vacío en línea nº %d"},
    {"SErrPond", "Ponderación errónea en línea nº %d (entre 1 y 5)"},
    {"SErrProfDesc", "Profesor desconocido en línea nº %d"},
    {"SErrProfDescCol", "Profesor desconocido en columna %d línea %d."},
    {"SErrProfIndet", "Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº %d"},
    {"SErrProfIndet2", "Profesor indeterminado y sin grupo en línea nº %d"},
    {"SErrProfIndetConF", "Profesor indeterminado usado en conexión flexible en línea nº %d"},
    {"SErrProfNoDef", "Profesor '*' no definido en asig. de profesores en línea nº %d"},
    {"SErrSesConexIncorr", "Sesiones de conexión incorrectas en línea nº %d"},
    {"SErrSesSinConex", "Hay sesiones conectadas y no hay nº de conexión en línea nº %d"},
    {"SErrSimGrupIncorr", "Suma de grupos en línea %d incorrecto (puestos: %d; en asignaturas:%d)"},
    {"SErrSinAbrev", "Nº %d sin abreviatura"},
    {"SErrSinAsig", "Sin asignatura en línea nº %d"},
    {"SErrSinCurso", "Sin curso en línea nº %d"},
    {"SErrSinNGrup", "No se ha asignado ningún Nº de grupos en línea nº %d"},
    {"SErrSinNivel", "Sin nivel en línea nº %d"},
    {"SErrSinNomAsig", "Sin abreviatura en línea nº %d"},
    {"SErrSinProf", "No se ha asignado ningún profesor en línea nº %d"},
    {"SErrSinProfCol", "Sin profesor en columna %d, línea %d."},
    {"SErrSumaGruposProfDepart", "Suma de grupos de profesores distinta de nº de grupos en línea nº %d"},
    {"SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d"},
    {"SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d"},
    {"SErrTotSesDif", "Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº %d"},
    {"SEstadoAbierto", "El estado %s es el horario abierto y no se ha borrado."},
    {"SEstructuraQuita", "Con la nueva estructura estas sesiones no tienen sitio y se quitarán:%s"},
    {"SExportarCarpeta", "No se puede crear %s"},
    {"SExportarCopia", "No se puede copiar %s en %s"},
    {"SExportarFalta", "No existe %s"},
    {"SExportarMinutos", "La duración '%s' de la franja que empieza a las %s no es un número."},
    {"SFusionComentario", "%s: no se conserva el comentario de %s; queda el del primer horario."},
    {"SFusionCorte", "%s: el corte tras la hora %d no cabe en el horario combinado."},
    {"SFusionCortes", "El corte tras la hora %d no cabe: el horario admite %d cortes."},
    {"SFusionCuadroDistinto",
     "%s: %s marca de otro modo horas que el primer horario ya marca; quedan las del primero."},
    {"SFusionCuadroFuera", "%s: %s tiene horas marcadas que pasan del final del día combinado."},
    {"SFusionDescartadas",
     "No se han incorporado %d sesiones y %d textos libres que hacen referencia a datos que no están en los "
     "horarios."},
    {"SFusionMarcoGrupo", "%s: %s está en otro marco horario en el primer horario; sus sesiones pasan a ese marco."},
    {"SFusionMas", "... y %d más."},
    {"SFusionMediasHoras",
     "Uno de los horarios necesita medias horas y el otro es de horas enteras: estas sesiones no se pueden "
     "colocar por medias horas y quedarán sin colocar:\n%s¿Combinar los horarios?"},
    {"SFusionNoConservado", "El horario combinado no conserva lo siguiente:%s"},
    {"SFusionPreferencias", "%s: las preferencias de %s no se conservan; quedan las del primer horario."},
    {"SFusionSesion", "%s: %s, día %d, hora %s"},
    {"SFusionSinColocar", "%s: queda sin colocar (%s)."},
    {"SFusionTextoFuera", "%s: el texto libre \"%s\" (día %d, hora %s) pasa del final del día combinado."},
    {"SFusionTextoHora", "El texto libre \"%s\" de la media hora del día %d, hora %s pasa al comienzo de su hora."},
    {"SGrupReasig", "El grupo reasignado tiene %s del profesor %s en esa misma sesión.\n ¿Efectuar el cambio?."},
    {"SGrupoSinLetra",
     "No se puede crear el grupo %s: escriba antes la letra del grupo (Grupo:). No se ha escrito nada."},
    {"SGuardarIlegible", "El horario no se ha guardado: el programa no podría volver a abrirlo (%s)."},
    {"SHorarioNoGuardado",
     "El horario %s tampoco se ha guardado, porque se guarda junto con ese archivo de configuración: puede "
     "guardarlo con \"Salvar horario como\" con otro nombre o en otra carpeta."},
    {"SHorasAdelantadas",
     "Para que ninguna sesión coincida con otra, las horas que siguen a la eliminada se adelantan menos de lo "
     "que duraba y queda un hueco en su lugar. Ahora empiezan:%s"},
    {"SImportarCapacidad", "La tabla %s tiene %d filas; el programa admite %d como máximo."},
    {"SImportarCuentaFilas", "La tabla %s cuenta %d filas en su cabecera, pero el archivo guarda %d."},
    {"SImportarErrorTabla", "No se puede leer la tabla %s: %s"},
    {"SImportarFaltaTabla", "Falta la tabla %s."},
    {"SImportarFueraRango", "Tabla %s, fila %d: el campo %s vale %s; debe estar entre %d y %d."},
    {"SImportarHoraRepetida", "Tabla %s, filas %d y %d: las dos dan la hora %s del día %d en el marco %s."},
    {"SImportarHoras",
     "La tabla DIASHORAST define %d horas por día (filas del día 1 en el marco 0); deben ser de 1 a %d."},
    {"SImportarHorasMarco1",
     "La tabla DIASHORAST define %d horas por día en el marco 1 (filas del día 1 en el marco 1); deben ser %d como "
     "máximo."},
    {"SImportarNoCabe", "Tabla %s, fila %d: el campo %s vale %s, que no cabe en %d caracteres."},
    {"SImportarNoEntero", "Tabla %s, fila %d: el campo %s vale %s; debe ser un número entero."},
    {"SImportarNoEsta", "Tabla %s, fila %d: el campo %s vale %s, que no está en la tabla %s."},
    {"SImportarNoNumero", "Tabla %s, fila %d: el campo %s no es un número (%s)."},
    {"SImportarPatronLargo", "Tabla %s, fila %d: el campo %s vale %s; una línea admite %d sesiones como máximo."},
    {"SImportarRepetida", "Tabla %s, filas %d y %d: el campo %s vale %s en las dos."},
    {"SImportarVacio", "Tabla %s, fila %d: el campo %s está vacío."},
    {"SImposibleGuardar", "No se ha podido guardar el archivo %s; si ya existía, sigue como estaba."},
    {"SLeerCoincideGrupo", "coincide con otra sesión del grupo %s"},
    {"SLeerCoincideProfesor", "coincide con otra sesión del profesor %s"},
    {"SLeerNoRehecha", "no ha quedado en su sitio al rehacer las sesiones en %s"},
    {"SLeerQuitadas", "Estas sesiones no podían quedar como estaban en el archivo y quedan sin colocar:%s"},
    {"SLeerSesion", "%s, día %d, hora %s"},
    {"SLeerSinAula", "no tiene sitio en el aula %s"},
    {"SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)"},
    {"SListaMas", "... y %d más."},
    {"SMarcadoresTraduccion",
     "El texto de %s no se ha guardado: debe llevar los marcadores del original (%s), en el mismo orden y sin "
     "anchos ni precisiones mayores."},
    {"SMotivoErrorSistema", "el sistema ha dado el error %d"},
    {"SNAsigPermit", "Nº de asig. permitidas ['.' o 'p'] en grupo %s, dia %s a hora: %2.1f es %d"},
    {"SNoAbrePlantilla", "No se puede abrir la plantilla %s: faltan sus tablas o están dañadas."},
    {"SNoArrancaTransformador", "No se puede ejecutar %s: %s"},
    {"SNoCabeSes", "No cabe la sesión de %s horas de la asig. nº %d"},
    {"SNoCopiaDepart", "No se ha podido copiar el archivo %s."},
    {"SNoCopiaPlantilla", "No se han podido copiar en la plantilla estos archivos: %s"},
    {"SNoCreaPlantilla", "No se ha podido crear la carpeta de la plantilla %s."},
    {"SNoEsArchivo", "%s no es un archivo, sino una carpeta, un dispositivo o una tubería: no se ha leído."},
    {"SNoEsEntero", "'%s' no es un valor entero válido"},
    {"SNoPrefAsig", "No se cumplen pref (%s) de la asignatura %s"},
    {"SNoPrefAula", "No se cumplen pref (%s) del aula %s"},
    {"SNoPrefGrup", "No se cumplen pref (%s) del grupo %s"},
    {"SNoPrefProf", "No se cumplen pref (%s) del profesor %s"},
    {"SNubeAjustesDocumento",
     "No se ha guardado en la nube: su copia escribiría sobre el archivo de configuración del horario abierto "
     "(%s). Elija otro nombre."},
    {"SNumeroNoValido", "'%s' no es un número válido."},
    {"SOperacionNoCompletada", "La operación no se ha completado: %s"},
    {"SParametrosQuita", "Con los nuevos parámetros estas sesiones no tienen sitio y se quitarán:%s"},
    {"SProfReasig", "El profesor reasignado tiene %s del grupo %s en esa misma sesión.\n ¿Efectuar el cambio?."},
    {"SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:\n"},
    {"SReemplazarAjustes",
     "Guardar el horario como %s escribiría sobre el archivo %s, que ya existe.\n¿Desea reemplazarlo?"},
    {"SReemplazarArchivo", "%s ya existe.\n¿Desea reemplazarlo?"},
    {"SRespaldoEnOtraCarpeta", "La copia de seguridad no se puede guardar en %s, así que se guarda en %s."},
    {"SRespaldoMientras", "Mientras tanto, la copia se guarda en %s."},
    {"SRespaldoNoGuardado",
     "La copia de seguridad no se puede guardar en %s ni en la carpeta de inicio del programa: el trabajo no "
     "tiene copia de seguridad. Guarde el horario con \"Salvar horario\" o \"Salvar horario como\"."},
    {"SRespaldoSinAnotar",
     "La copia de seguridad se ha guardado en %s, pero el programa no ha podido anotarla en %s: si el programa no "
     "termina bien, al empezar de nuevo no sabrá que esa copia tiene el trabajo más reciente. Si eso ocurre, ábrala "
     "con \"Abrir horario\"."},
    {"SRespaldoSinNombres",
     "La copia de seguridad no se puede guardar en %s: los %d nombres de la copia (%s a %s) están ocupados por "
     "copias de seguridad guardadas para usted o por otros archivos. Abra con \"Abrir horario\" las copias que "
     "quiera conservar y guárdelas con \"Salvar horario como\"; después borre las que ya no necesite (cada una "
     "con su archivo .CFG)."},
    {"SSinSitioGrupo",
     "No se puede crear el grupo %s: no queda ningún grupo libre (%d como máximo). No se ha escrito nada."},
    {"SSinSitioLineas",
     "No se puede crear el grupo %s: necesita %d asignaturas y solo quedan %d libres. No se ha escrito nada."},
    {"SSinSitioNombres",
     "No se puede crear el grupo %s: necesita %d nombres de asignaturas y solo quedan %d libres. No se ha "
     "escrito nada."},
    {"SSinTransformador", "No hay ningún programa configurado para %s."},
    {"STablaLlena", "No queda ningún registro libre en esta tabla (%d como máximo): la fila no se ha añadido."},
    {"STituloEstado", " (estado %s)"},
};

}  // namespace

// Returns the default format stored for clave, or null when the table has no such key. The search
// takes about log2 of the table size comparisons rather than a scan. The pointer refers to a
// string literal, so it stays valid for the whole run and the caller must not free it. An empty
// clave sorts before every key, lands on the first row and yields null.
const char* FormatoMensaje(const std::string& clave) {
  // The comparator takes the table row first and the searched key second, as std::lower_bound
  // requires. It answers true while the row's key sorts strictly before clave.
  // std::string::compare against a C string uses character-traits order, which is the same byte
  // order the table is sorted in. If the comparison were reversed, the search would assume a
  // descending table and land on the wrong rows.
  auto antes = [](const TFormatoMensaje& f, const std::string& k) { return k.compare(f.clave) > 0; };
  // Finds the first row whose key is not less than clave. For "SErrPond" that is the SErrPond row
  // itself. For the prefix "SErrPon" it is also the SErrPond row, because a prefix sorts before
  // any longer key that starts with it. For a key past the last one, such as "SZ", it is the end
  // of the array. With a repeated key, the first of the repeats would be found.
  const auto it = std::lower_bound(std::begin(Formatos), std::end(Formatos), clave, antes);
  // The end check comes first, so the end iterator is never dereferenced. The equality test then
  // separates a real match from a row that merely follows where clave would sit. In the traces
  // above, "SErrPond" returns its "Ponderación errónea..." text, while "SErrPon" and "SZ" return
  // null.
  return it != std::end(Formatos) && clave == it->clave ? it->defecto : nullptr;
}

// Lists every key with its default format as owned strings. The rows come in table order, so the
// list is already sorted by key. Each call builds a fresh vector, and the caller may change it
// without touching the table.
std::vector<std::pair<std::string, std::string>> FormatosMensajes() {
  // Starts empty and grows by one pair for each row.
  std::vector<std::pair<std::string, std::string>> todos;
  // emplace_back builds each pair from the two literals, copying their characters into new
  // strings.
  for (const TFormatoMensaje& f : Formatos) todos.emplace_back(f.clave, f.defecto);
  // The vector is returned by value, so it is moved or elided rather than copied.
  return todos;
}

}  // namespace shell
