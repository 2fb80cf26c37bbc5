// Parse time of one object whose 65,536 keys all share one value of the
// platform's unseeded string hash (std::hash, MurmurHash2 on 32 bits),
// against one with as many ordinary keys of the same length. With a hash an
// attacker can predict, the first is quadratic; the ratio should be near 1.
// Prints figures only.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_timing.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"

namespace {

constexpr int kKeyCount = 65536;
constexpr int kPairs = 16;  // 2^16 keys, one choice per pair of blocks
constexpr uint32_t kMurmur = 0x5bd1e995;

// MurmurHash2 mixes each 4-byte block k into the state as h = h*m ^ f(k).
uint32_t Mix(uint32_t k) {
  k *= kMurmur;
  k ^= k >> 24;
  return k * kMurmur;
}

uint32_t Inverse(uint32_t odd) {
  uint32_t x = odd;
  for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
  return x;
}

uint32_t Unmix(uint32_t y) {
  const uint32_t inverse = Inverse(kMurmur);
  y *= inverse;
  y ^= y >> 24;
  return y * inverse;
}

bool Printable(uint32_t block) {
  for (uint32_t unit : {block & 0xFFFF, block >> 16})
    if (unit < 0x20 || unit >= 0xD800 || unit == L'"' || unit == L'\\') return false;
  return true;
}

// Two pairs of blocks, (a, b) and (a', b'), whose mixes differ only in the
// top bit: that difference survives the multiplication and cancels in the
// second block, so both pairs leave the same state whatever came before.
void FindCollidingPairs(uint32_t blocks[4]) {
  for (uint32_t a = 0x00410041;; ++a) {
    const uint32_t a2 = Unmix(Mix(a) ^ 0x80000000u);
    if (!Printable(a) || !Printable(a2)) continue;
    blocks[0] = a;
    blocks[2] = a2;
    break;
  }
  for (uint32_t b = 0x00620062;; ++b) {
    const uint32_t b2 = Unmix(Mix(b) ^ 0x80000000u);
    if (!Printable(b) || !Printable(b2)) continue;
    blocks[1] = b;
    blocks[3] = b2;
    break;
  }
}

void AppendBlock(std::wstring& key, uint32_t block) {
  key.push_back(static_cast<wchar_t>(block & 0xFFFF));
  key.push_back(static_cast<wchar_t>(block >> 16));
}

std::vector<std::wstring> CollidingKeys() {
  uint32_t blocks[4];
  FindCollidingPairs(blocks);
  std::vector<std::wstring> keys;
  keys.reserve(kKeyCount);
  for (int n = 0; n < kKeyCount; ++n) {
    std::wstring key;
    for (int pair = 0; pair < kPairs; ++pair) {
      const bool flipped = (n >> pair) & 1;
      AppendBlock(key, blocks[flipped ? 2 : 0]);
      AppendBlock(key, blocks[flipped ? 3 : 1]);
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

std::vector<std::wstring> OrdinaryKeys(size_t length) {
  std::vector<std::wstring> keys;
  keys.reserve(kKeyCount);
  uint32_t state = 12345;
  for (int n = 0; n < kKeyCount; ++n) {
    std::wstring key = L"key" + std::to_wstring(n) + L"_";
    while (key.size() < length) {
      state = state * 1103515245u + 12345u;
      key.push_back(static_cast<wchar_t>(L'a' + (state >> 16) % 26));
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

std::wstring ObjectText(const std::vector<std::wstring>& keys) {
  std::wstring text = L"{";
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i) text += L",";
    text += L"\"" + keys[i] + L"\":" + std::to_wstring(i);
  }
  return text + L"}";
}

size_t DistinctPlatformHashes(const std::vector<std::wstring>& keys) {
  std::set<size_t> hashes;
  for (const std::wstring& key : keys) hashes.insert(std::hash<std::wstring_view>()(key));
  return hashes.size();
}

bench::Samples ParseTimes(const std::wstring& text, size_t expected) {
  return bench::Repeat(3, [&](int) {
    std::unique_ptr<json::Value> root = json::Parse(text);
    json::Object* object = nullptr;
    if (!root || !root->GetObject(&object) || object->Count() != expected)
      std::printf("  (the object did not parse whole)\n");
  });
}

}  // namespace

int main() {
  const std::vector<std::wstring> colliding = CollidingKeys();
  const std::vector<std::wstring> ordinary = OrdinaryKeys(colliding.front().size());
  const std::wstring collidingText = ObjectText(colliding);
  const std::wstring ordinaryText = ObjectText(ordinary);

  bench::PrintFigure("JSON object", "%d keys of %zu characters", kKeyCount,
                     colliding.front().size());
  bench::PrintFigure("  distinct std::hash values", "colliding keys %zu, ordinary keys %zu",
                     DistinctPlatformHashes(colliding), DistinctPlatformHashes(ordinary));
  // The first tree fills the value pool; neither measurement should pay for it.
  ParseTimes(ordinaryText, ordinary.size());
  const bench::Samples colliding_times = ParseTimes(collidingText, colliding.size());
  const bench::Samples ordinary_times = ParseTimes(ordinaryText, ordinary.size());
  bench::PrintFigure("  text sizes", "colliding %zu, ordinary %zu characters", collidingText.size(),
                     ordinaryText.size());
  bench::PrintBest("  colliding keys", colliding_times, "ms");
  bench::PrintBest("  ordinary keys", ordinary_times, "ms");
  bench::PrintFigure("  ratio", "%.2f", colliding_times.Best() / ordinary_times.Best());
  return 0;
}
