/*
 * Routes the making and freeing of translators through one shared pair of function pointers.
 */
#include "core/map_services.h"

namespace orv {

static TMapParserServices& Services() {
  // Built on the first call, so it is ready whenever services are installed or read.
  static TMapParserServices services;
  return services;
}

void SetMapParserServices(const TMapParserServices& Value) { Services() = Value; }

const TMapParserServices& MapParserServices() { return Services(); }

void TMapParserDeleter::operator()(TMapParser* Parser) const {
  if (Parser && Services().Destroy)
    Services().Destroy(Parser);
}

TMapParserPtr NewMapParser() {
  if (!Services().Create)
    return nullptr;
  return TMapParserPtr(Services().Create());
}

} // namespace orv
