// The queue of messages posted to one dialog and its controls.
//
// Any thread may post; the UI thread takes the messages out one per turn of its event loop: each
// delivery schedules the next as a new event once its handler has returned, so input and events
// that arrived meanwhile are handled first, a flood of posted messages cannot starve the user,
// and handlers of posted messages never nest. The queue holds at most
// kPostedMessageLimit messages; Close drops what is left and refuses anything posted later.
// WhenHandled marks the messages queued so far, so that closing a window can wait for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/kernel/critical_section.h"
#include "platform/kernel/window_message.h"

class QObject;

namespace platform::ui::detail {

class Window;

class PostedQueue : public std::enable_shared_from_this<PostedQueue> {
 public:
  using Dispatch = std::function<void(Window* target, UINT, WPARAM, LPARAM)>;

  // `context` is the UI-thread object whose event loop runs the deliveries; `dispatch` handles one
  // message on the UI thread.
  static std::shared_ptr<PostedQueue> Create(QObject* context, std::size_t limit,
                                             Dispatch dispatch);
  PostedQueue(const PostedQueue&) = delete;
  PostedQueue& operator=(const PostedQueue&) = delete;

  // Any thread, never waits on the UI thread. Returns 1 if queued, 0 if full or closed.
  BOOL Post(Window* target, UINT message, WPARAM wParam, LPARAM lParam);
  // UI thread: runs `then` once every message queued now has been handled, at once when none is;
  // messages posted later do not hold it back. While one is waiting, a second call does nothing.
  // Close drops a waiting `then`.
  //   3 queued, WhenHandled(f), 2 more posted: f runs right after the third one's handler
  void WhenHandled(std::function<void()> then);
  // UI thread: drops every queued message and a waiting WhenHandled; later posts are refused.
  void Close();
  std::size_t Size() const;

 private:
  struct Message {
    Window* target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  PostedQueue(QObject* context, std::size_t limit, Dispatch dispatch);
  void ScheduleLocked() WAKEMINDER_REQUIRES(m_csQueue);
  void DeliverOne();  // UI thread

  const std::size_t m_limit;
  const Dispatch m_dispatch;
  mutable platform::CriticalSection m_csQueue;
  QObject* m_context WAKEMINDER_GUARDED_BY(m_csQueue);  // nullptr once closed
  std::deque<Message> m_messages WAKEMINDER_GUARDED_BY(m_csQueue);
  bool m_deliveryScheduled WAKEMINDER_GUARDED_BY(m_csQueue) = false;
  // Messages taken out since creation (the one being handled included), and how many of them
  // WhenHandled waits to see handled.
  std::uint64_t m_taken WAKEMINDER_GUARDED_BY(m_csQueue) = 0;
  std::uint64_t m_waitFor WAKEMINDER_GUARDED_BY(m_csQueue) = 0;
  std::function<void()> m_whenHandled;  // UI thread only
};

}  // namespace platform::ui::detail
