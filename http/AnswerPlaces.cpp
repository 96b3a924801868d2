#include "AnswerPlaces.h"

#include <algorithm>
#include <thread>

AnswerPlaces& AnswerPlaces::Program() {
    // Never destroyed: a place may be released by a reader after main has returned.
    static auto* const places =
        new AnswerPlaces(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) + 2);
    return *places;
}

AnswerPlaces::AnswerPlaces(int count) : Free(count) {}

std::shared_ptr<void> AnswerPlaces::TryTake() {
    const std::scoped_lock held(Lock);
    if (Free == 0)
        return nullptr;
    --Free;
    // No memory behind it: the place is the pointer's life.
    return std::shared_ptr<void>(this, [](AnswerPlaces* places) { places->Release(); });
}

bool AnswerPlaces::AnyFree() const {
    const std::scoped_lock held(Lock);
    return Free > 0;
}

AnswerPlaces::Listener AnswerPlaces::Listen(std::function<void()> released) {
    const std::scoped_lock held(Lock);
    return Listeners.insert(Listeners.end(), std::move(released));
}

void AnswerPlaces::Forget(Listener listener) {
    const std::scoped_lock held(Lock);
    Listeners.erase(listener);
}

void AnswerPlaces::Release() {
    const std::scoped_lock held(Lock);
    ++Free;
    for (const std::function<void()>& released : Listeners)
        released();
}
