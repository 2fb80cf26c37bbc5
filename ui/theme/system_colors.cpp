/*
 * Keeps one replaceable function pointer in front of GetSysColor; nested overrides must end in
 * reverse order, since each restores what it found.
 */
#include "ui/theme/system_colors.h"

namespace theme {
namespace {

SystemColorSource g_source = nullptr;

}  // namespace

COLORREF SystemColor(int index) { return g_source ? g_source(index) : ::GetSysColor(index); }

ScopedSystemColors::ScopedSystemColors(SystemColorSource source) : previous_(g_source) {
  g_source = source;
}

ScopedSystemColors::~ScopedSystemColors() { g_source = previous_; }

}  // namespace theme
