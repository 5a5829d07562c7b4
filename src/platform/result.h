#pragma once

#include <QString>

#include <utility>
#include <variant>

/// Why something did not work, in words for the user.
struct Failure {
    QString message;
};

/// A value, or the reason why there is none. It cannot be dropped unread.
template <typename T>
class [[nodiscard]] Result {
public:
    Result() = default;
    Result(T value) : m_outcome(std::move(value)) {}
    Result(Failure failure) : m_outcome(std::move(failure)) {}

    explicit operator bool() const { return m_outcome.index() == 0; }
    T& operator*() { return std::get<T>(m_outcome); }
    const T& operator*() const { return std::get<T>(m_outcome); }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

    const Failure& failure() const { return std::get<Failure>(m_outcome); }
    QString message() const { return *this ? QString() : failure().message; }

private:
    std::variant<T, Failure> m_outcome;
};

/// The outcome of something that gives no value: `return {};` is success.
using Status = Result<std::monostate>;
