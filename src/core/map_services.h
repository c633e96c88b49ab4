#pragma once
// What the base objects use of the SQL text layer, which sits above this library: the
// definition translator and the data-type maps are only named here, and the SQL text library
// installs how a translator is made and freed when it starts.

#include <memory>

namespace orv {

/// The function and data-type map of one dialect; defined by the SQL text library.
class TDataMapList;
/// The translator of definitions between dialects; defined by the SQL text library.
class TMapParser;

/// How translators are made and freed; installed once at start-up, before worker threads run.
struct TMapParserServices {
  TMapParser* (*Create)() = nullptr;
  void (*Destroy)(TMapParser*) = nullptr;
};

void SetMapParserServices(const TMapParserServices& Services);
const TMapParserServices& MapParserServices();

/// Frees a translator through the installed services.
struct TMapParserDeleter {
  void operator()(TMapParser* Parser) const;
};
using TMapParserPtr = std::unique_ptr<TMapParser, TMapParserDeleter>;

/// A new translator, or nullptr when the SQL text library has not installed its services.
TMapParserPtr NewMapParser();

} // namespace orv
