#pragma once
// The dependency list of the schema view: which objects depend on one object, on which objects
// it depends and on which schemas, or, for a number typed in the search box, the dependencies
// whose referenced id holds that number.

#include <string>

namespace orv {

class TBasicObject;
class TSchema;

/// The text for the selected object (nil or no schema object: the request to pick one). With
/// SearchText a whole integer, the id search instead. CR LF after every line; "No
/// dependencies found" when nothing was written. Schema may be nil (no lists then).
std::string DependencyListText(const TSchema* Schema, const TBasicObject* Object,
                               const std::string& SearchText);

} // namespace orv
