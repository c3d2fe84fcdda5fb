/*
 * Finds the handler for a message. Find scans one table's rows in order, and RouteCommand walks
 * from the most derived table to the root, so a derived row hides a base row for the same command.
 */
#include "platform/ui/message_map.h"

namespace platform::ui {

const MessageEntry* MessageTable::Find(UINT message, UINT code, UINT id) const {
  const bool keyed = message == WM_COMMAND || message == WM_NOTIFY;
  for (const MessageEntry& entry : m_entries) {
    if (entry.message == message && (!keyed || (entry.code == code && entry.id == id))) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace platform::ui

const platform::ui::MessageTable* CCmdTarget::GetThisMessageMap() {
  // The null base is what ends the walk in RouteCommand.
  static const platform::ui::MessageTable table(nullptr, {});
  return &table;
}

bool CCmdTarget::RouteCommand(UINT code, UINT id) {
  for (const platform::ui::MessageTable* table = GetMessageMap(); table != nullptr;
       table = table->Base()) {
    if (const platform::ui::MessageEntry* entry = table->Find(WM_COMMAND, code, id)) {
      entry->call(*this, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0);
      return true;
    }
  }
  return false;
}
