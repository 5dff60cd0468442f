#pragma once

#include <utility>

// Owns one HINTERNET of WinHttp or WinInet and closes it with that API's own
// close call. Both APIs spell the handle as a plain pointer, so this header
// needs neither of their headers, which cannot share a translation unit.
namespace quorrin::win32 {

template <auto close>
class InternetHandle {
  public:
    InternetHandle() = default;
    explicit InternetHandle(void* handle) : handle_(handle) {}
    ~InternetHandle() { reset(); }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    InternetHandle(InternetHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)) {}
    InternetHandle& operator=(InternetHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    [[nodiscard]] void* get() const { return handle_; }
    [[nodiscard]] explicit operator bool() const { return handle_ != nullptr; }

    // Closing a request handle also ends a call another thread is blocked
    // in on it; that call then fails.
    void reset() {
        if (handle_ != nullptr) {
            close(std::exchange(handle_, nullptr));
        }
    }

  private:
    void* handle_ = nullptr;
};

}  // namespace quorrin::win32
