#include "project/history_list.h"

#include "core/text_compare.h"

#include <chrono>
#include <ctime>

namespace orv {

ORV_IMPLEMENT_CLASS(THistoryItem)
void THistoryItem::DeclareProperties(TClassBuilder<THistoryItem>& B) {
  B.Field("PID", &THistoryItem::PID);
  B.Field("HistoryName", &THistoryItem::HistoryName);
  B.Field("LastUsed", &THistoryItem::LastUsed).AsType(TypeInfoDateTime());
  B.Field("Frequency", &THistoryItem::Frequency);
  B.Field("ProjectType", &THistoryItem::ProjectType);
  B.Field("ProjectDesc", &THistoryItem::ProjectDesc);
}

ORV_IMPLEMENT_CLASS(THistoryList)
void THistoryList::DeclareProperties(TClassBuilder<THistoryList>&) {}

TDateTime NowDateTime() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const double ms =
      static_cast<double>(duration_cast<milliseconds>(now.time_since_epoch()).count());
  return 25569.0 + (ms + static_cast<double>(local.tm_gmtoff) * 1000.0) / 86400000.0;
}

THistoryItem* THistoryList::FindByID(int32_t Value) const {
  for (const auto& item : ItemList())
    if (auto* h = static_cast<THistoryItem*>(item.get()); h->PID == Value)
      return h;
  return nullptr;
}

bool THistoryList::UpdateHistoryNameByID(int32_t Value, const std::string& AHistoryName) {
  THistoryItem* item = FindByID(Value);
  if (!item || SameText(item->HistoryName, AHistoryName))
    return false;
  item->HistoryName = AHistoryName;
  return true;
}

void THistoryList::Sort(bool Ascending) {
  const TDateTime now = NowDateTime();
  CustomSort(
      [now, Ascending](TBaseCollection& C, int A, int B) {
        auto when = [now](const THistoryItem* H) { return H->LastUsed == 0 ? now : H->LastUsed; };
        const TDateTime a = when(C.ItemAs<THistoryItem>(A)), b = when(C.ItemAs<THistoryItem>(B));
        const int order = a < b ? -1 : (a > b ? 1 : 0);
        return Ascending ? order : -order;
      },
      /*Ascending=*/true);
}

} // namespace orv
