// orvsetup: installs SQL Orv through orvupdate, writes the main program's first settings and
// removes the product again. The command line is read before any widget exists, so the console
// switches run without a display; without them the wizard opens.

#include "installer/master_config.h"
#include "ui/setup/setup_start.h"

int main(int argc, char** argv) {
  return orv::ui::setup::SetupMain(argc, argv, orv::installer::ProcessSetupContext());
}
