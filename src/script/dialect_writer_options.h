#pragma once
// The option handling that the MySQL and Oracle writer bases share. Each base keeps its own
// bracket, semicolon and drop-guard fields (hiding the base script's), so these are templates
// over the writer class and its dialect's script and display option classes.

#include "project/options.h"
#include "project/schema_option_families.h"

namespace orv {

/// Brackets, semicolons and indent from the dialect's script options, then its display
/// options, then the internal script options when the run uses those.
template <class TScriptOpts, class TViewOpts, class TWriter>
void ApplyDialectWriterOptions(TWriter& Writer, TOptions& Value) {
  if (auto* script = dynamic_cast<TScriptOpts*>(Value.GetScriptOptions())) {
    Writer.WithSemi = script->AddSemi;
    Writer.WithBrackets = script->ShowBrackets;
    Writer.IndentSpaces = script->IndentSpaces;
  }
  if (auto* display = dynamic_cast<TViewOpts*>(Value.DisplayOptions())) {
    Writer.WithSemi = display->AddSemi;
    Writer.WithBrackets = display->ShowBrackets;
  }
  if (Value.UseInternalScriptOptions)
    if (TScriptOptions* internal = Value.InternalScriptOptions()) {
      Writer.WithBrackets = internal->ShowBrackets;
      Writer.WithSemi = internal->AddSemi;
      Writer.AddExistsDrops = internal->AddExistsDrops;
      Writer.ShowHints = internal->ShowHints;
    }
}

/// What a writer hands to the writer it makes for a part of its object.
template <class TWriter>
void CopyDialectWriterItems(TWriter& Writer, const TWriter& Origin) {
  Writer.WithBrackets = Origin.WithBrackets;
  Writer.IndentSpaces = Origin.IndentSpaces;
  Writer.AddExistsDrops = Origin.AddExistsDrops;
  Writer.AddNotExistCheck = Origin.AddNotExistCheck;
}

} // namespace orv
