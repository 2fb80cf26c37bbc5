// The hash of object keys. Replies from the network choose their keys, and
// a fixed hash lets them choose keys that all fall into one bucket, which
// makes parsing quadratic; so keys are hashed with a keyed hash of the
// SipHash family under a seed drawn at random once per process.
#pragma once

#include <cstddef>
#include <string_view>

namespace json {

size_t HashKey(std::wstring_view key);

}  // namespace json
