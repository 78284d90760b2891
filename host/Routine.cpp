#include "host/Routine.h"

#include <exception>

#include "host/Log.h"
#include "host/World.h"

namespace host {

// Swallows the exception after logging it, so the coroutine reaches its final suspend and counts
// as done; a waiting parent then resumes normally.
void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::Error("routine stopped by an exception: {}", e.what());
  } catch (...) {
    log::Error("routine stopped by an unknown exception");
  }
}

namespace {
RoutineWait WaitOf(RoutineWait::Kind kind) {
  RoutineWait w;
  w.kind = kind;
  // World::IsDue requires a later frame than this one: a wait begun in frame 10 ends in frame 11
  // at the earliest.
  w.frame = World::Main().time().frameCount;
  return w;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { World::Main().NoteWait(h, WaitOf(RoutineWait::Kind::NextFrame)); }

void Seconds::await_suspend(Routine::Handle h) const {
  RoutineWait w = WaitOf(RoutineWait::Kind::Seconds);
  w.until = World::Main().time().time + seconds;
  World::Main().NoteWait(h, std::move(w));
}

void RealSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait w = WaitOf(RoutineWait::Kind::RealSeconds);
  w.until = World::Main().time().realTime + seconds;
  World::Main().NoteWait(h, std::move(w));
}

void Until::await_suspend(Routine::Handle h) const {
  RoutineWait w = WaitOf(RoutineWait::Kind::Until);
  w.predicate = predicate;
  World::Main().NoteWait(h, std::move(w));
}

void Signal::await_suspend(Routine::Handle h) const {
  RoutineWait w = WaitOf(RoutineWait::Kind::Signal);
  w.signal = raised;
  World::Main().NoteWait(h, std::move(w));
}

void Routine::await_suspend(Handle parent) {
  RoutineWait w = WaitOf(RoutineWait::Kind::Child);
  // Release gives up ownership, so the awaited Routine's destructor cannot destroy a coroutine the
  // World now runs.
  w.child = World::Main().StartChild(parent, Release());
  World::Main().NoteWait(parent, std::move(w));
}

}  // namespace host
