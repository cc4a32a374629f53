/*
 * Answers whether a network is there by asking a replaceable probe or, when none is set, by
 * scanning the interfaces for one that is up, running and not loopback. The probe is shared by all
 * callers and is read and replaced under one mutex.
 */
#include "framework/Networks.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace Zeph {
namespace {

std::mutex& ProbeLock() {
  static std::mutex m;
  return m;
}
std::function<bool()>& Probe() {
  static std::function<bool()> probe;
  return probe;
}

bool PlatformReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: do not claim to be offline
  bool reachable = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = a->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
      reachable = true;
      break;
    }
  }
  freeifaddrs(list);
  return reachable;
}

}  // namespace

bool Networks::IsInternetAvaiable() {
  std::function<bool()> probe;
  {
    std::lock_guard lock(ProbeLock());
    // Copied under the lock and called outside it, so a probe may itself call SetReachabilityProbe
    // without deadlock.
    probe = Probe();
  }
  return probe ? probe() : PlatformReachable();
}

void Networks::SetReachabilityProbe(std::function<bool()> probe) {
  std::lock_guard lock(ProbeLock());
  Probe() = std::move(probe);
}

}  // namespace Zeph
