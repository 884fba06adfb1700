#pragma once
// The record slots a dialog hands out to the rows it appends. The model
// records stay free until the data-entry frame stores the tables after the
// dialog closes, so the dialog keeps the slots it gave away: one flag per
// slot of the model table, never two rows on one slot.

#include <functional>
#include <vector>

namespace editors {

class TReservas {
 public:
  explicit TReservas(int capacidad) : dados_(capacidad > 0 ? capacidad : 0, false) {}
  int Capacidad() const { return static_cast<int>(dados_.size()); }
  bool Contiene(int slot) const { return slot >= 0 && slot < Capacidad() && dados_[slot]; }
  void Anadir(int slot) {
    if (slot >= 0 && slot < Capacidad()) dados_[slot] = true;
  }
  void Quitar(int slot) {
    if (slot >= 0 && slot < Capacidad()) dados_[slot] = false;
  }
  void Vaciar() { dados_.assign(dados_.size(), false); }

  // The lowest slot whose model record is free and that is not handed out
  // yet; -1 when there is none.
  int PrimeraLibre(const std::function<bool(int)>& libre) const {
    for (int i = 0; i < Capacidad(); ++i)
      if (!dados_[i] && libre(i)) return i;
    return -1;
  }
  // How many slots PrimeraLibre could still hand out.
  int Libres(const std::function<bool(int)>& libre) const {
    int n = 0;
    for (int i = 0; i < Capacidad(); ++i)
      if (!dados_[i] && libre(i)) ++n;
    return n;
  }
  // Hands out the lowest free slot; -1 when there is none.
  int Reservar(const std::function<bool(int)>& libre) {
    const int i = PrimeraLibre(libre);
    Anadir(i);
    return i;
  }

 private:
  std::vector<bool> dados_;
};

}  // namespace editors
