// The translation history. The model comes with the history subsystem.
#pragma once

class History {
 public:
  History() = default;
  History(const History&) = delete;
  History& operator=(const History&) = delete;
  ~History() = default;
};

History& GetHistory();
