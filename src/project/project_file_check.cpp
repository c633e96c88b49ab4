#include "project/project_file_check.h"

#include "core/class_registry.h"
#include "core/collection.h"
#include "core/lists.h"
#include "core/pf_xml.h"
#include "core/rtti.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/xml_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace orv {

namespace {

// The walk follows the reader's own rules for where it looks (the first element of a field's
// name, the nested settings element of a list, the items after it), over the objects the read
// left, so that what it names is exactly what the read passed over.
class TUnreadWalk {
public:
  std::vector<std::string> Lines;

  void Object(const TXMLItem& Node, const TClass& Class, const TObject* Instance, const std::string& Path) {
    std::set<std::string> seen;
    for (const TXMLItem* child = Node.Child; child; child = child->Next) {
      const TPropInfo* prop = Class.FindPublished(child->NodeName);
      if (!prop) {
        Say(*child, Path, fmt::format("is no field of a {} (a misspelled element?); it was not read", Class.Name()));
        continue;
      }
      if (!seen.insert(LowerCaseAscii(child->NodeName)).second) {
        Say(*child, Path, "is given again: only the first is read");
        continue;
      }
      if (prop->Kind() == TTypeKind::tkClass)
        Value(*child, *prop, Instance, Inside(Path, *child));
    }
  }

private:
  static std::string Inside(const std::string& Path, const TXMLItem& Node) {
    return Path + "<" + std::string(Node.NodeName) + ">";
  }

  void Say(const TXMLItem& Node, const std::string& Path, const std::string& What) {
    Lines.push_back(fmt::format("the project file's <{}>{} {}", Node.NodeName,
                                Path.empty() ? std::string() : " (in " + Path + ")", What));
  }

  static bool IsItemName(const TXMLItem* Node) { return Node && EndsText("item", Node->NodeName); }

  void Value(const TXMLItem& Element, const TPropInfo& Prop, const TObject* Owner, const std::string& Path) {
    const TObject* value = Owner ? Prop.GetObject(*Owner) : nullptr;
    const TClass* cls = value ? &value->ClassType() : nullptr;
    if (!cls && !Element.NodeAttr.empty())
      cls = ResolveClassName(GetAttributeValue(Element.NodeAttr, "Class"));
    if (!cls)
      cls = Prop.Type().Class();
    if (!cls || cls->InheritsFrom(TStringList::StaticClass()))
      return;
    if (cls->InheritsFrom(TCollection::StaticClass()))
      Collection(Element, *cls, dynamic_cast<const TCollection*>(value), Path);
    else if (cls->InheritsFrom(TCustomList::StaticClass()))
      List(Element, *cls, dynamic_cast<const TCustomList*>(value), Path);
    else
      Object(Element, *cls, value, Path);
  }

  void Collection(const TXMLItem& Node, const TClass& Class, const TCollection* Coll, const std::string& Path) {
    const TXMLItem* p = Node.Child;
    if (!p)
      return;
    const bool has_settings = !Class.PublishedProperties().empty();
    if (SameText(p->NodeName, Node.NodeName)) {
      if (has_settings)
        Object(*p, Class, Coll, Inside(Path, *p));
      p = p->Next;
      if (has_settings && p && !IsItemName(p)) {
        Say(*p, Path, fmt::format("follows the settings of a {} where its items belong (elements named ...Item); "
                                  "the list's items were not read",
                                  Class.Name()));
        return;
      }
    } else if (has_settings) {
      // Written flat, the list's settings are where the reader never looks: it takes them from
      // a nested element of the list's own name, which comes first.
      std::vector<std::string> flat;
      for (const TXMLItem* child = Node.Child; child; child = child->Next)
        if (!IsItemName(child) && Class.FindPublished(child->NodeName))
          flat.push_back("<" + std::string(child->NodeName) + ">");
      const std::string element(Node.NodeName);
      // The path up to the list, without the list's own element.
      const std::string outer = Path.substr(0, Path.size() - std::min(Path.size(), element.size() + 2));
      if (!flat.empty()) {
        std::string names;
        for (const std::string& name : flat)
          names += (names.empty() ? "" : ", ") + name;
        Lines.push_back(fmt::format("the project file's <{0}>{1} holds {2} directly, where they are not read: the "
                                    "settings of a {3} go in a nested <{0}> element that comes first, before the "
                                    "list's items: <{0} ...><{0}>{4}...{5}</{0}><{0}Item ...>...</{0}Item></{0}>",
                                    element, outer.empty() ? std::string() : " (in " + outer + ")", names,
                                    Class.Name(), flat.front(), "</" + flat.front().substr(1)));
        return;
      }
      // The first element is read as the list's settings, whatever its name.
      Say(*p, Path, fmt::format("is read as the settings of a {0}, not as an item: a list's items follow a nested "
                                "<{1}> element that holds its settings; this one was not read",
                                Class.Name(), element));
      p = p->Next;
    } else if (!p->Child) {
      p = p->Next;
    }
    int index = 0;
    for (; p; p = p->Next, ++index) {
      const TObject* item = Coll && index < Coll->Count() ? Coll->Items(index) : nullptr;
      if (item)
        Object(*p, item->ClassType(), item, Inside(Path, *p));
    }
  }

  void List(const TXMLItem& Node, const TClass& Class, const TCustomList* AList, const std::string& Path) {
    if (&Class == &TList::StaticClass())
      return;
    int index = 0;
    for (const TXMLItem* child = Node.Child; child; child = child->Next) {
      if (child->NodeAttr.empty()) {
        // An element without a class describes the list itself.
        Object(*child, Class, AList, Inside(Path, *child));
        continue;
      }
      const TClass* cls = ResolveClassName(GetAttributeValue(child->NodeAttr, "Class"));
      const TObject* item = AList && index < AList->Count() ? AList->Get(index) : nullptr;
      ++index;
      if (!cls)
        continue; // the read itself refuses an item of a class it does not know
      if (item && &item->ClassType() != cls)
        item = nullptr;
      Object(*child, *cls, item, Inside(Path, *child));
    }
  }
};

} // namespace

std::vector<std::string> UnreadProjectElements(const std::string& File, const TObject& Loaded) {
  TLoadXML xml;
  xml.LoadFromFile(File);
  if (!xml.LoadXML() || !xml.TopNode())
    return {};
  TUnreadWalk walk;
  walk.Object(*xml.TopNode(), Loaded.ClassType(), &Loaded, "");
  return walk.Lines;
}

} // namespace orv
