#pragma once
// A clock of the generation dialog in elapsed-time mode: a small dial whose
// hands show the time since it was started (hours, minutes, seconds), the
// same time in figures, and its caption under it.

#include <QWidget>

namespace generation {

class TRelojTranscurrido : public QWidget {
  Q_OBJECT
 public:
  explicit TRelojTranscurrido(const QString& nombre, QWidget* parent = nullptr);

  void FijarTitulo(const QString& titulo);
  QString Titulo() const { return titulo_; }
  // The time shown, in seconds.
  void Mostrar(double segundos);
  double Segundos() const { return segundos_; }
  // "hh:mm:ss".
  QString Texto() const;

  QSize sizeHint() const override { return {110, 130}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString titulo_;
  double segundos_ = 0;
};

}  // namespace generation
