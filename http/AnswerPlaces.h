#pragma once

// Places for answers over a megabyte, which wait whole in memory until they are read. A transfer
// takes a place when its body grows past the megabyte and hands it on with the answer; whoever
// reads the body releases it (on any thread). Without places, sixteen answers of the 8 MiB cap
// arrive faster than they are read and all wait at once. Smaller answers, as almost every feed is,
// need none. Qt-free and thread-safe.

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

class AnswerPlaces {
public:
    // A body up to this size needs no place.
    static constexpr std::size_t BytesWithoutPlace = 1u << 20;

    // As many places as there are cores, plus two: one answer being read per core, and two
    // waiting to be.
    static AnswerPlaces& Program();

    explicit AnswerPlaces(int count);

    // A place, held until the last copy of the pointer goes; null when every place is taken.
    std::shared_ptr<void> TryTake();
    bool AnyFree() const;

    // `released` is called, on the releasing thread and under the places' own lock (so it must not
    // take a place itself), each time a place is released, until the listener is forgotten.
    using Listener = std::list<std::function<void()>>::iterator;
    Listener Listen(std::function<void()> released);
    void Forget(Listener listener);

private:
    void Release();

    mutable std::mutex Lock;
    int Free;
    std::list<std::function<void()>> Listeners;
};
