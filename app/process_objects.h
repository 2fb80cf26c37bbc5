// The process-wide objects, built before the entry point in a fixed order and
// destroyed in the reverse order at exit.
#pragma once

namespace app {

// Builds every process-wide object in its order. Each is a function-local
// static, so its destructor is registered right after it is built; objects
// first used later in the run are therefore destroyed first.
void BuildProcessObjects();

}  // namespace app
