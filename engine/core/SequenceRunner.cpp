// SequenceRunner.cpp -- the scheduler behind startSequence: wake conditions, nesting and cancellation.
#include "engine/core/SequenceRunner.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace engine {

namespace {
// A wait in game time must end on the frame its time is reached, despite rounding in the summed frame times.
constexpr double kTimeTolerance = 1e-7;
}

// Records in the promise what the sequence waits for; SequenceRunner::due reads it on later
// frames. The deadline is absolute: waiting 0.5 s at game time 2.0 stores 2.5. The runner pointer
// is valid here because start sets it before the first resume.
void WaitAwaiter::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wake = kind;
    const Clock& clock = p.runner->clock();
    if (kind == Sequence::Wake::GameTime) p.at = clock.time() + seconds;
    if (kind == Sequence::Wake::RealTime) p.at = clock.realTime() + seconds;
}

// Hands the child to the parent's runner under the same owner and runs it to its first wait inside
// this call. Returning true leaves the parent suspended until isRunning turns false for the
// child's id.
bool Sequence::await_suspend(Handle parent) {
    auto& pp = parent.promise();
    const std::uint64_t child = pp.runner->start(pp.owner, std::move(*this));
    if (child == 0) return false;  // finished without waiting: carry on at once
    pp.wake = Wake::Child;
    pp.child = child;
    return true;
}

SequenceRunner::~SequenceRunner() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

// Takes the coroutine frame over from seq, so from here on the runner must destroy it. An empty
// sequence also gives 0, which is no valid id because ids begin at 1.
std::uint64_t SequenceRunner::start(std::uint64_t owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return 0;
    const std::uint64_t id = nextId_++;
    h.promise().runner = this;
    h.promise().id = id;
    h.promise().owner = owner;
    // Storing the current frame as lastFrame keeps due from resuming the sequence again in the
    // same frame.
    entries_.push_back({h, id, owner, frame_, false, false});
    const std::size_t index = entries_.size() - 1;
    entries_[index].running = true;
    h.resume();
    // The resumed code may have started other sequences and moved the vector's storage, so the
    // entry is looked up again by id.
    Entry& e = *findEntry(id);
    e.running = false;
    if (e.cancelled || h.done()) {
        // The frame is destroyed now but the entry stays until compact, because a resumeDue loop
        // further up the stack may still be using indices.
        h.destroy();
        e.handle = {};
        e.cancelled = true;
        dirty_ = true;
        return 0;
    }
    return id;
}

SequenceRunner::Entry* SequenceRunner::findEntry(std::uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

const SequenceRunner::Entry* SequenceRunner::findEntry(std::uint64_t id) const {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

void SequenceRunner::stop(std::uint64_t id) {
    Entry* e = findEntry(id);
    if (!e || e->cancelled) return;
    e->cancelled = true;
    dirty_ = true;
    // A sequence that stops itself is torn down once it has suspended, never while its frame is executing.
    if (!e->running && e->handle) {
        e->handle.destroy();
        e->handle = {};
    }
}

// Entries already cancelled are not counted again. One that is executing is just marked, and
// whoever resumed it destroys its frame after it suspends.
int SequenceRunner::stopOwner(std::uint64_t owner) {
    int n = 0;
    for (auto& e : entries_) {
        if (e.owner != owner || e.cancelled) continue;
        ++n;
        e.cancelled = true;
        dirty_ = true;
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    return n;
}

bool SequenceRunner::isRunning(std::uint64_t id) const {
    const Entry* e = findEntry(id);
    return e && !e->cancelled;
}

std::size_t SequenceRunner::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.cancelled;
    }));
}

bool SequenceRunner::due(const Entry& e, std::uint64_t frame) const {
    // A sequence resumes at most once per frame. A child sits behind its parent in entries_, so
    // when it ends during a pass the parent has already been checked and goes on in the next
    // frame.
    if (e.cancelled || !e.handle || e.lastFrame >= frame) return false;
    const auto& p = e.handle.promise();
    switch (p.wake) {
        case Sequence::Wake::Now:
        case Sequence::Wake::NextFrame:
            return true;
        case Sequence::Wake::GameTime:
            // With a deadline of 2.5, a clock at 2.49999995 already counts as there.
            return clock_.time() + kTimeTolerance >= p.at;
        case Sequence::Wake::RealTime:
            return clock_.realTime() + kTimeTolerance >= p.at;
        case Sequence::Wake::Until:
            return p.predicate && p.predicate();
        case Sequence::Wake::Child:
            return !isRunning(p.child);
    }
    return false;
}

void SequenceRunner::resumeDue(std::uint64_t frame) {
    // Set before any resume, so sequences started during this pass are stamped with this frame.
    frame_ = frame;
    // Entries appended while resuming (nested or new sequences) already ran this frame and are not visited.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!due(entries_[i], frame)) continue;
        const std::uint64_t id = entries_[i].id;
        Sequence::Handle h = entries_[i].handle;
        entries_[i].running = true;
        entries_[i].lastFrame = frame;
        // Clears the finished wait before running on; the next co_await fills in its own
        // condition. Dropping the predicate also frees what it captured.
        h.promise().wake = Sequence::Wake::Now;
        h.promise().predicate = nullptr;
        h.resume();
        Entry& e = *findEntry(id);
        e.running = false;
        if (e.cancelled || h.done()) {
            h.destroy();
            e.handle = {};
            e.cancelled = true;
            dirty_ = true;
        }
    }
    compact();
}

void SequenceRunner::compact() {
    if (!dirty_) return;
    bool anyRunning = false;
    for (auto& e : entries_) anyRunning |= e.running;
    // Returning here leaves dirty_ set, so a later call does the cleanup.
    if (anyRunning) return;  // a resume is in progress further up the stack: keep indices stable
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled && !e.handle; });
    dirty_ = false;
}

}  // namespace engine
