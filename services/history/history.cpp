#include "services/history/history.h"

History& GetHistory() {
  static History history;
  return history;
}
