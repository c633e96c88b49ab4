#pragma once
// The connection frame of each connection kind, made for a data-source panel.

#include "model/connection.h"

class QWidget;

namespace orv {
class TTabManager;
}

namespace orv::ui {

class TfConnectForm;

/// A new frame of Kind owned by Owner; nil for a kind without a frame (backup, folder).
TfConnectForm* CreateConnectFrame(TConnectType Kind, TTabManager* Tabs, QWidget* Owner);

} // namespace orv::ui
