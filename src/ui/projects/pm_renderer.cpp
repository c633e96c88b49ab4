#include "ui/projects/pm_renderer.h"

#include "ui/base/relative_font.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QDateTime>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace orv::ui {

QRect ToQRect(const TPMRect& R) {
  return RectEmpty(R) ? QRect() : QRect(R.Left, R.Top, RectWidth(R), RectHeight(R));
}

namespace {

int BaseSize(const QFont* AFont) {
  if (!AFont)
    return 11;
  const int size = FontPoints(*AFont) > 0 ? FontPoints(*AFont) : 11;
  return std::max(size, 8);
}

void SetFont(QPainter& ACanvas, const QFont* ABase, int ASize, bool ABold) {
  QFont font = ABase ? *ABase : QFont("Calibri");
  font.setPointSize(ASize);
  font.setBold(ABold);
  ACanvas.setFont(font);
}

QRect Moved(const TPMRect& R, int ADy) { return ToQRect(R).translated(0, ADy); }

void PaintSide(QPainter& ACanvas, const TPMDetailSectionLayout& S, const TPMConnectionAppearance& AApp,
               bool ANeedsPassword, TColor ALockColor, bool ALabels, const std::string& AServer,
               const std::string& ADatabase, TColor AFore, const TPMIconCache& AIcons) {
  if (ANeedsPassword) {
    AIcons.DrawCentered(ACanvas, Moved(S.IconRect, -3), AApp.IconIndex, AApp.IconColor, 14);
    AIcons.DrawCentered(ACanvas, ToQRect(S.LockRect), 13, ALockColor, 11);
  } else {
    AIcons.DrawCentered(ACanvas, ToQRect(S.IconRect), AApp.IconIndex, AApp.IconColor, 14);
  }
  ACanvas.setPen(ToQColor(AFore));
  if (ALabels)
    TPMRenderer::DrawRowText(ACanvas, ToQRect(S.TitleRect), "Server:");
  TPMRenderer::DrawRowText(ACanvas, ToQRect(S.ValueRect), AServer);
  if (ALabels)
    TPMRenderer::DrawRowText(ACanvas, ToQRect(S.DbTitleRect), "Database:");
  TPMRenderer::DrawRowText(ACanvas, ToQRect(S.DbValueRect), ADatabase);
}

} // namespace

