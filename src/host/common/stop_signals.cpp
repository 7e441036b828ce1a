/*
 * Records a stop signal in a flag to be polled, leaving the real work to ordinary code.
 */
#include "host/common/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace vk::host {

namespace {

// A signal is process-wide, so this flag is too.
volatile std::sig_atomic_t stopSignalled = 0;

void OnStopSignal(int /*signal*/) {
  stopSignalled = 1;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The default action returns once the handler is entered, so repeating the signal ends the
  // process.
  action.sa_flags = SA_RESETHAND;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

bool StopSignalled() {
  return stopSignalled != 0;
}

}  // namespace vk::host
