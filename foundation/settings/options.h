// The one process-wide settings object, loaded from and saved to
// "Options.json". Its groups and keys come with the settings.
#pragma once

class Options {
 public:
  Options() = default;
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
  ~Options() = default;
};

Options& GetOptions();