void TPMRenderer::DrawRowText(QPainter& ACanvas, const QRect& ARect, const std::string& AText) {
  if (ARect.isEmpty() || AText.empty())
    return;
  const QString elided = ACanvas.fontMetrics().elidedText(QString::fromStdString(AText), Qt::ElideRight,
                                                          ARect.width());
  ACanvas.drawText(ARect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
}

int TPMRenderer::FitFontSize(QPainter& ACanvas, const std::string& AText, int AAvailWidth,
                               int AStartSize, int AMinSize) {
  const QString text = QString::fromStdString(AText);
  for (int size = AStartSize; size > AMinSize; --size) {
    QFont font = ACanvas.font();
    font.setPointSize(size);
    if (QFontMetrics(font).horizontalAdvance(text) <= AAvailWidth)
      return size;
  }
  return AMinSize;
}

void TPMRenderer::DrawProgressBar(QPainter& ACanvas, const QRect& ARect, const TPMItemPresentation& AData,
                                    const TPMRunProgressColors& AColors, int64_t ATickMs) {
  if (ARect.isEmpty() || AData.ProgressMode == TPMProgressMode::pmNone)
    return;
  ACanvas.setBrush(ToQColor(AColors.Track));
  ACanvas.setPen(ToQColor(AColors.Border));
  ACanvas.drawRect(ARect.adjusted(0, 0, -1, -1));
  const QRect inner = ARect.adjusted(1, 1, -1, -1);
  if (inner.isEmpty())
    return;
  ACanvas.setPen(Qt::NoPen);
  ACanvas.setBrush(ToQColor(AColors.Fill));
  if (AData.ProgressMode == TPMProgressMode::pmDeterminate && AData.ProgressTotal > 0) {
    const int64_t position = std::clamp<int64_t>(AData.ProgressPosition, 0, AData.ProgressTotal);
    const int filled = int(std::lround(double(position) * inner.width() / double(AData.ProgressTotal)));
    if (filled > 0)
      ACanvas.drawRect(QRect(inner.left(), inner.top(), filled, inner.height()));
  } else {
    const int s = std::max(inner.width() / 4, 18);
    const int p = std::max(inner.width() + s, 1);
    const int x = inner.left() + int((ATickMs / 6) % p);
    const int left = std::max(x - s, inner.left());
    const int right = std::min(x, inner.left() + inner.width());
    if (right > left)
      ACanvas.drawRect(QRect(left, inner.top(), right - left, inner.height()));
  }
  ACanvas.setPen(Qt::SolidLine);
}

void TPMRenderer::PaintItemRow(QPainter& ACanvas, const TPMItemPresentation& D, const TPMRowState& AState,
                                 const QFont* ABaseFont, const TPMIconCache& AIcons) {
  if (!D.Item)
    return;
  const TPMColorSource& colors = WindowPMColors();
  const bool light = colors.IsLight();
  const TPMItemLayout& L = D.Layout;
  const TPMProjectTypeAppearance badge =
      PMContracts::ProjectTypeAppearance(D.ProjectType, AState.IsHot, AState.IsFocused, light);
  const TPMConnectionAppearance source = PMContracts::ConnectionAppearance(D.SourceType, false, colors);
  const TPMConnectionAppearance target = PMContracts::ConnectionAppearance(D.TargetType, true, colors);
  const TPMRunProgressColors progress =
      PMContracts::RunProgressColors(D.BackgroundColor, D.ForegroundColor, D.IsScripting, colors);
  const TPMErrorRowColors alert = PMContracts::ErrorRowColors(D.BackgroundColor, colors);
  const TColor star = PMContracts::FavouriteStarColor(D.BackgroundColor);
  const TColor lock = PMContracts::LockIconColor(D.BackgroundColor);
  const int base = BaseSize(ABaseFont);
  const int small = std::max(base - 1, 7);
  const QColor fore = ToQColor(D.ForegroundColor);

  ACanvas.save();
  ACanvas.fillRect(ToQRect(L.RowRect), ToQColor(D.BackgroundColor));
  if (AState.IsFocused)
    ACanvas.fillRect(QRect(L.RowRect.Left, L.RowRect.Top, 3, RectHeight(L.RowRect)),
                     ToQColor(PMContracts::FocusBarColor()));
  AIcons.DrawCentered(ACanvas, ToQRect(L.CheckRect), D.Checked ? 0 : 1, D.ForegroundColor, 14);
  AIcons.DrawCentered(ACanvas, ToQRect(L.TypeBadgeRect), badge.BadgeIndex, badge.BadgeColor, 18);

  ACanvas.setPen(fore);
  SetFont(ACanvas, ABaseFont, base, true);
  DrawRowText(ACanvas, ToQRect(L.ProjectNameRect), D.ProjectName);
  SetFont(ACanvas, ABaseFont, small, false);
  DrawRowText(ACanvas, ToQRect(L.ProjectTypeRect),
              (L.ShowProjectTypePrefix ? "Project Type: " : "") + D.ProjectTypeText);

  PaintSide(ACanvas, L.Source, source, D.HasSourcePassword, lock, L.ShowDetailLabels, D.SourceServer,
            D.SourceDB, D.ForegroundColor, AIcons);
  if (D.ShowTarget)
    PaintSide(ACanvas, L.Target, target, D.HasTargetPassword, lock, L.ShowDetailLabels, D.TargetServer,
              D.TargetDB, D.ForegroundColor, AIcons);

  ACanvas.setPen(fore);
  int run_size = small;
  if (D.ShowProgress)
    run_size = FitFontSize(ACanvas, D.LastRunText, std::max(RectWidth(L.LastRunRect), 24), small,
                           std::max(small - 2, 7));
  SetFont(ACanvas, ABaseFont, run_size, false);
  DrawRowText(ACanvas, ToQRect(L.LastRunRect), D.LastRunText);
  if (D.ShowProgress)
    DrawProgressBar(ACanvas, ToQRect(L.ProgressRect), D, progress, QDateTime::currentMSecsSinceEpoch());

  AIcons.DrawCentered(ACanvas, ToQRect(L.EditRect), 3, D.ForegroundColor, 14);
  AIcons.DrawCentered(ACanvas, ToQRect(L.RunRect), 2, D.ForegroundColor, 14);
  if (AState.IsHot || AState.IsFocused) {
    AIcons.DrawCentered(ACanvas, ToQRect(L.DeleteRect), 6, D.ForegroundColor, 14);
    AIcons.DrawCentered(ACanvas, ToQRect(L.FavouriteRect), D.Favourite ? 5 : 4,
                        D.Favourite ? star : D.ForegroundColor, 14);
  }
  if (D.HasOnCompletion)
    AIcons.DrawCentered(ACanvas, ToQRect(L.OnCompletionRect), 7,
                        PMContracts::OnCompletionIconColor(AState.IsHot, AState.IsFocused, light), 12);
  if (D.HasAlert && L.HasAlertArea) {
    ACanvas.setBrush(ToQColor(alert.Back));
    ACanvas.setPen(ToQColor(alert.Border));
    ACanvas.drawRect(ToQRect(L.AlertRect).adjusted(0, 0, -1, -1));
    AIcons.DrawCentered(ACanvas, QRect(L.AlertRect.Left + 8, L.AlertRect.Top + 2, 20, 20), 10, alert.Text, 16);
    ACanvas.setPen(ToQColor(alert.Text));
    SetFont(ACanvas, ABaseFont, small, false);
    DrawRowText(ACanvas, ToQRect(L.AlertTextRect), D.AlertText);
    AIcons.DrawCentered(ACanvas, ToQRect(L.AlertCloseRect), 8, lock, 16);
  }
  ACanvas.restore();
}

void TPMRenderer::PaintGroupRow(QPainter& ACanvas, const TPMGroupPresentation& D, const TPMRowState& AState,
                                  const QFont* ABaseFont, const TPMIconCache& AIcons) {
  const TPMGroupLayout& L = D.Layout;
  const int base = BaseSize(ABaseFont);
  const bool active = AState.IsHot || AState.IsFocused;
  ACanvas.save();
  ACanvas.fillRect(ToQRect(L.RowRect), ToQColor(D.BackgroundColor));
  if (AState.IsFocused)
    ACanvas.fillRect(QRect(L.RowRect.Left, L.RowRect.Top, 3, RectHeight(L.RowRect)),
                     ToQColor(PMContracts::FocusBarColor()));
  AIcons.DrawCentered(ACanvas, ToQRect(L.ToggleRect), D.Expanded ? 0 : 1, D.ForegroundColor, 14);
  if (active) {
    AIcons.DrawCentered(ACanvas, ToQRect(L.CheckRect), 2, D.ForegroundColor, 14);
    AIcons.DrawCentered(ACanvas, ToQRect(L.UncheckRect), 3, D.ForegroundColor, 14);
  }
  ACanvas.setPen(ToQColor(D.ForegroundColor));
  SetFont(ACanvas, ABaseFont, base, false);
  DrawRowText(ACanvas, ToQRect(L.LabelRect), "Project Group:");
  SetFont(ACanvas, ABaseFont, base, true);
  DrawRowText(ACanvas, ToQRect(L.GroupNameRect), D.GroupName + " (" + std::to_string(D.ChildCount) + ")");
  if (active) {
    AIcons.DrawCentered(ACanvas, ToQRect(L.RunRect), 6, D.ForegroundColor, 14);
    AIcons.DrawCentered(ACanvas, ToQRect(L.DeleteRect), 7, D.ForegroundColor, 14);
    AIcons.DrawCentered(ACanvas, ToQRect(L.FavouriteRect), D.Favourite ? 5 : 4,
                        D.Favourite ? PMContracts::FavouriteStarColor(D.BackgroundColor) : D.ForegroundColor, 14);
  }
  ACanvas.restore();
}

} // namespace orv::ui
