#include "model/solution_canonical.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/tables.h"

namespace model {

namespace {

void Anadir(std::string& s, int32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

// A session's stored fields but its link and its work mark.
std::string Campos(const TSesion& x) {
  std::string s;
  s.reserve(30 * 4);
  for (int32_t v : {x.Linea, x.NombreAsig, x.Grupo, x.Profesor, x.ProfesorElegido, x.ProfesorGuardado, x.Aula,
                    x.AulaElegida, x.AulaGuardada, x.GrupoReasignado, x.ProfesorReasignado, x.AulaReasignada,
                    x.FilaAsigProf, static_cast<int32_t>(x.Estado & (SesFija | SesMarcada)), x.Celda,
                    static_cast<int32_t>(x.Longitud), x.NAlum, static_cast<int32_t>(x.Tipo),
                    static_cast<int32_t>(x.DesplBloque), static_cast<int32_t>(x.Ordinal),
                    static_cast<int32_t>(x.NumPartes), static_cast<int32_t>(x.IdMultihora),
                    static_cast<int32_t>(x.Edificio), static_cast<int32_t>(x.NCon), static_cast<int32_t>(x.NConFlex),
                    static_cast<int32_t>(x.NivelCon), static_cast<int32_t>(x.Separada),
                    static_cast<int32_t>(x.FilaConexion), static_cast<int32_t>(x.ColumnaConexion),
                    static_cast<int32_t>(x.Marco)})
    Anadir(s, v);
  return s;
}

}  // namespace

std::string SolucionCanonica() {
  const int total = std::max(UltimaSesion + 1, 0);
  std::vector<char> visto(static_cast<size_t>(total), 0);
  std::vector<std::string> anillos;
  for (int s = 0; s < total; ++s) {
    if (visto[static_cast<size_t>(s)]) continue;
    // The ring of s, followed while its links stay inside the table and
    // reach members not yet taken: a broken link ends it.
    std::vector<std::string> miembros;
    for (int m = s; m >= 0 && m < total && !visto[static_cast<size_t>(m)]; m = Sesiones[m].Siguiente) {
      visto[static_cast<size_t>(m)] = 1;
      miembros.push_back(Campos(Sesiones[m]));
    }
    std::sort(miembros.begin(), miembros.end());
    std::string anillo;
    Anadir(anillo, static_cast<int32_t>(miembros.size()));
    for (const std::string& m : miembros) anillo += m;
    anillos.push_back(std::move(anillo));
  }
  std::sort(anillos.begin(), anillos.end());
  std::string forma;
  Anadir(forma, total);
  for (const std::string& a : anillos) forma += a;
  return forma;
}

}  // namespace model
