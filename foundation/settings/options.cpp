#include "foundation/settings/options.h"

Options& GetOptions() {
  static Options options;
  return options;
}
