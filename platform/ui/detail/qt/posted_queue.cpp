#include "platform/ui/detail/qt/posted_queue.h"

#include <QMetaObject>
#include <QObject>

namespace platform::ui::detail {

std::shared_ptr<PostedQueue> PostedQueue::Create(QObject* context, std::size_t limit,
                                                 Dispatch dispatch) {
  return std::shared_ptr<PostedQueue>(new PostedQueue(context, limit, std::move(dispatch)));
}

PostedQueue::PostedQueue(QObject* context, std::size_t limit, Dispatch dispatch)
    : m_limit(limit), m_dispatch(std::move(dispatch)), m_context(context) {}

BOOL PostedQueue::Post(Window* target, UINT message, WPARAM wParam, LPARAM lParam) {
  const platform::CriticalSectionGuard queue(m_csQueue);
  if (m_context == nullptr || m_messages.size() >= m_limit) {
    return FALSE;
  }
  m_messages.push_back({target, message, wParam, lParam});
  if (!m_deliveryScheduled) {
    ScheduleLocked();
  }
  return TRUE;
}

void PostedQueue::ScheduleLocked() {
  m_deliveryScheduled = true;
  // A queued call is a posted event: thread-safe, and taken in the next turn of the loop, after
  // the input events that are already waiting.
  QMetaObject::invokeMethod(
      m_context, [self = shared_from_this()] { self->DeliverOne(); }, Qt::QueuedConnection);
}

void PostedQueue::DeliverOne() {
  Message next{};
  {
    const platform::CriticalSectionGuard queue(m_csQueue);
    if (m_context == nullptr || m_messages.empty()) {
      m_deliveryScheduled = false;
      return;
    }
    next = m_messages.front();
    m_messages.pop_front();
    ++m_taken;
  }
  m_dispatch(next.target, next.message, next.wParam, next.lParam);
  std::function<void()> handled;
  {
    // The next delivery is scheduled only now, behind whatever the handler let arrive, so that
    // handlers never nest and waiting input always comes first.
    const platform::CriticalSectionGuard queue(m_csQueue);
    if (m_whenHandled && m_taken >= m_waitFor) {
      handled.swap(m_whenHandled);
    }
    if (m_context != nullptr && !m_messages.empty()) {
      ScheduleLocked();
    } else {
      m_deliveryScheduled = false;
    }
  }
  if (handled) {
    handled();
  }
}

void PostedQueue::WhenHandled(std::function<void()> then) {
  if (m_whenHandled) {
    return;
  }
  {
    const platform::CriticalSectionGuard queue(m_csQueue);
    if (m_context != nullptr && !m_messages.empty()) {
      m_waitFor = m_taken + m_messages.size();
      m_whenHandled = std::move(then);
      return;
    }
  }
  then();
}

void PostedQueue::Close() {
  m_whenHandled = nullptr;
  const platform::CriticalSectionGuard queue(m_csQueue);
  m_context = nullptr;
  m_messages.clear();
}

std::size_t PostedQueue::Size() const {
  const platform::CriticalSectionGuard queue(m_csQueue);
  return m_messages.size();
}

}  // namespace platform::ui::detail
