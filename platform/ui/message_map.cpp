/*
 * Finds the handler for a message by walking from a class's own rows to its bases', so a derived
 * row hides a base row with the same key.
 */
#include "platform/ui/message_map.h"

namespace platform::ui {

const MessageEntry* MessageTable::Find(UINT message, UINT code, UINT id) const {
  // Other messages ignore code and id, so one WM_TIMER row serves every timer.
  const bool keyed = message == WM_COMMAND || message == WM_NOTIFY;
  for (const MessageTable* table = this; table != nullptr; table = table->m_base) {
    for (const MessageEntry& entry : table->m_entries) {
      if (entry.message == message && (!keyed || (entry.code == code && entry.id == id))) {
        return &entry;
      }
    }
  }
  return nullptr;
}

}  // namespace platform::ui

const platform::ui::MessageTable* CCmdTarget::GetThisMessageMap() {
  // An empty table with no base ends each chain built on it.
  static const platform::ui::MessageTable table(nullptr, {});
  return &table;
}

bool CCmdTarget::RouteCommand(UINT code, UINT id) {
  const platform::ui::MessageTable* table = GetMessageMap();
  const platform::ui::MessageEntry* entry =
      table != nullptr ? table->Find(WM_COMMAND, code, id) : nullptr;
  if (entry == nullptr) {
    return false;
  }
  entry->call(*this, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0);
  return true;
}
