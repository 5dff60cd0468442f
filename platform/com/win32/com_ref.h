#pragma once

#include <utility>

// One reference to a COM object, released when the holder goes. Only the
// Windows implementations of the seams use it.
namespace quorrin {

template <typename Interface>
class ComRef {
  public:
    ComRef() = default;
    // Takes over a reference the caller already holds.
    explicit ComRef(Interface* taken) : object_(taken) {}
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() { reset(); }

    void reset() {
        if (object_ != nullptr) {
            std::exchange(object_, nullptr)->Release();
        }
    }
    [[nodiscard]] Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Where a call that hands out a new reference writes it; whatever the
    // holder had is released first.
    [[nodiscard]] void** put() {
        reset();
        return reinterpret_cast<void**>(&object_);
    }

  private:
    Interface* object_ = nullptr;
};

}  // namespace quorrin
