// A zero-filled array from calloc. Large blocks come straight from the
// kernel already zeroed, so pages that are never touched cost nothing: a
// small file packed with a 64 KiB window does not pay for the whole window.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace lha {

template <typename T>
class ZeroedArray {
 public:
  explicit ZeroedArray(std::size_t size)
      : data_(static_cast<T*>(std::calloc(size, sizeof(T)))), size_(size) {
    if (data_ == nullptr) throw std::bad_alloc();
  }
  T& operator[](std::size_t i) { return data_.get()[i]; }
  const T& operator[](std::size_t i) const { return data_.get()[i]; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> data_;
  std::size_t size_;
};

}  // namespace lha
