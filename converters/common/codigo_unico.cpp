#include "converters/common/codigo_unico.h"

#include <algorithm>

#include "platform/core/codepage.h"

namespace converters {

namespace {

std::string Acortar(std::string codigo) {
  if (codigo.size() > kAnchoCodigo) codigo = codigo.substr(0, 8) + codigo.substr(codigo.size() - 2);
  return codigo;
}

}  // namespace

std::string ListaCodigos::Clave(std::string_view codigo) const {
  return distingue_ ? std::string(codigo) : platform::cp1252ToUpper(codigo);
}

bool ListaCodigos::Contiene(std::string_view codigo) const { return codigos_.count(Clave(codigo)) > 0; }

void ListaCodigos::Anadir(std::string_view codigo) { codigos_.insert(Clave(codigo)); }

std::string CodigoUnico(std::string_view candidato, ListaCodigos& lista, FormaCodigo forma) {
  std::string codigo = Acortar(std::string(candidato));
  if (lista.Contiene(codigo)) {
    std::string raiz;
    if (forma == FormaCodigo::Yedra)
      raiz = codigo.substr(0, 9);
    else
      raiz = codigo.size() == kAnchoCodigo ? codigo.substr(0, kAnchoCodigo - 1) : codigo;
    // The counter keeps all its digits, so that the loop always finds a
    // free code; below 100 this is the same as keeping the first 8 and last
    // 2 characters. The counters below the stem's last one were all taken.
    long& n = lista.SiguienteContador(raiz);
    for (++n;; ++n) {
      const std::string cifras = std::to_string(n);
      codigo = raiz.substr(0, std::min(raiz.size(), kAnchoCodigo - cifras.size())) + cifras;
      if (!lista.Contiene(codigo)) break;
    }
  }
  lista.Anadir(codigo);
  return codigo;
}

}  // namespace converters
