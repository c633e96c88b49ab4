#include "ui/projects/connect_frames.h"

#include "ui/projects/connect_form.h"

namespace orv::ui {

TfConnectForm* CreateConnectFrame(TConnectType Kind, TTabManager* /*Tabs*/, QWidget* /*Owner*/) {
  switch (Kind) {
  case TConnectType::ctSQLServer:
  case TConnectType::ctOracle:
  case TConnectType::ctMySQL:
  case TConnectType::ctSnapshot:
  case TConnectType::ctPostgres:
  case TConnectType::ctBackup:
  case TConnectType::ctFolder:
    return nullptr;
  }
  return nullptr;
}

} // namespace orv::ui
