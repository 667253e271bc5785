// The program's whole numbers: signed 32-bit values that start the run
// undefined, the wrap-around arithmetic on them, and arrays of 100 of them
// indexed from 1.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

namespace tbk {

// One whole-number variable or array element. It holds no value until a
// statement stores one; reading it through Run::use stops the run with UV-05
// while it is undefined.
class Whole {
 public:
  bool defined() const { return defined_; }
  // The stored value, without the undefined-value test (for printed items).
  std::int32_t value() const { return value_; }
  void set(std::int32_t value) {
    value_ = value;
    defined_ = true;
  }

 private:
  std::int32_t value_ = 0;
  bool defined_ = false;
};

// A named single variable such as A or M; the name is the one a UV-05
// diagnostic reports.
class Var : public Whole {
 public:
  explicit Var(char name) : name_(name) {}
  char name() const { return name_; }

 private:
  char name_;
};

// An array of 100 whole numbers indexed 1 to 100, such as D, Y or Z.
class Array100 {
 public:
  static constexpr std::int32_t kSize = 100;

  explicit Array100(char name) : name_(name) {}
  char name() const { return name_; }

  Whole& operator()(std::int32_t n) { return elements_[slot(n)]; }
  const Whole& operator()(std::int32_t n) const { return elements_[slot(n)]; }

 private:
  // The program forms no subscript outside 1 to 100; one that did would be a
  // fault of the program itself, so it ends the process rather than touching
  // memory outside the array.
  static std::size_t slot(std::int32_t n) {
    if (n < 1 || n > kSize) std::abort();
    return static_cast<std::size_t>(n - 1);
  }

  std::array<Whole, kSize> elements_{};
  char name_;
};

// Addition, subtraction and multiplication keep the low 32 bits of the true
// result. They are done on unsigned values, where wrapping is defined, and
// converted back (a modular conversion since C++20).
constexpr std::int32_t add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace tbk
