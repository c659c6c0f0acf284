// A value, or the words that refuse it: what the facts layer hands a front
// end when bad input is the user's to mend (a reference past the end, a
// program set twice), so that the command and the page say the same.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace talvex::facts {

struct Refusal {
    std::string reason;
};

template <class T>
class Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Refusal refusal) : state_(std::move(refusal)) {}

    bool ok() const { return state_.index() == 0; }
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    const std::string& reason() const { return std::get<1>(state_).reason; }

private:
    std::variant<T, Refusal> state_;
};

}  // namespace talvex::facts
