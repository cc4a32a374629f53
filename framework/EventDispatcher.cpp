#include "framework/EventDispatcher.h"

#include "engine/core/Log.h"

namespace Zeph {

namespace Observer {
void LogNullCallback(const char* what) {
  // A programming fault; written whatever the switches, and nothing is stored.
  engine::Log::Error(std::string("[EventDispatcher] Cannot ") + what + " a null callback");
}
}  // namespace Observer

void EventDispatcher::RemoveAllListener() {
  if (paramsEventObserver) paramsEventObserver->RemoveAllListener();
}

void EventDispatcher::OnDispose() { paramsEventObserver.reset(); }

}  // namespace Zeph
