#include "ui/projects/list_icons.h"

#include <QtWidgets/QPushButton>

#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <cmath>
#include <map>

namespace orv::ui {

static QPolygonF Star(QPointF Centre, double Outer, double Inner) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const double radius = i % 2 ? Inner : Outer;
    star << QPointF(Centre.x() + radius * std::cos(angle), Centre.y() + radius * std::sin(angle));
  }
  return star;
}

static QIcon Draw(int Index) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (Index) {
  case 0: // a server: a tower with two slots
    painter.setPen(QColor(0x2F, 0x4F, 0x6F));
    painter.setBrush(QColor(0x9B, 0xB7, 0xC6));
    painter.drawRoundedRect(QRectF(3.5, 1.5, 9, 13), 1.5, 1.5);
    painter.drawLine(QPointF(5.5, 5), QPointF(10.5, 5));
    painter.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    break;
  case 1:   // a database: a cylinder
  case 9: { // a schema: the same, lighter
    painter.setPen(QColor(0x2F, 0x4F, 0x6F));
    painter.setBrush(Index == 1 ? QColor(0xE6, 0xB8, 0x4A) : QColor(0xA0, 0xCA, 0xE9));
    painter.drawRect(QRectF(2.5, 4, 11, 9));
    painter.drawEllipse(QRectF(2.5, 11, 11, 4));
    painter.drawEllipse(QRectF(2.5, 2, 11, 4));
    break;
  }
  case 2:
  case 3:
    painter.setPen(QColor(0xB0, 0x80, 0x00));
    painter.setBrush(Index == 3 ? QColor(0xF5, 0xC0, 0x18) : QColor(Qt::transparent));
    painter.drawPolygon(Star(QPointF(8, 8.5), 7, 3));
    break;
  case 4:
  case 10: {
    const QImage mark = MasterIcons().Render("xmark", QSize(12, 12), 0x2020C0);
    if (!mark.isNull()) {
      painter.drawImage(2, 2, mark);
    } else {
      painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
      painter.drawLine(4, 4, 12, 12);
      painter.drawLine(12, 4, 4, 12);
    }
    break;
  }
  case 11: // a map: an arrow from one side to the other
    painter.setPen(QPen(QColor(0x2F, 0x4F, 0x6F), 1.5));
    painter.drawLine(QPointF(2, 8), QPointF(13, 8));
    painter.drawLine(QPointF(10, 5), QPointF(13, 8));
    painter.drawLine(QPointF(10, 11), QPointF(13, 8));
    break;
  default:
    return {};
  }
  painter.end();
  return QIcon(picture);
}

QColor ViewColor(QColor Light) {
  if (TThemeMgr::IsInLightRange(384))
    return Light;
  return QColor::fromHsl(Light.hslHue(), Light.hslSaturation() / 3, 58 + Light.lightness() / 12);
}

namespace {

constexpr const char* kBackgroundKeeperProperty = "orvBackgroundKeeper";

void FillBackground(QWidget& Widget, QColor Light) {
  QPalette palette = Widget.palette();
  palette.setColor(QPalette::Window, ViewColor(Light));
  Widget.setPalette(palette);
}

// Keeps a filled background in step with the look: the shade is chosen for the look of the
// moment, so a switch between light and dark chooses it again (else a light fill would stay
// under the dark look's light text).
class TBackgroundKeeper : public QObject {
public:
  TBackgroundKeeper(QWidget& Widget, QColor Light) : QObject(&Widget), FLight(Light) {
    Widget.installEventFilter(this);
  }
  void SetLight(QColor Light) { FLight = Light; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    const QEvent::Type type = Event->type();
    if (Watched == parent() && (type == QEvent::StyleChange || type == QEvent::ApplicationPaletteChange)) {
      // After the change has settled: the style and the palette arrive one after the other.
      QPointer<QWidget> widget = static_cast<QWidget*>(Watched);
      const QColor light = FLight;
      QTimer::singleShot(0, this, [widget, light] {
        if (widget)
          FillBackground(*widget, light);
      });
    }
    return false;
  }

private:
  QColor FLight;
};

// Calls its function again after a change of look; several events of one change make one call.
class TLookFollower : public QObject {
public:
  TLookFollower(QWidget& Widget, std::function<void()> Apply) : QObject(&Widget), FApply(std::move(Apply)) {
    Widget.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    const QEvent::Type type = Event->type();
    if (Watched == parent() && !FQueued && (type == QEvent::StyleChange || type == QEvent::ApplicationPaletteChange)) {
      FQueued = true;
      QTimer::singleShot(0, this, [this] {
        FQueued = false;
        FApply();
      });
    }
    return false;
  }

private:
  std::function<void()> FApply;
  bool FQueued = false;
};

} // namespace

void FollowLook(QWidget& Widget, std::function<void()> Apply) { new TLookFollower(Widget, std::move(Apply)); }

void PaintBackground(QWidget* Widget, QColor Light) {
  Widget->setAutoFillBackground(true);
  FillBackground(*Widget, Light);
  // The keeper has no meta-object to be found by: the widget holds the one it got.
  if (auto* keeper = static_cast<TBackgroundKeeper*>(Widget->property(kBackgroundKeeperProperty).value<QObject*>()))
    keeper->SetLight(Light);
  else
    Widget->setProperty(kBackgroundKeeperProperty,
                        QVariant::fromValue<QObject*>(new TBackgroundKeeper(*Widget, Light)));
}

QPushButton* PageButton(const char* Text, const char* Hint, QWidget* Parent) {
  auto* button = new QPushButton(QString::fromUtf8(Text), Parent);
  button->setToolTip(QString::fromUtf8(Hint));
  return button;
}

QIcon ListIcon(int Index) {
  static std::map<int, QIcon> icons;
  auto found = icons.find(Index);
  if (found == icons.end())
    found = icons.emplace(Index, Draw(Index)).first;
  return found->second;
}

} // namespace orv::ui
