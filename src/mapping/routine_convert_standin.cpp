// Stand-in converter of procedures and functions until their own translation is built: the
// rest of the definition is copied element by element with its function calls rewritten, and
// a remark says that the body was not translated.

#include "mapping/map_parser.h"

namespace orv {

bool TMapParser::CvtProcFunc(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool IsFunction) {
  FProcessedScript += HoldStr();
  HoldStr().clear();
  FProcessedScript += WrittenElement();
  CvtTable(CvtFrom, CvtTo);
  AddRemark(std::string(IsFunction ? "function" : "procedure") +
            ": the body was copied without translation");
  return true;
}

} // namespace orv
