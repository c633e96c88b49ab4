#pragma once
// Texts written with accelerator marks ("&" before a mnemonic letter, "&&" for one "&") as the
// window shows them.

#include <QtCore/QString>

#include <string>

namespace orv::ui {

/// A caption as a tab or button shows it: a lone "&" marks the mnemonic and is not shown,
/// "&&" shows one "&". An empty caption stays empty.
QString CaptionWithoutMarks(const QString& Caption);

/// A fixed caption that writes "&" as "&&", sent on as a progress or title text, as a plain
/// label shows it: each "&&" one "&". A lone "&" (in an object's name) stays: it marks nothing.
std::string SingleAmpersands(std::string Text);

} // namespace orv::ui
