#pragma once
// Whether a picture of a form shows anything: a form that failed to render comes out as one
// colour, or nearly so.

#include <QtGui/QImage>

#include <string>

namespace orv::ui::test {

/// True for a null picture, or one whose most common colour covers more than 97 % of it, or
/// that holds fewer than 8 colours.
bool IsBlankPicture(const QImage& Picture);
/// Why a picture counts as blank, for the report; empty when it does not.
std::string BlankReason(const QImage& Picture);

} // namespace orv::ui::test
