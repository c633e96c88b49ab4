#pragma once
// TColorBox: a drop-down of colours, each shown as a swatch and a readable name: the standard
// and extended colours, the system colours, and any other colour as a custom entry.

#include "ui/theme/color_types.h"

#include <QtWidgets/QComboBox>

#include <string>

namespace orv::ui {

class TColorBox : public QComboBox {
  Q_OBJECT
public:
  explicit TColorBox(QWidget* Parent = nullptr);

  TColor Selected() const;
  /// Selects Color, adding it as a custom entry when the list lacks it. Emits no change.
  void SetSelected(TColor Color);
  /// The readable name of a colour ("Window Text", "Sky Blue", "$E3F2FF").
  static std::string PrettyName(TColor Color);

signals:
  /// The user chose another colour.
  void ColorChanged(int Color);

private:
  void AddColor(TColor Color);
  void RefreshSwatches();

protected:
  void changeEvent(QEvent* Event) override;
};

} // namespace orv::ui
