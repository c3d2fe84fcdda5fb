#include "platform/ui/detail/posted_queue.h"

#include <QMetaObject>
#include <QObject>

namespace platform::ui::detail {

std::shared_ptr<PostedQueue> PostedQueue::Create(QObject* context, std::size_t limit,
                                                 Dispatch dispatch) {
  return std::shared_ptr<PostedQueue>(new PostedQueue(context, limit, std::move(dispatch)));
}

PostedQueue::PostedQueue(QObject* context, std::size_t limit, Dispatch dispatch)
    : limit_(limit), dispatch_(std::move(dispatch)), context_(context) {}

BOOL PostedQueue::Post(Window* target, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::lock_guard lock(mutex_);
  if (context_ == nullptr || messages_.size() >= limit_) {
    return FALSE;
  }
  messages_.push_back({target, message, wParam, lParam});
  if (!deliveryScheduled_) {
    ScheduleLocked();
  }
  return TRUE;
}

void PostedQueue::ScheduleLocked() {
  deliveryScheduled_ = true;
  // A queued call is a posted event: thread-safe, and taken in the next turn of the loop, after
  // the input events that are already waiting.
  QMetaObject::invokeMethod(
      context_, [self = shared_from_this()] { self->DeliverOne(); }, Qt::QueuedConnection);
}

void PostedQueue::DeliverOne() {
  Message next{};
  {
    const std::lock_guard lock(mutex_);
    if (context_ == nullptr || messages_.empty()) {
      deliveryScheduled_ = false;
      return;
    }
    next = messages_.front();
    messages_.pop_front();
  }
  dispatch_(next.target, next.message, next.wParam, next.lParam);
  // The next delivery is scheduled only now, behind whatever the handler let arrive, so that
  // handlers never nest and waiting input always comes first.
  const std::lock_guard lock(mutex_);
  if (context_ != nullptr && !messages_.empty()) {
    ScheduleLocked();
  } else {
    deliveryScheduled_ = false;
  }
}

void PostedQueue::Close() {
  const std::lock_guard lock(mutex_);
  context_ = nullptr;
  messages_.clear();
}

std::size_t PostedQueue::Size() const {
  const std::lock_guard lock(mutex_);
  return messages_.size();
}

}  // namespace platform::ui::detail
