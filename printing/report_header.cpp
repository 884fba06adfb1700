/*
 * Lays the user's header slots onto a timetable report. Slots run in order: the first slot of a
 * kind moves and shows the form's element, and each later slot of that kind gets an expression
 * copy. Each placed element then takes its slot's rectangle and font. Only after all slots are
 * placed does medir size the elements.
 */
#include "printing/report_header.h"

#include "platform/report.h"
#include "platform/report_elements.h"
#include "shell/core/settings_file.h"
#include "shell/view_fonts.h"

namespace printing {

void ColocarElementosCabecera(platform::Report& qr, const shell::TConfigVista& c, const TElementosCabecera& porTipo,
                              const std::function<void(platform::ReportTextElement*, int tipo)>& medir) {
  std::vector<std::pair<platform::ReportTextElement*, int>> copias;
  // Marks kinds whose form element is already placed, so a repeated kind gets a copy instead of
  // moving it again.
  std::array<bool, NumTiposElementoCabecera> usado{};
  for (int i = 0; i < shell::NumElementosVista; ++i) {
    const int tipo = TipoElementoCabecera(TextoArea(c.CodigosElementoCabecera[i]));
    if (tipo < 1 || tipo > NumTiposElementoCabecera) continue;
    // Kind k sits at index k - 1, e.g. kind 3 at index 2.
    const auto t = static_cast<size_t>(tipo - 1);
    platform::ReportTextElement* original = porTipo[t];
    if (!original) continue;
    platform::ReportTextElement* e = original;
    if (usado[t]) {
      // A further slot of the kind: an element of its own, with the text
      // the form's element has when the band prints.
      e = qr.addExpressionText(
          original->band(), [original] { return original->currentText(); },
          original->name() + QStringLiteral("_%1").arg(i));
      // The copy inherits wrap, alignment, transparency and colour; its place and font come from
      // its own slot below.
      e->setWordWrap(original->wordWrap());
      e->setAlignment(original->alignment());
      e->setTransparent(original->isTransparent());
      e->setColor(original->color());
      copias.emplace_back(e, tipo);
    }
    usado[t] = true;
    // Slot i uses Fuentes[11 + i], so slot 0 takes font 11.
    const shell::TFuente& fuente = c.Fuentes[11 + i];  // the header elements' fonts
    e->setLeft(c.RectElementoCabecera[i].Left + 80);
    e->setTop(c.RectElementoCabecera[i].Top);
    e->setFont(shell::FuenteQt(fuente));
    e->setFontColor(shell::ColorQt(fuente.Color));
    e->setVisible(true);
  }
  // Sizing waits until every slot is placed, and includes form elements no slot named.
  for (size_t t = 0; t < porTipo.size(); ++t)
    if (porTipo[t]) medir(porTipo[t], static_cast<int>(t) + 1);
  for (const auto& [e, tipo] : copias) medir(e, tipo);
}

}  // namespace printing
