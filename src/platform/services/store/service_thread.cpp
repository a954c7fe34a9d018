#include "platform/services/store/service_thread.h"

#include "platform/core/lockstep.h"
#include "platform/core/work_queue_thread.h"

namespace eng {
namespace {

WorkQueueThread& Worker() {
  static WorkQueueThread worker;
  return worker;
}

}  // namespace

void ServiceThread::Run(std::function<void()> work) {
  // Lockstep runs answer on the calling thread, so the answer lands on the same frame each run.
  if (Lockstep::on()) {
    work();
    return;
  }
  Worker().Post(std::move(work));
}
void ServiceThread::Flush() { Worker().Flush(); }

}  // namespace eng
