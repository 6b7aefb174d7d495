// SequenceRunner.h -- resumes the world's timed sequences once a frame and stops them with their owners.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Clock;

class SequenceRunner {
public:
    explicit SequenceRunner(const Clock& clock) : clock_(clock) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs `seq` at once up to its first wait. Returns its id, or 0 when it finished right away.
    std::uint64_t start(std::uint64_t owner, Sequence seq);
    void stop(std::uint64_t id);
    // Stops every sequence of `owner`; returns how many were running.
    int stopOwner(std::uint64_t owner);
    bool isRunning(std::uint64_t id) const;
    // Resumes every sequence whose wait is over. Sequences started during this pass wait for the next.
    void resumeDue(std::uint64_t frame);
    std::size_t count() const;
    const Clock& clock() const { return clock_; }

private:
    struct Entry {
        Sequence::Handle handle;
        std::uint64_t id = 0;
        std::uint64_t owner = 0;
        std::uint64_t lastFrame = 0;
        bool running = false;
        bool cancelled = false;
    };
    Entry* findEntry(std::uint64_t id);
    const Entry* findEntry(std::uint64_t id) const;
    bool due(const Entry& e, std::uint64_t frame) const;
    // Resumes one entry; returns true when it is finished or cancelled and must go.
    bool resume(Entry& e);
    void compact();

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
