// A global hot key as the settings store it: one 16-bit value with the
// virtual key in the low byte, the modifiers in bits 8 to 11 and the
// double-press flag in bit 15.
#pragma once

#include <cstdint>
#include <string>

class HotKey {
 public:
  enum Modifier : uint16_t {
    kAlt = 1,
    kCtrl = 2,
    kShift = 4,
    kWin = 8,
  };
  static constexpr uint16_t kDoubleBit = 0x8000;

  HotKey() = default;
  explicit HotKey(uint16_t value) : value_(value) {}
  // Never a double press.
  HotKey(uint8_t key, uint16_t modifiers) { Set(key, modifiers, false); }

  uint16_t GetValue() const { return value_; }
  void SetValue(uint16_t value) { value_ = value; }

  // The modifiers shifted into place beside the key; modifiers with their
  // own bit 7 set thus set the double flag.
  void Set(uint8_t key, uint16_t modifiers) {
    value_ = static_cast<uint16_t>((modifiers << 8) | key);
  }
  void Set(uint8_t key, uint16_t modifiers, bool doublePress) {
    Set(key, modifiers);
    SetDouble(doublePress);
  }

  uint8_t GetKey() const { return static_cast<uint8_t>(value_ & 0xFF); }
  uint16_t GetModifiers() const { return static_cast<uint16_t>((value_ >> 8) & 0x0F); }
  bool IsDouble() const { return (value_ & kDoubleBit) != 0; }
  void SetDouble(bool doublePress) {
    value_ = static_cast<uint16_t>(doublePress ? value_ | kDoubleBit : value_ & ~kDoubleBit);
  }

  // No key and no modifier: the double flag alone is no hot key.
  bool IsEmpty() const { return (value_ & 0x0FFF) == 0; }

  bool operator==(const HotKey& other) const { return value_ == other.value_; }
  bool operator!=(const HotKey& other) const { return value_ != other.value_; }

  // "Double " before a double press, then the names of Ctrl, Shift and Alt,
  // "Win" and the key's name, joined by " + ".
  std::wstring ToString() const;

 private:
  uint16_t value_ = 0;
};

// The keyboard's own name of the key, in the language of the layout.
std::wstring GetVirtualKeyName(unsigned virtualKey);
