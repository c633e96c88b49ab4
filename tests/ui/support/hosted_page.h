#pragma once
// For a test that builds a tab form without the window's page stack: the test plays the host
// and shows the form's page, then the form, in the order the window's tab selection does (a
// form never shows its own page).

#include "app/tab_model.h"
#include "ui/base/hosted_form.h"

#include <QtWidgets/QWidget>

namespace orv::ui::test {

/// Shows Form's page, then runs the form's Show.
inline void ShowHostedForm(TTabForm& Form) {
  if (auto* hosted = dynamic_cast<THostedForm*>(&Form))
    if (QWidget* page = hosted->RootWidget())
      page->show();
  Form.Show();
}

/// Runs the form's Hide, then hides its page, as the window's stack does when another tab's
/// page takes its place.
inline void HideHostedForm(TTabForm& Form) {
  Form.Hide();
  if (auto* hosted = dynamic_cast<THostedForm*>(&Form))
    if (QWidget* page = hosted->RootWidget())
      page->hide();
}

} // namespace orv::ui::test
